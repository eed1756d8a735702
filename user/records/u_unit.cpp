/*
 * Answers questions about a hero by looking up table rows through its index and level and
 * comparing them with the player's level, items and skin levels. The small table getters feed the
 * other methods, and both upgrade tests pass through IsOpen first. A missing hero row reads as
 * locked, without an icon and with an empty name.
 */
#include "user/records/u_unit.h"

#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"
#include "user/util/utile_class_math.h"

const TUnitInfoData* UUnit::TInfo(const ToolData& td) const { return td.Get_TUnitInfo(Idx); }
const TUpgrade_UnitData* UUnit::TUpgrade(const ToolData& td) const { return td.Get_TUpgrade_Unit(LV); }
const TItemInfoData* UUnit::TUpItem(const ToolData& td) const {
  return td.Get_TItemInfo_Upgrade(EItemType::UnitUP, Idx);
}
const TUnitStatData* UUnit::TStat(const ToolData& td) const { return td.Get_TUnitStat(Idx); }

bool UUnit::IsOpen(const URecordOwner& user) const {
  const ToolData* td = user.GetToolData();
  const TUnitInfoData* rec = td ? TInfo(*td) : nullptr;
  return rec != nullptr && user.GetUserLV() >= rec->OpenLV;
}

bool UUnit::IsUpgradeAlram(const URecordOwner& user) const {
  if (!IsOpen(user)) return false;
  // IsOpen is true only when the player has tables, so the pointer can be followed here.
  const ToolData& td = *user.GetToolData();
  // The top level's row may still name a price; the level-up itself refuses there, so no dot.
  if (LV >= td.Get_MaxLV_Unit()) return false;
  const TUpgrade_UnitData* up = TUpgrade(td);
  if (up == nullptr) return false;
  const std::vector<PriceInfo> prices = up->GetPrices(td, Idx);
  if (prices.empty()) return false;
  // One price short is enough to refuse: with prices of 100 and 5, holding 100 and 4 gives false.
  for (const PriceInfo& price : prices)
    if (user.GetItemCnt(price.Value) < price.Cnt) return false;
  return true;
}

bool UUnit::IsSkinAlram(const URecordOwner& user) const {
  if (!IsOpen(user)) return false;
  const ToolData& td = *user.GetToolData();
  const auto* skins = td.Get_TSkinInfos_UnitGruop(Idx);
  if (skins == nullptr) return false;
  for (const TSkinInfoData* skin : *skins) {
    if (skin == nullptr) continue;
    const int32_t lv = user.GetSkinLV(skin->Idx);
    if (lv >= skin->MaxLevel) continue;
    // The price row goes by the skin's grade and its present level: a skin at level 2 is checked
    // against the row for 2, not 3.
    const TUpgrade_SkinData* up = td.Get_TUpgrade_Skin(skin->Grade, lv);
    if (up != nullptr && user.GetItemCnt(skin->UpgradeItem) >= up->Price) return true;
  }
  return false;
}

float UUnit::GetStat_LV_CriDMG_Per(const ToolData& td) const {
  const TUpgrade_UnitData* up = TUpgrade(td);
  return up != nullptr ? up->Option.Value : 0.0f;
}

float UUnit::GetNextStat_LV_CriDMG_Per_AddValue(const ToolData& td) const {
  if (LV >= td.Get_MaxLV_Unit()) return 0.0f;
  const TUpgrade_UnitData* next = td.Get_TUpgrade_Unit(LV + 1);
  // With 5.0 at level 3 and 7.5 at level 4, a hero at level 3 gets 2.5.
  return (next != nullptr ? next->Option.Value : 0.0f) - GetStat_LV_CriDMG_Per(td);
}

std::string UUnit::GetIcon(const ToolData& td) const {
  const TUnitInfoData* rec = TInfo(td);
  return rec != nullptr ? rec->Icon : std::string();
}

EElement UUnit::GetElement(const ToolData& td) const {
  // The element is kept as an ordinary stat value, so it is evaluated at the hero's level and
  // rounded to an enum number.
  const TUnitStatData* stat = TStat(td);
  if (stat == nullptr) return EElement::None;
  // The element row may sit under any attack number; the first attack that carries it counts.
  for (const auto& [op, byAtk] : stat->Stat)
    if (op == EOptionType::Element && !byAtk.empty())
      return static_cast<EElement>(Utile_Class_Math::RoundToint(stat->GetStat(byAtk.front().first, op, LV)));
  return EElement::None;
}

std::string UUnit::Unit_LVTitle(const ToolData& td) const {
  const TUnitInfoData* rec = TInfo(td);
  const std::string name = rec != nullptr ? rec->GetName(td) : std::string();
  return td.GetString(3006, {name, LV});
}
