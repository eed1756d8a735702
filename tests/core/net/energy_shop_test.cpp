// The energy shop through the real screens against the stand-in server run in-process on a clock
// the test moves: the loading reads the supplies, a stage start with too little energy opens the
// shop once the supplies are read, a tap on a row claims it, the claim-all button takes the rest,
// the row of the supply being made sends nothing, a retried or stale claim grants nothing, and
// the client holds what the server holds after every answer.
#include <gtest/gtest.h>

#include <atomic>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/res_base.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "server/energy_recharge.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/energy_shop.h"
#include "ui/lobby/item_energy_shop_list.h"
#include "scripted_server.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kSec = 1'000;
constexpr int64_t kT0 = 1'773'104'400'000;  // 01:00 UTC: hours from the day's reset either way
// A supply every 10 minutes, 3 held at most, each claimable for an hour, 6 energy each.
constexpr int64_t kInterval = 600 * kSec;
constexpr int64_t kExpire = 3'600 * kSec;
constexpr int32_t kQty = 6;
constexpr int32_t kEnergy = 5;

class EnergyShopLive : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override {
    o.clock = [this] { return clock_.load(); };
    o.config = {{"ENERGY_SUPPLY_INTERVAL", "600"}, {"ENERGY_SUPPLY_MAX", "3"}, {"ENERGY_SUPPLY_EXPIRE", "3600"},
                {"ENERGY_SUPPLY_QTY", "6"}};
  }
  // Stage starts as the battle page sends them until the energy runs out: the next one opens the
  // shop. Both sides spent the same, and recharge by the same rule from then on.
  Lobby_EnergyShop* OpenByTooLittleEnergy() {
    const int64_t user = User().UserNo;
    int32_t code = -2;
    for (int i = 0; i < 6; ++i) {
      code = -2;
      Web().SEND_REQ_STAGE_START(user, 1, 1001, 5, {}, [&](int32_t c, const std::string&) { code = c; });
      EXPECT_TRUE(StepUntil([&] { return code != -2; }));
      EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(User().GetItemCnt(kEnergy), 0);
    code = -2;
    Web().SEND_REQ_STAGE_START(user, 1, 1001, 5, {}, [&](int32_t c, const std::string&) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Lobby_EnergyShop); }));
    EXPECT_EQ(code, -2) << "the start's callback waits on no message";
    auto* shop = dynamic_cast<Lobby_EnergyShop*>(game_->Ui().GetLastPopup());
    EXPECT_NE(shop, nullptr);
    if (shop != nullptr) {
      EXPECT_TRUE(StepUntil([&] { return shop->IsStart(); }, 120));
    }
    return shop;
  }
  // The visible rows: (name, energy, dimmed) and the path of each.
  struct Row {
    std::string title, cnt;
    bool dimmed = false;
    std::string path;
  };
  std::vector<Row> Rows(const Lobby_EnergyShop& shop) const {
    std::vector<Row> out;
    for (engine::Object* view : shop.Scroll->ItemPanel()->Children()) {
      if (!view->ActiveSelf()) continue;
      const auto* row = view->GetComponent<Item_EnergyShop_List>();
      out.push_back({row->Title->text, row->Cnt->text, row->Disable->ActiveSelf(), view->Path()});
    }
    return out;
  }
  // Waits until the claim in flight and the list read after it have been answered.
  void Settle(int64_t sentBefore, int64_t requests) {
    ASSERT_TRUE(StepUntil([&] { return server_->RequestCount() >= sentBefore + requests && !Web().IsNetConnect(); }));
    game_->StepFrames(2);
  }
  // The client's supplies are the server's: same keys, expiries and energy, and the same energy held.
  void ExpectSameAsServer() {
    const std::vector<bunker_server::EnergySupply> server = Store().EnergySupplies(User().UserNo);
    const std::vector<USupplyEnergy>& client = User().SupplyEnergyList;
    ASSERT_EQ(client.size(), server.size());
    for (size_t i = 0; i < server.size(); ++i) {
      EXPECT_EQ(client[i].KeyTime, server[i].KeyTime);
      EXPECT_EQ(client[i].Time, server[i].Time);
      EXPECT_EQ(client[i].Cnt, server[i].Cnt);
    }
    EXPECT_EQ(User().SupplyEnergyLastCreateTime, Store().SupplyLastCreateTime(User().UserNo).value_or(-1));
    // The server's count as it stands now: its stored count recharged by its own rule.
    const int64_t user = User().UserNo;
    const bunker_server::RechargeState stored{Store().ItemCount(user, kEnergy), Store().ItemTime(user, kEnergy).value_or(0)};
    EXPECT_EQ(User().GetItemCnt(kEnergy), bunker_server::Recharge(stored, 5 * 60 * kSec, 30, clock_.load()).cnt);
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(EnergyShopLive, TooLittleEnergyOpensTheShopAndRowsAndClaimAllTakeSuppliesOnce) {
  FirstStartToTheLobby();
  // The loading read the supplies: a first one made at once.
  ASSERT_EQ(User().SupplyEnergyList.size(), 1u);
  EXPECT_EQ(User().SupplyEnergyList[0].KeyTime, kT0);
  ExpectSameAsServer();

  // The energy spent, then two more intervals and a half minute on the server clock (off the
  // energy's 5-minute steps); the shop learns of the supplies when it opens.
  Lobby_EnergyShop* shop = OpenByTooLittleEnergy();
  ASSERT_NE(shop, nullptr);
  clock_ += 2 * kInterval + 30 * kSec;
  int32_t read = -2;
  Web().SEND_REQ_ENERGYSHOP_INFO([&](int32_t c) { read = c; });
  ASSERT_TRUE(StepUntil([&] { return read != -2; }));
  ASSERT_EQ(read, 0);
  game_->StepFrames(2);
  ExpectSameAsServer();
  ASSERT_EQ(User().SupplyEnergyList.size(), 3u);
  std::vector<Row> rows = Rows(*shop);
  ASSERT_EQ(rows.size(), 4u) << "the supply being made, then three waiting";
  EXPECT_EQ(rows[0].title, "Supply on its way");
  EXPECT_TRUE(rows[0].dimmed);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].title, "Energy supply");
    EXPECT_EQ(rows[i].cnt, "x6");
    EXPECT_FALSE(rows[i].dimmed);
  }
  EXPECT_EQ(shop->SupplyRemain->text, "Supplies waiting 3/3");
  EXPECT_EQ(shop->ClaimBtn->Label->text, "Claim all");

  // The row of the supply being made sends nothing.
  int64_t sent = server_->RequestCount();
  Tap(rows[0].path);
  EXPECT_EQ(server_->RequestCount(), sent);

  // A tap on the second waiting row claims that supply: its energy, and the list read again.
  const int64_t claimedKey = User().SupplyEnergyList[1].KeyTime;
  sent = server_->RequestCount();
  Tap(rows[2].path);
  Settle(sent, 2);
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kEnergy, kQty}})) << "the energy taken is shown";
  const int64_t recharged = 4;  // 20.5 minutes at one unit per 5
  EXPECT_EQ(User().GetItemCnt(kEnergy), recharged + kQty);
  ExpectSameAsServer();
  rows = Rows(*shop);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(shop->SupplyRemain->text, "Supplies waiting 2/3");
  for (const USupplyEnergy& e : User().SupplyEnergyList) EXPECT_NE(e.KeyTime, claimedKey);

  // The same claim sent again answers 2: nothing more, and the list is read again silently.
  User().SupplyEnergyList.insert(User().SupplyEnergyList.begin(), USupplyEnergy{true, claimedKey, claimedKey + kExpire, kQty});
  sent = server_->RequestCount();
  int32_t retried = -2;
  Web().SEND_REQ_ENERGYSHP_SUPPLY(0, [&](int32_t c) { retried = c; });
  Settle(sent, 2);
  EXPECT_EQ(retried, 0) << "the caller hears the list refresh";
  EXPECT_FALSE(game_->Ui().IS_MsgUI()) << "no message for a supply that is gone";
  EXPECT_EQ(User().GetItemCnt(kEnergy), recharged + kQty);
  ExpectSameAsServer();

  // Claim all takes the two left, once; the button then has nothing to claim.
  sent = server_->RequestCount();
  Tap("UIMng/Popup/Lobby_EnergyShop/Frame/ClaimBtn");
  Settle(sent, 2);
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kEnergy, 2 * kQty}}));
  EXPECT_EQ(User().GetItemCnt(kEnergy), recharged + 3 * kQty);
  ExpectSameAsServer();
  EXPECT_TRUE(User().SupplyEnergyList.empty());
  EXPECT_EQ(Rows(*shop).size(), 1u);
  EXPECT_EQ(shop->SupplyRemain->text, "Supplies waiting 0/3");
  EXPECT_EQ(shop->ClaimBtn->Label->text, "Nothing to claim");
  EXPECT_TRUE(shop->ClaimBtn->Disable->ActiveSelf());
  sent = server_->RequestCount();
  Tap("UIMng/Popup/Lobby_EnergyShop/Frame/ClaimBtn");
  EXPECT_EQ(server_->RequestCount(), sent) << "nothing waits: nothing is sent";
  EXPECT_EQ(User().GetItemCnt(kEnergy), recharged + 3 * kQty);
}

