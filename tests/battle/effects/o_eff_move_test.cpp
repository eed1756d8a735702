// Moving effects on the real map, stepped frame by frame: speed and travel limit, piercing,
// bounces off the area's edges, point and target moves, trail pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/effects/o_eff_move.h"
#include "battle/map/battle_collider.h"
#include "engine/physics/world.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

constexpr float kStep = 0.125f;

OEff_Move* Shot(EffFixture& fx, engine::Vec3 pos) {
  auto* shot = fx.LoadAs<OEff_Move>(EEffName::Enemy_Bullet_Lance, pos);
  EXPECT_NE(shot, nullptr);
  return shot;
}

// A shot flies along its heading at its speed, stops exactly at its travel limit and ends there.
TEST(OEff_Move, ShotTravelsAtItsSpeedToItsLimitAndEnds) {
  EffFixture fx;
  OEff_Move* shot = Shot(fx, {5, 0});
  shot->SetMoveType_Angle(0.0f);  // up
  shot->SetSpeed(4.0f);
  shot->SetMoveDis(engine::Vec3{5, 0}, 3.0f);
  shot->OnPlay();
  for (int frame = 1; frame <= 5; ++frame) {
    fx.Step(kStep);
    EXPECT_NEAR(shot->GetPosition().y, 0.5f * frame, 1e-4f) << frame;
    EXPECT_TRUE(shot->IsPlay);
  }
  fx.Step(kStep);
  EXPECT_NEAR(shot->GetPosition().y, 3.0f, 1e-4f);
  EXPECT_NEAR(shot->GetPosition().x, 5.0f, 1e-4f);
  EXPECT_FALSE(shot->IsPlay);
  EXPECT_EQ(fx.map->EffPoolCount(EEffName::Enemy_Bullet_Lance), 1u);
}

// A piercing shot hands each enemy on its path to the handler once and ends on its last hit;
// when that hit falls on the step that also reaches its travel limit it is still parked once.
TEST(OEff_Move, PiercingShotEndsOnItsLastHitAndIsParkedOnce) {
  EffFixture fx;
  StandInEnemy* first = fx.AddEnemy({5, 2});
  StandInEnemy* second = fx.AddEnemy({5, 4.6f});
  StandInEnemy* third = fx.AddEnemy({5, 6});
  OEff_Move* shot = Shot(fx, {5, 0});
  int ends = 0;
  shot->SetEndCB([&](BattleObjBase*) { ++ends; });
  shot->SetTriggerCB([](OEff* e, BattleObjBase* t) {
    e->SetPassTarget(t, 0.0f);
    ++static_cast<StandInEnemy*>(t)->hits;
    e->CheckPiercing();
  });
  shot->SetMoveType_Angle(0.0f);
  shot->SetSpeed(4.0f);
  shot->SetPiercing(2);
  shot->SetMoveDis(engine::Vec3{5, 0}, 4.0f);  // its last step (3.5 to 4) meets the second enemy
  shot->OnPlay();
  fx.StepFrames(12, kStep);
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 1);
  EXPECT_EQ(third->hits, 0);
  EXPECT_FALSE(shot->IsPlay);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(fx.map->EffPoolCount(EEffName::Enemy_Bullet_Lance), 1u);
  OEff* a = fx.Load(EEffName::Enemy_Bullet_Lance);
  OEff* b = fx.Load(EEffName::Enemy_Bullet_Lance);
  EXPECT_NE(a, b);
}

TEST(OEff_Move, WithoutBouncesItEndsAtTheFirstFrameOutsideTheArea) {
  EffFixture fx;
  OEff_Move* shot = Shot(fx, {8, 0});
  shot->SetMoveType_Angle(-90.0f);  // towards +x
  shot->SetSpeed(8.0f);
  shot->OnPlay();
  fx.StepFrames(2, kStep);  // x = 9, then 10 (on the edge: inside)
  EXPECT_TRUE(shot->IsPlay);
  fx.Step(kStep);  // 11: outside now, ends next frame
  EXPECT_TRUE(shot->IsPlay);
  fx.Step(kStep);
  EXPECT_FALSE(shot->IsPlay);
}

