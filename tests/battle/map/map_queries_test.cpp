// Enemy queries: filters, body reach, arcs, the nearest enemy and the bunker-distance order, and
// the broad phase agreeing with a plain scan of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "battle/map/battle_collider.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "map_fixture.h"
#include "user/util/utile_class_math.h"

using map_test::MapFixture;
using map_test::TestEnemy;
using map_test::TestUnit;

namespace {

using Objs = std::vector<BattleObjBase*>;

engine::Vec3 AtAngle(float angle, float dis) { return Utile_Class_Math::AngleToDir(angle) * dis; }

/// The ring query from 0 to maxdis answered by a scan of the whole list (live, in the play area).
Objs ScanRing(MapFixture& f, engine::Vec3 pos, float maxdis) {
  Objs out;
  for (BattleObjBase* e : f.map->EnemyList<BattleObjBase>()) {
    if (!e->IsDie() && f.map->IsInArea(e->GetPosition()) && e->IsInAreaDis(pos, 0.0f, maxdis)) out.push_back(e);
  }
  return out;
}

}  // namespace

TEST(OMapQueries, RingTakesBodiesThatReachIntoIt) {
  MapFixture f;
  // The play area is x in [-9, 9], y in [-16, 16] around the camera at the origin.
  TestEnemy* near = f.AddEnemy({0, 2, 0}, 1.0f);
  TestEnemy* edge = f.AddEnemy({0, 5.4f, 0}, 1.0f);   // body reaches 4.9
  TestEnemy* out = f.AddEnemy({0, 5.6f, 0}, 1.0f);    // body reaches 5.1
  TestEnemy* dead = f.AddEnemy({1, 1, 0}, 1.0f);
  dead->HP = 0.0f;
  TestEnemy* offArea = f.AddEnemy({9.5f, 0.5f, 0}, 1.0f);
  (void)out;
  (void)offArea;
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 5.0f, false, false), (Objs{near, edge}));
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(5.0f, false, false), (Objs{near, edge}));
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 3.0f, 5.0f, false, false), (Objs{edge}));
  // mindis past maxdis and the body finds nothing.
  EXPECT_TRUE(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 7.0f, 5.0f, false, false).empty());
  // Whole-list query: everything alive, wherever it stands.
  EXPECT_EQ(f.map->GetAllPlayEnemys<BattleObjBase>().size(), 4u);
}

TEST(OMapQueries, PlayAreaEdgeCountsAsInside) {
  MapFixture f;
  TestEnemy* onEdge = f.AddEnemy({9.0f, 16.0f, 0}, 0.5f);
  TestEnemy* past = f.AddEnemy({9.01f, 0, 0}, 0.5f);
  EXPECT_TRUE(f.map->IsInArea(onEdge->GetPosition()));
  EXPECT_FALSE(f.map->IsInArea(past->GetPosition()));
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(false, false), (Objs{onEdge}));
}

TEST(OMapQueries, PlayAreaFollowsTheMainCamera) {
  MapFixture f;
  auto* cam = engine::render::CameraComponent::FindMain(f.engine);
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 p{12, 0, 0};  // past the right edge (x 9) of the camera at the origin
  EXPECT_FALSE(f.map->IsInArea(p));
  cam->GetObject()->SetPosition({5, 0, 0});
  EXPECT_TRUE(f.map->IsInArea(p)) << "the camera moved";
  // Under a parent the camera stands where the parent puts it.
  engine::Object* rig = f.engine.CreateObject("Rig");
  rig->SetPosition({-10, 0, 0});
  cam->GetObject()->SetParent(rig, false);
  EXPECT_FALSE(f.map->IsInArea(p)) << "the camera's parent moved it away";
  EXPECT_TRUE(f.map->IsInArea({-6, 0, 0}));
  // Another camera takes over as the main one.
  cam->isMain = false;
  engine::Object* other = f.engine.CreateObject("OtherCamera");
  other->AddComponent<engine::render::CameraComponent>();
  other->SetPosition({0, 40, 0});
  EXPECT_FALSE(f.map->IsInArea({-6, 0, 0})) << "the old camera is no longer the main one";
  EXPECT_TRUE(f.map->IsInArea({0, 40, 0}));
  other->SetActive(false);
  cam->isMain = true;
  EXPECT_TRUE(f.map->IsInArea({-6, 0, 0})) << "back to the first camera";
}

TEST(OMapQueries, ColliderOwnerFollowsTheCollidersObject) {
  MapFixture f;
  TestEnemy* a = f.AddEnemy({0, 2, 0});
  TestEnemy* b = f.AddEnemy({1, 2, 0});
  ASSERT_NE(a->GetCollider(), nullptr);
  ASSERT_NE(b->GetCollider(), nullptr);
  EXPECT_EQ(f.map->ColliderOwner(a->GetCollider()), a);
  EXPECT_EQ(f.map->ColliderOwner(b->GetCollider()), b);
  // A collider leaving the map's list moves the last one into its place: each still names its own.
  a->GetObject()->SetActive(false);
  EXPECT_EQ(f.map->ColliderOwner(b->GetCollider()), b);
  a->GetObject()->SetActive(true);
  EXPECT_EQ(f.map->ColliderOwner(a->GetCollider()), a);
  EXPECT_EQ(f.map->ColliderOwner(b->GetCollider()), b);

  // A prop whose battle object is taken off: nothing is named once the frame removes it (the panel
  // above holds none); a collider on a part below it names the battle object above it.
  engine::Object* prop = f.engine.CreateObject("Prop", f.map->GetLoadPanel(OMap::LoadPos::Enemy));
  prop->SetLayer(8);
  auto* propCollider = prop->AddComponent<BattleCollider>();
  auto* unit = prop->AddComponent<TestUnit>();
  engine::Object* part = f.engine.CreateObject("Part", prop);
  part->SetLayer(8);
  auto* partCollider = part->AddComponent<BattleCollider>();
  EXPECT_EQ(f.map->ColliderOwner(propCollider), unit);
  EXPECT_EQ(f.map->ColliderOwner(partCollider), unit) << "from up the tree";
  auto* own = part->AddComponent<TestUnit>();
  EXPECT_EQ(f.map->ColliderOwner(partCollider), own) << "its own, once it has one";
  f.engine.Destroy(unit);
  f.Step();
  EXPECT_EQ(f.map->ColliderOwner(propCollider), nullptr);
  EXPECT_EQ(f.map->ColliderOwner(partCollider), own);
}

