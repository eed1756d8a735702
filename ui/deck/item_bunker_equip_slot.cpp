/*
 * Draws one equipment position: its piece and the chip sockets under it. The slot keeps its own
 * copy of the position, fills the piece's view, then has FillChipSockets pair socket view i with
 * chip i of the deck's list. The chip list it answers is stored beside the copy, so both tell the
 * state at the last SetData and do not follow later changes of the deck.
 */
#include "ui/deck/item_bunker_equip_slot.h"

#include "battle/values/game_value.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/records/u_deck_views.h"
#include "user/user_info.h"

void Item_Bunker_EquipSlot_Chip::SetData(int32_t ChipIdx, bool IsOpen) {
  m_ChipIdx = ChipIdx;
  m_IsOpen = IsOpen;
  ItemLook::Show(Lock, !IsOpen);
  const TItemInfoData* record = IsOpen && ChipIdx > 0 ? ItemLook::Record(ChipIdx) : nullptr;
  // The gem depends on the index alone: a chip without a table row still shows, in the colour the
  // image already had.
  ItemLook::Show(Equip, IsOpen && ChipIdx > 0);
  if (record != nullptr && Equip != nullptr)
    if (const ToolData* td = TDATA()) {
      const Color c = GameValue::GetItemGradeColor(*td, record->Grade);
      Equip->color = {c.r, c.g, c.b, c.a};
    }
}

void Item_Bunker_EquipSlot_Chip::PlayEquipEff() {
  if (Particle == nullptr) return;
  ++m_EffCount;
  Particle->SetActive(true);
  if (auto* ps = Particle->GetComponent<engine::render::ParticleSystemComponent>()) ps->Restart();
}

std::vector<int32_t> FillChipSockets(const std::vector<Item_Bunker_EquipSlot_Chip*>& sockets, UDeck& deck,
                                     const UEquip& equip) {
  std::vector<int32_t> chips = deck.GetChips(equip.Pos);
  const UserInfo* user = ObjMng::USER();
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    Item_Bunker_EquipSlot_Chip* socket = sockets[i];
    if (socket == nullptr) continue;
    // With five views, four positions in the socket list and three chips, views 0 to 2 show and
    // views 3 and 4 are hidden.
    const bool shown = i < UEquipSockets::ChipSlotOpen.size() && i < chips.size();
    socket->GetObject()->SetActive(shown);
    if (shown) socket->SetData(chips[i], user != nullptr && UEquipSockets::IsOpenChip(equip, *user, static_cast<int>(i)));
  }
  return chips;
}

void Item_Bunker_EquipSlot::SetData(UDeck& deck, const UEquip& equip) {
  m_Data = equip;
  if (Info != nullptr) Info->SetData(deck, equip);
  m_ChipIdxs = FillChipSockets(Chips, deck, m_Data);
}

Item_Bunker_EquipSlot_Chip* Item_Bunker_EquipSlot::GetChip(int idx) const {
  return idx >= 0 && idx < static_cast<int>(Chips.size()) ? Chips[static_cast<std::size_t>(idx)] : nullptr;
}
