// The battle object base on its own: countdowns, rounding of damage, healing, the ring test, the
// body read from the shape, the position read below the map, and ranks.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "../map/map_fixture.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

struct Loose : ::testing::Test {
  engine::Engine engine;
  BattleObjBase* Make(const char* kind = nullptr, engine::Vec2 size = {1, 1}, float radius = 0.5f) {
    engine::Object* o = engine.CreateObject("Obj");
    o->SetActive(false);
    if (kind != nullptr) {
      auto* c = o->AddComponent<BattleCollider>();
      c->kind = kind;
      c->size = size;
      c->radius = radius;
      c->offset = {0.0f, 0.5f};
      c->points = {{-1, 0}, {2, 0}, {0, 3}};
    }
    auto* b = o->AddComponent<BattleObjBase>();
    o->SetActive(true);
    return b;
  }
};

}  // namespace

// A countdown's end call is held like a std::function: an empty function or nullptr leaves it
// empty (a chain of end calls built on it must not call an empty one), a copied countdown calls
// its own copy of the callable, a moved one takes it along.
TEST(TimeInfo, EndCallIsHeldLikeAFunction) {
  TimeInfo t;
  EXPECT_FALSE(t.EndCB);
  EXPECT_THROW(t.EndCB(), std::bad_function_call);
  t.EndCB = std::function<void()>{};
  EXPECT_FALSE(t.EndCB) << "an empty function is no call";
  void (*none)() = nullptr;
  t.EndCB = none;
  EXPECT_FALSE(t.EndCB) << "a null function pointer is no call";

  int calls = 0;
  t.EndCB = [&calls, own = 0]() mutable { calls += 1 + own++; };
  ASSERT_TRUE(t.EndCB);
  TimeInfo copy = t;
  t.EndCB();                  // own state 0 -> 1: +1
  t.EndCB();                  // +2
  copy.EndCB();               // the copy's own state is still 0: +1
  EXPECT_EQ(calls, 4);
  copy = t;                   // takes t's state (2)
  copy.EndCB();               // +3
  EXPECT_EQ(calls, 7);
  TimeInfo moved = std::move(copy);
  ASSERT_TRUE(moved.EndCB);
  moved.EndCB();              // +4
  EXPECT_EQ(calls, 11);
  CountdownEndCall previous = std::move(t.EndCB);
  t.EndCB = [&calls, previous = std::move(previous)] {
    if (previous) previous();  // +3
    calls += 100;
  };
  t.EndCB();
  EXPECT_EQ(calls, 114);
  t.EndCB = nullptr;
  EXPECT_FALSE(t.EndCB);
  moved.Init(1.0f);
  EXPECT_FALSE(moved.EndCB) << "a new countdown drops the last one's call";
}

TEST(TimeInfo, CountsDownAndReportsTheOvershoot) {
  TimeInfo t;
  int ended = 0;
  t.Init(2.0f);
  t.EndCB = [&] { ++ended; };
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(t.Update(-0.5f), 0.0f) << i;
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(t.Update(-0.5f), 0.5f) << "already ended: the whole step is left over";
  EXPECT_EQ(ended, 1);

  t.Init(1.0f);
  EXPECT_FLOAT_EQ(t.Update(-1.25f), 0.25f);
  EXPECT_FLOAT_EQ(t.Now, 0.0f);
  EXPECT_FLOAT_EQ(t.Update(5.0f), 0.0f);
  EXPECT_FLOAT_EQ(t.Now, 1.0f) << "adding is clamped to the full length";
  EXPECT_TRUE(t.IsPlay());
  t.Update(-0.25f);
  EXPECT_FLOAT_EQ(t.GetAmount(), 0.25f);
  EXPECT_FLOAT_EQ(t.GetRuntime(), 0.25f);
  t.SetLoop();
  EXPECT_EQ(t.LoopCnt, 1);
  EXPECT_FLOAT_EQ(t.Now, 1.0f);

  TimeInfo unused;
  EXPECT_FLOAT_EQ(unused.GetAmount(), 0.0f);
  EXPECT_FALSE(unused.IsUse());
  EXPECT_TRUE(unused.IsEnd());
}

TEST_F(Loose, LastDamageRoundsHalvesToEvenAndSaturates) {
  BattleObjBase* b = Make();
  struct Case {
    float in;
    int out;
  };
  for (const Case c : {Case{10.5f, 10}, Case{11.5f, 12}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2},
                       Case{3.0e9f, std::numeric_limits<int>::max()}, Case{-3.0e9f, std::numeric_limits<int>::min()},
                       Case{std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()}}) {
    EXPECT_EQ(b->CalcLastDmg(c.in, 0, nullptr), c.out) << c.in;
  }
}

