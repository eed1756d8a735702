// The reward lists through their templates: converted rewards shown converted (but not on the
// mix list), the converted notice, a touch that opens the item's detail box with what is shown,
// the mix list's equip callback, and short or empty lists that stand still.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"
#include "items_fixture.h"
#include "ui/boxes/msg_item_detail_info.h"
#include "ui/items/item_info.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/screens/result_reward_list.h"
#include "tables/item_tables.h"
#include "user/records/u_item.h"

namespace bunker_test {
namespace {

// Both kinds of list are opened through the same helper and read back from the view pool, so the
// tests compare what is on screen and not the rewards passed in. Shown collects the visible looks
// in slot order, which lets a test match a look to its reward by index. Taps on those looks then
// lead either to the detail box or to the equip callback, depending on the popup that was opened.
RewardInfo Item(int idx, int cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

struct RewardList : ::testing::Test {
  ItemsFixture f;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }

  // Serves both popup names, since each gives a Result_RewardList. A failure to open is recorded
  // and null returned, so callers assert on the pointer.
  Result_RewardList* Open(PopupName name, PopupArgs args) {
    auto* list = dynamic_cast<Result_RewardList*>(f.game.Ui().Set_Popup(name, {}, std::move(args)));
    EXPECT_NE(list, nullptr);
    EXPECT_TRUE(f.Settle());
    return list;
  }
  /// The looks the pool shows, in slot order.
  std::vector<engine::Object*> Shown(Result_RewardList* list) {
    std::vector<engine::Object*> out;
    for (int slot = 0; slot < list->Scroll->GetViewCnt(); ++slot) {
      engine::Object* view = list->Scroll->GetItem(slot);
      // Pooled views may be empty or switched off; these do not count as shown.
      if (view == nullptr || !view->ActiveSelf()) continue;
      for (engine::Object* look : view->Children()) {
        // A view can hold several looks as children, and the active one is what the player sees.
        if (look->ActiveSelf()) out.push_back(look);
      }
    }
    return out;
  }
};

TEST_F(RewardList, ConvertedRewardsShowWhatTheyBecameAndTheTouchOpensThatForm) {
  RewardInfo converted = Item(5001, 3);  // a hero material the server gave as coins
  converted.Change = std::make_shared<RewardInfo>(Item(2, 300));
  Result_RewardList* list = Open(PopupName::Result_RewardList, {std::vector<RewardInfo>{Item(1, 50), converted, Item(20011, 1)}});
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Change->ActiveSelf());
  const std::vector<engine::Object*> looks = Shown(list);
  ASSERT_EQ(looks.size(), 3u);
  // The second look shows the converted form: 300 of item 2, not 3 of item 5001.
  EXPECT_EQ(looks[1]->GetComponent<Item_Info_Item>()->Cnt->text, "x300");
  EXPECT_EQ(looks[1]->GetComponent<Item_Info_Item>()->ItemData->Idx, 2);
  EXPECT_NE(looks[2]->GetComponent<Item_Info_Chip>(), nullptr);

  // The tap must carry the converted reward on to the box, so the checks below expect item 2 and
  // 300 again.
  f.Tap(looks[1]);
  ASSERT_TRUE(f.Settle());
  auto* box = dynamic_cast<Msg_ItemDetail_Info*>(f.game.Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Reward().Idx, 2);
  EXPECT_EQ(box->Reward().Cnt, 300);
  EXPECT_EQ(box->Title->text, "Gold");
  box->OnNO();
  EXPECT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  EXPECT_EQ(f.game.Ui().GetLastPopup(), list);  // closing the box does nothing more
}

TEST_F(RewardList, TheMixListShowsTheChipsAsMixedAndATouchEquipsOne) {
  RewardInfo chip = Item(20011, 1);
  // The chip has a converted form just as in the test above, yet this list must still show item
  // 20011.
  chip.Change = std::make_shared<RewardInfo>(Item(2, 300));
  std::vector<int> equipped;
  // The callback writes to `equipped` by reference, so that vector has to outlive the list.
  std::function<void(UItem&)> equip = [&](UItem& item) { equipped.push_back(item.Idx); };
  Result_RewardList* list = Open(PopupName::Result_RewardList_Mix, {std::vector<RewardInfo>{chip}, equip});
  ASSERT_NE(list, nullptr);
  const std::vector<engine::Object*> looks = Shown(list);
  ASSERT_EQ(looks.size(), 1u);
  auto* shown = looks[0]->GetComponent<Item_Info_Chip>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->ItemData->Idx, 20011);
  f.Tap(looks[0]);
  EXPECT_EQ(equipped, (std::vector<int>{20011}));
  // On this list a touch equips instead of opening the detail box.
  EXPECT_EQ(f.game.Ui().GetMsgBox(), nullptr);
}

TEST_F(RewardList, ShortAndEmptyListsStandStillLongOnesScroll) {
  struct Case {
    std::size_t count;
    bool scrolls;
  };
  for (const Case c : {Case{0, false}, Case{3, false}, Case{40, true}}) {
    SCOPED_TRACE(c.count);
    std::vector<RewardInfo> rewards(c.count, Item(2, 10));
    Result_RewardList* list = Open(PopupName::Result_RewardList, {rewards});
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->Change->ActiveSelf());
    // The pool limits what is shown: three rewards give three looks, while forty give no more than
    // the pool has views.
    EXPECT_EQ(Shown(list).size(), std::min<std::size_t>(c.count, static_cast<std::size_t>(list->Scroll->GetViewCnt())));
    EXPECT_EQ(list->Scroll->GetScrollRect()->vertical, c.scrolls);
    list->Close(0);
    // The next round opens the same popup, so this one has to be gone first.
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetLastPopup() == nullptr; }, 120));
  }
}

}  // namespace
}  // namespace bunker_test
