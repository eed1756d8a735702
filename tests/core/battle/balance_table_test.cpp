// The balance table's pieces: the deck a player owns on reaching a stage (the starting heroes at
// the first stage, never weaker further on, an elite stage after the normal stage of its number),
// the table's fingerprint of the data (a battle table changes it, a shop table or a text does not), and the
// lines a check reads back from a written table, the difficulty goals judged on a table's rows, and
// the committed table meeting them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/battle/balance_table.h"
#include "core/managers/main_mng.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

// The total lets two decks be compared even when they hold different heroes, where a comparison
// hero by hero would find no partner.
int LevelSum(const BalanceDeck& deck) {
  int sum = 0;
  for (const auto& [hero, lv] : deck.heroes) sum += lv;
  return sum;
}

TEST(BalanceTable, TheOwnedDeckStartsWithTheStartingHeroesAndNeverWeakensStageByStage) {
  BattleBenchOptions o = StageBenchTest::Options();
  // Declared before the bench, so it is destroyed after it: the bench is gone by the time the
  // folder's guard ends. The other tests here that use both keep the same order.
  const ScopedDataFolder folder(o.dataDir);
  BattleBench bench(o);
  ASSERT_TRUE(bench.Init()) << bench.Error();
  ToolData& td = *bench.Main()->GetToolData();
  const std::vector<int> starting = StartingHeroes(td);
  ASSERT_FALSE(starting.empty());
  const BalanceDeck first = DeckForStage(td, EContentType::Stage_Normal, 1);
  EXPECT_EQ(first.playerLV, 1);
  ASSERT_EQ(first.heroes.size(), starting.size());
  // Equal sizes above and each starting hero found here together mean that the deck holds nobody
  // else. The lookup with at() throws for an absent hero, which also fails the test.
  for (int hero : starting) EXPECT_EQ(first.heroes.at(hero), 1) << hero;

  BalanceDeck before = first;
  for (int stage = 2; stage <= 20; ++stage) {
    SCOPED_TRACE(stage);
    const BalanceDeck deck = DeckForStage(td, EContentType::Stage_Normal, stage);
    EXPECT_GE(deck.playerLV, before.playerLV);
    // Five is the deck's limit, so once it is full a newly opened hero can come in only by
    // replacing another.
    EXPECT_LE(deck.heroes.size(), 5u);
    // A hero that leaves the deck for a newly opened one may take its levels with it; the levels
    // of the heroes that stay never fall.
    for (const auto& [hero, lv] : before.heroes)
      if (deck.heroes.count(hero) != 0) {
        // Checked per hero rather than on the sum: the sum may drop when a hero is replaced, and
        // that is allowed.
        EXPECT_GE(deck.heroes.at(hero), lv) << hero;
      }
    // The next stage is measured against this one and not against the first, so a drop shows at
    // the stage where it happens.
    before = deck;
  }
  // An elite stage comes after the normal stage of its number: at least that stage's rewards more.
  const BalanceDeck normal3 = DeckForStage(td, EContentType::Stage_Normal, 3);
  const BalanceDeck elite3 = DeckForStage(td, EContentType::Stage_Elite, 3);
  EXPECT_GE(elite3.playerLV, normal3.playerLV);
  EXPECT_GE(LevelSum(elite3), LevelSum(normal3));
  // The text form is hero:level, joined by commas, and the written table uses the same form for
  // its deck column.
  EXPECT_EQ(first.Text(), "1:1,2:1,3:1");
}

