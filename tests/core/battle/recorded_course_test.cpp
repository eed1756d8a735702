// Battles played as `bunker battle --stage N --seed S --deck D --pick random` plays them, on the
// frozen copy of the tables in frozen_tables/, against the courses recorded beside them in
// recorded_courses/ (every pick, wave, level, team-up, the damage dealt by the bunker and each
// hero, the kills by grade and the result). A change that should leave the battle as it was (a
// faster frame, a new cache) must print the same course to the byte.
//
// To record the courses again after a change that is meant to alter the battle, run the test with
// BUNKER_RECORD_COURSES=1 in the environment: it writes the files into the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/battle/battle_bench.h"
#include "core/managers/main_mng.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "tests/core/battle/frozen_tables.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

const std::filesystem::path kHere = std::filesystem::path(BUNKER_SOURCE_DIR) / "tests/core/battle";

struct RecordedCase {
  int stage;
  std::uint64_t seed;
  std::vector<int> deck;
  const char* file;
};

std::ostream& operator<<(std::ostream& o, const RecordedCase& c) { return o << c.file; }

const RecordedCase kCases[] = {
    {1, 7, {1, 2, 3, 4, 5}, "stage_1_seed_7.txt"},
    {20, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "stage_20_seed_7_all_heroes.txt"},
    {2003, 11, {6, 1, 11, 5, 8}, "stage_2003_seed_11.txt"},
};

/// The course of one battle on the frozen tables, or "" with a failure.
std::string PlayOnFrozenTables(const RecordedCase& c) {
  BattleBenchOptions o = StageBenchTest::Options(c.stage, c.seed);
  o.deck = c.deck;
  o.pick = EBenchPick::Random;
  const ScopedDataFolder folder(o.dataDir);
  BattleBench bench(o);
  std::string course;
  if (!bench.Init()) {
    ADD_FAILURE() << bench.Error();
  } else {
    const std::size_t missing = frozen_tables::Load(bench);
    EXPECT_EQ(missing, 0u) << missing << " frozen tables missing";
    if (!bench.SetUp() || !bench.Enter()) {
      ADD_FAILURE() << bench.Error();
    } else {
      EXPECT_TRUE(bench.RunToEnd(2000000)) << "the stage did not finish";
      course = bench.CourseText();
    }
  }
  return course;
}

class RecordedCourse : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedCourse, PlaysAsRecordedOnTheFrozenTables) {
  const RecordedCase& c = GetParam();
  const std::string course = PlayOnFrozenTables(c);
  ASSERT_NE(course.find("result "), std::string::npos) << course;
  const std::filesystem::path recorded = kHere / "recorded_courses" / c.file;
  if (std::getenv("BUNKER_RECORD_COURSES") != nullptr) {
    std::ofstream(recorded, std::ios::binary) << course;
    GTEST_SKIP() << "recorded " << recorded;
  }
  ASSERT_TRUE(std::filesystem::exists(recorded)) << recorded << " is missing: record it";
  EXPECT_EQ(course, frozen_tables::ReadFile(recorded)) << "the battle took another course than the one recorded";
}

INSTANTIATE_TEST_SUITE_P(Battles, RecordedCourse, ::testing::ValuesIn(kCases));

}  // namespace