// A collider off the map's list (its object switched off, as a parked shot) still names its
// object's battle object, and the next one once that one is taken off.
TEST(OMapQueries, ColliderOwnerOfAnUnlistedCollider) {
  MapFixture f;
  engine::Object* prop = f.engine.CreateObject("Prop", f.map->GetLoadPanel(OMap::LoadPos::Enemy));
  prop->SetLayer(8);
  auto* collider = prop->AddComponent<BattleCollider>();
  auto* first = prop->AddComponent<TestUnit>();
  EXPECT_EQ(f.map->ColliderOwner(collider), first);
  prop->SetActive(false);
  ASSERT_LT(collider->registryIndex, 0);
  EXPECT_EQ(f.map->ColliderOwner(collider), first);
  auto* second = prop->AddComponent<TestUnit>();
  EXPECT_EQ(f.map->ColliderOwner(collider), first) << "the first on its object";
  f.engine.Destroy(first);
  f.Step();
  EXPECT_EQ(f.map->ColliderOwner(collider), second);
  prop->SetActive(true);
  EXPECT_EQ(f.map->ColliderOwner(collider), second);
}

TEST(OMapQueries, SearchAndStealthFilters) {
  MapFixture f;
  TestEnemy* seen = f.AddEnemy({0, 4, 0});
  TestEnemy* hidden = f.AddEnemy({0, 3, 0});
  hidden->hidden = true;
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(true, false), (Objs{seen}));
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(true, true), (Objs{seen, hidden}));
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(false, false), (Objs{seen, hidden}));  // not searching: alive is enough
  // The nearest-enemy search never finds hidden ones.
  EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 10.0f, true), seen);
  EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 10.0f, false), hidden);
  EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 2.9f, false), nullptr);
}

// The nearest-enemy search passes over nearer enemies it may not take (hidden when searching,
// dead either way) wherever they stand in the list, and still takes the nearest it may.
TEST(OMapQueries, NearestPassesOverNearerOnesItMayNotTake) {
  enum class Bar { Hidden, Dead };
  struct Case {
    const char* name;
    Bar bar;
    bool search;
    bool barredFirst;  ///< the barred enemy is listed before the one to find
  };
  const Case cases[] = {
      {"hidden, listed first", Bar::Hidden, true, true},
      {"hidden, listed last", Bar::Hidden, true, false},
      {"dead, listed first, searching", Bar::Dead, true, true},
      {"dead, listed last, searching", Bar::Dead, true, false},
      {"dead, listed first", Bar::Dead, false, true},
      {"dead, listed last", Bar::Dead, false, false},
  };
  for (const Case& c : cases) {
    MapFixture f;
    TestEnemy* barred = nullptr;
    if (c.barredFirst) barred = f.AddEnemy({0, 2, 0});
    TestEnemy* found = f.AddEnemy({0, 4, 0});
    f.AddEnemy({0, 5, 0});  // a farther one
    if (!c.barredFirst) barred = f.AddEnemy({0, 2, 0});
    if (c.bar == Bar::Hidden) barred->hidden = true;
    if (c.bar == Bar::Dead) barred->HP = 0.0f;
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 10.0f, c.search), found) << c.name;
    // Within reach of the barred one only: none.
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 3.0f, c.search), nullptr) << c.name;
  }
}

TEST(OMapQueries, NearestTakesTheFirstOfEquallyNearEnemies) {
  MapFixture f;
  TestEnemy* a = f.AddEnemy({3, 0, 0});
  TestEnemy* b = f.AddEnemy({-3, 0, 0});
  EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 5.0f, false), a);
  f.Step();  // the sort keeps a first (older) at the same distance
  EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 5.0f, false), a);
  (void)b;
}

TEST(OMapQueries, ArcTable) {
  MapFixture f;
  struct Case {
    const char* what;
    float enemyAngle;
    float dis;
    float size;
    float sangle;
    float rangle;
    bool taken;
  };
  const Case cases[] = {
      {"inside", 5.0f, 5.0f, 0.2f, 0.0f, 10.0f, true},
      {"3 degrees past the edge, half size 3.4", 13.0f, 5.0f, 0.6f, 0.0f, 10.0f, true},
      {"3 degrees past the edge, half size 2.3", 13.0f, 5.0f, 0.4f, 0.0f, 10.0f, false},
      {"negative span", -5.0f, 5.0f, 0.2f, 0.0f, -10.0f, true},
      {"wraps past 360", 355.0f, 5.0f, 0.2f, 350.0f, 20.0f, true},
      {"opposite side", 180.0f, 5.0f, 0.2f, 0.0f, 90.0f, false},
      {"full circle", 180.0f, 5.0f, 0.2f, 0.0f, 360.0f, true},
      {"full circle backwards", 180.0f, 5.0f, 0.2f, 0.0f, -360.0f, true},
      {"body over the centre", 90.0f, 0.2f, 1.0f, 0.0f, 10.0f, true},
  };
  for (const Case& c : cases) {
    TestEnemy* e = f.AddEnemy(AtAngle(c.enemyAngle, c.dis), c.size);
    const Objs got = f.map->GetPlayEnemys_Arc<BattleObjBase>({0, 0, 0}, 0.0f, 8.0f, c.sangle, c.rangle, false, false);
    EXPECT_EQ(got.size() == 1 && got[0] == e, c.taken) << c.what;
    e->Remove();  // off the list, parked out of play
  }
}

TEST(OMapQueries, ArcEdgeCases) {
  MapFixture f;
  TestEnemy* onPos = f.AddEnemy({2, 2, 0}, 0.0f);
  TestEnemy* ring = f.AddEnemy({2, 6, 0}, 0.5f);
  // An enemy standing on the centre is always in the arc.
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>({2, 2, 0}, 0.0f, 3.0f, 90.0f, 1.0f, false, false), (Objs{onPos}));
  // A full circle equals the ring query.
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>({2, 2, 0}, 0.0f, 5.0f, 0.0f, 360.0f, false, false),
            f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{2, 2, 0}, 0.0f, 5.0f, false, false));
  std::vector<BattleObjBase*> result{ring};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>(&result, {2, 2, 0}, 0.0f, nan, 0.0f, 90.0f, false, false), 0);
  EXPECT_TRUE(result.empty()) << "the filling form clears the list";
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>(&result, {2, 2, 0}, 0.0f, 5.0f, inf, 90.0f, false, false), 0);
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>(&result, {2, 2, 0}, 0.0f, 0.0f, 0.0f, 90.0f, false, false), 0);
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>(nullptr, {2, 2, 0}, 0.0f, 5.0f, 0.0f, 90.0f, false, false), 0);
  EXPECT_EQ(f.map->GetPlayEnemys_Arc<BattleObjBase>(&result, {2, 2, 0}, 0.0f, 5.0f, 0.0f, 360.0f, false, false), 2);
}

