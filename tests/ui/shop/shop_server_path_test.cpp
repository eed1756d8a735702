// Buying against the stand-in server run in-process: the loading reads the store's product ids;
// the energy shop's gem button buys until no buy is left today, both sides counting down alike;
// a gem good bought through the player's buy, a double tap sending one request, a store row
// sending nothing, and a buy made with out-of-date records refused by the server and the records
// read again. After each answer the player holds what the server holds.
#include <gtest/gtest.h>

#include <atomic>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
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
  // The advert button has no advert to show without the advert manager: it fails, sending nothing.
  Tap(kShop + "AdOffer/AdBtn");
  game_->StepFrames(5);
  EXPECT_EQ(server_->RequestCount(), sent);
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
