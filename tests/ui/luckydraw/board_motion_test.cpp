// The lucky-draw boards: the roulette's simulated spin and its replay, the grid's light run, the
// landing slots of a repeated prize list and the draw-count gauge.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "ui/luckydraw/board_layout.h"
#include "ui/luckydraw/grid_light_path.h"
#include "ui/luckydraw/roulette_path.h"

namespace {

using luckydraw::RouletteEnding;

TEST(RouletteSpin, TheWheelsFiguresHold) {
  const luckydraw::RouletteParams p;
  // 8 slots, the wheel at 0, three turns to the slot 90 degrees ahead (slot 6).
  const luckydraw::RoulettePlan plan = luckydraw::PlanRoulette(p, 8, 6, 0.f, 3, RouletteEnding::Plain);
  EXPECT_FLOAT_EQ(plan.travel, 3 * 360.f + 90.f);
  EXPECT_FLOAT_EQ(plan.pinOffset, 22.5f);
  const float speed = luckydraw::StartSpeedFor(p, plan.travel, plan.pinOffset, plan.anglePerSlot, false);
  EXPECT_NEAR(speed, 1242.f, 1.f);
  EXPECT_EQ(plan.path.angles.size(), 337u);
  EXPECT_EQ(plan.path.pins.size(), 26u);

  // The roll-back: one more tick, 107 ticks back, about 17.2 degrees.
  const float aim = luckydraw::RouletteAim(plan.travel, plan.anglePerSlot, RouletteEnding::RollBack);
  const float fast = luckydraw::StartSpeedFor(p, aim, plan.pinOffset, plan.anglePerSlot, false);
  luckydraw::SPath forward;
  const float top = luckydraw::Simulate(p, fast, plan.pinOffset, plan.anglePerSlot, false, &forward);
  const luckydraw::SPath back = luckydraw::MakePath(p, plan.travel, plan.pinOffset, plan.anglePerSlot, RouletteEnding::RollBack);
  EXPECT_EQ(back.angles.size() - forward.angles.size(), 107u);
  EXPECT_EQ(back.pins.size(), forward.pins.size() + 1);
  EXPECT_NEAR(top - back.angles.back(), 17.2f, 0.1f);
}

TEST(RouletteSpin, EdgeSpeedsAndTheTimeLimit) {
  const luckydraw::RouletteParams p;
  struct Case {
    float speed;
    std::size_t maxEntries;
  };
  for (const Case& c : {Case{0.f, 1}, Case{0.55f, 1}, Case{1.0e6f, 1500}}) {
    luckydraw::SPath path;
    const float end = luckydraw::Simulate(p, c.speed, 22.5f, 45.f, false, &path);
    EXPECT_LE(path.angles.size(), c.maxEntries) << c.speed;
    ASSERT_FALSE(path.angles.empty());
    EXPECT_FLOAT_EQ(path.angles.back(), end);
    if (c.maxEntries == 1) {
      EXPECT_FLOAT_EQ(end, 0.f) << c.speed;
    }
  }
}

// Every wheel size, target, start angle, turn count and ending comes to rest on the target slot,
// replayed frame by frame as the board does, and the rest angle stays within one turn.
TEST(RouletteSpin, EveryWheelEndsOnItsTarget) {
  const luckydraw::RouletteParams p;
  int rolledBack = 0;
  int creptInstead = 0;
  for (int slots : {8, 10, 12, 16, 20, 22, 23, 24, 30}) {
    for (int target : {0, 1, slots / 2, slots - 1}) {
      for (float start : {0.f, 37.5f, 200.f, 359.f}) {
        for (RouletteEnding ending : {RouletteEnding::Plain, RouletteEnding::Creep, RouletteEnding::RollBack}) {
          const int turns = 3 + (target + static_cast<int>(ending)) % 3;
          const luckydraw::RoulettePlan plan = luckydraw::PlanRoulette(p, slots, target, start, turns, ending);
          luckydraw::RouletteReplay replay(plan.path);
          int frames = 0;
          while (!replay.Done() && frames < 5000) {
            replay.Advance(1.f / 60.f);
            ++frames;
          }
          const float rest = plan.AngleAt(replay.Index());
          EXPECT_EQ(luckydraw::SlotAtAngle(rest, slots), target)
              << slots << " slots, target " << target << ", start " << start << ", ending " << static_cast<int>(ending);
          EXPECT_GE(plan.RestAngle(), 0.f);
          EXPECT_LT(plan.RestAngle(), 360.f);
          if (ending == RouletteEnding::RollBack) {
            (plan.ending == RouletteEnding::RollBack ? rolledBack : creptInstead) += 1;
            // The roll-back is kept on wheels whose slots hold it, and only there.
            EXPECT_EQ(plan.ending == RouletteEnding::RollBack, slots <= 22) << slots;
          }
        }
      }
    }
  }
  EXPECT_GT(rolledBack, 0);
  EXPECT_GT(creptInstead, 0);
}

TEST(RouletteSpin, ReplayFollowsElapsedTime) {
  luckydraw::SPath path;
  for (int i = 1; i <= 100; ++i) path.angles.push_back(static_cast<float>(i));
  path.pins = {0.05f, 0.10f, 0.11f, 0.12f, 0.50f};
  luckydraw::RouletteReplay replay(path);
  EXPECT_EQ(replay.Advance(0.02f), 0);
  EXPECT_LT(replay.ArrowStart(), 0.f);
  // One slow frame skips entries and ticks every pin it passed, restarting the arrow once.
  EXPECT_EQ(replay.Advance(0.2f), 4);
  EXPECT_NEAR(replay.ArrowStart(), 0.22f, 1e-5f);
  EXPECT_EQ(replay.Index(), 22u);
  replay.Advance(5.f);
  EXPECT_TRUE(replay.Done());
  EXPECT_EQ(replay.Index(), 99u);
  luckydraw::RouletteReplay skipped(path);
  skipped.Finish();
  EXPECT_TRUE(skipped.Done());

  EXPECT_FLOAT_EQ(luckydraw::ArrowSwing(1.f, 15.f), 0.f);
  EXPECT_FLOAT_EQ(luckydraw::ArrowSwing(0.f, 15.f), 0.f);
  EXPECT_NEAR(luckydraw::ArrowSwing(0.25f, 15.f), 0.75f * 15.f, 1e-4f);
}

TEST(GridLight, StepsAndEndSlot) {
  struct Case {
    int slots, target, laps, steps;
  };
  const Case cases[] = {{8, 3, 3, 22}, {8, 3, 4, 30}, {8, 0, 3, 17}, {8, 0, 1, 1}, {8, 7, 3, 18}, {12, 5, 4, 44}, {1, 0, 3, 3}};
  const luckydraw::GridLightParams p;
  for (const Case& c : cases) {
    EXPECT_EQ(luckydraw::GridLightSteps(c.slots, c.target, c.laps), c.steps) << c.slots << "/" << c.target;
    const luckydraw::GridLightRun run = luckydraw::MakeGridLightRun(p, c.slots, c.target, c.laps);
    ASSERT_EQ(run.slots.size(), static_cast<std::size_t>(c.steps));
    EXPECT_EQ(run.waits.size(), run.slots.size() - 1);
    EXPECT_EQ(run.slots.front(), 0);
    EXPECT_EQ(run.slots.back(), c.target);
    for (std::size_t i = 1; i < run.slots.size(); ++i)
      EXPECT_EQ(run.slots[i], (run.slots[i - 1] - 1 + c.slots) % c.slots);
  }
  // The waits add up to the spin time less the last step's share; slow, fast, slow again.
  const luckydraw::GridLightRun run = luckydraw::MakeGridLightRun(p, 8, 3, 3);
  const float total = std::accumulate(run.waits.begin(), run.waits.end(), 0.f);
  EXPECT_LT(total, 3.5f);
  EXPECT_GT(total, 3.0f);
  const std::size_t fastest = static_cast<std::size_t>(22 * 0.3);
  EXPECT_GT(run.waits.front(), run.waits[fastest]);
  EXPECT_GT(run.waits.back(), run.waits[fastest]);
}

}  // namespace

