// The dismantle filter box through its real layout: grade rows that leave and return to all, the
// 22 tier rows (row r keeps tiers 21 - r and below; any press chooses a row, which then cannot be
// pressed, and the rows below it show on), the all toggles locked while on, reset, and the
// caller's filter taken back only on yes.
#include "tests/ui/deck/deck_path_fixture.h"

#include "battle/values/game_value.h"
#include "ui/boxes/msg_lobby_deck_filter_dismantle.h"

namespace {

using namespace deck_test;
using Box = Msg_Lobby_Deck_Filter_Dismantle;

// Opens the filter box with a starting filter and records how it was answered. The callback stores
// the result code in every case but copies the filter out only for 1, so a test can tell a
// confirmed filter from a cancelled one by looking at grades_ and tier_. Those two keep their
// values from one Open to the next, while result_ is reset.
class DismantleFilter : public DeckPathTest {
protected:
  Box* Open(std::set<int> grades, int tier) {
    // Cleared first, so that waiting for an answer cannot be satisfied by the previous box's
    // result.
    result_ = kNoResult;
    game_->Ui().Set_MsgBox(PopupName::Msg_Lobby_Deck_Filter_Dismantle,
                           [this](int r, PopupBase* p) {
                             result_ = r;
                             if (const auto* b = dynamic_cast<const Box*>(p); b != nullptr && r == 1) {
                               grades_ = b->gradeFillter;
                               tier_ = b->tierFillterIdx;
                             }
                           },
                           {std::any(grades), std::any(tier)});
    Box* box = nullptr;
    // The box has to exist and have finished starting; taps sent earlier could miss its rows.
    EXPECT_TRUE(StepUntil([&] {
      box = dynamic_cast<Box*>(game_->Ui().GetMsgBox());
      return box != nullptr && box->IsStart();
    }));
    game_->StepFrames(2);
    return box;
  }
  const std::string kPath = "UIMng/MsgBox/Msg_Lobby_Deck_Filter_Dismantle/Frame/";
  int result_ = kNoResult;
  std::set<int> grades_{-1};
  int tier_ = -1;
};

TEST_F(DismantleFilter, KeepsAnItemByGradeSetAndTierRow) {
  struct Case {
    std::set<int> grades;
    int tierIdx, grade, tier;
    bool kept;
  };
  // In the grade set -1 stands for all grades, and tier index -1 for all tiers. Row 1 keeps 21 - 1
  // = 20 and below, so tier 21 is dropped and 20 stays; row 21 keeps tier 0 alone.
  const std::vector<Case> cases = {
      {{-1}, -1, 3, 21, true}, {{3}, -1, 3, 5, true},  {{3}, -1, 2, 5, false}, {{-1}, 0, 0, 21, true},
      {{-1}, 1, 0, 21, false}, {{-1}, 1, 0, 20, true}, {{-1}, 21, 0, 0, true}, {{-1}, 21, 0, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Box::Keeps(c.grades, c.tierIdx, c.grade, c.tier), c.kept) << c.tierIdx << " " << c.tier;
}

TEST_F(DismantleFilter, RowsToggleAsTheBoxSaysAndOnlyYesHandsThemBack) {
  Box* box = Open({-1}, -1);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->GradeList.size(), 7u);
  EXPECT_TRUE(box->GradeAllFillter->isOn);
  EXPECT_FALSE(box->GradeAllFillter->interactable);
  EXPECT_FALSE(box->TierAllFillter->interactable);
  EXPECT_EQ(box->TierScroll->m_TotalCnt(), Box::kTierRows);
  const ToolData& td = *ManagerLocator::TDATA();
  const engine::Object* top = game_->engine.Find(kPath + "Tiers/ViewItemPanel/Tier0");
  ASSERT_NE(top, nullptr);
  // The top row carries the highest tier, 21, so row numbers and tiers run in opposite directions.
  EXPECT_EQ(top->GetComponent<Item_Deck_Fillter_List>()->Label->text, GameValue::GetUIString(td, 90001, {21}));

  Tap(kPath + "Grades/Grade3/Row");
  EXPECT_EQ(box->gradeFillter, std::set<int>{3});
  EXPECT_TRUE(box->GradeAllFillter->interactable);
  Tap(kPath + "Grades/Grade3/Row");
  EXPECT_EQ(box->gradeFillter, std::set<int>{-1}) << "the last grade off returns to all";
  Tap(kPath + "Grades/Grade4/Row");

  Tap(kPath + "Tiers/ViewItemPanel/Tier1");
  EXPECT_EQ(box->tierFillterIdx, 1);
  EXPECT_FALSE(box->TierAllFillter->isOn);
  EXPECT_TRUE(box->TierAllFillter->interactable);
  // Looks the row up afresh on each call and gives null if it is not in the scroll at the moment.
  const auto row = [&](int r) {
    const engine::Object* o = game_->engine.Find(kPath + "Tiers/ViewItemPanel/Tier" + std::to_string(r));
    return o != nullptr ? o->GetComponent<Item_Deck_Fillter_List>() : nullptr;
  };
  ASSERT_NE(row(0), nullptr);
  ASSERT_NE(row(2), nullptr);
  // Row 1 was chosen, which means tier 20 and below: row 0, tier 21, goes dark while row 2 stays
  // lit as part of the range.
  EXPECT_FALSE(row(0)->IsOn());
  EXPECT_TRUE(row(1)->IsOn());
  EXPECT_TRUE(row(2)->IsOn());
  EXPECT_FALSE(row(1)->Toggle->interactable) << "the chosen row cannot be pressed";
  Tap(kPath + "Tiers/ViewItemPanel/Tier0");
  EXPECT_EQ(box->tierFillterIdx, 0) << "row 0 is still a tier choice";
  EXPECT_TRUE(row(0)->IsOn());
  EXPECT_TRUE(row(1)->Toggle->interactable);
  EXPECT_FALSE(box->TierAllFillter->isOn);

  Tap(kPath + "BtnNo");
  ASSERT_TRUE(StepUntil([&] { return result_ != kNoResult; }));
  EXPECT_EQ(result_, 0);
  // The box held grade 4 and tier row 0 when No was tapped, so an unchanged {-1} shows that the
  // callback copied nothing.
  EXPECT_EQ(grades_, std::set<int>{-1}) << "cancelled: nothing handed back";

  box = Open({2, 4}, 5);
  ASSERT_NE(box, nullptr);
  // GradeList is indexed by the grade itself: 2 was passed in and is lit, 3 was not.
  EXPECT_TRUE(box->GradeList[2]->IsOn());
  EXPECT_FALSE(box->GradeList[3]->IsOn());
  EXPECT_FALSE(box->TierAllFillter->isOn);
  Tap(kPath + "BtnReset");
  EXPECT_EQ(box->gradeFillter, std::set<int>{-1});
  EXPECT_EQ(box->tierFillterIdx, -1);
  EXPECT_TRUE(box->TierAllFillter->isOn);
  // From "all", pressing a grade replaces the -1 instead of joining it, so yes hands back {1}.
  Tap(kPath + "Grades/Grade1/Row");
  Tap(kPath + "BtnYes");
  ASSERT_TRUE(StepUntil([&] { return result_ != kNoResult; }));
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(grades_, std::set<int>{1});
  EXPECT_EQ(tier_, -1);
}

}  // namespace
