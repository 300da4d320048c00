/*
 * Turns a camera's pose and lens settings into matrices and carries points and rays between world,
 * viewport and screen space. Going from world to viewport uses a cached projection that is rebuilt
 * when the pose, lens or aspect no longer matches; going back is done with trigonometry from the
 * camera's position and rotation. Screen conversions are the viewport ones combined with
 * pixelRect(). The setters correct or refuse bad lens values, and the matrix code relies on that.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/Input.h"

namespace engine {

Camera::Camera() {
  if (Engine::exists()) {
    scene_ = &Engine::current().system<RenderScene>();
    scene_->add(this);
  }
}

Camera::~Camera() {
  if (scene_) scene_->remove(this);
}

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  RenderScene* s = Engine::current().findSystem<RenderScene>();
  return s ? s->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  if (!Engine::exists()) return {};
  RenderScene* s = Engine::current().findSystem<RenderScene>();
  return s ? s->activeCameras() : std::vector<Camera*>{};
}

void Camera::setFieldOfView(float degrees) {
  // Written as a negated range test so that NaN, which fails both comparisons, lands here too. NaN
  // keeps the old angle, while 200 becomes 179.
  if (!(degrees >= 1.0f && degrees <= 179.0f)) {
    Log::warning("Camera: field of view " + std::to_string(degrees) + " kept within [1, 179]");
    degrees = std::isnan(degrees) ? fieldOfView_ : std::clamp(degrees, 1.0f, 179.0f);
  }
  fieldOfView_ = degrees;
}

void Camera::setOrthographicSize(float size) {
  if (!(size > 0.0f)) {
    Log::warning("Camera: orthographic size " + std::to_string(size) + " refused, keeping " +
                 std::to_string(orthographicSize_));
    return;
  }
  orthographicSize_ = size;
}

void Camera::setClipPlanes(float nearPlane, float farPlane) {
  if (!(nearPlane > 0.0f)) {
    Log::warning("Camera: near plane " + std::to_string(nearPlane) + " must be above 0; using 0.01");
    nearPlane = 0.01f;
  }
  // Runs after the near plane is settled, so near 0.3 with far 0.1 gives a far plane of 0.31 and
  // the depth range keeps some length.
  if (!(farPlane > nearPlane)) {
    Log::warning("Camera: far plane " + std::to_string(farPlane) + " must lie beyond the near plane");
    farPlane = nearPlane + 0.01f;
  }
  near_ = nearPlane;
  far_ = farPlane;
}

bool Camera::drawsLayer(int layer) const {
  // Shifting a 32-bit mask by a negative count or by 32 and more is undefined, so such layers are
  // answered first.
  if (layer < 0 || layer > 31) return false;
  return (cullingMask_ >> layer) & 1u;
}

void Camera::setRect(const ViewportRect& r) {
  ViewportRect c;
  c.x = std::clamp(r.x, 0.0f, 1.0f);
  c.y = std::clamp(r.y, 0.0f, 1.0f);
  // The width may take what is left to the right of x: x 0.75 with width 0.5 is cut to 0.25.
  c.width = std::clamp(r.width, 0.0f, 1.0f - c.x);
  c.height = std::clamp(r.height, 0.0f, 1.0f - c.y);
  if (!(c == r)) Log::warning("Camera: viewport rectangle clamped to the screen");
  rect_ = c;
}

ViewportRect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
  ViewportRect p = pixelRect();
  if (p.width <= 0.0f || p.height <= 0.0f)
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
  return p.width / p.height;
}

Vec3 Camera::toCameraSpace(const Vec3& world) const {
  const Transform* t = transform();
  return glm::inverse(t->rotation()) * (world - t->position());
}

Mat4 Camera::viewMatrix() const {
  // The single hand-over from the game's left-handed world (+z forward) to OpenGL: take the point
  // into camera space (the inverse of the camera's pose), then mirror z so that forward becomes -z.
  // The mirror also flips triangle winding: meshes wound clockwise seen from outside in the game's
  // world (MeshData) arrive counter-clockwise, OpenGL's default front face.
  const Transform* t = transform();
  // The rightmost factor acts first: move the camera to the origin, then undo its rotation.
  Mat4 worldToCamera =
      glm::mat4_cast(glm::inverse(t->rotation())) * glm::translate(Mat4(1.0f), -t->position());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic_) {
    float h = orthographicSize_, w = orthographicSize_ * a;
    return glm::orthoRH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveRH_NO(fieldOfView_ * MathUtil::deg2Rad, a, near_, far_);
}

const Camera::Projection& Camera::projection() const {
  const Transform* t = transform();
  const float a = aspect();
  Projection& p = projection_;
  // A fresh cache has a field of view of 0, which setFieldOfView() cannot store, so the first call
  // rebuilds it.
  if (p.version == t->version() && p.orthographic == orthographic_ && p.fieldOfView == fieldOfView_ &&
      p.orthographicSize == orthographicSize_ && p.nearPlane == near_ && p.farPlane == far_ && p.aspect == a)
    return p;
  p.version = t->version();
  p.orthographic = orthographic_;
  p.fieldOfView = fieldOfView_;
  p.orthographicSize = orthographicSize_;
  p.nearPlane = near_;
  p.farPlane = far_;
  p.aspect = a;
  p.viewProjection = viewProjectionMatrix();
  p.inverseRotation = glm::inverse(t->rotation());
  p.position = t->position();
  return p;
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Projection& p = projection();
  Vec4 clip = p.viewProjection * Vec4(world, 1.0f);
  // Depth comes from the rotated offset because w is 1 in an orthographic projection and says
  // nothing of distance.
  float depth = (p.inverseRotation * (world - p.position)).z;
  float w = clip.w;
  // On the camera's own plane a perspective projection is undefined; keep the sign, avoid the pole.
  if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, depth};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
  ViewportRect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
  ViewportRect p = pixelRect();
  // An empty rectangle divides by 1, so the division itself stays defined.
  float w = p.width > 0.0f ? p.width : 1.0f, h = p.height > 0.0f ? p.height : 1.0f;
  return {(s.x - p.x) / w, (s.y - p.y) / h, s.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  // Half the view height at distance z: 60 degrees at z = 10 gives 10 * tan(30) = 5.77, while an
  // orthographic view has the same height at any distance.
  float halfH = orthographic_ ? orthographicSize_ : v.z * std::tan(fieldOfView_ * MathUtil::deg2Rad * 0.5f);
  Vec3 local(nx * halfH * aspect(), ny * halfH, v.z);
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const {
  return viewportToWorldPoint(screenToViewportPoint(s));
}

Ray Camera::viewportPointToRay(const Vec2& v) const {
  Vec3 origin = viewportToWorldPoint(Vec3(v, near_));
  // In perspective the near-plane point minus the camera position is the direction; a near plane
  // above 0 keeps it from being zero.
  Vec3 dir = orthographic_ ? transform()->forward() : origin - transform()->position();
  return {origin, glm::normalize(dir)};
}

Ray Camera::screenPointToRay(const Vec2& s) const {
  Vec3 v = screenToViewportPoint(Vec3(s, 0.0f));
  return viewportPointToRay(Vec2(v));
}

}  // namespace engine