// An enemy whose aim circle has no place (a body without end) is met by no ring, not even one
// around it, before and after a frame; the enemy beside it is found as ever.
TEST(OMapQueries, AnEndlessBodyIsFoundByNoRing) {
  MapFixture f;
  TestEnemy* plain = f.AddEnemy({0, 0, 0}, 0.5f);
  TestEnemy* endless = f.AddEnemy({0, 5, 0}, 0.5f);
  const float inf = std::numeric_limits<float>::infinity();
  endless->BodySize = {inf, inf};
  endless->SetPosition({0, 5, 0});  // its aim circle is put again at the next query
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 1.0f, false, false), (Objs{plain}))
        << "frame " << frame;
    EXPECT_TRUE(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 5, 0}, 1.0f, false, false).empty())
        << "frame " << frame;
    f.Step();
  }
}

TEST(OMapQueries, EnemyListKeepsBunkerDistanceOrderWithAgeOnTies) {
  MapFixture f;
  TestEnemy* far = f.AddEnemy({0, 10, 0});
  TestEnemy* tieA = f.AddEnemy({3, 4, 0});
  TestEnemy* tieB = f.AddEnemy({-4, 3, 0});
  TestEnemy* nearest = f.AddEnemy({0, 2, 0});
  EXPECT_EQ(f.map->EnemyList<BattleObjBase>(), (Objs{far, tieA, tieB, nearest})) << "load order until the frame's sort";
  for (int frame = 0; frame < 3; ++frame) {
    f.Step();
    EXPECT_EQ(f.map->EnemyList<BattleObjBase>(), (Objs{nearest, tieA, tieB, far}));
  }
  // Queries follow the list order.
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 20.0f, false, false),
            (Objs{nearest, tieA, tieB, far}));
  Objs list{far, tieB, nearest, tieA};
  f.map->SortNear<BattleObjBase>({0, 0, 0}, list);
  EXPECT_EQ(list, (Objs{nearest, tieA, tieB, far}));
}

// The frame's sort gives exactly the fully sorted list (distance to the bunker, then age) while
// enemies walk, overtake each other, join anywhere, leave, and one stands nowhere finite. Two
// stand below a node that moves off the panel's origin: their place is the world one.
TEST(OMapQueries, FrameSortMatchesAFullSortWhileTheFieldChanges) {
  MapFixture f;
  engine::Random r(5);
  std::vector<TestEnemy*> enemies;
  for (int i = 0; i < 120; ++i) enemies.push_back(f.AddEnemy({r.Range(-8.0f, 8.0f), r.Range(2.0f, 15.0f), 0}));
  enemies[7]->GetObject()->SetPosition({std::nanf(""), 3.0f, 0.0f});
  engine::Object* holder = f.engine.CreateObject("Holder", f.map->GetLoadPanel(OMap::LoadPos::Enemy));
  for (std::size_t i : {3u, 11u}) enemies[i]->GetObject()->SetParent(holder, true);
  for (int frame = 0; frame < 20; ++frame) {
    holder->SetLocalPosition({0.0f, 4.0f - 0.5f * static_cast<float>(frame), 0.0f});
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      if (i == 7) continue;
      const float step = i % 10 == 0 ? r.Range(-3.0f, 3.0f) : -0.05f;  // a few jump, most walk down
      enemies[i]->SetPosition(enemies[i]->GetPosition() + engine::Vec3{0.0f, step, 0.0f});
    }
    if (frame % 4 == 0 && enemies.size() > 20) {
      f.map->RemoveEnemy(enemies[20]);
      enemies.erase(enemies.begin() + 20);
    }
    for (int k = 0; k < 3; ++k) enemies.push_back(f.AddEnemy({r.Range(-8.0f, 8.0f), r.Range(2.0f, 15.0f), 0}));
    f.Step();
    Objs want(enemies.begin(), enemies.end());
    auto key = [](const BattleObjBase* e) {
      const float k = e->GetPosition().SqrLength();
      return std::isnan(k) ? std::numeric_limits<float>::infinity() : k;
    };
    std::sort(want.begin(), want.end(), [&](const BattleObjBase* a, const BattleObjBase* b) {
      return key(a) != key(b) ? key(a) < key(b) : a->GetCuid() < b->GetCuid();
    });
    ASSERT_EQ(f.map->EnemyList<BattleObjBase>(), want) << "frame " << frame;
  }
}

// The frame's sort closes the list up in place and merges the entries out of order back from its
// end: whatever the list's shape (gaps at either end or between, the nearest enemy listed last,
// the farthest first, the whole list backwards), it gives the fully sorted list, numbers every
// enemy by its place, and leaves every aim circle queued for the next query, which answers as a
// scan of the list does.
TEST(OMapQueries, TheFrameSortNumbersAndQueuesEveryEnemyWhateverTheListsShape) {
  struct Case {
    const char* name;
    std::vector<float> heights;  ///< enemies listed at (0.3 * i, height) in this order
    std::vector<int> removals;   ///< places in that order taken off before the frame
  };
  const Case cases[] = {
      {"in order", {2, 3, 4, 5, 6, 7}, {}},
      {"in order, gaps at both ends", {2, 3, 4, 5, 6, 7}, {0, 5}},
      {"in order, gaps between", {2, 3, 4, 5, 6, 7}, {1, 2, 4}},
      {"nearest listed last", {3, 4, 5, 6, 7, 2}, {}},
      {"farthest listed first", {9, 2, 3, 4, 5, 6}, {}},
      {"farthest first, a gap before the rest", {9, 8, 2, 3, 4, 5}, {1}},
      {"backwards", {7, 6, 5, 4, 3, 2}, {}},
      {"backwards with gaps", {7, 6, 5, 4, 3, 2}, {0, 3}},
      {"out of order between gaps", {2, 8, 3, 1.5f, 4, 9, 5}, {2, 5}},
      {"two left, one a gap", {5, 2, 3}, {1}},
      {"one left", {5, 2}, {0}},
  };
  for (const Case& c : cases) {
    MapFixture f;
    std::vector<BattleObjBase*> listed;
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
      listed.push_back(f.AddEnemy({0.3f * static_cast<float>(i), c.heights[i], 0}));
    }
    Objs want;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (std::find(c.removals.begin(), c.removals.end(), static_cast<int>(i)) != c.removals.end()) {
        f.map->RemoveEnemy(listed[i]);
      } else {
        want.push_back(listed[i]);
      }
    }
    auto key = [](const BattleObjBase* e) { return e->GetPosition().SqrLength(); };
    std::sort(want.begin(), want.end(), [&](const BattleObjBase* a, const BattleObjBase* b) {
      return key(a) != key(b) ? key(a) < key(b) : a->GetCuid() < b->GetCuid();
    });
    f.Step();
    ASSERT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name;
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(want[k]->Slots().enemyIndex, static_cast<int>(k)) << c.name << ": place " << k;
      EXPECT_TRUE(want[k]->Slots().aimDirty) << c.name << ": place " << k;
    }
    // Moved after the frame (its circle is queued already): the nearest search finds it there.
    BattleObjBase* last = want.back();
    last->SetPosition({0.0f, 0.5f, 0.0f});
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(engine::Vec3{0, 0, 0}, 50.0f, false), last) << c.name;
    for (BattleObjBase* e : want) EXPECT_FALSE(e->Slots().aimDirty) << c.name << ": put by the search";
    EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 2, 0}, 1.0f, false, false), ScanRing(f, {0, 2, 0}, 1.0f))
        << c.name;
    // And the next frame keeps the list numbered in order.
    f.Step();
    const Objs after = f.map->EnemyList<BattleObjBase>();
    ASSERT_EQ(after.front(), last) << c.name;
    for (std::size_t k = 0; k < after.size(); ++k) EXPECT_EQ(after[k]->Slots().enemyIndex, static_cast<int>(k)) << c.name;
  }
}

