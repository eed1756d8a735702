// Battles with the second group of heroes in the deck (Lu Bu, Sun Shangxiang, Xiahou Dun, Zhang Fei,
// Zhao Yun) and random card picks, as `bunker battle --stage N --seed 7 --deck 7,9,10,4,3 --pick
// random` plays them: a normal stage and the boss stage finish, and the same seed gives the same
// course twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/battle/battle_bench.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

std::string PlayCourse(int stage) {
  BattleBenchOptions o = StageBenchTest::Options(stage, 7);
  o.deck = {7, 9, 10, 4, 3};
  o.pick = EBenchPick::Random;
  o.speedGrade = 4;
  const ScopedDataFolder folder(o.dataDir);
  BattleBench bench(o);
  const bool done = bench.Run(400000);
  std::string course = bench.CourseText();
  EXPECT_TRUE(done) << bench.Error();
  return course;
}

TEST(HeroDeckCourse, StageOneAndTheBossStageFinishTheSameWayTwice) {
  for (int stage : {1, 20}) {
    SCOPED_TRACE(stage);
    const std::string first = PlayCourse(stage);
    EXPECT_NE(first.find("phase Result"), std::string::npos) << first;
    EXPECT_NE(first.find("heroes on the field"), std::string::npos) << first;
    EXPECT_EQ(PlayCourse(stage), first);
  }
}

}  // namespace
