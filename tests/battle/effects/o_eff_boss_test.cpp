// The boss effects: every shipped boss template loads as the kind its boss expects, with the
// parts the code finds by name, and the looks pose as their rules say at hand-worked times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90002.h"
#include "battle/effects/o_eff_boss_90003.h"
#include "battle/effects/o_eff_boss_90004.h"
#include "battle/effects/o_eff_boss_90005.h"
#include "battle/effects/o_eff_boss_90006.h"
#include "battle/effects/o_eff_boss_90007.h"
#include "battle/effects/o_eff_boss_90008.h"
#include "battle/effects/o_eff_boss_90010.h"
#include "engine/core/object.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

// One row of the table of shipped templates: which effect to load, a test applied to the loaded
// effect, and paths to look up beneath its object. References bound in the effect's own fields are
// checked in isKind; parts reached by name go in children.
struct BossEff {
  EEffName name;
  // Called after the loaded pointer was asserted non-null. The predicates still guard against a
  // failed cast, because a template may load as another kind.
  std::function<bool(OEff*)> isKind;
  std::vector<const char*> children;  ///< parts found by name (a missing one would be skipped)
};

// Builds the plain kind check. It is a dynamic_cast, so a class derived from T passes as well;
// rows that also need bound parts or exact counts use a lambda instead.
template <typename T>
std::function<bool(OEff*)> Is() {
  return [](OEff* e) { return dynamic_cast<T*>(e) != nullptr; };
}

std::vector<BossEff> ShippedBossEffects() {
  // Shared by the flash rows of several bosses, which all load as the 90001 flash class. The kind
  // alone is not enough: a flash whose Plate is unbound fails the row.
  const auto flash = [](OEff* e) {
    auto* f = dynamic_cast<OEff_Boss_90001_Flash*>(e);
    return f != nullptr && f->Plate.Get() != nullptr;
  };
  // Three 90002 rows (circle, charge and hand charge) share this check, since they load as one
  // class and each needs its Spin bound.
  const auto spin = [](OEff* e) {
    auto* c = dynamic_cast<OEff_Boss_90002_Charge*>(e);
    return c != nullptr && c->Spin.Get() != nullptr;
  };
  return {
      {EEffName::Boss_90001_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90001_FallLand, Is<OEff_Boss_90001_FallLand>(), {}},
      {EEffName::Boss_90001_Arrive, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90001_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90001_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90001_RoarFlash, flash, {}},
      {EEffName::Boss_90001_Atk, Is<OEff_Move>(), {"Pack_Release_Trail", "Pack_Release_Sparks"}},
      {EEffName::Boss_90001_Charge,
       [](OEff* e) {
         auto* c = dynamic_cast<OEff_Boss_90001_Charge*>(e);
         return c != nullptr && c->Flame.Get() && c->Glow.Get() && c->Ring.Get();
       },
       {}},
      {EEffName::Boss_90001_ChargeGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90001_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90001_Hit, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90002_Bolt, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90002_Circle, spin, {}},
      {EEffName::Boss_90002_Trail, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90002_Arrive, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90002_Cast, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90002_CastFlash, flash, {}},
      {EEffName::Boss_90002_Atk, Is<OEff_Move>(), {"Pack_Hand"}},
      {EEffName::Boss_90002_Charge, spin, {}},
      {EEffName::Boss_90002_ChargeHand, spin, {}},
      {EEffName::Boss_90002_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90002_TalismanRing,
       [](OEff* e) {
         auto* r = dynamic_cast<OEff_Boss_90002_TalismanRing*>(e);
         // The count must be exactly six. The null test comes first in the chain, so a wrong kind
         // yields false and is never dereferenced. The ring's own test further down indexes
         // Papers[0] on the strength of this.
         return r != nullptr && r->Circle.Get() && r->Papers.size() == 6;
       },
       {}},
      {EEffName::Boss_90002_Hit, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90003_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90003_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90003_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90003_RoarFlash, flash, {}},
      {EEffName::Boss_90003_Charge,
       [](OEff* e) {
         auto* c = dynamic_cast<OEff_Boss_90003_Charge*>(e);
         return c != nullptr && c->Flame.Get() && c->Glow.Get() && c->Ring.Get() && c->Motes.Get() && c->Sweep.Get();
       },
       {"Pack_Sweep"}},
      {EEffName::Boss_90003_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90003_Atk,
       [](OEff* e) {
         auto* a = dynamic_cast<OEff_Boss_90003_Atk*>(e);
         return a != nullptr && a->Blade.Get() && a->Wind.Get();
       },
       {}},
      {EEffName::Boss_90003_Hit,
       [](OEff* e) {
         auto* h = dynamic_cast<OEff_Boss_90003_Hit*>(e);
         return h != nullptr && h->Left.Get() && h->Right.Get();
       },
       {}},
      {EEffName::Boss_90004_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90004_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90004_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90004_RoarFlash, flash, {}},
      {EEffName::Boss_90004_Charge,
       [](OEff* e) {
         auto* c = dynamic_cast<OEff_Boss_90001_Charge*>(e);
         return c != nullptr && c->Flame.Get() && c->Glow.Get() && c->Ring.Get();
       },
       {}},
      {EEffName::Boss_90004_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90004_Hit, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90004_Troop,
       [](OEff* e) {
         auto* t = dynamic_cast<OEff_Boss_90004_Troop*>(e);
         // Must return before the loop, which reads Formation through t.
         if (t == nullptr) return false;
         // One unbound part in one soldier fails the whole troop; the troop test further down
         // dereferences Root and Earth for each soldier without checking.
         for (const auto& s : t->Formation)
           if (!s.Root.Get() || !s.Group.Get() || !s.Stand.Get() || !s.Rush.Get() || !s.Dust.Get()) return false;
         return true;
       },
       {"Soldier0/Earth0", "Soldier0/Foam0", "Soldier1/Earth1", "Soldier2/Foam2", "Soldier3/Earth3", "Soldier4/Foam4"}},
      {EEffName::Boss_90008_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90008_Hit, Is<OEff_Timer>(), {"Shock"}},
      {EEffName::Boss_90008_Roar, Is<OEff_Timer>(), {"Roar0", "Roar1", "Roar2"}},
      {EEffName::Boss_90008_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90008_RoarFlash, flash, {}},
      {EEffName::Boss_90008_Charge,
       [](OEff* e) {
         auto* c = dynamic_cast<OEff_Boss_90008_Charge*>(e);
         // At least two gem keys are needed because the charge test reads both the second and the
         // last; a non-empty SplitLights is needed because it saves the colour of the first.
         return c != nullptr && c->Staff.Get() && c->Idol.Get() && c->Link.Get() && c->LeftEye.Get() && c->RightEye.Get() &&
                c->Motes.Get() && c->Halo.Get() && c->Gems.size() >= 2 && !c->SplitLights.empty();
       },
       {}},
      {EEffName::Boss_90008_Warn, Is<OEff_Boss_90001_Warn>(),
       {"Pack_Mouth0", "Pack_Mouth1", "Pack_Mouth2", "Pack_Mouth3", "Pack_Mouth4", "Pack_Mouth5", "Pack_Mouth6"}},
      {EEffName::Boss_90008_Atk, Is<OEff_Boss_90008_Wave>(),
       {"Breath0", "Breath1", "Breath2", "Pack_Column0", "Pack_Column1", "Pack_Column2"}},
      {EEffName::Boss_90009_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90009_FallLand, Is<OEff_Boss_90001_FallLand>(), {}},
      {EEffName::Boss_90009_Arrive, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90009_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90009_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90009_RoarFlash, flash, {}},
      {EEffName::Boss_90009_Charge, Is<OEff_Boss_90001_Charge>(), {}},
      {EEffName::Boss_90009_Warn, Is<OEff_Boss_90001_Warn>(), {"Pack_GripDrops", "Pack_GripRing"}},
      {EEffName::Boss_90009_Puff, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90009_Slam, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90009_Atk, Is<OEff_Move>(), {}},
      {EEffName::Boss_90009_Hit, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90010_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90010_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90010_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90010_RoarFlash, flash, {}},
      {EEffName::Boss_90010_Charge, Is<OEff_Boss_90010_Charge>(), {}},
      {EEffName::Boss_90010_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90010_Atk, Is<OEff_Move>(), {"Projectile_Lightning_Ball_Lv3"}},
      {EEffName::Boss_90010_Hit, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90005_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90005_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90005_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90005_RoarFlash, flash, {}},
      {EEffName::Boss_90005_Charge,
       [](OEff* e) {
         auto* c = dynamic_cast<OEff_Boss_90005_Charge*>(e);
         // The count is fixed at seven because the charge test addresses the lights by index: 0 to
         // 3 are the jets, 4 the chest, 5 and 6 the eyes.
         if (c == nullptr || c->Lights.size() != 7) return false;
         for (const auto& l : c->Lights)
           if (l.Get() == nullptr) return false;
         return true;
       },
       {"FireWake0", "FireWake1", "FireWake2", "FireWake3", "FireWake4", "FireWake5"}},
      {EEffName::Boss_90005_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90005_Slam, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90005_Atk, Is<OEff_Move>(), {}},
      {EEffName::Boss_90005_Hit, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90006_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90006_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90006_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90006_RoarFlash, flash, {}},
      {EEffName::Boss_90006_Charge,
       [](OEff* e) {
         auto* c = dynamic_cast<OEff_Boss_90006_Charge*>(e);
         // Emptiness is tested before element 0 is read; the order of the operands keeps an empty
         // list from being indexed.
         return c != nullptr && !c->Puffs.empty() && c->Puffs[0].Get() != nullptr;
       },
       {}},
      {EEffName::Boss_90006_Warn, Is<OEff_Boss_90001_Warn>(), {}},
      {EEffName::Boss_90006_Atk,
       [](OEff* e) {
         auto* a = dynamic_cast<OEff_Boss_90006_Atk*>(e);
         return a != nullptr && a->Dumpling.Get() != nullptr;
       },
       {"Pack_1_Circle_Burst", "pt_steam"}},
      {EEffName::Boss_90006_Hit, Is<OEff_Timer>(), {"Dumpling"}},
      {EEffName::Boss_90007_Fall, Is<OEff_Move>(), {}},
      {EEffName::Boss_90007_Roar, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90007_RoarGround, Is<OEff_Timer>(), {}},
      {EEffName::Boss_90007_RoarFlash, flash, {}},
      {EEffName::Boss_90007_Charge, Is<OEff_Boss_90001_Charge>(), {}},
      {EEffName::Boss_90007_Warn,
       [](OEff* e) {
         auto* p = dynamic_cast<OEff_Boss_90007_Print*>(e);
         // The warning and the seal mark below load as the same class but need different parts:
         // this one an ink with a sprite named, the mark its three pulses.
         return p != nullptr && p->Ink.Get() && !p->Ink->sprite.empty();
       },
       {}},
      {EEffName::Boss_90007_SealMark,
       [](OEff* e) {
         auto* p = dynamic_cast<OEff_Boss_90007_Print*>(e);
         return p != nullptr && p->Ink.Get() && p->Pack_Pulse1.Get() && p->Pack_Pulse2.Get() && p->Pack_Pulse3.Get();
       },
       {}},
      {EEffName::Boss_90007_Atk,
       [](OEff* e) {
         auto* s = dynamic_cast<OEff_Boss_90007_Seal*>(e);
         // The size test stands before the index 2, so a shorter list gives false instead of
         // reading past the end.
         return s != nullptr && s->Group.Get() && s->Seal.Get() && s->Pack_Fall.size() == 3 && s->Pack_Fall[2].Get();
       },
       {}},
  };
}

