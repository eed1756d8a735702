// The shipped stages with shielded and splitting elites can be won: a shield blocks some hits,
// it does not make its bearer immune, and a split leaves children the field can fight.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/battle/battle_bench.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

TEST(ShippedStages, StagesWithShieldedAndSplittingElitesAreWonWithTheBenchDeck) {
  // 7: shielded elites; 13: splitters beside them; 17: the most shielded elites of all.
  for (int stage : {7, 13, 17}) {
    SCOPED_TRACE(stage);
    BattleBenchOptions o = StageBenchTest::Options(stage, 1);
    o.speedGrade = 4;
    BattleBench bench(o);
    ASSERT_TRUE(bench.Run(400000)) << bench.Error();
    const std::string course = bench.CourseText();
    EXPECT_NE(course.find("result win"), std::string::npos) << course;
    EXPECT_EQ(course.find("kills normal 0 elite 0"), std::string::npos) << course;
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
  }
}

}  // namespace