TEST_F(Loose, HealingIsLoweredByRecoveryDown) {
  BattleObjBase* b = Make();
  b->MaxHP = 100.0f;
  b->HP = 50.0f;
  b->Recovery_AddHP(0.9f);
  EXPECT_FLOAT_EQ(b->HP, 50.0f);
  b->Recovery_AddHP(80.0f);
  EXPECT_FLOAT_EQ(b->HP, 100.0f) << "never above the maximum";
  b->HP = 50.0f;
  BuffInfo down;
  down.Type = EBuffType::RecoveryDown;
  down.UseTimer = true;
  down.Time = 3.0f;
  down.Value = 0.5f;
  b->Buff[EBuffType::RecoveryDown] = down;
  b->Recovery_AddHP(10.0f);
  EXPECT_FLOAT_EQ(b->HP, 55.0f);
  b->Recovery_MaxHP(0.1f);
  EXPECT_FLOAT_EQ(b->HP, 60.0f);
}

TEST_F(Loose, BodyFromTheShapeAndTheRingTest) {
  struct Case {
    const char* kind;
    engine::Vec2 body;
    float maxBody;
  };
  for (const Case c : {Case{"Box", {2, 1}, 2.2360680f}, Case{"Circle", {1.5f, 1.5f}, 1.5f},
                       Case{"Capsule", {2, 1}, 2.2360680f}, Case{"Polygon", {3, 3}, 4.2426407f}}) {
    BattleObjBase* b = Make(c.kind, {2, 1}, 0.75f);
    EXPECT_EQ(b->BodySize, c.body) << c.kind;
    EXPECT_EQ(b->BodyOffset, (engine::Vec2{0, 0.5f})) << c.kind;
    EXPECT_NEAR(b->GetMaxBodySize(), c.maxBody, 1e-4f) << c.kind;
  }
  BattleObjBase* b = Make("Circle", {1, 1}, 0.5f);
  b->GetObject()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(b->GetBodySize(), (engine::Vec3{2, 2, 0}));
  EXPECT_EQ(b->GetOffsetPosition(), (engine::Vec3{0, 1, 0}));
  // A body whose centre is on the point is inside a ring from 0.
  EXPECT_TRUE(b->IsInAreaDis({0, 1, 0}, 0.0f, 0.0f));
  // The body (radius 1) reaches into the ring [2, 3] from 1.5 or 4 away, not from 0.5 or 4.5.
  EXPECT_FALSE(b->IsInAreaDis({0, 1.5f, 0}, 2.0f, 3.0f));
  EXPECT_TRUE(b->IsInAreaDis({0, 2.5f, 0}, 2.0f, 3.0f));
  EXPECT_TRUE(b->IsInAreaDis({0, 5.0f, 0}, 2.0f, 3.0f));
  EXPECT_FALSE(b->IsInAreaDis({0, 5.5f, 0}, 2.0f, 3.0f));
  b->SetBodySize(3.0f, 1.0f);
  EXPECT_FLOAT_EQ(b->Collider->radius, 1.5f);
  BattleObjBase* shapeless = Make();
  shapeless->SetBodySize(4.0f, 2.0f);
  EXPECT_EQ(shapeless->BodySize, (engine::Vec2{4, 2}));
}

// On a map the body reads know the shape's kind from a note the shape gives while it exists: they
// follow the kind the shape was made as, and the kind text once it is gone, through every make
// and drop, as the shape itself answers; a second shape on the object tells nothing.
TEST(BattleObjBody, TheBodyFollowsTheKindOfItsShapeThroughMakesAndDrops) {
  map_test::MapFixture f;
  map_test::TestEnemy* enemy = f.AddEnemy({1.0f, 2.0f, 0.0f}, 1.0f);
  BattleCollider* col = enemy->GetCollider();
  ASSERT_NE(col, nullptr);
  enemy->SetBodySize(3.0f, 2.0f);  // a circle's reach is its width 3, a box's its diagonal
  engine::Object* obj = enemy->GetObject();
  struct Step {
    const char* what;
    std::function<void()> run;
    bool shape;   // the shape exists afterwards
    bool circle;  // the body reads as a circle afterwards
  };
  const std::vector<Step> steps = {
      {"as made", [] {}, true, true},
      {"text changed while it exists", [&] { col->kind = "Box"; }, true, true},
      {"dropped", [&] { col->SetEnabled(false); }, false, false},
      {"text changed while dropped", [&] { col->kind = "Circle"; }, false, true},
      {"made again", [&] { col->SetEnabled(true); }, true, true},
      {"a second shape made as a box",
       [&] {
         auto* second = obj->AddComponent<BattleCollider>();
         second->kind = "Box";
         second->Attach(f.map);
       },
       true, true},
      {"object parked and back, made as a box",
       [&] {
         col->kind = "Box";
         obj->SetActive(false);
         obj->SetActive(true);
       },
       true, false},
  };
  for (const Step& s : steps) {
    s.run();
    ASSERT_EQ(enemy->GetCollider(), col) << s.what;
    EXPECT_EQ(col->Shape().IsSet(), s.shape) << s.what;
    EXPECT_EQ(col->Kind() == engine::physics::ShapeKind::Circle, s.circle) << s.what;
    const engine::Vec3 body = enemy->GetBodySize();
    const float reach = s.circle ? body.x : body.Length();
    EXPECT_FLOAT_EQ(enemy->GetMaxBodySize(), reach) << s.what;
    EXPECT_FLOAT_EQ(enemy->GetBodyReach().maxBody, reach) << s.what;
  }
}

