// Buffs on the real map: the stacking rule of each kind, the stop mark, ticks and expiry, and the
// forced movements (knock-back direction, pull and push).
#include <gtest/gtest.h>

#include <limits>

#include "../map/map_fixture.h"
#include "tables/card_tables.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"

using map_test::MapFixture;
using map_test::StandInTemplates;
using map_test::TestEnemy;
using map_test::TestUnit;

namespace {

// Builds buff records by hand, applies them to an enemy through SetBuff and checks the record that
// comes back: null means refused or unchanged, otherwise it points at the live record. The three
// values mean different things per kind: AtkDown reads step and stack limit, a stacking Slow reads
// start, step and cap, and NuckBack reads a speed. Most checks run without stepping the map, so
// times and positions stay exactly as set.
TBuffInfoData Record(EBuffType kind, float time, float v0, float v1 = 0.0f, float v2 = 0.0f, float tic = 0.0f) {
  TBuffInfoData t;
  t.Buff = kind;
  t.Prob = 1.0f;  // always lands
  t.Time = time;
  t.Tic = tic;
  t.Value = {v0, v1, v2};
  return t;
}

// Two heroes with different unit numbers (6 and 7) let a test see from UnitNo who applied a buff
// last. The enemy stands at (0, 6) with body size 1, and the expected positions below are worked
// out from there.
struct BuffField : MapFixture {
  BuffField()
      : MapFixture(StandInTemplates({"Buff_Stop", "Push_Teleport_Start", "Push_Teleport_End"}, {}, {6, 7})) {
    heroA = map->Load_UnitObj(0, 6);
    heroB = map->Load_UnitObj(0, 7);
    target = AddEnemy({0, 6, 0}, 1.0f);
  }
  // Live particles of the damage text system; tests compare the count before and after a call, so
  // only the difference matters.
  std::size_t Popups() { return map->DmgPS->system.Particles().size(); }
  BattleObjBase* heroA = nullptr;
  BattleObjBase* heroB = nullptr;
  TestEnemy* target = nullptr;
};

}  // namespace

TEST(Buff, StopKeepsTheLongerTimeAndShowsItsMark) {
  BuffField f;
  const TBuffInfoData stop3 = Record(EBuffType::Stop, 3.0f, 1.0f);
  const TBuffInfoData stop1 = Record(EBuffType::Stop, 1.0f, 1.0f);
  const TBuffInfoData stop5 = Record(EBuffType::Stop, 5.0f, 1.0f);
  const std::size_t popups = f.Popups();
  BuffInfo* b = f.target->SetBuff(&stop3, f.heroA);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->UnitNo, 6);
  EXPECT_GT(f.Popups(), popups) << "the Stun word pops up";
  BattleObjBase* mark = b->Eff.Get();
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->IsPlay);
  EXPECT_EQ(mark->GetObject()->Parent(), f.target->GetObject());
  EXPECT_NEAR(mark->GetPosition().y, 6.0f + 0.5f, 1e-4f) << "above the aim point by half the body";

  EXPECT_EQ(f.target->SetBuff(&stop1, f.heroB), nullptr) << "shorter: nothing changes";
  EXPECT_EQ(b->UnitNo, 6);
  // 5 s beats the 3 s left, so the same record is rewritten in place: b stays valid, and time and
  // owner change.
  EXPECT_EQ(f.target->SetBuff(&stop5, f.heroB), b);
  EXPECT_FLOAT_EQ(b->Time, 5.0f);
  EXPECT_EQ(b->UnitNo, 7);
  EXPECT_EQ(b->Eff.Get(), mark) << "the refreshed record keeps its mark";

  f.target->RemoveBuff(EBuffType::Stop);
  EXPECT_FALSE(f.target->IsBuff(EBuffType::Stop));
  EXPECT_FALSE(mark->IsPlay) << "the mark goes with the buff";
  f.target->RemoveBuff(EBuffType::Stop);  // missing: nothing
}