// The late step's rescales leave the aim queue to the shape sync after them; a query among them
// (none asks there in a battle) still finds an enemy where a move just before it put it, also
// when the queue was emptied by a query earlier in the frame and an enemy left the list.
TEST(OMapQueries, AQueryAmongTheLateRescalesFindsEnemiesWhereTheyWentJustBefore) {
  MapFixture f;
  TestEnemy* gone = f.AddEnemy({-5, 3, 0});
  TestEnemy* mover = f.AddEnemy({0, 3, 0});
  TestEnemy* still = f.AddEnemy({5, 3, 0});
  f.Step();
  Objs found;
  int hooked = 0;
  f.map->f_BattleObjScale().Add(&found, [&] {
    ++hooked;
    mover->SetPosition({-4.0f, -6.0f, 0.0f});
    found = f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{-4.0f, -6.0f, 0.0f}, 1.0f, false, false);
  });
  for (const bool queryFirst : {false, true}) {
    SCOPED_TRACE(queryFirst ? "after a query in the frame" : "queue as the last sync left it");
    mover->SetPosition({0.0f, 3.0f, 0.0f});
    if (queryFirst) {
      f.map->RemoveEnemy(gone);
      EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{5.0f, 3.0f, 0.0f}, 1.0f, false, false), (Objs{still}));
    }
    found.clear();
    f.Step();
    EXPECT_EQ(found, (Objs{mover}));
  }
  EXPECT_EQ(hooked, 2);
  // After the frame the queries see it there too.
  EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{-4.0f, -6.0f, 0.0f}, 1.0f, false, false), (Objs{mover}));
}

TEST(OMapQueries, SpecialEnemiesIncludeDeadOnes) {
  MapFixture f;
  f.AddEnemy({0, 3, 0});
  EXPECT_FALSE(f.map->IsPlaySpecialEnemys());
  TestEnemy* elite = f.AddEnemy({0, 4, 0}, 0.5f, false);
  f.map->RemoveEnemy(elite);
  f.map->AddEnemy(elite, EEnemyGrade::Elite);
  elite->HP = 0.0f;
  EXPECT_TRUE(f.map->IsPlaySpecialEnemys());
}

// The broad phase must answer exactly what a scan of the whole list answers, also after enemies
// move by SetPosition (seen at once) or by their scene object (seen after the frame's sync).
TEST(OMapQueries, BroadPhaseAgreesWithAPlainScan) {
  MapFixture f;
  engine::Random r(99);
  std::vector<TestEnemy*> enemies;
  for (int i = 0; i < 200; ++i) {
    enemies.push_back(f.AddEnemy({r.Range(-10.0f, 10.0f), r.Range(-17.0f, 17.0f), 0}, r.Range(0.0f, 2.0f)));
    enemies.back()->hidden = (i % 7) == 0;
  }
  auto scanRing = [&](engine::Vec3 pos, float mindis, float maxdis, bool isSearch, bool isstealth) {
    Objs out;
    for (BattleObjBase* e : f.map->EnemyList<BattleObjBase>()) {
      const bool pass = isSearch ? e->IsSearchTarget(isstealth) : !e->IsDie();
      if (pass && f.map->IsInArea(e->GetPosition()) && e->IsInAreaDis(pos, mindis, maxdis)) out.push_back(e);
    }
    return out;
  };
  auto scanNear = [&](engine::Vec3 pos, float dis, bool isSearch) {
    BattleObjBase* best = nullptr;
    float limit = dis * dis;
    for (BattleObjBase* e : f.map->EnemyList<BattleObjBase>()) {
      if (isSearch ? !e->IsSearchTarget(false) : e->IsDie()) continue;
      const float q = (e->GetPosition() - pos).SqrLength();
      if (q < limit) {
        best = e;
        limit = q;
      }
    }
    return best;
  };
  for (int round = 0; round < 3; ++round) {
    for (int q = 0; q < 60; ++q) {
      const engine::Vec3 pos{r.Range(-9.0f, 9.0f), r.Range(-16.0f, 16.0f), 0};
      const float maxdis = r.Range(0.5f, 8.0f);
      const float mindis = q % 3 == 0 ? r.Range(0.0f, maxdis) : 0.0f;
      const bool isSearch = q % 2 == 0;
      const bool isstealth = q % 4 == 0;
      ASSERT_EQ(f.map->GetPlayEnemys<BattleObjBase>(pos, mindis, maxdis, isSearch, isstealth),
                scanRing(pos, mindis, maxdis, isSearch, isstealth))
          << "round " << round << " query " << q;
      ASSERT_EQ(f.map->GetNearEnemy<BattleObjBase>(pos, maxdis, isSearch), scanNear(pos, maxdis, isSearch));
    }
    // Reaches that hold every enemy (the whole list answers) and reaches just short of that.
    for (const float maxdis : {12.0f, 25.0f, 45.0f, 1e6f}) {
      for (const engine::Vec3 pos : {engine::Vec3{0, 0, 0}, engine::Vec3{-8, 15, 0}}) {
        ASSERT_EQ(f.map->GetPlayEnemys<BattleObjBase>(pos, 3.0f, maxdis, true, false), scanRing(pos, 3.0f, maxdis, true, false))
            << "round " << round << " reach " << maxdis;
        ASSERT_EQ(f.map->GetNearEnemy<BattleObjBase>(pos, maxdis, false), scanNear(pos, maxdis, false));
      }
    }
    // Half of them step through SetPosition, the other half move their scene object directly.
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      const engine::Vec3 to = enemies[i]->GetPosition() + engine::Vec3{r.Range(-2.0f, 2.0f), r.Range(-2.0f, 2.0f), 0};
      if (i % 2 == 0) enemies[i]->SetPosition(to);
      else enemies[i]->GetObject()->SetPosition(to);
    }
    f.Step();
  }
}

