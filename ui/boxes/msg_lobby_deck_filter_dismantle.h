#pragma once
// The dismantle page's filter box: which grades ({-1} for all) and up to which tier (a row of
// 22, row r keeping tiers 21 - r and below; -1 for all) the page lists. The box works on copies;
// the page takes them back only when it closes with yes. The grade rows follow the deck filter's
// rule; a tier row is chosen by any press (it and the rows below it show on), and the all toggles
// cannot be pressed while on.
#include <set>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "ui/boxes/msg_lobby_deck_filter.h"

class Msg_Lobby_Deck_Filter_Dismantle : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Deck_Filter_Dismantle)
public:
  static constexpr int FILTER_ALL = -1;
  /// Tier rows: tiers 21 down to 0.
  static constexpr int kTierRows = 22;
  static constexpr int kUiTier = 90001;

  engine::ui::Toggle* GradeAllFillter = nullptr;
  std::vector<Item_Deck_Fillter_List*> GradeList;  ///< row i: grade i
  engine::ui::Toggle* TierAllFillter = nullptr;
  ScrollRect_ViewItemController* TierScroll = nullptr;
  std::string TierTemplate = "Item/Deck/Item_Deck_Fillter_List";

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("GradeAllFillter", &Msg_Lobby_Deck_Filter_Dismantle::GradeAllFillter);
    f.Field("GradeList", &Msg_Lobby_Deck_Filter_Dismantle::GradeList);
    f.Field("TierAllFillter", &Msg_Lobby_Deck_Filter_Dismantle::TierAllFillter);
    f.Field("TierScroll", &Msg_Lobby_Deck_Filter_Dismantle::TierScroll);
    f.Field("TierTemplate", &Msg_Lobby_Deck_Filter_Dismantle::TierTemplate);
    f.Method("OnClick_Reset", &Msg_Lobby_Deck_Filter_Dismantle::OnClick_Reset);
  }

  /// Arguments: [0] the grade set (std::set<int>), [1] the tier row (int).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void GradeToggle(int grade, bool on);
  void TierToggle(int row, bool on);
  void OnClick_AllGrade();
  void OnClick_AllTier();
  void OnClick_Reset();
  static bool IsAll(const std::set<int>& set) { return set.contains(FILTER_ALL); }
  static bool IsAll(int idx) { return idx == FILTER_ALL; }
  /// Whether an item of `grade` and `tier` passes the filter.
  static bool Keeps(const std::set<int>& grades, int tierIdx, int grade, int tier);

  std::set<int> gradeFillter{FILTER_ALL};
  int tierFillterIdx = FILTER_ALL;

protected:
  void Awake() override;

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  std::vector<Item_Deck_Fillter_List*> TierRows() const;
  engine::Ref<Item_Deck_Fillter_List> _selectTier;
  bool _listBound = false;
};
