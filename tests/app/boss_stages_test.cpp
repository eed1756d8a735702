// `bunker battle` on every stage that fields a boss, twice side by side: the same seed gives the
// same course, boss entrance and strikes included, and the run ends with a result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

class BossStages : public ProgramTest {};

TEST_F(BossStages, EachBossStageRepeatsItsCourseFromItsSeed) {
  // Stage numbers below 1000 are normal stages; the elite ones go by their index.
  for (const char* stage : {"10", "20", "2001", "2002", "2003", "2004", "2005", "2006"}) {
    SCOPED_TRACE(std::string("stage ") + stage);
    RunningProgram a(Battle({"--stage", stage, "--seed", "11", "--data", (root_ / (std::string(stage) + "a")).string()}));
    RunningProgram b(Battle({"--stage", stage, "--seed", "11", "--data", (root_ / (std::string(stage) + "b")).string()}));
    const std::vector<ProgramResult> runs = RunningProgram::FinishAll({&a, &b});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].Describe();
    ASSERT_EQ(runs[1].exitCode, 0) << runs[1].Describe();
    EXPECT_NE(runs[0].out.find("result "), std::string::npos) << runs[0].Describe();
    EXPECT_EQ(runs[0].out, runs[1].out);
  }
}

TEST_F(BossStages, TheLaterBossStagesRepeatTheirCourseFromTheirSeed) {
  for (const char* stage : {"2007", "2008", "2009", "2010", "2011", "2012"}) {
    SCOPED_TRACE(std::string("stage ") + stage);
    RunningProgram a(Battle({"--stage", stage, "--seed", "11", "--data", (root_ / (std::string(stage) + "a")).string()}));
    RunningProgram b(Battle({"--stage", stage, "--seed", "11", "--data", (root_ / (std::string(stage) + "b")).string()}));
    const std::vector<ProgramResult> runs = RunningProgram::FinishAll({&a, &b});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].Describe();
    ASSERT_EQ(runs[1].exitCode, 0) << runs[1].Describe();
    EXPECT_NE(runs[0].out.find("result "), std::string::npos) << runs[0].Describe();
    EXPECT_EQ(runs[0].out, runs[1].out);
  }
}

}  // namespace
}  // namespace app_test