// Loads the whole table into one fixture, so the effects of earlier rows are still there while
// later ones load. To cover a new boss template, add a row to the table; the loop needs no change.
TEST(BossEffTemplates, EachLoadsAsItsKindWithItsParts) {
  EffFixture fx;
  for (const BossEff& b : ShippedBossEffects()) {
    const std::string name(EnumToName(b.name));
    OEff* eff = fx.Load(b.name, {0, 3});
    // An assertion, not an expectation: the lines below dereference eff. A template that fails to
    // load therefore ends the test at that row, while a wrong kind or a missing child is reported
    // and the loop goes on.
    ASSERT_NE(eff, nullptr) << name << ": " << fx.templates->LastError();
    EXPECT_TRUE(b.isKind(eff)) << name;
    for (const char* child : b.children) EXPECT_NE(eff->GetObject()->Find(child), nullptr) << name << "/" << child;
  }
}

// A charge with three parts of unit scale.
constexpr const char* kCharge = R"({"components": [{"type": "OEff_Boss_90001_Charge",
    "fields": {"Flame": "Flame", "Glow": "Glow", "Ring": "Ring"}}],
    "children": [{"name": "Flame"}, {"name": "Glow"}, {"name": "Ring"}]})";

// Traces one charge on the small template above, whose parts start at unit scale, so the scales
// read here are the pose factors themselves. The times asserted are running sums of the steps.
TEST(OEff_Boss_90001_Charge, GrowsSpinsAndShrinksAway) {
  EffFixture fx(std::map<std::string, std::string>{{"World/Eff/Boss_90001_Charge", kCharge}});
  auto* c = fx.LoadAs<OEff_Boss_90001_Charge>(EEffName::Boss_90001_Charge);
  ASSERT_NE(c, nullptr);
  c->SetTime(2.5f);
  c->OnPlay();
  // The end time is what brings in the closing shrink: with 2.5 it runs from 2.4 to 2.5 s. The
  // next test leaves it out and the size holds.
  c->SetEndTime(2.5f);
  auto sx = [](const engine::Ref<engine::Object>& o) { return o->LocalScale().x; };
  fx.StepFrames(3, 0.1f);  // 0.3 s: growth not begun
  EXPECT_NEAR(sx(c->Flame), 1.0f, 1e-5f);
  // At 0.3 s the flicker is sin(3.0), about 0.141, so the glow stands near 0.828.
  EXPECT_NEAR(sx(c->Glow), 0.8f + 0.2f * std::sin(3.0f), 1e-5f);  // flicker sin(10 t)
  EXPECT_NEAR(sx(c->Ring), 2.2f, 1e-5f);
  // Three steps of 0.1 s at 180 degrees a second add 18 degrees each, 54 in all.
  EXPECT_NEAR(c->RingAngle, 3 * 18.0f, 1e-3f) << "180 degrees a second";
  fx.StepFrames(21, 0.1f);  // 2.4 s: grown
  EXPECT_NEAR(sx(c->Flame), 2.0f, 1e-4f);
  // The flicker now runs three times as fast and rides on the grown size of 2, so it swings
  // between 1.2 and 2.0.
  EXPECT_NEAR(sx(c->Glow), 2.0f * (0.8f + 0.2f * std::sin(30.0f * 2.4f)), 1e-3f);  // sin(30 t)
  EXPECT_NEAR(sx(c->Ring), 0.5f, 1e-4f);
  // The angle accumulates, so it is saved here to measure the faster turn over the next step
  // alone: 900 * 0.05 = 45 degrees.
  const float angle = c->RingAngle;
  EXPECT_NEAR(c->Ring->LocalRotation(), -angle, 1e-3f) << "turns clockwise";
  fx.StepFrames(1, 0.05f);  // 2.45 s: halfway through the last 0.1 s
  EXPECT_NEAR(c->RingAngle - angle, 900.0f * 0.05f, 1e-2f) << "900 degrees a second";
  // Half of the last 0.1 s is left, so each part keeps half its grown size: the flame goes from 2
  // to 1 and the ring from 0.5 to 0.25.
  EXPECT_NEAR(sx(c->Flame), 1.0f, 1e-3f);
  EXPECT_NEAR(sx(c->Ring), 0.25f, 1e-3f);
}

