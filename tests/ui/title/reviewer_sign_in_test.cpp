// The store reviewer's sign-in from the title, against the stand-in server run in-process as the
// sandbox of a build newer than the store's: the login screen offers the reviewer, whose code box
// takes only the build's code; the server then signs in its reviewer account only when the code
// is its own too. Whatever the answer, no sign-in kind is stored and the device identifier stays
// the device's own. Against the live server the reviewer is not offered.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/account_mng.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_reviewer_code.h"
#include "ui/title/title.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"

namespace {

constexpr const char* kIdentity = "inspects";
constexpr const char* kBuildCode = "abcd1234";
constexpr const char* kBox = "UIMng/MsgBox/Msg_ReviewerCode/Frame/";

struct Case {
  const char* name;
  const char* serverCode;  // the server's own setting
  bool sandbox;            // the store names a version below this build's
  bool signsIn;
};

class ReviewerSignIn : public bunker_test::ServerGameTest, public ::testing::WithParamInterface<Case> {
protected:
  void AdjustServer(bunker_server::ServerOptions& options) override {
    options.reviewer_code = GetParam().serverCode;
    options.config["GOOGLE_CODE"] = GetParam().sandbox ? "1" : "0";
  }
  void AdjustGame(bunker_test::FixtureOptions& options) override {
    auto build = std::make_shared<BuildSettings>(BuildSettings::Builtin());
    build->reviewerUuid = kIdentity;
    build->reviewerCode = kBuildCode;
    options.build = build;
    options.versionCode = 2;
    options.sandboxUrl = options.serverUrl;
  }
  bool Shown(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  bool BoxOpen(PopupName name) const {
    const MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr && box->GetPopupName() == name && box->IsStart();
  }
  std::optional<int64_t> ReviewerAccount() {
    std::optional<int64_t> user;
    Store().Read([&] {
      user = Store().FindAccount(static_cast<int64_t>(ACC_STATE::Reviewer), "reviewer");
      return true;
    });
    return user;
  }
  void TypeAndSend(const std::string& code) {
    ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_ReviewerCode); }));
    ASSERT_TRUE(game_->ui->Type(std::string(kBox) + "Input", code));
    game_->StepFrames(2);
    ASSERT_TRUE(game_->ui->Click(std::string(kBox) + "Btn"));
    game_->StepFrames(2);
  }
  /// Through the terms to the login screen.
  void ToTheLogin() {
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Terms_of_Use); }));
    for (const char* path : {"UIMng/Popup/Terms_of_Use/Frame/BtnAll", "UIMng/MsgBox/Msg_Notice/Frame/BtnOK",
                             "UIMng/Popup/Terms_of_Use/Frame/BtnStart"}) {
      Tap(path);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Login); }));
  }
};

TEST_P(ReviewerSignIn, FromTheTitle) {
  ToTheLogin();
  if (HasFatalFailure()) return;
  const engine::Settings& settings = *game_->Main().GetSettings();
  const std::string deviceId = settings.GetString("UUID");
  if (!GetParam().sandbox) {
    EXPECT_FALSE(Shown("UIMng/Popup/Login/Frame/Btns/Reviewer")) << "the live server never offers the reviewer";
    EXPECT_FALSE(Shown("UIMng/Main/Title/BtnReviewer"));
    EXPECT_TRUE(Shown("UIMng/Popup/Login/Frame/Btns/Guest"));
    return;
  }
  ASSERT_TRUE(Shown("UIMng/Popup/Login/Frame/Btns/Reviewer"));
  EXPECT_TRUE(Shown("UIMng/Main/Title/BtnReviewer"));
  Tap("UIMng/Popup/Login/Frame/Btns/Reviewer");
  if (HasFatalFailure()) return;

  // A code that is not the build's keeps the box open and sends nothing.
  TypeAndSend("abcd9999");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_Notice); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), std::string(Msg_ReviewerCode::kInvalid));
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_ReviewerCode); }));
  EXPECT_FALSE(ReviewerAccount().has_value());
  EXPECT_EQ(User().UserNo, 0);

  TypeAndSend(kBuildCode);
  if (HasFatalFailure()) return;
  Settle();
  if (GetParam().signsIn) {
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Tap_To_Start); }));
    EXPECT_FALSE(game_->Ui().IS_PopupUI(PopupName::Login));
    const std::optional<int64_t> reviewer = ReviewerAccount();
    ASSERT_TRUE(reviewer.has_value());
    EXPECT_EQ(User().UserNo, *reviewer) << "signed in as the server's reviewer account";
  } else {
    // The server refuses the sign-in as it refuses any: its error box, and no player.
    ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_OK); }));
    EXPECT_NE(game_->Ui().GetMsgBox()->GetMsgText().find("(2)"), std::string::npos)
        << game_->Ui().GetMsgBox()->GetMsgText();
    EXPECT_FALSE(ReviewerAccount().has_value());
    EXPECT_EQ(User().UserNo, 0);
  }
  // Either way no kind is stored (the next start asks again) and the device keeps its identifier.
  EXPECT_EQ(settings.GetInt(AccountMng::LOGIN_ACCOUNT_TYPE_KEY, -1), static_cast<int32_t>(ACC_STATE::NONE));
  const std::string uuid = settings.GetString("UUID");
  EXPECT_NE(uuid, kIdentity);
  EXPECT_TRUE(deviceId.empty() || uuid == deviceId) << deviceId << " became " << uuid;

  if (GetParam().signsIn) {
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::PLAY); })) << "the reviewer plays";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Title, ReviewerSignIn,
    ::testing::Values(Case{"RightCodeOnTheSandbox", "abcd1234", true, true},
                      Case{"ServerHasAnotherCode", "wxyz0000", true, false},
                      Case{"ServerHasNoCode", "", true, false},
                      Case{"LiveServer", "abcd1234", false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
