// The map's frame: objects on the broadcast lists step once per frame under the battle's time
// scale, pooled effects and enemies come back once however often they are removed, heroes fill
// their slots, camera shakes end on time and the quality guard watches slow windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/map/battle_collider.h"
#include "engine/core/object.h"
#include "engine/physics/world.h"
#include "engine/render/camera_component.h"
#include "map_fixture.h"
#include "user/util/utile_class_math.h"

using map_test::MapFixture;
using map_test::StandInTemplates;
using map_test::TestEff;
using map_test::TestEnemy;
using map_test::TestUnit;

namespace {

TestEff* LoadEff(OMap* map, EEffName name = EEffName::Explosion) {
  BattleObjBase* obj = map->Load_EffObj(name, EElement::Fire, 3);
  return dynamic_cast<TestEff*>(obj);
}

TEnemyInfoData EnemyKind(int idx) {
  TEnemyInfoData t;
  t.Idx = idx;
  return t;
}

}  // namespace

// The smallest battle: the map from its template, one effect that steps for three frames.
TEST(OMapFrame, HelloWorldOneEffectStepsEachFrame) {
  MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
  ASSERT_NE(f.map, nullptr) << "World/Map/1_Map must load";
  ASSERT_NE(f.bunker, nullptr) << "the map template carries bunker 0";
  EXPECT_EQ(f.bunker->Type, BattleObjType::Bunker);

  TestEff* eff = LoadEff(f.map);
  ASSERT_NE(eff, nullptr);
  // The loader tells the effect who it is and set it up, but does not start it.
  EXPECT_EQ(eff->Type, BattleObjType::Eff);
  EXPECT_EQ(eff->name, EEffName::Explosion);
  EXPECT_EQ(eff->ele, EElement::Fire);
  EXPECT_EQ(eff->unitNo, 3);
  EXPECT_EQ(eff->quality, 2);  // High without a stored setting
  EXPECT_EQ(eff->setups, 1);
  EXPECT_FALSE(eff->IsPlay);
  EXPECT_EQ(eff->GetObject()->Parent(), f.map->GetLoadPanel(OMap::LoadPos::Eff));

  f.Step();
  EXPECT_EQ(eff->steps, 0);  // not started: not on the list
  eff->OnPlay();
  f.StepFrames(3);
  EXPECT_EQ(eff->steps, 3);
  EXPECT_FLOAT_EQ(eff->lastDelta, 1.0f / 60.0f);
}

TEST(OMapFrame, StepsFollowTheBattleTimeScale) {
  MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
  TestEff* eff = LoadEff(f.map);
  ASSERT_NE(eff, nullptr);
  eff->OnPlay();
  struct Case {
    float scale;
    float delta;
  };
  for (const Case c : {Case{1.0f, 1.0f / 60.0f}, Case{2.0f, 2.0f / 60.0f}, Case{0.5f, 0.5f / 60.0f}, Case{0.0f, 0.0f}}) {
    f.timeScale = c.scale;
    const int before = eff->steps;
    f.Step();
    EXPECT_EQ(eff->steps, before + 1) << "scale " << c.scale;
    EXPECT_FLOAT_EQ(eff->lastDelta, c.delta) << "scale " << c.scale;
  }
}

TEST(OMapFrame, PlayingTwiceKeepsOneSubscription) {
  MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
  TestEff* eff = LoadEff(f.map);
  ASSERT_NE(eff, nullptr);
  const std::size_t before = f.map->f_BattleObjUpdate().Count();
  eff->OnPlay();
  eff->OnPlay();
  EXPECT_EQ(f.map->f_BattleObjUpdate().Count(), before + 1);
  f.Step();
  EXPECT_EQ(eff->steps, 1);
}

TEST(OMapFrame, ObjectsEndedOrStartedDuringTheBroadcast) {
  MapFixture f(StandInTemplates({"Explosion", "Timer"}, {}, {}));
  TestEff* a = LoadEff(f.map);
  TestEff* late = nullptr;
  ASSERT_NE(a, nullptr);
  a->onStep = [&](TestEff& self) {
    // Its first step starts another effect and removes itself.
    late = LoadEff(f.map, EEffName::Timer);
    late->OnPlay();
    self.onStep = nullptr;
    self.Remove();
  };
  a->OnPlay();
  f.Step();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->steps, 0) << "a subscription made during the broadcast runs from the next frame";
  EXPECT_FALSE(a->IsPlay);
  EXPECT_FALSE(a->GetObject()->ActiveSelf()) << "parked out of play";
  f.StepFrames(2);
  EXPECT_EQ(late->steps, 2);
  EXPECT_EQ(a->steps, 1);
}

TEST(OMapFrame, SecondRemoveDoesNotQueueTwice) {
  MapFixture f(StandInTemplates({"Explosion"}, {7001}, {}));
  TestEff* eff = LoadEff(f.map);
  ASSERT_NE(eff, nullptr);
  eff->OnPlay();
  // A piercing shot that reaches its travel limit on its last hit is removed twice in one step.
  eff->Remove();
  eff->Remove();
  EXPECT_EQ(eff->ends, 1);
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Explosion), 1u);
  EXPECT_EQ(f.map->ValidatePools(), "");
  TestEff* first = LoadEff(f.map);
  TestEff* second = LoadEff(f.map);
  EXPECT_EQ(first, eff) << "the parked effect is reused";
  EXPECT_NE(second, first) << "two loads never hand out the same object";
  EXPECT_EQ(first->setups, 2);
  EXPECT_EQ(first->GetObject()->Parent(), f.map->GetLoadPanel(OMap::LoadPos::Eff));

  // The same for enemies; each load gets a new serial number.
  const TEnemyInfoData kind = EnemyKind(7001);
  BattleObjBase* e1 = f.map->Load_EnemyObj(&kind, nullptr, engine::Vec3{0, 5, 0});
  BattleObjBase* e2 = f.map->Load_EnemyObj(&kind, nullptr, engine::Vec3{1, 5, 0});
  ASSERT_NE(e1, nullptr);
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(e1->GetCuid(), 1);
  EXPECT_EQ(e2->GetCuid(), 2);
  EXPECT_EQ(f.map->EnemyCount(), 2u);
  EXPECT_EQ(e1->GetPosition(), (engine::Vec3{0, 5, 0}));
  e1->OnPlay();
  e1->Remove();
  e1->Remove();
  EXPECT_EQ(f.map->EnemyCount(), 1u);
  EXPECT_EQ(f.map->EnemyPoolCount(7001), 1u);
  BattleObjBase* e3 = f.map->Load_EnemyObj(&kind, nullptr, engine::Vec3{2, 5, 0});
  EXPECT_EQ(e3, e1);
  EXPECT_EQ(e3->GetCuid(), 3);
  EXPECT_EQ(f.map->EnemyPoolCount(7001), 0u);
}

