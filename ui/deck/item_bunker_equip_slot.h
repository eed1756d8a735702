#pragma once
// One equipment position of the bunker as the deck page draws it: the piece the deck wears and,
// under it, the chip sockets. A socket shows a lock while closed (even when the deck still lists
// a chip for it), the chip's gem in its grade colour while open and filled, nothing while open
// and empty; sockets beyond the positions' socket list or the deck's chip list are hidden.
#include <cstdint>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "ui/items/item_info.h"
#include "user/records/u_bunker.h"

class Item_Bunker_EquipSlot_Chip : public ObjMng {
  BUNKER_COMPONENT(Item_Bunker_EquipSlot_Chip)
public:
  int Type = 0;                         ///< read by none of the socket's steps
  engine::Object* Lock = nullptr;       ///< the closed socket
  engine::ui::Image* Equip = nullptr;   ///< the gem of a set chip
  engine::Object* Particle = nullptr;   ///< played when a chip is set

  static void DescribeFields(auto& f) {
    f.Field("Type", &Item_Bunker_EquipSlot_Chip::Type);
    f.Field("Lock", &Item_Bunker_EquipSlot_Chip::Lock);
    f.Field("Equip", &Item_Bunker_EquipSlot_Chip::Equip);
    f.Field("Particle", &Item_Bunker_EquipSlot_Chip::Particle);
  }

  /// The chip set in the socket (0 or less: none) and whether the socket is open.
  void SetData(int32_t ChipIdx, bool IsOpen);
  /// Plays the set effect, when there is one.
  void PlayEquipEff();
  int32_t ChipIdx() const { return m_ChipIdx; }
  bool IsOpen() const { return m_IsOpen; }
  /// How many times the set effect played.
  int EquipEffCount() const { return m_EffCount; }

private:
  int32_t m_ChipIdx = 0;
  bool m_IsOpen = false;
  int m_EffCount = 0;
};

/// Fills socket views with the chips `deck` sets on position `equip`: a view shows only below both
/// the positions' socket list and the chip list, open or locked as the socket is. Answers the
/// chip list.
std::vector<int32_t> FillChipSockets(const std::vector<Item_Bunker_EquipSlot_Chip*>& sockets, UDeck& deck,
                                     const UEquip& equip);

class Item_Bunker_EquipSlot : public ObjMng {
  BUNKER_COMPONENT(Item_Bunker_EquipSlot)
public:
  Item_Info_Equip* Info = nullptr;                  ///< the piece the deck wears
  std::vector<Item_Bunker_EquipSlot_Chip*> Chips;  ///< the socket views, left to right

  static void DescribeFields(auto& f) {
    f.Field("Info", &Item_Bunker_EquipSlot::Info);
    f.Field("Chips", &Item_Bunker_EquipSlot::Chips);
    f.Method("OnClick", &Item_Bunker_EquipSlot::OnClick);
  }

  /// Fills the slot with position `equip` as `deck` dresses it.
  void SetData(UDeck& deck, const UEquip& equip);
  /// Socket view `idx`, or none beyond the last.
  Item_Bunker_EquipSlot_Chip* GetChip(int idx) const;
  /// The slot's touch belongs to the screen that shows it.
  void OnClick() {}
  const UEquip& Data() const { return m_Data; }
  const std::vector<int32_t>& ChipIdxs() const { return m_ChipIdxs; }

private:
  UEquip m_Data;
  std::vector<int32_t> m_ChipIdxs;
};
