// Buying against the stand-in server run in-process: the loading reads the store's product ids;
// the energy shop's gem button buys until no buy is left today, both sides counting down alike;
// a gem good bought through the player's buy, a double tap sending one request, a store row
// sending nothing, and a buy made with out-of-date records refused by the server and the records
// read again. After each answer the player holds what the server holds.
#include <gtest/gtest.h>

#include <atomic>

#include "core/managers/ad_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
#include "tables/table_enums_items.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/energy_shop.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int kGem = 4;
constexpr int kEnergy = 5;
const std::string kShop = "UIMng/Popup/Lobby_EnergyShop/Frame/";

class ShopServerPath : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 1'000); }));
    int32_t code = -2;
    Web().SEND_REQ_USER_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
  /// The server's buy record count of a row, as the buy-records answer sends it.
  int32_t ServerCnt(int32_t idx) {
    UserInfo copy;
    copy.UserNo = User().UserNo;
    int32_t code = -2;
    UserInfo* real = &User();
    Web().SetUser(&copy);
    Web().SEND_REQ_SHOP_BUYINFO([&](int32_t c) { code = c; }, false);
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    Web().SetUser(real);
    return copy.GetBuyInfo(idx).Cnt;
  }
  /// Buys a row through the player's buy and steps until it is answered (or `frames` pass).
  std::vector<int> BuyAndWait(int32_t idx, int frames = 600) {
    std::vector<int> results;
    User().BuyItem(idx, [&results](int r) { results.push_back(r); });
    StepUntil([&] { return !results.empty() || !User().ShopBuySending; }, frames);
    game_->StepFrames(2);
    return results;
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(ShopServerPath, TheEnergyShopsGemButtonBuysOnBothSidesUntilNoneAreLeftToday) {
  EXPECT_EQ(User().GetPID(101), "bunker.shop.101") << "the loading read the store's product ids";
  EXPECT_EQ(User().CashEnergyCnt(), 5);
  game_->Ui().Set_Popup(PopupName::Lobby_EnergyShop);
  ASSERT_TRUE(StepUntil([&] {
    auto* shop = dynamic_cast<Lobby_EnergyShop*>(game_->Ui().GetLastPopup());
    return shop != nullptr && shop->IsStart();
  }));
  const int64_t energy = User().GetItemCnt(kEnergy);
  for (int left = 4; left >= 0; --left) {
    SCOPED_TRACE(left);
    Tap(kShop + "CashOffer/CashBtn");
    ASSERT_TRUE(StepUntil([&] { return User().CashEnergyCnt() == left && !User().ShopBuySending; }));
    EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kEnergy, 30}})) << "the energy bought is shown";
    const int bought = 5 - left;
    EXPECT_EQ(User().Cash(), 1'000 - 50 * bought);
    EXPECT_EQ(User().GetItemCnt(kEnergy), energy + 30 * bought);
    EXPECT_EQ(ServerHeld(kGem), User().Cash());
    EXPECT_EQ(ServerHeld(kEnergy), User().GetItemCnt(kEnergy));
    EXPECT_EQ(ServerCnt(43), left);
  }
  // None left: the notice, and nothing is sent.
  const int64_t sent = server_->RequestCount();
  Tap(kShop + "CashOffer/CashBtn");
  game_->StepFrames(5);
  EXPECT_EQ(server_->RequestCount(), sent);
  EXPECT_EQ(User().Cash(), 750);
}