TEST(BalanceTable, TheFingerprintFollowsTheDataFilesAndTheWrittenTableReadsBack) {
  const auto dir = std::filesystem::path(StageBenchTest::Options().dataDir);
  const ScopedDataFolder folder(dir.string());
  std::filesystem::create_directories(dir);
  // Each call replaces the whole file. Binary mode keeps the \r\n bytes as given, so the
  // fingerprint does not depend on the platform's line endings.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name, std::ios::binary) << text; };
  EXPECT_EQ(TablesFingerprint(dir), "") << "no tables";
  write("StageInfo.csv", "1001,1002\r\n");
  write("String_UI_en.csv", "1,a\r\n");
  const std::string a = TablesFingerprint(dir);
  // The length is fixed at 64 characters, which is why the tests further down can pass 64 letters
  // in place of a real fingerprint.
  ASSERT_EQ(a.size(), 64u);
  write("String_UI_en.csv", "1,b\r\n");
  write("ShopInfo.csv", "1,2\r\n");
  // Two changes are covered at once: a text table with new content and a shop table that did not
  // exist before.
  EXPECT_EQ(TablesFingerprint(dir), a) << "texts and the shop do not change the battles";
  write("StageInfo.csv", "1001,1003\r\n");
  const std::string b = TablesFingerprint(dir);
  EXPECT_NE(b, a);
  // The file is empty, so it adds no bytes of content; the fingerprint must still change because
  // the table now exists.
  write("EnemyInfo.csv", "");
  EXPECT_NE(TablesFingerprint(dir), b) << "a battle table that was missing counts";

  BalanceRow row;
  row.content = EContentType::Stage_Elite;
  row.stageNo = 3;
  row.elites = 2;
  row.deck.heroes = {{1, 4}, {2, 3}};
  // The totals cover five battles and are written as averages: 12 stars become 2.4, 4.5 becomes
  // 0.90, 300 becomes 60, 250 becomes 50, and 20 level-ups become 4.0. The last two values are the
  // range 3-5 and are not divided.
  row.owned = {5, 4, 12, 4.5, 300.0, 250, 20, 3, 5};
  row.starting = {5, 2, 0, 0, 0, 0, 0, 0, 0};
  row.raised = {5, 5, 0, 0, 0, 0, 0, 0, 0};
  const std::string table = BalanceMarkdown({row}, b, 5);
  EXPECT_EQ(FingerprintOf(table), b);
  EXPECT_EQ(RowLine(table, EContentType::Stage_Elite, 3),
            "| E3 | 2 elite | 1; 1:4,2:3 | 4/5 | 2.4 | 0.90 | 60 | 50 | 3-5 (4.0) | 2/5 | 5/5 |");
  // A row is found by content and number together; number 3 alone must not return the elite row.
  EXPECT_EQ(RowLine(table, EContentType::Stage_Normal, 3), "");
  EXPECT_EQ(FingerprintOf("no table here"), "");
}

// Rows meeting every goal: N1-N10 (a boss at N10) and the elite boss E1.
std::vector<BalanceRow> GoodRows() {
  // Wins of the starting deck out of five battles, N1 to N10. The first five stages give 25 of 25
  // and the last five 11 of 25, which is 0.44 and so under the limit of 0.50.
  const int start[10] = {5, 5, 5, 5, 5, 3, 3, 3, 2, 0};
  std::vector<BalanceRow> rows;
  for (int no = 1; no <= 10; ++no) {
    BalanceRow r;
    r.stageNo = no;
    r.boss = no == 10;
    r.starting = {5, start[no - 1], 0, 0, 0, 0, 0, 0, 0};
    // At N10 the starting deck wins nothing and the raised deck wins once. That single win meets
    // the goal that raising heroes opens a stage, so changing it breaks that goal.
    r.raised = {5, no == 10 ? 1 : start[no - 1], 0, 0, 0, 0, 0, 0, 0};
    r.owned = {5, 5, 15, 5.0, 300.0, 250, 15, 3, 3};
    rows.push_back(r);
  }
  BalanceRow elite;
  elite.content = EContentType::Stage_Elite;
  elite.stageNo = 1;
  elite.boss = true;
  // Two wins against five at N1 make this boss harder than the normal stage of its number.
  elite.starting = {5, 2, 0, 0, 0, 0, 0, 0, 0};
  elite.raised = {5, 3, 0, 0, 0, 0, 0, 0, 0};
  elite.owned = {5, 3, 10, 3.0, 300.0, 250, 15, 3, 3};
  rows.push_back(elite);
  return rows;
}

