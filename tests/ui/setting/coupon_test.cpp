// The options page's coupon button against the stand-in server run in-process: it opens the
// configured coupon page for this player and language outside the game, and on the return to
// the game the mailbox is read again; a coupon's reward the server put there is announced with
// message 100. Without a configured address the button does nothing and the return reads nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/services/device_stand_in.h"
#include "server/rules/mail_rules.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/setting/item_lobby_setting_config.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

constexpr const char* kConfig = "UIMng/Popup/Lobby_Setting/Frame/Pages/Item_Setting_Config/";

class CouponButton : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    game_->StepFrames(2);
    game_->Ui().Set_Popup(PopupName::Lobby_Setting);
    ASSERT_TRUE(StepUntil([&] { return game_->engine.Find(std::string(kConfig) + "Coupon") != nullptr; }));
  }
  engine::services::DeviceStandIn& Device() { return *game_->Main().GetDevice(); }
  /// The game goes to the background and comes back.
  void AwayAndBack() {
    game_->engine.SetApplicationPause(true);
    game_->StepFrames(1);
    game_->engine.SetApplicationPause(false);
    Settle();
  }
};

TEST_F(CouponButton, TheCouponPageOpensAndTheReturnAnnouncesTheRewardTheServerMailed) {
  Web().SetConfig(WebConfig::ANDROID_COUPON_URL, "https://coupon.example/redeem?code={0}&lang={1}");
  const std::size_t opened = Device().OpenedUrls().size();
  Tap(std::string(kConfig) + "Coupon");
  ASSERT_EQ(Device().OpenedUrls().size(), opened + 1);
  EXPECT_EQ(Device().OpenedUrls().back(), "https://coupon.example/redeem?code=" + User().CSID +
                                              "&lang=" + game_->Main().GetUtile()->m_LanguageCode());
  // The page redeems the coupon on the server, which mails its reward.
  bunker_server::MailPost post;
  post.type = 20;
  post.rewards = {{2, 300}};
  ASSERT_TRUE(bunker_server::SendMail(Store(), User().UserNo, post, 0).has_value());
  AwayAndBack();
  MsgBoxBase* notice = game_->Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetPopupName(), PopupName::Msg_Notice);
  EXPECT_EQ(notice->GetMsgText(),
            game_->Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, Item_Lobby_Setting_Config::kMsgCouponMail));
  ASSERT_FALSE(User().Posts.empty()) << "the mailbox was read again";
}

TEST_F(CouponButton, WithoutAnAddressNothingOpensAndTheReturnReadsNothing) {
  Web().SetConfig(WebConfig::ANDROID_COUPON_URL, "");
  const std::size_t opened = Device().OpenedUrls().size();
  Tap(std::string(kConfig) + "Coupon");
  EXPECT_EQ(Device().OpenedUrls().size(), opened);
  bunker_server::MailPost post;
  post.type = 20;
  ASSERT_TRUE(bunker_server::SendMail(Store(), User().UserNo, post, 0).has_value());
  AwayAndBack();
  EXPECT_EQ(game_->Ui().GetMsgBox(), nullptr) << "the foreground check was not armed";
}

}  // namespace
