// The item information box through its template: one detail piece per kind of item, the
// sources of an item and their shortcuts (a tab switch that closes the boxes under it, the
// patrol that keeps them, a locked place's notice, nothing but a close outside the lobby), and
// the odds of a chip box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/obj_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "items_fixture.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "ui/boxes/msg_item_detail_info.h"
#include "ui/items/item_detail.h"
#include "ui/items/item_sources.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/screens/result_reward_list.h"

namespace bunker_test {
namespace {

// Sets the type, index and count and leaves the other fields of RewardInfo at their defaults.
RewardInfo Item(int idx, int cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

// Each test gets a fresh game and an empty results list. There is no SetUp, so a test must call
// f.Enter() itself before it opens a box or reads f.lobby.
struct DetailBox : ::testing::Test {
  ItemsFixture f;
  std::vector<int> results;  // end results of the box, in order

  // Opens the box for a reward and steps the game until it has started. Returns null when the
  // manager gives no box or one of another type, so callers check the pointer before using it.
  Msg_ItemDetail_Info* Open(const RewardInfo& reward, PopupEndCB cb = {}, bool needCnt = false) {
    // A callback passed in replaces the recording one. It has to push to results itself if the
    // test waits on them, as overList does below.
    if (!cb) cb = [this](int result, PopupBase*) { results.push_back(result); };
    MsgBoxBase* box = f.game.Ui().Set_MsgBox(PopupName::Msg_ItemDetail_Info, std::move(cb), {reward, needCnt});
    // EXPECT, not ASSERT: gtest's fatal assertions return without a value and can't be used in a
    // function that returns one. A failed wait is reported and the test goes on.
    EXPECT_TRUE(f.Settle());
    return dynamic_cast<Msg_ItemDetail_Info*>(box);
  }
  /// The source row views the box shows, in order.
  std::vector<Item_Source_List*> SourceRows(Msg_ItemDetail_Info* box) {
    std::vector<Item_Source_List*> rows;
    // A box with no piece, or with a piece of another kind, gives an empty list, not an error.
    auto* piece = dynamic_cast<Item_ItemDetail_Default*>(box->Detail());
    if (piece == nullptr || piece->Scroll == nullptr) return rows;
    for (int slot = 0; slot < piece->Scroll->GetViewCnt(); ++slot) {
      auto* row = piece->Scroll->GetItem<Item_Source_List>(slot);
      // Slots without a row and rows that are switched off are skipped, so tests compare what a
      // player would see.
      if (row != nullptr && row->GetObject()->ActiveSelf()) rows.push_back(row);
    }
    return rows;
  }
  // Finds the first shown row for a content and returns null if there is none. Tests that chain
  // ->GetObject() onto the result depend on that row being in the list.
  Item_Source_List* Row(Msg_ItemDetail_Info* box, EContentType content) {
    for (Item_Source_List* row : SourceRows(box)) {
      if (row->Content() == content) return row;
    }
    return nullptr;
  }
};

TEST_F(DetailBox, EachKindOfItemGetsItsOwnPiece) {
  ASSERT_TRUE(f.Enter());
  struct Case {
    int idx;
    const char* piece;  // component type of the piece, or "" for none
    std::vector<std::string> shows;  // texts the box must show
  };
  // The texts are matched whole, so "50" is not satisfied by a longer text that contains it. An
  // empty list checks the piece type alone.
  const std::vector<Case> cases = {
      {2, "Item_ItemDetail_Default", {"Gold", "Buy in the shop", "Normal stages"}},
      {10002, "Item_ItemDetail_Equip", {"Base power", "50", "Can get 2 extra stats"}},
      {20011, "Item_ItemDetail_Chip", {}},
      {1001, "Item_ItemDetail_Gacha_Chip", {"40.00%", "20.00%"}},
      {1000, "", {}},  // a draw box of other things than chips: no piece
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idx);
    Msg_ItemDetail_Info* box = Open(Item(c.idx, 1));
    ASSERT_NE(box, nullptr);
    // The empty name marks an item without a piece. It is handled first because TypeName() can't
    // be called on the null Detail().
    if (*c.piece == '\0') {
      EXPECT_EQ(box->Detail(), nullptr);
    } else {
      ASSERT_NE(box->Detail(), nullptr);
      EXPECT_STREQ(box->Detail()->TypeName(), c.piece);
    }
    const std::vector<std::string> texts = ItemsFixture::Texts(box->GetObject());
    for (const std::string& want : c.shows) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << "missing \"" << want << "\"";
    }
    // Close the box and wait until it is gone, so that the next case opens its own box with
    // nothing left over from this one.
    box->OnNO();
    f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120);
  }
}