namespace {

TEST(LuckyDrawBoard, RepeatedPrizesLandOnAnySlotShowingThem) {
  struct Case {
    int pos, items, slots;
    std::vector<int> candidates;
  };
  const Case cases[] = {{1, 3, 8, {1, 4, 7}}, {0, 8, 8, {0}}, {2, 3, 8, {2, 5}}, {-1, 3, 8, {}}, {0, 0, 8, {}}, {9, 10, 8, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(luckydraw::SlotCandidates(c.pos, c.items, c.slots), c.candidates) << c.pos << "/" << c.items;
}

TEST(LuckyDrawBoard, TheGaugeFillsBetweenItsMilestones) {
  const std::vector<float> centres = luckydraw::MileageCenters(3, 100.f, 20.f, 10.f);
  ASSERT_EQ(centres, (std::vector<float>{60.f, 180.f, 300.f}));
  const float bar = 400.f;
  struct Case {
    std::vector<int> needs;
    int draws;
    float fill;
  };
  const Case cases[] = {
      {{10, 20, 30}, 0, 0.f},
      {{10, 20, 30}, 5, 30.f / bar},
      {{10, 20, 30}, 10, 60.f / bar},
      {{10, 20, 30}, 15, 120.f / bar},
      {{10, 20, 30}, 30, 1.f},                 // past the last listed milestone: full
      {{10, 10, 30}, 10, 180.f / bar},         // two milestones of one count: on to the third
      {{10, 11, 30}, 10, 60.f / bar},          // one apart
      {{20, 10, 30}, 15, 45.f / bar},          // out of order: the first milestone not reached counts
  };
  for (const Case& c : cases)
    EXPECT_NEAR(luckydraw::MileageFill(c.needs, c.draws, centres, bar), c.fill, 1e-5f) << c.draws;
  EXPECT_FLOAT_EQ(luckydraw::MileageFill({10}, 3, {}, bar), 0.f);
  EXPECT_FLOAT_EQ(luckydraw::MileageFill({10}, 3, centres, 0.f), 0.f);
}

}  // namespace
