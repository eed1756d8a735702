// The mailbox reached by taps against the stand-in server run in-process: the top bar's settings
// button, the mailbox tab, a row, the post screen. The list is sorted by kind then newest first,
// texts fall back to English, receive-all waits while an advert post does, a post is received
// from its screen and all at once while the player no longer holds one of them, an advert post is
// received only after a watched advert, a link post opens its link and stays, and a partner post
// that cannot be fetched tells why. After each claim the player holds what the server holds and
// sees what it received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/ad_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/services/ad_kit_stand_in.h"
#include "engine/services/device_stand_in.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "server/rules/mail_rules.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/setting/item_lobby_setting_mail.h"
#include "ui/setting/lobby_setting.h"
#include "ui/setting/lobby_setting_mail_info.h"
#include "ui/setting/lobby_setting_mail_info_coupang.h"
#include "user/util/utile_class.h"
#include "user/user_info.h"

namespace {

using bunker_server::MailPost;
namespace post_type = bunker_server::post_type;
constexpr int kGem = 4;
constexpr int kCoin = 2;
constexpr int64_t kDay = 86'400'000;
const std::string kSetting = "UIMng/Popup/Lobby_Setting/";
const std::string kMailPage = kSetting + "Frame/Pages/Item_Setting_Mail/";
const std::string kInfo = "UIMng/Popup/Lobby_Setting_MailInfo/Frame/";

class MailboxPath : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  int64_t Post(MailPost post) {
    const int64_t now = server_->Rules().Now();
    if (post.etime == 0) post.etime = now + 3 * kDay;
    return bunker_server::SendMail(Store(), User().UserNo, post, now).value_or(0);
  }
  static MailPost Gift(int64_t idx, int64_t cnt, nlohmann::json texts, int64_t type = post_type::kNormal) {
    MailPost p;
    p.type = type;
    p.rewards = {{idx, cnt}};
    p.texts = std::move(texts);
    return p;
  }
  static nlohmann::json En(const std::string& title) { return {{"en", {{"title", title}, {"body", title + " body"}}}}; }