TEST_F(ShopServerPath, AGemGoodIsBoughtOnceForADoubleTapAndStaleRecordsAreReadAgain) {
  // A store row sends nothing and fails at once.
  int64_t sent = server_->RequestCount();
  EXPECT_EQ(BuyAndWait(101, 5), std::vector<int>{EResultCode::ERROR_SHOP_ETC});
  EXPECT_EQ(server_->RequestCount(), sent);

  // Two taps in one frame: one request, one payment.
  std::vector<int> results;
  User().BuyItem(502, [&results](int r) { results.push_back(r); });
  User().BuyItem(502, [&results](int r) { results.push_back(r); });
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  game_->StepFrames(5);
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_EQ(server_->RequestCount(), sent + 1);
  EXPECT_EQ(User().Cash(), 850);
  EXPECT_EQ(User().GetBuyInfo(502).Cnt, 1);
  EXPECT_EQ(User().GetItemCnt(7), 1) << "the good's reward came from the server's answer";
  EXPECT_EQ(BuyAndWait(502), std::vector<int>{0});
  EXPECT_EQ(User().GetBuyInfo(502).Cnt, 2);
  EXPECT_TRUE(User().GetBuyInfo(502).IsMaxBuy(User()));

  // The player's records fall out of date (as after a buy on another device): the server
  // refuses, the records are read again, and nothing is paid.
  User().GetBuyInfo(502).Cnt = 0;
  EXPECT_EQ(BuyAndWait(502), std::vector<int>{EResultCode::ERROR_SHOP_BUYINFO});
  ASSERT_TRUE(StepUntil([&] { return User().GetBuyInfo(502).Cnt == 2; }));
  EXPECT_EQ(User().Cash(), 700);
  EXPECT_EQ(ServerHeld(kGem), 700);
  EXPECT_EQ(ServerHeld(7), 2);
  EXPECT_EQ(ServerCnt(502), 2);
}

}  // namespace

namespace {

class ShopAdvertPath : public ShopServerPath {
protected:
  engine::services::AdKitStandIn& Kit() { return *game_->adKit; }
  ADMng& Ads() { return *game_->Main().GetADMng(); }
  bool AdvertReady() { return Ads().m_pAD() != nullptr && Ads().m_pAD()->GetADState(E_AD_TYPE::REWARD) == IFAD::AD_STATE::AD_READY; }
  std::string OpenBoxText() {
    MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr ? box->GetMsgText() : std::string();
  }
  void CloseBox() {
    if (MsgBoxBase* box = game_->Ui().GetMsgBox()) box->Close(0);
    StepUntil([&] { return !game_->Ui().IS_MsgUI(); }, 120);
  }
};

TEST_F(ShopAdvertPath, TheEnergyShopsAdvertButtonBuysOnlyWhenTheAdvertPaysOutOrIsRemoved) {
  ASSERT_TRUE(StepUntil([&] { return AdvertReady(); })) << "the title started the advert kit";
  game_->Ui().Set_Popup(PopupName::Lobby_EnergyShop);
  ASSERT_TRUE(StepUntil([&] {
    auto* shop = dynamic_cast<Lobby_EnergyShop*>(game_->Ui().GetLastPopup());
    return shop != nullptr && shop->IsStart();
  }));
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool shown;   ///< the kit was asked to show an advert
    bool bought;
    std::string notice;  ///< the box the player sees after, "" none
  };
  const std::string noAdvert = "No advert is available right now.";
  const Case cases[] = {
      {"skipped", [&] { Kit().script.shows = {engine::services::AdShowScript::Skipped}; }, true, false, ""},
      {"display failed", [&] { Kit().script.shows = {engine::services::AdShowScript::DisplayFailed}; }, true, false, noAdvert},
      {"failed to load",
       [&] {
         // The advert is used up by a skipped show; the loads after it fail.
         Kit().script.failing_loads = 1'000;
         Kit().script.shows = {engine::services::AdShowScript::Skipped};
         Tap(kShop + "AdOffer/AdBtn");
         game_->StepFrames(600);
         ASSERT_FALSE(AdvertReady());
       },
       false, false, noAdvert},
      {"watched",
       [&] {
         Kit().script.failing_loads = 0;
         ASSERT_TRUE(StepUntil([&] { return AdvertReady(); }, 20'000));
         Kit().script.shows = {engine::services::AdShowScript::Watched};
       },
       true, true, ""},
      {"removed, after the re-buy wait",
       [&] {
         clock_ += 31 * 60'000;
         int32_t code = -2;
         Web().SEND_REQ_USER_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
         ASSERT_TRUE(StepUntil([&] { return code != -2; }));
         User().AddItem(static_cast<int32_t>(EItemIdx::ADs_Remove), 30);
         ASSERT_TRUE(User().IsRemoveADs());
       },
       false, true, ""},
  };
  int bought = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const int64_t energy = User().GetItemCnt(kEnergy);
    const int64_t sent = server_->RequestCount();
    const std::size_t shows = Kit().Calls().Count("Show(");
    Tap(kShop + "AdOffer/AdBtn");
    // Ten seconds: the advert's five, the close's one, the next load's one, and the buy.
    game_->StepFrames(600);
    EXPECT_EQ(OpenBoxText(), c.notice);
    CloseBox();
    if (c.bought) {
      EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kEnergy, 15}})) << "the energy bought is shown";
      ++bought;
    }
    EXPECT_EQ(User().GetItemCnt(kEnergy), energy + (c.bought ? 15 : 0));
    EXPECT_EQ(server_->RequestCount(), sent + (c.bought ? 1 : 0));
    EXPECT_EQ(ServerHeld(kEnergy), User().GetItemCnt(kEnergy));
    EXPECT_EQ(ServerCnt(42), bought);
    EXPECT_EQ(User().GetBuyInfo(42).Cnt, bought);
    EXPECT_EQ(Kit().Calls().Count("Show("), shows + (c.shown ? 1 : 0)) << "a removed advert is never shown";
  }
}

