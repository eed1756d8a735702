// The server's daily reset seen from the lobby: once the server clock passes the reset moment
// after the sign-in, the state check stops the caller, a box says so and its button resets the
// link and goes back to the title.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/util/utile_class.h"

using bunker_test::GameFixture;
using State = MainMng::State;

namespace {

constexpr int64_t kHour = 3'600'000;
// 2026-03-10 00:00:00 UTC.
constexpr int64_t kDay = 1'773'100'800'000;

class DailyReset : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    utile = game.Main().GetUtile();
    web = game.Main().GetWebMng();
    // The server resets at 09:00 UTC; the player signed in at 08:00.
    utile->Set_ServerResetTime(9);
    SetServerNow(kDay + 8 * kHour);
    web->authtime = kDay + 8 * kHour;
  }

  // The device clock (and with it the server clock, offset 0) reads `ms`.
  void SetServerNow(int64_t ms) {
    utile->SetClock(DeviceClock::Fixed(ms));
    utile->SetServerTime(static_cast<double>(ms));
  }

  GameFixture game;
  Utile_Class* utile = nullptr;
  WebMng* web = nullptr;
};

TEST_F(DailyReset, PassingTheResetMomentOpensTheBoxWhoseButtonGoesToTheTitle) {
  ASSERT_TRUE(game.Main().IS_State(State::PLAY));
  // Before the reset: nothing happens.
  SetServerNow(kDay + 9 * kHour - 1);
  EXPECT_FALSE(game.Main().CheckState());
  EXPECT_FALSE(game.Ui().IS_MsgUI());
  EXPECT_FALSE(web->IsNetErrorPopup());

  // The reset moment itself counts as passed.
  utile->SetClock(DeviceClock::Fixed(kDay + 9 * kHour));
  game.Ui().ActiveLoading(UIMng::LoadingAction::Normal, true);
  EXPECT_TRUE(game.Main().CheckState());
  EXPECT_TRUE(web->IsNetErrorPopup()) << "the link sends nothing while the box is up";
  EXPECT_FALSE(game.Ui().IsLoading());
  const MsgBoxBase* box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_OK);
  EXPECT_FALSE(box->GetMsgText().empty());
  game.StepFrames(30);
  EXPECT_TRUE(game.Main().IS_State(State::PLAY)) << "the lobby stays until the box is closed";

  ASSERT_TRUE(game.StepUntil([&] { return game.ui->IsInputEnabled() && game.Ui().GetMsgBox()->IsStart(); }));
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_OK/Frame/BtnOK"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::TITLE); }, 600));
  EXPECT_FALSE(web->IsNetErrorPopup()) << "the link was reset";
  EXPECT_EQ(game.states.back(), State::TITLE);
  // Outside the lobby the check never fires.
  EXPECT_FALSE(web->CheckServerResetTime());
}

TEST_F(DailyReset, ASignInAfterTheResetStartsANewDay) {
  SetServerNow(kDay + 10 * kHour);
  // The sign-in record restarts the reset clock at server now.
  RequestData auth = web->MakeRequest("user.php", "userauth");
  EXPECT_FALSE(web->CheckServerResetTime(&auth));
  EXPECT_EQ(web->authtime, kDay + 10 * kHour);
  EXPECT_FALSE(game.Main().CheckState());
  EXPECT_FALSE(game.Ui().IS_MsgUI());
  // The next day's reset ends it.
  SetServerNow(kDay + 33 * kHour);
  EXPECT_TRUE(game.Main().CheckState());
}

TEST_F(DailyReset, TheConfiguredResetHourDecides) {
  // 09:30 UTC, signed in at 08:00: with a midnight reset nothing has passed yet.
  SetServerNow(kDay + 9 * kHour + kHour / 2);
  utile->Set_ServerResetTime(0);
  EXPECT_FALSE(game.Main().CheckState());
  utile->Set_ServerResetTime(9);
  EXPECT_TRUE(game.Main().CheckState());
}

}  // namespace