TEST(OEff_Move, BouncesOffTheEdgesAsOftenAsItsReflectionCount) {
  struct Case {
    int reflections;
    int bounces;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}}) {
    EffFixture fx;
    OEff_Move* shot = Shot(fx, {0, 5});
    shot->SetMoveType_Dir({1, 5, 0});
    shot->SetSpeed(16.0f);
    shot->SetReflection(c.reflections);
    int bounces = 0;
    float lastDirX = 1.0f;
    shot->SetMoveCB([&](OEff_Move* m) {
      if (m->Dir.x * lastDirX < 0.0f) ++bounces;
      lastDirX = m->Dir.x;
    });
    shot->OnPlay();
    float maxAbsX = 0.0f;
    fx.StepUntil(
        [&] {
          maxAbsX = std::max(maxAbsX, std::fabs(shot->GetPosition().x));
          return !shot->IsPlay;
        },
        200);
    EXPECT_FALSE(shot->IsPlay);
    EXPECT_EQ(bounces, c.bounces) << c.reflections;
    EXPECT_EQ(shot->GetReflection(), 0);
    EXPECT_GT(maxAbsX, 10.0f);  // after its last bounce it flew out
  }
}

TEST(OEff_Move, DirectionBounceMirrorsTheDirectionWithinTheFrame) {
  EffFixture fx;
  OEff_Move* shot = Shot(fx, {9, 0});
  shot->SetMoveType_Dir({10, 1, 0});
  const engine::Vec3 d0 = shot->Dir;
  shot->SetSpeed(16.0f);
  shot->SetReflection(3);
  shot->OnPlay();
  fx.Step(kStep);  // 2 units: crosses x = 10 and comes back
  EXPECT_NEAR(shot->Dir.x, -d0.x, 1e-5f);
  EXPECT_NEAR(shot->Dir.y, d0.y, 1e-5f);
  EXPECT_LT(shot->GetPosition().x, 10.0f);
  EXPECT_EQ(shot->GetReflection(), 2);
}

TEST(OEff_Move, PointMoveArrivesAndAsksWhetherToEnd) {
  EffFixture fx;
  OEff_Move* mark = Shot(fx, {0, 0});
  int asked = 0;
  mark->SetMoveType_Pos({0, 1}, [&](OEff_Move*) { return ++asked >= 2; });
  mark->SetSpeed(4.0f);
  mark->OnPlay();
  fx.Step(kStep);
  EXPECT_NEAR(mark->GetPosition().y, 0.5f, 1e-5f);
  EXPECT_EQ(asked, 0);
  fx.Step(kStep);  // 0.5 left, within one step: arrived where it stands, asked, and stays
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(mark->IsPlay);
  EXPECT_NEAR(mark->GetPosition().y, 0.5f, 1e-5f);
  fx.Step(kStep);  // arrives again in every later frame until the answer is yes
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(mark->IsPlay);

  OEff_Move* still = Shot(fx, {0, 0});
  still->SetMoveType_Pos({0, 1});
  still->SetSpeed(0.0f);
  still->OnPlay();
  fx.StepFrames(10, kStep);
  EXPECT_TRUE(still->IsPlay);
  EXPECT_EQ(still->GetPosition().y, 0.0f);
}

TEST(OEff_Move, TargetMoveEndsOnTheTargetsOutline) {
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5, 5}, 0.5f);
  OEff_Move* shot = Shot(fx, {5, 0});
  int ends = 0;
  shot->SetEndCB([&](BattleObjBase*) { ++ends; });
  shot->SetMoveType_Target(enemy);
  shot->SetSpeed(8.0f);
  shot->OnPlay();
  fx.StepFrames(8, kStep);
  EXPECT_FALSE(shot->IsPlay);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(shot->GetPosition().y, 4.5f, 1e-3f);  // the outline point nearest to its last spot
}

