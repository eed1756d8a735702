// Zhang Fei's two small effects: the fan blast strikes what lies in its sector (arc read back from
// its bullets' emission shape, radius its y scale, centred on its heading) and nothing behind it;
// the land mine offers what stands on it every frame, skipping its pass targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/effects/o_eff_zhang_fei_land_mine.h"
#include "battle/effects/o_eff_zhang_fei_shot.h"
#include "eff_fixture.h"
#include "engine/core/object.h"

namespace bunker_test {
namespace {

constexpr float kDeg = 0.017453292f;

engine::Vec3 At(engine::Vec3 from, float deg, float dis) {
  // 0 points up, growing counter-clockwise.
  return from + engine::Vec3{-std::sin(deg * kDeg), std::cos(deg * kDeg), 0.0f} * dis;
}

TEST(OEffZhangFeiShot, AFanOfNinetyDegreesAndScaleThreeFacingUpStrikesOnlyWhatLiesInItsSector) {
  for (const float heading : {0.0f, 90.0f}) {
    SCOPED_TRACE(heading);
    EffFixture fx;
    const engine::Vec3 o{0.0f, 4.0f, 0.0f};
    StandInEnemy* ahead = fx.AddEnemy(At(o, heading, 2.0f), 0.3f);
    StandInEnemy* inside = fx.AddEnemy(At(o, heading + 35.0f, 2.0f), 0.3f);
    StandInEnemy* wide = fx.AddEnemy(At(o, heading - 70.0f, 2.0f), 0.3f);
    StandInEnemy* behind = fx.AddEnemy(At(o, heading + 180.0f, 1.5f), 0.3f);
    StandInEnemy* far = fx.AddEnemy(At(o, heading, 4.5f), 0.3f);
    fx.Step();
    auto* shot = fx.LoadAs<OEff_Zhang_Fei_Shot>(EEffName::Zhang_Fei_Shot, o);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->Bullet.Get(), nullptr);
    ASSERT_NE(shot->Shot.Get(), nullptr);
    std::vector<BattleObjBase*> struck;
    shot->SetTriggerCB([&](OEff* e, BattleObjBase* t) {
      e->SetPassTarget(t, 0.0f);
      struck.push_back(t);
    });
    shot->SetTime(1.0f);
    shot->GetObject()->SetRotation(heading);
    shot->SetArc(90.0f);
    shot->SetDis(3.0f);
    EXPECT_FLOAT_EQ(shot->GetArcSize(), 90.0f);
    EXPECT_FLOAT_EQ(shot->Bullet->system.shape.rotation.z, 135.0f);
    const float flash = shot->Shot->system.main.startRotation.min / kDeg;
    EXPECT_GE(flash, -135.0f - 1e-3f);
    EXPECT_LE(flash, -45.0f + 1e-3f);
    shot->OnPlay();  // the template tests at once
    ASSERT_EQ(struck.size(), 2u);
    EXPECT_EQ(std::count(struck.begin(), struck.end(), ahead), 1);
    EXPECT_EQ(std::count(struck.begin(), struck.end(), inside), 1);
    for (StandInEnemy* e : {wide, behind, far}) EXPECT_EQ(std::count(struck.begin(), struck.end(), e), 0);
    fx.StepFrames(90);
    EXPECT_FALSE(shot->IsPlay);  // its second has run out
    EXPECT_EQ(struck.size(), 2u);
  }
}

TEST(OEffZhangFeiLandMine, OffersWhatStandsOnItEveryFrameButItsPassTargets) {
  EffFixture fx;
  StandInEnemy* on = fx.AddEnemy({3.0f, 5.0f, 0.0f}, 0.3f);
  fx.AddEnemy({8.0f, 5.0f, 0.0f}, 0.3f);
  fx.Step();
  auto* mine = fx.LoadAs<OEff_Zhang_Fei_Land_Mine>(EEffName::Zhang_Fei_Land_Mine, {3.0f, 5.0f, 0.0f});
  ASSERT_NE(mine, nullptr);
  int offered = 0;
  mine->SetTriggerCB([&](OEff* e, BattleObjBase* t) {
    EXPECT_EQ(t, on);
    if (++offered == 3) e->SetPassTarget(t, 0.0f);
  });
  mine->OnPlay();
  fx.StepFrames(10);
  EXPECT_EQ(offered, 3);
  EXPECT_TRUE(mine->IsPlay);
}

}  // namespace
}  // namespace bunker_test