// Effects of two kinds loaded and parked in turn go back to their own kind's queue, and after the
// effects are destroyed a kind starts a new queue.
TEST(OMapFrame, ParkedEffectsQueueByKindThroughTurnsAndAClear) {
  MapFixture f(StandInTemplates({"Explosion", "Timer"}, {}, {}));
  const EEffName kinds[] = {EEffName::Explosion, EEffName::Timer, EEffName::Timer, EEffName::Explosion};
  std::vector<TestEff*> effs;
  for (EEffName k : kinds) {
    effs.push_back(LoadEff(f.map, k));
    ASSERT_NE(effs.back(), nullptr);
    effs.back()->OnPlay();
  }
  for (TestEff* e : effs) e->Remove();
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Explosion), 2u);
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Timer), 2u);
  EXPECT_EQ(f.map->ValidatePools(), "");
  EXPECT_EQ(LoadEff(f.map, EEffName::Timer), effs[1]) << "the oldest parked one of its kind";
  EXPECT_EQ(LoadEff(f.map, EEffName::Explosion), effs[0]);
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Timer), 1u);

  f.map->DestroyAllEffs();
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Explosion), 0u);
  TestEff* fresh = LoadEff(f.map, EEffName::Explosion);
  ASSERT_NE(fresh, nullptr);
  fresh->OnPlay();
  fresh->Remove();
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Explosion), 1u);
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Timer), 0u);
  EXPECT_EQ(f.map->ValidatePools(), "");
}

TEST(OMapFrame, DelayedCallsAndEndNotices) {
  MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
  TestEff* eff = LoadEff(f.map);
  ASSERT_NE(eff, nullptr);
  eff->OnPlay();
  int calls = 0;
  eff->SetDelayedCall(0.04f, [&](BattleObjBase* o) {
    EXPECT_EQ(o, eff);
    ++calls;
  });
  eff->SetDelayedCall(0.0f, [&](BattleObjBase*) { ++calls; });  // ignored
  eff->SetDelayedCall(1.0f, nullptr);                            // ignored
  EXPECT_EQ(eff->DelayedCallCount(), 1u);
  f.StepFrames(2);
  EXPECT_EQ(calls, 0);
  f.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(eff->DelayedCallCount(), 0u);

  int told = 0;
  int lateTold = 0;
  eff->SetEndCB([&](BattleObjBase* o) {
    ++told;
    // Subscribing while the list runs is dropped with the list.
    o->SetEndCB([&](BattleObjBase*) { ++lateTold; });
  });
  const engine::ListenerId gone = eff->SetEndCB([&](BattleObjBase*) { told += 100; });
  eff->RemoveEndCB(gone);
  eff->Remove();
  eff->OnEnd();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(lateTold, 0);
  EXPECT_EQ(eff->EndCBCount(), 0u);

  // The next use of the parked effect tells only its own subscribers, once.
  ASSERT_EQ(LoadEff(f.map), eff);
  eff->OnPlay();
  int nextTold = 0;
  eff->SetEndCB([&](BattleObjBase*) { ++nextTold; });
  eff->Remove();
  eff->OnEnd();
  EXPECT_EQ(nextTold, 1);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(lateTold, 0);
  EXPECT_EQ(eff->EndCBCount(), 0u);
}

// A parked copy that goes away while it waits is never handed out again, whichever way it went:
// destroyed (before and after the end of the frame frees it) or bound to no map; the copies
// queued behind it come out in their order, and then new ones.
TEST(OMapFrame, AParkedCopyThatGoesAwayIsNeverHandedOutAgain) {
  enum class Away { DestroyedAndFreed, DestroyedThisFrame, Unbound };
  struct Case {
    const char* name;
    bool enemy;
    Away away;
  };
  const Case cases[] = {
      {"effect destroyed, freed at the frame's end", false, Away::DestroyedAndFreed},
      {"effect destroyed, still there this frame", false, Away::DestroyedThisFrame},
      {"effect bound to no map", false, Away::Unbound},
      {"enemy destroyed, freed at the frame's end", true, Away::DestroyedAndFreed},
      {"enemy bound to no map", true, Away::Unbound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(StandInTemplates({"Explosion"}, {7001}, {}));
    const TEnemyInfoData kind = EnemyKind(7001);
    const auto load = [&]() -> BattleObjBase* {
      if (c.enemy) return f.map->Load_EnemyObj(&kind, nullptr, engine::Vec3{0, 5, 0});
      return LoadEff(f.map);
    };
    const auto waiting = [&] { return c.enemy ? f.map->EnemyPoolCount(7001) : f.map->EffPoolCount(EEffName::Explosion); };
    BattleObjBase* gone = load();
    BattleObjBase* next = load();
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(next, nullptr);
    for (BattleObjBase* o : {gone, next}) {
      o->OnPlay();
      o->Remove();
    }
    ASSERT_EQ(waiting(), 2u);
    switch (c.away) {
      case Away::DestroyedAndFreed:
        gone->GetObject()->Destroy();
        f.Step();  // the end of the frame frees it
        break;
      case Away::DestroyedThisFrame:
        gone->GetObject()->Destroy();
        break;
      case Away::Unbound:
        gone->SetMap(nullptr);
        break;
    }
    EXPECT_EQ(f.map->ValidatePools(), "");
    BattleObjBase* first = load();
    EXPECT_EQ(first, next) << "the copy behind it";
    BattleObjBase* second = load();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, next);
    if (c.away != Away::DestroyedAndFreed) {
      EXPECT_NE(second, gone) << "a new copy";
    }
    EXPECT_FALSE(second->Slots().pooled);
    EXPECT_EQ(waiting(), 0u);
  }
}

