/*
 * Computes directions, angles, rotations, curve points, counts and random vectors from the values
 * passed in, keeping no state of its own; the random draws advance the generator the caller hands
 * over. Flat headings go through atan2, cos and sin with a 90 degree shift, because those measure
 * from +x while heading 0 is up. Rotations in space go through FromToRotation, which builds a unit
 * quaternion, and EulerAngles, which unpacks it; GetAngle runs both in turn, starting from kUp.
 * Several functions test for zero lengths or times before a division that would otherwise give
 * NaN.
 */
#include "user/util/utile_class_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "user/util/utile_class_values.h"

using engine::Vec2;
using engine::Vec3;

namespace {

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// fmod keeps the sign of its input, so -30 stays -30 and then becomes 330. The second test is for
// tiny negatives: -1e-9 + 360 rounds to exactly 360 as a float and has to fall back to 0.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped == 0.0f ? 0.0f : wrapped;  // no -0
}

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

// --- Quaternion ---------------------------------------------------------------------------------

Vec3 Utile_Class_Math::Quaternion::EulerAngles() const {
  // Rotation matrix entries of the unit quaternion; the angles undo R = Ry · Rx · Rz.
  const float m12 = 2.0f * (y * z - w * x);
  float ax = 0.0f;
  float ay = 0.0f;
  float az = 0.0f;
  // m12 is minus the sine of the x angle. Close to ±1 the arguments of both atan2 calls shrink
  // toward 0 and their results turn to noise, so that case takes the other branch.
  if (std::fabs(m12) < 0.999999f) {
    ax = std::asin(-m12);
    ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Looking straight along y: z and y turn about the same axis; z is taken as 0.
    ax = m12 < 0 ? 1.5707963f : -1.5707963f;
    ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
  }
  return {Wrap360(ax * Rad2Deg), Wrap360(ay * Rad2Deg), Wrap360(az * Rad2Deg)};
}

// The cross product with 1 + cosine as w, once normalised, turns by exactly the angle between the
// vectors, with no trigonometry. From (0, 1, 0) to (1, 0, 0) the raw value is (0, 0, -1, 1),
// normalised about (0, 0, -0.707, 0.707): -90 degrees about z.
Utile_Class_Math::Quaternion Utile_Class_Math::Quaternion::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return {};
  const float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return {};
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about any axis at right angles to `from`.
    Vec3 axis = Cross({1.0f, 0.0f, 0.0f}, a);
    // When a lies along x the first cross product vanishes; y cannot be parallel to a as well.
    if (axis.SqrLength() < 1e-6f) axis = Cross({0.0f, 1.0f, 0.0f}, a);
    axis = axis.Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vec3 c = Cross(a, b);
  Quaternion q{c.x, c.y, c.z, 1.0f + d};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  q.x /= length;
  q.y /= length;
  q.z /= length;
  q.w /= length;
  return q;
}

// --- Float checks ---------------------------------------------------------------------------------

float Utile_Class_Math::GetLimitValue(float v, float min, float max) {
  v = std::min(v, max);
  return v < min ? min : v;
}

// --- Directions and angles -------------------------------------------------------------------------

Vec3 Utile_Class_Math::GetDir(Vec3 target, Vec3 from) {
  const Vec3 d = target - from;
  const float length = d.Length();
  return length > 1e-5f ? d / length : Vec3{};
}

Vec3 Utile_Class_Math::AngleToDir(float angle) {
  const float radians = (angle + 90.0f) * Deg2Rad;
  return {std::cos(radians), std::sin(radians), 0.0f};
}

// Straight up gives 90 - 90 = 0, left 180 - 90 = 90, straight down -90 - 90 = -180. Equal points
// give -90, since atan2(0, 0) is 0.
float Utile_Class_Math::GetAngle_Z(Vec3 start, Vec3 end) {
  return std::atan2(end.y - start.y, end.x - start.x) * Rad2Deg - 90.0f;
}

float Utile_Class_Math::GetAngle_Z(Vec3 look) { return std::atan2(look.y, look.x) * Rad2Deg - 90.0f; }

float Utile_Class_Math::GetAngle360(Vec2 direction) {
  float angle = std::atan2(direction.y, direction.x) * 57.295776f;
  if (angle < 0.0f) angle += 360.0f;
  return angle;
}

float Utile_Class_Math::GetAngle360_3D(Vec3 from, Vec3 to, Vec3 axis) {
  const float denominator = std::sqrt(from.SqrLength() * to.SqrLength());
  float angle = 0.0f;
  if (denominator >= 1e-15f) {
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    const float cosine = std::clamp(Vec3::Dot(from, to) / denominator, -1.0f, 1.0f);
    angle = std::acos(cosine) * Rad2Deg;
  }
  const Vec3 c = Cross(from, to);
  // acos knows no side; the cross product's direction along the axis gives it. From +x to -y about
  // +z it points to -z, so 90 becomes -90, then 270.
  if (Vec3::Dot(axis, c) < 0.0f) angle = -angle;
  if (angle < 0.0f) angle += 360.0f;
  return angle;
}