// An enemy's shot follows the bunker and ends on its outline, where its owner deals the damage.
TEST(OEff_Move, EnemyShotEndsOnTheBunkersOutline) {
  EffFixture fx;
  ASSERT_NE(fx.bunker, nullptr);
  OEff_Move* shot = Shot(fx, {0, 8});
  engine::Vec3 endedAt;
  int ends = 0;
  shot->SetEndCB([&](BattleObjBase* e) {
    ++ends;
    endedAt = e->GetPosition();
  });
  shot->SetMoveType_Target(fx.bunker);
  shot->SetSpeed(10.0f);
  shot->OnPlay();
  fx.StepFrames(12, kStep);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(endedAt.x, 0.0f, 1e-4f);
  EXPECT_NEAR(endedAt.y, 1.8f, 1e-3f);  // the top of the bunker's body
}

TEST(OEff_Move, LostTargetTurnsIntoAStraightFlightOrANewTarget) {
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5, 5}, 0.5f);
  OEff_Move* shot = Shot(fx, {5, 0});
  shot->SetMoveType_Target(enemy);
  shot->SetSpeed(4.0f);
  shot->OnPlay();
  fx.Step(kStep);
  enemy->OnEnd();
  EXPECT_EQ(shot->Target.Get(), nullptr);
  EXPECT_NEAR(shot->Dir.y, 1.0f, 1e-5f);
  fx.StepFrames(2, kStep);
  EXPECT_NEAR(shot->GetPosition().y, 1.5f, 1e-4f);
  EXPECT_TRUE(shot->IsPlay);

  StandInEnemy* a = fx.AddEnemy({3, 4}, 0.5f);
  StandInEnemy* b = fx.AddEnemy({-3, 4}, 0.5f);
  OEff_Move* homing = Shot(fx, {0, 4});
  homing->SetMoveType_Target(a, [b] { return static_cast<BattleObjBase*>(b); });
  homing->SetSpeed(4.0f);
  homing->OnPlay();
  a->OnEnd();
  EXPECT_EQ(homing->Target.Get(), b);
  fx.StepFrames(20, kStep);
  EXPECT_FALSE(homing->IsPlay);
  EXPECT_LT(homing->GetPosition().x, -2.0f);
}

// A target the shot hit and left must not steer the shot's next use when it ends later.
TEST(OEff_Move, EndedShotLetsGoOfItsTarget) {
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5, 2}, 0.5f);
  OEff_Move* shot = Shot(fx, {5, 0});
  shot->SetMoveType_Target(enemy);
  shot->SetSpeed(8.0f);
  shot->OnPlay();
  fx.StepFrames(4, kStep);
  ASSERT_FALSE(shot->IsPlay);
  OEff_Move* again = Shot(fx, {5, 0});
  ASSERT_EQ(again, shot);
  again->SetMoveType_Angle(-90.0f);
  again->SetSpeed(1.0f);
  again->OnPlay();
  enemy->OnEnd();
  fx.Step(kStep);
  EXPECT_NEAR(again->GetPosition().x, 5.125f, 1e-5f);
  EXPECT_NEAR(again->GetPosition().y, 0.0f, 1e-5f);
}

