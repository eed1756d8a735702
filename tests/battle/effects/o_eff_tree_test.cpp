// The link with branches on the real map: the far end's growing travel step, tick counts across
// target changes, a lost target reported at the next tick, branches that end with their targets,
// and targets ended and reused from the enemy pool while links and branches hold them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/effects/o_eff_tree.h"
#include "battle/enemies/o_enemy.h"
#include "engine/core/object.h"
#include "tests/battle/heroes/hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Mode = OEff_Tree::TargetData::ECntMode;
using EState = OEff_Tree::EState;

namespace {
std::map<std::string, std::string> Tables() {
  return {{"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})}};
}

struct LinkField {
  HeroField f{Tables()};
  engine::Object* start = nullptr;

  LinkField() { start = f.engine.CreateObject("LinkStart"); }

  /// A playing link from `from` to `target`, interval and life given.
  OEff_Tree* Link(Vec3 from, OEnemy* target, float interval = 0.0f, float life = 0.0f, float move = 0.15f) {
    start->SetPosition(from);
    auto* link = dynamic_cast<OEff_Tree*>(f.map->Load_Eff(EEffName::Cao_Cao_Atk, EElement::None, 6));
    if (link == nullptr) return nullptr;
    link->SetCastingTime(life);
    if (interval > 0.0f) link->SetIntervalTime(interval);
    link->SetStartPos(start, {});
    if (target != nullptr) link->SetTarget(target, move);
    link->OnPlay();
    return link;
  }
};
}  // namespace

TEST(OEff_Tree, FarEndStepGrowsEachFrameAndHoldsOnArrival) {
  LinkField lf;
  OEnemy* e = lf.f.Spawn(1001, {0.0f, 20.0f, 0.0f});
  ASSERT_NE(e, nullptr);
  const Vec3 aim = e->GetOffsetPosition();
  OEff_Tree* link = lf.Link(aim - Vec3{0.0f, 3.0f, 0.0f}, e);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->State, EState::Move);
  // Steps of about 0.33, 0.67 and 1.0 (the step is the speed times the time since the travel
  // began), then the last 1.0: the target 3 units away is reached in the fourth frame.
  std::vector<float> covered;
  for (int i = 0; i < 4; ++i) {
    lf.f.Step();
    covered.push_back(3.0f - Vec3::Distance(link->MoveEPos, e->GetOffsetPosition()));
  }
  EXPECT_NEAR(covered[0], 1.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(covered[1], 1.0f, 1e-3f);
  EXPECT_NEAR(covered[2], 2.0f, 1e-3f);
  EXPECT_NEAR(covered[3], 3.0f, 1e-3f);
  EXPECT_EQ(link->State, EState::Move) << "it holds only once the travel time has passed";
  lf.f.Step(4);  // 8 frames: 0.133 s
  EXPECT_EQ(link->State, EState::Move);
  lf.f.Step(2);
  EXPECT_EQ(link->State, EState::Reflex);
  ASSERT_NE(link->EndEff.Get(), nullptr);
  EXPECT_LT(Vec3::Distance(link->EndEff->Position(), e->GetOffsetPosition()), 1e-4f);
  link->Remove();
}

TEST(OEff_Tree, TicksCountPerTargetOrAcrossTargetsAndALostTargetIsReportedAtTheNextTick) {
  struct Case {
    Mode mode;
    int cntAfterSwitch;  ///< GetHitCnt after the first tick on the new target
  };
  for (const Case c : {Case{Mode::Init, 0}, Case{Mode::Release, 2}}) {
    LinkField lf;
    OEnemy* a = lf.f.Spawn(1001, {-4.0f, 20.0f, 0.0f});
    OEnemy* b = lf.f.Spawn(1001, {4.0f, 20.0f, 0.0f});
    ASSERT_NE(b, nullptr);
    auto* link = dynamic_cast<OEff_Tree*>(lf.f.map->Load_Eff(EEffName::Cao_Cao_Atk, EElement::None, 6));
    ASSERT_NE(link, nullptr);
    link->SetCastingTime(10.0f);
    link->SetIntervalTime(0.5f);
    link->SetHitCntMode(c.mode);
    link->SetStartPos(lf.start, {});
    link->SetTarget(a, 0.15f);
    std::vector<EState> states;
    std::vector<OEnemy*> ticked;
    link->SetStateChangeCB([&](OEff_Tree* l, EState s) {
      states.push_back(s);
      if (s == EState::SearchTarget) l->SetTarget(b, 0.15f);
    });
    link->SetIntervalCB([&](OEff_Tree*, OEnemy* t, const std::vector<OEnemy*>&) { ticked.push_back(t); });
    link->OnPlay();
    EXPECT_EQ(link->GetHitCnt(), -1) << "before the first tick";
    lf.f.Step();
    EXPECT_EQ(link->GetHitCnt(), 0) << "the first tick comes in the first frame";
    lf.f.Step(30);  // the second tick at 0.5 s
    EXPECT_EQ(link->GetHitCnt(), 1);
    ASSERT_EQ(ticked.size(), 2u);

    // The target ends: the link keeps its last aim point and reports the loss at its next tick.
    const Vec3 last = a->GetOffsetPosition();
    a->Remove();
    EXPECT_EQ(link->GetTarget(), nullptr);
    EXPECT_EQ(link->State, EState::Reflex) << "the state waits for the tick";
    lf.f.Step();
    EXPECT_LT(Vec3::Distance(link->MoveEPos, last), 1e-4f);
    ASSERT_TRUE(lf.f.StepUntil([&] { return ticked.size() == 3u; }, 40));
    EXPECT_NE(std::find(states.begin(), states.end(), EState::SearchTarget), states.end());
    EXPECT_EQ(ticked.back(), b) << "the owner's new target is ticked at once";
    EXPECT_EQ(link->GetHitCnt(), c.cntAfterSwitch) << static_cast<int>(c.mode);
    link->Remove();
  }
}

TEST(OEff_Tree, BranchesEndWithTheirTargetAndAnEnemyListedTwiceIsListedOnce) {
  LinkField lf;
  OEnemy* a = lf.f.Spawn(1001, {0.0f, 20.0f, 0.0f});
  OEnemy* b = lf.f.Spawn(1001, {6.0f, 20.0f, 0.0f});
  OEnemy* c = lf.f.Spawn(1001, {-6.0f, 20.0f, 0.0f});
  ASSERT_NE(c, nullptr);
  OEff_Tree* link = lf.Link({0.0f, 0.0f, 0.0f}, a, 0.2f, 10.0f);
  ASSERT_NE(link, nullptr);
  lf.f.Step(12);
  ASSERT_EQ(link->State, EState::Reflex);
  link->Create_Reflextion({b, b, c}, 5, 0.0f);  // the count is clamped to the list
  EXPECT_EQ(link->State, EState::Normal);
  ASSERT_EQ(link->ReflexChiled.size(), 3u);
  EXPECT_EQ(link->ReflexTargets, (std::vector<OEnemy*>{b, c}));
  std::vector<OEff_Tree*> children = link->ReflexChiled;
  lf.f.Step(12);
  // Children start at the parent's far end and reach their own targets.
  EXPECT_LT(Vec3::Distance(children[0]->MoveEPos, b->GetOffsetPosition()), 1e-3f);
  EXPECT_LT(Vec3::Distance(children[0]->GetPosition(), a->GetOffsetPosition()), 1e-3f);

  b->Remove();
  EXPECT_EQ(link->ReflexTargets, (std::vector<OEnemy*>{c}));
  ASSERT_EQ(link->ReflexChiled.size(), 1u);
  EXPECT_EQ(link->ReflexChiled[0]->GetTarget(), c);
  EXPECT_FALSE(children[0]->IsPlay);
  EXPECT_FALSE(children[1]->IsPlay);

  // A target switched away from: its later end leaves the link alone.
  link->SetTarget(c, 0.15f);
  EXPECT_TRUE(link->ReflexChiled.empty()) << "a new travel clears the branches";
  EXPECT_FALSE(children[2]->IsPlay);
  a->Remove();
  EXPECT_EQ(link->GetTarget(), c);
  // The parent's end takes its branches with it.
  lf.f.Step(12);
  link->Create_Reflextion({lf.f.Spawn(1001, {0.0f, 10.0f, 0.0f})}, 1, 0.0f);
  ASSERT_EQ(link->ReflexChiled.size(), 1u);
  OEff_Tree* child = link->ReflexChiled[0];
  link->Remove();
  EXPECT_FALSE(child->IsPlay);
  EXPECT_TRUE(link->ReflexTargets.empty());
}

TEST(OEff_Tree, TargetsEndedAndReusedFromThePoolAreNeverReachedThroughTheLink) {
  LinkField lf;
  OEnemy* a = lf.f.Spawn(1001, {0.0f, 20.0f, 0.0f});
  OEnemy* b = lf.f.Spawn(1001, {6.0f, 20.0f, 0.0f});
  OEnemy* c = lf.f.Spawn(1001, {-6.0f, 20.0f, 0.0f});
  OEff_Tree* link = lf.Link({0.0f, 0.0f, 0.0f}, a, 0.1f, 10.0f);
  ASSERT_NE(link, nullptr);
  std::vector<OEnemy*> seen;
  link->SetIntervalCB([&](OEff_Tree*, OEnemy* t, const std::vector<OEnemy*>& r) {
    if (t != nullptr) seen.push_back(t);
    for (OEnemy* e : r) seen.push_back(e);
  });
  lf.f.Step(12);
  link->Create_Reflextion({b, c}, 2, 0.0f);
  std::vector<OEff_Tree*> children = link->ReflexChiled;
  ASSERT_EQ(children.size(), 2u);

  // All three end and come back from the pool as new enemies in other places.
  a->Remove();
  b->Remove();
  c->Remove();
  std::vector<OEnemy*> fresh;
  for (int i = 0; i < 3; ++i) fresh.push_back(lf.f.Spawn(1001, {-8.0f + 8.0f * static_cast<float>(i), 10.0f, 0.0f}));
  // The pool hands out the same objects again: the link must not hold any of them.
  EXPECT_EQ(link->GetTarget(), nullptr);
  EXPECT_TRUE(link->ReflexTargets.empty());
  EXPECT_TRUE(link->ReflexChiled.empty());
  for (OEff_Tree* ch : children) EXPECT_FALSE(ch->IsPlay);
  seen.clear();
  lf.f.Step(30);
  EXPECT_TRUE(seen.empty()) << "no tick reaches a reused enemy";
  // The reused children serve a new link cleanly, and the new enemies end without reaching the
  // old one.
  OEff_Tree* other = lf.Link({0.0f, 0.0f, 0.0f}, fresh[0], 0.1f, 10.0f);
  ASSERT_NE(other, nullptr);
  lf.f.Step(12);
  other->Create_Reflextion({fresh[1], fresh[2]}, 2, 0.0f);
  EXPECT_EQ(other->ReflexChiled.size(), 2u);
  for (OEnemy* e : fresh) e->Remove();
  EXPECT_TRUE(other->ReflexChiled.empty());
  EXPECT_EQ(other->GetTarget(), nullptr);
  link->Remove();
  other->Remove();
  lf.f.Step(2);
}