Vec3 Utile_Class_Math::GetAngle(Vec3 start, Vec3 end) {
  const Vec3 d = end - start;
  if (d.SqrLength() <= 1e-4f) return {};
  return Quaternion::FromToRotation(kUp, d).EulerAngles();
}

Utile_Class_Math::Quaternion Utile_Class_Math::GetRotation(Vec3 start, Vec3 end) {
  return Quaternion::FromToRotation(kUp, end - start);
}

bool Utile_Class_Math::IsAngleInRange(float angle, float start, float sweep) {
  // d is the signed distance from angle to the middle of the sweep, brought into (-180, 180], so
  // ranges across 0 need no special case. With start 350 and sweep 40, angle 10 gives 360, then 0,
  // and is inside; angle 50 gives 320, then -40, beyond the half sweep of 20.
  float d = sweep / 2.0f + start - angle;
  d -= std::floor(d / 360.0f) * 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return std::fabs(d) <= std::fabs(sweep) / 2.0f;
}

float Utile_Class_Math::GetSizeHalfAngle(float size, float distance) {
  const float half = size / 2.0f;
  if (half <= 0.0f) return 0.0f;
  if (distance <= half) return 180.0f;
  return std::asin(half / distance) * Rad2Deg;
}

// The formula d - 2(d·n)n holds for a normal of length 1, and unlike CalculateReflection nothing
// here normalises it. Direction (1, -1) on normal (0, 1) becomes (1, 1) and gives 45.
double Utile_Class_Math::GetReflectionAngle360(Vec2 direction, Vec2 mirrorNormal) {
  const double dx = direction.x, dy = direction.y, nx = mirrorNormal.x, ny = mirrorNormal.y;
  const double dot = dx * nx + dy * ny;
  const double rx = dx - 2.0 * dot * nx;
  const double ry = dy - 2.0 * dot * ny;
  double angle = std::atan2(ry, rx) * 57.29577951308232;
  if (angle < 0.0) angle += 360.0;
  return angle;
}

Vec3 Utile_Class_Math::CalculateReflection(Vec3 incident, Vec3 normal) {
  const Vec3 n = normal.Normalized();
  return incident - n * (2.0f * Vec3::Dot(incident, n));
}

bool Utile_Class_Math::Check_CrossPoint(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, Vec2& point) {
  point = {0.0f, 0.0f};
  // The cross product of the two directions: 0 when they are parallel or a segment has no length.
  // uA and uB are how far along each segment the lines meet. For (0,0)-(2,2) and (0,2)-(2,0), d is
  // -8, nA and nB are -4, both fractions 0.5 and the point (1, 1).
  const double d = static_cast<double>(b2.y - b1.y) * (a2.x - a1.x) - static_cast<double>(b2.x - b1.x) * (a2.y - a1.y);
  if (d == 0.0) return false;
  const double nA = static_cast<double>(b2.x - b1.x) * (a1.y - b1.y) - static_cast<double>(b2.y - b1.y) * (a1.x - b1.x);
  const double nB = static_cast<double>(a2.x - a1.x) * (a1.y - b1.y) - static_cast<double>(a2.y - a1.y) * (a1.x - b1.x);
  const double uA = nA / d;
  const double uB = nB / d;
  if (uA < 0.0 || uA > 1.0 || uB < 0.0 || uB > 1.0) return false;
  if (nA == 0.0 && nB == 0.0) return false;
  point = {static_cast<float>(a1.x + uA * (a2.x - a1.x)), static_cast<float>(a1.y + uA * (a2.y - a1.y))};
  return true;
}

// --- Movement and curves ------------------------------------------------------------------------------

Vec3 Utile_Class_Math::MoveTowords(Vec3 now, Vec3 start, Vec3 end, float time, float maxTime) {
  return MoveTowords(now, end, (start - end).Length(), time, maxTime);
}

Vec3 Utile_Class_Math::MoveTowords(Vec3 now, Vec3 end, float totalDistance, float time, float maxTime) {
  const Vec3 diff = end - now;
  const float s2 = diff.SqrLength();
  if (s2 == 0.0f) return end;
  // No time to cover the path: the mover is there (a divide by zero would give NaN positions).
  if (!(maxTime > 0.0f)) return end;
  const float step = std::fabs(totalDistance) / maxTime * time;
  // Squaring hides the sign, so the step >= 0 test keeps a negative time from jumping to the end.
  // Returning end itself prevents overshoot.
  if (step >= 0.0f && s2 <= step * step) return end;
  return now + diff / std::sqrt(s2) * step;
}