  /// From the lobby's top bar to the mailbox tab, once its list came.
  Item_Lobby_Setting_Mail* OpenMailbox() {
    Tap(std::string(bunker_test::kLobby) + "Top/Huds/Config");
    auto* setting = dynamic_cast<Lobby_Setting*>(game_->Ui().GetLastPopup(PopupName::Lobby_Setting));
    EXPECT_NE(setting, nullptr);
    if (setting == nullptr) return nullptr;
    EXPECT_EQ(setting->State(), EContentType::Config);
    const int64_t asked = server_->RequestCount();
    Tap(kSetting + "Frame/Tabs/Mail");
    EXPECT_EQ(setting->State(), EContentType::Mail);
    auto* page = dynamic_cast<Item_Lobby_Setting_Mail*>(setting->MenuItem(EContentType::Mail));
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(StepUntil([&] { return server_->RequestCount() > asked && !Web().IsNetConnect(); }));
    game_->StepFrames(2);
    return page;
  }
  std::string RowTitle(int row) { return TextAt(kMailPage + "Scroll/ViewItemPanel/Row" + std::to_string(row) + "/Title"); }
  std::string TextAt(const std::string& path) {
    const engine::Object* o = game_->engine.Find(path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bool Shown(const std::string& path) {
    const engine::Object* o = game_->engine.Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string BoxText() {
    MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr ? box->GetMsgText() : std::string();
  }
  void CloseBox() {
    if (MsgBoxBase* box = game_->Ui().GetMsgBox()) box->Close(0);
    StepUntil([&] { return !game_->Ui().IS_MsgUI(); }, 120);
  }
  Lobby_Setting_MailInfo* Info() {
    return dynamic_cast<Lobby_Setting_MailInfo*>(game_->Ui().GetLastPopup(PopupName::Lobby_Setting_MailInfo));
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
};

TEST_F(MailboxPath, TheListIsSortedByKindThenNewestFallsBackToEnglishAndReceiveAllWaitsForTheAdvert) {
  const int64_t older = Post(Gift(kGem, 10, {{"en", {{"title", "Gift"}, {"body", "Thanks"}}}, {"ko", {{"title", "선물"}, {"body", "감사"}}}}));
  const int64_t koOnly = Post(Gift(kCoin, 5, {{"ko", {{"title", "공지"}, {"body", "본문"}}}}));
  const int64_t advert = Post(Gift(kGem, 3, En("Watch and win"), post_type::kAdReward));
  const int64_t partner = Post(Gift(kGem, 2, En("Partner offer"), post_type::kPartner));
  Item_Lobby_Setting_Mail* page = OpenMailbox();
  ASSERT_NE(page, nullptr);
  std::vector<int64_t> order;
  for (const UPost& p : page->MailList()) order.push_back(p.UID);
  EXPECT_EQ(order, (std::vector<int64_t>{advert, partner, koOnly, older}));
  EXPECT_EQ(RowTitle(0), "Watch and win");
  EXPECT_EQ(RowTitle(2), "") << "no English text and no text in the player's language";
  EXPECT_EQ(RowTitle(3), "Gift");
  EXPECT_TRUE(Shown(kMailPage + "Scroll/ViewItemPanel/Row3/Dot"));
  EXPECT_FALSE(Shown(kMailPage + "EmptyMsg"));
  EXPECT_NE(TextAt(kMailPage + "Scroll/ViewItemPanel/Row3/Time"), "") << "the expiry counts down";
  // An advert post waits: receive-all takes nothing.
  EXPECT_TRUE(Shown(kMailPage + "ReceiveAll/Disable"));
  const int64_t gems = ServerHeld(kGem);
  Tap(kMailPage + "ReceiveAll");
  game_->StepFrames(10);
  EXPECT_EQ(ServerHeld(kGem), gems);
  EXPECT_FALSE(User().GetPost(older)->IsGet);
}

TEST_F(MailboxPath, APostIsReceivedFromItsScreenAndTheRestAllAtOnceWhileOneIsNoLongerHeld) {
  const int64_t a = Post(Gift(kGem, 10, En("A")));
  const int64_t b = Post(Gift(kCoin, 300, En("B")));
  const int64_t c = Post(Gift(kGem, 7, En("C")));
  Item_Lobby_Setting_Mail* page = OpenMailbox();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MailList().size(), 3u);
  EXPECT_FALSE(Shown(kMailPage + "ReceiveAll/Disable"));

  // Row 2 is the oldest, post a: its screen, its message, its reward, then receive.
  Tap(kMailPage + "Scroll/ViewItemPanel/Row2");
  ASSERT_TRUE(StepUntil([&] { return Info() != nullptr && Info()->IsStart(); }));
  EXPECT_EQ(Info()->CurrentData().UID, a);
  EXPECT_EQ(TextAt(kInfo + "Desc/Text"), "A body");
  EXPECT_EQ(TextAt(kInfo + "Btn/Label"), "Receive");
  EXPECT_FALSE(Shown(kInfo + "ADBtn"));
  ASSERT_EQ(Info()->ResultRewards().size(), 1u);
  const int64_t gems = User().GetItemCnt(kGem);
  Tap(kInfo + "Btn");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Lobby_Setting_MailInfo); }));
  EXPECT_TRUE(User().GetPost(a)->IsGet);
  EXPECT_EQ(User().GetItemCnt(kGem), gems + 10);
  EXPECT_EQ(ServerHeld(kGem), User().GetItemCnt(kGem));
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kGem, 10}})) << "the received reward is shown";
  // The row of the received post lost its mark at once.
  game_->StepFrames(2);
  EXPECT_FALSE(Shown(kMailPage + "Scroll/ViewItemPanel/Row2/Dot"));
  EXPECT_TRUE(Shown(kMailPage + "Scroll/ViewItemPanel/Row1/Dot"));

  // The player no longer holds post b (a list read before it came): the server takes it all the
  // same with the others, and the player marks those it holds.
  std::erase_if(User().Posts, [&](const UPost& p) { return p.UID == b; });
  Tap(kMailPage + "ReceiveAll");
  ASSERT_TRUE(StepUntil([&] { return User().GetPost(c)->IsGet; }));
  game_->StepFrames(2);
  EXPECT_EQ(ServerHeld(kGem), User().GetItemCnt(kGem));
  EXPECT_EQ(ServerHeld(kCoin), User().GetItemCnt(kCoin));
  EXPECT_EQ(User().GetItemCnt(kGem), gems + 17);
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kCoin, 300}, {kGem, 7}}))
      << "what the server granted, the post no longer held included";
  EXPECT_FALSE(User().IsMailAlram());
  EXPECT_FALSE(Shown(kMailPage + "Scroll/ViewItemPanel/Row0/Dot"));
  EXPECT_TRUE(Shown(kMailPage + "ReceiveAll/Disable")) << "nothing is left to receive";
  EXPECT_EQ(page->MailList().size(), 2u) << "the post no longer held left the page";
  // A received post's screen shows the disabled button and asks nothing more.
  const int64_t sent = server_->RequestCount();
  Tap(kMailPage + "Scroll/ViewItemPanel/Row1");
  ASSERT_TRUE(StepUntil([&] { return Info() != nullptr && Info()->IsStart(); }));
  EXPECT_TRUE(Shown(kInfo + "Btn/Disable"));
  Tap(kInfo + "Btn");
  game_->StepFrames(10);
  EXPECT_EQ(server_->RequestCount(), sent);
}

