#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Told when a transform it watches changes, or one of its ancestors does (see Transform::setWatcher).
class TransformWatcher {
 public:
  virtual ~TransformWatcher() = default;
  virtual void transformChanged() = 0;
};

// Position, rotation and scale of an object relative to its parent, with ordered children.
// World values are computed on demand from the parent chain. Every change bumps a version number on
// the transform and all its descendants, so systems (physics, culling) can skip unchanged objects.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  // Both at once, as one change (objects moved every step are re-read once, not twice).
  void setLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  // The world values are read far more often than they change (physics reads every moved object
  // each step), so a read that finds its cache current stays inline.
  glm::vec3 position() const {
    if (!parent_) return localPosition_;
    if (positionVersion_ != version_) refreshPosition();
    return positionCache_;
  }
  glm::quat rotation() const {
    if (!parent_) return localRotation_;
    if (rotationVersion_ != version_) refreshRotation();
    return rotationCache_;
  }
  // Scale in world space, ignoring skew (product of the chain's scales).
  glm::vec3 lossyScale() const {
    if (!parent_) return localScale_;
    if (scaleVersion_ != version_) refreshScale();
    return scaleCache_;
  }
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  // The world rotation that setRotation(q) would leave (q as stored through the parent and read
  // back), so a turn and a move along the new heading can be set as one change.
  glm::quat settledRotation(const glm::quat& q) const;

  // Euler angles in degrees, applied z, then x, then y; read back in [0, 360).
  glm::vec3 eulerAngles() const;
  glm::vec3 localEulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  void translate(const glm::vec3& delta, bool worldSpace = false);
  // Rotates by Euler degrees about the local axes (or world axes).
  void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

  Transform* parent() const { return parent_; }
  Transform* root();
  // Re-parents; with worldPositionStays the world pose is kept, else the local values are kept.
  void setParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children().size(); }
  Transform* child(std::size_t index) const { return children().at(index); }
  const std::vector<Transform*>& children() const {
    if (vacated_ != 0) closeGaps();
    return children_;
  }
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  bool isChildOf(const Transform* ancestor) const;

  std::uint32_t version() const { return version_; }

  // One watcher per transform (or none): it hears of every change that bumps the version, from
  // this transform or an ancestor, as the change is made.
  void setWatcher(TransformWatcher* w) { watcher_ = w; }
  TransformWatcher* watcher() const { return watcher_; }

 private:
  friend class GameObject;
  friend class Engine;
  // Most transforms that change are leaves (a falling prop, a car), so the bump is inline and only
  // a transform with children pays the walk.
  [[gnu::always_inline]] void touch() {
    ++version_;
    if (watcher_) watcher_->transformChanged();
    if (!children_.empty()) touchChildren();
  }
  void touchChildren();
  // The cached world matrix and its inverse, brought up to date.
  const glm::mat4& worldMatrix() const {
    // Any change of this transform or an ancestor bumps version_ (touch), so a matching version
    // means the cached matrix is still the world matrix.
    if (cachedVersion_ != version_) refreshMatrix();
    return worldCache_;
  }
  void refreshMatrix() const;
  void refreshPosition() const;
  void refreshRotation() const;
  void refreshScale() const;
  const glm::mat4& inverseMatrix() const;
  // The local value that puts this transform at a world position or rotation; no change announced.
  void assignPosition(const glm::vec3& p);
  void assignRotation(const glm::quat& q);
  void detachFromParent();
  void addChild(Transform* c);
  // Drops the places that detached children left, in one pass that keeps the order.
  void closeGaps() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  // A detaching child leaves a null in its place (a parent with thousands of children would move
  // the rest up for every one); the nulls go at the next read of the list, in one pass.
  mutable std::vector<Transform*> children_;
  mutable std::size_t vacated_ = 0;
  // This transform's place in its parent's list (exact whenever the list has no gaps, and kept
  // exact for the entries a gap leaves in place).
  mutable std::size_t indexInParent_ = 0;
  TransformWatcher* watcher_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint32_t version_ = 1;
  // World values as of their cached version: most objects are read far more often than they move.
  // Each is computed from the parent chain exactly as without the cache, only not again until a
  // change of this transform or an ancestor bumps version_.
  mutable glm::mat4 worldCache_{1.0f};
  mutable std::uint32_t cachedVersion_ = 0;
  mutable glm::quat rotationCache_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable std::uint32_t rotationVersion_ = 0;
  // What rotationCache_ was computed from (a zero quaternion matches no real rotation).
  mutable glm::quat rotationParent_{0.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::quat rotationLocal_{0.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 scaleCache_{1.0f};
  mutable std::uint32_t scaleVersion_ = 0;
  mutable glm::vec3 positionCache_{0.0f};
  mutable std::uint32_t positionVersion_ = 0;
  mutable glm::mat4 inverseCache_{1.0f};
  mutable std::uint32_t inverseVersion_ = 0;
};

}  // namespace engine
