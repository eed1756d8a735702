#pragma once
// The battle's merge card box: a hero's merge cards grouped by the partner hero they combine with.
// A row of partners picks one; the box shows both heroes with their rank in this battle and the
// rank each needs, the card they make and whether the player already holds it. A hero without
// merge cards shows an empty box.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/item_unit_card_info_list.h"
#include "ui/scroll_view_item_controller.h"

class BattleScreenHost;
class TCardInfoData;

class Msg_Battle_MixInfo : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Battle_MixInfo)
public:
  static constexpr int kUiNotHeld = 8116;
  static constexpr int kUiHeld = 8117;

  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Template = "Item/Battle/Item_MixInfo_List";
  Item_Unit_CardInfo_CardList_OnlyUnit* FirstCard = nullptr;
  Item_Unit_CardInfo_CardList_OnlyUnit* SecondCard = nullptr;
  engine::ui::Text* NeedRank1 = nullptr;
  engine::ui::Text* NeedRank2 = nullptr;
  Item_Unit_CardInfo_CardList* ResultCard = nullptr;
  engine::ui::Text* GetText = nullptr;
  engine::Object* CardSet = nullptr;  ///< the block of both heroes and the card; hidden without a card

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Scroll", &Msg_Battle_MixInfo::Scroll);
    f.Field("Template", &Msg_Battle_MixInfo::Template);
    f.Field("FirstCard", &Msg_Battle_MixInfo::FirstCard);
    f.Field("SecondCard", &Msg_Battle_MixInfo::SecondCard);
    f.Field("NeedRank1", &Msg_Battle_MixInfo::NeedRank1);
    f.Field("NeedRank2", &Msg_Battle_MixInfo::NeedRank2);
    f.Field("ResultCard", &Msg_Battle_MixInfo::ResultCard);
    f.Field("GetText", &Msg_Battle_MixInfo::GetText);
    f.Field("CardSet", &Msg_Battle_MixInfo::CardSet);
  }

  /// Arguments: [0] the hero's unit index (int), [1] the battle (std::shared_ptr<BattleScreenHost>).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// A partner row's press.
  void UnitChangeCB(int unit);

  const std::vector<int>& UnitList() const { return _unitList; }
  int CurrentUnit() const { return _currentUnit; }
  /// The card shown, or none.
  const TCardInfoData* CurrentCard() const;
  /// (unit, rank) of the first two hero entries of a card's tree, as far as it has them.
  static std::vector<std::pair<int, int>> Heroes(const TCardInfoData& card);

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  std::vector<int> _unitList;
  std::map<int, std::vector<const TCardInfoData*>> _mixCards;
  int _currentUnit = -1;
  int _currentCardPos = 0;
  std::shared_ptr<BattleScreenHost> _mng;
  bool _bound = false;
};
