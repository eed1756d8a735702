#pragma once
// Numeric helpers of the battle and the scroll lists: float comparisons with tolerance,
// directions and angles on the 2D battlefield (heading 0 is up, +y, growing counter-clockwise),
// arcs, reflections, segment crossing, movement toward a point, throw curves, counts, rounding
// and random draws. Angles are in degrees unless a member says radians.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/vec.h"

/// The three view rays of a camera: through the bottom-left corner, the top-right corner and the
/// centre of the screen (entries 0, 1, 2), in world space.
struct CameraViewSizeInfo {
  engine::Vec3 origin[3] = {};
  engine::Vec3 direction[3] = {};
};

/// Math and geometry members of `Utile_Class`.
class Utile_Class_Math {
public:
  /// A rotation as a unit quaternion (x, y, z, w).
  struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    /// The Euler angles (x, then y, then z applied as z, x, y), each in [0, 360).
    engine::Vec3 EulerAngles() const;
    /// The rotation that turns `from` onto `to` (identity for zero vectors).
    static Quaternion FromToRotation(engine::Vec3 from, engine::Vec3 to);
  };

  static constexpr float Deg2Rad = 0.017453292f;
  static constexpr float Rad2Deg = 57.29578f;
  /// The smallest positive single (about 1.4e-45).
  static constexpr float Epsilon = 1.401298464e-45f;
  /// Gravity of the throw curves when none is given (metres per second squared).
  static constexpr engine::Vec3 DefaultGravity{0.0f, -9.81f, 0.0f};

  // --- Float checks ------------------------------------------------------------------------
  /// x below the smallest positive single: true for 0, -0 and negatives.
  static bool CheckBelowZero(float x) { return x < Epsilon; }
  /// |b - a| < max(1e-6 × max(|a|, |b|), 8 ε). Every enemy asks it of its position every frame:
  /// in line.
  static bool CheckFloatValue(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  static bool CheckFloatValue(float a, int b) { return CheckFloatValue(a, static_cast<float>(b)); }
  /// CheckFloatValue(x, 0).
  static bool CheckFloatZero(float x) { return CheckFloatValue(x, 0.0f); }
  /// v held to [min, max]; min wins when min > max.
  static float GetLimitValue(float v, float min, float max);

  // --- Directions and angles -----------------------------------------------------------------
  /// (target - from) as a unit vector; zero when the distance is at most 1e-5.
  static engine::Vec3 GetDir(engine::Vec3 target, engine::Vec3 from);
  /// The heading's unit vector: 0 points up, 90 to -x.
  static engine::Vec3 AngleToDir(float angle);
  /// The z rotation that turns up toward `end`, in (-270, 90].
  static float GetAngle_Z(engine::Vec3 start, engine::Vec3 end);
  /// The z rotation that turns up toward the direction `look`.
  static float GetAngle_Z(engine::Vec3 look);
  /// The z rotation that turns an object's up toward `end`.
  static float GetAngle_Z(const engine::Object& object, engine::Vec3 end) { return GetAngle_Z(object.Position(), end); }
  /// The direction's angle from +x in [0, 360).
  static float GetAngle360(engine::Vec2 direction);
  /// The signed angle from `from` to `to` about `axis`, in [0, 360).
  static float GetAngle360_3D(engine::Vec3 from, engine::Vec3 to, engine::Vec3 axis);
  /// Euler angles of the rotation that turns up toward end - start; zero when the points are
  /// (almost) the same (squared distance at most 1e-4).
  static engine::Vec3 GetAngle(engine::Vec3 start, engine::Vec3 end);
  /// GetAngle between two objects' positions.
  static engine::Vec3 GetAngle(const engine::Object& start, const engine::Object& end) {
    return GetAngle(start.Position(), end.Position());
  }
  /// The rotation that turns up toward end - start.
  static Quaternion GetRotation(engine::Vec3 start, engine::Vec3 end);
  /// GetRotation between two objects' positions.
  static Quaternion GetRotation(const engine::Object& start, const engine::Object& end) {
    return GetRotation(start.Position(), end.Position());
  }
  /// Whether `angle` lies in the sweep of `sweep` degrees that begins at `start`.
  static bool IsAngleInRange(float angle, float start, float sweep);
  /// The half angle under which a body of `size` is seen from `distance`: 0 for no size, 180 when
  /// inside it.
  static float GetSizeHalfAngle(float size, float distance);
  /// The angle in [0, 360) of `direction` mirrored at a surface of normal `mirrorNormal`.
  static double GetReflectionAngle360(engine::Vec2 direction, engine::Vec2 mirrorNormal);
  /// `incident` mirrored at a surface of normal `normal` (normalised here; zero normal keeps it).
  static engine::Vec3 CalculateReflection(engine::Vec3 incident, engine::Vec3 normal);
  /// Where segment a1-a2 crosses segment b1-b2. `point` is set to (0, 0) first; false for
  /// parallel or collinear segments and for crossings outside either segment.
  static bool Check_CrossPoint(engine::Vec2 a1, engine::Vec2 a2, engine::Vec2 b1, engine::Vec2 b2, engine::Vec2& point);

  // --- Movement and curves -------------------------------------------------------------------
  /// One step from `now` toward `end` at the speed that covers start→end in `maxTime`.
  static engine::Vec3 MoveTowords(engine::Vec3 now, engine::Vec3 start, engine::Vec3 end, float time, float maxTime);
  /// One step from `now` toward `end` at the speed that covers `totalDistance` in `maxTime`;
  /// `end` once within the step. A `maxTime` of 0 or less arrives at once.
  static engine::Vec3 MoveTowords(engine::Vec3 now, engine::Vec3 end, float totalDistance, float time, float maxTime);
  /// The height curve of a throw, sampled at r in [0, 1].
  using HeightCurve = std::function<float(float)>;
  /// Offset from start at `time` of `totalTime`: (dx r, dy + curve(r), dz r), r in [0, 1].
  static engine::Vec3 Get_Position(const HeightCurve& curve, engine::Vec3 start, engine::Vec3 end, float totalTime,
                                   float time);
  /// The point `distance` away from `point` at `angle` radians from +x.
  static engine::Vec2 Get_Position(engine::Vec2 point, float angleRadians, float distance);
  /// start + velocity t + ½ g t².
  static engine::Vec3 Get_Throw_Parabola_Position(engine::Vec3 start, engine::Vec3 velocity, float t,
                                                  engine::Vec3 gravity = DefaultGravity);
  /// A throw at `angleRadians` with `speed`: x and z advance with cos, y rises with sin and falls
  /// with |g.y|.
  static engine::Vec3 Get_Throw_Parabola_Position(engine::Vec3 start, float t, float angleRadians, float speed,
                                                  engine::Vec3 gravity = DefaultGravity);
  /// Offset from start of an arc to end: (dx r, dy r + 1 + (|end - start| / 3) sin(r × 180°)).
  static engine::Vec2 Get_Throw_Parabola_Position(engine::Vec3 start, engine::Vec3 end, float totalTime, float time);

  // --- Counts and rounding -------------------------------------------------------------------
  /// Gaps of size `gap` needed to cover `need`: 0 when either is 0, else (need + gap - 1) / gap.
  static int32_t NeedCnt(int32_t need, int32_t gap);
  static int64_t NeedCnt(int64_t need, int64_t gap);
  /// Sum of `count` terms from `first` in steps of `step`; 0 when step is (almost) 0.
  static float GetArithmeticSequence(float first, float step, float count);
  /// Rounded to a 32-bit integer, halves to even (2.5 → 2, 3.5 → 4, -2.5 → -2). Values beyond the
  /// 32-bit range are held to it; NaN gives 0.
  static int32_t RoundToint(double value);
  static int32_t RoundToint(float value) { return RoundToint(static_cast<double>(value)); }
  static int32_t RoundToint(int32_t value) { return value; }
  /// A 64-bit integer cut to its low 32 bits.
  static int32_t RoundToint(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
  /// A text read as a double (en-US), then rounded; 0 when unreadable.
  static int32_t RoundToint(std::string_view text);

  // --- Cameras -------------------------------------------------------------------------------
  /// View height at `distance`: 2 × orthographic size, or 2 × distance × tan(fov / 2).
  static float GetCameraHeight(bool orthographic, float orthographicSize, float fieldOfView, float distance);
  /// View width: height × aspect.
  static float GetCameraWidth(bool orthographic, float orthographicSize, float fieldOfView, float aspect,
                              float distance);

  // --- Random draws (the game's one generator, seeded at start-up) ---------------------------
  /// Reseeds the shared generator.
  void SeedRandom(uint64_t seed) { m_Random.Seed(seed); }
  /// The shared generator.
  engine::Random& Random() { return m_Random; }
  /// Integer in [min, max) (min when max <= min).
  int Get_Random(int min, int max) { return m_Random.Range(min, max); }
  /// Float in [min, max], both ends included.
  float Get_Random(float min, float max) { return m_Random.Range(min, max); }
  /// Two or three independent floats in [min, max].
  engine::Vec2 Get_RandomVector2(float min, float max) { return Get_RandomVector2Static(m_Random, min, max); }
  engine::Vec3 Get_RandomVector3(float min, float max) { return Get_RandomVector3Static(m_Random, min, max); }
  /// The same draws on a given generator (battle code passes its own seeded one).
  static int Get_RandomStatic(engine::Random& random, int min, int max) { return random.Range(min, max); }
  static float Get_RandomStatic(engine::Random& random, float min, float max) { return random.Range(min, max); }
  static engine::Vec2 Get_RandomVector2Static(engine::Random& random, float min, float max);
  static engine::Vec3 Get_RandomVector3Static(engine::Random& random, float min, float max);

private:
  engine::Random m_Random;
};
