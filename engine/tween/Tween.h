#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/math/Types.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;

// Starting and controlling tweens (the engine's animation facility). Every tween belongs to a target
// object: the object itself, a component, or for the transform forms the transform's GameObject. It
// ends silently when that target is destroyed, and the statics below reach all tweens of a target.
// A tween starts on the frame after the one it was made in (or on the next step when made outside a
// frame) and, unless it has a delay, writes its first value then; its final write is the target value
// exactly. Defaults: linear ease, no delay, one cycle, game time.
//
//   Tween::scaleY(panel, keepY, 0.25f).setEase(Ease::OutQuad).setOnComplete([=] { hide(); });
//   Tween::rotateAroundLocal(icon, Vec3(0, 1, 0), 359.999f, 0.6f).setLoops(-1, LoopType::Incremental);
class Tween {
 public:
  // How a path tween continues at its last point. Closed appends the first point when the polyline
  // does not already end there, so the object drives back to the start before going round again.
  enum class PathLoop { Once, Restart, Closed };

  // From -> to, each value handed to onValue. The owner may be null (then only the handle stops it).
  static TweenHandle value(Object* owner, float from, float to, float duration,
                           std::function<void(float)> onValue);
  static TweenHandle value(Object* owner, const Vec2& from, const Vec2& to, float duration,
                           std::function<void(const Vec2&)> onValue);
  static TweenHandle value(Object* owner, const Vec3& from, const Vec3& to, float duration,
                           std::function<void(const Vec3&)> onValue);
  static TweenHandle value(Object* owner, const Vec4& from, const Vec4& to, float duration,
                           std::function<void(const Vec4&)> onValue);
  static TweenHandle value(Object* owner, const Color& from, const Color& to, float duration,
                           std::function<void(const Color&)> onValue);

  // From the value get() reads when the tween starts to end, written through set: the building block of
  // fades, sliders and any other property of a target.
  static TweenHandle to(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                        float duration);
  static TweenHandle to(Object* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                        const Vec2& end, float duration);
  static TweenHandle to(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                        const Vec3& end, float duration);
  static TweenHandle to(Object* target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                        const Vec4& end, float duration);
  static TweenHandle to(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                        const Color& end, float duration);

  // Calls fn after seconds (game time, or real time with setIgnoreTimeScale); fn is the completion.
  static TweenHandle delayedCall(Object* owner, float seconds, std::function<void()> fn);

  // Transform tweens animate from the transform's value when the tween starts.
  static TweenHandle move(Transform* t, const Vec3& to, float duration);       // world position
  static TweenHandle moveLocal(Transform* t, const Vec3& to, float duration);  // local position
  static TweenHandle scale(Transform* t, const Vec3& to, float duration);      // local scale
  // One axis of the local scale; the other axes keep their live values, so x and z may run as two tweens.
  static TweenHandle scaleX(Transform* t, float to, float duration);
  static TweenHandle scaleY(Transform* t, float to, float duration);
  static TweenHandle scaleZ(Transform* t, float to, float duration);
  // Local rotation along the shorter arc.
  static TweenHandle rotate(Transform* t, const Quat& to, float duration);
  // Local Euler angles (degrees), each angle interpolated on its own from the current angles (read in
  // [0, 360)) to the given ones, so (0, 720, 0) turns twice. Use the Quat form for the shorter arc.
  static TweenHandle rotate(Transform* t, const Vec3& eulerDegrees, float duration);
  // Turns by degrees about an axis of the object's own (local) frame, or about a world axis.
  static TweenHandle rotateAroundLocal(Transform* t, const Vec3& axis, float degrees, float duration);
  static TweenHandle rotateAround(Transform* t, const Vec3& worldAxis, float degrees, float duration);

  // Shakes the local scale by up to strength around its value at the start and returns to exactly that
  // value: a swing that decays linearly over the duration, oscillating `oscillations` times. Elasticity
  // in [0, 1] scales the swings below the start value (0: it never shrinks below, 1: symmetric). A new
  // punch on a transform replaces a running one, from the running one's original scale.
  static TweenHandle punchScale(Transform* t, const Vec3& strength, float duration,
                                float oscillations = 10.0f, float elasticity = 1.0f);

  // Moves along the polyline of world positions at a fixed speed (units per second), straight between
  // points, turned to look at the point lookAhead units further along the path (full 3-D, up +y). The
  // duration is length / speed; ease linear unless set. Looping paths play forever; at the end of an open
  // path the object keeps facing along the last segment. Empty points or a speed not above 0 are
  // refused with a log line and give an inactive handle.
  static TweenHandle path(Transform* t, std::vector<Vec3> points, float speed, PathLoop loop = PathLoop::Once,
                          float lookAhead = 0.001f);

  // All tweens of a target (a transform stands for its GameObject). Cancelled tweens fire no completion.
  static void cancel(Object* target);
  static void cancel(Transform* t);
  static void cancelAll();
  static bool isTweening(const Object* target);
  static bool isTweening(const Transform* t);
  static void pause(Object* target);
  static void pause(Transform* t);
  static void resume(Object* target);
  static void resume(Transform* t);
  // Live tweens of the running engine.
  static std::size_t count();
};

}  // namespace engine
