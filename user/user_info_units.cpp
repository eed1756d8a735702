// Heroes and skins of the player state: skin-skill options, the hero red dots and the skin
// unlock or level-up.
#include "user/user_info.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "engine/core/log.h"

const TItemOptionInfoData* UserInfo::GetUnitSkinSkill_Option(int slotIdx) const {
  // The range is checked on the signed index, before the cast below: a negative slot cast to
  // size_t would become a huge index.
  if (m_tdata == nullptr || slotIdx < 0 || slotIdx >= static_cast<int>(UnitSkinSkill.size())) return nullptr;
  const TSkinInfoData* skin = m_tdata->Get_TSkinInfo(UnitSkinSkill[static_cast<std::size_t>(slotIdx)]);
  if (skin == nullptr) return nullptr;
  const std::vector<const TItemOptionInfoData*> options = skin->GetItemOption_SkinSkill(*m_tdata);
  return options.empty() ? nullptr : options.front();
}

bool UserInfo::IsUnitUpgradeAlram() const {
  return std::any_of(Units.begin(), Units.end(), [this](const auto& entry) { return entry.second.IsUpgradeAlram(*this); });
}

bool UserInfo::IsUnitSkinAlram() const {
  return std::any_of(Units.begin(), Units.end(), [this](const auto& entry) { return entry.second.IsSkinAlram(*this); });
}

// Index 0 is open without an entry in Skin; any other index is open once it has an entry, whatever
// level is stored there.
bool UserInfo::IsOpenSkin(int32_t idx) const { return idx == 0 || Skin.count(idx) > 0; }

// A missing entry starts from zero, so the first call also opens the skin, at level 1.
void UserInfo::AddSkinLv(int32_t idx) { ++Skin[idx]; }

void UserInfo::Skin_LVUP(int32_t idx, std::function<void(int)> CB) {
  const TSkinInfoData* skin = m_tdata ? m_tdata->Get_TSkinInfo(idx) : nullptr;
  if (skin == nullptr) {
    engine::Log::Warn("[User] skin {} not in the skin table, nothing sent", idx);
    return;
  }
  const TUpgrade_SkinData* up = m_tdata->Get_TUpgrade_Skin(skin->Grade, GetSkinLV(idx));
  // The price row depends on the skin's grade and current level; with no row for that pair, paid
  // stays false and CB gets ERROR_SKIN_ITEM.
  bool paid = up != nullptr && GetItemCnt(skin->UpgradeItem) >= up->Price;
  if (!paid && up != nullptr)
    if (const std::optional<PriceInfo> second = up->GetPrice2(skin->Type)) paid = GetItemCnt(second->Value) >= second->Cnt;
  if (!paid) {
    if (CB) CB(ERROR_SKIN_ITEM);
    return;
  }
  const auto& send = IsOpenSkin(idx) ? m_hooks.SendSkinLvUp : m_hooks.SendSkinUnlock;
  // No item is deducted and no level raised here; CB moves into the request and must not be used
  // afterwards.
  if (send) send(idx, std::move(CB));
}