TEST(BalanceTable, GoalsAreJudgedOnTheStartingDeckTheRaisedDeckTheBossesAndTheLevelUps) {
  ASSERT_TRUE(BalanceGoalsMissed(GoodRows()).empty());
  // Relies on GoodRows placing N1 to N10 first and in order, so stage number minus one is the
  // index. The elite row comes last and is reached through back().
  auto normal = [](std::vector<BalanceRow>& rows, int no) -> BalanceRow& { return rows[no - 1]; };
  struct Case {
    const char* what;
    std::function<void(std::vector<BalanceRow>&)> change;
    const char* missed;
  };
  // Each change breaks exactly one goal and names a part of its message. In the last two, 45
  // level-ups over five battles are 9.0 a battle and 9 are 1.8, one above and one below the
  // allowed range.
  const Case cases[] = {
      {"N1 lost once", [&](auto& rows) { normal(rows, 1).starting.wins = 4; }, "does not win N1"},
      {"the second five easier than the first",
       [&](auto& rows) {
         // N1 keeps 5 wins and the four others get 1 each: 9 of 25 is 0.36. The last five still
         // stand at 0.44, so they are now the easier half.
         for (int no = 2; no <= 5; ++no) normal(rows, no).starting.wins = 1;
       },
       "more than 0.36 of the five before"},
      {"the last five won half the time",
       [&](auto& rows) {
         // N6 to N8 at five wins, plus 2 at N9 and 0 at N10, make 17 of 25, or 0.68. N10 stays
         // below N9, so the boss goal is not touched.
         for (int no = 6; no <= 8; ++no) normal(rows, no).starting.wins = 5;
       },
       "of the last five normal stages (N6-N10), not under 0.50"},
      {"the raised deck as weak", [&](auto& rows) { normal(rows, 10).raised.wins = 0; }, "the raised deck wins no stage"},
      {"a boss as easy as the stage before it, with as many stars",
       [&](auto& rows) {
         // Two wins tie with N9, and both stages hold 15 stars, so neither measure makes the boss
         // harder. The last five come to 10 of 25, still under the limit.
         normal(rows, 10).starting.wins = normal(rows, 10).raised.wins = 2;
         normal(rows, 8).starting.wins = 0;  // the raised deck's lost stage moves here
         normal(rows, 8).raised.wins = 1;
       },
       "boss stage N10 is not harder than N9"},
      {"an elite stage as easy as its normal stage",
       [&](auto& rows) {
         // Starting wins and stars now equal those of N1. The owned and raised decks still win
         // less here than at N1, and the goal is missed all the same, so their wins do not decide
         // it.
         rows.back().starting.wins = 5;
         rows.back().owned.stars = 15;
       },
       "boss stage E1 is not harder than N1"},
      {"too many level-ups", [&](auto& rows) { normal(rows, 3).owned.levelUps = 45; }, "N3: 9.0 level-ups a battle"},
      {"too few level-ups", [&](auto& rows) { rows.back().owned.levelUps = 9; }, "E1: 1.8 level-ups a battle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh rows for each case, so no change leaks into the next one.
    std::vector<BalanceRow> rows = GoodRows();
    c.change(rows);
    const std::vector<std::string> missed = BalanceGoalsMissed(rows);
    std::string all;
    for (const std::string& m : missed) all += m + "; ";
    // The exact count proves that a change does not trip a second goal, and it guards the access
    // to missed[0] below. A failure here ends the whole test, not just this case.
    ASSERT_EQ(missed.size(), 1u) << all;
    EXPECT_NE(missed[0].find(c.missed), std::string::npos) << missed[0];
  }
  // As many wins, fewer stars: still harder.
  std::vector<BalanceRow> rows = GoodRows();
  normal(rows, 10).starting.wins = 2;
  normal(rows, 8).starting.wins = 0;
  normal(rows, 8).raised.wins = 1;
  // Stars break the tie: N10 and N9 both have two starting wins, but 10 stars are fewer than 15.
  normal(rows, 10).owned.stars = 10;
  EXPECT_TRUE(BalanceGoalsMissed(rows).empty());
}

TEST(BalanceTable, AWrittenTableReadsBackToTheSameVerdict) {
  std::vector<BalanceRow> rows = GoodRows();
  const std::string table = BalanceMarkdown(rows, std::string(64, 'a'), 5);
  EXPECT_NE(table.find("This table meets every goal."), std::string::npos);
  const std::vector<BalanceRow> back = ReadBalanceRows(table);
  ASSERT_EQ(back.size(), rows.size());
  // The table shows stars and level-ups as averages, yet the reader has to return totals: 3.0
  // stars over five battles must come back as 15, or the goals would be judged on other numbers.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].content, rows[i].content);
    EXPECT_EQ(back[i].stageNo, rows[i].stageNo);
    EXPECT_EQ(back[i].boss, rows[i].boss);
    EXPECT_EQ(back[i].starting.wins, rows[i].starting.wins);
    EXPECT_EQ(back[i].raised.wins, rows[i].raised.wins);
    EXPECT_EQ(back[i].owned.stars, rows[i].owned.stars);
    EXPECT_EQ(back[i].owned.levelUps, rows[i].owned.levelUps);
  }
  EXPECT_TRUE(BalanceGoalsMissed(back).empty());
  // Three wins of five at N1 miss the goal, and the written table must say so itself instead of
  // claiming that it meets every goal.
  rows[0].starting.wins = 3;
  const std::string missing = BalanceMarkdown(rows, std::string(64, 'a'), 5);
  EXPECT_NE(missing.find("- Missed: the starting deck does not win N1 on every seed"), std::string::npos);
  // A stage row with too few cells and a heading row are both skipped, without an error.
  EXPECT_EQ(ReadBalanceRows("| N1 | normal | broken |\n| stage | kind |\n").size(), 0u);
}

TEST(BalanceTable, TheCommittedTableMeetsTheDifficultyGoals) {
  // Reads the file in the source tree, so the test judges the table as committed.
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/BALANCE.md", std::ios::binary);
  ASSERT_TRUE(in) << "content/tables/BALANCE.md";
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of a string.
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<BalanceRow> rows = ReadBalanceRows(table);
  // A table whose rows no longer parse would leave little to judge, so the number of rows is
  // checked before the goals.
  EXPECT_GE(rows.size(), 20u);
  // ADD_FAILURE does not stop the test, so one run reports each missed goal.
  for (const std::string& missed : BalanceGoalsMissed(rows)) ADD_FAILURE() << missed;
}

}  // namespace