TEST(OEff_Boss_90001_Charge, WithoutAnEndTimeKeepsItsSizeUntilItsTimerEnds) {
  EffFixture fx(std::map<std::string, std::string>{{"World/Eff/Boss_90001_Charge", kCharge}});
  auto* c = fx.LoadAs<OEff_Boss_90001_Charge>(EEffName::Boss_90001_Charge);
  c->SetTime(3.0f);
  c->OnPlay();
  // 2.9 s into a timer of 3: the flame is still at its full 2, where the test above had already
  // halved it 0.05 s before its end time.
  fx.StepFrames(29, 0.1f);
  EXPECT_NEAR(c->Flame->LocalScale().x, 2.0f, 1e-4f);
  fx.StepFrames(2, 0.1f);  // ten steps of 0.1 sum to a hair under 1 in floats
  EXPECT_FALSE(c->IsPlay);
}

TEST(OEff_Boss_90001_Warn, ShrinksOverItsWarningTimeThenEnds) {
  EffFixture fx;
  auto* w = fx.LoadAs<OEff_Boss_90001_Warn>(EEffName::Boss_90003_Warn);
  ASSERT_NE(w, nullptr);
  // A start scale other than 1 shows that the shrink multiplies the object's own scale instead of
  // replacing it.
  w->GetObject()->SetLocalScale({2, 2, 2});
  w->SetShrink(1.0f);
  w->OnPlay();
  fx.StepFrames(5, 0.1f);
  // Half way through the warning the factor is 1 - 0.54 * 0.5 = 0.73, so the scale of 2 has come
  // down to 1.46; the shrink heads for 0.46 of the start.
  EXPECT_NEAR(w->GetObject()->LocalScale().x, 2.0f * (1.0f + (0.46f - 1.0f) * 0.5f), 1e-4f);
  fx.StepFrames(5, 0.1f);
  EXPECT_FALSE(w->IsPlay);
  // A warning time of 0 is floored to 0.01 s for the shrink.
  auto* now = fx.LoadAs<OEff_Boss_90001_Warn>(EEffName::Boss_90003_Warn);
  now->SetShrink(0.0f);
  EXPECT_FLOAT_EQ(now->ShrinkTime, 0.01f);
}

// No frames are stepped in this test. Each pose is set directly from a time and a phase, so the
// cases don't depend on one another or on the timer.
TEST(OEff_Boss_90003_Charge, SweepShowsOnlyLateInTheStrike) {
  EffFixture fx;
  auto* c = fx.LoadAs<OEff_Boss_90003_Charge>(EEffName::Boss_90003_Charge);
  ASSERT_NE(c, nullptr);
  c->SetTime(5.0f);
  c->OnPlay();
  engine::Object* sweep = c->GetObject()->Find("Pack_Sweep");
  ASSERT_NE(sweep, nullptr);
  struct Case {
    float t;
    bool isAttack;
    bool sweepOn;
    bool motes;
    // Multiplies StartScale, not 1, because the shipped template may have a scale of its own.
    float factor;  ///< of the scale at play
  };
  // Seconds the growth takes before the strike. The first case is 0.5 / 1.6666666 = 0.3 of the
  // way, and the smooth curve turns that into 0.09 * 2.4 = 0.216.
  const float glow = 1.6666666f;
  const auto smooth = [](float s) { return s * s * (3 - 2 * s); };
  // The attack cases bracket the sweep: off at 0.5, on at 0.95, off again at 1.05. Their factors
  // follow 0.5 + 0.5 t and stop at 1, so 0.95 gives 0.975 and 1.05 gives 1. The motes belong to
  // the charge alone, and not yet at 0.5 s.
  for (const Case k : {Case{0.5f, false, false, false, smooth(0.5f / glow)}, Case{2.3f, false, false, true, 1.0f},
                       Case{0.5f, true, false, false, 0.75f}, Case{0.95f, true, true, false, 0.975f},
                       Case{1.05f, true, false, false, 1.0f}}) {
    c->SetPose(k.t, k.isAttack);
    EXPECT_EQ(sweep->ActiveSelf(), k.sweepOn) << k.t << " " << k.isAttack;
    EXPECT_EQ(c->Motes->ActiveSelf(), k.motes) << k.t << " " << k.isAttack;
    EXPECT_NEAR(c->GetObject()->LocalScale().x, c->StartScale.x * k.factor, 1e-5f) << k.t << " " << k.isAttack;
  }
}

TEST(OEff_Boss_90003_Hit, HalvesPartRiseAndFade) {
  EffFixture fx;
  auto* h = fx.LoadAs<OEff_Boss_90003_Hit>(EEffName::Boss_90003_Hit);
  ASSERT_NE(h, nullptr);
  h->SetTime(0.65f);
  h->OnPlay();
  // The halves are already apart at play, before any frame has run; the later expectations add
  // 0.48 to this offset.
  EXPECT_NEAR(h->Right->GetObject()->LocalPosition().x, 0.31668434f, 1e-6f);
  fx.StepFrames(4, 0.1f);  // past the split time
  EXPECT_NEAR(h->Right->GetObject()->LocalPosition().x, 0.31668434f + 0.48f, 1e-5f);
  // The left half mirrors the right: the same distance with the sign turned, from 0.31668434 out
  // to 0.79668434.
  EXPECT_NEAR(h->Left->GetObject()->LocalPosition().x, -(0.31668434f + 0.48f), 1e-5f);
  EXPECT_NEAR(h->Left->GetObject()->LocalRotation(), 33.0f, 1e-4f);
  EXPECT_NEAR(h->Right->color.a, 0.0f, 1e-6f);
}

TEST(OEff_Boss_90001_FallLand, IsDrawnInToTheBossAndShrinks) {
  EffFixture fx;
  auto* cloud = fx.LoadAs<OEff_Boss_90001_FallLand>(EEffName::Boss_90001_FallLand, {0, 2});
  ASSERT_NE(cloud, nullptr);
  // Longer than the 0.4 s of the pull, so the cloud is still alive when its final pose is read.
  cloud->SetTime(2.0f);
  cloud->OnPlay();
  cloud->StartSuck({0, 4, 0}, 0.4f);
  fx.StepFrames(2, 0.1f);  // halfway: t^2 = 0.25 of the way, scale 1 - 0.8 / 2
  EXPECT_NEAR(cloud->GetPosition().y, 2.5f, 1e-4f);
  EXPECT_NEAR(cloud->GetObject()->LocalScale().x, 0.6f, 1e-4f);
  // Now at 0.5 s, past the 0.4 s given to the pull. The pose holds at its end instead of
  // overshooting: exactly at the target, at a scale of 1 - 0.8 = 0.2.
  fx.StepFrames(3, 0.1f);
  EXPECT_NEAR(cloud->GetPosition().y, 4.0f, 1e-4f);
  EXPECT_NEAR(cloud->GetObject()->LocalScale().x, 0.2f, 1e-4f);
}

