// The account page against the stand-in server run in-process, driven by taps from the options
// tab: the rows show the kinds this build offers with the guest one checked; linking while
// already linked says so and asks nothing; the deletion opens only for the word "DELETE", asks
// once more, removes the account on the server, forgets the stored sign-in and the guest id and
// ends at the title; saying no keeps everything; signing out ends at the title too.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/account_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/ui/text.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/setting/lobby_setting_account.h"
#include "user/user_info.h"

namespace {

constexpr const char* kConfig = "UIMng/Popup/Lobby_Setting/Frame/Pages/Item_Setting_Config/";
constexpr const char* kPage = "UIMng/Popup/Lobby_Setting_Account/Frame/";
constexpr const char* kCheck = "UIMng/MsgBox/Msg_Setting_Delete_Check/Frame/";
constexpr const char* kYN = "UIMng/MsgBox/Msg_YN/Frame/";

class AccountPage : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    game_->StepFrames(2);
  }
  Lobby_Setting_Account* OpenFromOptions() {
    game_->Ui().Set_Popup(PopupName::Lobby_Setting);
    Tap(std::string(kConfig) + "Account");
    Lobby_Setting_Account* page = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      page = dynamic_cast<Lobby_Setting_Account*>(game_->Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    }));
    return page;
  }
  bool Shown(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bool BoxOpen(PopupName name) const {
    const MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr && box->GetPopupName() == name && box->IsStart();
  }
  std::string Msg(int key) const { return game_->Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, key); }
  std::string Ui(int key) const { return game_->Main().GetToolData()->GetString(key); }
  AccountMng& Acc() { return *game_->Main().GetAccountMng(); }
  bool OnServer(int64_t user) {
    bool found = false;
    Store().Read([&] {
      found = Store().GetPlayer(user).has_value();
      return true;
    });
    return found;
  }
  /// Types `word` in the deletion's check box and taps its yes button.
  void TypeAndConfirm(const std::string& word) {
    ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_Setting_Delete_Check); }));
    ASSERT_TRUE(game_->ui->Type(std::string(kCheck) + "Input", word));
    game_->StepFrames(2);
    game_->ui->Click(std::string(kCheck) + "Btn");
    game_->StepFrames(2);
  }
};

TEST_F(AccountPage, TheOfferedKindsShowWithTheGuestCheckedAndALinkWhileLinkedIsRefused) {
  ASSERT_NE(OpenFromOptions(), nullptr);
  struct Row {
    const char* name;
    bool shown;
    bool checked;
  };
  const Row rows[] = {{"Guest", true, true}, {"Facebook", false, false}, {"Google", true, false}, {"Apple", false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string row = std::string(kPage) + "List/" + r.name;
    EXPECT_EQ(Shown(row), r.shown);
    if (!r.shown) continue;
    EXPECT_EQ(Text(row + "/Name"), r.name);
    EXPECT_EQ(Shown(row + "/CheckBox"), r.checked);
    EXPECT_EQ(Shown(row + "/NoLink"), !r.checked);
  }
  // Signed in with a linked kind already: the link is refused with message 82 and nothing changes.
  Acc().SetLoginType(ACC_STATE::Google);
  Tap(std::string(kPage) + "List/Google/BtnLink");
  ASSERT_NE(game_->Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), Msg(Lobby_Setting_Account::kMsgLinked));
  EXPECT_EQ(Acc().GetLoginType(), ACC_STATE::Google);
  EXPECT_FALSE(Web().IsNetConnect()) << "nothing asked";
}

TEST_F(AccountPage, DeletionOpensOnlyForTheWordThenRemovesTheAccountAndForgetsTheSignIn) {
  const int64_t user = User().UserNo;
  engine::Settings& secure = *game_->Main().GetSecureStore();
  ASSERT_FALSE(secure.GetString(AccountMng::GUEST_ID_KEY).empty());
  ASSERT_NE(OpenFromOptions(), nullptr);

  // A wrong word closes nothing; the box's close button ends the flow with nothing sent.
  Tap(std::string(kPage) + "BtnDelete");
  TypeAndConfirm("delete");
  EXPECT_TRUE(BoxOpen(PopupName::Msg_Setting_Delete_Check));
  Tap(std::string(kCheck) + "BtnClose");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));

  // The word, then "no" at the second question: still signed in, the account kept.
  Tap(std::string(kPage) + "BtnDelete");
  TypeAndConfirm("DELETE");
  ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_YN); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), Msg(Lobby_Setting_Account::kMsgDelete));
  EXPECT_EQ(Text(std::string(kYN) + "BtnYes/Label"), Ui(Lobby_Setting_Account::kUiDeleteYes));
  EXPECT_EQ(Text(std::string(kYN) + "BtnNo/Label"), Ui(Lobby_Setting_Account::kUiDeleteNo));
  Tap(std::string(kYN) + "BtnNo");
  Settle();
  EXPECT_TRUE(OnServer(user));
  EXPECT_TRUE(game_->Main().IS_State(MainMng::State::PLAY));

  // The word and "yes": the notice, the server removes the account, the title follows.
  Tap(std::string(kPage) + "BtnDelete");
  TypeAndConfirm("DELETE");
  ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_YN); }));
  Tap(std::string(kYN) + "BtnYes");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::TITLE); }));
  EXPECT_FALSE(OnServer(user)) << "the account is gone from the server";
  EXPECT_EQ(Acc().GetLoginType(), ACC_STATE::NONE);
  EXPECT_EQ(game_->Main().GetSettings()->GetInt(AccountMng::LOGIN_ACCOUNT_TYPE_KEY, 0),
            static_cast<int32_t>(ACC_STATE::NONE));
  EXPECT_TRUE(secure.GetString(AccountMng::GUEST_ID_KEY).empty()) << "the deleted account's guest id is forgotten";
}

TEST_F(AccountPage, SigningOutEndsAtTheTitleAndKeepsTheAccount) {
  const int64_t user = User().UserNo;
  ASSERT_NE(OpenFromOptions(), nullptr);
  Tap(std::string(kPage) + "BtnLogOut");
  ASSERT_TRUE(StepUntil([&] { return BoxOpen(PopupName::Msg_YN); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), Msg(Lobby_Setting_Account::kMsgLogOut));
  Tap(std::string(kYN) + "BtnYes");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::TITLE); }));
  EXPECT_EQ(Acc().GetLoginType(), ACC_STATE::NONE);
  EXPECT_TRUE(OnServer(user));
}

}  // namespace