TEST(Buff, AtkDownStacksToItsCountThenOnlyRefreshesTime) {
  BuffField f;
  // The time of 0.5 s is chosen below the 1 s floor that a full stack is refreshed to, so that
  // refresh can be seen.
  const TBuffInfoData down = Record(EBuffType::AtkDown, 0.5f, 0.1f, 3.0f);
  int full = 0;
  auto onFull = [&](BattleObjBase*, BuffInfo* b) {
    ++full;
    EXPECT_FLOAT_EQ(b->Stack, 3.0f);
  };
  // Each call adds one stack and 0.1 of value: 0.1, 0.2, 0.3. The third reaches the limit and runs
  // onFull.
  for (int i = 1; i <= 3; ++i) {
    BuffInfo* b = f.target->SetBuff(&down, f.heroA, {}, 0, 0, 0, 0, 0, 0, 0, 0, onFull);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_FLOAT_EQ(b->Stack, static_cast<float>(i));
    EXPECT_NEAR(b->Value, 0.1f * static_cast<float>(i), 1e-5f);
  }
  EXPECT_EQ(full, 1);
  // The stack is already full, so stack and value stay, the time rises from 0.5 to 1, and onFull
  // does not run again.
  BuffInfo* b = f.target->SetBuff(&down, f.heroA, {}, 0, 0, 0, 0, 0, 0, 0, 0, onFull);
  ASSERT_NE(b, nullptr) << "a full stack below 1 s is refreshed to 1 s";
  EXPECT_FLOAT_EQ(b->Time, 1.0f);
  EXPECT_FLOAT_EQ(b->Stack, 3.0f);
  EXPECT_EQ(f.target->SetBuff(&down, f.heroA), nullptr) << "at 1 s or more nothing changes";
  EXPECT_EQ(full, 1);
}

TEST(Buff, SlowSingleAndStacking) {
  BuffField f;
  // Single: a weaker slow never lowers the value; a longer one only extends the time.
  const TBuffInfoData strong = Record(EBuffType::Slow, 2.0f, 0.5f);
  const TBuffInfoData weakShort = Record(EBuffType::Slow, 1.0f, 0.3f);
  const TBuffInfoData weakLong = Record(EBuffType::Slow, 4.0f, 0.3f);
  BuffInfo* b = f.target->SetBuff(&strong, f.heroA);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(f.target->SetBuff(&weakShort, f.heroA), nullptr);
  // 4 s is longer than 2 s, so the time is taken over while the stronger 0.5 stays.
  EXPECT_EQ(f.target->SetBuff(&weakLong, f.heroA), b);
  EXPECT_FLOAT_EQ(b->Value, 0.5f);
  EXPECT_FLOAT_EQ(b->Time, 4.0f);

  // Stacking: step 0.1 up to the cap 0.35, time renewed on every application below the cap.
  TestEnemy* other = f.AddEnemy({2, 6, 0});
  const TBuffInfoData stack = Record(EBuffType::Slow, 2.0f, 0.3f, 0.1f, 0.35f);
  BuffInfo* s = other->SetBuff(&stack, f.heroA);
  ASSERT_NE(s, nullptr);
  // Lowered by hand so that the renewal to 2 s shows. The value goes 0.3 + 0.1 = 0.4 and is cut to
  // the cap of 0.35.
  s->Time = 0.5f;
  EXPECT_EQ(other->SetBuff(&stack, f.heroA), s);
  EXPECT_FLOAT_EQ(s->Value, 0.35f);
  EXPECT_FLOAT_EQ(s->Time, 2.0f);
  EXPECT_EQ(other->SetBuff(&stack, f.heroA), nullptr) << "capped, same time: nothing changes";
  EXPECT_FLOAT_EQ(s->Value, 0.35f);
}

TEST(Buff, RefusedOnDeadImmuneOrMissedTargets) {
  BuffField f;
  const TBuffInfoData slow = Record(EBuffType::Slow, 2.0f, 0.5f);
  TBuffInfoData never = slow;
  never.Prob = 0.0f;
  EXPECT_EQ(f.target->SetBuff(&never, f.heroA), nullptr);
  EXPECT_EQ(f.target->SetBuff(static_cast<const TBuffInfoData*>(nullptr), f.heroA), nullptr);
  EXPECT_EQ(f.target->SetBuff(12345, f.heroA), nullptr) << "no table record";
  f.target->immune = true;
  EXPECT_EQ(f.target->SetBuff(&slow, f.heroA), nullptr);
  // Cleared again so that the next refusal can only come from the zero HP.
  f.target->immune = false;
  f.target->HP = 0.0f;
  EXPECT_EQ(f.target->SetBuff(&slow, f.heroA), nullptr);
}

