/*
 * Plans a wheel's spin backwards from its result: PlanRoulette turns the target slot into degrees
 * to travel, StartSpeedFor searches for the start speed by running Simulate again and again, and
 * MakePath records the final run. Search and recording must use the same parameters and the same
 * creep flag, or the recorded wheel would stop elsewhere. RouletteReplay then only reads the
 * recording by elapsed time.
 */
#include "ui/luckydraw/roulette_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace luckydraw {
namespace {

/// The floored remainder: x - m * floor(x / m).
float FloorMod(float x, float m) { return x - m * std::floor(x / m); }

// 15 s at 0.01 s gives 1500 ticks; the added 0.5 rounds, so a quotient just under 1500 is not cut
// to 1499.
constexpr int kMaxTicks = static_cast<int>(kRouletteMaxTime / kRouletteStep + 0.5f);
// 10000 / 2^40 is about 1e-8, finer than a float resolves at speeds in the hundreds.
constexpr int kBisections = 40;
constexpr float kHighSpeed = 10000.f;

}  // namespace

float Simulate(const RouletteParams& p, float startSpeed, float pinOffset, float anglePerSlot, bool creep,
               SPath* path) {
  float angle = 0.f;
  float v = startSpeed;
  for (int tick = 0; tick < kMaxTicks; ++tick) {
    const float t = static_cast<float>(tick) * kRouletteStep;
    v -= p.friction * kRouletteStep;
    const float before = std::floor((angle - pinOffset) / anglePerSlot);
    // Pins lie at pinOffset + k * anglePerSlot. With offset 18, slots of 36 and angle 50, the next
    // pin is at 54, 4 degrees off, so a wheel below creepStart is held at creepSpeed until it is
    // over.
    if (creep && v < p.creepStart && (before + 1.f) * anglePerSlot + pinOffset - angle < p.creepRange) v = p.creepSpeed;
    const float next = angle + v * kRouletteStep;
    if (v <= 0.f) break;
    const int passed = static_cast<int>(std::floor((next - pinOffset) / anglePerSlot) - before);
    for (int i = 0; i < passed; ++i) {
      if (creep && v < p.creepAfterPin)
        v = p.creepSpeed;
      else
        v -= p.pinDecel;
      if (path != nullptr) path->pins.push_back(t);
    }
    if (path != nullptr) path->angles.push_back(next);
    angle = next;
  }
  // Leaves at least one entry even when the wheel never moves, which PlanRoulette's back() relies
  // on.
  if (path != nullptr && path->angles.empty()) path->angles.push_back(angle);
  return angle;
}

// Relies on a faster start never travelling less. high only drops to speeds that reached the aim,
// so it is returned rather than low.
float StartSpeedFor(const RouletteParams& p, float aim, float pinOffset, float anglePerSlot, bool creep) {
  float low = 0.f;
  float high = kHighSpeed;
  for (int i = 0; i < kBisections; ++i) {
    const float mid = (high + low) * 0.5f;
    if (Simulate(p, mid, pinOffset, anglePerSlot, creep) < aim)
      low = mid;
    else
      high = mid;
  }
  return high;
}

// For 36-degree slots, a wheel starting at 0 and a travel of 360, the aims are 342.5 for Creep,
// 379 for RollBack and 360 for Plain.
float RouletteAim(float travel, float anglePerSlot, RouletteEnding ending) {
  if (ending == RouletteEnding::Creep) return travel - anglePerSlot * 0.5f + 0.5f;
  if (ending == RouletteEnding::RollBack) return travel + anglePerSlot * 0.5f + 1.f;
  return travel;
}

