#pragma once

// Scalar, vector and rotation helpers with the conventions the game's numbers were authored in:
// left-handed axes (+x right, +y up, +z forward), a positive yaw turns clockwise seen from above, Euler
// angles in degrees applied z first, then x, then y. Numerically this is ordinary quaternion algebra
// (rotating +z by +90 degrees about +y gives +x); only the reading of it is left-handed.
//
// Every function is pure: no global state, no logging, the same inputs always give the same result.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/Types.h"

namespace engine::MathUtil {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg2Rad = pi / 180.0f;
inline constexpr float rad2Deg = 180.0f / pi;
inline constexpr float infinity = std::numeric_limits<float>::infinity();

// ---- Scalars ------------------------------------------------------------------------------------------

inline float clamp(float value, float min, float max);
int clamp(int value, int min, int max);
inline float clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
// Like lerp, but across the shorter way around a circle of 360 degrees.
float lerpAngle(float a, float b, float t);
// Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);
// Steps current toward target by at most maxDelta; never passes it. A negative maxDelta moves away.
float moveTowards(float current, float target, float maxDelta);
// moveTowards for angles in degrees: goes the shorter way and lands exactly on target when close.
float moveTowardsAngle(float current, float target, float maxDelta);
// The shortest signed difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// t wrapped into [0, length], also for negative t (repeat(-1, 360) == 359).
float repeat(float t, float length);
// t bounced between 0 and length.
float pingPong(float t, float length);
// Equal within a relative tolerance of 1e-6 (or a few denormals near zero).
bool approximately(float a, float b);
// 1 for zero and positive values (both zeros), -1 for negative ones.
float sign(float value);
// Hermite interpolation from `from` to `to`, t clamped to [0, 1].
float smoothStep(float from, float to, float t);

// Rounds to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2). The sign
// of a zero result follows the input (-0.5 -> -0). Independent of the floating-point rounding mode.
float roundHalfEven(float value);
// roundHalfEven, floor and ceil to int. Out-of-range values saturate at the int limits; NaN gives 0.
int roundToInt(float value);
int floorToInt(float value);
int ceilToInt(float value);

// Critically damped approach of current toward target, the velocity kept by the caller between frames.
// The change is limited to maxSpeed * smoothTime, and a step that would pass the target lands on it and
// zeroes the velocity. smoothTime is floored at 1e-4; a deltaTime <= 0 returns current unchanged.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Same, without a speed limit.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);
// smoothDamp toward the nearest equivalent of target (in degrees); the result is not wrapped.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

// ---- Vectors ------------------------------------------------------------------------------------------

Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec2 lerp(const Vec2& a, const Vec2& b, float t);
// Moves current toward target by at most maxDistance; never passes it.
inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDistance);
inline float magnitude(const Vec3& v);
float magnitude(const Vec2& v);
float sqrMagnitude(const Vec3& v);
float sqrMagnitude(const Vec2& v);
float distance(const Vec3& a, const Vec3& b);
float distance(const Vec2& a, const Vec2& b);
// The unit vector along v, or zero when |v| <= 1e-5.
inline Vec3 normalized(const Vec3& v);
Vec2 normalized(const Vec2& v);
// v shortened to maxLength when longer; otherwise unchanged.
Vec3 clampMagnitude(const Vec3& v, float maxLength);
Vec2 clampMagnitude(const Vec2& v, float maxLength);
// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is (nearly) zero.
float angle(const Vec3& from, const Vec3& to);
float angle(const Vec2& from, const Vec2& to);
// angle(from, to) signed by the rotation sense about axis: positive is clockwise when looking along the
// axis (signedAngle(+z, +x, +y) == +90, a positive yaw).
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// In the plane: positive when to lies counter-clockwise of from ((1,0) to (0,1) is +90).
float signedAngle(const Vec2& from, const Vec2& to);
// v without its component along onNormal; v itself when the normal is (nearly) zero.
Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);
// The component of v along onNormal; zero when onNormal is (nearly) zero.
Vec3 project(const Vec3& v, const Vec3& onNormal);