// Within a frame enemies move, grow and leave between queries: every query answers for where they
// stand at that moment, with no frame sync in between.
TEST(OMapQueries, QueriesBetweenMovesSeeTheLatestPositions) {
  MapFixture f;
  engine::Random r(31);
  std::vector<TestEnemy*> enemies;
  for (int i = 0; i < 60; ++i) enemies.push_back(f.AddEnemy({r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0}, 0.5f));
  auto scanRing = [&](engine::Vec3 pos, float maxdis) { return ScanRing(f, pos, maxdis); };
  for (int q = 0; q < 200; ++q) {
    TestEnemy* e = enemies[static_cast<std::size_t>(r.Range(0, static_cast<int>(enemies.size()) - 1))];
    const engine::Vec3 to{r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0};
    switch (q % 4) {
      case 0:  // a jump far across the field: the old place must not answer any more
        e->SetPosition(to);
        break;
      case 1:  // a rescale by the perspective
        e->GetObject()->SetLocalScale({r.Range(0.3f, 3.0f), r.Range(0.3f, 3.0f), 1.0f});
        e->ApplyScale();
        break;
      case 2:  // a body change
        e->SetBodySize(r.Range(0.1f, 3.0f), r.Range(0.1f, 3.0f));
        break;
      default:  // a move, then leaving the list before any query saw it
        e->SetPosition(to);
        f.map->RemoveEnemy(e);
        break;
    }
    const engine::Vec3 pos = q % 2 == 0 ? to : engine::Vec3{r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0};
    const float maxdis = r.Range(0.3f, 4.0f);
    ASSERT_EQ(f.map->GetPlayEnemys<BattleObjBase>(pos, maxdis, false, false), scanRing(pos, maxdis)) << "query " << q;
    BattleObjBase* near = f.map->GetNearEnemy<BattleObjBase>(pos, maxdis, false);
    BattleObjBase* best = nullptr;
    float limit = maxdis * maxdis;
    for (BattleObjBase* o : f.map->EnemyList<BattleObjBase>()) {
      const float d = (o->GetPosition() - pos).SqrLength();
      if (!o->IsDie() && d < limit) best = o, limit = d;
    }
    ASSERT_EQ(near, best) << "query " << q;
    // A removed enemy comes back at a new place, as the pools reuse them.
    if (q % 4 == 3) {
      e->SetPosition({r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0});
      f.map->AddEnemy(e);
    }
  }
  f.Step();
  EXPECT_EQ(f.map->EnemyCount(), enemies.size());
  // Moved and then all destroyed before a query: nothing is left behind to update.
  for (TestEnemy* e : enemies) e->SetPosition(e->GetPosition() + engine::Vec3{0.1f, 0, 0});
  f.map->DestroyAllEnemys();
  EXPECT_TRUE(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{}, 100.0f, false, false).empty());
  EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(engine::Vec3{}, 100.0f, false), nullptr);
  f.Step();
}

// Enemies taken off the list between two frames, in any order (the front, the back, one twice, one
// that comes back), leave the others in their order; ring and arc queries meanwhile answer in list
// order, and the frame after puts everything back in step.
TEST(OMapQueries, RemovalsBetweenFramesKeepTheListAndTheQueryOrder) {
  struct Case {
    const char* name;
    std::vector<int> removals;  ///< positions in the starting list; a repeat removes again
    int readd;                  ///< a removed position listed again at the end, or -1
  };
  const Case cases[] = {
      {"front first", {0, 1, 2, 3}, -1},
      {"back first", {11, 10, 9, 8}, -1},
      {"scattered", {5, 0, 11, 6, 2}, 6},
      {"twice", {4, 4, 7}, 4},
      {"every one", {3, 1, 0, 2, 11, 9, 10, 8, 4, 5, 7, 6}, 0},
  };
  for (const Case& c : cases) {
    MapFixture f;
    for (int i = 0; i < 12; ++i) f.AddEnemy({-5.0f + static_cast<float>(i) * 0.9f, 1.0f + static_cast<float>(i % 3), 0});
    f.Step();
    Objs want = f.map->EnemyList<BattleObjBase>();
    const Objs start = want;
    for (const int k : c.removals) {
      BattleObjBase* e = start[static_cast<std::size_t>(k)];
      f.map->RemoveEnemy(e);
      std::erase(want, e);
      ASSERT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name << ": after removing " << k;
      ASSERT_EQ(f.map->EnemyCount(), want.size()) << c.name;
      const Objs ring = f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 2, 0}, 30.0f, false, false);
      ASSERT_EQ(ring, want) << c.name << ": the whole ring answers in list order";
    }
    if (c.readd >= 0) {
      BattleObjBase* back = start[static_cast<std::size_t>(c.readd)];
      f.map->AddEnemy(back);
      want.push_back(back);
      EXPECT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name;
      // A narrow ring around the listed-again enemy and one other: list order, not load order.
      const Objs near = f.map->GetPlayEnemys<BattleObjBase>(back->GetPosition(), 1.2f, false, false);
      EXPECT_TRUE(std::is_sorted(near.begin(), near.end(), [&](const BattleObjBase* a, const BattleObjBase* b) {
        return std::find(want.begin(), want.end(), a) < std::find(want.begin(), want.end(), b);
      })) << c.name;
      // Taken off again before any frame: found at its new place.
      f.map->RemoveEnemy(back);
      want.pop_back();
      EXPECT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name;
    }
    f.Step();
    EXPECT_EQ(f.map->EnemyCount(), want.size()) << c.name;
    // Every one of the starting enemies taken off after the frame: the listed ones leave, the
    // others are nothing to remove.
    for (BattleObjBase* e : start) {
      f.map->RemoveEnemy(e);
      std::erase(want, e);
      ASSERT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name;
    }
    EXPECT_EQ(f.map->EnemyCount(), 0u) << c.name;
  }
}