TEST_F(EnergyShopLive, AStaleRowClaimsNothingAndTheShopShowsTheServersList) {
  FirstStartToTheLobby();
  Lobby_EnergyShop* shop = OpenByTooLittleEnergy();
  ASSERT_NE(shop, nullptr);
  clock_ += kInterval + 30 * kSec;
  int32_t read = -2;
  Web().SEND_REQ_ENERGYSHOP_INFO([&](int32_t c) { read = c; });
  ASSERT_TRUE(StepUntil([&] { return read != -2; }));
  game_->StepFrames(2);
  ASSERT_EQ(User().SupplyEnergyList.size(), 2u);
  ASSERT_EQ(Rows(*shop).size(), 3u);

  // The first supply expires on the server while the client still shows it (it has heard
  // nothing since).
  clock_ += kExpire - kInterval;
  const std::vector<Row> rows = Rows(*shop);
  ASSERT_EQ(rows.size(), 3u);
  const int64_t sent = server_->RequestCount();
  Tap(rows[1].path);
  Settle(sent, 2);
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
  ExpectSameAsServer();
  EXPECT_EQ(User().GetItemCnt(kEnergy), 12) << "an hour and a half minute of recharge, no supply energy";
  // The server's list: the second still claimable, and the missed ones made with their own times.
  std::vector<int64_t> keys;
  for (const USupplyEnergy& e : User().SupplyEnergyList) keys.push_back(e.KeyTime);
  EXPECT_EQ(keys, (std::vector<int64_t>{kT0 + kInterval, kT0 + 2 * kInterval, kT0 + 3 * kInterval}));
  EXPECT_EQ(Rows(*shop).size(), 4u);
}

