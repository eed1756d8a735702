// The balance table's pieces: the deck a player owns on reaching a stage (the starting heroes at
// the first stage, never weaker further on, an elite stage after the normal stage of its number),
// the table's fingerprint of the data (a battle table changes it, a shop table or a text does not), and the
// lines a check reads back from a written table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/battle/balance_table.h"
#include "core/managers/main_mng.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

int LevelSum(const BalanceDeck& deck) {
  int sum = 0;
  for (const auto& [hero, lv] : deck.heroes) sum += lv;
  return sum;
}

TEST(BalanceTable, TheOwnedDeckStartsWithTheStartingHeroesAndNeverWeakensStageByStage) {
  BattleBenchOptions o = StageBenchTest::Options();
  BattleBench bench(o);
  ASSERT_TRUE(bench.Init()) << bench.Error();
  ToolData& td = *bench.Main()->GetToolData();
  const std::vector<int> starting = StartingHeroes(td);
  ASSERT_FALSE(starting.empty());
  const BalanceDeck first = DeckForStage(td, EContentType::Stage_Normal, 1);
  EXPECT_EQ(first.playerLV, 1);
  ASSERT_EQ(first.heroes.size(), starting.size());
  for (int hero : starting) EXPECT_EQ(first.heroes.at(hero), 1) << hero;

  BalanceDeck before = first;
  for (int stage = 2; stage <= 20; ++stage) {
    SCOPED_TRACE(stage);
    const BalanceDeck deck = DeckForStage(td, EContentType::Stage_Normal, stage);
    EXPECT_GE(deck.playerLV, before.playerLV);
    EXPECT_LE(deck.heroes.size(), 5u);
    // A hero that leaves the deck for a newly opened one may take its levels with it; the levels
    // of the heroes that stay never fall.
    for (const auto& [hero, lv] : before.heroes)
      if (deck.heroes.count(hero) != 0) {
        EXPECT_GE(deck.heroes.at(hero), lv) << hero;
      }
    before = deck;
  }
  // An elite stage comes after the normal stage of its number: at least that stage's rewards more.
  const BalanceDeck normal3 = DeckForStage(td, EContentType::Stage_Normal, 3);
  const BalanceDeck elite3 = DeckForStage(td, EContentType::Stage_Elite, 3);
  EXPECT_GE(elite3.playerLV, normal3.playerLV);
  EXPECT_GE(LevelSum(elite3), LevelSum(normal3));
  EXPECT_EQ(first.Text(), "1:1,2:1,3:1");
  std::error_code ec;
  std::filesystem::remove_all(o.dataDir, ec);
}

TEST(BalanceTable, TheFingerprintFollowsTheDataFilesAndTheWrittenTableReadsBack) {
  const auto dir = std::filesystem::path(StageBenchTest::Options().dataDir);
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name, std::ios::binary) << text; };
  EXPECT_EQ(TablesFingerprint(dir), "") << "no tables";
  write("StageInfo.csv", "1001,1002\r\n");
  write("String_UI_en.csv", "1,a\r\n");
  const std::string a = TablesFingerprint(dir);
  ASSERT_EQ(a.size(), 64u);
  write("String_UI_en.csv", "1,b\r\n");
  write("ShopInfo.csv", "1,2\r\n");
  EXPECT_EQ(TablesFingerprint(dir), a) << "texts and the shop do not change the battles";
  write("StageInfo.csv", "1001,1003\r\n");
  const std::string b = TablesFingerprint(dir);
  EXPECT_NE(b, a);
  write("EnemyInfo.csv", "");
  EXPECT_NE(TablesFingerprint(dir), b) << "a battle table that was missing counts";

  BalanceRow row;
  row.content = EContentType::Stage_Elite;
  row.stageNo = 3;
  row.elites = 2;
  row.deck.heroes = {{1, 4}, {2, 3}};
  row.owned = {5, 4, 12, 4.5, 300.0, 250, 20, 3, 5};
  row.starting = {5, 2, 0, 0, 0, 0, 0, 0, 0};
  row.raised = {5, 5, 0, 0, 0, 0, 0, 0, 0};
  const std::string table = BalanceMarkdown({row}, b, 5);
  EXPECT_EQ(FingerprintOf(table), b);
  EXPECT_EQ(RowLine(table, EContentType::Stage_Elite, 3),
            "| E3 | 2 elite | 1; 1:4,2:3 | 4/5 | 2.4 | 0.90 | 60 | 50 | 3-5 (4.0) | 2/5 | 5/5 |");
  EXPECT_EQ(RowLine(table, EContentType::Stage_Normal, 3), "");
  EXPECT_EQ(FingerprintOf("no table here"), "");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
