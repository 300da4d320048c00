#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderScene;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// The part of the screen a camera draws into, as fractions of the screen (origin bottom left).
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  bool operator==(const ViewportRect&) const = default;
};

// A view of the scene from its object's pose: perspective (vertical field of view) or orthographic
// (half height of the view in world units), clip planes, clear settings, draw order (depth, lower
// first), the layers it draws (culling mask, bit n = layer n) and its viewport rectangle.
//
// Coordinate spaces:
//   viewport  x, y in 0..1 across the camera's own rectangle, origin bottom left; z = distance from the
//             camera along its forward axis (negative behind it).
//   screen    the same in pixels of the whole screen (Screen, engine/ui/Input.h), origin bottom left.
// The game's world is left-handed with +z forward; viewMatrix() and projectionMatrix() are OpenGL's
// right-handed eye and clip spaces. The conversion between the two happens in viewMatrix() only.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The first active and enabled camera tagged "MainCamera", in creation order; null when none.
  static Camera* main();
  // Active and enabled cameras in draw order (depth, then creation order).
  static std::vector<Camera*> allCameras();

  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool on) { orthographic_ = on; }
  // Vertical field of view in degrees, kept within [1, 179].
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Half the view height in world units; values <= 0 are refused with a log line.
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  // near must be > 0 and far > near; bad values are logged and corrected.
  void setClipPlanes(float nearPlane, float farPlane);

  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  const Color& backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& c) { background_ = c; }
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  // Whether objects of this layer (0..31) are drawn by this camera.
  bool drawsLayer(int layer) const;

  const ViewportRect& rect() const { return rect_; }
  // Clamped to the screen.
  void setRect(const ViewportRect& r);
  // The viewport rectangle in pixels of the current screen.
  ViewportRect pixelRect() const;
  // Width over height of the viewport in pixels.
  float aspect() const;

  // World -> OpenGL eye space (right-handed, looking down -z). Camera scale is ignored.
  Mat4 viewMatrix() const;
  // Eye -> OpenGL clip space, depth -1..1.
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
  Frustum frustum() const { return Frustum::fromMatrix(viewProjectionMatrix()); }
  // Frustum test of a world-space box.
  bool sees(const Bounds& worldBox) const { return frustum().intersects(worldBox); }

  Vec3 worldToViewportPoint(const Vec3& world) const;
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // The world point at viewport (x, y) and distance z in front of the camera.
  Vec3 viewportToWorldPoint(const Vec3& viewport) const;
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  Vec3 screenToViewportPoint(const Vec3& screen) const;
  Vec3 viewportToScreenPoint(const Vec3& viewport) const;
  // From the near plane through the point, unit direction.
  Ray viewportPointToRay(const Vec2& viewport) const;
  Ray screenPointToRay(const Vec2& screen) const;

 private:
  // Camera space: the game's axes relative to the camera (+x right, +y up, +z forward).
  Vec3 toCameraSpace(const Vec3& world) const;
  // What projecting points needs, kept while the pose (by transform version), the lens and the
  // aspect stay as they were: labels and markers project many points a frame.
  struct Projection {
    std::uint32_t version = 0;
    bool orthographic = false;
    float fieldOfView = 0.0f, orthographicSize = 0.0f, nearPlane = 0.0f, farPlane = 0.0f, aspect = 0.0f;
    Mat4 viewProjection{1.0f};
    Quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 position{0.0f};
  };
  const Projection& projection() const;

  RenderScene* scene_ = nullptr;
  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0.0f;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  ViewportRect rect_;
  mutable Projection projection_;
};

}  // namespace engine
