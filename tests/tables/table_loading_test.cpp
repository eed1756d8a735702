// Loading tables: at once and in the background, progress reporting, missing files and
// broken lines, and the hand-off of a row handler's error to the main thread.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tables/table_load_job.h"
#include "table_fixture.h"
#include "user/util/csv_result.h"

using table_test::Lines;

namespace {
// The tests below rely on the ids 1 to 3, on the count of three rows and on row 2 being the only
// Coin, so a changed row also changes the expected progress and reload counts.
const std::string kItems = Lines({"1,10,11,Exp,Normal,i1,0,1,0,0,0,0,0,0,None", "2,20,21,Coin,Normal,i2,0,2,0,0,0,0,0,0,None",
                                  "3,30,31,FreeCash,Rare,i3,0,3,0,0,0,0,0,0,None"});

// A table whose row handler fails on the line holding "boom" (not a line error: a real fault).
class FaultyTable : public TableFile<FaultyTable> {
public:
  // The path given here is only the default: a test can point the same kind of table at another
  // file with SetPaths, as first and last do further down.
  FaultyTable() : TableFile("Datas/Faulty") {}
  void DataInit() override { rows.clear(); }
  // Column 1 is looked at by position, which leaves the reading place alone, so Get_Int32 still
  // takes column 0: the line "7,a" adds 7 to rows. The throw comes before the push, so the failing
  // line itself adds nothing.
  void ParsLine(CSV_Result& csv, int) override {
    if (csv.Get_String(1) == "boom") throw std::runtime_error("row handler failed");
    rows.push_back(csv.Get_Int32());
  }
  std::vector<int> rows;
};

// Loads the same store twice in the background, first with the text tables and then without them,
// and compares what the three callbacks were told.
TEST(TableLoading, BackgroundLoadReportsFileCountsAndProgressOnTheMainThread) {
  ToolData td;
  td.SetSource(MakeTextSource({{"Datas/ItemInfo", kItems}, {"Datas/String_UI_en", Lines({"5,five"})}}));
  td.Init();
  for (bool all : {true, false}) {
    int started = 0;
    std::vector<std::pair<std::string, int64_t>> changes;
    std::vector<int64_t> progress;
    // The callbacks write to locals held by reference and without a lock. That works because they
    // run inside Step on this thread, and because job is declared after those locals and so is
    // destroyed before them.
    auto job = td.LoadAllTablesAsync(
        all, [&](int n) { started = n; }, [&](const std::string& p, int64_t n) { changes.emplace_back(p, n); },
        [&](int64_t n) { progress.push_back(n); });
    ASSERT_TRUE(table_test::RunToEnd(*job));
    // Leaving out the three text tables accounts for the difference of 3. The count covers files
    // on the load list, not files found, as only two exist here. It has to be raised when a table
    // is added to the list.
    EXPECT_EQ(started, all ? 39 : 36);
    // Only the files that exist report; the item table reports its 3 rows, then 1, 2, 3.
    auto it = std::find_if(changes.begin(), changes.end(), [](auto& c) { return c.first == "Datas/ItemInfo.bytes"; });
    ASSERT_NE(it, changes.end());
    EXPECT_EQ(it->second, 3);
    EXPECT_EQ(changes.size(), all ? 2u : 1u);
    // Progress counts rows within one table and starts again at 1 for the next. With texts, the
    // single text row gives 1 and the items then give 1, 2, 3; without them only the item rows are
    // left.
    std::vector<int64_t> expected = all ? std::vector<int64_t>{1, 1, 2, 3} : std::vector<int64_t>{1, 2, 3};
    EXPECT_EQ(progress, expected);
  }
  EXPECT_NE(td.Get_TItemInfo(3), nullptr);
  // The second round did not load texts, so finding this one shows that a load without them keeps
  // those loaded earlier.
  EXPECT_EQ(td.GetString(5), "five");
}

// The line with "x1" where a number belongs sits between two good ones, so the test sees both that
// it is dropped and that reading goes on after it.
TEST(TableLoading, MissingFileGivesAnEmptyTableAndBrokenLineIsSkippedWithItsLine) {
  auto td = table_test::Load({{"Datas/ItemInfo", Lines({"1,10,11,Exp,Normal,i1,0,1,0,0,0,0,0,0,None",
                                                        "x1,garbage", "2,20,21,Coin,Normal,i2,0,2,0,0,0,0,0,0,None"})}});
  EXPECT_NE(td->Get_TItemInfo(1), nullptr);
  EXPECT_NE(td->Get_TItemInfo(2), nullptr);
  const TableLoadReport& report = td->GetReport();
  ASSERT_EQ(report.SkippedLines.size(), 1u);
  // The entry is the file with its extension, then the line counted from 1: the broken line is the
  // second of three.
  EXPECT_EQ(report.SkippedLines[0], "Datas/ItemInfo.bytes:2");
  // Every other table is missing, and stays empty: look-ups give their fallbacks.
  EXPECT_NE(std::find(report.MissingFiles.begin(), report.MissingFiles.end(), "Datas/EnemyInfo.bytes"),
            report.MissingFiles.end());
  EXPECT_EQ(td->Get_TEnemyInfo(1001), nullptr);
  // The fallback fits the use of each value: a factor of 1 leaves a product unchanged, a highest
  // level is 0 and a record is null.
  EXPECT_FLOAT_EQ(td->Get_AtkElementValue(EElement::Fire, EElement::Water), 1.0f);
  EXPECT_EQ(td->Get_UserMaxLV(), 0);
}

TEST(TableLoading, UndecipherableFileLeavesTheTableEmptyAndIsReported) {
  ToolData td;
  TableSource source = MakeTextSource({{"Datas/ItemInfo", "not a stored file"}});
  // Decode throws for whatever it is given. LoadDefaultTables still has to return normally, so the
  // error must be caught inside the load and turned into an entry in BrokenFiles.
  source.Decode = [](const std::string&) -> std::string { throw std::runtime_error("bad padding"); };
  td.SetSource(source);
  td.Init();
  td.LoadDefaultTables(-1);
  EXPECT_EQ(td.Get_TItemInfo(1), nullptr);
  ASSERT_FALSE(td.GetReport().BrokenFiles.empty());
  EXPECT_EQ(td.GetReport().BrokenFiles[0], "Datas/ItemInfo.bytes");
}

// Runs three tasks in order, good, failing and good, to show that what came before the fault stays
// installed, that the faulty table keeps its old rows and that nothing after it is installed.
TEST(TableLoading, RowHandlerErrorEndsTheBackgroundLoadWithThatErrorAndLeavesLaterTablesAlone) {
  FaultyTable first, faulty, last;
  first.SetPaths({"Datas/Good"});
  last.SetPaths({"Datas/Good"});
  TableSource source = MakeTextSource({{"Datas/Faulty", Lines({"1,a", "2,boom", "3,c"})}, {"Datas/Good", Lines({"7,a"})}});
  std::vector<TableLoadJob::Task> tasks;
  bool firstInstalled = false, lastInstalled = false;
  // Builds a task the way the store does for a reload: the file is read into a separate empty
  // table, and install moves the result into the live one. The empty table must take over the
  // paths of its target, or first would not end up with the 7 from Datas/Good. Target and flag are
  // held by reference and must outlive the job.
  auto add = [&](FaultyTable& target, bool* flag) {
    TableLoadJob::Task t;
    t.fresh = target.CreateEmpty();
    t.install = [&target, flag](std::unique_ptr<ToolFile> f) {
      target.TakeFrom(std::move(*f));
      *flag = true;
    };
    tasks.push_back(std::move(t));
  };
  // A marker for the live content. The line "1,a" is read before "boom" fails, so a half-filled
  // table would show up here as 1 in place of 42.
  faulty.rows = {42};
  add(first, &firstInstalled);
  TableLoadJob::Task bad;
  bad.fresh = faulty.CreateEmpty();
  bad.install = [&faulty](std::unique_ptr<ToolFile> f) { faulty.TakeFrom(std::move(*f)); };
  tasks.push_back(std::move(bad));
  add(last, &lastInstalled);

  TableLoadJob job(std::move(tasks), source, {}, {}, {});
  // Step gives true for a failed job too, so this only says that the load ended; Failed and Error
  // tell how.
  ASSERT_TRUE(table_test::RunToEnd(job));
  EXPECT_TRUE(job.IsDone());
  ASSERT_TRUE(job.Failed());
  EXPECT_NE(job.Error().find("Datas/Faulty.bytes"), std::string::npos) << job.Error();
  EXPECT_NE(job.Error().find("row handler failed"), std::string::npos) << job.Error();
  EXPECT_TRUE(firstInstalled);
  EXPECT_EQ(first.rows, std::vector<int>{7});
  EXPECT_FALSE(lastInstalled);
  EXPECT_TRUE(last.rows.empty());
  EXPECT_EQ(faulty.rows, std::vector<int>{42}) << "a table that failed half-way is never swapped in";
  EXPECT_TRUE(job.Step()) << "a finished job stays finished";
}

// In lockstep a table's worker is done by the step after its start, so a load takes the same
// steps whether its tables are tiny or large: a test counting frames sees the same course on
// a quiet and on a busy machine.
TEST(TableLoading, LockstepLoadTakesTheSameStepsForSmallAndLargeTables) {
  std::string many;
  // Gives the keys 0 to 19999 the same text, so key 5 is present in the large table as well and
  // can be looked up in both rounds.
  for (int i = 0; i < 20000; ++i) many += std::to_string(i) + ",text\r\n";
  for (const std::string& texts : {Lines({"5,five"}), many}) {
    ToolData td;
    td.SetSource(MakeTextSource({{"Datas/ItemInfo", kItems}, {"Datas/String_UI_en", texts}}));
    td.Init();
    // Has to be set before the job is made, since the job is stepped from its very first table.
    td.SetLoadsInLockstep(true);
    auto job = td.LoadAllTablesAsync(true);
    // Starts at 1 because the call of Step that ends the loop is not counted in its body: if the
    // third call returns true, two increments give 3. The limit of 1000 turns a load that never
    // ends into a failure instead of a hang.
    int steps = 1;
    while (!job->Step()) ASSERT_LT(++steps, 1000) << "the lockstep load never ended";
    // Two steps per table (its start, then its end), one more for the closing action; the
    // three text tables come first.
    EXPECT_EQ(steps, 2 * (ToolData::LOAD_LIST_COUNT + 3) + 1) << texts.size() << " bytes of texts";
    EXPECT_FALSE(job->Failed()) << job->Error();
    // The list holds copies of the strings, so the round is told apart by comparing contents, not
    // addresses.
    EXPECT_EQ(td.GetString(5), texts == many ? "text" : "five");
  }
}

TEST(TableLoading, TextsReadDuringABackgroundReloadAreTheOldOnesUntilTheNewTableIsComplete) {
  std::map<std::string, std::string> texts = {{"Datas/String_UI_en", Lines({"7,old"})},
                                              {"Datas/String_UI_ko", Lines({"7,new"})}};
  ToolData td;
  td.SetSource(MakeTextSource(texts));
  int refreshed = 0;
  // Set before Init so that counting begins with the first load; the total of 2 at the end matches
  // the two text loads, the one in Init and the reload.
  td.SetLocalize([&] { ++refreshed; });
  td.Init();
  ASSERT_EQ(td.GetString(7), "old");
  td.SetLanguage("ko");
  auto job = td.LoadStringAsync();
  std::vector<std::string> seen;
  while (!job->Step()) seen.push_back(td.GetString(7));
  // How many steps pass before the swap depends on the worker, so either text is accepted at each
  // step. What must not appear is an empty text, which a table cleared before its reload would
  // give.
  for (const std::string& s : seen) EXPECT_TRUE(s == "old" || s == "new") << s;
  EXPECT_EQ(td.GetString(7), "new");
  EXPECT_EQ(refreshed, 2);
}

// The large file makes it likely that the worker is still reading when the job goes. There is no
// value to check: the test fails by crashing or hanging in the destructor.
TEST(TableLoading, DestroyingARunningJobStopsItsWorker) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += std::to_string(i) + ",text\r\n";
  ToolData td;
  td.SetSource(MakeTextSource({{"Datas/String_UI_en", many}}));
  auto job = td.LoadStringAsync();
  job->Step();
  job.reset();  // joins without waiting for the whole file
  SUCCEED();
}