// An enemy taken off the list between two frames is gone for every reader of the list at once,
// before the frame closes up the list: its count and order, the special-enemy test, the queries,
// a tap (which syncs the shapes) and clearing the list.
TEST(OMapQueries, ARemovedEnemyIsGoneForEveryReaderBeforeTheFrame) {
  struct Case {
    const char* name;
    std::vector<int> removals;  ///< in load order (the elite is the third)
    bool tap;                   ///< a tap before the checks
    bool clear;                 ///< the list cleared after the checks
  };
  const Case cases[] = {
      {"the elite", {2}, false, false},
      {"front and back", {0, 5}, false, false},
      {"all but one, then a tap", {5, 0, 2, 4, 1}, true, false},
      {"every one, then cleared", {1, 3, 0, 5, 2, 4}, false, true},
      {"some, a tap, then cleared", {3, 2}, true, true},
  };
  for (const Case& c : cases) {
    MapFixture f;
    Objs loaded;
    for (int i = 0; i < 6; ++i) loaded.push_back(f.AddEnemy({-3.0f + static_cast<float>(i), 2.0f, 0}));
    const BattleObjBase* elite = loaded[2];
    f.map->RemoveEnemy(loaded[2]);
    f.map->AddEnemy(loaded[2], EEnemyGrade::Elite);
    f.Step();
    Objs want = f.map->EnemyList<BattleObjBase>();
    for (const int k : c.removals) {
      f.map->RemoveEnemy(loaded[static_cast<std::size_t>(k)]);
      std::erase(want, loaded[static_cast<std::size_t>(k)]);
    }
    // The nearest to the left end of the row is the one furthest left.
    const auto left = std::min_element(want.begin(), want.end(), [](const BattleObjBase* a, const BattleObjBase* b) {
      return a->GetPosition().x < b->GetPosition().x;
    });
    if (c.tap) {
      EXPECT_EQ(f.map->FindUnitAt({0.0f, 2.0f}), nullptr) << c.name;
    }
    EXPECT_EQ(f.map->EnemyCount(), want.size()) << c.name;
    EXPECT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name;
    EXPECT_EQ(f.map->GetAllPlayEnemys<BattleObjBase>(), want) << c.name;
    EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(false, false), want) << c.name;
    EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 2, 0}, 30.0f, false, false), want) << c.name;
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(engine::Vec3{-3, 2, 0}, 30.0f, false),
              left == want.end() ? nullptr : *left)
        << c.name;
    EXPECT_EQ(f.map->IsPlaySpecialEnemys(), std::find(want.begin(), want.end(), elite) != want.end()) << c.name;
    if (c.clear) {
      f.map->DestroyAllEnemys();
      want.clear();
    }
    f.Step();
    EXPECT_EQ(f.map->EnemyList<BattleObjBase>(), want) << c.name << ": after the frame";
    EXPECT_EQ(f.map->EnemyCount(), want.size()) << c.name << ": after the frame";
  }
}

// Narrow rings (each circle tested on its own) answer what a scan of the list answers while
// enemies leave and come back between frames, the list closes up its gaps at a tap or at the
// frame's sort, and the sort moves enemies to other places.
TEST(OMapQueries, NarrowRingsFollowTheListThroughRemovalsTapsAndFrames) {
  MapFixture f;
  engine::Random r(17);
  std::vector<TestEnemy*> listed, off;
  for (int i = 0; i < 80; ++i) listed.push_back(f.AddEnemy({r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0}, r.Range(0.2f, 1.5f)));
  auto scanRing = [&](engine::Vec3 pos, float maxdis) { return ScanRing(f, pos, maxdis); };
  for (int round = 0; round < 24; ++round) {
    for (int k = 0; k < 5 && !listed.empty(); ++k) {
      const auto at = static_cast<std::size_t>(r.Range(0, static_cast<int>(listed.size()) - 1));
      f.map->RemoveEnemy(listed[at]);
      off.push_back(listed[at]);
      listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (int k = 0; k < 3 && !off.empty(); ++k) {
      TestEnemy* e = off.front();
      off.erase(off.begin());
      e->SetPosition({r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0});
      f.map->AddEnemy(e);
      listed.push_back(e);
    }
    switch (round % 3) {
      case 0:
        f.map->FindUnitAt({0.0f, 0.0f});
        break;
      case 1:
        f.Step();
        break;
      default:  // both, the tap first
        f.map->FindUnitAt({0.0f, 0.0f});
        f.Step();
        break;
    }
    ASSERT_EQ(f.map->EnemyCount(), listed.size()) << "round " << round;
    for (int q = 0; q < 12; ++q) {
      const engine::Vec3 pos{r.Range(-8.0f, 8.0f), r.Range(-15.0f, 15.0f), 0};
      const float maxdis = r.Range(0.3f, 4.0f);
      ASSERT_EQ(f.map->GetPlayEnemys<BattleObjBase>(pos, maxdis, false, false), scanRing(pos, maxdis))
          << "round " << round << " query " << q;
    }
  }
}

// An enemy taken off the list leaves the queue of aim circles to put, however it got there (the
// frame queues every listed enemy, a move after a query queues the mover, one listed since the
// frame is queued only by a move): the queries after it put no circle for it (it may be gone).
TEST(OMapQueries, AnEnemyTakenOffTheListLeavesTheAimQueue) {
  enum class Before { Nothing, QueryAndMove, ListedAgainAndMoved };
  struct Case {
    const char* name;
    std::vector<int> removals;  ///< positions in the list after the frame
    Before before;
  };
  const Case cases[] = {
      {"front, after the frame", {0}, Before::Nothing},
      {"back, after the frame", {7}, Before::Nothing},
      {"several, after the frame", {2, 5, 3}, Before::Nothing},
      {"moved after a query", {4, 1}, Before::QueryAndMove},
      {"listed again since the frame, moved", {6}, Before::ListedAgainAndMoved},
  };
  for (const Case& c : cases) {
    MapFixture f;
    for (int i = 0; i < 8; ++i) f.AddEnemy({-4.0f + static_cast<float>(i), 2.0f + static_cast<float>(i % 2), 0});
    f.Step();
    Objs want = f.map->EnemyList<BattleObjBase>();
    const Objs start = want;
    for (const int k : c.removals) {
      BattleObjBase* e = start[static_cast<std::size_t>(k)];
      if (c.before == Before::QueryAndMove) {
        f.map->GetNearEnemy<BattleObjBase>(engine::Vec3{0, 2, 0}, 30.0f, false);
        e->SetPosition(e->GetPosition() + engine::Vec3{0.2f, 0, 0});
      } else if (c.before == Before::ListedAgainAndMoved) {
        f.map->RemoveEnemy(e);
        f.map->AddEnemy(e);
        std::erase(want, e);
        want.push_back(e);
        e->SetPosition(e->GetPosition() + engine::Vec3{0.2f, 0, 0});
      }
      f.map->RemoveEnemy(e);
      std::erase(want, e);
    }
    EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 2, 0}, 30.0f, false, false), want) << c.name;
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(start[static_cast<std::size_t>(c.removals[0])]->GetPosition(), 0.01f,
                                                 false),
              nullptr)
        << c.name;
    for (const int k : c.removals) {
      const BattleObjBase::MapSlots& s = start[static_cast<std::size_t>(k)]->Slots();
      EXPECT_LT(s.aimRadius, 0.0f) << c.name << ": the circle of " << k << " was put again";
      EXPECT_FALSE(s.aimFindable) << c.name << ": " << k;
      EXPECT_FALSE(s.aimDirty) << c.name << ": " << k;
    }
    f.Step();
    EXPECT_EQ(f.map->EnemyList<BattleObjBase>().size(), want.size()) << c.name;
  }
}