TEST(OEff_Boss_90002_TalismanRing, ShowsOnlyBetweenItsFadeFrames) {
  EffFixture fx;
  auto* ring = fx.LoadAs<OEff_Boss_90002_TalismanRing>(EEffName::Boss_90002_TalismanRing);
  ASSERT_NE(ring, nullptr);
  ring->SetTime(2.0f);
  ring->OnPlay();
  struct Case {
    float frame;
    float alpha;
  };
  // Times are written as animation frames, 30 to the second. The first and last cases lie 0.1 of a
  // frame outside the visible span, where the alpha must be exactly clear.
  for (const Case c : {Case{8.9f, 0.0f}, Case{14.0f, 0.5f}, Case{25.0f, 1.0f}, Case{42.1f, 0.0f}}) {
    ring->SetAttackTime(c.frame / 30.0f);
    EXPECT_NEAR(ring->Papers[0]->color.a, c.alpha, 1e-4f) << c.frame;
    // The circle shares the papers' fade but peaks at 0.68, so half fade leaves it at 0.34.
    EXPECT_NEAR(ring->Circle->color.a, 0.68f * c.alpha, 1e-4f) << c.frame;
  }
  // Paper 0 at frame 9 stands at angle 0: on the ellipse's right end, at the lower height.
  ring->SetAttackTime(9.0f / 30.0f);
  EXPECT_NEAR(ring->Papers[0]->GetObject()->LocalPosition().x, 0.32f, 1e-5f);
  // Half way between the two heights 0.095 and 0.133, which is 0.114.
  EXPECT_NEAR(ring->Papers[0]->GetObject()->LocalScale().y, 0.095f + 0.5f * (0.133f - 0.095f), 1e-5f);
}

}  // namespace
// ---------------------------------------------------------------------------------------------
// The seal boss's print and seal
// ---------------------------------------------------------------------------------------------

TEST(OEff_Boss_90007_Print, TheShadowDiscIsBuiltOnceAndItsAlphaFallsOffToTheRim) {
  // The disc is one centre vertex followed by 12 rings of 48, so vertex 1 + 48 * ring + segment
  // addresses any point on it, rings counted from 0. The test also follows the mesh through a
  // return to the pool.
  EffFixture fx;
  auto* p = fx.LoadAs<OEff_Boss_90007_Print>(EEffName::Boss_90007_Warn);
  ASSERT_NE(p, nullptr);
  p->PrepareShadow();
  ASSERT_NE(p->Shadow.Get(), nullptr);
  // Held for the rest of the test, so that the comparisons further down can tell this very mesh
  // from a rebuilt one with equal contents.
  const auto mesh = p->ShadowMesh;
  ASSERT_TRUE(mesh);
  // 1 + 12 * 48 = 577.
  EXPECT_EQ(mesh->vertices.size(), 577u);
  // Counts indices, not triangles: the fan at the centre takes 48 * 3 = 144 and the 11 bands
  // between rings 11 * 48 * 6 = 3168, together 3312.
  EXPECT_EQ(mesh->triangles.size(), 3312u);
  EXPECT_TRUE(mesh->IsValid());
  EXPECT_FALSE(p->Ink->Enabled()) << "the disc draws in the ink's place";
  // The outer ring is the ellipse inscribed in the sprite: half its size on each axis.
  const engine::Vec2 s = p->Ink->DrawnSize();
  // Ring 11 is the outermost. Segment 0 lies on the x axis and segment 12, a quarter of 48, on the
  // y axis, so these two vertices give the half extents.
  EXPECT_NEAR(mesh->vertices[1 + 48 * 11].x, s.x * 0.5f, 1e-5f);
  EXPECT_NEAR(mesh->vertices[1 + 48 * 11 + 12].y, s.y * 0.5f, 1e-5f);
  // The address of the colour array. Were SetAlpha to put a new array in its place, the address
  // compared below would change.
  const engine::render::Color* storage = mesh->colors.data();
  p->SetAlpha(0.8f);
  EXPECT_EQ(mesh->colors.data(), storage) << "colours rewritten in place";
  EXPECT_FLOAT_EQ(mesh->colors[0].a, 0.8f) << "full alpha at the centre";
  // Ring index 5 is the sixth of 12, so its radius is 0.5 and its square 0.25. The alpha is 0.8 *
  // 0.75^2.6, about 0.379; at the rim the squared radius is 1 and nothing is left.
  EXPECT_NEAR(mesh->colors[1 + 48 * 5 + 7].a, 0.8f * std::pow(1.0f - 0.25f, 2.6f), 1e-6f) << "ring 6";
  EXPECT_FLOAT_EQ(mesh->colors[1 + 48 * 11 + 30].a, 0.0f) << "clear at the rim";
  p->PrepareShadow();
  EXPECT_EQ(p->ShadowMesh, mesh) << "built once";
  // Back from the pool it keeps its disc.
  p->Remove();
  auto* again = fx.LoadAs<OEff_Boss_90007_Print>(EEffName::Boss_90007_Warn);
  // The rest of the test means something only if the pool hands back the same object, so this is
  // asserted first.
  ASSERT_EQ(again, p);
  again->PrepareShadow();
  EXPECT_EQ(again->ShadowMesh, mesh);
}

TEST(OEff_Boss_90007_Print, AMarkPulsesInTurnAndFadesOutSmoothly) {
  EffFixture fx;
  auto* m = fx.LoadAs<OEff_Boss_90007_Print>(EEffName::Boss_90007_SealMark);
  ASSERT_NE(m, nullptr);
  // The fade runs from 0.3 s to 0.78 s, and the mark's life ends with it. That puts the half-faded
  // moment at 0.54 s.
  m->SetFade(0.3f, 0.78f);
  m->OnPlay();
  EXPECT_FALSE(m->Pack_Pulse1->ActiveSelf());
  fx.StepFrames(15, 0.01f);  // 0.15 s
  EXPECT_TRUE(m->Pack_Pulse3->ActiveSelf()) << "the third pulse comes first, at 0.1333 s";
  EXPECT_FALSE(m->Pack_Pulse1->ActiveSelf());
  fx.StepFrames(10, 0.01f);  // 0.25 s
  EXPECT_TRUE(m->Pack_Pulse1->ActiveSelf());
  EXPECT_FALSE(m->Pack_Pulse2->ActiveSelf());
  // At 0.25 s the fade has not begun, so the ink is still at full alpha.
  EXPECT_FLOAT_EQ(m->Ink->color.a, 1.0f);
  fx.StepFrames(29, 0.01f);  // 0.54 s: half way through the fade
  EXPECT_TRUE(m->Pack_Pulse2->ActiveSelf());
  EXPECT_NEAR(m->Ink->color.a, 0.5f, 1e-3f);
  // 0.79 s in all, one step beyond the end of the fade.
  fx.StepFrames(25, 0.01f);
  EXPECT_FALSE(m->IsPlay) << "gone at its life";
}

