#pragma once
// The card overview of a hero or the bunker: its name and level, then a row per card rank from
// rank 0 to the highest, each with that rank's faces. A face opens the card's information box;
// its buff word does nothing here.
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "ui/popup_base.h"

class Item_Unit_CardInfo_List;

class Lobby_Unit_AllCardInfo : public PopupBase {
  BUNKER_COMPONENT(Lobby_Unit_AllCardInfo)
public:
  engine::ui::Text* UnitName = nullptr;
  engine::Object* ListParent = nullptr;
  std::string ListObj = "Item/Unit/Item_Unit_CardInfo_List";
  engine::Object* BuffDescTrm = nullptr;
  engine::ui::Text* BuffTitle = nullptr;
  engine::ui::Text* BuffDesc = nullptr;
  engine::Object* BuffDescBG = nullptr;

  static constexpr int kUiNameLevel = 3006;  // {0} Lv.{1}

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("UnitName", &Lobby_Unit_AllCardInfo::UnitName);
    f.Field("ListParent", &Lobby_Unit_AllCardInfo::ListParent);
    f.Field("ListObj", &Lobby_Unit_AllCardInfo::ListObj);
    f.Field("BuffDescTrm", &Lobby_Unit_AllCardInfo::BuffDescTrm);
    f.Field("BuffTitle", &Lobby_Unit_AllCardInfo::BuffTitle);
    f.Field("BuffDesc", &Lobby_Unit_AllCardInfo::BuffDesc);
    f.Field("BuffDescBG", &Lobby_Unit_AllCardInfo::BuffDescBG);
    f.Method("OnClick_BuffBG", &Lobby_Unit_AllCardInfo::OnClick_BuffBG);
  }

  /// Arguments: [hero index] (0: the bunker).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnClick_BuffBG();
  const std::vector<Item_Unit_CardInfo_List*>& Rows() const { return m_Rows; }

private:
  std::vector<Item_Unit_CardInfo_List*> m_Rows;
};
