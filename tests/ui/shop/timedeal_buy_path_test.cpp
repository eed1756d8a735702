// The time-deal screens buying against the stand-in server run in-process: the server keeps the
// deals' windows, the screens open from the lobby's deal buttons, and a buy is paid and granted
// on the server. The equipment package closes with 1 once bought; the limited deals screen stays
// open with the deals left. After each buy the player holds what the server holds. Closing the
// gem shop rolls for the cash package, which the server then opens and the screen shows.
#include <gtest/gtest.h>

#include <atomic>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/lobby_side_links.h"
#include "ui/shop/lobby_timedeal_equippack.h"
#include "ui/shop/lobby_timedeal_limitpack.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kMinute = 60'000;
constexpr int kGem = 4;

class TimeDealBuyPath : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 5'000); }));
    int32_t code = -2;
    Web().SEND_REQ_USER_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
  }
  /// Opens a sale window of a deal on the server (its own table length); true when it kept it.
  bool Window(int32_t idx, int64_t minutes) {
    int32_t code = -2;
    Web().SEND_REQ_TIMEDEAL_INFO(idx, clock_.load(), clock_.load() + minutes * kMinute, {}, [&](int32_t c) { code = c; });
    StepUntil([&] { return code != -2 || !Web().IsTimeDealSending(); });
    return code == 0;
  }
  template <typename Screen>
  Screen* Open(EContentType content, PopupEndCB end) {
    LobbySideLinks links;
    auto* screen = dynamic_cast<Screen*>(links.OpenTimeDealPopup(content, std::move(end)));
    if (screen != nullptr) StepUntil([&] { return screen->IsStart(); }, 120);
    return screen;
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(TimeDealBuyPath, TheEquipmentPackageIsBoughtOnTheServerAndTheScreenClosesWithOne) {
  ASSERT_TRUE(Window(811, 60));
  EXPECT_TRUE(User().IsTimeDealEquipFirstPopup());
  int closed = -1;
  auto* screen = Open<Lobby_Timedeal_EquipPack>(EContentType::EquipPackage, [&](int result, PopupBase*) { closed = result; });
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetDealIdx(), 811);
  EXPECT_EQ(screen->TitleText->text, "Epic equipment pack");
  EXPECT_EQ(screen->DescText->text, "Epic equipment inside");
  EXPECT_TRUE(screen->DescText->GetObject()->ActiveSelf());
  EXPECT_FALSE(User().IsTimeDealEquipFirstPopup()) << "opening marks the first showing done";
  EXPECT_EQ(screen->TimeText->text.rfind("00:5", 0) == 0 || screen->TimeText->text == "01:00:00", true) << screen->TimeText->text;

  ASSERT_TRUE(game_->ui->Click("UIMng/Popup/Lobby_Timedeal_EquipPack/Frame/BtnBuy"));
  ASSERT_TRUE(StepUntil([&] { return closed != -1; }, 1200));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(User().GetBuyCnt(811), 1);
  EXPECT_LT(ServerHeld(kGem), 5'000);
  EXPECT_EQ(User().Cash(), ServerHeld(kGem));
  EXPECT_FALSE(User().IsTimeDealBtnActive(EContentType::EquipPackage)) << "a bought package is no longer on sale";
}

TEST_F(TimeDealBuyPath, ALimitedDealIsBoughtOnTheServerAndTheScreenKeepsTheOthers) {
  ASSERT_TRUE(Window(806, 120));
  ASSERT_TRUE(Window(803, 180));
  int closed = -1;
  auto* screen = Open<Lobby_Timedeal_LimitPack>(EContentType::LimitPackage, [&](int result, PopupBase*) { closed = result; });
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetDeals(), (std::vector<int32_t>{806, 803}));
  ASSERT_TRUE(game_->ui->Click("UIMng/Popup/Lobby_Timedeal_LimitPack/Frame/Tabs/Tab2"));
  game_->StepFrames(2);
  ASSERT_EQ(screen->TitleText->text, "Refine booster box");

  ASSERT_TRUE(game_->ui->Click("UIMng/Popup/Lobby_Timedeal_LimitPack/Frame/BtnBuy"));
  ASSERT_TRUE(StepUntil([&] { return User().GetBuyCnt(803) == 1; }, 1200));
  game_->StepFrames(5);
  EXPECT_EQ(closed, -1);
  EXPECT_EQ(screen->GetDeals(), (std::vector<int32_t>{806}));
  EXPECT_EQ(screen->TitleText->text, "Shard starter box");
  EXPECT_LT(ServerHeld(kGem), 5'000);
  EXPECT_EQ(User().Cash(), ServerHeld(kGem));
  // The same deal again: the server refuses, nothing more is paid.
  const int64_t gems = ServerHeld(kGem);
  std::vector<int> results;
  User().BuyItem(803, [&results](int r) { results.push_back(r); });
  StepUntil([&] { return !results.empty() || !User().ShopBuySending; }, 600);
  EXPECT_EQ(ServerHeld(kGem), gems);
}

TEST_F(TimeDealBuyPath, ClosingTheGemShopOpensTheCashPackageWhenTheRollFallsBelowItsChance) {
  struct Case {
    const char* chance;
    bool opened;
  } cases[] = {{"0", false}, {"100", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    Web().SetConfig(WebConfig::GEMPKG_PROB, c.chance);
    MsgBoxBase* shop = game_->Ui().Set_MsgBox(PopupName::Msg_CashShop);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(StepUntil([&] { return shop->IsStart(); }, 120));
    const int64_t sent = server_->RequestCount();
    ASSERT_TRUE(game_->ui->Click("UIMng/MsgBox/Msg_CashShop/Frame/BtnClose"));
    StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Lobby_Timedeal_DiaPack); }, 300);
    EXPECT_EQ(game_->Ui().IS_PopupUI(PopupName::Lobby_Timedeal_DiaPack), c.opened);
    EXPECT_EQ(server_->RequestCount() > sent, c.opened) << "only a roll below the chance asks the server";
    EXPECT_EQ(User().IsCashPackageActive(), c.opened);
  }
}

}  // namespace