// Drives the drop and the lift by setting their times directly, so each pose is exact and no frame
// is stepped. The order matters: the drop has to reach its impact before the lift poses are read,
// and the last lift pose ends the seal.
TEST(OEff_Boss_90007_Seal, FallsFromAboveTheScreenLandsAt07AndLiftsAway) {
  EffFixture fx;
  auto* seal = fx.LoadAs<OEff_Boss_90007_Seal>(EEffName::Boss_90007_Atk);
  ASSERT_NE(seal, nullptr);
  const engine::Vec3 roof{0.5f, 1.8f, 0.0f};
  seal->StartDrop(roof, {2, 2, 2}, 1.4333334f);
  // The seal starts above the camera area by 0.2572, scaled by the boss's 2 like the other lengths
  // here.
  const float top = fx.map->GetCamArea().y + 0.2572f * 2.0f;
  EXPECT_NEAR(seal->GetPosition().y, top, 1e-5f);
  // The shadow is a print effect that StartDrop has loaded and set playing. The seal holds it
  // through WarnEff until the landing.
  OEff_Boss_90007_Print* shadow = seal->WarnEff.Get();
  ASSERT_NE(shadow, nullptr);
  ASSERT_TRUE(shadow->IsPlay);
  const engine::Vec2 s = shadow->Ink->DrawnSize();
  // The shadow's scale is relative to its sprite, so multiplying by the drawn size gives the real
  // extent, whatever size the shipped sprite has.
  const auto shadowSize = [&] { return engine::Vec2{shadow->GetObject()->LocalScale().x * s.x, shadow->GetObject()->LocalScale().y * s.y}; };
  // Time 0: the shadow's starting size (times the boss's scale 2) under the roof.
  EXPECT_NEAR(shadowSize().x, 0.286f * 2, 1e-4f);
  EXPECT_NEAR(shadowSize().y, 0.095f * 2, 1e-4f);
  EXPECT_NEAR(shadow->GetPosition().y, roof.y - 0.162f * 2, 1e-5f);
  EXPECT_NEAR(shadow->Ink->color.a, 0.333f, 1e-5f);
  EXPECT_FALSE(seal->Seal->visible) << "hidden until it starts to fall";

  struct Pose {
    float t;
    bool landed;
    bool visible;
    bool streaks;
  };
  // The seal becomes visible between 0.2 and 0.3 s and the streaks between 0.3 and 0.5 s. At 0.69
  // s it must still report that it has not landed.
  for (const Pose& p : {Pose{0.2f, false, false, false}, Pose{0.3f, false, true, false}, Pose{0.5f, false, true, true},
                        Pose{0.69f, false, true, true}}) {
    EXPECT_EQ(seal->SetDropTime(p.t), p.landed) << p.t;
    EXPECT_EQ(seal->Seal->visible, p.visible) << p.t;
    EXPECT_EQ(seal->Pack_Fall[0]->ActiveSelf(), p.streaks) << p.t;
  }
  // At 0.5: x = 0.5, x1 = 0.5 - 0.25 * 0.16, g = 0.0625, x2 = x1 + (g - x1) * 0.5.
  seal->SetDropTime(0.5f);
  const float x1 = 0.5f - 0.25f * 0.16f;
  // With x1 = 0.46 this gives 0.46 - 0.3975 * 0.5 = 0.26125: half way through, the seal has
  // covered about a quarter of the fall, so most of it comes late.
  const float x2 = x1 + (0.0625f - x1) * 0.5f;
  EXPECT_NEAR(seal->GetPosition().y, top + (roof.y - top) * x2, 1e-4f);
  const float p5 = 0.5f / 0.7f;
  // The shadow grows on a mix of a cubic and a straight line. At 0.5 / 0.7 = 0.714 the mix is
  // about 0.574, so the width is about 0.68, times the boss's scale 2.
  const float u = 0.4f * p5 * p5 * p5 + 0.6f * p5;
  EXPECT_NEAR(shadowSize().x, (0.286f + (0.972f - 0.286f) * u) * 2, 1e-4f);
  // Lands at the impact: on the roof, the shadow gone.
  EXPECT_TRUE(seal->SetDropTime(0.7f));
  // The impact is at 0.7 s exactly, and the call that reaches it does the whole landing: it
  // returns true, places the seal on the roof, removes the shadow, clears WarnEff and switches the
  // streaks off.
  EXPECT_LT(engine::Vec3::Distance(seal->GetPosition(), roof), 1e-5f);
  EXPECT_FALSE(shadow->IsPlay);
  EXPECT_EQ(seal->WarnEff.Get(), nullptr);
  EXPECT_FALSE(seal->Pack_Fall[0]->ActiveSelf());
  // The squash: a quarter into the hold the seal is widest and flattest.
  seal->SetLiftTime(0.725f);
  // The squash factors apply to this scale, so the expectations hold whatever scale the template
  // and the boss give it. The hold runs from 0.7 to 0.8 s, which makes 0.725 its quarter point.
  const engine::Vec3 rest = seal->RestScale;
  EXPECT_NEAR(seal->GetObject()->LocalScale().x, (1 + 0.75f * 0.23f) * rest.x, 1e-4f);
  EXPECT_NEAR(seal->GetObject()->LocalScale().y, (1 - 0.23f) * rest.y, 1e-4f);
  // Three quarters into it: the shallower stretch, and the bounce.
  seal->SetLiftTime(0.775f);
  // The stretch is 0.48 of the squash: 1 + 0.1104, against 1 - 0.23 before.
  EXPECT_NEAR(seal->GetObject()->LocalScale().y, (1 + 0.23f * 0.48f) * rest.y, 1e-4f);
  // The bounce occupies the last two thirds of the hold, so r runs from 0 to 1 over them. Here r =
  // 0.625, and (1 - r) r * 4 = 0.9375 of a peak of 0.2 lifts the seal by 0.1875.
  const float r = (0.75f - 0.333333f) * 1.5f;
  EXPECT_NEAR(seal->GetPosition().y, roof.y + (1 - r) * r * 2 * 0.1f * 4, 1e-4f);
  // Half way through the lift it has risen half way and is half clear; at its end it is gone.
  seal->SetLiftTime(0.8f + 0.13333334f / 2);
  // The full lift is 0.162 times the boss's scale 2, so half way is 0.162 above the roof.
  EXPECT_NEAR(seal->GetPosition().y, roof.y + 0.5f * 2 * 0.162f, 1e-4f);
  EXPECT_NEAR(seal->Seal->color.a, 0.5f, 1e-4f);
  EXPECT_TRUE(seal->IsPlay);
  // The lift ends at 0.8 + 0.13333334 s, so 0.94 lies just beyond it.
  seal->SetLiftTime(0.94f);
  EXPECT_FALSE(seal->IsPlay);
  // An empty string is the result that reports no inconsistency; the seal and its shadow have both
  // gone by now.
  EXPECT_EQ(fx.map->ValidatePools(), "");
}

// ---------------------------------------------------------------------------------------------
// The breath boss's charge and wave
// ---------------------------------------------------------------------------------------------