// ---- Rotations ----------------------------------------------------------------------------------------

// Rotation by Euler angles in degrees: z (roll) first, then x (pitch; positive looks down), then y (yaw;
// positive turns clockwise seen from above). q = qy * qx * qz.
Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
// Angles (x, y, z) with euler(result) == q, each in [0, 360). x is read in [0, 90] or [270, 360). At the
// poles (x = 90 or 270) yaw and roll are the same freedom; the whole turn is reported as yaw and z is 0.
Vec3 eulerAngles(const Quat& q);
// Rotation by angleDegrees about axis (normalised here); identity for a zero axis.
Quat angleAxis(float angleDegrees, const Vec3& axis);
// The rotated +z, +x and +y axes.
Vec3 forward(const Quat& q);
Vec3 right(const Quat& q);
Vec3 up(const Quat& q);
// The rotation whose forward is along `forward` and whose up is as close to `up` as possible. Identity for
// a zero forward. When forward is parallel to up (or up is zero), the shortest turn from +z to forward is
// used, so looking straight up is a pitch of 270.
inline Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
// The shortest rotation taking direction `from` to direction `to`; identity when either is zero.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Spherical interpolation along the shorter arc; t clamped to [0, 1]. The result is normalised.
inline Quat slerp(const Quat& a, const Quat& b, float t);
inline Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
// Turns from toward to by at most maxDegrees; lands exactly on `to` when within reach.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Turns about the vertical axis alone, quaternions (w, 0, y, 0), as things moving on level ground
// have. For them the look and the blend need neither a rotation matrix nor the x and z parts; they give
// lookRotation's and slerp's rotations up to float rounding.
// True when q has no x or z part (a zero of either sign).
inline bool isLevelTurn(const Quat& q);
// lookRotation((x, 0, z)): the turn whose forward is that level heading; identity for a (nearly) zero one.
inline Quat levelLookRotation(float x, float z);
// slerp(a, b, t) for two level turns, t clamped to [0, 1]; the result is a level turn too.
inline Quat levelSlerp(const Quat& a, const Quat& b, float t);
// a * b and q * (0, 0, 1) for level turns: the same values as the general products (only a zero part
// may differ in sign), from the w and y parts alone.
inline Quat levelProduct(const Quat& a, const Quat& b);
inline Vec3 levelForward(const Quat& q);
// The angle in degrees of the rotation between a and b, [0, 180]; q and -q count as equal, and rotations
// closer than about 0.16 degrees (dot above 1 - 1e-6) read as 0.
float angle(const Quat& a, const Quat& b);
// Translation * rotation * scale.
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

// ---- Number formatting --------------------------------------------------------------------------------

// Fixed point with `decimals` digits after the point (0 to 99; outside that range is clamped), rounding
// half away from zero on the exact decimal value of v: formatFixed(2.675f, 2) is "2.67" because the float
// is 2.67499995..., while formatFixed(0.125, 2) is "0.13". A result that rounds to zero prints without a
// sign: -0.001 gives "0.00", never "-0.00" (runtimes disagree on that sign, and a player should not see
// it). NaN and infinities print as "NaN", "Infinity", "-Infinity".
std::string formatFixed(double v, int decimals);
// The shortest plain decimal that reads back as the same 32-bit float: 0.8f -> "0.8", 10.4f -> "10.4",
// 3.0f -> "3". No exponent form; negative zero prints as "0".
std::string formatShortest(float v);
// The integer with at least `width` digits, zero-padded after the sign: (5, 2) -> "05", (-5, 2) -> "-05".
std::string formatPadded(int v, int width);
// v formatted with formatFixed(v, decimals) and read back as a float: the value a label would show.
float roundToDecimals(float v, int decimals);

// ---- Inline definitions -------------------------------------------------------------------------------
// The helpers every moving snake segment calls each step, in the header so the calls cost nothing.