TEST_F(DetailBox, TheCountReadsHeldAgainstNeededInTheColourOfEnough) {
  ASSERT_TRUE(f.Enter());
  // The held count is set before the box opens. With 3 held and 5 needed the text reads "3 / 5",
  // the 3 in the colour for too few.
  ObjMng::USER()->GetItem(2)._Cnt = 3;
  Msg_ItemDetail_Info* box = Open(Item(2, 5), {}, true);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CntText->text, "<color=#ff5a5a>3</color> / 5");
  // Exactly enough counts as enough: 5 of 5 is white, 3 of 5 is not.
  EXPECT_EQ(Msg_ItemDetail_Info::GetColor(5, 5), "ffffff");
  EXPECT_EQ(Msg_ItemDetail_Info::GetColor(3, 5), "ff5a5a");
}

TEST_F(DetailBox, ASourceRowSwitchesTheTabAndClosesTheBoxesUnderItExceptForThePatrol) {
  ASSERT_TRUE(f.Enter());
  // The detail box opened over a reward list, which it closes after a jump.
  PopupBase* list = f.game.Ui().Set_Popup(PopupName::Result_RewardList, {}, {std::vector<RewardInfo>{Item(2, 10)}});
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(f.Settle());
  // Captures by reference, so the callback acts on whatever list points to when the box ends. The
  // later parts of the test reassign list and reuse this callback for the new popup.
  const auto overList = [&](int result, PopupBase*) {
    results.push_back(result);
    GameValue::SourceDefaultCB(result, list);
  };
  Msg_ItemDetail_Info* box = Open(Item(2, 10), overList);
  ASSERT_NE(box, nullptr);
  std::vector<EContentType> shown;
  for (Item_Source_List* row : SourceRows(box)) shown.push_back(row->Content());
  // The order counts as well: vector equality fails if the same rows come in another sequence.
  EXPECT_EQ(shown, (std::vector<EContentType>{EContentType::Menu_Shop, EContentType::Stage_Normal, EContentType::Stage_Elite,
                                              EContentType::ClearReward, EContentType::Patrol}));
  ASSERT_NE(Row(box, EContentType::Stage_Normal), nullptr);
  f.Tap(Row(box, EContentType::Stage_Normal)->GetObject());
  // The tap doesn't have to end the box in the same frame, so the test steps until the callback
  // has recorded a result.
  ASSERT_TRUE(f.game.StepUntil([&] { return !results.empty(); }, 120));
  EXPECT_EQ(results.back(), static_cast<int>(EContentType::Stage_Normal));
  EXPECT_EQ(f.lobby->GetState(), MAIN_Play::MenuItem::Battle);  // already there: the page only takes the data
  EXPECT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetLastPopup() == nullptr; }, 120));  // the list went too

  // From the shop row: the tab changes.
  list = f.game.Ui().Set_Popup(PopupName::Result_RewardList, {}, {std::vector<RewardInfo>{Item(2, 10)}});
  ASSERT_TRUE(f.Settle());
  box = Open(Item(2, 10), overList);
  // Checks the starting tab, so that finding Shop afterwards can only come from the tap.
  ASSERT_EQ(f.lobby->GetState(), MAIN_Play::MenuItem::Battle);
  f.Tap(Row(box, EContentType::Menu_Shop)->GetObject());
  // results still holds the entry from the first jump and would end a wait at once, so this part
  // waits for the popup to go instead.
  ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetLastPopup() == nullptr; }, 120));
  EXPECT_EQ(f.lobby->GetState(), MAIN_Play::MenuItem::Shop);

  // The patrol (its popup, or its lock notice for a new player) opens over the caller, which stays.
  f.lobby->StateChange(MAIN_Play::MenuItem::Battle);
  list = f.game.Ui().Set_Popup(PopupName::Result_RewardList, {}, {std::vector<RewardInfo>{Item(2, 10)}});
  ASSERT_TRUE(f.Settle());
  box = Open(Item(2, 10), overList);
  // Without this the wait below would pass on the earlier results, before the patrol tap had done
  // anything.
  results.clear();
  f.Tap(Row(box, EContentType::Patrol)->GetObject());
  ASSERT_TRUE(f.game.StepUntil([&] { return !results.empty(); }, 120));
  EXPECT_EQ(results.back(), static_cast<int>(EContentType::Patrol));
  // Gives a late close of the list time to show up. A check right after the result could pass too
  // early.
  f.game.StepFrames(30);
  EXPECT_EQ(f.game.Ui().GetLastPopup(PopupName::Result_RewardList), list);
}

