// The heroes' shared pick of the nearest enemy on the real map: it gives what the map's sort by
// distance gives first (the older on equal distances, a position that is not a number last), leaves
// its source out, and in a search by grade takes the highest grade present however far it stands.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "battle/heroes/hero_helpers.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;

namespace {

constexpr int kNormal = 1001;
constexpr int kElite = 1002;
constexpr int kBoss = 1003;

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,",
                                 "1002,1,1,None,Elite,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,",
                                 "1003,1,1,None,Boss,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})},
  };
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(HeroHelpers, NearestEnemyIsWhatTheMapsSortPutsFirst) {
  struct Placed {
    int kind;
    float x;
  };
  struct Case {
    const char* what;
    std::vector<Placed> placed;  // spawned in this order: the earlier has the lower number
    std::vector<int> order;      // the list handed over, by spawn index
    bool byGrade;
    int skip;  // spawn index left out, -1 none
    int want;  // spawn index, -1 none
  };
  const std::vector<Case> cases = {
      {"the nearest", {{kNormal, 5.0f}, {kNormal, 2.0f}, {kNormal, -3.0f}}, {0, 1, 2}, false, -1, 1},
      {"equal distances: the older, in any list order", {{kNormal, 4.0f}, {kNormal, -4.0f}}, {1, 0}, false, -1, 0},
      {"its source left out", {{kNormal, 1.0f}, {kNormal, 2.0f}}, {0, 1}, false, 0, 1},
      {"no grade search: grade does not count", {{kBoss, 9.0f}, {kNormal, 1.0f}}, {0, 1}, false, -1, 1},
      {"an elite before nearer normals", {{kNormal, 1.0f}, {kElite, 8.0f}, {kNormal, 2.0f}}, {0, 1, 2}, true, -1, 1},
      {"a boss before a nearer elite", {{kElite, 1.0f}, {kBoss, 9.0f}, {kElite, 3.0f}}, {0, 1, 2}, true, -1, 1},
      {"the nearest of the top grade", {{kElite, 6.0f}, {kNormal, 1.0f}, {kElite, 4.0f}}, {0, 1, 2}, true, -1, 2},
      {"the source's grade alone does not count", {{kBoss, 1.0f}, {kNormal, 3.0f}, {kNormal, 2.0f}}, {0, 1, 2}, true, 0, 2},
      {"a position that is not a number: last", {{kNormal, kNaN}, {kNormal, 50.0f}}, {0, 1}, false, -1, 1},
      {"a position that is not a number: alone", {{kNormal, kNaN}}, {0}, false, -1, 0},
      {"nothing left", {{kNormal, 1.0f}}, {0}, false, 0, -1},
      {"an empty list", {}, {}, true, -1, -1},
  };
  for (const Case& c : cases) {
    HeroField f(Tables());
    std::vector<OEnemy*> spawned;
    for (const Placed& p : c.placed) {
      OEnemy* e = f.Spawn(p.kind, {0.0f, 15.0f, 0.0f});
      ASSERT_NE(e, nullptr) << c.what;
      e->SetPosition({p.x, 15.0f, 0.0f});
      spawned.push_back(e);
    }
    std::vector<OEnemy*> list;
    for (int i : c.order) list.push_back(spawned[static_cast<std::size_t>(i)]);
    const OEnemy* skip = c.skip >= 0 ? spawned[static_cast<std::size_t>(c.skip)] : nullptr;
    const OEnemy* want = c.want >= 0 ? spawned[static_cast<std::size_t>(c.want)] : nullptr;
    EXPECT_EQ(hero_helpers::NearestEnemy(*f.map, {0.0f, 15.0f, 0.0f}, list, c.byGrade, skip), want) << c.what;
  }
}

TEST(HeroHelpers, NearestEnemyAlikeInDistanceAndNumberGoesTheMapsWay) {
  // Two enemies holding the same number at the same distance: only the map's sort can say which
  // it puts first, so the pick must be the one it gives, in either list order.
  HeroField f(Tables());
  OEnemy* a = f.Spawn(kNormal, {3.0f, 15.0f, 0.0f});
  OEnemy* b = f.Spawn(kNormal, {-3.0f, 15.0f, 0.0f});
  OEnemy* far = f.Spawn(kNormal, {7.0f, 15.0f, 0.0f});
  ASSERT_TRUE(a != nullptr && b != nullptr && far != nullptr);
  b->SetCuid(a->GetCuid());
  const Vec3 at{0.0f, 15.0f, 0.0f};
  for (std::vector<OEnemy*> list : {std::vector<OEnemy*>{far, a, b}, std::vector<OEnemy*>{b, far, a}}) {
    std::vector<OEnemy*> sorted = list;
    f.map->SortNear(at, sorted);
    EXPECT_EQ(hero_helpers::NearestEnemy(*f.map, at, list, false), sorted.front());
  }
}
