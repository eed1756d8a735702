#pragma once
// The odds behind an equipment piece's option refine: how many lines a refine gives (one or two,
// by the tier's extra chance), the change rules, the value rise (the tier's growth range) and the
// options a change can give with their share of the draw table. Each group is a list of two-text
// rows; a group the layout lacks is skipped.
#include <string>
#include <utility>
#include <vector>

#include "ui/boxes/msg_box_base.h"
#include "ui/scroll_view_item_controller.h"

class TItemInfoData;
class ToolData;

class Msg_Lobby_Deck_EquipOption_Prob : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Deck_EquipOption_Prob)
public:
  using Rows = std::vector<std::pair<std::string, std::string>>;
  static constexpr int kUiLineCount = 170051;
  static constexpr int kUiValueRise = 170058;
  static constexpr int kUiValueRange = 170059;

  ScrollRect_ViewItemController* ChangeCntScroll = nullptr;
  ScrollRect_ViewItemController* ChangeSystemScroll = nullptr;
  ScrollRect_ViewItemController* ChangeValueScroll = nullptr;
  ScrollRect_ViewItemController* ChangeOptionScroll = nullptr;
  std::string Template = "Item/Unit/Item_Before_AfterText";
  int _valueAfterMinSize = 25;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("ChangeCntScroll", &Msg_Lobby_Deck_EquipOption_Prob::ChangeCntScroll);
    f.Field("ChangeSystemScroll", &Msg_Lobby_Deck_EquipOption_Prob::ChangeSystemScroll);
    f.Field("ChangeValueScroll", &Msg_Lobby_Deck_EquipOption_Prob::ChangeValueScroll);
    f.Field("ChangeOptionScroll", &Msg_Lobby_Deck_EquipOption_Prob::ChangeOptionScroll);
    f.Field("Template", &Msg_Lobby_Deck_EquipOption_Prob::Template);
    f.Field("_valueAfterMinSize", &Msg_Lobby_Deck_EquipOption_Prob::_valueAfterMinSize);
  }

  /// Argument: [0] the piece's item record (const TItemInfoData*).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// The UI text of `key` with `args` when the table has it; else `fallback` with them.
  static std::string GetStr(const ToolData& td, int key, const std::string& fallback, const std::vector<std::string>& args = {});
  /// The line-count, rule and value rows of a piece (no value row without its tier).
  static Rows CountRows(const ToolData& td, const TItemInfoData& item);
  static Rows SystemRows(const ToolData& td);
  static Rows ValueRows(const ToolData& td, const TItemInfoData& item);

  const Rows& CntList() const { return _cntList; }
  const Rows& SystemList() const { return _systemList; }
  const Rows& ValueList() const { return _valueList; }
  const Rows& OptionList() const { return _optionList; }

private:
  void SetScroll(ScrollRect_ViewItemController* scroll, const Rows& rows, bool& bound, bool valueStyle);

  Rows _cntList, _systemList, _valueList, _optionList;
  bool _cntBound = false, _systemBound = false, _valueBound = false, _optionBound = false;
};