class ShopDroppedBuy : public ShopServerPath {};

TEST_F(ShopDroppedBuy, ABuyTheLinkDropsWithoutItsAnswerLeavesThePlayerFreeToBuyAgain) {
  // The server answers the buy as from a removed account: the link goes back to the title
  // without running the buy's handler.
  bunker_server::ServerFault ban;
  ban.kind = bunker_server::ServerFaultKind::Ban;
  ban.value = 9;
  ban.count = 1;
  server_->SetFault(ban);
  std::vector<int> results;
  User().BuyItem(502, [&results](int r) { results.push_back(r); });
  ASSERT_TRUE(User().ShopBuySending);
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::TITLE); }));
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(User().ShopBuySending);
  EXPECT_EQ(ServerHeld(kGem), 1'000) << "nothing was paid";

  // Back in the lobby, the same good is bought once.
  ASSERT_TRUE(game_->ReachLobby());
  EXPECT_EQ(BuyAndWait(502), std::vector<int>{0});
  EXPECT_EQ(User().Cash(), 850);
  EXPECT_EQ(ServerHeld(kGem), 850);
  EXPECT_EQ(ServerCnt(502), 1);
}

TEST_F(ShopDroppedBuy, ABuyWhoseAnswerIsLostOrUnreadableIsNoLongerInFlight) {
  struct Case {
    const char* name;
    bunker_server::ServerFaultKind kind;
  };
  const Case cases[] = {{"HTTP error", bunker_server::ServerFaultKind::HttpError},
                        {"not an answer", bunker_server::ServerFaultKind::NotMsgPack},
                        {"refused with a return code", bunker_server::ServerFaultKind::Retcd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bunker_server::ServerFault fault;
    fault.kind = c.kind;
    fault.value = 99;
    fault.count = 1;
    server_->SetFault(fault);
    User().BuyItem(502, {});
    ASSERT_TRUE(User().ShopBuySending);
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    EXPECT_FALSE(User().ShopBuySending);
    // Closed, the error box asks the game to quit (a test's engine only notes it) and the link
    // takes requests again.
    game_->Ui().GetMsgBox()->Close(0);
    ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }, 120));
  }
  EXPECT_EQ(ServerHeld(kGem), 1'000);
}

}  // namespace
