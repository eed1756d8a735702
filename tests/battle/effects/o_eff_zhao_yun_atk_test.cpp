// Zhao Yun's thrown weapon on the real map: one enemy per frame along its path (the nearest to
// where the step began, skipping passed ones), the chase target's end told once and only when
// it was not touched first (in the hero scenarios, with real enemies), and a weapon with its trigger off hitting nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/effects/o_eff_zhao_yun_atk.h"
#include "engine/core/object.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

using engine::Vec3;

/// A weapon at (-8, 5) flying right at speed s, with a recording trigger.
OEff_ZhaoYun_Atk* Weapon(EffFixture& fx, float speed, std::vector<BattleObjBase*>& hits) {
  auto* w = fx.LoadAs<OEff_ZhaoYun_Atk>(EEffName::Zhao_Yun_Atk, {-8.0f, 5.0f, 0.0f});
  if (w == nullptr) return nullptr;
  w->SetSpeed(speed);
  w->SetCastingTime(10.0f);
  w->SetMoveType_Pos({9.0f, 5.0f, 0.0f}, [](OEff_Move*) { return false; });
  w->SetTriggerCB([&hits](OEff* e, BattleObjBase* t) {
    hits.push_back(t);
    e->SetPassTarget(t, 0.0f);
  });
  return w;
}

/// Such a weapon thrown and stepped through one frame of 1 s; none when it did not load.
OEff_ZhaoYun_Atk* ThrownForOneSecond(EffFixture& fx, float speed, std::vector<BattleObjBase*>& hits) {
  OEff_ZhaoYun_Atk* w = Weapon(fx, speed, hits);
  if (w == nullptr) return nullptr;
  w->OnPlay();
  fx.Step(1.0f);
  return w;
}

TEST(OEffZhaoYunAtk, StrikesOnlyTheFirstEnemyAlongEachFramesPath) {
  EffFixture fx;
  StandInEnemy* a = fx.AddEnemy({-4.0f, 5.0f, 0.0f}, 0.3f);
  StandInEnemy* b = fx.AddEnemy({-2.0f, 5.0f, 0.0f}, 0.3f);
  StandInEnemy* c = fx.AddEnemy({0.0f, 5.0f, 0.0f}, 0.3f);
  fx.Step();
  std::vector<BattleObjBase*> hits;
  // One frame of 1 s crosses all three: the nearest to the start is struck, and only it.
  ASSERT_NE(ThrownForOneSecond(fx, 10.0f, hits), nullptr);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], a);
  // A frame whose path meets a passed enemy first strikes the next one.
  std::vector<BattleObjBase*> hits2;
  OEff_ZhaoYun_Atk* w2 = Weapon(fx, 10.0f, hits2);
  ASSERT_NE(w2, nullptr);
  w2->SetPassTarget(a, 0.0f);
  w2->OnPlay();
  fx.Step(1.0f);
  ASSERT_EQ(hits2.size(), 1u);
  EXPECT_EQ(hits2[0], b);
  // The third enemy lay on that frame's path too: it was passed over, not struck later.
  fx.StepFrames(10, 0.1f);
  EXPECT_EQ(hits2.size(), 1u);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), c), 0);
}

// The path's shapes come in the order the query met them, which is not the order along the path:
// the struck enemy is the nearest to the start whatever the query order, the first met of two
// equally near ones, and so in a crowd of more than a handful too.
TEST(OEffZhaoYunAtk, StrikesTheNearestToTheStartInAnyQueryOrder) {
  struct Case {
    const char* name;
    std::vector<Vec3> enemies;  // in the order they are listed
    std::size_t nearest;        // the one to strike; ties: checked against the query order
    bool tie;
  };
  std::vector<Vec3> crowd;
  for (int i = 0; i < 20; ++i) crowd.push_back({1.5f - 0.45f * static_cast<float>(i), 5.0f, 0.0f});
  const Case cases[] = {
      {"far ones listed first", {{0.0f, 5.0f, 0.0f}, {-2.0f, 5.0f, 0.0f}, {-4.0f, 5.0f, 0.0f}}, 2, false},
      {"two equally near", {{0.0f, 5.0f, 0.0f}, {-4.0f, 5.1f, 0.0f}, {-4.0f, 4.9f, 0.0f}}, 1, true},
      {"a crowd of twenty", crowd, 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffFixture fx;
    std::vector<BattleObjBase*> listed;
    for (const Vec3& p : c.enemies) listed.push_back(fx.AddEnemy(p, 0.15f));
    fx.Step();
    std::vector<BattleObjBase*> hits;
    const OEff_ZhaoYun_Atk* w = ThrownForOneSecond(fx, 10.0f, hits);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(hits.size(), 1u);
    if (!c.tie) {
      EXPECT_EQ(hits[0], listed[c.nearest]);
      continue;
    }
    const std::vector<BattleObjBase*>& met = w->GetTriggerResult();
    const auto first = std::find_first_of(met.begin(), met.end(), listed.begin() + 1, listed.end());
    ASSERT_NE(first, met.end());
    EXPECT_EQ(hits[0], *first);
  }
}

TEST(OEffZhaoYunAtk, WithItsTriggerOffItHitsNothing) {
  EffFixture fx;
  fx.AddEnemy({-4.0f, 5.0f, 0.0f}, 0.3f);
  fx.Step();
  std::vector<BattleObjBase*> hits;
  OEff_ZhaoYun_Atk* w = Weapon(fx, 10.0f, hits);
  ASSERT_NE(w, nullptr);
  w->IsUseTrigger = false;
  w->OnPlay();
  EXPECT_EQ(w->CheckTrigger_Move({-8.0f, 5.0f, 0.0f}), 0);
  fx.Step(1.0f);
  EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace bunker_test
