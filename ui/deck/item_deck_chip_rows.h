#pragma once
// Rows of the deck's popups that show one chip socket of an equipment position of the deck in
// use: the chip set in it, an empty socket to choose, or a closed socket with the price of the
// shop row that opens it. Item_Deck_ChipEquip_List is a socket of the chip-equip popup (a tap on
// an open socket reports it); Item_Deck_EquipDetail_List is a row of the equipment detail popup,
// either a socket (with a take-off button and the unlock) or a plain stat line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/text.h"
#include "tables/table_enums_items.h"

class Item_Info_Icon;

/// The parts of a socket's look: the shown chip, the closed socket, the empty socket.
struct ChipSocketLook {
  engine::Object* InfoObj = nullptr;
  engine::Object* LockObj = nullptr;
  engine::Object* NoEquipObj = nullptr;
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* PriceText = nullptr;
};

namespace ChipSocketRows {
/// Shows socket `slot` of position `pos` of the deck in use; true when the socket is closed.
bool Show(const ChipSocketLook& look, EEquipType pos, int slot);
/// Buys the shop row that opens socket `slot` of `pos`; `done` runs on every answer (after the
/// notice of a bought socket).
void BuySocket(EEquipType pos, int slot, std::function<void()> done);
/// The lock picture of a deck popup: [1] for a locked item, [0] otherwise (empty when missing).
const std::string& LockPicture(const std::vector<std::string>& images, bool locked);
}  // namespace ChipSocketRows

class Item_Deck_ChipEquip_List : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_ChipEquip_List)
public:
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* PriceText = nullptr;
  engine::Object* InfoObj = nullptr;
  engine::Object* LockObj = nullptr;
  engine::Object* NoEquipObj = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Deck_ChipEquip_List::Icon);
    f.Field("Desc", &Item_Deck_ChipEquip_List::Desc);
    f.Field("PriceText", &Item_Deck_ChipEquip_List::PriceText);
    f.Field("InfoObj", &Item_Deck_ChipEquip_List::InfoObj);
    f.Field("LockObj", &Item_Deck_ChipEquip_List::LockObj);
    f.Field("NoEquipObj", &Item_Deck_ChipEquip_List::NoEquipObj);
    f.Method("OnClick_BG", &Item_Deck_ChipEquip_List::OnClick_BG);
    f.Method("OnClick_SlotBuy", &Item_Deck_ChipEquip_List::OnClick_SlotBuy);
  }

  /// Socket `idx` of `pos`; `cb` hears a tap on it while it is open.
  void SetData(EEquipType pos, int idx, std::function<void(int)> cb);
  void Refresh();
  void OnClick_BG();
  /// Buys the closed socket (after the tutorial's touch check).
  void OnClick_SlotBuy();
  bool IsLock() const { return _isLock; }

private:
  ChipSocketLook Look() const { return {InfoObj, LockObj, NoEquipObj, Icon, Desc, PriceText}; }

  EEquipType _equipPos = EEquipType::None;
  int _idx = 0;
  bool _isLock = false;
  std::function<void(int)> ClickCB;
};

class Item_Deck_EquipDetail_List : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_EquipDetail_List)
public:
  engine::Object* ChipStat = nullptr;
  engine::Object* EquipStat = nullptr;
  engine::Object* InfoObj = nullptr;
  engine::Object* LockObj = nullptr;
  engine::Object* NoEquipObj = nullptr;
  Item_Info_Icon* ChipIcon = nullptr;
  engine::ui::Text* ChipDesc = nullptr;
  engine::ui::Text* UnlockDesc = nullptr;
  engine::ui::Text* EquipTitle = nullptr;
  engine::ui::Text* EquipValue = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("ChipStat", &Item_Deck_EquipDetail_List::ChipStat);
    f.Field("EquipStat", &Item_Deck_EquipDetail_List::EquipStat);
    f.Field("InfoObj", &Item_Deck_EquipDetail_List::InfoObj);
    f.Field("LockObj", &Item_Deck_EquipDetail_List::LockObj);
    f.Field("NoEquipObj", &Item_Deck_EquipDetail_List::NoEquipObj);
    f.Field("ChipIcon", &Item_Deck_EquipDetail_List::ChipIcon);
    f.Field("ChipDesc", &Item_Deck_EquipDetail_List::ChipDesc);
    f.Field("UnlockDesc", &Item_Deck_EquipDetail_List::UnlockDesc);
    f.Field("EquipTitle", &Item_Deck_EquipDetail_List::EquipTitle);
    f.Field("EquipValue", &Item_Deck_EquipDetail_List::EquipValue);
    f.Method("OnClick_ChipUnEquip", &Item_Deck_EquipDetail_List::OnClick_ChipUnEquip);
    f.Method("OnClick_SlotUnlock", &Item_Deck_EquipDetail_List::OnClick_SlotUnlock);
  }

  /// A socket row: socket `idx` of `pos`; `cb` hears that the deck changed (a chip taken off).
  void SetData_Chip(EEquipType pos, int idx, std::function<void()> cb);
  /// A stat line.
  void SetData_Equip(const std::string& title, const std::string& value);
  void Refresh();
  /// Takes the socket's chip off on the server.
  void OnClick_ChipUnEquip();
  void OnClick_SlotUnlock();

private:
  ChipSocketLook Look() const { return {InfoObj, LockObj, NoEquipObj, ChipIcon, ChipDesc, UnlockDesc}; }

  EEquipType _pos = EEquipType::None;
  int _idx = 0;
  std::function<void()> _CB;
};