TEST_F(MailboxPath, AnAdvertPostIsReceivedOnlyAfterAWatchedAdvertAndALinkPostOpensItsLink) {
  ASSERT_TRUE(StepUntil([&] {
    ADMng* ads = game_->Main().GetADMng();
    return ads != nullptr && ads->m_pAD() != nullptr && ads->m_pAD()->GetADState(E_AD_TYPE::REWARD) == IFAD::AD_STATE::AD_READY;
  })) << "the title started the advert kit";
  MailPost link = Gift(kGem, 1, En("Visit us"), post_type::kUrl);
  link.url = "https://bunker.example/event?player={0}";
  const int64_t linkUid = Post(link);
  const int64_t advert = Post(Gift(kGem, 5, En("Advert gift"), post_type::kAdReward));
  Item_Lobby_Setting_Mail* page = OpenMailbox();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MailList().size(), 2u);
  ASSERT_EQ(page->MailList()[0].UID, advert);

  // The advert is skipped: nothing is received, the screen stays.
  Tap(kMailPage + "Scroll/ViewItemPanel/Row0");
  ASSERT_TRUE(StepUntil([&] { return Info() != nullptr && Info()->IsStart(); }));
  EXPECT_TRUE(Shown(kInfo + "ADBtn"));
  EXPECT_FALSE(Shown(kInfo + "Btn"));
  engine::services::AdKitStandIn& kit = *game_->adKit;
  kit.script.shows = {engine::services::AdShowScript::Skipped};
  const int64_t gems = ServerHeld(kGem);
  Tap(kInfo + "ADBtn");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IsLoading(); }, 20'000));
  EXPECT_EQ(ServerHeld(kGem), gems);
  EXPECT_FALSE(User().GetPost(advert)->IsGet);
  ASSERT_NE(Info(), nullptr);

  // Watched: received on both sides, the screen closes.
  ASSERT_TRUE(StepUntil([&] {
    ADMng* ads = game_->Main().GetADMng();
    return ads->m_pAD()->GetADState(E_AD_TYPE::REWARD) == IFAD::AD_STATE::AD_READY;
  }, 20'000));
  kit.script.shows = {engine::services::AdShowScript::Watched};
  Tap(kInfo + "ADBtn");
  ASSERT_TRUE(StepUntil([&] { return User().GetPost(advert)->IsGet; }, 20'000));
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Lobby_Setting_MailInfo); }));
  EXPECT_EQ(ServerHeld(kGem), gems + 5);
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kGem, 5}}));
  EXPECT_FALSE(game_->Ui().IsLoading());
  game_->StepFrames(2);
  // Received, its row only tells so.
  Tap(kMailPage + "Scroll/ViewItemPanel/Row0");
  EXPECT_EQ(BoxText(), "This reward has already been received.");
  CloseBox();
  EXPECT_FALSE(game_->Ui().IS_PopupUI(PopupName::Lobby_Setting_MailInfo));

  // The link post opens its link with the player's code and stays unreceived.
  Tap(kMailPage + "Scroll/ViewItemPanel/Row1");
  ASSERT_TRUE(StepUntil([&] { return Info() != nullptr && Info()->IsStart(); }));
  EXPECT_EQ(TextAt(kInfo + "Btn/Label"), "Open");
  Tap(kInfo + "Btn");
  const auto& opened = game_->Main().GetDevice()->OpenedUrls();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://bunker.example/event?player=" + User().CSID);
  EXPECT_FALSE(User().GetPost(linkUid)->IsGet);
  EXPECT_NE(Info(), nullptr) << "the screen stays";
}