TEST(OEff_Boss_90008_Charge, DrawsStaffAndIdolTogetherThenSplitsAndShrinksAway) {
  EffFixture fx;
  auto* c = fx.LoadAs<OEff_Boss_90008_Charge>(EEffName::Boss_90008_Charge);
  ASSERT_NE(c, nullptr);
  // Copied before play so that the expected positions come from the shipped keys and not from
  // numbers repeated here.
  const auto gems = c->Gems;
  // Saved before anything repaints the lights: the split turns them gold, and the end of the test
  // compares with this colour.
  const engine::render::Color gem0 = c->SplitLights[0]->color;
  c->SetTime(5.0f);
  c->OnPlay();
  EXPECT_FLOAT_EQ(c->Staff->LocalScale().x, 0.0f) << "hidden at play";
  // Arguments are the base position, the time and the time L at which the two parts are joined.
  // With L at 2.4 s, 0.5 s is still too early for anything to show.
  c->SetPose({1, 2, 0}, 0.5f, 2.4f, {}, {});
  EXPECT_FLOAT_EQ(c->Staff->LocalScale().x, 0.0f) << "nothing before the join starts";
  // At t = L both rest on the last gem key; joined, the idol and link are gone.
  c->SetPose({1, 2, 0}, 2.4f, 2.4f, {0.5f, 3, 0}, {1.5f, 3, 0});
  EXPECT_NEAR(c->Staff->LocalPosition().x, gems.back().x, 1e-5f);
  EXPECT_NEAR(c->Staff->LocalPosition().y, gems.back().y, 1e-5f);
  // The joined staff pulses around 1: sin(28.8) is about -0.50, so the scale is near 0.85.
  EXPECT_NEAR(c->Staff->LocalScale().x, 1.0f + 0.3f * std::sin(12.0f * 2.4f), 1e-5f);
  EXPECT_FLOAT_EQ(c->Idol->LocalScale().x, 0.0f);
  EXPECT_TRUE(c->Halo->visible) << "the halo shows from 2.13 s";
  // 2.4 s is the middle of the halo's span from 2.1333 to 2.6667 s, so the expected alpha is 0.5.
  EXPECT_NEAR(c->Halo->color.a, 1.0f - (2.4f - 2.1333334f) / (2.6666667f - 2.1333334f), 1e-4f);
  EXPECT_FLOAT_EQ(c->LeftEye->LocalScale().x, 0.0f) << "the eyes open from 3.2 s";
  // Half way between two keys before the join: the link spans staff to idol.
  const float L = 4.0f, t = 1.0f;  // f = 0.25 * 4 = 1: the second key exactly
  c->SetPose({1, 2, 0}, t, L, {}, {});
  const auto& k = gems[1];
  // A key holds the staff's place in x and y and the idol's in z and w. The link's length is the
  // distance between them.
  EXPECT_NEAR(c->Link->LocalScale().x, std::hypot(k.z - k.x, k.w - k.y), 1e-5f);
  // The left eye pops up at 2.5 times and settles by 3.5333 s.
  c->SetPose({1, 2, 0}, 3.2f, 4.0f, {0.5f, 3, 0}, {});
  EXPECT_NEAR(c->LeftEye->LocalScale().x, 2.5f, 1e-5f);
  c->SetPose({1, 2, 0}, 3.6f, 4.0f, {0.5f, 3, 0}, {});
  EXPECT_NEAR(c->LeftEye->LocalScale().x, 1.0f, 1e-5f);
  // The split: gold, flying apart by (2 - r) r, shrinking by 1 - r.
  c->SetSplitPose({1, 2, 0}, 0.5f);
  EXPECT_EQ(c->SplitLights[0]->color, c->SplitGold);
  // At r = 0.5 the spread is 1.5 * 0.5 = 0.75 of 0.41, to the left for the staff, while its scale
  // is half of 4.5, or 2.25.
  EXPECT_NEAR(c->Staff->LocalPosition().x, -0.41f * 0.75f, 1e-5f);
  EXPECT_NEAR(c->Staff->LocalScale().x, 0.5f * 4.5f, 1e-5f);
  // A shrink over 0.1 s takes every part to nothing and ends it.
  c->Shrink(0.1f);
  // Five steps of 0.02 s add up to the 0.1 s of the shrink.
  fx.StepFrames(5, 0.02f);
  EXPECT_FALSE(c->IsPlay);
  // Back from the pool, its split lights have their own colours again.
  auto* again = fx.LoadAs<OEff_Boss_90008_Charge>(EEffName::Boss_90008_Charge);
  ASSERT_EQ(again, c);
  again->OnPlay();
  EXPECT_EQ(again->SplitLights[0]->color, gem0);
}

TEST(OEff_Boss_90008_Wave, StartsPartWayWhenLateStretchesFromTheMouthAndBreathesAtMost15Times) {
  EffFixture fx;
  const engine::Vec3 mouth{0, 6, 0}, roof{0, 1.8f, 0};
  struct Case {
    float remaining;
    float startY;
  };
  // Remaining time equal to the whole flight starts the wave at the mouth, y = 6. Half the time
  // left starts it half way down the 4.2 to the roof, at 3.9.
  for (const Case& c : {Case{0.2333333f, 6.0f}, Case{0.2333333f / 2, 6.0f - 4.2f / 2}}) {
    auto* w = fx.LoadAs<OEff_Boss_90008_Wave>(EEffName::Boss_90008_Atk);
    ASSERT_NE(w, nullptr);
    w->SetMoveType_Pos(roof);
    w->SetWave(nullptr, mouth, roof, 0.2333333f, c.remaining);
    EXPECT_NEAR(w->GetPosition().y, c.startY, 1e-4f) << c.remaining;
    // Both cases come out near 18 units a second: a late wave keeps the normal speed over the
    // shorter way. The 0.00001 taken off the time makes it arrive a hair early.
    EXPECT_NEAR(w->GetSpeed(), (c.startY - roof.y) / (c.remaining - 0.00001f), 1e-2f);
    // With the mouth kept, its length is the distance travelled (no source: no rise).
    EXPECT_NEAR(w->GetObject()->LocalScale().y, 6.0f - c.startY, 1e-4f);
    // Each case gives its wave back before the next load, so no earlier wave is left in play.
    w->Remove();
  }
  auto* w = fx.LoadAs<OEff_Boss_90008_Wave>(EEffName::Boss_90008_Atk);
  w->SetMoveType_Pos(roof);
  w->SetWave(nullptr, mouth, roof, 0.2333333f, 0.2333333f);
  int emitted = 0;
  w->OnPlay();
  // The flight of 0.2333 s takes about 47 steps of 0.005; the cap of 60 keeps a wave that never
  // ends from hanging the test.
  for (int i = 0; i < 60 && w->IsPlay; ++i) {
    fx.StepFrames(1, 0.005f);
    // Read after each step, including the one in which the wave ends, so the last emission is not
    // missed.
    emitted = w->LastEmission;
  }
  EXPECT_GE(emitted, 12) << "it breathes all the way down";
  EXPECT_LE(emitted, 14) << "emission steps 0 to 14 at most";
  // It ends within one step of the roof, nearly at its full width (the boss puts it on the roof).
  EXPECT_FALSE(w->IsPlay);
  // The full width is 2.55 * 0.72 * 4.2, about 7.71. The lower bound allows the last step to stop
  // up to 5% short of it.
  EXPECT_GT(w->GetObject()->LocalScale().x, 0.95f * 2.55f * 0.72f * 4.2f);
  EXPECT_LE(w->GetObject()->LocalScale().x, 2.55f * 0.72f * 4.2f);
}

}  // namespace bunker_test