// Counts the calls the loader makes.
class CountingTable : public TableFile<CountingTable> {
public:
  // Unlike FaultyTable, this one gets no path at all, which the first case of the next test needs.
  CountingTable() = default;
  void DataInit() override { ++inits; }
  // Keeping the file index of each line records the order of the files and their line counts in
  // one list.
  void ParsLine(CSV_Result&, int fileIndex) override { files.push_back(fileIndex); }
  void CheckData() override { ++checks; }
  int inits = 0, checks = 0;
  std::vector<int> files;
};

// Tells three cases apart: no path list, where nothing is called; an empty list, where the table
// is still reset and checked once; and two paths.
TEST(TableLoading, PathListsDecideWhatRuns) {
  TableSource source = MakeTextSource({{"Datas/A", Lines({"1", "2"})}, {"Datas/B", Lines({"3"})}});
  CountingTable absent;
  LoadTableFile(absent, source);
  EXPECT_EQ(absent.inits + absent.checks, 0) << "a table without a path list is left alone";
  CountingTable none;
  none.SetPaths({});
  LoadTableFile(none, source);
  EXPECT_EQ(none.inits, 1);
  EXPECT_EQ(none.checks, 1);
  EXPECT_TRUE(none.files.empty());
  CountingTable two;
  two.SetPaths({"Datas/A", "Datas/B"});
  TableLoadReport report = LoadTableFile(two, source);
  // One line of Datas/B, index 1, is followed by the two lines of Datas/A, index 0. CheckData runs
  // once for the table, not once for each file.
  EXPECT_EQ(two.files, (std::vector<int>{1, 0, 0})) << "the last path is read first";
  EXPECT_EQ(report.Rows, 3);
  EXPECT_EQ(two.checks, 1);
}

