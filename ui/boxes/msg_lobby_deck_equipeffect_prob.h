#pragma once
// The odds of an equipment piece's special effect: the star levels an effect can come with (those
// the draw weighs at all), each opening the list of effects of that star with their share of the
// star's weight ("0.0000%", 0 when the star weighs nothing).
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_lobby_deck_chip_boxes.h"
#include "ui/scroll_view_item_controller.h"

class ToolData;

class Msg_Lobby_Deck_EquipEffect_Prob : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Deck_EquipEffect_Prob)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Template = "Item/Deck/Item_Deck_EffectStar_Prob";

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Scroll", &Msg_Lobby_Deck_EquipEffect_Prob::Scroll);
    f.Field("Template", &Msg_Lobby_Deck_EquipEffect_Prob::Template);
  }

  /// No arguments.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// A star row's press: the effects of that star (nothing while the box opens).
  void OnClick_Star(int star);
  /// Stars 0 to the table's top whose total weight is above 0.
  static std::vector<int> Stars(const ToolData& td);
  const std::vector<int>& StarList() const { return _starList; }

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  std::vector<int> _starList;
  bool _bound = false;
};

/// The effects of one star level and their shares.
class Msg_Lobby_Deck_EquipEffect_ProbDetail : public Msg_Lobby_Deck_RowList {
  BUNKER_COMPONENT(Msg_Lobby_Deck_EquipEffect_ProbDetail)
public:
  static constexpr int kUiStarTitle = 170049;
  engine::ui::Text* Title = nullptr;  ///< may be absent

  static void DescribeFields(auto& f) {
    Msg_Lobby_Deck_RowList::DescribeFields(f);
    f.Field("Title", &Msg_Lobby_Deck_EquipEffect_ProbDetail::Title);
  }

  /// Argument: [0] the star (int).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// (effect name, share) of every effect of `star` weighed above 0.
  static std::vector<std::pair<std::string, std::string>> StarRows(const ToolData& td, int star);
};
