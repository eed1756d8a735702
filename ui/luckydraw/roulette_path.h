#pragma once
// The roulette board's spin: a wheel slowed by steady friction and by every pin it passes, its
// start speed found by bisection so that it comes to rest on the won slot, recorded tick by tick
// and replayed by elapsed time. Pure arithmetic: the board draws its random choices and feeds them in.
#include <cstddef>
#include <vector>

namespace luckydraw {

/// The wheel's motion settings (the board's template may change them).
struct RouletteParams {
  float friction = 60.f;          ///< degrees per second squared
  float pinDecel = 40.f;          ///< degrees per second lost at each pin
  float creepStart = 100.f;       ///< creeping may start below this speed
  float creepRange = 8.f;         ///< ... within this distance before the next pin
  float creepSpeed = 15.f;        ///< degrees per second while creeping
  float creepAfterPin = 60.f;     ///< below this speed a pin sets the creeping speed instead
  float bounceBackSpeed = 32.f;   ///< start speed of the roll-back
  float bounceBackDecel = 30.f;   ///< its deceleration
};

/// The simulation's tick, seconds.
inline constexpr float kRouletteStep = 0.01f;
/// A simulated spin stops after this long, seconds.
inline constexpr float kRouletteMaxTime = 15.f;

/// How a spin ends: on the prize as it comes (0), creeping over the last pin into the slot (1), or
/// one slot too far and rolling back (2).
enum class RouletteEnding { Plain = 0, Creep = 1, RollBack = 2 };

/// A recorded spin: the wheel's travelled angle after each tick and the moments pins are passed.
struct SPath {
  std::vector<float> angles;
  std::vector<float> pins;
};

/// The final travelled angle of a spin from `startSpeed`; with `path`, every tick is recorded.
float Simulate(const RouletteParams& p, float startSpeed, float pinOffset, float anglePerSlot, bool creep,
               SPath* path = nullptr);
/// The smallest start speed (by 40 halvings between 0 and 10000 degrees per second) whose spin
/// reaches `aim`.
float StartSpeedFor(const RouletteParams& p, float aim, float pinOffset, float anglePerSlot, bool creep);
/// The aim of an ending: the slot's centre, just past the pin before it, or just past the pin after it.
float RouletteAim(float travel, float anglePerSlot, RouletteEnding ending);
/// The spin that travels `travel` degrees (the slot's centre) with the given ending.
SPath MakePath(const RouletteParams& p, float travel, float pinOffset, float anglePerSlot, RouletteEnding ending);

/// One spin planned from the wheel's current angle to a target slot.
struct RoulettePlan {
  float startRot = 0.f;  ///< the wheel's angle before the spin
  float endRot = 0.f;    ///< the target slot's angle
  float travel = 0.f;    ///< degrees to turn, extra full turns included
  float pinOffset = 0.f;
  float anglePerSlot = 0.f;
  RouletteEnding ending = RouletteEnding::Plain;  ///< the ending the path really takes
  SPath path;
  /// The wheel's angle after tick `index` of the path.
  float AngleAt(std::size_t index) const;
  /// The wheel's angle once the spin is over, kept within [0, 360).
  float RestAngle() const;
};

/// Plans the spin of a wheel of `slots` slots now at `startRot` to `target`, with `turns` extra
/// full turns and the wished ending. A roll-back that would not come to rest inside the target slot
/// (its distance is fixed, so it overshoots the slot on a wheel of narrow slots) creeps instead.
RoulettePlan PlanRoulette(const RouletteParams& p, int slots, int target, float startRot, int turns,
                          RouletteEnding wished);

/// The slot under the arrow at a wheel angle.
int SlotAtAngle(float angle, int slots);

/// The replay of a path by elapsed time: a slow frame skips entries, and every pin passed in it ticks.
class RouletteReplay {
public:
  explicit RouletteReplay(const SPath& path) : m_path(&path) {}
  /// Moves on by one frame; returns the number of pins passed in it.
  int Advance(float dt);
  bool Done() const { return m_index + 1 >= m_path->angles.size(); }
  /// Jumps to the end (the skip setting).
  void Finish() { m_index = m_path->angles.empty() ? 0 : m_path->angles.size() - 1; }
  std::size_t Index() const { return m_index; }
  float Elapsed() const { return m_elapsed; }
  /// The moment of the last pin passed, or a negative value before the first.
  float ArrowStart() const { return m_arrowStart; }

private:
  const SPath* m_path;
  float m_elapsed = 0.f;
  std::size_t m_index = 0;
  std::size_t m_nextPin = 0;
  float m_arrowStart = -1.f;
};

/// The arrow's swing at phase `p` of one pin: damped over one swing, at rest from 1 on.
float ArrowSwing(float p, float amplitude);

}  // namespace luckydraw