TEST(EnergyShopAnswer, AClaimStatusOutsideTheTableIsARefusalNeverASuccess) {
  struct Case {
    const char* answer;
    int32_t code;
  };
  const Case cases[] = {
      {R"({"sdata":[1],"data":[1]})", EResultCode::SUCCESS},
      {R"({"sdata":[1],"data":[2]})", EResultCode::ERROR_ENERGYSHOP_NOTARGET},
      {R"({"sdata":[1],"data":[3]})", EResultCode::ERROR_ENERGYSHOP_REQ},
      {R"({"sdata":[1],"data":[4]})", EResultCode::ERROR_ENERGYSHOP_REQ},
      {R"({"sdata":[1],"data":[0]})", EResultCode::ERROR_ENERGYSHOP_REQ},
      {R"({"sdata":[1],"data":[]})", EResultCode::ERROR_ENERGYSHOP_REQ},
      {R"({"sdata":[1],"retcd":5,"data":[1]})", EResultCode::ERROR_RETCD_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string bytes = test::Pack(c.answer);
    MsgPackDocument doc;
    RES_BASE res;
    ASSERT_TRUE(doc.DecodeFromBytes(std::string_view(bytes)));
    ASSERT_TRUE(RES_BASE::Decode(doc.Root(), WebMng::REQ_ENERGYSHOP_GET_RESULT_CODE_MAKER, res));
    EXPECT_EQ(res.GetResultCode(), c.code);
  }
}

}  // namespace
