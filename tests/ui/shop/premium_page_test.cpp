// The premium packages page against the stand-in server, driven by taps from the lobby: the gold
// and silver packs switched by arrows and tabs (each loaded once), a month bought, the daily
// rewards claimed and counted down, the lifetime bought at the lower price while the month runs,
// and after a restart the player holds what the server holds. A mail carrying a membership stops
// a purchase and opens the mailbox.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/shop/item_pack_premium.h"
#include "ui/shop/lobby_battle_premium.h"
#include "user/records/shop_buy_info.h"
#include "user/records/u_item.h"
#include "user/records/u_post.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kDay = 86'400'000;
constexpr int kGem = 4;
constexpr int kGoldDaily = 19;
const std::string kPremiumBtn = "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_Battle/Right/Premium";
const std::string kPage = "UIMng/Popup/Lobby_Battle_Premium/Frame/";
const std::string kGold = kPage + "LoadPanel/Item_Pack_GoldPackage/";
const std::string kSilver = kPage + "LoadPanel/Item_Pack_SilverPackage/";

class PremiumPage : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void AdjustGame(bunker_test::FixtureOptions& o) override {
    // One device over restarts: the second run signs in with the guest the first one stored.
    o.dataDir = dir_ / "device";
    std::filesystem::create_directories(o.dataDir);
  }
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    ASSERT_NO_FATAL_FAILURE(WaitForTheLobby());
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 20'000); }));
    ReadAll();
  }
  void WaitForTheLobby() {
    ASSERT_TRUE(StepUntil([&] {
      const auto* play = dynamic_cast<PlayMng*>(game_->Main().GetSceneMng());
      return play != nullptr && play->IsChainEnded() && game_->ui->IsInputEnabled() && game_->Ui().GetLastPopup() == nullptr;
    }));
  }
  /// Taps the lobby's premium button and waits for the page to finish opening.
  Lobby_Battle_Premium* OpenByTap() {
    Tap(kPremiumBtn);
    Lobby_Battle_Premium* page = nullptr;
    StepUntil([&] {
      page = dynamic_cast<Lobby_Battle_Premium*>(game_->Ui().GetLastPopup(PopupName::Lobby_Battle_Premium));
      return page != nullptr && page->IsStart() && game_->ui->IsInputEnabled();
    });
    return page;
  }
  bool Shown(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string TextOf(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path, true);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : std::string();
  }
  /// Taps a buy button and waits for the buy's answer.
  void TapBuy(const std::string& path) {
    const int64_t sent = server_->RequestCount();
    Tap(path);
    ASSERT_TRUE(StepUntil([&] { return server_->RequestCount() > sent && !User().ShopBuySending; }));
    game_->StepFrames(2);
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
  int64_t ClientEnd(int idx) const { return User().GetItem(idx)._Cnt; }
  UserInfo& User() const { return *game_->Main().GetUserInfo(); }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(PremiumPage, PacksOpenByTapsSwitchByArrowsAndTabsAndAreLoadedOnce) {
  Lobby_Battle_Premium* page = OpenByTap();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetState(), EContentType::GoldPackage) << "the gold pack without an argument";
  EXPECT_TRUE(Shown(kGold + "Title"));
  EXPECT_EQ(TextOf(kGold + "Title"), "Gold pack 30 days");
  EXPECT_FALSE(Shown(kGold + "LeftArrow")) << "gold has only the arrow to silver";

  Tap(kGold + "RightArrow");
  EXPECT_EQ(page->GetState(), EContentType::SilverPackage);
  EXPECT_TRUE(Shown(kSilver + "Title"));
  EXPECT_FALSE(Shown(kGold + "Title"));
  EXPECT_EQ(TextOf(kSilver + "Title"), "Silver pack 30 days");
  EXPECT_FALSE(Shown(kSilver + "RightArrow"));

  Tap(kPage + "Tabs/Gold");
  EXPECT_EQ(page->GetState(), EContentType::GoldPackage);
  Tap(kGold + "RightArrow");
  Tap(kSilver + "LeftArrow");
  EXPECT_EQ(page->GetState(), EContentType::GoldPackage);
  EXPECT_EQ(page->GetLoadCount(), 2) << "each pack loaded once and reused";
  Tap(kPage + "Tabs/Gold");
  EXPECT_EQ(page->GetState(), EContentType::GoldPackage) << "the shown tab does nothing";
  EXPECT_EQ(page->GetLoadCount(), 2);

  // The patrol page opens it at the silver pack.
  page->Close(0);
  StepUntil([&] { return game_->Ui().GetLastPopup() == nullptr; });
  game_->Ui().Set_Popup(PopupName::Lobby_Battle_Premium, {}, {EContentType::SilverPackage});
  page = dynamic_cast<Lobby_Battle_Premium*>(game_->Ui().GetLastPopup(PopupName::Lobby_Battle_Premium));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetState(), EContentType::SilverPackage);
  EXPECT_NE(page->GetPack(EContentType::SilverPackage), nullptr);
  EXPECT_EQ(page->GetPack(EContentType::GoldPackage), nullptr);
}