TEST(Buff, TicksExpiryAndDebuffCount) {
  BuffField f;
  const TBuffInfoData fire = Record(EBuffType::Fire, 2.0f, 5.0f, 0.2f, 0.3f, 0.5f);
  // The 42 passed by the caller ends up in Args[0], while Args[2] comes from the record's third
  // value.
  BuffInfo* b = f.target->SetBuff(&fire, f.heroA, {}, 0, 0, 0, 0, 0, 42.0f);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Args.size(), 3u);
  EXPECT_FLOAT_EQ(std::any_cast<float>(b->Args[0]), 42.0f);
  EXPECT_FLOAT_EQ(std::any_cast<float>(b->Args[2]), 0.3f);
  int ticks = 0;
  // Eight steps of 0.25 s fill the 2 s exactly. Ticks fall at 0.5, 1.0, 1.5 and 2.0, so the last
  // one still counts on the step that ends the buff.
  for (int i = 0; i < 8; ++i) ticks += b->UpdateTime(0.25f) ? 1 : 0;
  EXPECT_EQ(ticks, 4) << "every 0.5 s";
  EXPECT_TRUE(b->IsEnd());
  // The ended fire is still stored, as nothing has removed it, and it blocks a new one.
  EXPECT_EQ(f.target->SetBuff(&fire, f.heroA), nullptr) << "fire is never refreshed";

  // A zero-time buff is applied (its word pops up) and reads as ended at once.
  const std::size_t popups = f.Popups();
  const TBuffInfoData flash = Record(EBuffType::Slow, 0.0f, 0.2f);
  ASSERT_NE(f.target->SetBuff(&flash, f.heroA), nullptr);
  EXPECT_GT(f.Popups(), popups);
  // SetBuff did return a record, but IsBuff and GetBuff pass over ended ones, so callers can't
  // tell it from a missing buff.
  EXPECT_FALSE(f.target->IsBuff(EBuffType::Slow));
  EXPECT_EQ(f.target->GetBuff(EBuffType::Slow), nullptr);
  // Ended kinds still count as debuffs until removed; knock-back never does.
  const TBuffInfoData push = Record(EBuffType::NuckBack, 1.0f, 2.0f);
  ASSERT_NE(f.target->SetBuff(&push, f.heroA), nullptr);
  // The two are the ended Fire and the zero-time Slow; the NuckBack is stored too but left out.
  EXPECT_EQ(f.target->GetDbuffCnt(), 2);
  f.target->RemoveAllBuff();
  EXPECT_EQ(f.target->GetDbuffCnt(), 0);
  EXPECT_TRUE(f.target->Buff.empty());
}

TEST(Buff, KnockBackPushesAwayFromTheBunkerAndTurns) {
  BuffField f;
  // The bunker's aim point is (0, 0.6); the target stands straight above it.
  const TBuffInfoData push = Record(EBuffType::NuckBack, 1.0f, 2.0f);
  BuffInfo* b = f.target->SetBuff(&push, f.heroA);
  ASSERT_NE(b, nullptr);
  // The record's 1 s does not become the buff's own countdown; elapsed time is kept apart in
  // Args[1].
  EXPECT_EQ(b->Time, std::numeric_limits<float>::max());
  // Args[0] is the velocity: the direction from (0, 0.6) to (0, 6) is (0, 1), times speed 2.
  // Args[2] is the start position.
  const engine::Vec3 v = std::any_cast<engine::Vec3>(b->Args[0]);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 2.0f, 1e-5f);
  EXPECT_EQ(std::any_cast<engine::Vec3>(b->Args[2]), (engine::Vec3{0, 6, 0}));
  // Only the direction of the argument counts: (3, 0, 0) becomes (1, 0, 0) and keeps the speed of
  // 2.
  f.target->SetNuckBackDir({3, 0, 0});
  const engine::Vec3 turned = std::any_cast<engine::Vec3>(b->Args[0]);
  EXPECT_NEAR(turned.x, 2.0f, 1e-5f);
  EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
  f.target->SetNuckBackDir({0, 0, 0});  // no direction: unchanged
  EXPECT_EQ(std::any_cast<engine::Vec3>(b->Args[0]), turned);
  // Re-applying rewrites speed and elapsed time, keeps the start.
  b->Args[1] = 0.7f;
  // The new speed of 4 and a fresh direction from the bunker replace the turned velocity, so the
  // sideways push is lost.
  const TBuffInfoData harder = Record(EBuffType::NuckBack, 1.0f, 4.0f);
  ASSERT_EQ(f.target->SetBuff(&harder, f.heroB), b);
  EXPECT_NEAR(std::any_cast<engine::Vec3>(b->Args[0]).y, 4.0f, 1e-5f) << "away from the bunker again";
  EXPECT_FLOAT_EQ(std::any_cast<float>(b->Args[1]), 0.0f);
  EXPECT_EQ(b->UnitNo, 7);
}

