/*
 * Stores each object's local pose and derives world values through the parent chain, caching them.
 * Setters write local values, converting world input through the parent, and then call touch,
 * which bumps the version here and in all descendants. A getter recomputes its cache only when the
 * stamped version differs, so a change to a pose or parent that skips touch leaves stale world
 * values. Child lists may hold nulls after a detach until children() closes the gaps.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

namespace engine {

void Transform::touchChildren() {
  // Walks the raw list, so places left by detached children must be skipped.
  for (Transform* c : children_)
    if (c) c->touch();
}

void Transform::addChild(Transform* c) {
  // The raw size counts any gaps, so this matches the slot push_back fills; closeGaps corrects it
  // later.
  c->indexInParent_ = children_.size();
  children_.push_back(c);
}

// Shifts the live children down in order and renumbers them: [A, null, C] becomes [A, C], and C's
// index goes from 2 to 1. It is const, with mutable fields, because reading children() triggers
// it.
void Transform::closeGaps() const {
  std::size_t w = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Transform* c = children_[i];
    if (!c) continue;
    c->indexInParent_ = w;
    children_[w++] = c;
  }
  children_.resize(w);
  vacated_ = 0;
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  touch();
}

void Transform::setLocalRotation(const glm::quat& q) {
  // Kept at unit length, since the world rotation and the matrix are built straight from it.
  localRotation_ = glm::normalize(q);
  touch();
}

void Transform::setLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  touch();
}

void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  touch();
}

void Transform::refreshMatrix() const {
  // A point is scaled first, then turned, then moved; another order of factors would let the scale
  // or rotation act on the offset.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  // Asking the parent for its matrix refreshes any stale ancestor on the way up.
  worldCache_ = parent_ ? parent_->worldMatrix() * local : local;
  cachedVersion_ = version_;
}

const glm::mat4& Transform::inverseMatrix() const {
  // Setting a child's world position asks for its parent's inverse each time; it changes only when
  // the parent (or an ancestor) does.
  if (inverseVersion_ != version_) {
    inverseCache_ = glm::inverse(worldMatrix());
    inverseVersion_ = version_;
  }
  return inverseCache_;
}

glm::mat4 Transform::localToWorldMatrix() const {
  return worldMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return inverseMatrix();
}

namespace {

bool sameBits(const glm::quat& a, const glm::quat& b) {
  // Stricter than ==: 0.0 and -0.0 count as different, which costs only an extra product.
  return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

}  // namespace

// Called with a parent and a stale cache.
void Transform::refreshRotation() const {
  // A moving parent bumps the version without turning: the product of the same two rotations
  // (compared bit for bit) is the cached one, and the compare is cheaper than the product.
  const glm::quat parentRotation = parent_->rotation();
  if (!sameBits(parentRotation, rotationParent_) || !sameBits(localRotation_, rotationLocal_)) {
    rotationParent_ = parentRotation;
    rotationLocal_ = localRotation_;
    rotationCache_ = glm::normalize(parentRotation * localRotation_);
  }
  // Stamped even when the product was skipped, so the next read takes the inline path.
  rotationVersion_ = version_;
}

void Transform::refreshScale() const {
  scaleCache_ = parent_->lossyScale() * localScale_;
  scaleVersion_ = version_;
}

void Transform::assignPosition(const glm::vec3& p) {
  // Uses the parent's full inverse, scale included: under a parent scaled by 2 at the origin,
  // world x = 6 becomes local x = 3.
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

void Transform::setPosition(const glm::vec3& p) {
  assignPosition(p);
  touch();
}

namespace {

// The local rotation that puts a child of a parent turned by `parentRotation` at world rotation q.
glm::quat localUnder(const glm::quat& parentRotation, const glm::quat& q) {
  // Solves parent * local = q for local. With a parent at 90 degrees about y and q at 120 about y,
  // the local turn is 30.
  return glm::normalize(glm::inverse(parentRotation) * q);
}

}  // namespace

void Transform::assignRotation(const glm::quat& q) {
  localRotation_ = parent_ ? localUnder(parent_->rotation(), q) : glm::normalize(q);
}

void Transform::setRotation(const glm::quat& q) {
  assignRotation(q);
  touch();
}

glm::quat Transform::settledRotation(const glm::quat& q) const {
  if (!parent_) return glm::normalize(q);
  // As rotation() reads back what assignRotation stored.
  const glm::quat parentRotation = parent_->rotation();
  return glm::normalize(parentRotation * localUnder(parentRotation, q));
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // As setPosition then setRotation, announced as one change.
  assignPosition(p);
  // Both assigns read only the parent's world values, so this transform's own caches may stay
  // stale until the touch below.
  assignRotation(q);
  touch();
}

glm::vec3 Transform::eulerAngles() const {
  return MathUtil::eulerAngles(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
  return MathUtil::eulerAngles(localRotation_);
}
void Transform::setEulerAngles(const glm::vec3& d) {
  setRotation(MathUtil::euler(d.x, d.y, d.z));
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
  setLocalRotation(MathUtil::euler(d.x, d.y, d.z));
}

glm::vec3 Transform::forward() const {
  // Local +z is forward, +x is right and +y is up.
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}

void Transform::translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta is turned but not scaled, so its length is in world units even under a scaled
  // parent.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const glm::vec3& e, bool worldSpace) {
  glm::quat q = MathUtil::euler(e.x, e.y, e.z);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  setRotation(MathUtil::lookRotation(target - position(), worldUp));
}

namespace {

// m * (p, 1) without the fourth row, summed in the order of the full product, so the result is the
// same to the bit.
glm::vec3 applyPoint(const glm::mat4& m, const glm::vec3& p) {
  // Float addition depends on grouping, so the brackets must stay for the result to match to the
  // bit.
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + (glm::vec3(m[2]) * p.z + glm::vec3(m[3]));
}

}  // namespace

void Transform::refreshPosition() const {
  positionCache_ = applyPoint(parent_->worldMatrix(), localPosition_);
  positionVersion_ = version_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return applyPoint(worldMatrix(), p);
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return applyPoint(inverseMatrix(), p);
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
  // Only the rotation applies, so scale and position leave a direction's length unchanged.
  return rotation() * d;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  if (indexInParent_ < sib.size() && sib[indexInParent_] == this) {
    // Leaves a null instead of erasing, so the indices of the other siblings stay correct;
    // vacated_ makes the next children() call compact the list.
    sib[indexInParent_] = nullptr;
    ++parent_->vacated_;
  } else if (auto it = std::find(sib.begin(), sib.end(), this); it != sib.end()) {
    sib.erase(it);
    parent_->closeGaps();
  }
  parent_ = nullptr;
  touch();
}

bool Transform::isChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
  // parenting to itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!(parent && parent->isChildOf(this)) && "an object cannot become a child of its own descendant");
  // Still refuses the cycle where NDEBUG removes the assert; a cycle would make the walks up the
  // parent chain endless.
  if (parent && parent->isChildOf(this)) return;
  // World pose and active state must be read before detaching, since they depend on the old
  // parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->addChild(this);
  if (worldPositionStays) {
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    // Divides out the new parent's scale per axis: world scale 6 under a parent scale of 2 gives
    // local 3. An axis where the parent's scale is 0 takes the world scale, avoiding a division by
    // zero.
    localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even when the local values were kept, because the new parent changes the world values
  // here and below.
  touch();
  owner_->onHierarchyActiveChanged(wasActive);
}

Transform* Transform::find(std::string_view path) const {
  std::string_view head = path;
  std::string_view rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    head = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  for (Transform* c : children()) {
    // Siblings may share a name: for "arm/hand", if the first "arm" has no "hand", the search goes
    // on to the next "arm".
    if (c->owner_->name() == head) {
      if (rest.empty()) return c;
      if (Transform* found = c->find(rest)) return found;
    }
  }
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  // Called for its side effect: it closes gaps, which makes indexInParent_ exact.
  parent_->children();
  return static_cast<int>(indexInParent_);
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  parent_->children();
  sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(indexInParent_));
  // Clamped after the removal, so the index is the final place: of 4 siblings, 3 remain and index
  // 3 means last. setAsLastSibling passes 4, which is clamped to 3.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  // Order does not affect world values, so the indices are renumbered without a touch.
  for (std::size_t i = 0; i < sib.size(); ++i) sib[i]->indexInParent_ = i;
}

void Transform::setAsLastSibling() {
  if (parent_) setSiblingIndex(static_cast<int>(parent_->children().size()));
}

}  // namespace engine