TEST_F(PremiumPage, AMonthTheDailyClaimAndTheLifetimeAreBoughtByTapsAndSurviveARestart) {
  Lobby_Battle_Premium* page = OpenByTap();
  ASSERT_NE(page, nullptr);
  auto* gold = dynamic_cast<Item_Pack_GoldPackage*>(page->GetPack(EContentType::GoldPackage));
  ASSERT_NE(gold, nullptr);
  // No membership: both prices, the lifetime's merit, no count-down.
  EXPECT_EQ(TextOf(kGold + "OneMonth/Price/Price"), "1200");
  EXPECT_EQ(TextOf(kGold + "Forever/Price/Price"), "6000");
  EXPECT_TRUE(Shown(kGold + "Merit"));
  EXPECT_FALSE(Shown(kGold + "OneMonth/Remain"));
  EXPECT_FALSE(Shown(kGold + "Forever/DefaultPrice"));
  EXPECT_EQ(gold->CurrentBtn(), nullptr);
  ASSERT_EQ(gold->GetDailyRewardList().size(), 3u) << "the daily rewards named by the contents' last item";
  EXPECT_TRUE(Shown(kGold + "Rights/R2/Name"));
  EXPECT_EQ(TextOf(kGold + "Rights/R2/Name"), "Gold pack daily");

  // The month.
  ASSERT_NO_FATAL_FAILURE(TapBuy(kGold + "OneMonth/Btn"));
  EXPECT_FALSE(CloseRewardList().empty());
  EXPECT_EQ(User().Cash(), 20'000 - 1'200);
  EXPECT_EQ(ServerHeld(kGem), User().Cash());
  EXPECT_EQ(ServerHeld(kGoldDaily), kT0 + 30 * kDay);
  EXPECT_NEAR(static_cast<double>(ClientEnd(kGoldDaily)), static_cast<double>(ServerHeld(kGoldDaily)), 60'000.0);
  EXPECT_GT(gold->OneMonthRemainMs(), 29.0 * kDay);
  // A running month: the lower lifetime price beside the regular one, the time left, and the
  // month's button claims.
  EXPECT_EQ(gold->CurrentBtn(), gold->OneMonthBtn);
  EXPECT_EQ(TextOf(kGold + "Forever/Price/Price"), "4800");
  EXPECT_EQ(TextOf(kGold + "Forever/DefaultPrice"), "Regular 6000");
  EXPECT_TRUE(Shown(kGold + "OneMonth/Remain"));
  EXPECT_FALSE(TextOf(kGold + "OneMonth/Remain").empty());
  EXPECT_EQ(TextOf(kGold + "OneMonth/Btn/Label"), "Claim");
  EXPECT_FALSE(Shown(kGold + "OneMonth/Btn/Disable"));

  // The day's rewards.
  ASSERT_NO_FATAL_FAILURE(TapBuy(kGold + "OneMonth/Btn"));
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{2, 5'000}, {kGem, 100}, {5001, 5}}));
  EXPECT_EQ(User().GetBuyInfo(50004).Cnt, 1);
  game_->StepFrames(2);
  EXPECT_TRUE(std::regex_match(TextOf(kGold + "OneMonth/Btn/Label"), std::regex(R"(\d\d:\d\d:\d\d)")))
      << TextOf(kGold + "OneMonth/Btn/Label");
  EXPECT_TRUE(Shown(kGold + "OneMonth/Btn/Disable"));
  // Claimed: a tap sends nothing.
  const int64_t sent = server_->RequestCount();
  Tap(kGold + "OneMonth/Btn");
  game_->StepFrames(5);
  EXPECT_EQ(server_->RequestCount(), sent);

  // The lifetime at the lower price.
  ASSERT_NO_FATAL_FAILURE(TapBuy(kGold + "Forever/Btn"));
  CloseRewardList();
  EXPECT_EQ(User().Cash(), 20'000 - 1'200 + 100 - 4'800);
  EXPECT_EQ(ServerHeld(kGem), User().Cash());
  EXPECT_TRUE(gold->IsForeverOwned());
  EXPECT_EQ(gold->CurrentBtn(), gold->ForeverBtn);
  EXPECT_FALSE(Shown(kGold + "Merit"));
  EXPECT_TRUE(Shown(kGold + "Forever/Remain"));
  EXPECT_FALSE(Shown(kGold + "OneMonth/Price"));

  // A new run holds what the server holds.
  RestartGame();
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_NO_FATAL_FAILURE(WaitForTheLobby());
  EXPECT_EQ(ClientEnd(kGoldDaily), ServerHeld(kGoldDaily));
  EXPECT_EQ(User().Cash(), ServerHeld(kGem));
  EXPECT_EQ(User().GetBuyInfo(50004).Cnt, 1);
  EXPECT_EQ(User().GetBuyInfo(50006).Cnt, 1);
  page = OpenByTap();
  ASSERT_NE(page, nullptr);
  gold = dynamic_cast<Item_Pack_GoldPackage*>(page->GetPack(EContentType::GoldPackage));
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->CurrentBtn(), gold->ForeverBtn);
  EXPECT_FALSE(Shown(kGold + "Merit"));
  EXPECT_TRUE(Shown(kGold + "Forever/Btn/Disable")) << "today's rewards are taken";
  // Once the claim's period has passed the button reads "Claim" again without its overlay.
  User().GetBuyInfo(50004).BTime -= kDay;
  game_->StepFrames(2);
  EXPECT_EQ(TextOf(kGold + "Forever/Btn/Label"), "Claim");
  EXPECT_FALSE(Shown(kGold + "Forever/Btn/Disable"));
}

TEST_F(PremiumPage, AMailHoldingAMembershipStopsTheBuyAndOpensTheMailbox) {
  UPost post;
  post.UID = 1;
  RewardInfo reward;
  reward.Type = ERewardType::Package;
  reward.Idx = 15;  // the gold month's contents
  reward.Cnt = 1;
  post.Rewards.push_back(reward);
  post.ETime = kT0 + kDay;
  ASSERT_NE(OpenByTap(), nullptr);
  for (const char* button : {"OneMonth/Btn", "Forever/Btn"}) {
    SCOPED_TRACE(button);
    // The mailbox reads the posts again when it opens: the post is laid in before each tap.
    User().Posts.assign(1, post);
    Tap(kGold + button);
    game_->StepFrames(5);
    MsgBoxBase* box = game_->Ui().GetMsgBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMsgText(), "A reward is waiting in your mailbox.");
    EXPECT_NE(game_->Ui().GetLastPopup(PopupName::Lobby_Setting), nullptr) << "the mailbox opens";
    box->Close(0);
    if (PopupBase* setting = game_->Ui().GetLastPopup(PopupName::Lobby_Setting)) setting->Close(0);
    StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr && game_->Ui().GetLastPopup(PopupName::Lobby_Setting) == nullptr; });
  }
  // The mailbox read its posts; nothing was bought.
  EXPECT_EQ(ServerHeld(kGem), 20'000);
  EXPECT_EQ(ServerHeld(kGoldDaily), 0);
  EXPECT_EQ(User().Cash(), 20'000);
}

}  // namespace
