#pragma once
// Two boxes of the deck's chips, each a list of two-text rows: the odds of a chip's option
// change (every chip the change can give and its share of the draw table's weight, "0.000#%",
// 0 when the table weighs nothing), and the figures of the chips the deck in use wears (each
// chip's description).
#include <string>
#include <utility>
#include <vector>

#include "ui/boxes/msg_box_base.h"
#include "ui/scroll_view_item_controller.h"

class Item_Before_AfterText;

/// What both boxes share: a list of (left, right) rows shown by Item_Before_AfterText elements.
class Msg_Lobby_Deck_RowList : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Deck_RowList)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Template = "Item/Unit/Item_Before_AfterText";

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Scroll", &Msg_Lobby_Deck_RowList::Scroll);
    f.Field("Template", &Msg_Lobby_Deck_RowList::Template);
  }

  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  const std::vector<std::pair<std::string, std::string>>& Rows() const { return m_Rows; }
  /// Shows row `offset` of `rows` on a list element (hidden past the rows); `afterMinSize` > 0
  /// gives the right text that smallest size without wrapping.
  static engine::Object* FillRow(const std::vector<std::pair<std::string, std::string>>& rows, engine::Object* view,
                                 int offset, int afterMinSize = 0);

protected:
  /// Shows `rows` from the first line.
  void SetRows(std::vector<std::pair<std::string, std::string>> rows);

private:
  std::vector<std::pair<std::string, std::string>> m_Rows;
  bool m_Bound = false;
};

class Msg_Lobby_Deck_ChipOpChange_Prob : public Msg_Lobby_Deck_RowList {
  BUNKER_COMPONENT(Msg_Lobby_Deck_ChipOpChange_Prob)
public:
  static void DescribeFields(auto& f) { Msg_Lobby_Deck_RowList::DescribeFields(f); }
  /// Argument: [0] the chip's item record (const TItemInfoData*).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  float TotalProb() const { return _totalProb; }

private:
  float _totalProb = 0;
};

class Msg_Lobby_Deck_ChipStat : public Msg_Lobby_Deck_RowList {
  BUNKER_COMPONENT(Msg_Lobby_Deck_ChipStat)
public:
  static void DescribeFields(auto& f) { Msg_Lobby_Deck_RowList::DescribeFields(f); }
  /// No arguments.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  const std::vector<int32_t>& ChipList() const { return _chipList; }

private:
  std::vector<int32_t> _chipList;
};