// A pooled effect's loop is forgotten at every end of a use, however it ended and whatever its
// earlier uses did with their loops: the next use then tries it again. Outside a battle no loop
// can start, so each use remembers its loop as one it could not start (channel -1).
TEST(OMapFrame, APooledEffectForgetsItsLoopAtEveryEnd) {
  using Mode = BattleObjBase::EObjSndMode;
  enum class Use { Loops, StopsItsOwnLoop, Silent };
  enum class End { Remove, OnEnd, SwitchedOff };
  struct Case {
    const char* name;
    std::vector<std::pair<Use, End>> uses;
  };
  const Case cases[] = {
      {"a loop in every use, parked each time", {{Use::Loops, End::Remove}, {Use::Loops, End::Remove}, {Use::Loops, End::Remove}}},
      {"a silent use between two loops", {{Use::Loops, End::Remove}, {Use::Silent, End::Remove}, {Use::Loops, End::Remove}}},
      {"the loop stopped by the use itself, then one kept", {{Use::StopsItsOwnLoop, End::Remove}, {Use::Loops, End::Remove}}},
      {"ended without a park, then parked", {{Use::Loops, End::OnEnd}, {Use::Loops, End::Remove}}},
      {"switched off by hand, then parked", {{Use::Loops, End::SwitchedOff}, {Use::Loops, End::Remove}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
    TestEff* first = nullptr;
    for (std::size_t i = 0; i < c.uses.size(); ++i) {
      SCOPED_TRACE(i);
      const auto [use, end] = c.uses[i];
      TestEff* eff = LoadEff(f.map);
      ASSERT_NE(eff, nullptr);
      if (first == nullptr) first = eff;
      // Ended without a park, a copy is not handed out again: the next use is a new copy.
      if (i == 0 || c.uses[i - 1].second == End::Remove) {
        EXPECT_EQ(eff, first) << "the parked copy again";
      }
      eff->Sound.clear();
      if (use != Use::Silent) eff->Sound[Mode::Start] = {7, true};
      eff->OnPlay();
      if (use == Use::Silent) {
        EXPECT_TRUE(eff->Dic_LoopSnd.empty());
      } else {
        ASSERT_EQ(eff->Dic_LoopSnd.count(Mode::Start), 1u) << "the loop is tried at this use";
        EXPECT_EQ(eff->Dic_LoopSnd.at(Mode::Start), -1);
      }
      if (use == Use::StopsItsOwnLoop) {
        eff->SND_Stop(Mode::Start);
        EXPECT_TRUE(eff->Dic_LoopSnd.empty());
      }
      f.Step();
      switch (end) {
        case End::Remove:
          eff->Remove();
          EXPECT_FALSE(eff->GetObject()->ActiveSelf());
          break;
        case End::OnEnd:
          eff->OnEnd();
          break;
        case End::SwitchedOff:
          eff->GetObject()->SetActive(false);
          break;
      }
      EXPECT_TRUE(eff->Dic_LoopSnd.empty());
      EXPECT_TRUE(eff->LoopSnd.empty());
    }
    EXPECT_EQ(f.map->ValidatePools(), "");
  }
}

TEST(OMapFrame, HeroesFillTheirSlotsAroundTheBunker) {
  MapFixture f(StandInTemplates({}, {}, {1, 2, 3, 4, 5}));
  const engine::Vec3 b = f.bunker->GetPosition();
  const float angles[4] = {135.0f, 225.0f, 315.0f, 45.0f};
  for (int i = 0; i < 4; ++i) {
    BattleObjBase* u = f.map->Load_UnitObj(0, i + 1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Type, BattleObjType::Unit);
    EXPECT_EQ(dynamic_cast<TestUnit*>(u)->playerPosArg, 0);
    const engine::Vec3 want = b + Utile_Class_Math::AngleToDir(angles[i]) * 3.125f + engine::Vec3{0, -0.26f, 0};
    EXPECT_NEAR(u->GetPosition().x, want.x, 1e-4f) << "slot " << i;
    EXPECT_NEAR(u->GetPosition().y, want.y, 1e-4f) << "slot " << i;
  }
  EXPECT_EQ(f.map->UnitCnt(0), 4);
  EXPECT_TRUE(f.map->IsActiveUnit(0, 3));
  EXPECT_FALSE(f.map->IsActiveUnit(0, 5));
  EXPECT_EQ(f.map->GetUnitObj(0, 2), f.map->GetAllUnitObjs(0)[1]);
  EXPECT_EQ(f.map->GetUnitObj(1, 2), nullptr);

  f.map->SetUnitMaxCnt(6);
  EXPECT_EQ(f.map->GetUnitMaxCnt(), 6);
  const engine::Vec3 s1 = f.map->GetUnitSlotPos(0, 1);
  const engine::Vec3 want = b + Utile_Class_Math::AngleToDir(195.0f) * 3.125f + engine::Vec3{0, -0.26f, 0};
  EXPECT_NEAR(s1.x, want.x, 1e-4f);
  EXPECT_NEAR(s1.y, want.y, 1e-4f);
}

TEST(OMapFrame, BunkersByPlayer) {
  MapFixture f;
  EXPECT_EQ(f.map->GetBunkerObj(1), f.bunker) << "a player without a bunker gets player 0's";
  f.bunker->HP = 30.0f;
  f.bunker->MaxHP = 120.0f;
  EXPECT_FLOAT_EQ(f.map->GetHP(), 30.0f);
  EXPECT_FLOAT_EQ(f.map->GetHPRatio(), 0.25f);
  bool told = false;
  BattleObjBase* target = f.bunker;
  f.map->BunkerTargetCB = [&](BattleObjBase* t) {
    told = true;
    target = t;
  };
  f.map->SetBunkerTarget(nullptr);
  EXPECT_TRUE(told);
  EXPECT_EQ(target, nullptr);
}

TEST(OMapFrame, CameraShakeEndsInTheFrameItsTimeRunsOut) {
  MapFixture f;
  auto* cam = engine::render::CameraComponent::FindMain(f.engine);
  ASSERT_NE(cam, nullptr);
  f.map->Shake(10.0f, 0.5f);
  f.map->Shake(5.0f, 0.0f);  // ignored
  EXPECT_EQ(f.map->GetShakes().size(), 1u);
  f.Step(0.125f);
  EXPECT_TRUE(cam->camera.HasCustomProjection());
  EXPECT_TRUE(f.map->IsShakeOn());
  f.StepFrames(2, 0.125f);
  EXPECT_TRUE(f.map->IsShakeOn());
  f.Step(0.125f);  // run time 0.5: over
  EXPECT_FALSE(f.map->IsShakeOn());
  EXPECT_FALSE(cam->camera.HasCustomProjection());
}

TEST(OMapFrame, QualityGuardStopsAfterASlowWindow) {
  struct Case {
    int slow;
    int fast;
    bool keepsMeasuring;
  };
  // Frames of 1/25 s are slow, of 1/50 s fast; a window closes once 2 s have passed.
  for (const Case c : {Case{40, 20, false}, Case{20, 70, true}}) {
    MapFixture f;
    f.map->IsStageBattle = [] { return true; };
    f.map->Init();
    ASSERT_TRUE(f.map->GetEffAuto().IsCheck);
    for (int i = 0; i < c.slow; ++i) f.Step(1.0f / 25.0f);
    // The guard reads the engine's last frame time, so two more frames close the window.
    for (int i = 0; i < c.fast + 2; ++i) f.Step(1.0f / 50.0f);
    EXPECT_EQ(f.map->GetEffAuto().IsCheck, c.keepsMeasuring) << c.slow << " slow frames";
  }
}

TEST(OMapFrame, RangeIndicatorShowsAndHidesOnTime) {
  MapFixture f;
  EXPECT_FALSE(f.map->GetAreaView().active);
  f.map->SetArea(3.0f);
  EXPECT_TRUE(f.map->GetAreaView().active);
  EXPECT_TRUE(f.map->GetAreaView().circle);
  EXPECT_FLOAT_EQ(f.map->GetAreaView().radius, 3.0f);
  f.map->DisableArea_Timer(0.1f);
  f.StepFrames(10);
  EXPECT_FALSE(f.map->GetAreaView().active);
  f.map->SetArea(2.0f, 1.0f);
  EXPECT_FALSE(f.map->GetAreaView().circle);
  EXPECT_EQ(f.map->GetAreaView().size, (engine::Vec2{2.0f, 1.0f}));
}

// The broadcast lists with both kinds of subscriber: those holding their own slot (battle objects)
// and those found by key. Order, removals and additions during a broadcast, and slots that stay
// right after the list closes its gaps.
TEST(OMapFrame, BroadcastKeepsOrderThroughRemovalsAndCompaction) {
  BattleBroadcast<int> list;
  constexpr int kSubs = 40;
  std::vector<BroadcastSlot> slots(kSubs, kNoBroadcastSlot);
  std::vector<int> keys(kSubs);
  std::vector<int> ran;
  auto subscribe = [&](int i, std::function<void(int)> extra = {}) {
    auto cb = [&ran, i, extra](int v) {
      ran.push_back(i);
      if (extra) extra(v);
    };
    if (i % 3 == 0) list.Add(&keys[static_cast<std::size_t>(i)], cb);  // by key
    else list.Add(&keys[static_cast<std::size_t>(i)], cb, &slots[static_cast<std::size_t>(i)]);
  };
  auto remove = [&](int i) {
    if (i % 3 == 0) list.Remove(&keys[static_cast<std::size_t>(i)]);
    else list.Remove(&slots[static_cast<std::size_t>(i)]);
  };
  // During the broadcast: 1 removes 2..21 (most of the list, so it closes its gaps afterwards),
  // 25 removes itself and subscribes 2 again (runs from the next broadcast, at the end).
  for (int i = 0; i < kSubs; ++i) {
    if (i == 1) {
      subscribe(i, [&](int) {
        for (int k = 2; k < 22; ++k) remove(k);
      });
    } else if (i == 25) {
      subscribe(i, [&](int) {
        remove(25);
        subscribe(2);
      });
    } else {
      subscribe(i);
    }
  }
  EXPECT_EQ(list.Count(), static_cast<std::size_t>(kSubs));
  list.Invoke(0);
  std::vector<int> want{0, 1};
  for (int i = 22; i < kSubs; ++i) want.push_back(i);
  EXPECT_EQ(ran, want);
  EXPECT_EQ(list.Count(), static_cast<std::size_t>(kSubs - 20));  // 20 gone, 25 gone, 2 back

  // Positions moved: removal through every slot still finds its own entry.
  remove(23);
  remove(1);
  subscribe(0);  // again: moves to the end
  ran.clear();
  list.Invoke(0);
  want = {22, 24};
  for (int i = 26; i < kSubs; ++i) want.push_back(i);
  want.push_back(2);
  want.push_back(0);
  EXPECT_EQ(ran, want);
  EXPECT_TRUE(list.Contains(&keys[2]));
  EXPECT_FALSE(list.Contains(&keys[23]));
  EXPECT_EQ(slots[23], kNoBroadcastSlot);
  // A stale slot (never subscribed here, or emptied) removes nothing.
  BroadcastSlot stray = 0;
  list.Remove(&stray);
  list.Remove(&slots[23]);
  EXPECT_EQ(list.Count(), want.size());
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(slots[24], kNoBroadcastSlot);
}

// After each frame every shape stands where its object stands, however the object got there:
// the battle object's own move, its scene object set directly (position, scale, rotation, parent),
// a move of a node above it, or a move of the map's panels themselves.
TEST(OMapFrame, ShapesFollowTheirObjectsHoweverTheyMove) {
  MapFixture f;
  engine::Random r(5);
  std::vector<TestEnemy*> enemies;
  for (int i = 0; i < 24; ++i) enemies.push_back(f.AddEnemy({r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0}, 0.5f));
  engine::Object* panel = f.map->GetLoadPanel(OMap::LoadPos::Enemy);
  ASSERT_NE(panel, nullptr);
  engine::Object* holder = f.engine.CreateObject("Holder", panel);
  auto expectInStep = [&](const char* what) {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      const engine::Object* o = enemies[i]->GetObject();
      const engine::physics::Transform t = f.map->Shapes().GetTransform(enemies[i]->GetCollider()->Shape());
      const engine::Vec3 p = o->Position();
      const engine::Vec3 s = o->LossyScale();
      EXPECT_NEAR(t.position.x, p.x, 1e-4f) << what << ", enemy " << i;
      EXPECT_NEAR(t.position.y, p.y, 1e-4f) << what << ", enemy " << i;
      EXPECT_NEAR(t.rotation, o->Rotation(), 1e-3f) << what << ", enemy " << i;
      EXPECT_NEAR(t.scale.x, s.x, 1e-4f) << what << ", enemy " << i;
      EXPECT_NEAR(t.scale.y, s.y, 1e-4f) << what << ", enemy " << i;
    }
  };
  f.Step();
  expectInStep("start");
  for (int round = 0; round < 4; ++round) {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      engine::Object* o = enemies[i]->GetObject();
      const engine::Vec3 to{r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0};
      switch ((i + static_cast<std::size_t>(round)) % 6) {
        case 0: enemies[i]->SetPosition(to); break;
        case 1: o->SetLocalPosition(to); break;
        case 2: o->SetLocalScale({r.Range(0.5f, 2.0f), r.Range(0.5f, 2.0f), 1.0f}); break;
        case 3: o->SetLocalRotation(r.Range(-90.0f, 90.0f)); break;
        case 4: o->SetParent(o->Parent() == holder ? panel : holder, true); break;
        default: o->SetPosition(to); break;
      }
    }
    f.Step();
    expectInStep("own moves");
    // Nobody below is told when the holder moves.
    holder->SetLocalPosition({r.Range(-2.0f, 2.0f), r.Range(-2.0f, 2.0f), 0});
    holder->SetLocalRotation(r.Range(-30.0f, 30.0f));
    f.Step();
    expectInStep("holder moved");
  }
  // The panel leaves the origin and comes back: nothing below it is flat in between.
  panel->SetLocalPosition({1.5f, -2.0f, 0});
  f.Step();
  expectInStep("panel moved");
  panel->SetLocalPosition({0, 0, 0});
  f.Step();
  expectInStep("panel back");
  // A shape switched off and on again while its object moved.
  enemies[3]->GetCollider()->SetEnabled(false);
  enemies[3]->GetObject()->SetLocalPosition({2, 2, 0});
  enemies[3]->GetCollider()->SetEnabled(true);
  enemies[3]->GetObject()->SetLocalPosition({3, -4, 0});
  f.Step();
  expectInStep("switched off and on");
}

