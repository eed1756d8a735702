// The test panel: the account actions only send the tester to the server's operations tool, in a
// notice with the panel's own text, the battle actions do nothing, and closing gives its result.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "engine/ui/text.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/screens/cheat.h"
#include "user/user_info.h"

namespace {

using bunker_test::GameFixture;

constexpr const char* kPanel = "UIMng/Popup/Cheat/Frame/";

// The fixture reaches the lobby once per test and keeps the opened panel; the panel stays open
// through both groups of buttons, and BtnClose ends it.
class CheatPanel : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(30);
    panel = Cheat::Open(game.Ui());
    ASSERT_NE(panel, nullptr);
    // Taps wait until the panel has started.
    ASSERT_TRUE(game.StepUntil([&] { return panel->IsStart(); }, 120));
  }
  // Keeps the click's own result, then steps three frames so that a box opened by the button is
  // there when the test looks.
  bool Tap(const std::string& button) {
    const bool ok = game.ui->Click(kPanel + button);
    game.StepFrames(3);
    return ok;
  }
  GameFixture game;
  Cheat* panel = nullptr;
};

TEST_F(CheatPanel, AccountActionsPointToTheServerToolAndBattleActionsDoNothing) {
  for (const char* button : {"BtnUserLV", "BtnEquipLV", "BtnGetItem"}) {
    SCOPED_TRACE(button);
    // Read before the tap, so the later comparison catches a level change made on the device.
    const int lv = game.Main().GetUserInfo()->LV;
    ASSERT_TRUE(Tap(button));
    MsgBoxBase* box = game.Ui().GetMsgBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPopupName(), PopupName::Msg_Notice);
    ASSERT_NE(box->m_Msg, nullptr);
    EXPECT_EQ(box->m_Msg->text, "서버 설정이 켜져있습니다.\r\n운영 툴을 사용해 주세요!!!");
    EXPECT_EQ(game.Main().GetUserInfo()->LV, lv) << "nothing changes on the device";
    ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));
    ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_Notice/Frame/BtnOK"));
    // The notice must be gone before the next button, otherwise GetMsgBox could return the old
    // box.
    ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_MsgUI(); }, 120));
  }
  for (const char* button : {"Battle/BtnWin", "Battle/BtnLose", "Battle/BtnNoDamage"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Tap(button));
    EXPECT_FALSE(game.Ui().IS_MsgUI());
    EXPECT_FALSE(panel->IsClosing());
  }
  ASSERT_TRUE(Tap("BtnClose"));
  // The object leaves the tree some frames after the tap, so the test searches by path instead of
  // using the panel pointer.
  EXPECT_TRUE(game.StepUntil([&] { return game.engine.Find("UIMng/Popup/Cheat") == nullptr; }, 120));
}

}  // namespace
