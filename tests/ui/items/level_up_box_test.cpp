// The level-up boxes through their templates: the levels and a centred short reward row, a
// reward's detail box whose shortcut closes the level-up box too (but not the patrol's), and the
// unlocked heroes shown one per press with the end callback after the last.
#include <gtest/gtest.h>

#include <vector>

#include "core/managers/obj_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"
#include "items_fixture.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/boxes/msg_item_detail_info.h"
#include "ui/boxes/msg_level_up.h"
#include "ui/items/item_detail.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

namespace bunker_test {
namespace {

// The tests open level-up boxes on a lobby game and drive them by taps and by direct calls to
// their handlers. Open sets the levels, shows the box and waits until it has settled; the end
// callback adds its result to `results`, which is how a test learns that a box has ended. Closing
// takes time, so a test steps the game before it looks at what remains on screen.
RewardInfo Item(int idx, int cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

struct LevelUpBox : ::testing::Test {
  ItemsFixture f;
  std::vector<int> results;
  void SetUp() override { ASSERT_TRUE(f.Enter()); }

  // Returns null after a recorded failure when the box did not open, as ASSERT cannot be used in a
  // function that returns a value; callers check the pointer themselves.
  Msg_LevelUp* Open(std::vector<RewardInfo> rewards) {
    UserInfoState::CheckLVAlram check;
    check.StartLV = 4;
    ObjMng::USER()->LV = 5;
    auto* box = dynamic_cast<Msg_LevelUp*>(f.game.Ui().Set_MsgBox(
        PopupName::Msg_LevelUp, [this](int result, PopupBase*) { results.push_back(result); }, {check, std::move(rewards)}));
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(f.Settle());
    return box;
  }
};

TEST_F(LevelUpBox, AShortRewardRowStandsStillALongOneScrolls) {
  struct Case {
    std::size_t count;
    bool scrolls;
  };
  for (const Case c : {Case{1, false}, Case{12, true}}) {
    SCOPED_TRACE(c.count);
    Msg_LevelUp* box = Open(std::vector<RewardInfo>(c.count, Item(2, 500)));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BeforeLv->text, "4");
    EXPECT_EQ(box->CurrentLv->text, "5");
    EXPECT_EQ(box->Scroll->GetScrollRect()->horizontal, c.scrolls);
    box->OnYES();
    // The closing box must be gone before the next round opens its own, or GetMsgBox could still
    // find the old one.
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  }
  // One result of 1 per round: each box reported its end once.
  EXPECT_EQ(results, (std::vector<int>{1, 1}));
}

TEST_F(LevelUpBox, AShortcutFromARewardsDetailClosesTheLevelUpBoxButThePatrolKeepsIt) {
  for (const EContentType jump : {EContentType::Patrol, EContentType::Menu_Shop}) {
    SCOPED_TRACE(static_cast<int>(jump));
    // The patrol round ends with OnYES, which leaves a result behind; the shop round must start
    // from an empty list.
    results.clear();
    Msg_LevelUp* box = Open({Item(2, 500)});
    ASSERT_NE(box, nullptr);
    engine::Object* view = box->Scroll->GetItem(0);
    ASSERT_NE(view, nullptr);
    // Item 2 is drawn by the coin look, so that is the icon to ask for and tap.
    auto* look = view->GetComponent<Item_Info_Reward>()->GetIcon<Item_Info_Item>(EItemType::Coin);
    ASSERT_NE(look, nullptr);
    f.Tap(look->GetObject());
    ASSERT_TRUE(f.Settle());
    auto* detail = dynamic_cast<Msg_ItemDetail_Info*>(f.game.Ui().GetMsgBox());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Reward().Idx, 2);
    auto* piece = dynamic_cast<Item_ItemDetail_Default*>(detail->Detail());
    ASSERT_NE(piece, nullptr);
    Item_Source_List* row = nullptr;
    // Slots belong to the view pool and may hold no row, hence the null check before the content
    // is compared.
    for (int slot = 0; slot < piece->Scroll->GetViewCnt(); ++slot) {
      auto* r = piece->Scroll->GetItem<Item_Source_List>(slot);
      if (r != nullptr && r->Content() == jump) row = r;
    }
    ASSERT_NE(row, nullptr);
    row->OnClick_Arrow();
    f.game.StepFrames(60);
    const bool kept = jump == EContentType::Patrol;
    EXPECT_EQ(results.empty(), kept);  // the level-up box ended only after the shop's shortcut
    if (kept) {
      // The patrol's lock notice stands over the level-up box, which waits beneath it.
      while (MsgBoxBase* top = f.game.Ui().GetMsgBox()) {
        // Boxes above the level-up box are dismissed one at a time; reaching it ends the loop
        // without closing it.
        if (top == box) break;
        top->OnYES();
        f.game.StepFrames(30);
      }
      // The loop also ends when no box is left, so this check tells the two endings apart.
      ASSERT_EQ(f.game.Ui().GetMsgBox(), box);
      box->OnYES();
      ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
    }
  }
}

TEST_F(LevelUpBox, EachUnlockedHeroNeedsAPressAndTheEndComesAfterTheLast) {
  const ToolData* td = ObjMng::TDATA();
  std::vector<const TUnitInfoData*> heroes = {td->Get_TUnitInfo(1), td->Get_TUnitInfo(2), td->Get_TUnitInfo(3)};
  for (const TUnitInfoData* hero : heroes) ASSERT_NE(hero, nullptr);
  auto* box = dynamic_cast<Msg_LevelUp_UnitUnlock*>(f.game.Ui().Set_MsgBox(
      PopupName::Msg_LevelUp_UnitUnlock, [this](int result, PopupBase*) { results.push_back(result); }, {heroes}));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(f.Settle());
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    EXPECT_EQ(box->UnitName->text, heroes[static_cast<std::size_t>(press)]->GetName(*td));
    // Checked before each press, the third included, so the callback cannot have come while a hero
    // was still waiting to be seen.
    EXPECT_TRUE(results.empty());
    // The tap goes through the button on screen, which also proves that it can be reached.
    f.Tap(f.game.engine.Find("UIMng/MsgBox/Msg_LevelUp_UnitUnlock/Frame/BtnNext"));
    f.game.StepFrames(2);
  }
  ASSERT_TRUE(f.game.StepUntil([&] { return !results.empty(); }, 120));
  EXPECT_EQ(results, (std::vector<int>{1}));
}

}  // namespace
}  // namespace bunker_test
