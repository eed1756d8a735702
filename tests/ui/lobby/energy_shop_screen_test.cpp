// The energy shop screen on a game in the lobby, drawn from a player state the test sets: the
// supply being made always listed first, the waiting ones after it, counts and warnings of the
// two offers, the claim button's look, taps that send nothing when nothing waits, the notices of
// the gem offer, a redraw when a claim reports back, and the rows' count-down text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/energy_shop.h"
#include "ui/lobby/item_energy_shop_list.h"
#include "user/user_info.h"

namespace {

// The screen runs on a real lobby game, but its server side is replaced by hooks that read and
// write the fixture's own state. `now` is the clock, moved by hand, and `sent` records each claim:
// the supply's index for a single claim, -1 for claim all. Tests put supplies, purchases and gems
// into the user data before Open, since the shop draws from them, then compare texts and dimmed
// buttons found by path. Times are in milliseconds.
constexpr int64_t kSec = 1'000;
constexpr int64_t kNow = 1'800'000'000'000;
constexpr const char* kShop = "UIMng/Popup/Lobby_EnergyShop/";

class EnergyShopScreen : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    UserInfoHooks hooks;
    // Reads the member at each call, so a test moves the game's clock simply by changing `now`.
    hooks.ServerTimeMs = [this] { return now; };
    // Rounds kNow down to a whole day of 86,400,000 ms, which puts the reset eight hours earlier.
    // It stays there when `now` moves.
    hooks.ServerResetTimeMs = [] { return kNow - kNow % (86'400 * kSec); };
    hooks.GetConfigValueInt = [](std::string_view key) {
      static const std::map<std::string_view, int> config = {
          {"ENERGY_SUPPLY_INTERVAL", 600}, {"ENERGY_SUPPLY_MAX", 4}, {"ENERGY_SUPPLY_EXPIRE", 3'600}, {"ENERGY_SUPPLY_QTY", 6}};
      const auto it = config.find(key);
      // Keys outside the table read as 0.
      return it != config.end() ? it->second : 0;
    };
    hooks.MsgNotice = [this](int32_t text) { game.Ui().Set_MsgBox(PopupName::Msg_Notice, text); };
    hooks.SendEnergySupply = [this](int idx, std::function<void(int)> CB) {
      // The index is recorded and the entry erased before the callback, because the shop redraws
      // from the list when the claim reports back. The index must lie within the list.
      sent.push_back(idx);
      // The server took it: the list comes back without it.
      User().SupplyEnergyList.erase(User().SupplyEnergyList.begin() + idx);
      CB(0);
    };
    // Records the claim but never reports back, so the list and the screen stay as they were.
    hooks.SendEnergySupplyAll = [this](std::function<void(int)>) { sent.push_back(-1); };
    User().SetHooks(hooks);
    // With an interval of 600 s and 100 s already gone, 500 s remain.
    User().SupplyEnergyLastCreateTime = kNow - 100 * kSec;  // the next one in 500 s
  }
  Lobby_EnergyShop* Open() {
    auto* shop = dynamic_cast<Lobby_EnergyShop*>(game.Ui().Set_Popup(PopupName::Lobby_EnergyShop));
    EXPECT_NE(shop, nullptr);
    if (shop != nullptr) {
      // Waits until the popup has opened; a caller still has to check for null, as the failure
      // above does not stop the test.
      EXPECT_TRUE(game.StepUntil([&] { return shop->IsStart(); }, 120));
    }
    return shop;
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(game.ui->Click(kShop + path)) << path;
    game.StepFrames(2);
  }
  std::vector<Item_EnergyShop_List*> Rows(const Lobby_EnergyShop& shop) const {
    std::vector<Item_EnergyShop_List*> out;
    // Pooled rows that are switched off are skipped, so the size of the result is the number of
    // rows the player sees.
    for (engine::Object* view : shop.Scroll->ItemPanel()->Children())
      if (view->ActiveSelf()) out.push_back(view->GetComponent<Item_EnergyShop_List>());
    return out;
  }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game.engine.Find(kShop + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    // A missing object or text gives a readable mismatch instead of a crash.
    return t != nullptr ? t->text : "<none>";
  }
  bool Dimmed(const std::string& button) const {
    const engine::Object* o = game.engine.Find(kShop + button + "/Disable");
    return o != nullptr && o->ActiveSelf();
  }
  // Each supply runs out 3,600 s after its key time and holds 6 energy, the same values as the
  // configuration above.
  void Supply(int64_t key) { User().SupplyEnergyList.push_back({true, key, key + 3'600 * kSec, 6}); }
  UserInfo& User() { return *game.Main().GetUserInfo(); }

  bunker_test::GameFixture game;
  int64_t now = kNow;
  std::vector<int> sent;
};

TEST_F(EnergyShopScreen, WithNoSupplyWaitingItListsTheOneBeingMadeAndTapsSendNothing) {
  Lobby_EnergyShop* shop = Open();
  ASSERT_NE(shop, nullptr);
  const auto rows = Rows(*shop);
  // The supply being made has a row even though nothing is waiting.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Title->text, "Supply on its way");
  EXPECT_EQ(rows[0]->Cnt->text, "x6");
  EXPECT_TRUE(rows[0]->Disable->ActiveSelf());
  EXPECT_NE(rows[0]->Time->text.find("Arrives in"), std::string::npos) << rows[0]->Time->text;
  EXPECT_EQ(Text("Frame/SupplyRemain"), "Supplies waiting 0/4");
  EXPECT_EQ(Text("Frame/ClaimBtn/Label"), "Nothing to claim");
  EXPECT_TRUE(Dimmed("Frame/ClaimBtn"));
  // The offers: each shop row's energy; no gem purchase left shows warning-coloured.
  EXPECT_EQ(Text("Frame/AdOffer/AdEnergyCnt"), "x15");
  EXPECT_EQ(Text("Frame/CashOffer/CashEnergyCnt"), "x30");
  EXPECT_EQ(Text("Frame/AdOffer/AdEnergyRemainCnt"), "3 left today");
  EXPECT_FALSE(Dimmed("Frame/AdOffer/AdBtn"));
  EXPECT_EQ(Text("Frame/CashOffer/CashEnergyRemainCnt"), "<color=#ff5a5a>0 left today</color>");
  EXPECT_TRUE(Dimmed("Frame/CashOffer/CashBtn"));

  // Row 0 is the supply still being made; neither it nor the dimmed claim button may send a claim
  // or raise a notice.
  Tap("Frame/Scroll/ViewItemPanel/Row0");
  Tap("Frame/ClaimBtn");
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(game.Ui().IS_MsgUI());

  // No gem purchase left: notice 49, whatever the gems.
  User().AddItem(static_cast<int32_t>(EItemIdx::Cash), 500);
  Tap("Frame/CashOffer/CashBtn");
  MsgBoxBase* box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  // With 500 gems in hand the price is covered, so the notice can only concern the purchase count.
  EXPECT_EQ(box->GetMsgText(), "No purchases are left for today.");
}

TEST_F(EnergyShopScreen, OffersWarnWhatIsShortAndTheAdvertIconFollowsTheRemoval) {
  User().GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_Cash)).Cnt = 2;
  User().AddItem(static_cast<int32_t>(EItemIdx::Cash), 10);  // the price is 50
  ShopBuyInfo& ad = User().GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_AD));
  ad.Cnt = 3;
  // Ten seconds ago is after the day's reset, so these three purchases still count as today's and
  // use up the 3 that a new player has.
  ad.BTime = kNow - 10 * kSec;
  Lobby_EnergyShop* shop = Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Text("Frame/CashOffer/CashEnergyRemainCnt"), "2 left today");
  // Too few gems colours the price but does not dim the button, which depends on the purchases
  // left.
  EXPECT_FALSE(Dimmed("Frame/CashOffer/CashBtn"));
  EXPECT_EQ(Text("Frame/CashOffer/CashBtn/Price"), "<color=#ff5a5a>50</color>");
  EXPECT_EQ(Text("Frame/AdOffer/AdEnergyRemainCnt"), "<color=#ff5a5a>0 left today</color>");
  EXPECT_TRUE(Dimmed("Frame/AdOffer/AdBtn"));
  EXPECT_EQ(shop->AdBtn->Icon->sprite, "UI/Icon/icon_ADs");

  Tap("Frame/CashOffer/CashBtn");
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game.Ui().GetMsgBox()->GetMsgText(), "You do not have enough gems.");
  game.Ui().GetMsgBox()->Close(0);
  // The notice must be gone before the next tap, or the next check could read its text.
  ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_MsgUI(); }, 120));
  Tap("Frame/AdOffer/AdBtn");
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game.Ui().GetMsgBox()->GetMsgText(), "No purchases are left for today.");
  game.Ui().GetMsgBox()->Close(0);
  ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_MsgUI(); }, 120));

  // Thirty days of advert removal: another icon, the same behaviour.
  User().AddItem(static_cast<int32_t>(EItemIdx::ADs_Remove), 30);
  ASSERT_TRUE(User().IsRemoveADs());
  // The shop is already open, so it is redrawn by hand to pick up the item just added.
  shop->SetUI();
  EXPECT_EQ(shop->AdBtn->Icon->sprite, "UI/Icon/icon_ADs_Delete");
  EXPECT_TRUE(Dimmed("Frame/AdOffer/AdBtn"));
}