// The delayed calls of an object that steps through the base frame: set before the start (dropped
// by it), after the last one ran, and from inside a call.
TEST(BattleObjDelayedCalls, RunInTheirFrameHoweverTheyWereSet) {
  map_test::MapFixture f;
  map_test::TestEnemy* enemy = f.AddEnemy({1.0f, 2.0f, 0.0f}, 1.0f, false);
  std::vector<int> ran;
  int frame = 0;
  const auto note = [&](BattleObjBase*) { ran.push_back(frame); };
  enemy->SetDelayedCall(0.01f, note);
  enemy->OnPlay();  // drops it
  for (frame = 1; frame <= 8; ++frame) {
    if (frame == 1) {
      enemy->SetDelayedCall(0.01f, [&](BattleObjBase* o) {
        ran.push_back(frame);
        o->SetDelayedCall(0.01f, note);
      });
    }
    if (frame == 5) enemy->SetDelayedCall(0.01f, note);
    f.Step();
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(enemy->DelayedCallCount(), 0u);
}

TEST_F(Loose, WithoutAMapNothingPlays) {
  BattleObjBase* b = Make();
  b->OnPlay();
  EXPECT_FALSE(b->IsPlay);
  b->Remove();  // nothing happens
  EXPECT_EQ(b->Map(), nullptr);
  b->SetStartLV();
  EXPECT_EQ(b->LV, 1);
}

// Below its map's own object (a flat node while the map stands at the origin unturned) an object
// reads its local position, whether it found the map itself or the map bound it. One bound to a
// map that is gone reads its world position without a look at that map.
TEST_F(Loose, PositionBelowItsMapAndAfterTheMapIsGone) {
  engine::Object* mapObj = engine.CreateObject("Map");
  OMap* map = mapObj->AddComponent<OMap>();
  ASSERT_TRUE(map->IsFlatParent(mapObj));
  struct Case {
    const char* what;
    bool below;  // a child of the map's object, else a root of its own
    bool bind;   // bound by SetMap, else found by its own search
    engine::Vec3 local;
  };
  const Case cases[] = {
      {"found from below", true, false, {2, 3, 0}},
      {"bound below", true, true, {-1.5f, 0.25f, 0}},
      {"bound from elsewhere", false, true, {4, -2, 0}},
  };
  std::vector<BattleObjBase*> objs;
  for (const Case& c : cases) {
    BattleObjBase* b = Make();
    engine::Object* o = b->GetObject();
    if (c.below) o->SetParent(mapObj, false);
    o->SetLocalPosition(c.local);
    EXPECT_EQ(b->GetPosition(), c.local) << c.what << " (no map yet)";
    if (c.bind) b->SetMap(map);
    EXPECT_EQ(b->Map(), map) << c.what;
    EXPECT_EQ(b->GetPosition(), c.local) << c.what;
    if (!c.below) objs.push_back(b);
  }
  engine.Destroy(mapObj);
  engine.Step(1.0f / 60.0f);
  for (BattleObjBase* b : objs) {
    EXPECT_EQ(b->Map(), nullptr);
    EXPECT_EQ(b->GetPosition(), (engine::Vec3{4, -2, 0}));
  }
}

// The rank of a level: four steps per rank below the top; the top rank keeps counting. A unit
// without rank cards counts as having one rank, so level 0 is (1, 0) for every unit.
TEST(BattleObjRank, RanksFromLevels) {
  struct Case {
    int lv;
    int maxRank;
    std::pair<int, int> rank;
  };
  const Case cases[] = {
      {0, 0, {1, 0}}, {0, 1, {1, 0}}, {0, 3, {1, 0}}, {0, 4, {1, 0}},  {7, 3, {2, 3}},  {8, 3, {3, 0}},
      {13, 3, {3, 5}}, {6, 1, {1, 6}}, {11, 4, {3, 3}}, {12, 4, {4, 0}}, {5, 0, {1, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(BattleObjBase::CalcRank(c.lv, c.maxRank), c.rank) << c.lv << "/" << c.maxRank;
}