// Every enemy query tests each listed enemy's aim circle, and every move reads its list place and
// queued mark: all of them lie on one cache line of the enemy (objects start a line), so a query
// reads one line per enemy, not two.
TEST(OMapQueries, AnEnemysListPlaceAndAimCircleShareOneCacheLine) {
  MapFixture f;
  TestEnemy* e = f.AddEnemy({1, 2, 0});
  const BattleObjBase::MapSlots& s = e->Slots();
  auto line = [&](const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(e)) / 64;
  };
  const std::uintptr_t first = line(&s.enemyIndex);
  EXPECT_EQ(line(&s.aimDirty), first);
  EXPECT_EQ(line(&s.aimRadius), first);
  EXPECT_EQ(line(&s.aimFindable), first);
  EXPECT_EQ(line(&s.aimCenter), first);
  EXPECT_EQ(line(&s.aimLo), first);
  EXPECT_EQ(line(&s.aimHi.y), first);
}

// The first nearest-enemy search after the frame (or after moves) puts the queued aim circles on
// its way through the list. Whatever the queue holds (the frame's whole list, movers in any order
// after a query, gaps of removed enemies, enemies listed since the frame), it answers and leaves
// every circle as it would had another query put the circles just before it; and every circle is
// then where its enemy stands.
TEST(OMapQueries, TheNearestSearchPutsTheQueuedCirclesAsAnyQueryWould) {
  enum class Queue { Frame, MovedBackToFront, MovedEveryThird, Removals, ListedSinceAndMoved, BelowAMovedNode };
  struct Case {
    const char* name;
    Queue queue;
    engine::Vec3 pos;
    float dis;
  };
  const Case cases[] = {
      {"the frame's queue, whole list", Queue::Frame, {0, 0, 0}, 40.0f},
      {"the frame's queue, narrow", Queue::Frame, {1, 4, 0}, 1.5f},
      {"moved back to front, whole list", Queue::MovedBackToFront, {0, 0, 0}, 40.0f},
      {"moved back to front, narrow", Queue::MovedBackToFront, {-2, 3, 0}, 1.5f},
      {"every third moved, whole list", Queue::MovedEveryThird, {2, 6, 0}, 40.0f},
      {"removals in the frame's queue, whole list", Queue::Removals, {0, 0, 0}, 40.0f},
      {"removals in the frame's queue, narrow", Queue::Removals, {-5, 1, 0}, 2.0f},
      {"listed since the frame and moved, whole list", Queue::ListedSinceAndMoved, {0, 9, 0}, 40.0f},
      {"listed since the frame and moved, narrow", Queue::ListedSinceAndMoved, {3, 8, 0}, 1.0f},
      {"below a node moved since the frame, whole list", Queue::BelowAMovedNode, {0, 20, 0}, 40.0f},
      {"below a node moved since the frame, narrow", Queue::BelowAMovedNode, {0, 20, 0}, 8.0f},
  };
  // The same field in the same state: enemies, a frame, then the case's changes.
  auto build = [](MapFixture& f, Queue queue) {
    std::vector<TestEnemy*> es;
    for (int i = 0; i < 12; ++i) {
      es.push_back(f.AddEnemy({-5.0f + static_cast<float>(i) * 0.9f, 1.0f + static_cast<float>(i % 4), 0},
                              0.4f + 0.1f * static_cast<float>(i % 3)));
    }
    f.Step();
    const Objs list = f.map->EnemyList<BattleObjBase>();
    auto shift = [](BattleObjBase* e, float dx, float dy) { e->SetPosition(e->GetPosition() + engine::Vec3{dx, dy, 0}); };
    switch (queue) {
      case Queue::Frame:
        break;
      case Queue::MovedBackToFront:
        f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 0.1f, false, false);
        for (auto it = list.rbegin(); it != list.rend(); ++it) shift(*it, 0.3f, 0.7f);
        break;
      case Queue::MovedEveryThird:
        f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 0, 0}, 0.1f, false, false);
        for (std::size_t k = 2; k < list.size(); k += 3) shift(list[k], -0.4f, 2.0f);
        shift(list[1], 1.0f, 1.0f);
        shift(list[0], -1.0f, 4.0f);
        break;
      case Queue::Removals:
        for (const std::size_t k : {std::size_t{0}, std::size_t{5}, list.size() - 1}) f.map->RemoveEnemy(list[k]);
        shift(list[3], 0.5f, -0.5f);
        break;
      case Queue::ListedSinceAndMoved: {
        TestEnemy* a = f.AddEnemy({2, 8, 0}, 0.6f);
        TestEnemy* b = f.AddEnemy({-2, 8, 0}, 0.6f);
        shift(b, 4.5f, 0.2f);
        shift(a, 0.5f, 0.1f);
        break;
      }
      case Queue::BelowAMovedNode: {
        // Two of them below a node of the enemy panel (not one of the map's flat nodes), which
        // then moves them: their place is the world one.
        engine::Object* holder = f.engine.CreateObject("Holder", f.map->GetLoadPanel(OMap::LoadPos::Enemy));
        for (const std::size_t k : {std::size_t{2}, std::size_t{7}}) list[k]->GetObject()->SetParent(holder, true);
        holder->SetLocalPosition({0.5f, 12.0f, 0.0f});
        break;
      }
    }
  };
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (const Case& c : cases) {
    MapFixture walked, flushed;
    build(walked, c.queue);
    build(flushed, c.queue);
    // A ring far from everything puts the queued circles (and finds nothing).
    ASSERT_TRUE(flushed.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, -30, 0}, 0.1f, false, false).empty()) << c.name;
    const Objs lw = walked.map->EnemyList<BattleObjBase>();
    const Objs lf = flushed.map->EnemyList<BattleObjBase>();
    ASSERT_EQ(lw.size(), lf.size()) << c.name;
    auto place = [](const Objs& l, const BattleObjBase* e) { return std::find(l.begin(), l.end(), e) - l.begin(); };
    const BattleObjBase* nw = walked.map->GetNearEnemy<BattleObjBase>(c.pos, c.dis, false);
    const BattleObjBase* nf = flushed.map->GetNearEnemy<BattleObjBase>(c.pos, c.dis, false);
    ASSERT_NE(nf, nullptr) << c.name;
    EXPECT_EQ(place(lw, nw), place(lf, nf)) << c.name;
    for (std::size_t k = 0; k < lw.size(); ++k) {
      const BattleObjBase::MapSlots& sw = lw[k]->Slots();
      const BattleObjBase::MapSlots& sf = lf[k]->Slots();
      EXPECT_FALSE(sw.aimDirty) << c.name << ": enemy " << k << " still queued";
      EXPECT_EQ(sw.aimFindable, sf.aimFindable) << c.name << ": enemy " << k;
      const std::pair<float, float> fields[] = {{sw.aimRadius, sf.aimRadius}, {sw.aimCenter.x, sf.aimCenter.x},
                                                {sw.aimCenter.y, sf.aimCenter.y}, {sw.aimLo.x, sf.aimLo.x},
                                                {sw.aimLo.y, sf.aimLo.y},         {sw.aimHi.x, sf.aimHi.x},
                                                {sw.aimHi.y, sf.aimHi.y}};
      for (const auto& [a, b] : fields) EXPECT_EQ(bits(a), bits(b)) << c.name << ": enemy " << k;
      const engine::Vec3 aim = lw[k]->GetOffsetPosition();
      EXPECT_EQ(bits(sw.aimCenter.x), bits(aim.x)) << c.name << ": enemy " << k << " circle left behind";
      EXPECT_EQ(bits(sw.aimCenter.y), bits(aim.y)) << c.name << ": enemy " << k << " circle left behind";
    }
    // The next queries read the circles: the same answers.
    for (const engine::Vec3 at : {engine::Vec3{0, 3, 0}, engine::Vec3{-3, 5, 0}, engine::Vec3{4, 9, 0}}) {
      const Objs rw = walked.map->GetPlayEnemys<BattleObjBase>(at, 2.5f, false, false);
      const Objs rf = flushed.map->GetPlayEnemys<BattleObjBase>(at, 2.5f, false, false);
      ASSERT_EQ(rw.size(), rf.size()) << c.name;
      for (std::size_t k = 0; k < rw.size(); ++k) EXPECT_EQ(place(lw, rw[k]), place(lf, rf[k])) << c.name;
    }
  }
}