TEST_F(EnergyShopScreen, ATappedRowClaimsTheSupplyBehindItAndTheShopRedrawsWhenItReportsBack) {
  // The three key times lie 600 s apart, one interval, and the last equals the last creation time
  // from set-up. The oldest still has 2,300 s before it runs out.
  Supply(kNow - 1'300 * kSec);
  Supply(kNow - 700 * kSec);
  Supply(kNow - 100 * kSec);
  Lobby_EnergyShop* shop = Open();
  ASSERT_NE(shop, nullptr);
  // Three waiting supplies and the one being made.
  ASSERT_EQ(Rows(*shop).size(), 4u);
  EXPECT_EQ(Text("Frame/SupplyRemain"), "Supplies waiting 3/4");
  EXPECT_EQ(Text("Frame/ClaimBtn/Label"), "Claim all");
  EXPECT_FALSE(Dimmed("Frame/ClaimBtn"));

  Tap("Frame/Scroll/ViewItemPanel/Row2");
  // Row 0 is the supply being made, so row 2 stands for list index 2 - 1 = 1.
  EXPECT_EQ(sent, std::vector<int>{1}) << "entry 2 is waiting supply 1";
  // The rows are collected again because the claim's report has redrawn the list.
  const auto rows = Rows(*shop);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Text("Frame/SupplyRemain"), "Supplies waiting 2/4");
  // The supply from 700 s ago was claimed, so the one from 100 s ago has moved up to row 2.
  EXPECT_EQ(rows[2]->Energy()->KeyTime, kNow - 100 * kSec);
  Tap("Frame/ClaimBtn");
  EXPECT_EQ(sent, (std::vector<int>{1, -1}));
}