TEST(Buff, PullJumpsOrSlidesTowardsAPoint) {
  BuffField f;
  // A jump longer than the distance lands exactly on the point, and skips the next step.
  f.target->Set_Pull({0, 4, 0}, 10.0f, 0.0f);
  // The point is 2 away and the jump 10, so the move is cut to the distance; the exact comparison
  // relies on that.
  EXPECT_EQ(f.target->GetPosition(), (engine::Vec3{0, 4, 0}));
  EXPECT_EQ(f.target->SkipProc, 1);
  f.target->Set_Pull({0, 0, 0}, 1.0f, 0.0f);
  EXPECT_NEAR(f.target->GetPosition().y, 3.0f, 1e-5f);
  // A slide becomes a knock-back record towards the point (no pop-up).
  const std::size_t popups = f.Popups();
  // A non-zero last argument selects the slide. From (0, 3) to (3, 3) the direction is (1, 0), and
  // the length of 1 gives the velocity.
  f.target->Set_Pull({3, 3, 0}, 1.0f, 10.5f);
  const BuffInfo* b = f.target->GetBuff(EBuffType::NuckBack);
  ASSERT_NE(b, nullptr);
  const engine::Vec3 v = std::any_cast<engine::Vec3>(b->Args[0]);
  EXPECT_NEAR(v.x, 1.0f, 1e-5f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f);
  EXPECT_EQ(f.Popups(), popups);
  // Outside the play area, or with no distance, nothing moves.
  TestEnemy* away = f.AddEnemy({20, 0, 0});
  away->Set_Pull({0, 0, 0}, 5.0f, 0.0f);
  EXPECT_EQ(away->GetPosition(), (engine::Vec3{20, 0, 0}));
  // The target is still at y = 3 although it has a slide running, because no step has been made
  // since.
  f.target->Set_Pull({0, 0, 0}, 0.0f, 0.0f);
  EXPECT_NEAR(f.target->GetPosition().y, 3.0f, 1e-5f);
}

TEST(Buff, PushTeleportsAwayWithItsEffects) {
  BuffField f;
  // Away from the origin by 2: y goes from 6 to 8. The start mark stays at the old place, y = 6.
  f.target->Set_Push({0, 0, 0}, 2.0f);
  EXPECT_NEAR(f.target->GetPosition().y, 8.0f, 1e-5f);
  auto* panel = f.map->GetLoadPanel(OMap::LoadPos::Eff);
  ASSERT_EQ(panel->ChildCount(), 2u) << "start and end marks";
  BattleObjBase* start = panel->GetChild(0)->GetComponent<BattleObjBase>();
  EXPECT_NEAR(start->GetPosition().y, 6.0f, 1e-5f);
  EXPECT_TRUE(start->IsPlay);
  f.StepFrames(40);  // the marks live 0.5 s
  EXPECT_FALSE(start->IsPlay);
  // The finished mark goes back to its pool and is not destroyed, which is why start can still be
  // read above.
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Push_Teleport_Start), 1u);
}
