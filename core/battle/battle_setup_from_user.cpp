/*
 * Flattens the player's live records into one plain BattleSetupInput: account and bunker values
 * first, then the six equipment positions of the deck, the owned skins and the heroes.
 */
#include "core/battle/battle_setup_from_user.h"

#include <utility>

#include "user/records/u_item.h"
#include "user/user_info.h"

BattleSetupInput BattleSetupFromUser(UserInfo& user) {
  BattleSetupInput in;
  in.UserNo = user.UserNo;
  in.LV = user.LV;
  in.BunkerLV = user.Bunker.LV;
  const auto skin = user.Bunker.Skin.find(ESkinType::Bunker);
  in.BunkerSkin = skin != user.Bunker.Skin.end() ? skin->second : 0;
  in.ShieldLV = user.Shield.LV;
  in.ShieldSkillLv = user.Shield.SkillLv;
  // The battle answers the shield's lock as the lobby does at the moment it starts.
  in.ShieldOpen = !user.IsLockContent(EContentType::HQ_Shield_Upgrade);
  UDeck& deck = user.GetDeckInfo(-1);
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    // Pushed before the equipment check, so ChipSlots has six entries and position p sits at index
    // p - 1, while Equip leaves out positions with nothing equipped.
    in.ChipSlots.push_back(deck.GetChips(pos));
    const auto [itemIdx, seq] = deck.GetEquipment(pos);
    if (itemIdx <= 0) continue;
    BattleSetupInput::EquipSlot slot;
    slot.Slot = pos;
    slot.ItemIdx = itemIdx;
    // A slot with no sequence number, or whose record is not a UItem_Equip, still goes along, only
    // with an empty option list.
    if (seq > 0) {
      if (const auto* piece = dynamic_cast<const UItem_Equip*>(&user.GetItem_SEQ(itemIdx, seq))) {
        for (const auto& [index, option] : piece->CurrentOptions) slot.Options.push_back(option);
      }
    }
    in.Equip.push_back(std::move(slot));
  }
  for (const auto& [idx, lv] : user.Skin) in.OwnedSkins[idx] = lv;
  for (std::size_t i = 0; i < in.UnitSkinSkill.size(); ++i) in.UnitSkinSkill[i] = user.UnitSkinSkill[i];
  for (const auto& [idx, unit] : user.Units) {
    // A locked hero (level 0) does not come along.
    if (unit.LV <= 0) continue;
    in.Units[idx] = BattleSetupInput::Unit{idx, unit.LV, 0, unit.Skin};
  }
  return in;
}