// A pooled shot bounces and leaves trail pieces in a use only as that use sets it up, whatever its
// last use did: reflections and a trail set (or a trail copied) in a use work in that use, and
// none of them is carried into the next.
TEST(OEff_Move, EachUseOfAShotBouncesAndLeavesPiecesAsItsOwnSetUpSays) {
  struct Use {
    int reflections;
    bool trail;
    bool copied;  ///< the trail's countdown copied from a running one instead of set
  };
  struct Case {
    const char* name;
    bool angle;  ///< the angle move, else the direction move
    Use first, second;
  };
  const Case cases[] = {
      {"direction: both, then neither", false, {1, true, false}, {0, false, false}},
      {"direction: neither, then both", false, {0, false, false}, {2, true, false}},
      {"angle: both, then neither", true, {2, true, false}, {0, false, false}},
      {"angle: neither, then both, the trail copied", true, {0, false, false}, {1, true, true}},
      {"angle: both with a copied trail, then both again", true, {1, true, true}, {2, true, false}},
  };
  for (const Case& c : cases) {
    EffFixture fx;
    int pieces[2] = {0, 0};
    int firstUsePieces = 0;
    OEff_Move* first = nullptr;
    for (int u = 0; u < 2; ++u) {
      const Use& use = u == 0 ? c.first : c.second;
      OEff_Move* shot = Shot(fx, {0, 5});
      ASSERT_NE(shot, nullptr) << c.name;
      if (u == 0) first = shot;
      ASSERT_EQ(shot, first) << c.name << ": the second use is the same pooled copy";
      if (c.angle) {
        shot->SetMoveType_Angle(-90.0f);
      } else {
        shot->SetMoveType_Dir({1, 5, 0});
      }
      shot->SetSpeed(16.0f);
      if (use.reflections > 0) shot->SetReflection(use.reflections);
      if (use.trail) {
        int* count = &pieces[u];
        const OEff::TailCallback cb = [count](OEff*, engine::Vec3, float) { ++*count; };
        if (use.copied) {
          TimeInfo running;
          running.Init(0.1f);
          running.Now = 0.05f;
          shot->CopyTailTime(running, cb);
        } else {
          shot->SetTailTime(0.1f, cb);
        }
      }
      shot->OnPlay();
      int bounces = 0;
      float lastX = shot->GetPosition().x;
      float lastDx = 0.0f;
      fx.StepUntil(
          [&] {
            const float x = shot->GetPosition().x;
            const float dx = x - lastX;
            if (dx != 0.0f) {
              if (dx * lastDx < 0.0f) ++bounces;
              lastDx = dx;
            }
            lastX = x;
            return !shot->IsPlay;
          },
          200);
      EXPECT_FALSE(shot->IsPlay) << c.name << ", use " << u;
      EXPECT_EQ(bounces, use.reflections) << c.name << ", use " << u;
      if (use.trail) {
        EXPECT_GT(pieces[u], 5) << c.name << ", use " << u;
      } else {
        EXPECT_EQ(pieces[u], 0) << c.name << ", use " << u;
      }
      if (u == 0) firstUsePieces = pieces[0];
    }
    EXPECT_EQ(pieces[0], firstUsePieces) << c.name << ": the first use's trail ran in the second";
  }
}

TEST(OEff_Move, TrailPiecesComeEvenlyWhateverTheFrameTime) {
  for (const float dt : {0.25f, 0.05f}) {
    EffFixture fx;
    OEff_Move* shot = Shot(fx, {0, 0});
    shot->SetMoveType_Angle(0.0f);
    shot->SetSpeed(6.0f);
    struct Piece {
      engine::Vec3 pos;
      float age;
    };
    std::vector<Piece> pieces;
    shot->SetTailTime(0.1f, [&](OEff*, engine::Vec3 p, float age) { pieces.push_back({p, age}); });
    shot->OnPlay();
    fx.StepFrames(static_cast<int>(std::lround(1.0f / dt)), dt);
    ASSERT_GE(pieces.size(), 9u) << dt;
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_NEAR(pieces[i].pos.y, 0.6f * static_cast<float>(i + 1), 1e-3f) << dt << " piece " << i;
    }
    if (dt == 0.25f) {
      EXPECT_NEAR(pieces[0].age, 0.15f, 1e-4f);
      EXPECT_NEAR(pieces[1].age, 0.05f, 1e-4f);
    }
  }
}

// The step chosen last runs: a step routine set after the move replaces it, a move chosen after a
// routine replaces that, and a reused shot carries no move of its last use.
TEST(OEff_Move, TheStepChosenLastRunsAndAReusedShotHasNone) {
  EffFixture fx;
  OEff_Move* shot = Shot(fx, {5, 0});
  shot->SetMoveType_Angle(0.0f);
  shot->SetSpeed(4.0f);
  int own = 0;
  shot->SetProcCB([&](float, float) { ++own; });
  shot->OnPlay();
  fx.Step(kStep);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(shot->GetPosition().y, 0.0f);
  shot->SetMoveType_Angle(0.0f);
  fx.Step(kStep);
  EXPECT_EQ(own, 1);
  EXPECT_NEAR(shot->GetPosition().y, 0.5f, 1e-5f);
  shot->Remove();

  OEff_Move* again = Shot(fx, {5, 0});
  ASSERT_EQ(again, shot);
  again->SetSpeed(4.0f);
  again->OnPlay();
  fx.StepFrames(2, kStep);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(again->GetPosition().y, 0.0f);
  EXPECT_TRUE(again->IsPlay);
}