TEST_F(EnergyShopScreen, ARowsCountDownChangesAtMostOnceASecondAndSuppliesFallDueWhileOpen) {
  Lobby_EnergyShop* shop = Open();
  ASSERT_NE(shop, nullptr);
  Item_EnergyShop_List* row = Rows(*shop)[0];
  now += 200;  // 499.8 s left: a new whole second
  game.Step();
  const std::string first = row->Time->text;
  // A marker put in by hand: if it is still there after a step, the row did not write its text.
  row->Time->text = "touched";
  now += 400;  // 499.4 s left: the same whole second
  game.Step();
  // 499.8 s and 499.4 s share the whole second 499, so nothing is rewritten; 498.9 s falls to 498
  // and is.
  EXPECT_EQ(row->Time->text, "touched");
  now += 500;  // 498.9 s left
  game.Step();
  EXPECT_NE(row->Time->text, "touched");
  EXPECT_NE(row->Time->text, first);

  // The one being made falls due: it waits in the list, and the next one is on its way.
  now = kNow + 500 * kSec;
  game.StepFrames(2);
  ASSERT_EQ(User().SupplyEnergyList.size(), 1u);
  // The new supply's key is its due time: 100 s before kNow plus the 600 s interval.
  EXPECT_EQ(User().SupplyEnergyList[0].KeyTime, kNow + 500 * kSec);
  const auto rows = Rows(*shop);
  // The finished supply moves to row 1, and row 0 goes to the next one being made.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[1]->Disable->ActiveSelf());
  EXPECT_EQ(rows[1]->Title->text, "Energy supply");
  EXPECT_EQ(Text("Frame/SupplyRemain"), "Supplies waiting 1/4");
}

}  // namespace