namespace bunker_test {
namespace {

// Follows one troop through its whole life: gathering by poses set directly, then the rush by real
// frames, the hit, the after phase and its end. Formation index 0 is the leader, 1 and 2 the next
// pair, 3 and 4 the rear pair; odd indices stand left.
TEST(OEff_Boss_90004_Troop, GathersRushesInFourStridesAndClosesUpAfterTheHit) {
  EffFixture fx;
  auto* t = fx.LoadAs<OEff_Boss_90004_Troop>(EEffName::Boss_90004_Troop, {0.0f, 9.83f, 0.0f});
  ASSERT_NE(t, nullptr);
  t->OnPlay();
  // Multiplying by Unit turns a local position back into the formation's own measure, in which the
  // expected offsets are written.
  auto lx = [&](int i) { return t->Formation[i].Root->LocalPosition().x * t->Unit; };
  auto sy = [&](int i) { return t->Formation[i].Root->LocalScale().y; };
  // Gathering: the rear pair starts at 45% height at 2.4666667 s, the leader 0.4 s later.
  t->Gather({0.0f, 9.83f, 0.0f}, 2.4666667f);
  EXPECT_NEAR(t->GetPosition().y, 10.0f, 1e-5f) << "formed Rear above the boss";
  // The rear soldiers are drawn at 0.79 of the leader's size, so 45% of their height is 0.3555.
  EXPECT_NEAR(sy(3), (1.0f - 0.21f) * 0.45f, 1e-5f);
  EXPECT_NEAR(sy(0), 0.45f, 1e-5f) << "the leader not yet";
  EXPECT_NEAR(lx(0), 0.0f, 1e-5f);
  EXPECT_NEAR(lx(1), -78.0f, 1e-3f);
  EXPECT_NEAR(lx(4), 127.0f, 1e-3f);

  fx.bunker->HP = 1000.0f;  // a living bunker
  int hits = 0;
  float rushTime = 0.0f;
  // Returns the point of contact and writes the rush's duration to rushTime by reference. The
  // callback adds to hits for this bunker alone, so a report naming another target would leave the
  // count at 0.
  const engine::Vec3 contact = t->Rush(
      fx.bunker, [&](OEff_Boss_90004_Troop*, BattleObjBase* b, engine::Vec3) { hits += b == fx.bunker ? 1 : 0; }, rushTime);
  EXPECT_FLOAT_EQ(rushTime, 1.0f);
  EXPECT_NEAR(contact.y, 1.8f, 1e-4f) << "the bunker's top edge below the troop";
  // Sixteen steps of 1/60 s are 0.267 s, or 8 frames at 30 to the second. The gathering offsets of
  // 78 and 127 have widened to 102 and 148.
  fx.StepFrames(16, 1.0f / 60.0f);  // frame 8: the wedge has opened
  EXPECT_NEAR(lx(1), -102.0f, 0.05f);
  EXPECT_NEAR(lx(2), 102.0f, 0.05f);
  EXPECT_NEAR(lx(3), -148.0f, 0.05f);
  EXPECT_NEAR(lx(0), 0.0f, 1e-5f) << "the leader keeps to the centre line";
  EXPECT_EQ(hits, 0);
  // 44 steps of the one-second rush are left, so a limit of 60 is enough to reach the hit.
  ASSERT_TRUE(fx.StepUntil([&] { return hits > 0; }, 60));
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(t->IsPlay) << "it stays for the after phase";
  EXPECT_FLOAT_EQ(t->GetAfter(), 0.0f);
  fx.StepFrames(2, 1.0f / 60.0f);  // frame 31: closed up
  EXPECT_NEAR(t->GetAfter(), 1.0f, 1e-4f);
  // From 102 and 148 in the wedge, the pairs have closed to 49 and 95, one animation frame after
  // the hit.
  EXPECT_NEAR(lx(2), 49.0f, 1e-3f);
  EXPECT_NEAR(lx(4), 95.0f, 1e-3f);
  int puffs = 0;
  for (std::size_t i = 0; i < t->Formation.size(); ++i) {
    puffs += t->Formation[i].Earth->system.ParticleCount();
    // The ceiling applies to each soldier's own emitter, not to the troop as a whole.
    EXPECT_LE(t->Formation[i].Earth->system.ParticleCount(), 8) << i;
  }
  EXPECT_GT(puffs, 0);
  ASSERT_TRUE(fx.StepUntil([&] { return !t->IsPlay; }, 60));
  // Checked again at the very end, because the after phase goes on stepping and must not report
  // the hit twice.
  EXPECT_EQ(hits, 1);
  for (std::size_t i = 0; i < t->Formation.size(); ++i) {
    EXPECT_EQ(t->Formation[i].Step, 4) << "each soldier kicks its dust once, on the fourth stride: " << i;
  }
  EXPECT_EQ(fx.map->ValidatePools(), "");
}

// The troop is removed 10 steps in, about 0.17 s into a rush whose hit comes after 1 s.
TEST(OEff_Boss_90004_Troop, ARemovalOutsideAMovementStepEndsItWithoutAHit) {
  EffFixture fx;
  auto* t = fx.LoadAs<OEff_Boss_90004_Troop>(EEffName::Boss_90004_Troop, {0.0f, 9.0f, 0.0f});
  t->OnPlay();
  fx.bunker->HP = 1000.0f;
  int hits = 0;
  float rushTime = 0.0f;
  t->Rush(fx.bunker, [&](OEff_Boss_90004_Troop*, BattleObjBase*, engine::Vec3) { ++hits; }, rushTime);
  fx.StepFrames(10, 1.0f / 60.0f);
  t->Remove();
  EXPECT_FALSE(t->IsPlay);
  // 1.5 s more, well beyond the moment of the hit, so a callback left pending would have fired by
  // now.
  fx.StepFrames(90, 1.0f / 60.0f);
  EXPECT_EQ(hits, 0);
}

}  // namespace
TEST(OEff_Boss_90005_Charge, LightsGrowThroughTheCastFlareWithTheRoarAndBurstWithTheStrike) {
  EffFixture fx;
  auto* c = fx.LoadAs<OEff_Boss_90005_Charge>(EEffName::Boss_90005_Charge);
  ASSERT_NE(c, nullptr);
  c->SetTime(3.0f);
  c->OnPlay();
  for (const auto& l : c->Lights) EXPECT_FLOAT_EQ(l->LocalScale().y, 0.0f) << "hidden at play";
  // The cast has no flag of its own: SetPose takes one for the roar and one for the strike, and
  // the cast is both false.
  enum Phase { Cast, Roar, Strike };
  struct Pose {
    Phase phase;
    float t;
    float jets01, jets23, chest, eyes;  // light sizes worked out by hand
  };
  const float slam = 0.53333336f;
  // Most times sit half way along a ramp so the sizes can be followed by hand. In the roar at 0.75
  // s, half of the fall from 0.3333 to 1.1667 s is done and 1.3 becomes 0.65; in the strike at
  // 0.1666667 s, half of the fall from 1.52 leaves 0.76.
  const Pose poses[] = {
      // The cast of a 2.4 s animation: jets 2-3 from 1 s, 0-1 from 1.3 s, the chest from 2 s.
      {Cast, 1.15f, 0.0f, 0.15f / 1.4f, 0.0f, 0.0f},
      {Cast, 2.4f, 1.0f, 1.0f, 0.4f / 1.2666667f, 0.0f},
      // The roar: jets 1.3 x rise (0.1333-0.3333 s) and fall (to 1.1667 s); the glow 0.1-0.3333-0.9333 s.
      {Roar, 0.2166667f, 1.3f * 0.4166667f, 1.3f * 0.4166667f, 0.5f, 0.5f},
      {Roar, 0.75f, 0.65f, 0.65f, 1.0f - 0.4166667f / 0.6f, 1.0f - 0.4166667f / 0.6f},
      // The strike: the jets burst from 1 to 1.52 by 0.0667 s without a jump, gone at 0.2667 s;
      // the chest and eyes fade from the slam (0.5333 s) to 1.2333 s.
      {Strike, 0.0333333f, 1.26f, 1.26f, 1.0f, 1.0f},
      {Strike, 0.0666667f, 1.52f, 1.52f, 1.0f, 1.0f},
      {Strike, 0.1666667f, 0.76f, 0.76f, 1.0f, 1.0f},
      {Strike, 0.8833333f, 0.0f, 0.0f, 0.5f, 0.5f},
  };
  std::vector<engine::Vec3> at;
  // Each light gets its own x, so a light that took a neighbour's position would show in the last
  // check of the loop.
  for (int i = 0; i < 7; ++i) at.push_back({static_cast<float>(i), 1.0f, 0.0f});
  for (const Pose& p : poses) {
    c->SetPose(at, p.t, 2.4f, p.phase == Roar, p.phase == Strike, slam);
    // Spreads the four columns over the seven lights in index order: two pairs of jets, the chest,
    // then both eyes.
    const float want[7] = {p.jets01, p.jets01, p.jets23, p.jets23, p.chest, p.eyes, p.eyes};
    for (int i = 0; i < 7; ++i) {
      const engine::Vec3 s = c->Lights[i]->LocalScale();
      EXPECT_NEAR(s.y, want[i], 1e-4f) << "light " << i << " phase " << p.phase << " at " << p.t;
      // Jets are drawn out along y: their width is the square root of their length, so a length of
      // 0.107 is about 0.327 wide. The chest and eyes scale evenly.
      EXPECT_NEAR(s.x, i <= 3 ? std::sqrt(want[i]) : want[i], 1e-4f) << "light " << i << " at " << p.t;
      EXPECT_NEAR(c->Lights[i]->Position().x, static_cast<float>(i), 1e-5f);
    }
  }
}

TEST(OEff_Boss_90006_Charge, ThreePuffsRiseAThirdOfACycleApartAndVanishAtBothEnds) {
  EffFixture fx;
  auto* c = fx.LoadAs<OEff_Boss_90006_Charge>(EEffName::Boss_90006_Charge, {0, 2, 0});
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Puffs.size(), 3u);
  c->SetTime(5.0f);
  c->OnPlay();
  const engine::Vec3 basket{1, 0, 0};
  c->SetSteam(basket, 0.3f);  // before SteamTime: hidden
  for (const auto& p : c->Puffs) EXPECT_FLOAT_EQ(p->LocalScale().x, 0.0f);
  // At t = 0.9 s (one cycle) puff i is at c = i / 3: 0 (at the basket, unseen), 1/3 and 2/3.
  c->SetSteam(basket, 0.9f);
  // A puff's size follows a half sine over its cycle, which is nothing at both ends. sin(60
  // degrees) is 0.866, the same at one third and at two thirds.
  const float third = std::sin(3.14159265f / 3.0f);
  EXPECT_NEAR(c->Puffs[0]->LocalScale().x, 0.0f, 1e-5f);
  // The puff also thins as it rises: 0.866 * 0.82 is about 0.71 here, and 0.866 * 0.64 about 0.55
  // for the next one.
  EXPECT_NEAR(c->Puffs[1]->LocalScale().x, third * (1.0f - 0.54f / 3.0f), 1e-4f);
  EXPECT_NEAR(c->Puffs[2]->LocalScale().x, third * (1.0f - 0.54f * 2.0f / 3.0f), 1e-4f);
  EXPECT_NEAR(c->Puffs[0]->Position().x, 1.0f, 1e-4f) << "puff 0 sits on the basket";
  // The puff travels from the basket at x = 1 towards the charge at x = 0, so a third of the way
  // is 0.667, plus a small sideways sway.
  EXPECT_NEAR(c->Puffs[1]->Position().x, 1.0f - 1.0f / 3.0f + 0.036f * std::sin(2.0f * 3.14159265f / 3.0f + 1.0f), 1e-4f);
  // The rise is a third of the 2 units up to the charge, plus an arch that is highest in mid
  // cycle: 0.667 + 0.157.
  EXPECT_NEAR(c->Puffs[1]->Position().y, 2.0f / 3.0f + 0.181f * third, 1e-4f);
  c->SetSteam(basket, 5.0f);  // past SteamTime
  for (const auto& p : c->Puffs) EXPECT_FLOAT_EQ(p->LocalScale().x, 0.0f);
}