namespace {
// Props with a shape each (no battle object) below the map's enemy panel, in the shape list's order.
void AddProps(MapFixture& f, int count, std::vector<engine::Object*>& props, std::vector<BattleCollider*>& shapes) {
  engine::Object* panel = f.map->GetLoadPanel(OMap::LoadPos::Enemy);
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < count; ++i) {
    engine::Object* prop = f.engine.CreateObject("Prop", panel);
    prop->SetLayer(8);
    shapes.push_back(prop->AddComponent<BattleCollider>());
    props.push_back(prop);
  }
}
}  // namespace

// A shape leaving the map's list hands its place to the last one: that one is still checked
// against its own object. Props with the same history carry the same moved mark, so a check
// against the object that left would find the moved prop unmoved.
TEST(OMapFrame, AShapeTakingAnotherPlaceInTheListStillFollowsItsObject) {
  constexpr int kProps = 4;
  for (int leaving = 0; leaving < kProps - 1; ++leaving) {
    SCOPED_TRACE(testing::Message() << "shape " << leaving << " leaves");
    MapFixture f;
    std::vector<engine::Object*> props;
    std::vector<BattleCollider*> shapes;
    ASSERT_NO_FATAL_FAILURE(AddProps(f, kProps, props, shapes));
    f.Step();
    engine::Object* last = props.back();
    ASSERT_EQ(props[static_cast<std::size_t>(leaving)]->TransformVersion(), last->TransformVersion());
    shapes[static_cast<std::size_t>(leaving)]->SetEnabled(false);
    last->SetLocalPosition({2.0f, -3.0f, 0.0f});
    f.Step();
    const engine::physics::Transform t = f.map->Shapes().GetTransform(shapes.back()->Shape());
    EXPECT_EQ(t.position.x, 2.0f);
    EXPECT_EQ(t.position.y, -3.0f);
  }
}