// Each file holds one row, so the order in AllInfo is the order in which the files were read.
TEST(TableLoading, SecondPathIsReadFirst) {
  // Conditions of the content file come before those of the card file.
  auto td = table_test::Load({{"Datas/ActiveCondition_Card", Lines({"Card,105,,0,1,ActiveCard,104,0"})},
                              {"Datas/ActiveCondition_Content", Lines({"Patrol,0,,0,1,UserLV,5,0"})}});
  ASSERT_EQ(td->ActiveCondition.AllInfo.size(), 2u);
  EXPECT_EQ(td->ActiveCondition.AllInfo[0]->Content.Content, EContentType::Patrol);
  EXPECT_EQ(td->ActiveCondition.AllInfo[1]->Content.Content, EContentType::Card);
}

// Level 5 brings in the shop conditions but neither items nor texts, and level 0 brings in those
// two. Init is not called, so that texts loaded there cannot hide the difference.
TEST(TableLoading, LoadDefaultTablesByLevel) {
  std::map<std::string, std::string> texts = {
      {"Datas/ItemInfo", kItems},
      {"Datas/ShopCondition", Lines({"801,Limited,Refine,3,StageFailCount,2,None,0,1,1,5,0,0,0,3,2,3,0,0,0"})},
      {"Datas/String_UI_en", Lines({"1,one"})}};
  ToolData td;
  td.SetSource(MakeTextSource(texts));
  td.LoadDefaultTables(5);
  EXPECT_NE(td.GetShopCondition(801), nullptr);
  EXPECT_EQ(td.Get_TItemInfo(1), nullptr);
  EXPECT_FALSE(td.IsExistString(ToolData::StringTable::UI, 1));
  td.LoadDefaultTables(0);
  EXPECT_NE(td.Get_TItemInfo(1), nullptr);
  EXPECT_TRUE(td.IsExistString(ToolData::StringTable::UI, 1));
}