TEST(OEff_Boss_90006_Atk, AShortShotGrowsOnlyFromItsDriveNearContactAndNeverShrinks) {
  EffFixture fx;
  auto* a = fx.LoadAs<OEff_Boss_90006_Atk>(EEffName::Boss_90006_Atk, {0, 5, 0});
  ASSERT_NE(a, nullptr);
  a->SetSpeed(15.0f);
  // Contact, target and mouth are all in place before OnPlay, which already gives the dumpling its
  // first shape.
  a->Contact = {0, 3, 0};  // 2 away, short of GrowDistance 3.1
  a->SetTarget(a->Contact);
  a->Mouth = {0, 5, 0};
  a->OnPlay();
  EXPECT_TRUE(a->Dumpling->GetObject()->ActiveSelf()) << "shown from its first shape";
  // A flight shorter than the grow distance is measured against 3.1 all the same, which is why
  // progress can reach no more than 2 / 3.1, about 0.645.
  EXPECT_NEAR(a->FlightDistance, 3.1f, 1e-6f);
  float size = a->Dumpling->GetObject()->LocalScale().x;
  bool landed = false;
  // The callback writes to a local by reference, so it is good only within this test. It is what
  // stops the loop below, which gives up after 30 steps.
  a->SetMoveEndCB([&](OEff*) { landed = true; });
  for (int i = 0; i < 30 && !landed; ++i) {
    fx.Step();
    const float now = a->Dumpling->GetObject()->LocalScale().x;
    EXPECT_GE(now, size - 1e-6f) << "never shrinks back";
    size = now;
  }
  ASSERT_TRUE(landed);
  EXPECT_LE(a->Progress, 2.0f / 3.1f + 1e-4f) << "a short flight never reaches full progress";
  EXPECT_NEAR(a->Drive, 1.0f, 1e-4f) << "at contact the drive is full";
  const float d = std::pow(1.0f - a->Progress, 5.0f);
  // With progress near 0.645, d is about 0.006 and p = 0.22 + 0.288 + 0.316, about 0.82. The size
  // then comes to about 1.30 between the bounds 0.3036 and 1.518.
  const float p = std::clamp(0.22f + (1.0f - d) * 0.29f + a->Progress * 0.49f, 0.0f, 1.0f);
  EXPECT_NEAR(size, 0.22f * 1.38f + (1.15f * 1.32f - 0.22f * 1.38f) * p, 1e-3f);
  EXPECT_NE(a->GetObject()->Find("Pack_1_Circle_Burst"), nullptr);
  EXPECT_NEAR(a->Flash->Position().y, 5.0f, 1e-5f) << "the flash stays at the mouth";
}

TEST(OEff_Boss_90010_Charge, RisesAndFallsWithTheRoarAndGrowsThroughTheCast) {
  EffFixture fx;
  auto* c = fx.LoadAs<OEff_Boss_90010_Charge>(EEffName::Boss_90010_Charge);
  ASSERT_NE(c, nullptr);
  c->SetTime(3.0f);
  c->OnPlay();
  EXPECT_FLOAT_EQ(c->GetObject()->LocalScale().x, 0.0f);
  struct Pose {
    float t;
    bool roaring;
    float a;
  };
  // The roar rises to full at 0.2 s and falls to nothing at 1.0667 s. At 0.6 s it has lost 0.4 /
  // 0.8667 of its size, leaving about 0.54.
  const float fall = 1.0f - (0.6f - 0.2f) / (1.0666667f - 0.2f);
  for (const Pose& p : {Pose{0.1f, true, 0.5f}, Pose{0.2f, true, 1.0f}, Pose{0.6f, true, fall}, Pose{1.0666667f, true, 0.0f},
                        Pose{0.3f, false, 0.5f}, Pose{2.0f, false, 1.0f}}) {
    c->SetPose({1, 2, 0}, {2, 2, 2}, p.t, p.roaring);
    // The scale passed to SetPose is multiplied by the factor, so a half-grown pose of a boss at
    // scale 2 reads 1.
    EXPECT_NEAR(c->GetObject()->LocalScale().x, 2.0f * p.a, 1e-5f) << p.t << (p.roaring ? " roaring" : " casting");
  }
  c->Shrink(0.1f);
  // 0.12 s, one step more than the shrink needs, so rounding in the summed steps can't leave it
  // playing.
  fx.StepFrames(6, 0.02f);
  EXPECT_FALSE(c->IsPlay);
}

}  // namespace bunker_test