Vec3 Utile_Class_Math::Get_Position(const HeightCurve& curve, Vec3 start, Vec3 end, float totalTime, float time) {
  const float r = std::clamp(time / (totalTime > 0.0f ? totalTime : 1.0f), 0.0f, 1.0f);
  // Calling an empty std::function throws, so a missing curve counts as height 0.
  const float height = curve ? curve(r) : 0.0f;
  return {(end.x - start.x) * r, (end.y - start.y) + height, (end.z - start.z) * r};
}

Vec2 Utile_Class_Math::Get_Position(Vec2 point, float angleRadians, float distance) {
  return {point.x + std::cos(angleRadians) * distance, point.y + std::sin(angleRadians) * distance};
}

Vec3 Utile_Class_Math::Get_Throw_Parabola_Position(Vec3 start, Vec3 velocity, float t, Vec3 gravity) {
  return start + velocity * t + gravity * (0.5f * t * t);
}

Vec3 Utile_Class_Math::Get_Throw_Parabola_Position(Vec3 start, float t, float angleRadians, float speed, Vec3 gravity) {
  const float c = std::cos(angleRadians) * speed * t;
  return {start.x + c, start.y + std::sin(angleRadians) * speed * t - 0.5f * std::fabs(gravity.y) * t * t, start.z + c};
}

Vec2 Utile_Class_Math::Get_Throw_Parabola_Position(Vec3 start, Vec3 end, float totalTime, float time) {
  const float r = std::clamp(time / (totalTime > 0.0f ? totalTime : 1.0f), 0.0f, 1.0f);
  const Vec3 d = end - start;
  return {d.x * r, d.y * r + 1.0f + (d.Length() / 3.0f) * std::sin(r * 180.0f * Deg2Rad)};
}

// --- Counts and rounding ---------------------------------------------------------------------------------

int32_t Utile_Class_Math::NeedCnt(int32_t need, int32_t gap) {
  if (need == 0 || gap == 0) return 0;
  // The 64-bit sum cannot overflow for 32-bit inputs. Need 10 and gap 3 give 12 / 3 = 4.
  return static_cast<int32_t>((static_cast<int64_t>(need) + gap - 1) / gap);
}

int64_t Utile_Class_Math::NeedCnt(int64_t need, int64_t gap) {
  if (need == 0 || gap == 0) return 0;
  // need + gap - 1 could pass the 64-bit range; the same count without the sum:
  if (need > 0 && gap > 0) return need / gap + (need % gap != 0 ? 1 : 0);
  return (need + gap - 1) / gap;
}

float Utile_Class_Math::GetArithmeticSequence(float first, float step, float count) {
  if (CheckFloatZero(step)) return 0.0f;
  // step multiplies the whole sum, so first is counted in steps: first 1, step 2, count 3 gives (2
  // + 3 - 1) × 3 × 0.5 × 2 = 12, that is 2 + 4 + 6.
  return (2.0f * first + count - 1.0f) * count * 0.5f * step;
}

int32_t Utile_Class_Math::RoundToint(double value) {
  if (std::isnan(value)) return 0;
  double rounded = std::floor(value);
  const double fraction = value - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  // Casting a double outside the int32_t range is undefined, so the limits are tested first;
  // infinities end here too.
  if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

int32_t Utile_Class_Math::RoundToint(std::string_view text) { return RoundToint(Utile_Class_Values::Get_Double(text)); }

// --- Cameras ---------------------------------------------------------------------------------------------

float Utile_Class_Math::GetCameraHeight(bool orthographic, float orthographicSize, float fieldOfView, float distance) {
  if (orthographic) return 2.0f * orthographicSize;
  return 2.0f * distance * std::tan(fieldOfView * 0.5f * Deg2Rad);
}

float Utile_Class_Math::GetCameraWidth(bool orthographic, float orthographicSize, float fieldOfView, float aspect,
                                       float distance) {
  return GetCameraHeight(orthographic, orthographicSize, fieldOfView, distance) * aspect;
}

// --- Random draws ------------------------------------------------------------------------------------------

Vec2 Utile_Class_Math::Get_RandomVector2Static(engine::Random& random, float min, float max) {
  // x is drawn before y. With a seeded generator, another order or number of draws would change
  // the values a replay gets.
  const float x = random.Range(min, max);
  const float y = random.Range(min, max);
  return {x, y};
}

Vec3 Utile_Class_Math::Get_RandomVector3Static(engine::Random& random, float min, float max) {
  const float x = random.Range(min, max);
  const float y = random.Range(min, max);
  const float z = random.Range(min, max);
  return {x, y, z};
}