// The angle and the direction moves hand the shot's shape its new place within the step: its hit
// handler, which runs before the map's own sync of the frame, finds the shape where the shot is.
TEST(OEff_Move, AStepPutsTheShapeWhereTheShotIsBeforeItsHits) {
  for (const bool dir : {false, true}) {
    SCOPED_TRACE(dir ? "direction" : "angle");
    EffFixture fx;
    fx.AddEnemy({5, 2});
    OEff_Move* shot = Shot(fx, {5, 0});
    ASSERT_NE(shot->GetCollider(), nullptr);
    ASSERT_TRUE(fx.map->IsFlatParent(shot->GetObject()->Parent()));
    int hits = 0;
    shot->SetTriggerCB([&](OEff* e, BattleObjBase*) {
      const engine::physics::Transform t = fx.map->Shapes().GetTransform(e->GetCollider()->Shape());
      const engine::Vec3 p = e->GetPosition();
      EXPECT_EQ(t.position.x, p.x) << hits;
      EXPECT_EQ(t.position.y, p.y) << hits;
      ++hits;
    });
    if (dir) {
      shot->SetMoveType_Dir({5, 10});
    } else {
      shot->SetMoveType_Angle(0.0f);
    }
    shot->SetSpeed(4.0f);
    shot->OnPlay();
    ASSERT_TRUE(fx.StepUntil([&] { return hits >= 2; }, 40));
    EXPECT_GT(shot->GetPosition().y, 0.5f);
  }
}

// A shot below one of the map's flat panels steps on a course of its own (its local position is
// its place); below any other node it takes the general one. Below a node that stands unmoved on
// that panel both places are the same, and so is everything the flight does, frame by frame: where
// it is, the shape the hit tests see, what it hits, when it ends and that it is parked once.
TEST(OEff_Move, AStraightStepBelowAFlatPanelGoesAsBelowAnyOtherNode) {
  struct Case {
    const char* what;
    engine::Vec3 from;
    float angle;
    float limit;  // travel limit from `from` (0: none)
    int piercing;
    std::vector<engine::Vec3> enemies;
  };
  const Case cases[] = {
      {"reaches its travel limit", {5, 0}, 0.0f, 3.0f, 0, {}},
      {"its last hit falls on the step that reaches its limit", {5, 0}, 0.0f, 4.0f, 2, {{5, 2}, {5, 4.6f}, {5, 6}}},
      {"flies out of the area", {8, 0}, -90.0f, 0.0f, 0, {}},
      {"a hit ends it in flight", {-3, 1}, 45.0f, 0.0f, 1, {{-5, 3}}},
  };
  struct Frame {
    float x, y;
    bool playing;
    int hits;
    bool operator==(const Frame&) const = default;
  };
  for (const Case& c : cases) {
    std::vector<Frame> flights[2];
    for (const bool belowPanel : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (belowPanel ? ", below the panel" : ", below a node on it"));
      EffFixture fx;
      for (const engine::Vec3& e : c.enemies) fx.AddEnemy(e);
      OEff_Move* shot = Shot(fx, c.from);
      engine::Object* panel = shot->GetObject()->Parent();
      ASSERT_TRUE(fx.map->IsFlatParent(panel));
      if (!belowPanel) {
        engine::Object* node = fx.engine.CreateObject("Node");
        node->SetParent(panel, false);
        shot->GetObject()->SetParent(node, false);
        ASSERT_FALSE(fx.map->IsFlatParent(node));
        ASSERT_EQ(shot->GetPosition(), c.from);
      }
      int hits = 0;
      int ends = 0;
      shot->SetEndCB([&](BattleObjBase*) { ++ends; });
      shot->SetTriggerCB([&](OEff* e, BattleObjBase* t) {
        const engine::physics::Transform at = fx.map->Shapes().GetTransform(e->GetCollider()->Shape());
        EXPECT_EQ(at.position.x, e->GetPosition().x) << hits;
        EXPECT_EQ(at.position.y, e->GetPosition().y) << hits;
        ++hits;
        e->SetPassTarget(t, 0.0f);
        e->CheckPiercing();
      });
      shot->SetMoveType_Angle(c.angle);
      shot->SetSpeed(4.0f);
      shot->SetPiercing(c.piercing);
      if (c.limit > 0.0f) shot->SetMoveDis(c.from, c.limit);
      shot->OnPlay();
      std::vector<Frame>& flight = flights[belowPanel ? 0 : 1];
      for (int frame = 0; frame < 40 && shot->IsPlay; ++frame) {
        fx.Step(kStep);
        const engine::Vec3 p = shot->GetPosition();
        flight.push_back({p.x, p.y, shot->IsPlay, hits});
      }
      EXPECT_FALSE(shot->IsPlay);
      EXPECT_EQ(ends, 1);
      EXPECT_EQ(fx.map->EffPoolCount(EEffName::Enemy_Bullet_Lance), 1u);
      if (c.piercing > 0) {
        EXPECT_EQ(hits, c.piercing);
      }
    }
    EXPECT_GT(flights[0].size(), 1u) << c.what;
    EXPECT_EQ(flights[0], flights[1]) << c.what;
  }
}