namespace detail {
// Below this length a vector has no usable direction.
inline constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace detail

inline float clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

inline float clamp01(float value) {
  return clamp(value, 0.0f, 1.0f);
}

inline float magnitude(const Vec3& v) {
  return std::sqrt(glm::dot(v, v));
}

inline Vec3 normalized(const Vec3& v) {
  float mag = magnitude(v);
  return mag > detail::kNormalizeEpsilon ? v / mag : Vec3(0.0f);
}

inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 to = target - current;
  float sqrDist = glm::dot(to, to);
  if (sqrDist == 0.0f || (maxDistance >= 0.0f && sqrDist <= maxDistance * maxDistance)) return target;
  return current + to / std::sqrt(sqrDist) * maxDistance;
}

inline Quat lookRotation(const Vec3& forwardDir, const Vec3& upDir) {
  Vec3 f = normalized(forwardDir);
  if (f == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  Vec3 r = glm::cross(upDir, f);
  if (glm::dot(r, r) < 1e-12f * std::max(1.0f, glm::dot(upDir, upDir))) {
    return fromToRotation(Vec3(0.0f, 0.0f, 1.0f), f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are the rotated x, y and z axes.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

inline Quat slerpUnclamped(const Quat& a, const Quat& b, float t) {
  // glm's slerp takes the shorter arc; its near-parallel branch is linear, hence the normalise.
  return glm::normalize(glm::slerp(a, b, t));
}

inline Quat slerp(const Quat& a, const Quat& b, float t) {
  return slerpUnclamped(a, b, clamp01(t));
}

inline bool isLevelTurn(const Quat& q) {
  // Both parts zero, of either sign, tested on the bits (no NaN handling needed: a NaN is not zero).
  return ((std::bit_cast<std::uint32_t>(q.x) | std::bit_cast<std::uint32_t>(q.z)) & 0x7fffffffu) == 0;
}

inline Quat levelLookRotation(float x, float z) {
  const float length = std::sqrt(x * x + z * z);
  if (!(length > detail::kNormalizeEpsilon)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float fx = x / length;
  const float fz = z / length;
  // The larger half-angle part comes from the cosine, the other from the sine, as from a matrix.
  float w, y;
  if (fz >= 0.0f) {
    w = std::sqrt(2.0f + 2.0f * fz) * 0.5f;
    y = fx * 0.5f / w;
  } else {
    y = std::sqrt(2.0f - 2.0f * fz) * 0.5f;
    w = fx * 0.5f / y;
  }
  const float scale = 1.0f / std::sqrt(w * w + y * y);
  return Quat(w * scale, 0.0f, y * scale, 0.0f);
}

inline Quat levelSlerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  float bw = b.w;
  float by = b.y;
  float cosine = a.w * bw + a.y * by;
  if (cosine < 0.0f) {  // the shorter arc
    bw = -bw;
    by = -by;
    cosine = -cosine;
  }
  float w, y;
  if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) {
    w = glm::mix(a.w, bw, t);
    y = glm::mix(a.y, by, t);
  } else {
    // Normalised at the end, so the division by the arc's sine is left out.
    const float arc = std::acos(cosine);
    const float fromA = std::sin((1.0f - t) * arc);
    const float fromB = std::sin(t * arc);
    w = fromA * a.w + fromB * bw;
    y = fromA * a.y + fromB * by;
  }
  const float length = std::sqrt(w * w + y * y);
  if (!(length > 0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float scale = 1.0f / length;
  return Quat(w * scale, 0.0f, y * scale, 0.0f);
}

inline Quat levelProduct(const Quat& a, const Quat& b) {
  return Quat(a.w * b.w - a.y * b.y, 0.0f, a.w * b.y + a.y * b.w, 0.0f);
}

inline Vec3 levelForward(const Quat& q) {
  return Vec3(q.y * q.w * 2.0f, 0.0f, 1.0f - q.y * q.y * 2.0f);
}

}  // namespace engine::MathUtil