// Checks the full list and the list by type separately, because a reload that only appended would
// double both, giving 6 items and 2 coins.
TEST(TableLoading, ReloadNeverDoublesRecords) {
  ToolData td;
  td.SetSource(MakeTextSource({{"Datas/ItemInfo", kItems}}));
  td.Init();
  td.LoadDefaultTables(-1);
  td.LoadDefaultTables(-1);
  EXPECT_EQ(td.Get_TItemInfos().size(), 3u);
  EXPECT_EQ(td.Get_TItemInfos(EItemType::Coin).size(), 1u);
}

TEST(WaveTables, ReadTheFileOnlyWhenAnotherPatternIsAsked) {
  int reads = 0;
  // The row of pattern 8 stands between the two rows of pattern 7, so rows have to be gathered by
  // their first field and not by being neighbours. Pattern 7 has waves 1 and 2, pattern 8 only
  // wave 1.
  TableSource source = MakeTextSource({{"Datas/Stage_Wave_Patten", Lines({"7,1,3,0|2|0|1", "8,1,3,0|1|0|0", "7,2,5,1|1|1|0"})}});
  auto fetch = source.Fetch;
  // The original function is captured by value, since source.Fetch is being replaced by this very
  // lambda. The wrapping must come before SetSource to be counted.
  source.Fetch = [&reads, fetch](const std::string& p, const std::string& e) {
    ++reads;
    return fetch(p, e);
  };
  ToolData td;
  td.SetSource(source);
  auto g7 = td.Get_TWavePatten(7);
  td.Get_TWavePatten(7);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(g7->Get_MaxWave(), 2);
  auto g8 = td.Get_TWavePatten(8);
  td.Get_TWavePatten(7);
  // Only the pattern asked for last is kept: 7 reads, 7 again does not, 8 reads, and going back to
  // 7 reads a third time.
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(g8->Get_MaxWave(), 1);
  EXPECT_EQ(g7->Get_MaxWave(), 2) << "a group handed out earlier stays as it was";
  // An unknown pattern gives an empty group and not null, so callers can use the result directly;
  // it is the single wave that comes back null.
  EXPECT_EQ(td.Get_TWavePatten(99)->Get_MaxWave(), 0);
  EXPECT_EQ(td.Get_TWavePatten(99)->Get_StageOrder(1), nullptr);
}
}  // namespace