// One long step meets many enemies: they reach the handler nearest to the step's start first,
// those at equal distance in the order the query found them; short and long lists alike.
TEST(OEff_Move, ASweptStepHandsOverNearestToItsStartFirst) {
  for (const int rows : {3, 12}) {
    EffFixture fx;
    // Pairs mirrored about the path (equal distances), rows added far to near.
    for (int row = rows; row >= 1; --row) {
      const float y = 0.7f * static_cast<float>(row);
      fx.AddEnemy({4.8f, y}, 0.3f);
      fx.AddEnemy({5.2f, y}, 0.3f);
    }
    OEff_Move* shot = Shot(fx, {5, 0});
    std::vector<BattleObjBase*> order;
    shot->SetTriggerCB([&](OEff*, BattleObjBase* t) { order.push_back(t); });
    shot->SetMoveType_Angle(0.0f);
    shot->SetSpeed(80.0f);  // 10 units in one step
    shot->OnPlay();
    fx.Step(kStep);
    std::vector<BattleObjBase*> expected = shot->GetTriggerResult();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(2 * rows)) << rows;
    std::stable_sort(expected.begin(), expected.end(), [](const BattleObjBase* a, const BattleObjBase* b) {
      const engine::Vec3 pa = a->GetPosition() - engine::Vec3{5, 0, 0};
      const engine::Vec3 pb = b->GetPosition() - engine::Vec3{5, 0, 0};
      return pa.x * pa.x + pa.y * pa.y < pb.x * pb.x + pb.y * pb.y;
    });
    EXPECT_EQ(order, expected) << rows;
    for (std::size_t i = 1; i < order.size(); ++i) {
      EXPECT_LE(order[i - 1]->GetPosition().y, order[i]->GetPosition().y) << rows << " at " << i;
    }
  }
}