// The end-of-frame pass keeps each shape's last copy mark by its place in the list. A shape that
// leaves hands its place to the last one together with the last one's mark: here the leaving
// shape was copied at once at the moved mark the last prop reaches by a move its shape is never
// told of, so keeping the leaving shape's mark at that place would pass the moved prop as copied.
// Cases: which shape leaves, and whether it was copied at once (else it did not move at all).
TEST(OMapFrame, AShapeTakingAnotherPlaceTakesItsOwnLastCopyWithIt) {
  constexpr int kProps = 4;
  struct Case {
    int leaving;
    bool copiedAtOnce;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, true}, {0, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.leaving << " leaves, copied at once " << c.copiedAtOnce);
    MapFixture f;
    std::vector<engine::Object*> props;
    std::vector<BattleCollider*> shapes;
    ASSERT_NO_FATAL_FAILURE(AddProps(f, kProps, props, shapes));
    f.Step();
    const auto leaving = static_cast<std::size_t>(c.leaving);
    engine::Object* last = props.back();
    ASSERT_EQ(props[leaving]->TransformVersion(), last->TransformVersion());
    if (c.copiedAtOnce) {
      props[leaving]->SetLocalPosition({-1.0f, 1.0f, 0.0f});
      shapes[leaving]->SyncTransform();
    }
    last->SetLocalPosition({2.0f, -3.0f, 0.0f});
    shapes[leaving]->SetEnabled(false);
    f.Step();
    const engine::physics::Transform t = f.map->Shapes().GetTransform(shapes.back()->Shape());
    EXPECT_EQ(t.position.x, 2.0f);
    EXPECT_EQ(t.position.y, -3.0f);
    // The others keep following their objects from their places.
    for (std::size_t i = 0; i + 1 < props.size(); ++i) {
      if (i == leaving) continue;
      props[i]->SetLocalPosition({static_cast<float>(i), 4.0f, 0.0f});
    }
    last->SetLocalPosition({-2.0f, 5.0f, 0.0f});
    f.Step();
    for (std::size_t i = 0; i < props.size(); ++i) {
      if (i == leaving) continue;
      const engine::physics::Transform u = f.map->Shapes().GetTransform(shapes[i]->Shape());
      EXPECT_EQ(u.position.x, props[i]->LocalPosition().x) << "shape " << i;
      EXPECT_EQ(u.position.y, props[i]->LocalPosition().y) << "shape " << i;
    }
  }
}

namespace {
// A subscriber of the broadcast tests called through a plain function: records id * 100 + value.
struct BroadcastSub {
  int id = 0;
  std::vector<int>* ran = nullptr;
  BroadcastSlot slot = kNoBroadcastSlot;
  static void Call(void* self, int v) {
    auto* s = static_cast<BroadcastSub*>(self);
    s->ran->push_back(s->id * 100 + v);
  }
};
}  // namespace

// Subscribers called through a plain function run in one order with those held as std::function:
// removed during a broadcast (no call after), re-subscribed during it (from the next one, at the
// end), found through their slots after the list closes its gaps, and cleared with the list.
TEST(OMapFrame, BroadcastRunsPlainFunctionsInOrderWithTheOthers) {
  using Sub = BroadcastSub;
  BattleBroadcast<int> list;
  std::vector<int> ran;
  std::vector<Sub> subs(8);
  int phase = 0;
  const BattleBroadcast<int>::Direct call = &Sub::Call;
  for (int i = 0; i < 8; ++i) {
    Sub& s = subs[static_cast<std::size_t>(i)];
    s.id = i;
    s.ran = &ran;
    if (i % 2 == 0) {
      list.Add(&s, call, &s, &s.slot);  // plain functions: 0, 2, 4, 6
      continue;
    }
    list.Add(&s, [&, i](int v) {
      ran.push_back(i * 100 + v);
      if (phase != 1) return;
      if (i == 1) {
        list.Remove(&subs[2].slot);
        list.Add(&subs[0], call, &subs[0], &subs[0].slot);
      }
      if (i == 5) list.Remove(&subs[5].slot);
    }, &s.slot);
  }
  list.Invoke(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 101, 201, 301, 401, 501, 601, 701}));

  // 1 drops 2 (not called after) and subscribes 0 again (runs from the next broadcast, last);
  // 5 drops itself.
  phase = 1;
  ran.clear();
  list.Invoke(2);
  EXPECT_EQ(ran, (std::vector<int>{2, 102, 302, 402, 502, 602, 702}));
  EXPECT_EQ(subs[2].slot, kNoBroadcastSlot);
  EXPECT_EQ(subs[5].slot, kNoBroadcastSlot);
  phase = 2;
  ran.clear();
  list.Invoke(3);
  EXPECT_EQ(ran, (std::vector<int>{103, 303, 403, 603, 703, 3}));
  EXPECT_EQ(list.Count(), 6u);
  EXPECT_TRUE(list.Contains(&subs[6]));
  EXPECT_FALSE(list.Contains(&subs[2]));

  // Most of the list goes: it closes its gaps, and every slot still finds its own entry.
  list.Remove(&subs[1].slot);
  list.Remove(&subs[3].slot);
  list.Remove(&subs[4].slot);
  ran.clear();
  list.Invoke(4);
  EXPECT_EQ(ran, (std::vector<int>{604, 704, 4}));
  list.Remove(&subs[7].slot);
  ran.clear();
  list.Invoke(5);
  EXPECT_EQ(ran, (std::vector<int>{605, 5}));

  list.Clear();
  for (const Sub& s : subs) EXPECT_EQ(s.slot, kNoBroadcastSlot) << s.id;
  ran.clear();
  list.Invoke(6);
  EXPECT_TRUE(ran.empty());
}

