/*
 * Computes scalar, vector and rotation math on floats and turns numbers into text. The angle
 * helpers build on one another: a difference is wrapped by repeat, folded to the shorter way round
 * by deltaAngle, and then handed to the plain scalar stepper or damper. Rounding, Euler conversion
 * and fixed-point text go through double, so that ties and right angles survive, and narrow to
 * float or int at the end. Divisions by a length are guarded, with a fallback such as zero, the
 * identity or the input itself. Damping is the one job that spans calls, through the velocity the
 * caller passes back in.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine::MathUtil {
namespace {

// Squared-length floor for angle and projection denominators.
constexpr float kSqrEpsilon = 1e-15f;
// Quaternions whose dot exceeds 1 - this are treated as the same rotation.
constexpr float kQuatDotEpsilon = 1e-6f;

// Double precision for the angle conversions done in double; the header's float pi would limit
// them to about seven digits.
constexpr double kPiD = 3.14159265358979323846;

// Casting NaN or an out-of-range double to int is undefined, so the cast comes last. NaN is tested
// first because it fails both range comparisons and would otherwise reach the cast.
int saturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Degrees in (-360, 360) as produced by atan2, moved into [0, 360) after narrowing to float (a tiny
// negative angle would otherwise round up to 360 itself).
float wrapDegrees(double radians) {
  double deg = radians * (180.0 / kPiD);
  if (deg < 0.0) deg += 360.0;
  float f = static_cast<float>(deg);
  // The zero test turns -0 into +0: atan2 can return -0.0, which the deg < 0.0 test lets through.
  if (f >= 360.0f || f == 0.0f) f = 0.0f;
  return f;
}

// The axis must already have unit length, as it is only scaled by the sine. A quaternion holds
// half the angle, hence 360 in the divisor: 90 degrees about y gives (w, y) = (0.7071, 0.7071).
glm::dquat axisQuat(double degrees, double ax, double ay, double az) {
  double half = degrees * (kPiD / 360.0);
  double s = std::sin(half);
  return glm::dquat(std::cos(half), ax * s, ay * s, az * s);
}

// For NaN and infinities only; a finite v would be reported as an infinity.
std::string nonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

// Increments a string of decimal digits (optionally holding one '.') by one unit in its last place.
void incrementDigits(std::string& digits) {
  // Carries from the right: "1.99" turns both nines to 0, skips the point and ends at "2.00". If
  // only nines are found the loop runs out and a new leading 1 is needed, so "9.9" becomes "10.0".
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// How many fractional decimal digits the exact value of a finite double has (it is m * 2^k, so -k).
int exactFractionDigits(double v) {
  // Zero has to leave early: its mantissa has no set bit, so the shifting loop below would never
  // end.
  if (v == 0.0) return 0;
  int exp = 0;
  double frac = std::frexp(std::fabs(v), &exp);
  // Scaling by 2^53 makes the full significand an integer. For 0.125, frexp gives 0.5 and exp -2,
  // so the mantissa is 2^52 and k is -55; 52 shifts leave 1 * 2^-3, hence 3 digits (0.125).
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(frac, 53));
  int k = exp - 53;
  while ((mantissa & 1u) == 0) {
    mantissa >>= 1;
    ++k;
  }
  return k < 0 ? -k : 0;
}

}  // namespace

// ---- Scalars ------------------------------------------------------------------------------------------

int clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float lerp(float a, float b, float t) {
  // At t = 1 this is a + (b - a), which float rounding can leave slightly off b.
  return a + (b - a) * clamp01(t);
}

float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float lerpAngle(float a, float b, float t) {
  // From 350 to 10 the raw difference of -340 wraps to 20, so t = 0.5 gives 360. The result is not
  // wrapped back into one turn.
  float delta = repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * clamp01(t);
}

float inverseLerp(float a, float b, float value) {
  // Avoids 0 / 0. A descending range needs no special case, as both differences change sign: (10,
  // 0, 2.5) gives -7.5 / -10 = 0.75.
  if (a == b) return 0.0f;
  return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
  // Returning target itself avoids rounding error on arrival. A negative maxDelta never passes
  // this test, and from a standing start sign(0) = 1 makes it step downward: (5, 5, -1) gives 4.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float delta = deltaAngle(current, target);
  // Close by, target is returned as the caller wrote it, not as current + delta. Farther off the
  // result may leave one turn: 350 toward 10 with a step of 15 gives 365.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return moveTowards(current, current + delta, maxDelta);
}

float deltaAngle(float current, float target) {
  float delta = repeat(target - current, 360.0f);
  // Anything over half a turn is shorter the other way: from 10 to 350 the wrapped 340 becomes
  // -20. Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float repeat(float t, float length) {
  // floor, unlike truncation, rounds negative quotients down, which brings negative t up into
  // range. The clamp absorbs rounding: a tiny negative t plus length can round to length itself,
  // so that end is reachable. length must be above zero.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
  // Wrapping over twice the length covers one trip out and back; the next line folds the second
  // half. With length 3, t = 4 gives 3 - |4 - 3| = 2.
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

bool approximately(float a, float b) {
  // The absolute floor is needed at zero: for two zeros the relative tolerance is 0, and the
  // strict comparison would call them different.
  constexpr float kTiny = std::numeric_limits<float>::denorm_min() * 8.0f;
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kTiny);
}

float sign(float value) {
  // Never returns 0, so callers can multiply by it without losing a magnitude. NaN fails the
  // comparison and gives -1.
  return value >= 0.0f ? 1.0f : -1.0f;
}

float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  // The cubic 3t^2 - 2t^3 has zero slope at both ends. t = 0.25 becomes 0.15625, so from 0 to 10
  // the result is 1.5625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float roundHalfEven(float value) {
  // From 2^23 on every float is an integer; NaN and infinities pass through.
  if (!std::isfinite(value) || std::fabs(value) >= 8388608.0f) return value;
  // In double the floor and the fraction are exact, so a tie is recognised exactly.
  double v = value;
  double low = std::floor(v);
  double frac = v - low;
  double result = low;
  // On a tie the even neighbour is low itself unless low is odd: 2.5 stays at 2, 3.5 goes to 4.
  // fmod keeps the sign of low, so it is compared with 0 and not 1; -0.5 has low = -1 and goes up
  // to zero.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(low, 2.0) != 0.0)) result = low + 1.0;
  if (result == 0.0) return std::copysign(0.0f, value);
  return static_cast<float>(result);
}

int roundToInt(float value) {
  return saturateToInt(roundHalfEven(value));
}

int floorToInt(float value) {
  return saturateToInt(std::floor(static_cast<double>(value)));
}

int ceilToInt(float value) {
  return saturateToInt(std::ceil(static_cast<double>(value)));
}

namespace {
// The critically damped spring's decay over one step, by the usual polynomial fit of exp(-x).
float dampFactor(float omega, float deltaTime) {
  // With smoothTime 0.5 and deltaTime 0.1, omega is 4 and x is 0.4, giving 1 / 1.49184 = 0.6703,
  // close to exp(-0.4). For positive x the result stays between 0 and 1, however long the step.
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Written as a negation so that a NaN deltaTime also returns here, with velocity untouched.
  if (!(deltaTime > 0.0f)) return current;
  // Keeps omega finite, and keeps maxSpeed * smoothTime from becoming infinity * 0, a NaN, in the
  // overload without a speed limit.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float exp = dampFactor(omega, deltaTime);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = clamp(change, -maxChange, maxChange);
  // Pulls the working target in to at most maxChange from current; originalTo keeps the real one
  // for the arrival test.
  target = current - change;
  // temp must be taken before velocity is overwritten, as both results need it. From 0 to 10 at
  // rest with omega 4, deltaTime 0.1 and exp 0.6703: temp is -4, velocity becomes 16 * 0.6703 =
  // 10.7, and output is 10 - 14 * 0.6703 = 0.62.
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Landing on or past the original target ends the motion there.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // Leftover speed would carry the next call past the target.
    velocity = 0.0f;
  }
  return output;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return smoothDamp(current, target, velocity, smoothTime, infinity, deltaTime);
}

Vec3 smoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float exp = dampFactor(omega, deltaTime);
  Vec3 change = current - targetIn;
  Vec3 originalTo = targetIn;
  float maxChange = maxSpeed * smoothTime;
  float sqrMag = glm::dot(change, change);
  // Limits the length and not each component, so the direction is kept. With an infinite maxSpeed
  // the test is false and no infinity enters the vector.
  if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
  Vec3 target = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = target + (change + temp) * exp;
  // Positive once output lies beyond the plane through the target that faces the line of travel.
  // Sideways motion from an older velocity does not count as passing.
  if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = Vec3(0.0f);
  }
  return output;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime) {
  return smoothDamp(current, target, velocity, smoothTime, infinity, deltaTime);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  // Re-expresses target near current: from 350, a target of 10 becomes 370, so the damper moves up
  // 20 degrees instead of down 340.
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return smoothDampAngle(current, target, velocity, smoothTime, infinity, deltaTime);
}

// ---- Vectors ------------------------------------------------------------------------------------------

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * clamp01(t);
}

Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
  return a + (b - a) * clamp01(t);
}

Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
  Vec2 to = target - current;
  float sqrDist = glm::dot(to, to);
  // The zero test protects the division below. The sign test is needed because squaring hides it:
  // a step of -5 at distance 3 would pass 9 <= 25 and snap to target instead of moving away.
  if (sqrDist == 0.0f || (maxDistance >= 0.0f && sqrDist <= maxDistance * maxDistance)) return target;
  return current + to / std::sqrt(sqrDist) * maxDistance;
}

float magnitude(const Vec2& v) {
  return std::sqrt(glm::dot(v, v));
}
float sqrMagnitude(const Vec3& v) {
  return glm::dot(v, v);
}
float sqrMagnitude(const Vec2& v) {
  return glm::dot(v, v);
}
float distance(const Vec3& a, const Vec3& b) {
  return magnitude(a - b);
}
float distance(const Vec2& a, const Vec2& b) {
  return magnitude(a - b);
}

Vec2 normalized(const Vec2& v) {
  float mag = magnitude(v);
  return mag > detail::kNormalizeEpsilon ? v / mag : Vec2(0.0f);
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
  float sqrMag = glm::dot(v, v);
  // The strict comparison also keeps a zero vector away from the division.
  if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
  return v;
}

Vec2 clampMagnitude(const Vec2& v, float maxLength) {
  float sqrMag = glm::dot(v, v);
  if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
  return v;
}

float angle(const Vec3& from, const Vec3& to) {
  float denominator = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
  if (denominator < kSqrEpsilon) return 0.0f;
  // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
  float cosine = clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * rad2Deg;
}

float angle(const Vec2& from, const Vec2& to) {
  float denominator = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
  if (denominator < kSqrEpsilon) return 0.0f;
  float cosine = clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * rad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  // The size is the full angle between the two directions, not one measured in the plane across
  // axis; axis only picks the sign. Parallel and opposite directions have a zero cross product and
  // read as positive.
  return angle(from, to) * sign(glm::dot(axis, glm::cross(from, to)));
}

float signedAngle(const Vec2& from, const Vec2& to) {
  return angle(from, to) * sign(from.x * to.y - from.y * to.x);
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  float sqrMag = glm::dot(planeNormal, planeNormal);
  if (sqrMag < kSqrEpsilon) return v;
  // Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2,
  // 0) gives 4 / 4 = 1 and so (1, 0, 3).
  return v - planeNormal * (glm::dot(v, planeNormal) / sqrMag);
}

Vec3 project(const Vec3& v, const Vec3& onNormal) {
  float sqrMag = glm::dot(onNormal, onNormal);
  // Matches projectOnPlane, which returns v in this case, so the two parts still add up to v.
  if (sqrMag < kSqrEpsilon) return Vec3(0.0f);
  return onNormal * (glm::dot(v, onNormal) / sqrMag);
}

// ---- Rotations ----------------------------------------------------------------------------------------

Quat euler(float x, float y, float z) {
  // Built in double so that exact angles (90, 180, ...) come out as clean as a float allows.
  glm::dquat q = axisQuat(y, 0, 1, 0) * axisQuat(x, 1, 0, 0) * axisQuat(z, 0, 0, 1);
  return Quat(q);
}

Quat euler(const Vec3& degrees) {
  return euler(degrees.x, degrees.y, degrees.z);
}

Vec3 eulerAngles(const Quat& qf) {
  // The matrix entries below hold only for a unit quaternion.
  glm::dquat q = glm::normalize(glm::dquat(qf));
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  // The rotation matrix R = Ry * Rx * Rz, entry (row, column). Its third column is the forward
  // (cx*sy, -sx, cx*cy) and its second row (cx*sz, cx*cz, -sx).
  const double r02 = 2.0 * (x * z + w * y);
  const double r12 = 2.0 * (y * z - w * x);
  const double r22 = 1.0 - 2.0 * (x * x + y * y);
  const double r10 = 2.0 * (x * y + w * z);
  const double r11 = 1.0 - 2.0 * (x * x + z * z);
  // The cosine of the pitch, never negative, which confines pitch to -90..90 before wrapping.
  // atan2 stays accurate near the poles and, unlike asin, cannot be handed a value outside its
  // domain.
  const double cosX = std::hypot(r10, r11);
  const double pitch = std::atan2(-r12, cosX);
  double yaw = 0.0;
  double roll = 0.0;
  // Near a pole the arguments of both atan2 calls shrink to rounding noise, so yaw and roll could
  // come out as anything.
  if (cosX > 1e-5) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: R = Ry(yaw) * Rx(+-90), whose first column is (cos yaw, 0, -sin yaw).
    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r20 = 2.0 * (x * z - w * y);
    // Roll is folded into yaw: euler(90, 30, 10) comes back as (90, 20, 0), the same rotation.
    yaw = std::atan2(-r20, r00);
  }
  return Vec3(wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll));
}

Quat angleAxis(float angleDegrees, const Vec3& axis) {
  Vec3 n = normalized(axis);
  // normalized returns an exact zero for a too-short axis, so plain equality is enough here.
  // Without this test axisQuat would yield a quaternion that is not of unit length.
  if (n == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return Quat(axisQuat(angleDegrees, n.x, n.y, n.z));
}

Vec3 forward(const Quat& q) {
  return q * Vec3(0.0f, 0.0f, 1.0f);
}
Vec3 right(const Quat& q) {
  return q * Vec3(1.0f, 0.0f, 0.0f);
}
Vec3 up(const Quat& q) {
  return q * Vec3(0.0f, 1.0f, 0.0f);
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = normalized(from);
  Vec3 b = normalized(to);
  if (a == Vec3(0.0f) || b == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  float d = glm::dot(a, b);
  // Directions within about 0.08 degrees of each other count as equal.
  if (d >= 1.0f - kQuatDotEpsilon) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (d <= -1.0f + kQuatDotEpsilon) {
    // Opposite directions: half a turn about an axis perpendicular to `from`, preferring world up so that
    // turning +z around is a yaw of 180.
    Vec3 axis = projectOnPlane(Vec3(0.0f, 1.0f, 0.0f), a);
    // When `from` is nearly vertical, world up leaves almost nothing in the plane. Crossing with
    // +x then gives a usable axis, since a vertical direction is perpendicular to it.
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(a, Vec3(1.0f, 0.0f, 0.0f));
    return angleAxis(180.0f, axis);
  }
  // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the angle between a and b.
  Vec3 c = glm::cross(a, b);
  // For +z to +x, d is 0 and c is +y, so (1, 0, 1, 0) normalises to a yaw of 90. The opposite case
  // is handled earlier because there all four parts approach zero.
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float total = angle(from, to);
  // angle also reports 0 for nearly equal rotations, so this both guards the division and closes
  // the last small gap.
  if (total == 0.0f) return to;
  float t = std::min(1.0f, maxDegrees / total);
  if (t >= 1.0f) return to;
  // 30 of 90 degrees gives t = 1/3. A negative maxDegrees gives a negative t, which the unclamped
  // slerp turns into motion away from `to`.
  return slerpUnclamped(from, to, t);
}

float angle(const Quat& a, const Quat& b) {
  // The dot of unit quaternions is the cosine of half the angle, hence the doubling below. fabs
  // makes q and -q equal, and the cap keeps acos in its domain.
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  if (d > 1.0f - kQuatDotEpsilon) return 0.0f;
  return std::acos(d) * 2.0f * rad2Deg;
}

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Points are scaled first, then rotated, then moved: (1, 0, 0) with scale 2, yaw 90 and position
  // (5, 0, 0) lands at (5, 0, -2).
  Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

// ---- Number formatting --------------------------------------------------------------------------------

std::string formatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return nonFinite(v);
  decimals = clamp(decimals, 0, 99);
  const double magnitudeV = std::fabs(v);
  // Enough digits to print the value exactly (no rounding by to_chars) and at least one past the cut.
  const int precision = std::max(decimals + 1, exactFractionDigits(magnitudeV));
  // Integer part up to 309 digits, the point, up to 1074 exact fraction digits.
  char buffer[1500];
  // For 0.125 with 2 decimals the precision is 3 and the text "0.125"; the dropped digit is 5, so
  // "0.12" is incremented to "0.13".
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, magnitudeV, std::chars_format::fixed, precision);
  if (ec != std::errc()) return nonFinite(std::numeric_limits<double>::quiet_NaN());
  std::string exact(buffer, end);
  // Always found, as precision is at least 1.
  const std::size_t point = exact.find('.');
  const auto kept = static_cast<std::size_t>(decimals);  // clamped to 0..99 above
  // Half away from zero: the first dropped digit alone decides, since the digits are exact.
  const bool roundUp = exact[point + 1 + kept] >= '5';
  // With no decimals kept, the point goes too.
  std::string digits = kept > 0 ? exact.substr(0, point + 1 + kept) : exact.substr(0, point);
  if (roundUp) incrementDigits(digits);
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  // The sign is added last because incrementDigits accepts only digits and a point, and whether
  // the result is zero is known only after rounding.
  if (v < 0.0 && !zero) digits.insert(digits.begin(), '-');
  return digits;
}

std::string formatShortest(float v) {
  if (!std::isfinite(v)) return nonFinite(v);
  // to_chars would write negative zero as "-0".
  if (v == 0.0f) return "0";
  char buffer[64];
  // Without a precision argument, to_chars picks the fewest digits that read back as v. It is
  // given the float itself, since widening to double would ask for more digits.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  if (ec != std::errc()) return nonFinite(std::numeric_limits<double>::quiet_NaN());
  return std::string(buffer, end);
}

std::string formatPadded(int v, int width) {
  // Widened first because negating the lowest int would overflow.
  const long long wide = v;
  std::string digits = std::to_string(wide < 0 ? -wide : wide);
  if (width > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  // Added after the padding, so the sign does not count toward width.
  if (v < 0) digits.insert(digits.begin(), '-');
  return digits;
}

float roundToDecimals(float v, int decimals) {
  if (!std::isfinite(v)) return v;
  std::string text = formatFixed(v, decimals);
  float result = 0.0f;
  // The text carries no sign when it rounds to zero, so -0.001 at 2 decimals reads back as +0.
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

}  // namespace engine::MathUtil