TEST_F(MailboxPath, APartnerPostTellsWhyItsProductCannotBeShownAndNeverOpensAnEmptyPage) {
  // A kept answer is used again within the millisecond it came: each case moves the clock on,
  // so that a fast build does not meet the answer of the case before.
  int64_t ahead = 0;
  DeviceClock clock = DeviceClock::System();
  const auto real = clock.utcNowMilli;
  clock.utcNowMilli = [real, &ahead] { return real() + ahead; };
  game_->Main().GetUtile()->SetClock(clock);
  Post(Gift(kGem, 2, En("Partner offer"), post_type::kPartner));
  Item_Lobby_Setting_Mail* page = OpenMailbox();
  ASSERT_NE(page, nullptr);
  struct Case {
    bunker_server::AffiliateFault fault;
    std::string notice;
  };
  const Case cases[] = {
      {bunker_server::AffiliateFault::Code, bunker_server::AffiliateStandIn::kFaultMessage},
      {bunker_server::AffiliateFault::NoProducts, "The partner products could not be loaded. (-4)"},
      {bunker_server::AffiliateFault::EmptyBody, "The partner products could not be loaded. (-2)"},
      {bunker_server::AffiliateFault::NotJson, "The partner products could not be loaded. (-3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    ahead += 1000;
    server_->Affiliate().SetFault(c.fault);
    Tap(kMailPage + "Scroll/ViewItemPanel/Row0");
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    EXPECT_EQ(BoxText(), c.notice);
    EXPECT_FALSE(game_->Ui().IsLoading());
    EXPECT_FALSE(game_->Ui().IS_PopupUI(PopupName::Lobby_Setting_MailInfo_Coupang));
    CloseBox();
  }
  EXPECT_TRUE(server_->Affiliate().Impressions().empty());
}

TEST_F(MailboxPath, APartnerPostIsReceivedOnlyWhenThePlayerComesBackAfterALongEnoughLook) {
  // The device clock runs on from the real one, moved on by the test.
  int64_t ahead = 0;
  engine::services::DeviceStandIn* device = game_->Main().GetDevice();
  DeviceClock clock = DeviceClock::System();
  const auto real = clock.utcNowMilli;
  clock.utcNowMilli = [real, &ahead] { return real() + ahead; };
  game_->Main().GetUtile()->SetClock(clock);
  const int64_t partner = Post(Gift(kGem, 2, En("Partner offer"), post_type::kPartner));
  Item_Lobby_Setting_Mail* page = OpenMailbox();
  ASSERT_NE(page, nullptr);
  Tap(kMailPage + "Scroll/ViewItemPanel/Row0");
  Lobby_Setting_MailInfo_Coupang* info = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    info = dynamic_cast<Lobby_Setting_MailInfo_Coupang*>(game_->Ui().GetLastPopup(PopupName::Lobby_Setting_MailInfo_Coupang));
    return info != nullptr && info->IsStart();
  }));
  EXPECT_FALSE(game_->Ui().IsLoading());
  ASSERT_TRUE(info->Product().has_value());
  const auto& product = *info->Product();
  EXPECT_FALSE(product.impressionUrl.empty()) << "a product with both addresses is preferred";
  const std::string kCoupang = "UIMng/Popup/Lobby_Setting_MailInfo_Coupang/Frame/";
  const std::string shown = TextAt(kCoupang + "Product/Probuct");
  const std::string price = product.productId == 101 ? "12,900" : "1,234,567";
  EXPECT_EQ(shown.rfind(product.productName + "\n\xEF\xBF\xA6" + price + "\n\n<color=blue>", 0), 0u) << shown;
  EXPECT_EQ(TextAt(kCoupang + "Title"), "Partner offer");
  EXPECT_EQ(TextAt(kCoupang + "Btn/Label"), "See the product");
  ASSERT_TRUE(StepUntil([&] { return server_->Affiliate().Impressions().size() == 1; }));
  EXPECT_EQ(server_->Affiliate().Impressions(), std::vector<int64_t>{product.productId});

  // Back too soon: the notice, nothing given.
  const int64_t gems = ServerHeld(kGem);
  Tap(kCoupang + "Product");
  ASSERT_FALSE(device->OpenedUrls().empty());
  EXPECT_EQ(device->OpenedUrls().back(), product.productUrl);
  game_->engine.SetApplicationPause(true);
  ahead += 1'000;
  game_->engine.SetApplicationPause(false);
  game_->StepFrames(2);
  EXPECT_EQ(BoxText(), "Stay on the product page a little longer to receive the reward.");
  CloseBox();
  EXPECT_FALSE(User().GetPost(partner)->IsGet);
  EXPECT_EQ(ServerHeld(kGem), gems);

  // Opened again and back after a long enough look: received on both sides, the page closes.
  Tap(kCoupang + "Product");
  game_->engine.SetApplicationPause(true);
  ahead += 3'500;
  game_->engine.SetApplicationPause(false);
  ASSERT_TRUE(StepUntil([&] { return User().GetPost(partner)->IsGet; }));
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Lobby_Setting_MailInfo_Coupang); }));
  EXPECT_EQ(ServerHeld(kGem), gems + 2);
  EXPECT_EQ(User().GetItemCnt(kGem), ServerHeld(kGem));
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kGem, 2}}));
  // Its row now only tells that it was received.
  game_->StepFrames(2);
  Tap(kMailPage + "Scroll/ViewItemPanel/Row0");
  EXPECT_EQ(BoxText(), "This reward has already been received.");
}

}  // namespace
