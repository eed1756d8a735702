// The reviewer's code box on its real layout, driven by typing and taps: in a build whose reviewer
// code is empty (as every release build) no typed code passes, the empty field neither; each try
// shows the literal notice and leaves the box open.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_reviewer_code.h"
#include "user/util/build_settings.h"

namespace {

constexpr const char* kBox = "UIMng/MsgBox/Msg_ReviewerCode/Frame/";

TEST(ReviewerCode, WithoutABuildCodeNoTypedCodePassesAndTheBoxStaysOpen) {
  ASSERT_TRUE(BuildSettings::Builtin().reviewerCode.empty()) << "this build carries no reviewer code";
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  int result = -1;
  auto* box = dynamic_cast<Msg_ReviewerCode*>(
      game.Ui().Set_MsgBox(PopupName::Msg_ReviewerCode, [&](int r, PopupBase*) { result = r; }));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));
  for (const char* typed : {"", "abcd1234", "ABCD1234 "}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(Msg_ReviewerCode::IsRightCode(typed));
    if (*typed != '\0') {
      ASSERT_TRUE(game.ui->Type(std::string(kBox) + "Input", typed));
    }
    game.StepFrames(2);
    ASSERT_TRUE(game.ui->Click(std::string(kBox) + "Btn"));
    game.StepFrames(2);
    EXPECT_EQ(result, -1) << "the box stays open";
    MsgBoxBase* notice = game.Ui().GetMsgBox();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return notice->IsStart(); }, 120));
    EXPECT_EQ(notice->GetPopupName(), PopupName::Msg_Notice);
    EXPECT_EQ(notice->GetMsgText(), std::string(Msg_ReviewerCode::kInvalid));
    notice->OnYES();
    ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == box; }, 120));
  }
}

}  // namespace
