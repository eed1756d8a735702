// The tutorial progress against the stand-in server run in-process: the loading reads it into the
// tutorial controller, and a tutorial that ends sends its end value, which the server keeps, so
// that the next loading finds it finished.
#include <gtest/gtest.h>

#include "core/managers/main_mng.h"
#include "core/managers/web_start_link.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "tests/ui/tutorial/stored_tutorial.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"

namespace {

class TutorialRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  TutoCheck& Tuto() { return *game_->Main().GetTutoCheck(); }
  int LoadProgress() {
    int code = -2;
    WebStartLink().RunLoadStep(2, [&](int c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    return code;
  }
  int64_t Stored(int64_t kind) { return bunker_test::StoredTutorial(Store(), User().UserNo, kind); }
};

TEST_F(TutorialRequests, AnEndedTutorialIsKeptByTheServerAndFoundFinishedAtTheNextLoading) {
  ASSERT_EQ(LoadProgress(), 0);
  EXPECT_FALSE(Tuto().IsEndTuto(TutoKind::EquipChip, -1)) << "a new player has finished nothing";
  EXPECT_EQ(Stored(3), -1);

  ASSERT_NE(bunker_test::PlayTuto(Tuto(), TutoKind::EquipChip), nullptr);
  Tuto().TutoEnd();
  ASSERT_TRUE(StepUntil([&] { return !Tuto().IsTutoPlay(); }));
  EXPECT_EQ(Stored(3), 4) << "the end value reached the server";

  // A later start reads the server's progress afresh: the tutorial does not run again.
  Tuto().Init();
  EXPECT_FALSE(Tuto().IsEndTuto(TutoKind::EquipChip, -1));
  ASSERT_EQ(LoadProgress(), 0);
  EXPECT_TRUE(Tuto().IsEndTuto(TutoKind::EquipChip, -1));
  EXPECT_EQ(Tuto().GetTutoState(TutoKind::EquipChip), 4);
  EXPECT_FALSE(Tuto().TutoStart(TutoKind::EquipChip, TutoStartPos::RemoveUI));
}

}  // namespace
