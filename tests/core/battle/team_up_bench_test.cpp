// Team-ups in whole battles on the test battle bench: mixed decks of both hero groups and Zhuge
// Liang, every hero brought on at the start of play and every team-up card given, play a stage to
// its end with random picks. Each team-up a deck names calls on its partner at least once, and the
// same seed gives the same course twice. (Each pair's rules, with and without the partner, are
// tested on the map in the battle tests; this is the path a real battle takes.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/values/stat_mng.h"
#include "core/battle/battle_bench.h"
#include "core/battle/battle_field.h"
#include "core/battle/stage_mng.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

/// An option a card would give, for the team-ups no card of ours carries.
struct Op {
  int unit = 0;
  int atk = 0;
  EOptionType type = EOptionType::Use_Sub;
  float value = 0.0f;
};

using TeamUp = std::pair<int, int>;  ///< (hero, 0 for the bunker; team-up attack number)

struct DeckCase {
  const char* name;
  std::vector<int> deck;
  std::vector<int> cards;  ///< the team-up cards of this deck
  std::vector<Op> ops;     ///< options of team-ups no card carries
  std::vector<TeamUp> mustFire;
};

// Heroes: Dian Wei 1, Zhuge Liang 2, Zhao Yun 3, Zhang Fei 4, Guan Yu 5, Cao Cao 6, Lu Bu 7,
// Liu Bei 8, Sun Shangxiang 9, Xiahou Dun 10, Diao Chan 11.
const DeckCase kDecks[] = {
    {"links_and_beams",
     {6, 3, 2, 10, 5},
     {100690, 100691, 101090, 101091, 101092},
     // Zhuge Liang's three team-ups and the bunker's have no card of ours yet: the options such a
     // card would give, the bunker's chance raised so its few kills and hits show it.
     {{2, 100, EOptionType::Use_Sub, 100.0f},
      {0, 101, EOptionType::Use_Sub, 101.0f},
      {0, 101, EOptionType::StartBase, 1.0f}},
     {{6, 100}, {6, 101}, {10, 100}, {10, 101}, {10, 102}, {2, 100}, {0, 101}}},
    {"halberd_and_mines",
     {1, 11, 3, 7, 4},
     {1014 /* Dian Wei's explosion, which his team-ups build on */, 100190, 100191, 100390, 100391, 100490, 100491, 100790, 100791, 100792},
     // Lu Bu's halberd strikes only a few times a battle: his two every-n-th team-ups are set
     // to every hit.
     {{7, 100, EOptionType::StartBase, -9.0f},
      {7, 102, EOptionType::StartBase, -14.0f},
      {0, 100, EOptionType::Use_Sub, 100.0f},
      {0, 100, EOptionType::StartBase, 1.0f}},
     {{1, 100}, {1, 101}, {3, 100}, {3, 101}, {4, 100}, {4, 101}, {7, 100}, {7, 101}, {7, 102}, {0, 100}}},
    {"bolts",
     {8, 6, 10, 9, 11},
     {100890, 100891, 100991, 101192, 101090},
     {},
     {{8, 100}, {8, 101}, {9, 101}, {11, 102}, {10, 100}}},
    {"zhuge_liang",
     {9, 4, 2, 11, 10},
     {100990, 101191},
     // (Zhuge Liang's volley multiplier for Sun Shangxiang needs her first target inside his
     // field at the volley, which a whole battle need not bring; the map tests show it.)
     {{2, 102, EOptionType::Use_Sub, 102.0f},
      {2, 102, EOptionType::Use_Buff, 8.0f},
      {0, 102, EOptionType::Use_Sub, 102.0f},
      {0, 102, EOptionType::StartBase, 1.0f},
      {0, 102, EOptionType::Use_Buff, 2.0f}},
     {{9, 100}, {11, 101}, {2, 102}, {0, 102}}},
};

struct Played {
  std::string course;
  std::map<TeamUp, int> fired;
  bool done = false;
};

Played Play(const DeckCase& c, int stage) {
  BattleBenchOptions o = StageBenchTest::Options(stage, 7);
  o.deck = c.deck;
  o.pick = EBenchPick::Random;
  o.speedGrade = 4;
  Played out;
  const ScopedDataFolder folder(o.dataDir);
  {
    BattleBench bench(o);
    if (!bench.Init() || !bench.SetUp() || !bench.Enter()) {
      ADD_FAILURE() << bench.Error();
      return out;
    }
    bool given = false;
    bench.SetFrameHook([&] {
      StageMng* s = bench.Stage();
      if (s == nullptr) return;
      if (!given && s->IsState(BattleBaseMng::EState::Play)) {
        given = true;
        for (int hero : c.deck) s->SelectCard(0, 2000 + hero, false);
        for (int card : c.cards) s->SelectCard(0, card, false);
        StatMng_Player* stat = s->GetPlayerStat(0);
        for (const Op& op : c.ops) s->SetOp(stat, op.unit, op.atk, op.type, op.value);
      }
      // The bunker may fall before the result: the highest count seen is kept.
      for (const battle_field::TeamUpCount& t : battle_field::TeamUps(s->GetMap(), 0)) {
        int& seen = out.fired[{t.unit, t.atk}];
        seen = std::max(seen, t.cnt);
      }
    });
    out.done = bench.RunToEnd(400000);
    out.course = bench.CourseText();
  }
  return out;
}

TEST(TeamUpBench, EveryTeamUpOfEachMixedDeckFiresInAWholeBattleAndTheSameSeedGivesTheSameCourse) {
  constexpr int kStage = 20;  // the boss stage: the longest normal battle
  for (const DeckCase& c : kDecks) {
    SCOPED_TRACE(c.name);
    const Played first = Play(c, kStage);
    ASSERT_TRUE(first.done) << first.course;
    EXPECT_NE(first.course.find("heroes on the field 5"), std::string::npos) << first.course;
    for (const TeamUp& t : c.mustFire) {
      const auto it = first.fired.find(t);
      EXPECT_TRUE(it != first.fired.end() && it->second > 0)
          << "hero " << t.first << " team-up " << t.second << " never fired\n" << first.course;
    }
    const Played second = Play(c, kStage);
    EXPECT_EQ(second.course, first.course);
    EXPECT_EQ(second.fired, first.fired);
  }
}

}  // namespace
