// A shop draw against the stand-in server goes through the box opening: the box stands at the
// best grade the server drew (kind 2 climbs one grade per touch, the common box jumps in one),
// opens, and the drawn list follows with the same rewards, the player holding what the server
// holds; a draw again from the list opens the box once more.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/gacha_effect.h"
#include "ui/lobby/main_play.h"
#include "ui/screens/result_reward_list.h"
#include "ui/shop/item_main_play_lobby_shop.h"
#include "ui/shop/item_shop_group.h"
#include "ui/shop/item_shop_item_gacha.h"
#include "ui/shop/item_shop_menu.h"
#include "user/user_info.h"

namespace {

// The item index under which the store counts what the player holds as Cash().
constexpr int kGem = 4;
const std::string kEffect = "UIMng/Popup/Gacha_Effect/";

class ShopBoxOpening : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    // A fatal assert in a called function returns only from that function, so each call that may
    // fail is followed by this check.
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
    if (HasFatalFailure()) return;
    // The gems go straight into the server's store; the player's own copy gets them only through
    // ReadAll.
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 5'000); }));
    ReadAll();
  }
  // Finds a box by the index of its start row, which can differ from the row on offer: box 304
  // offers 302 without a key. Null when the page or the box is not found.
  Item_Shop_Item_Gacha* Box(int32_t idx) {
    Tap(std::string(bunker_test::kLobby) + "Bottom/Shop");
    if (HasFatalFailure()) return nullptr;
    game_->StepFrames(3);
    auto* lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
    auto* page = lobby != nullptr ? dynamic_cast<Item_MAIN_Play_Lobby_Shop*>(lobby->GetTabItem(MAIN_Play::MenuItem::Shop)) : nullptr;
    if (page == nullptr) return nullptr;
    for (Item_Shop_Item_Base* item : page->GetMenu(Item_MAIN_Play_Lobby_Shop::TabName::Normal)->Group.at(EShopGroupType::Gacha)->GetItems())
      if (item->GetTStart() != nullptr && item->GetTStart()->m_Idx == idx) return dynamic_cast<Item_Shop_Item_Gacha*>(item);
    return nullptr;
  }
  Gacha_Effect* Effect() { return dynamic_cast<Gacha_Effect*>(game_->Ui().GetLastPopup(PopupName::Gacha_Effect)); }
  // A list still starting or already closing counts as none, so a wait on this ends only on a list
  // ready for use.
  Result_RewardList* List() {
    auto* list = dynamic_cast<Result_RewardList*>(game_->Ui().GetLastPopup(PopupName::Result_RewardList_Gacha));
    return list != nullptr && list->IsStart() && !list->IsClosing() ? list : nullptr;
  }
  /// Waits for the box, touches it up to its best grade and waits for the drawn list; the list.
  Result_RewardList* OpenTheBox(int32_t kind) {
    EXPECT_TRUE(StepUntil([&] { return Effect() != nullptr && Effect()->IsStart(); }, 600)) << "the box opening plays first";
    Gacha_Effect* fx = Effect();
    if (fx == nullptr) return nullptr;
    EXPECT_EQ(List(), nullptr) << "the list waits for the box";
    // The box scene goes away during this helper, so the later checks ask the reference and not
    // the raw pointer.
    engine::Ref<Gacha_Effect> ref(fx);
    // Read now, because the scene is gone when the list is compared with it.
    const EGrade target = fx->GetTarget();
    // Kind 2 already starts at Uncommon, so Legend takes 3 touches and Uncommon none; another kind
    // takes one touch for any grade above Normal.
    const int touches = target == EGrade::Normal ? 0 : kind == 2 ? static_cast<int>(target) - 1 : 1;
    for (int t = 0; t < touches; ++t) {
      // A tap outside WaitTap is not kept, so each touch waits for that phase; the wait also ends
      // if the scene disappears.
      EXPECT_TRUE(StepUntil([&] { return !ref.IsValid() || ref->GetPhase() == GachaEffectFlow::Phase::WaitTap; }, 600));
      if (!ref.IsValid()) return nullptr;
      Tap(kEffect + "BtnTap");
    }
    EXPECT_TRUE(StepUntil([&] { return List() != nullptr; }, 600)) << "the list follows the opening";
    EXPECT_FALSE(ref.IsValid()) << "the box scene is gone";
    Result_RewardList* list = List();
    if (list == nullptr) return nullptr;
    EXPECT_EQ(GachaEffectFlow::TargetGrade(*game_->Main().GetToolData(), list->GetRewards()), target)
        << "the box stood at the best grade of the list's rewards";
    return list;
  }
  void ExpectHeldAsTheServer(const std::vector<RewardInfo>& rewards) {
    for (const RewardInfo& r : rewards) {
      // Other reward types carry an index that is not an item's, so they have no count to compare.
      if (r.Type != ERewardType::Item) continue;
      EXPECT_EQ(User().GetItemCnt(r.Idx), Store().ItemCount(User().UserNo, r.Idx)) << r.Idx;
    }
    // Checked even when no gem was drawn, since the draw's price must also match on both sides.
    EXPECT_EQ(User().Cash(), Store().ItemCount(User().UserNo, kGem));
  }
};

TEST_F(ShopBoxOpening, APremiumDrawClimbsPerTouchAndACommonTenJumpsBeforeTheList) {
  Item_Shop_Item_Gacha* premium = Box(304);
  ASSERT_NE(premium, nullptr);
  ASSERT_EQ(premium->GetShopInfo(false)->m_Idx, 302) << "no key: the premium box draws for gems";
  Tap(premium->OnePrice->GetObject()->Path());
  Result_RewardList* list = OpenTheBox(2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetRewards().size(), 1u);
  ExpectHeldAsTheServer(list->GetRewards());
  ASSERT_TRUE(game_->ui->Click("UIMng/Popup/Result_RewardList_Gacha/Frame/BtnClose"));
  // The first list must be gone before the next draw, as List() finds it by popup name and
  // OpenTheBox expects none at its start.
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Result_RewardList_Gacha) == nullptr; }));

  Item_Shop_Item_Gacha* common = Box(301);
  ASSERT_NE(common, nullptr);
  Tap(common->MultiPrice->GetObject()->Path());
  // Kind 1 needs at most one touch, however high the best of the ten rewards is.
  list = OpenTheBox(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetRewards().size(), 10u);
  ExpectHeldAsTheServer(list->GetRewards());
}

}  // namespace