// A list cleared during its broadcast calls nobody after the clearing subscriber, plain functions
// included; what subscribes after the clear runs from the next broadcast, alone.
TEST(OMapFrame, BroadcastClearedDuringABroadcastCallsNobodyAfter) {
  using Sub = BroadcastSub;
  BattleBroadcast<int> list;
  std::vector<int> ran;
  std::vector<Sub> subs(4);
  const BattleBroadcast<int>::Direct call = &Sub::Call;
  for (int i = 0; i < 4; ++i) {
    subs[static_cast<std::size_t>(i)].id = i;
    subs[static_cast<std::size_t>(i)].ran = &ran;
  }
  list.Add(&subs[0], call, &subs[0], &subs[0].slot);
  int clearer = 0;
  list.Add(&clearer, [&](int v) {
    ran.push_back(900 + v);
    list.Clear();
    list.Add(&subs[3], call, &subs[3], &subs[3].slot);
  });
  list.Add(&subs[1], call, &subs[1], &subs[1].slot);
  list.Add(&subs[2], [&](int v) { ran.push_back(200 + v); }, &subs[2].slot);
  list.Invoke(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 901}));
  EXPECT_EQ(list.Count(), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(subs[static_cast<std::size_t>(i)].slot, kNoBroadcastSlot) << i;
  ran.clear();
  list.Invoke(2);
  EXPECT_EQ(ran, (std::vector<int>{302}));
}

// A list that is never broadcast (the time scale, while the speed stays) still has its subscribers
// come and go with every pooled object's reuse. It must not grow with them: it closes its gaps as
// it goes, and the first broadcast after many reuses calls each subscriber once, in the order of
// its last subscription, while every slot and key still removes its own entry.
TEST(OMapFrame, ABroadcastNeverSentDoesNotGrowWithResubscriptions) {
  using Sub = BroadcastSub;
  const BattleBroadcast<int>::Direct call = &Sub::Call;
  enum class Way { PlainFunction, HeldFunctionWithSlot, HeldFunctionByKey };
  for (const Way way : {Way::PlainFunction, Way::HeldFunctionWithSlot, Way::HeldFunctionByKey}) {
    SCOPED_TRACE(static_cast<int>(way));
    BattleBroadcast<int> list;
    std::vector<int> ran;
    constexpr int kSubs = 30;
    std::vector<Sub> subs(kSubs);
    auto subscribe = [&](Sub& s) {
      if (way == Way::PlainFunction) {
        list.Add(&s, call, &s, &s.slot);
      } else if (way == Way::HeldFunctionWithSlot) {
        list.Add(&s, [&s](int v) { Sub::Call(&s, v); }, &s.slot);
      } else {
        list.Add(&s, [&s](int v) { Sub::Call(&s, v); });
      }
    };
    for (int i = 0; i < kSubs; ++i) {
      subs[static_cast<std::size_t>(i)].id = i;
      subs[static_cast<std::size_t>(i)].ran = &ran;
      subscribe(subs[static_cast<std::size_t>(i)]);
    }
    // Ten thousand reuses, in a shuffled order; the last round leaves the order 29, 28, ..., 0.
    std::size_t most = 0;
    for (int round = 0; round < 333; ++round) {
      for (int k = 0; k < kSubs; ++k) {
        const int i = round == 332 ? kSubs - 1 - k : (k * 7 + round) % kSubs;
        subscribe(subs[static_cast<std::size_t>(i)]);
        most = std::max(most, list.Held());
      }
    }
    EXPECT_EQ(list.Count(), static_cast<std::size_t>(kSubs));
    EXPECT_LE(most, static_cast<std::size_t>(2 * kSubs + 1));
    list.Invoke(1);
    std::vector<int> want;
    for (int i = kSubs - 1; i >= 0; --i) want.push_back(i * 100 + 1);
    EXPECT_EQ(ran, want);
    // Every other subscriber leaves, each through its own slot or key.
    for (int i = 0; i < kSubs; i += 2) {
      Sub& s = subs[static_cast<std::size_t>(i)];
      if (way == Way::HeldFunctionByKey) list.Remove(static_cast<const void*>(&s));
      else list.Remove(&s.slot);
    }
    ran.clear();
    list.Invoke(2);
    want.clear();
    for (int i = kSubs - 1; i >= 0; i -= 2) want.push_back(i * 100 + 2);
    EXPECT_EQ(ran, want);
    EXPECT_LE(list.Held(), static_cast<std::size_t>(kSubs));
  }
}

