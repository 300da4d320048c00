/*
 * Turns each animation request into a track object and hands it to the TweenSystem, which answers
 * with a handle. The factory functions check their arguments, pick a track and pass it through
 * start(); a refused request logs a line and gives an inactive handle. A track reads its starting
 * state in begin() and writes the value for a fraction s in apply(s), so begin() has to run before
 * the first apply(). The control functions at the end look up the system without needing one to
 * exist, and the transform forms act on the transform's GameObject.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// a * (1 - s) + b * s lands exactly on a at 0 and on b at 1, which a + (b - a) * s does not.
float blend(float a, float b, float s) {
  return a * (1.0f - s) + b * s;
}
// Serves the vector types; float and Color arguments prefer the non-template overloads. A fraction
// outside [0, 1] extrapolates, which overshooting eases rely on: from 0 to 1, s = 1.1 gives 1.1.
template <class V>
V blend(const V& a, const V& b, float s) {
  return a * (1.0f - s) + b * s;
}
Color blend(const Color& a, const Color& b, float s) {
  return Color{blend(a.r, b.r, s), blend(a.g, b.g, s), blend(a.b, b.b, s), blend(a.a, b.a, s)};
}

// A value between two ends, handed to a setter; with a getter the start is read when the tween starts.
template <class T, class Set>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(T from, T to, std::function<T()> get, Set set)
      : from_(from), to_(to), get_(std::move(get)), set_(std::move(set)) {}
  void begin() override {
    // The getter replaces whatever from_ was constructed with, so callers that pass one may give a
    // placeholder.
    if (get_) from_ = get_();
  }
  void apply(float s) override {
    if (set_) set_(blend(from_, to_, s));
  }

 private:
  T from_;
  T to_;
  std::function<T()> get_;
  Set set_;
};

// Rotates from the local rotation found in begin() to a fixed one. The transform is a bare
// pointer, so the tween has to belong to the transform's GameObject and end with it.
class RotateTrack final : public TweenTrack {
 public:
  RotateTrack(Transform* t, const Quat& to) : t_(t), to_(to) {}
  void begin() override { from_ = t_->localRotation(); }
  void apply(float s) override {
    // At exactly 1 the target itself is written, so rounding in the interpolation cannot leave the
    // object slightly off; other fractions, also those past 1, go through the slerp.
    t_->setLocalRotation(s == 1.0f ? to_ : MathUtil::slerpUnclamped(from_, to_, s));
  }

 private:
  Transform* t_;
  Quat from_{1.0f, 0.0f, 0.0f, 0.0f};
  Quat to_;
};

// Turns by a fraction of an angle from the rotation at the start; s past 1 (incremental loops) keeps
// turning, so an endless spin never jumps back.
class RotateAroundTrack final : public TweenTrack {
 public:
  RotateAroundTrack(Transform* t, const Vec3& axis, float degrees, bool local)
      : t_(t), axis_(axis), degrees_(degrees), local_(local) {}
  // The base is read in the same space that apply() writes to, local or world.
  void begin() override { base_ = local_ ? t_->localRotation() : t_->rotation(); }
  void apply(float s) override {
    // The turn is worked out from base_ each time rather than added to the last rotation, so no
    // error builds up over many frames. With 90 degrees, s = 1.5 means a turn of 135 degrees from
    // the start.
    Quat turn = MathUtil::angleAxis(degrees_ * s, axis_);
    // The order of the product picks the frame: base_ * turn rotates about the object's own axis,
    // turn * base_ about an axis of the world.
    if (local_)
      t_->setLocalRotation(base_ * turn);
    else
      t_->setRotation(turn * base_);
  }

 private:
  Transform* t_;
  Vec3 axis_;
  float degrees_;
  bool local_;
  Quat base_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Adds a decaying sine wave to the scale read in begin(). The original scale is kept unchanged, so
// the swing can end on it exactly and punchScale() can put it back when a new punch takes over.
class PunchScaleTrack final : public TweenTrack {
 public:
  PunchScaleTrack(Transform* t, const Vec3& strength, float oscillations, float elasticity)
      : t_(t), strength_(strength), oscillations_(oscillations), elasticity_(elasticity) {}
  void begin() override { original_ = t_->localScale(); }
  void apply(float s) override {
    float f = s - std::floor(s);  // each cycle of a looping punch is the same swing
    t_->setLocalScale(original_ + strength_ * swing(f));
  }
  const Vec3& original() const { return original_; }

 private:
  // A sine wave times a linear fade, with negative half-waves scaled by elasticity_. With 10
  // oscillations the first peak is at f = 0.025 and gives 1 * 0.975; the first trough at f = 0.075
  // gives -0.925 times the elasticity.
  float swing(float f) const {
    // Returning 0 here keeps the final scale free of sine rounding. At s = 1 the fraction f is
    // already 0, so the last write is original_ itself.
    if (f <= 0.0f || f >= 1.0f) return 0.0f;
    float w = std::sin(2.0f * std::numbers::pi_v<float> * oscillations_ * f);
    if (w < 0.0f) w *= elasticity_;
    return w * (1.0f - f);
  }
  Transform* t_;
  Vec3 strength_;
  float oscillations_;
  float elasticity_;
  Vec3 original_{1.0f};
};

// Places the transform at a distance along a polyline and turns it towards a point further ahead.
// The distances are summed once in the constructor; apply() then finds the segment, the point on
// it and the direction. There is no begin(), since the path does not depend on where the object
// stands.
class PathTrack final : public TweenTrack {
 public:
  // Needs at least one point, because front() and back() are read below; path() refuses an empty
  // list.
  PathTrack(Transform* t, std::vector<Vec3> points, float lookAhead, bool looping)
      : t_(t), points_(std::move(points)), lookAhead_(lookAhead) {
    // cumulative_[i] is the distance from the start to point i: points (0,0,0), (3,0,0), (3,4,0)
    // give 0, 3, 7. Repeated points add equal entries and leave lastDirection_ alone, so it keeps
    // the last segment that has a length.
    cumulative_.reserve(points_.size());
    cumulative_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
      Vec3 seg = points_[i] - points_[i - 1];
      float len = glm::length(seg);
      cumulative_.push_back(cumulative_.back() + len);
      if (len > 0.0f) lastDirection_ = seg / len;
    }
    // Looking past the end wraps to the start only where the polyline really continues there.
    wrap_ = looping && points_.front() == points_.back();
  }
  float length() const { return cumulative_.back(); }

  void apply(float s) override {
    const float total = length();
    // The clamp holds the object at the ends of the path when an ease overshoots. In the 0, 3, 7
    // example, s = 5/7 gives d = 5, which is segment 2, halfway: (3,2,0).
    const float d = std::clamp(s, 0.0f, 1.0f) * total;
    std::size_t seg = segmentAt(d, hereHint_);
    Vec3 p = pointOn(seg, d);
    Vec3 dir = directionAt(d, seg, p);
    // This is a squared length, so directions up to 1e-6 units long count as none; the object then
    // moves and keeps its rotation.
    if (glm::dot(dir, dir) > 1e-12f)
      t_->setPositionAndRotation(p, facing(dir));
    else
      t_->setPosition(p);
  }

 private:
  // Index i of the point ending the segment that holds distance d (1 .. n-1); 0 for a single point.
  // The search walks from where the last one at that spot ended (hint): from frame to frame a car
  // mostly stays on its segment or moves to the next, so a step or two finds what a binary search
  // over the whole path would, exactly.
  std::size_t segmentAt(float d, std::size_t& hint) const {
    if (points_.size() < 2) return 0;
    std::size_t i = hint;
    // Comparisons with NaN are false, so the walk would stop wherever the hint stood; the search
    // gives a result that does not depend on earlier calls.
    if (std::isnan(d) || i > cumulative_.size()) {
      i = static_cast<std::size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), d) -
                                   cumulative_.begin());
    } else {
      // The first distance past d, as an upper bound over the sorted distances gives it.
      while (i < cumulative_.size() && cumulative_[i] <= d) ++i;
      while (i > 0 && cumulative_[i - 1] > d) --i;
    }
    // The index is stored before clamping, so at the end of the path the hint equals
    // cumulative_.size(), which both loops accept. An upper bound also steps over repeated points:
    // for distances 0, 3, 3, 7 and d = 3 it gives 3, not the empty segment 2.
    hint = i;
    return std::clamp<std::size_t>(i, 1, points_.size() - 1);
  }
  Vec3 pointOn(std::size_t seg, float d) const {
    // Both ends return the stored points, so a finished path stands exactly on its last point.
    if (seg == 0 || d <= 0.0f) return points_.front();
    if (d >= length()) return points_.back();
    float len = cumulative_[seg] - cumulative_[seg - 1];
    if (len <= 0.0f) return points_[seg];
    return blend(points_[seg - 1], points_[seg], (d - cumulative_[seg - 1]) / len);
  }
  // Along one segment the direction is the same vector frame after frame, so its rotation is kept
  // rather than worked out again. Compared bit for bit: the rotation of -0 may differ from that of +0.
  Quat facing(const Vec3& dir) {
    if (!hasFacing_ || std::memcmp(&dir, &facingDir_, sizeof dir) != 0) {
      facingDir_ = dir;
      facingRot_ = MathUtil::lookRotation(dir);
      hasFacing_ = true;
    }
    return facingRot_;
  }
  // Gives a direction that is not normalised, or zero for a path without length. Past the end, an
  // open path keeps its last direction, while a wrapping one continues from the start: with a
  // total of 7, 7.5 becomes 0.5.
  Vec3 directionAt(float d, std::size_t seg, const Vec3& p) {
    const float total = length();
    if (total <= 0.0f) return Vec3(0.0f);
    float ahead = d + lookAhead_;
    if (ahead > total) {
      if (!wrap_) return lastDirection_;
      ahead = std::fmod(ahead, total);
    }
    std::size_t aheadSeg = segmentAt(ahead, aheadHint_);
    // On the same segment the direction is the segment's own, free of the rounding of two near points.
    if (aheadSeg == seg && ahead >= d && seg > 0) return points_[seg] - points_[seg - 1];
    // Taken when the look-ahead point lies on another segment, or behind d after wrapping; the
    // object faces straight at that point, which cuts the corner a little.
    return pointOn(aheadSeg, ahead) - p;
  }

  Transform* t_;
  std::vector<Vec3> points_;
  std::vector<float> cumulative_;
  float lookAhead_;
  Vec3 lastDirection_{0.0f, 0.0f, 1.0f};
  bool wrap_ = false;
  // Position and look-ahead point may be on different segments, so each has its own hint; a shared
  // one would be pulled back and forth every frame.
  std::size_t hereHint_ = 0;
  std::size_t aheadHint_ = 0;
  bool hasFacing_ = false;
  Vec3 facingDir_{0.0f};
  Quat facingRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

// For calls that start a tween: a missing engine is logged, and the caller gets null.
TweenSystem* runningSystem() {
  if (!Engine::exists()) {
    Log::error("tween: no engine is running; the tween is not started");
    return nullptr;
  }
  return &Engine::current().system<TweenSystem>();
}

// For calls that query or control tweens: without an engine or system they have nothing to act on,
// so this gives null without logging.
TweenSystem* existingSystem() {
  return Engine::exists() ? Engine::current().findSystem<TweenSystem>() : nullptr;
}

// The track may be null, as in delayedCall(). Without an engine the track is dropped and the
// handle is inactive.
TweenHandle start(Object* target, float duration, std::unique_ptr<TweenTrack> track) {
  TweenSystem* s = runningSystem();
  return s ? s->add(target, duration, std::move(track)) : TweenHandle();
}

// T is named by the caller and Set is deduced. When get is given, from is only a placeholder that
// begin() overwrites.
template <class T, class Set>
TweenHandle startValue(Object* owner, const T& from, const T& to, float duration, Set set,
                       std::function<T()> get = {}) {
  if (!set) {
    Log::warning("tween: a value tween without a setter is not started");
    return {};
  }
  return start(owner, duration,
               std::make_unique<ValueTrack<T, Set>>(from, to, std::move(get), std::move(set)));
}

// Checked before anything reads t->gameObject(); what is the name of the caller, for the log line.
bool usable(const Transform* t, const char* what) {
  if (t) return true;
  Log::warning(std::string("tween: ") + what + " on a null transform is not started");
  return false;
}

Object* ownerOf(Transform* t) {
  return t ? static_cast<Object*>(t->gameObject()) : nullptr;
}

TweenHandle scaleAxis(Transform* t, int axis, float to, float duration, const char* what) {
  if (!usable(t, what)) return {};
  return startValue<float>(t->gameObject(), 0.0f, to, duration,
                           std::function<void(float)>([t, axis](float v) {
                             // The whole scale is read again at each write and only one component
                             // replaced, so tweens on different axes do not undo each other.
                             Vec3 s = t->localScale();
                             s[axis] = v;
                             t->setLocalScale(s);
                           }),
                           std::function<float()>([t, axis] { return t->localScale()[axis]; }));
}

// Passes end twice, the first time as the placeholder start. The getter is therefore required:
// without it the tween would run from end to end and show no change.
template <class T, class Set>
TweenHandle startTo(Object* target, std::function<T()> get, Set set, const T& end, float duration) {
  if (!get) {
    Log::warning("tween: a property tween without a getter is not started");
    return {};
  }
  return startValue<T>(target, end, end, duration, std::move(set), std::move(get));
}

}  // namespace

// These overloads pass no getter, so the given from is used as it is.
TweenHandle Tween::value(Object* owner, float from, float to, float duration, std::function<void(float)> fn) {
  return startValue<float>(owner, from, to, duration, std::move(fn));
}
TweenHandle Tween::value(Object* owner, const Vec2& from, const Vec2& to, float duration,
                         std::function<void(const Vec2&)> fn) {
  return startValue<Vec2>(owner, from, to, duration, std::move(fn));
}
TweenHandle Tween::value(Object* owner, const Vec3& from, const Vec3& to, float duration,
                         std::function<void(const Vec3&)> fn) {
  return startValue<Vec3>(owner, from, to, duration, std::move(fn));
}
TweenHandle Tween::value(Object* owner, const Vec4& from, const Vec4& to, float duration,
                         std::function<void(const Vec4&)> fn) {
  return startValue<Vec4>(owner, from, to, duration, std::move(fn));
}
TweenHandle Tween::value(Object* owner, const Color& from, const Color& to, float duration,
                         std::function<void(const Color&)> fn) {
  return startValue<Color>(owner, from, to, duration, std::move(fn));
}

TweenHandle Tween::to(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                      float duration) {
  return startTo<float>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::to(Object* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                      const Vec2& end, float duration) {
  return startTo<Vec2>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::to(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                      const Vec3& end, float duration) {
  return startTo<Vec3>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::to(Object* target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                      const Vec4& end, float duration) {
  return startTo<Vec4>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::to(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& end, float duration) {
  return startTo<Color>(target, std::move(get), std::move(set), end, duration);
}

TweenHandle Tween::delayedCall(Object* owner, float seconds, std::function<void()> fn) {
  // With no track there is no value to write: the wait is the tween's duration and fn its
  // completion. If start() failed, setOnComplete() does nothing and fn is not kept.
  TweenHandle h = start(owner, seconds, nullptr);
  h.setOnComplete(std::move(fn));
  return h;
}

// The lambdas capture the bare pointer t, and the tween is owned by t's GameObject, which ties it
// to that object's life. The other transform tweens follow the same pattern.
TweenHandle Tween::move(Transform* t, const Vec3& to, float duration) {
  if (!usable(t, "move")) return {};
  return startValue<Vec3>(t->gameObject(), to, to, duration,
                          std::function<void(const Vec3&)>([t](const Vec3& p) { t->setPosition(p); }),
                          std::function<Vec3()>([t] { return t->position(); }));
}

TweenHandle Tween::moveLocal(Transform* t, const Vec3& to, float duration) {
  if (!usable(t, "moveLocal")) return {};
  return startValue<Vec3>(t->gameObject(), to, to, duration,
                          std::function<void(const Vec3&)>([t](const Vec3& p) { t->setLocalPosition(p); }),
                          std::function<Vec3()>([t] { return t->localPosition(); }));
}

TweenHandle Tween::scale(Transform* t, const Vec3& to, float duration) {
  if (!usable(t, "scale")) return {};
  return startValue<Vec3>(t->gameObject(), to, to, duration,
                          std::function<void(const Vec3&)>([t](const Vec3& s) { t->setLocalScale(s); }),
                          std::function<Vec3()>([t] { return t->localScale(); }));
}

TweenHandle Tween::scaleX(Transform* t, float to, float duration) {
  return scaleAxis(t, 0, to, duration, "scaleX");
}
TweenHandle Tween::scaleY(Transform* t, float to, float duration) {
  return scaleAxis(t, 1, to, duration, "scaleY");
}
TweenHandle Tween::scaleZ(Transform* t, float to, float duration) {
  return scaleAxis(t, 2, to, duration, "scaleZ");
}

TweenHandle Tween::rotate(Transform* t, const Quat& to, float duration) {
  if (!usable(t, "rotate")) return {};
  // Normalised here because RotateTrack writes this value unchanged at the end.
  return start(t->gameObject(), duration, std::make_unique<RotateTrack>(t, glm::normalize(to)));
}

// The angles are blended as plain numbers, so going from 350 to 10 runs down through 180, not up
// across 360.
TweenHandle Tween::rotate(Transform* t, const Vec3& euler, float duration) {
  if (!usable(t, "rotate")) return {};
  return startValue<Vec3>(t->gameObject(), euler, euler, duration,
                          std::function<void(const Vec3&)>([t](const Vec3& e) { t->setLocalEulerAngles(e); }),
                          std::function<Vec3()>([t] { return t->localEulerAngles(); }));
}

TweenHandle Tween::rotateAroundLocal(Transform* t, const Vec3& axis, float degrees, float duration) {
  if (!usable(t, "rotateAroundLocal")) return {};
  return start(t->gameObject(), duration, std::make_unique<RotateAroundTrack>(t, axis, degrees, true));
}

TweenHandle Tween::rotateAround(Transform* t, const Vec3& axis, float degrees, float duration) {
  if (!usable(t, "rotateAround")) return {};
  return start(t->gameObject(), duration, std::make_unique<RotateAroundTrack>(t, axis, degrees, false));
}

TweenHandle Tween::punchScale(Transform* t, const Vec3& strength, float duration, float oscillations,
                              float elasticity) {
  if (!usable(t, "punchScale")) return {};
  TweenSystem* sys = runningSystem();
  if (!sys) return {};
  // Written as a negation so that NaN is caught too. std::clamp would let NaN through, so it
  // becomes 1 first.
  if (!(elasticity >= 0.0f && elasticity <= 1.0f)) {
    Log::warning("tween: punch elasticity " + MathUtil::formatShortest(elasticity) + " is clamped to [0, 1]");
    elasticity = std::clamp(std::isnan(elasticity) ? 1.0f : elasticity, 0.0f, 1.0f);
  }
  // A punch that starts from a punched scale would leave the object at that scale for good.
  sys->forEachOf(t->gameObject(), [t, sys](TweenRecord& r) {
    // Only punches are replaced; other tweens on the object go on. A record without a track gives
    // null here and is passed over.
    if (auto* running = dynamic_cast<PunchScaleTrack*>(r.track.get())) {
      // A punch that has not started has not read the scale yet, and its original() is still the
      // default of 1, so writing it would change the object.
      if (r.started) t->setLocalScale(running->original());
      sys->cancel(r.id);
    }
  });
  // Added after the old punch has restored the scale, so the new one reads the resting value in
  // begin(): 1, say, and not the 1.3 of a swing in progress.
  return sys->add(t->gameObject(), duration,
                  std::make_unique<PunchScaleTrack>(t, strength, oscillations, elasticity));
}

TweenHandle Tween::path(Transform* t, std::vector<Vec3> points, float speed, PathLoop loop, float lookAhead) {
  if (!usable(t, "path")) return {};
  if (points.empty()) {
    Log::warning("tween: path on " + t->gameObject()->name() + " has no points; it is not started");
    return {};
  }
  // The negated comparison also refuses NaN; an infinite speed would give a duration of 0.
  if (!(speed > 0.0f) || !std::isfinite(speed)) {
    Log::warning("tween: path on " + t->gameObject()->name() + " has speed " +
                 MathUtil::formatShortest(speed) + "; it needs a speed above 0 and is not started");
    return {};
  }
  // Points A, B, C become A, B, C, A. A single point already equals its own end, so nothing is
  // added.
  if (loop == PathLoop::Closed && points.front() != points.back()) points.push_back(points.front());
  auto track =
      std::make_unique<PathTrack>(t, std::move(points), std::max(0.0f, lookAhead), loop != PathLoop::Once);
  // Read before the track is moved away. A path of 12 units at speed 3 takes 4 seconds.
  const float duration = track->length() / speed;
  TweenHandle h = start(t->gameObject(), duration, std::move(track));
  // A path without length, such as a single point, has a duration of 0; setLoops() then logs a
  // warning and lets it play once.
  if (loop != PathLoop::Once) h.setLoops(-1, LoopType::Restart);
  return h;
}

void Tween::cancel(Object* target) {
  if (TweenSystem* s = existingSystem()) s->cancelTarget(target);
}
// Reaches every tween of the GameObject, not just those started through this transform.
void Tween::cancel(Transform* t) {
  cancel(ownerOf(t));
}
void Tween::cancelAll() {
  if (TweenSystem* s = existingSystem()) s->cancelAll();
}
bool Tween::isTweening(const Object* target) {
  TweenSystem* s = existingSystem();
  return s && s->isTweening(target);
}
// A null transform gives false here without asking the system.
bool Tween::isTweening(const Transform* t) {
  return t && isTweening(static_cast<const Object*>(t->gameObject()));
}
// Pausing and resuming set one state on the target's tweens through the same call, so repeated
// pauses do not add up.
void Tween::pause(Object* target) {
  if (TweenSystem* s = existingSystem()) s->setTargetPaused(target, true);
}
void Tween::pause(Transform* t) {
  pause(ownerOf(t));
}
void Tween::resume(Object* target) {
  if (TweenSystem* s = existingSystem()) s->setTargetPaused(target, false);
}
void Tween::resume(Transform* t) {
  resume(ownerOf(t));
}
std::size_t Tween::count() {
  TweenSystem* s = existingSystem();
  return s ? s->count() : 0;
}

}  // namespace engine
