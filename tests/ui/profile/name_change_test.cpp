// The name-change box against the stand-in server run in-process, driven by taps and typing: a
// name of 2 or of 9 characters is refused with message 43 and nothing is sent, a name holding a
// special character with 44; the first change is free, the second is paid with a purchase of the
// name-change row on both sides, and a change the player cannot pay leaves the button dimmed.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/profile/msg_lobby_profile_name_change.h"
#include "user/user_info.h"

namespace {

constexpr int kGem = 4;
constexpr int64_t kPrice = 300;  // gems of the name-change row
constexpr const char* kBox = "UIMng/MsgBox/Msg_Lobby_Profile_NameChange/Frame/";

class NameChange : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  Msg_Lobby_Profile_NameChange* Open() {
    auto* box = dynamic_cast<Msg_Lobby_Profile_NameChange*>(game_->Ui().Set_MsgBox(PopupName::Msg_Lobby_Profile_NameChange));
    EXPECT_NE(box, nullptr);
    if (box != nullptr) {
      EXPECT_TRUE(StepUntil([&] { return box->IsStart(); }));
    }
    return box;
  }
  /// Types `name` and taps the change button.
  void Submit(const std::string& name) {
    ASSERT_TRUE(game_->ui->Type(std::string(kBox) + "Input", name));
    game_->StepFrames(2);
    Tap(std::string(kBox) + "Btn");
    game_->StepFrames(2);
  }
  bool Dimmed() const {
    const engine::Object* o = game_->engine.Find(std::string(kBox) + "Btn/Disable");
    return o != nullptr && o->ActiveSelf();
  }
  /// The message of the box on top, 0 when none.
  MsgBoxBase* Top() { return game_->Ui().GetMsgBox(); }
  std::string ServerName() {
    const auto account = Store().GetPlayer(User().UserNo);
    return account ? account->nickname : std::string();
  }
};

TEST_F(NameChange, BadNamesAreRefusedBeforeSendingAndTheSecondChangeIsPaid) {
  const std::string before = User().Name;
  struct Bad {
    const char* name;
    int msg;
  };
  Msg_Lobby_Profile_NameChange* box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Dimmed()) << "the current name cannot be sent";
  for (const Bad bad : {Bad{"ab", 43}, Bad{"abcdefghi", 43}, Bad{"ab#cd", 44}}) {
    SCOPED_TRACE(bad.name);
    Submit(bad.name);
    MsgBoxBase* top = Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetPopupName(), PopupName::Msg_OK);
    EXPECT_FALSE(Web().IsNetConnect()) << "nothing sent";
    const ToolData* td = game_->Main().GetToolData();
    EXPECT_EQ(top->GetMsgText(), td->GetString(ToolData::StringTable::MsgBox, bad.msg));
    Tap("UIMng/MsgBox/Msg_OK/Frame/BtnOK");
    game_->StepFrames(20);
    EXPECT_EQ(ServerName(), before);
  }

  // The first change is free.
  const int64_t gems = User().Cash();
  Submit("Ranger");
  ASSERT_TRUE(StepUntil([&] { return User().Name == "Ranger"; }));
  EXPECT_TRUE(User().IsNickChange);
  EXPECT_EQ(ServerName(), "Ranger");
  EXPECT_EQ(User().Cash(), gems);
  {
    // The box goes once it has ended: watched through a handle that notices.
    const engine::Ref<Msg_Lobby_Profile_NameChange> closing(box);
    EXPECT_TRUE(StepUntil([&] { return !closing || closing->IsEnded(); }));
  }

  // The second is paid, once the player holds the price.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, kPrice); }));
  User().AddItem(kGem, kPrice);
  game_->StepFrames(30);
  box = Open();
  ASSERT_NE(box, nullptr);
  Submit("Scout");
  ASSERT_TRUE(StepUntil([&] { return User().Name == "Scout"; }));
  EXPECT_EQ(ServerName(), "Scout");
  EXPECT_EQ(User().Cash(), gems);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kGem), User().Cash());
  EXPECT_EQ(User().GetBuyInfo(static_cast<int32_t>(EShopIdx::NicknameChange_Cash)).TotalCnt, 1);

  // A third the player cannot pay: the button stays dimmed whatever is typed.
  {
    // The box goes once it has ended: watched through a handle that notices.
    const engine::Ref<Msg_Lobby_Profile_NameChange> closing(box);
    EXPECT_TRUE(StepUntil([&] { return !closing || closing->IsEnded(); }));
  }
  game_->StepFrames(30);
  box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsCanBuy());
  ASSERT_TRUE(game_->ui->Type(std::string(kBox) + "Input", "Sniper"));
  game_->StepFrames(2);
  EXPECT_TRUE(Dimmed());
}

}  // namespace
