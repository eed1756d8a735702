#pragma once
// The box that shows the cards a hero's (or the bunker's) new level has unlocked, one face per
// card, active skills left out.
#include <map>
#include <string>
#include <vector>

#include "tables/table_enums_battle.h"
#include "ui/boxes/msg_box_base.h"

class Item_Unit_CardInfo_CardList;

class Msg_Unlock_Card : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Unlock_Card)
public:
  /// Face templates by card type; a type without one takes the Normal face.
  std::map<ECardType, std::string> Cards{{ECardType::Normal, "Item/Unit/Item_Unit_CardInfo_CardList_Normal"}};
  engine::Object* _parent = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Cards", &Msg_Unlock_Card::Cards);
    f.Field("_parent", &Msg_Unlock_Card::_parent);
  }

  /// Arguments: [hero index] (0: the bunker).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  const std::vector<Item_Unit_CardInfo_CardList*>& Faces() const { return m_Faces; }

private:
  std::vector<Item_Unit_CardInfo_CardList*> m_Faces;
};