// From the frame's shape sync (or a tap's) until the first enemy query every listed enemy is
// queued, and moves then queue nothing. An enemy listed in that time is not queued: its moves
// must queue it, or the next query still finds it where it was listed.
TEST(OMapQueries, AMoveBeforeTheFirstQueryIsSeenWhateverListedTheMover) {
  enum class Mover { Listed, ListedSince, ListedAgain, ListedSinceATap, ListedAfterAClear, ListedSinceAndQueried };
  struct Case {
    const char* name;
    Mover mover;
  };
  const Case cases[] = {
      {"listed before the frame", Mover::Listed},
      {"listed since the frame", Mover::ListedSince},
      {"taken off and listed again since the frame", Mover::ListedAgain},
      {"listed since a tap", Mover::ListedSinceATap},
      {"listed after the list was cleared", Mover::ListedAfterAClear},
      {"listed since the frame, then a query", Mover::ListedSinceAndQueried},
  };
  const engine::Vec3 from{-3, 4, 0}, to{3, 9, 0};
  for (const Case& c : cases) {
    MapFixture f;
    std::vector<TestEnemy*> others;
    for (int i = 0; i < 6; ++i) others.push_back(f.AddEnemy({-6.0f + 2.0f * static_cast<float>(i), 1.0f, 0}));
    TestEnemy* mover = c.mover == Mover::Listed || c.mover == Mover::ListedAgain ? f.AddEnemy(from) : nullptr;
    f.Step();
    switch (c.mover) {
      case Mover::Listed:
        break;
      case Mover::ListedSince:
        mover = f.AddEnemy(from);
        break;
      case Mover::ListedAgain:
        f.map->RemoveEnemy(mover);
        f.map->AddEnemy(mover);
        break;
      case Mover::ListedSinceATap:
        f.map->GetPlayEnemys<BattleObjBase>(from, 0.5f, false, false);
        EXPECT_EQ(f.map->FindUnitAt({20.0f, 20.0f}), nullptr) << c.name;  // the tap syncs the shapes
        mover = f.AddEnemy(from);
        break;
      case Mover::ListedAfterAClear:
        f.map->DestroyAllEnemys();
        others.clear();
        mover = f.AddEnemy(from);
        break;
      case Mover::ListedSinceAndQueried:
        mover = f.AddEnemy(from);
        EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(from, 0.5f, false, false), (Objs{mover})) << c.name;
        break;
    }
    // The others step too, as in a frame.
    for (TestEnemy* o : others) o->SetPosition(o->GetPosition() + engine::Vec3{0, 0.5f, 0});
    mover->SetPosition(to);
    EXPECT_TRUE(f.map->GetPlayEnemys<BattleObjBase>(from, 0.5f, false, false).empty()) << c.name << ": found where it was";
    EXPECT_EQ(f.map->GetPlayEnemys<BattleObjBase>(to, 0.5f, false, false), (Objs{mover})) << c.name;
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(to + engine::Vec3{0.2f, 0, 0}, 1.0f, false), mover) << c.name;
    EXPECT_EQ(ScanRing(f, {0, 2, 0}, 30.0f), f.map->GetPlayEnemys<BattleObjBase>(engine::Vec3{0, 2, 0}, 30.0f, false, false))
        << c.name;
    f.Step();
  }
}

// A move queues the mover's aim circle only while it is on the enemy list, however it came on or
// off it: the mark the move asks (not its list place) follows every listing and renumbering.
TEST(OMapQueries, AMoveFollowsTheEnemyListThroughEveryListing) {
  enum class Op { Remove, Add, Frame };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    bool listed;
  };
  const Case cases[] = {
      {"listed", {}, true},
      {"taken off", {Op::Remove}, false},
      {"taken off twice", {Op::Remove, Op::Remove}, false},
      {"listed twice", {Op::Add}, true},
      {"taken off and listed again", {Op::Remove, Op::Add}, true},
      {"taken off, a frame, listed again, a frame", {Op::Remove, Op::Frame, Op::Add, Op::Frame}, true},
      {"listed again, renumbered, taken off", {Op::Remove, Op::Add, Op::Frame, Op::Remove}, false},
  };
  for (const Case& c : cases) {
    MapFixture f;
    for (int i = 0; i < 4; ++i) f.AddEnemy({-4.0f + 2.0f * static_cast<float>(i), 3.0f, 0});
    TestEnemy* e = f.AddEnemy({0, 6, 0});
    f.Step();
    for (const Op op : c.ops) {
      switch (op) {
        case Op::Remove:
          f.map->RemoveEnemy(e);
          break;
        case Op::Add:
          f.map->AddEnemy(e);
          break;
        case Op::Frame:
          f.Step();
          break;
      }
    }
    // A query puts every circle; the move after it must queue the mover's again, or the queries
    // below would find it where it was.
    f.map->GetNearEnemy<BattleObjBase>(engine::Vec3{0, 6, 0}, 30.0f, false);
    const engine::Vec3 to{3.0f, -6.0f, 0};
    e->SetPosition(to);
    EXPECT_EQ(e->Slots().aimDirty, c.listed) << c.name;
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(to, 0.01f, false), c.listed ? e : nullptr) << c.name;
    EXPECT_EQ(f.map->GetNearEnemy<BattleObjBase>(engine::Vec3{0, 6, 0}, 0.01f, false), nullptr) << c.name;
    f.Step();
    EXPECT_EQ(f.map->EnemyCount(), c.listed ? 5u : 4u) << c.name;
  }
}