// A follower's slot holds a ticket, never a place: it gets the last broadcast's arguments only
// when one was sent after its ticket, removes nothing through the ticket, and subscribes normally
// through the same slot.
TEST(OMapFrame, AFollowerSeesOnlyBroadcastsSentAfterItsTicket) {
  using Sub = BroadcastSub;
  const BattleBroadcast<int>::Direct call = &Sub::Call;
  enum class Step { Send, Follow, Subscribe, Remove };
  struct Case {
    const char* name;
    std::vector<std::pair<Step, int>> steps;
    int last;   // what SentSince gives at the end (-1: nothing)
    int calls;  // broadcasts that called it (while subscribed)
  };
  const Case cases[] = {
      {"nothing sent", {{Step::Follow, 0}}, -1, 0},
      {"sent before the ticket", {{Step::Send, 4}, {Step::Follow, 0}}, -1, 0},
      {"sent after it", {{Step::Follow, 0}, {Step::Send, 4}}, 4, 0},
      {"the last of several", {{Step::Send, 1}, {Step::Follow, 0}, {Step::Send, 2}, {Step::Send, 3}}, 3, 0},
      {"a new ticket", {{Step::Follow, 0}, {Step::Send, 2}, {Step::Follow, 0}}, -1, 0},
      {"a new ticket, then a send", {{Step::Follow, 0}, {Step::Send, 2}, {Step::Follow, 0}, {Step::Send, 5}}, 5, 0},
      {"subscribed, not following", {{Step::Follow, 0}, {Step::Subscribe, 0}, {Step::Send, 2}}, -1, 1},
      {"following again after a subscription",
       {{Step::Subscribe, 0}, {Step::Send, 1}, {Step::Follow, 0}, {Step::Send, 6}}, 6, 1},
      {"removed", {{Step::Follow, 0}, {Step::Send, 2}, {Step::Remove, 0}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleBroadcast<int> list;
    std::vector<int> ran;
    // Others on the list, so that a ticket taken for a place would meet one.
    std::vector<Sub> others(3);
    for (std::size_t i = 0; i < others.size(); ++i) {
      others[i].id = static_cast<int>(i) + 1;
      others[i].ran = &ran;
      list.Add(&others[i], call, &others[i], &others[i].slot);
    }
    Sub me;
    me.id = 9;
    me.ran = &ran;
    for (const auto& [step, value] : c.steps) {
      switch (step) {
        case Step::Send:
          list.Invoke(value);
          break;
        case Step::Follow:
          list.Follow(&me.slot);
          EXPECT_TRUE(BroadcastFollows(me.slot));
          break;
        case Step::Subscribe:
          list.Add(&me, call, &me, &me.slot);
          EXPECT_FALSE(BroadcastFollows(me.slot));
          break;
        case Step::Remove:
          list.Remove(&me.slot);
          EXPECT_EQ(me.slot, kNoBroadcastSlot);
          break;
      }
    }
    const std::tuple<int>* last = list.SentSince(me.slot);
    if (c.last < 0) {
      EXPECT_EQ(last, nullptr);
    } else {
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(std::get<0>(*last), c.last);
    }
    EXPECT_EQ(std::count_if(ran.begin(), ran.end(), [](int v) { return v / 100 == 9; }), c.calls);
    const bool subscribed = !BroadcastFollows(me.slot) && me.slot != kNoBroadcastSlot;
    EXPECT_EQ(list.Count(), others.size() + (subscribed ? 1u : 0u));
    // Every other subscriber still removes its own entry, the follower's slot nothing else.
    if (BroadcastFollows(me.slot)) {
      list.Remove(&me.slot);
      EXPECT_EQ(list.Count(), others.size());
    }
    for (Sub& o : others) list.Remove(&o.slot);
    EXPECT_EQ(list.Count(), subscribed ? 1u : 0u);
  }
}

// An object set up without a looping sound (most pooled shots) knows, when it starts a loop (a
// sound given at run time), the mute of the time-scale changes sent while it was set up, and hears
// every change after that loop starts; changes sent while it was parked never reach it.
TEST(OMapFrame, AnObjectStartingALoopIsMutedByTheTimeScaleSentWhileItWasSetUp) {
  enum class Step { Mute, Unmute, Park, Reuse, Loop };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool muted;
  };
  using S = Step;
  const Case cases[] = {
      {"no change sent", {S::Loop}, false},
      {"muted before the loop", {S::Mute, S::Loop}, true},
      {"muted and played again", {S::Mute, S::Unmute, S::Loop}, false},
      {"muted after the loop", {S::Loop, S::Mute}, true},
      {"played again after the loop", {S::Mute, S::Loop, S::Unmute}, false},
      {"played again while parked", {S::Mute, S::Park, S::Unmute, S::Reuse, S::Loop}, true},
      {"muted while parked", {S::Park, S::Mute, S::Reuse, S::Loop}, false},
      {"played again after the reuse", {S::Mute, S::Park, S::Reuse, S::Unmute, S::Loop}, false},
      {"a loop, parked, muted, a loop again", {S::Loop, S::Park, S::Mute, S::Reuse, S::Loop}, false},
      {"a loop, muted, parked, a loop again", {S::Loop, S::Mute, S::Park, S::Unmute, S::Reuse, S::Loop}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
    TestEff* eff = LoadEff(f.map);
    ASSERT_NE(eff, nullptr);
    ASSERT_TRUE(eff->Sound.empty());
    eff->OnPlay();
    for (const Step step : c.steps) {
      switch (step) {
        case S::Mute:
          f.map->SetTimeSclae(0.0f);
          break;
        case S::Unmute:
          f.map->SetTimeSclae(1.0f);
          break;
        case S::Park:
          eff->Remove();
          break;
        case S::Reuse:
          ASSERT_EQ(LoadEff(f.map), eff) << "the parked copy comes back";
          eff->OnPlay();
          break;
        case S::Loop:
          eff->Sound[BattleObjBase::EObjSndMode::Start] = {7, true};
          eff->SND_Play(BattleObjBase::EObjSndMode::Start);
          break;
      }
    }
    EXPECT_EQ(eff->_isMute, c.muted);
  }
}

// An effect is no enemy: its shape is handed its new place by SetPosition itself, and queries in
// the same frame, before the map's own sync, see it there after each kind of move in between.
TEST(OMapFrame, AnEffectsShapeIsWhereSetPositionPutItAtOnce) {
  MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
  TestEff* eff = LoadEff(f.map);
  ASSERT_NE(eff, nullptr);
  ASSERT_NE(eff->GetCollider(), nullptr);
  eff->OnPlay();
  f.Step();
  engine::Object* o = eff->GetObject();
  engine::Object* panel = o->Parent();
  ASSERT_TRUE(f.map->IsFlatParent(panel));
  engine::Object* holder = f.engine.CreateObject("Holder", panel);
  holder->SetLocalPosition({1.0f, 2.0f, 0.0f});
  const auto expectAt = [&](const char* what) {
    const engine::physics::Transform t = f.map->Shapes().GetTransform(eff->GetCollider()->Shape());
    const engine::Vec3 p = o->Position();
    const engine::Vec3 s = o->LossyScale();
    EXPECT_NEAR(t.position.x, p.x, 1e-5f) << what;
    EXPECT_NEAR(t.position.y, p.y, 1e-5f) << what;
    EXPECT_NEAR(t.rotation, o->Rotation(), 1e-4f) << what;
    EXPECT_NEAR(t.scale.x, s.x, 1e-5f) << what;
    EXPECT_NEAR(t.scale.y, s.y, 1e-5f) << what;
  };
  struct Case {
    const char* what;
    std::function<void()> before;  // done to the scene object first, without telling anybody
    engine::Vec3 to;
  };
  const std::vector<Case> cases = {
      {"a plain move", [] {}, {2.0f, 3.0f, 0.0f}},
      {"the same place again", [] {}, {2.0f, 3.0f, 0.0f}},
      {"back where its object was put meanwhile", [&] { o->SetLocalPosition({-4.0f, 1.0f, 0.0f}); }, {-4.0f, 1.0f, 0.0f}},
      {"back where it was before its object moved", [&] { o->SetLocalPosition({5.0f, 5.0f, 0.0f}); }, {2.0f, 3.0f, 0.0f}},
      {"after a rescale", [&] { o->SetLocalScale({2.0f, 0.5f, 1.0f}); }, {1.0f, -6.0f, 0.0f}},
      {"after a turn", [&] { o->SetLocalRotation(35.0f); }, {0.5f, -2.0f, 0.0f}},
      {"below a moved holder", [&] { o->SetParent(holder, false); }, {3.0f, 1.0f, 0.0f}},
      {"back on its panel", [&] { o->SetParent(panel, false); }, {3.0f, 1.0f, 0.0f}},
      {"switched off and on", [&] {
         eff->GetCollider()->SetEnabled(false);
         eff->GetCollider()->SetEnabled(true);
       }, {-1.0f, 7.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    c.before();
    eff->SetPosition(c.to);
    expectAt(c.what);
    // An overlap at the new place finds the shape at once.
    std::vector<engine::physics::ShapeId> found;
    engine::physics::ContactFilter all;
    all.layerMask = ~0u;
    all.includeTriggers = true;
    const engine::Vec3 p = o->Position();
    f.map->Shapes().OverlapCircle({p.x, p.y}, 0.01f, all, found);
    EXPECT_NE(std::find(found.begin(), found.end(), eff->GetCollider()->Shape()), found.end()) << c.what;
  }
  f.Step();
  expectAt("after the frame");
}

// A battle object may be handed another object's shape as its own (Collider set by hand): its
// moves below a flat panel then copy that shape's own object, never the mover's, whether the
// shape has noted the battle object on its object yet or not. Its own shape, moved by its own
// object, follows it as before.
TEST(OMapFrame, AMoveCopiesTheObjectAShapeBelongsTo) {
  MapFixture f(StandInTemplates({"Explosion"}, {}, {}));
  TestEff* mover = LoadEff(f.map);
  TestEff* holder = LoadEff(f.map);
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(holder, nullptr);
  mover->OnPlay();
  holder->OnPlay();
  holder->GetObject()->SetLocalPosition({-3.0f, 4.0f, 0.0f});  // the frame's sync takes it
  f.Step();
  BattleCollider* own = mover->GetCollider();
  BattleCollider* lent = holder->GetCollider();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(lent, nullptr);
  ASSERT_TRUE(f.map->IsFlatParent(mover->GetObject()->Parent()));
  const auto shapeAt = [&](BattleCollider* col) {
    const engine::physics::Transform t = f.map->Shapes().GetTransform(col->Shape());
    return engine::Vec3{t.position.x, t.position.y, 0.0f};
  };
  struct Case {
    const char* what;
    BattleCollider* shape;         // the mover's Collider for the move
    std::function<void()> before;  // done first
    engine::Vec3 to;
  };
  const std::vector<Case> cases = {
      {"its own shape", own, [] {}, {1.0f, 1.0f, 0.0f}},
      {"its own shape again", own, [] {}, {2.0f, -1.0f, 0.0f}},
      {"a lent shape not asked for its owner", lent, [] {}, {5.0f, 5.0f, 0.0f}},
      {"a lent shape that knows its owner", lent, [&] { EXPECT_EQ(lent->Owner(), holder); }, {6.0f, -2.0f, 0.0f}},
      {"a lent shape whose object moved meanwhile", lent, [&] { holder->GetObject()->SetLocalPosition({0.5f, 7.0f, 0.0f}); },
       {-6.0f, 2.0f, 0.0f}},
      {"its own shape once more", own, [] {}, {3.0f, 3.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    mover->Collider = c.shape;
    c.before();
    mover->SetPosition(c.to);
    EXPECT_EQ(mover->GetPosition(), c.to) << c.what;
    EXPECT_EQ(shapeAt(c.shape), c.shape->GetObject()->LocalPosition()) << c.what;
    EXPECT_EQ(shapeAt(lent), holder->GetObject()->LocalPosition()) << c.what;
  }
  mover->Collider = own;
}

// A shape keeps the kind it was made as: the body-size reads and resizes follow the shape in the
// world, not a kind text changed after it was made; a shape made again takes the text then.
TEST(OMapFrame, ABodyFollowsTheKindItsShapeWasMadeAs) {
  MapFixture f;
  TestEnemy* enemy = f.AddEnemy({1.0f, 2.0f, 0.0f}, 1.0f);
  BattleCollider* col = enemy->GetCollider();
  ASSERT_NE(col, nullptr);
  engine::physics::World& world = f.map->Shapes();
  ASSERT_EQ(world.GetKind(col->Shape()), engine::physics::ShapeKind::Circle);
  EXPECT_EQ(col->Kind(), engine::physics::ShapeKind::Circle);

  col->kind = "Box";  // the shape in the world is still the circle
  EXPECT_EQ(col->Kind(), engine::physics::ShapeKind::Circle);
  enemy->SetBodySize(3.0f, 2.0f);
  EXPECT_FLOAT_EQ(world.GetRadius(col->Shape()), 1.5f) << "the circle is resized";
  EXPECT_FLOAT_EQ(enemy->GetMaxBodySize(), 3.0f) << "a circle's body is its width";

  col->SetEnabled(false);  // no shape: the text is what there is
  EXPECT_FALSE(col->Shape().IsSet());
  EXPECT_EQ(col->Kind(), engine::physics::ShapeKind::Box);
  col->SetEnabled(true);  // made again, as the text now says
  ASSERT_TRUE(col->Shape().IsSet());
  EXPECT_EQ(world.GetKind(col->Shape()), engine::physics::ShapeKind::Box);
  EXPECT_EQ(col->Kind(), engine::physics::ShapeKind::Box);
  col->kind = "Circle";
  EXPECT_EQ(col->Kind(), engine::physics::ShapeKind::Box);
  col->kind = "Unknown";
  col->SetEnabled(false);
  EXPECT_EQ(col->Kind(), engine::physics::ShapeKind::Box) << "an unknown name reads as a box";
}
