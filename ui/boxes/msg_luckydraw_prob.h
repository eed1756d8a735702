#pragma once
// The drop rates of a lucky draw: every prize one draw can end on, a prize of a sub-table
// standing for the sub-table's own prizes, with its share of one draw as a percentage with four
// decimals, rarest first. The shares are those the server draws by.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/gacha_odds.h"
#include "ui/boxes/msg_box_base.h"

/// One row of the drop rates: the prize's icon, its name with its count and its share.
class Item_LuckyDraw_Prob_List : public ObjMng {
  BUNKER_COMPONENT(Item_LuckyDraw_Prob_List)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* PercentText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_LuckyDraw_Prob_List::Icon);
    f.Field("NameText", &Item_LuckyDraw_Prob_List::NameText);
    f.Field("PercentText", &Item_LuckyDraw_Prob_List::PercentText);
  }

  void SetData(const GachaShare& share);
};

class Msg_LuckyDraw_Prob : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LuckyDraw_Prob)
public:
  /// Where the rows go, one per prize, made from "Item/LuckyDraw/Item_LuckyDraw_Prob_List".
  engine::Object* Content = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Content", &Msg_LuckyDraw_Prob::Content);
  }

  /// Arguments: [the event] (as the introduction box takes it).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;

  /// The prizes of `group` by share, rarest first (equal shares keep table order).
  static std::vector<GachaShare> Shares(const ToolData& td, const TGachaGroupData& group);

  const std::vector<GachaShare>& GetList() const { return _list; }
  const std::vector<Item_LuckyDraw_Prob_List*>& GetRows() const { return m_Rows; }

private:
  std::vector<GachaShare> _list;
  std::vector<Item_LuckyDraw_Prob_List*> m_Rows;
};