TEST_F(DetailBox, ALockedSourceInTheLobbyClosesTheBoxAndShowsTheLockNotice) {
  ASSERT_TRUE(f.Enter());
  Msg_ItemDetail_Info* box = Open(Item(2, 10));
  ASSERT_NE(box, nullptr);
  // A precondition: the test means something only while the elite stages are locked for this new
  // player.
  ASSERT_TRUE(ObjMng::MAIN()->Notices().IsLockContent(EContentType::Stage_Elite, false));
  f.Tap(Row(box, EContentType::Stage_Elite)->GetObject());
  ASSERT_TRUE(f.game.StepUntil([&] { return !results.empty(); }, 120));
  // The box still ends with the tapped content as its result, although the place can't be entered.
  EXPECT_EQ(results.back(), static_cast<int>(EContentType::Stage_Elite));
  MsgBoxBase* notice = f.game.Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetPopupName(), PopupName::Msg_Notice);
  EXPECT_EQ(notice->GetTitleText(), "Notice");
  EXPECT_EQ(notice->GetMsgText(), "This place is still locked.");
  EXPECT_EQ(f.lobby->GetState(), MAIN_Play::MenuItem::Battle);
}

TEST_F(DetailBox, InABattleASourceRowOnlyClosesTheBox) {
  ASSERT_TRUE(f.Enter());
  Msg_ItemDetail_Info* box = Open(Item(2, 10));
  // Set after Open, so the box and its rows are built in the lobby state and the tap alone is
  // handled in the battle state. The lobby object stays, which lets the last check read its tab.
  f.game.Main().Set_State(MainMng::State::STAGE);  // the box as a battle's reward list opens it
  ASSERT_NE(box, nullptr);
  ASSERT_NE(Row(box, EContentType::Menu_Shop), nullptr) << SourceRows(box).size();
  f.Tap(Row(box, EContentType::Menu_Shop)->GetObject());
  ASSERT_TRUE(f.game.StepUntil([&] { return !results.empty(); }, 120));
  EXPECT_EQ(results.back(), static_cast<int>(EContentType::Menu_Shop));
  // Waits for no message box at all, so a notice left standing in place of the detail box would
  // fail here too.
  EXPECT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }, 120));
  EXPECT_EQ(f.lobby->GetState(), MAIN_Play::MenuItem::Battle);
}

TEST(ItemSources, SourcesByKindAndByItem) {
  ItemsFixture f;
  ASSERT_TRUE(f.Enter());
  using C = EContentType;
  struct Case {
    int idx;
    std::vector<C> sources;
  };
  const std::vector<Case> cases = {
      {2, {C::Menu_Shop, C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol}},  // coins
      {5001, {C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol}},             // hero material
      {7001, {C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol}},             // equipment material
      {1, {C::Stage_Normal, C::Stage_Elite}},                                          // experience
      {1001, {C::Stage_Normal, C::Stage_Elite}},                                       // a box of chips
      {1000, {}},                                                                      // a box of anything else
      {8, {C::Menu_Shop, C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol}},  // own list
      {2011, {C::Equip_Dismantle}},
      {10002, {}},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the printed index tells which item
  // failed.
  for (const Case& c : cases) EXPECT_EQ(GameValue::GetItemSources(Item(c.idx, 1)), c.sources) << c.idx;
  EXPECT_EQ(GameValue::GetSourceData(C::Event).first, 90013);
  EXPECT_FALSE(GameValue::GetSourceData(C::Event).second);
  EXPECT_EQ(GameValue::GetSourceData(C::Patrol).first, 1006);
  EXPECT_TRUE(GameValue::GetSourceData(C::Patrol).second);
}

TEST(ChipBoxOdds, HighestFirstTiesByHigherIndexAndNoOddsReadZero) {
  // Sized once up front, because list below keeps pointers to the elements and growing the vector
  // would leave them dangling.
  std::vector<TGachaData> prizes(4);
  const int probs[] = {2, 5, 3, 5};
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    prizes[i].m_Idx = static_cast<int>(i) + 1;
    prizes[i].m_Prob = probs[i];
  }
  std::vector<const TGachaData*> list;
  for (const TGachaData& p : prizes) list.push_back(&p);
  const auto odds = Item_ItemDetail_Gacha_Chip::Odds(list);
  ASSERT_EQ(odds.size(), 4u);
  // The weights add up to 15: 5/15 is 33.333%, 3/15 is 20.00% and 2/15 is 13.333%. Prizes 2 and 4
  // tie at 5, so 4 comes first. The third decimal is dropped when it is zero.
  const std::vector<std::pair<int, std::string>> want = {{4, "33.333%"}, {2, "33.333%"}, {3, "20.00%"}, {1, "13.333%"}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(odds[i].first->m_Idx, want[i].first) << i;
    EXPECT_EQ(Item_GachaChipProb_List::ProbString(odds[i].second), want[i].second) << i;
  }
  // list points into prizes, so the second call to Odds sees the zeroed weights without being
  // rebuilt.
  for (TGachaData& p : prizes) p.m_Prob = 0;  // nothing can be drawn: 0%, never NaN%
  for (const auto& [prize, prob] : Item_ItemDetail_Gacha_Chip::Odds(list)) {
    EXPECT_EQ(Item_GachaChipProb_List::ProbString(prob), "0.00%");
  }
}

}  // namespace
}  // namespace bunker_test
