// The stages with shielded and splitting elites can be won: a shield blocks some hits, it does
// not make its bearer immune, and a split leaves children the field can fight. They are played on
// the frozen tables (how the abilities work, not how hard the tuned data makes the stages).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/battle/battle_bench.h"
#include "tests/core/battle/frozen_tables.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

TEST(EliteAbilities, StagesWithShieldedAndSplittingElitesAreWonWithTheBenchDeck) {
  // 7: shielded elites; 13: splitters beside them; 17: the most shielded elites of all.
  for (int stage : {7, 13, 17}) {
    SCOPED_TRACE(stage);
    BattleBenchOptions o = StageBenchTest::Options(stage, 1);
    o.speedGrade = 4;
    const ScopedDataFolder folder(o.dataDir);
    BattleBench bench(o);
    ASSERT_TRUE(bench.Init()) << bench.Error();
    ASSERT_EQ(frozen_tables::Load(bench), 0u);
    ASSERT_TRUE(bench.SetUp() && bench.Enter()) << bench.Error();
    ASSERT_TRUE(bench.RunToEnd(400000)) << "the stage did not finish";
    const std::string course = bench.CourseText();
    EXPECT_NE(course.find("result win"), std::string::npos) << course;
    EXPECT_EQ(course.find("kills normal 0 elite 0"), std::string::npos) << course;
  }
}

}  // namespace