// What a step met reaches the handler nearest to its start first, those at equal distance in the
// order the query found them, from a list taken before the first handler runs: a handler that ends
// the shot stops the rest, one that runs another query of the shot does not change who comes next.
// One target, a tie, and lists either side of sixteen.
TEST(OEff_Move, AStepsHitsComeNearestFirstWhateverItsHandlersDo) {
  enum class Handler { Record, EndsAtTheSecond, QueriesAtTheFirst };
  struct Case {
    const char* name;
    int pairs;    ///< rows of two enemies mirrored about the path (equal distances)
    bool single;  ///< one more enemy on the path, nearest
    Handler handler;
  };
  const Case cases[] = {
      {"one target", 0, true, Handler::Record},
      {"a tie", 1, false, Handler::Record},
      {"sixteen", 8, false, Handler::Record},
      {"seventeen", 8, true, Handler::Record},
      {"ended at the second of three", 1, true, Handler::EndsAtTheSecond},
      {"ended at the second of seventeen", 8, true, Handler::EndsAtTheSecond},
      {"a query at the first of three", 1, true, Handler::QueriesAtTheFirst},
      {"a query at the first of seventeen", 8, true, Handler::QueriesAtTheFirst},
  };
  const engine::Vec3 start{5, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffFixture fx;
    for (int row = c.pairs; row >= 1; --row) {
      const float y = 1.0f + 0.5f * static_cast<float>(row);
      fx.AddEnemy({4.8f, y}, 0.3f);
      fx.AddEnemy({5.2f, y}, 0.3f);
    }
    if (c.single) fx.AddEnemy({5, 0.8f}, 0.3f);
    const std::size_t count = static_cast<std::size_t>(2 * c.pairs + (c.single ? 1 : 0));
    OEff_Move* shot = Shot(fx, start);
    // The query alone (no handler runs) gives what the step meets, in query order.
    shot->CheckTrigger_Line(start, start + engine::Vec3{0, 10, 0});
    std::vector<BattleObjBase*> expected = shot->GetTriggerResult();
    ASSERT_EQ(expected.size(), count);
    std::stable_sort(expected.begin(), expected.end(), [&](const BattleObjBase* a, const BattleObjBase* b) {
      const engine::Vec3 pa = a->GetPosition() - start;
      const engine::Vec3 pb = b->GetPosition() - start;
      return pa.x * pa.x + pa.y * pa.y < pb.x * pb.x + pb.y * pb.y;
    });
    std::vector<BattleObjBase*> order;
    bool emptiedInHandler = false;
    shot->SetTriggerCB([&](OEff* e, BattleObjBase* t) {
      order.push_back(t);
      if (c.handler == Handler::EndsAtTheSecond && order.size() == 2) e->Remove();
      if (c.handler == Handler::QueriesAtTheFirst && order.size() == 1) {
        e->CheckTrigger_Line({-5, -5}, {-5, -4});  // where nothing stands
        emptiedInHandler = e->GetTriggerResult().empty();
      }
    });
    shot->SetMoveType_Angle(0.0f);
    shot->SetSpeed(80.0f);  // 10 units in one step
    shot->OnPlay();
    fx.Step(kStep);
    if (c.handler == Handler::EndsAtTheSecond) {
      expected.resize(2);
      EXPECT_FALSE(shot->IsPlay);
    }
    EXPECT_EQ(order, expected);
    if (c.handler == Handler::QueriesAtTheFirst) {
      EXPECT_TRUE(emptiedInHandler);
    }
    if (c.handler == Handler::Record) {
      // Asked again from the same start, the same targets come in the same order, and the count is theirs.
      order.clear();
      EXPECT_EQ(shot->CheckTrigger_Move(start), static_cast<int>(count));
      EXPECT_EQ(order, expected);
    }
  }
}

// A trail piece whose owner switches the trail off (a shot ended and reused inside the piece's own
// hits) ends the step's trail: the frame neither hangs nor lays pieces for a trail that is gone.
TEST(OEff_Move, APieceThatSwitchesTheTrailOffEndsTheStepsTrail) {
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    EffFixture fx;
    OEff_Move* shot = Shot(fx, {0, 0});
    shot->SetMoveType_Angle(0.0f);
    shot->SetSpeed(30.0f);
    int pieces = 0;
    shot->SetTailTime(0.1f, [&](OEff* e, engine::Vec3, float) {
      ++pieces;
      if (pieces == 1) {
        if (remove) e->Remove();
        e->SetTailTime(0.0f, nullptr);
      } else if (pieces == 1000) {
        e->SetTailTime(1.0f, nullptr);  // lets a broken loop out, so the check below reports it
      }
    });
    shot->OnPlay();
    fx.Step(0.5f);  // 15 units: many pieces' worth of trail in one step
    EXPECT_EQ(pieces, 1);
  }
}

}  // namespace
}  // namespace bunker_test