SPath MakePath(const RouletteParams& p, float travel, float pinOffset, float anglePerSlot, RouletteEnding ending) {
  const bool creep = ending == RouletteEnding::Creep;
  const float high = StartSpeedFor(p, RouletteAim(travel, anglePerSlot, ending), pinOffset, anglePerSlot, creep);
  SPath path;
  float final = Simulate(p, high, pinOffset, anglePerSlot, creep, &path);
  if (ending == RouletteEnding::RollBack && p.bounceBackSpeed > 0.f) {
    // One tick as the wheel turns back over the pin, then a steady slowing back into the slot.
    path.pins.push_back(static_cast<float>(path.angles.size()) * kRouletteStep);
    // With the default settings the wheel rolls back about 17 degrees whatever the slot width.
    // bounceBackDecel must be above zero, or the speed never climbs to 0 and the loop does not
    // end.
    for (float speed = -p.bounceBackSpeed; speed < 0.f; speed += p.bounceBackDecel * kRouletteStep) {
      final += speed * kRouletteStep;
      path.angles.push_back(final);
    }
  }
  return path;
}

float RoulettePlan::AngleAt(std::size_t index) const {
  if (path.angles.empty()) return startRot;
  // The wheel's angle falls as it travels. An index past the end gives the last entry, which
  // RestAngle uses.
  return startRot - path.angles[std::min(index, path.angles.size() - 1)];
}

float RoulettePlan::RestAngle() const { return FloorMod(AngleAt(path.angles.size()), 360.f); }

RoulettePlan PlanRoulette(const RouletteParams& p, int slots, int target, float startRot, int turns,
                          RouletteEnding wished) {
  RoulettePlan plan;
  const int n = std::max(slots, 1);
  plan.anglePerSlot = 360.f / static_cast<float>(n);
  plan.endRot = plan.anglePerSlot * static_cast<float>(target);
  plan.startRot = startRot;
  plan.pinOffset = std::clamp(FloorMod(plan.anglePerSlot * 0.5f - startRot, plan.anglePerSlot), 0.f, plan.anglePerSlot);
  // Ten slots, target 3, start 0: endRot is 108, base is -108 wrapped to 252, and five turns make
  // 2052. Turning back by 2052 from 0 rests at 108 again.
  const float base = std::clamp(FloorMod(startRot - plan.endRot, 360.f), 0.f, 360.f);
  plan.travel = base + static_cast<float>(turns) * 360.f;
  plan.ending = wished;
  plan.path = MakePath(p, plan.travel, plan.pinOffset, plan.anglePerSlot, wished);
  if (wished == RouletteEnding::RollBack &&
      std::fabs(plan.path.angles.back() - plan.travel) >= plan.anglePerSlot * 0.5f) {
    plan.ending = RouletteEnding::Creep;
    plan.path = MakePath(p, plan.travel, plan.pinOffset, plan.anglePerSlot, plan.ending);
  }
  return plan;
}

int SlotAtAngle(float angle, int slots) {
  const int n = std::max(slots, 1);
  const float per = 360.f / static_cast<float>(n);
  // Slots are centred on multiples of per, hence the half slot added: with ten slots, 350 becomes
  // 8 and falls in slot 0. The last % n catches a quotient rounded up to n.
  return static_cast<int>(std::floor(FloorMod(angle + per * 0.5f, 360.f) / per)) % n;
}

int RouletteReplay::Advance(float dt) {
  m_elapsed += dt;
  const std::size_t last = m_path->angles.empty() ? 0 : m_path->angles.size() - 1;
  // The index comes from the elapsed time alone, so an Advance after Finish() would take the
  // replay back from the end.
  m_index = std::min(static_cast<std::size_t>(std::max(std::floor(m_elapsed / kRouletteStep), 0.f)), last);
  int ticks = 0;
  while (m_nextPin < m_path->pins.size() && m_path->pins[m_nextPin] <= m_elapsed) {
    m_arrowStart = m_elapsed;
    ++m_nextPin;
    ++ticks;
  }
  return ticks;
}

float ArrowSwing(float p, float amplitude) {
  if (p >= 1.f) return 0.f;
  // With amplitude 20, p = 0.25 gives 15 and p = 0.75 gives -5.
  return (1.f - p) * std::sin(2.f * std::numbers::pi_v<float> * p) * amplitude;
}

}  // namespace luckydraw
