/*
 * Turns a player's saved state into the bunker's battle stats. ApplyBunkerLoadout walks the
 * sources in a fixed order, from base power through levels, upgrades, heroes, equipment, chips,
 * skins and shield to buffs, and sends their options to a BunkerOptionSink. The sink decides what
 * becomes of each option; DirectOptionSink writes it into StatMng_Player. Missing table records
 * are skipped, so incomplete data gives a weaker bunker and does not stop the set-up. The shield
 * figures depend only on their arguments and can be computed apart from a battle.
 */
#include "battle/bunker/bunker_loadout.h"

#include <algorithm>
#include <utility>

#include "tables/tool_data.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/log.h"
#include "user/util/utile_class_math.h"

void BunkerOptionSink::SetOp(StatMng_Player& stat, const OptionInfo& op) { SetOp(stat, op.Unit, op.Atk, op.Type, op.Value); }

// Sorts options by type: some have a setter of their own on the stat manager, and the rest are
// stored as ordinary options.
void DirectOptionSink::SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) {
  switch (type) {
    case EOptionType::Value:
    case EOptionType::Active:
    case EOptionType::Use_Card:
      return;  // card picks belong to the battle manager
    case EOptionType::Use_Sub: stat.UseSubAtk(unit, Utile_Class_Math::RoundToint(value)); return;
    case EOptionType::CardReset: stat.SetCardResetCnt(Utile_Class_Math::RoundToint(value)); return;
    case EOptionType::StartSelectCard: stat.SetStartSelectCard(unit, Utile_Class_Math::RoundToint(value)); return;
    case EOptionType::RankUPCard_Prob: stat.SetRankUPCardProbTimes(value); return;
    default: break;
  }
  // Types numbered below 100 that have no case above are dropped without a message.
  if (static_cast<int>(type) >= 100) stat.SetOption(unit, atk, type, value);
}

// Registers the item option itself before its single options are applied. An unknown index does
// nothing.
void DirectOptionSink::UseChipOp(StatMng_Player& stat, int optionIdx) {
  const TItemOptionInfoData* op = m_TD.GetItemOptionInfo(optionIdx);
  if (op == nullptr) return;
  stat.SetItemOP(*op);
  for (const OptionInfo& o : op->Options) SetOp(stat, o);
}

// --- Shield -----------------------------------------------------------------------------------

namespace {
// A skill with no entry, or with a level of 0 or less, counts as level 1.
int SkillLevel(const std::map<int, int>& skillLv, int idx) {
  auto it = skillLv.find(idx);
  return std::max(1, it == skillLv.end() ? 1 : it->second);
}
}  // namespace

// Each open skill adds v(v+1)/2 percent for its level v, whichever skill it is. With open skills
// at levels 3 and 1 the bonus is 6 + 1 = 7; an upgrade sum of 750 plus the fixed 250 makes 1000,
// and the result is 1070. A closed shield has 0.
int BunkerShieldFigures::GetHp(const ToolData& td, int shieldLV, const std::map<int, int>& skillLv, bool open) {
  if (!open) return 0;
  int64_t bonus = 0;
  for (const TShieldSkillData* s : td.Get_TShieldSkills()) {
    if (!s->IsOpen(shieldLV)) continue;
    const int64_t v = SkillLevel(skillLv, s->Idx);
    bonus += v * (v + 1) / 2;
  }
  const double hp = static_cast<double>(td.Get_Sum_ShieldUpgrade(shieldLV, EOptionType::HP)) + 250.0;
  return Utile_Class_Math::RoundToint((static_cast<double>(bonus) + 100.0) * hp / 100.0);
}

// The value of skill 3 is a percentage on the upgrade sum: 40 with a value of 25 gives 50. While
// that skill is not open its value is 0 and the sum stands unchanged.
float BunkerShieldFigures::GetDef(const ToolData& td, int shieldLV, const std::map<int, int>& skillLv, bool open) {
  if (!open) return 0.0f;
  const float def = static_cast<float>(td.Get_Sum_ShieldUpgrade(shieldLV, EOptionType::Def));
  return def * (1.0f + GetSkillValue(td, shieldLV, skillLv, 3, open) / 100.0f);
}

float BunkerShieldFigures::GetSkillValue(const ToolData& td, int shieldLV, const std::map<int, int>& skillLv, int idx,
                                         bool open) {
  if (!open) return 0.0f;
  const TShieldSkillData* s = td.Get_TShieldSkill(idx);
  // A skill needs a high enough shield level to count; a stored skill level alone gives nothing.
  if (s == nullptr || !s->IsOpen(shieldLV)) return 0.0f;
  return s->GetValue(SkillLevel(skillLv, idx));
}

// --- Set-up -----------------------------------------------------------------------------------

namespace {
/// Every level-table entry of `unit` up to `lv`; the entries are increments that add up.
void ApplyLevelTable(const ToolData& td, int unit, int lv, StatMng_Player& stat, BunkerOptionSink& sink) {
  // A unit without a table adds nothing.
  const TUnitStatData* t = td.Get_TUnitStat(unit);
  if (t == nullptr) return;
  for (const auto& [type, atks] : t->Stat) {
    for (const auto& [atk, levels] : atks) {
      for (const auto& [level, value] : levels) {
        if (level <= lv) sink.SetOp(stat, t->Unit, atk, type, value);
      }
    }
  }
}

// Levels below the current one count as fully bought; only the current level reads the player's
// steps. At bunker level 3 with Upgrade {2}, levels 1 and 2 give every step they offer and level 3
// gives two of its first option.
void ApplyUpgrades(const ToolData& td, const BunkerLoadoutInput& in, int bunkerLV, StatMng_Player& stat,
                   BunkerOptionSink& sink, BunkerLoadoutResult& out) {
  for (int L = 1; L <= bunkerLV; ++L) {
    const TUpgrade_BunkerData* r = td.Get_TUpgrade_Bunker(L);
    if (r == nullptr) {
      engine::Log::Warn("[Battle] bunker upgrade level {} has no record, skipped", L);
      continue;
    }
    for (std::size_t i = 0; i < r->Option.size(); ++i) {
      // A negative count is raised to 0, which also keeps the bounds of std::clamp below in order.
      const int max = std::max(0, r->Cnt[i]);
      // Steps from the server are outside input: a missing entry is 0 steps, and no more steps
      // than the level offers count.
      int k = max;
      if (L == bunkerLV) k = i < in.Upgrade.size() ? std::clamp(in.Upgrade[i], 0, max) : 0;
      const OptionInfo& op = r->Option[i];
      // The sink gets one call per step, each with the option's plain value, not one call with a
      // total.
      for (int n = 0; n < k; ++n) sink.SetOp(stat, op);
      out.UpgradeCnt += k;
      // Only options for attack 0 are kept in this separate sum, while UpgradeCnt above counts the
      // steps of every option.
      if (op.Atk == 0 && k > 0) out.UpgradeStat[op.Type] += op.Value * static_cast<float>(k);
    }
  }
}

// Needs two passes, because every hero receives the critical damage summed over all heroes: if two
// heroes bring 0.02 and 0.03, both get 0.05. Heroes the player does not own take part at level 0,
// so the tables decide what they give.
void ApplyHeroes(const ToolData& td, const BattleInfo::PlayerInfo& p, StatMng_Player& stat, BunkerOptionSink& sink) {
  auto heroLV = [&p](int unit) {
    auto it = p.Unit.find(unit);
    return it == p.Unit.end() ? 0 : it->second.LV;
  };
  float cd = 0.0f;
  for (const TUnitInfoData* u : td.Get_TUnitInfos()) {
    if (u->Unit <= 0) continue;
    if (const TUpgrade_UnitData* up = td.Get_TUpgrade_Unit(heroLV(u->Unit))) cd += up->Option.Value;
  }
  for (const TUnitInfoData* u : td.Get_TUnitInfos()) {
    if (u->Unit <= 0) continue;
    sink.SetOp(stat, u->Unit, -1, EOptionType::CriDMG_Per, cd);
    ApplyLevelTable(td, u->Unit, heroLV(u->Unit), stat, sink);
  }
}

// Walks the slots by number, so the values from Shield to Booster must stay consecutive in
// EEquipType. A slot without a stored level is looked up at level 0, and an empty slot can still
// give its upgrade power.
void ApplyEquipment(const ToolData& td, const BunkerLoadoutInput& in, StatMng_Player& stat, BunkerOptionSink& sink) {
  const BattleInfo::PlayerInfo& p = *in.Player;
  for (int s = static_cast<int>(EEquipType::Shield); s <= static_cast<int>(EEquipType::Booster); ++s) {
    const auto slot = static_cast<EEquipType>(s);
    auto lv = in.EquipLV.find(slot);
    if (const TUpgrade_EquipData* up = td.Get_TUpgrade_Equip(slot, lv == in.EquipLV.end() ? 0 : lv->second))
      sink.SetOp(stat, -1, 0, EOptionType::PowerBase, static_cast<float>(up->Power));
    if (const TItemInfoData* item = p.GetEquipItems(td, slot))
      sink.SetOp(stat, -1, 0, EOptionType::PowerBase, static_cast<float>(item->Value[1]));
    for (const auto& [optionIdx, n] : p.GetEquipOptions(slot)) {
      for (const OptionInfo& op : td.GetItemOptions(optionIdx))
        sink.SetOp(stat, op.Unit, op.Atk, op.Type, static_cast<float>(n));  // the pair's number counts
    }
  }
}

// Chips go first, since the booster loop reads its counts from stat and should see what the chips
// have put there.
void ApplyChipsAndBoosters(const ToolData& td, const BattleInfo::PlayerInfo& p, StatMng_Player& stat,
                           BunkerOptionSink& sink) {
  for (int chip : p.Chips) {
    if (chip < 1) continue;
    if (const TItemInfoData* item = td.Get_TItemInfo(chip)) sink.UseChipOp(stat, item->Value[1]);
  }
  for (int idx = 10; idx <= 13; ++idx) {
    if (stat.GetUseItemOPCnt(idx) < 1) continue;
    const TItemOptionInfoData* o = td.GetItemOptionInfo(idx);
    if (o == nullptr) continue;
    // The power below reads the second and third options, so a shorter record is skipped before it
    // can be indexed out of bounds.
    if (o->Options.size() < 3) {
      engine::Log::Warn("[Battle] booster option {} has {} options, level power skipped", idx, o->Options.size());
      continue;
    }
    // Power grows with the player's level up to a cap: at 3 per level with a cap of 100, level 20
    // gives 60 and level 40 gives 100, not 120.
    const float power = std::min(o->Options[1].Value * static_cast<float>(p.LV), o->Options[2].Value);
    sink.SetOp(stat, -1, 0, EOptionType::ChipPowerBase, power);
  }
}

// Every skin in Skins gives its options whether or not it is in a skill slot. The second loop adds
// the skill options of the slotted skins.
void ApplySkins(const ToolData& td, const BattleInfo::PlayerInfo& p, StatMng_Player& stat, BunkerOptionSink& sink) {
  for (const auto& [skinIdx, rank] : p.Skins) {
    const TSkinInfoData* s = td.Get_TSkinInfo(skinIdx);
    if (s == nullptr) continue;
    for (const TItemOptionInfoData* entry : s->GetItemOption_Option(td)) {
      for (const OptionInfo& op : td.GetItemOptions(entry->Idx))
        sink.SetOp(stat, op.Unit, op.Atk, op.Type, s->GetOptionValue(td, op, rank));
    }
  }
  for (int skinIdx : p.UnitSkinSkill) {
    const TSkinInfoData* s = td.Get_TSkinInfo(skinIdx);
    if (s == nullptr) continue;
    auto owned = std::find_if(p.Skins.begin(), p.Skins.end(), [skinIdx](const auto& e) { return e.first == skinIdx; });
    // A slotted skin must also be in Skins, which is where its rank comes from; otherwise the slot
    // is ignored.
    if (owned == p.Skins.end()) continue;
    for (const TItemOptionInfoData* entry : s->GetItemOption_SkinSkill(td)) {
      for (const OptionInfo& op : td.GetItemOptions(entry->Idx)) {
        if (op.Type == EOptionType::Use_Card) continue;
        sink.SetOp(stat, op.Unit, op.Atk, op.Type, s->GetSlotOptionValue(td, op, owned->second));
      }
    }
  }
}

// Options are collected first because the cool-time multipliers must be combined before they reach
// the sink; other types are passed on in the order found.
void ApplyBuffs(const ToolData& td, const BattleInfo::PlayerInfo& p, StatMng_Player& stat, BunkerOptionSink& sink) {
  std::vector<OptionInfo> collected;
  for (std::size_t i = 0; i < p.Buffs.size(); ++i) {
    const TBuffOptionInfoData* b = td.Get_TBuffOptionInfo(p.Buffs[i]);
    // The buff in the second slot uses its second option list. A buff with too few lists for its
    // slot is skipped.
    if (b == nullptr || b->Options.size() <= i) continue;  // the slot picks the list
    collected.insert(collected.end(), b->Options[i].begin(), b->Options[i].end());
  }
  // Cool-time multipliers combine by product, one option per (unit, attack).
  std::vector<std::pair<std::pair<int, int>, double>> products;
  for (const OptionInfo& op : collected) {
    if (op.Type != EOptionType::CoolTime_Buff_Mul_Per) {
      sink.SetOp(stat, op);
      continue;
    }
    auto key = std::make_pair(op.Unit, op.Atk);
    auto it = std::find_if(products.begin(), products.end(), [&key](const auto& e) { return e.first == key; });
    // The product holds full factors, and the 1 is taken off again at the end: 0.2 and -0.1 give
    // 1.2 × 0.9 = 1.08, so the sink gets 0.08.
    if (it == products.end()) products.emplace_back(key, 1.0 + op.Value);
    else it->second *= 1.0 + op.Value;
  }
  for (const auto& [key, product] : products)
    sink.SetOp(stat, key.first, key.second, EOptionType::CoolTime_Buff_Mul_Per, static_cast<float>(product - 1.0));
}
}  // namespace

// Without a player it returns an empty result and leaves stat and sink untouched. It adds to stat,
// so running it twice on the same object would count the options twice.
BunkerLoadoutResult ApplyBunkerLoadout(const ToolData& td, const BunkerLoadoutInput& in, StatMng_Player& stat,
                                       BunkerOptionSink& sink) {
  BunkerLoadoutResult out;
  if (in.Player == nullptr) return out;
  const BattleInfo::PlayerInfo& p = *in.Player;
  if (in.Stage != nullptr) stat.SetCardResetCnt(in.Stage->ResetCardCnt_Ads - stat.GetCardResetCnt());
  sink.SetOp(stat, -1, 0, EOptionType::PowerBase, static_cast<float>(GameValue::USER_BASE_POWER));
  ApplyLevelTable(td, 0, p.BunkerLV, stat, sink);
  ApplyUpgrades(td, in, p.BunkerLV, stat, sink, out);
  ApplyHeroes(td, p, stat, sink);
  ApplyEquipment(td, in, stat, sink);
  ApplyChipsAndBoosters(td, p, stat, sink);
  ApplySkins(td, p, stat, sink);
  // A closed shield sends no options at all. Inside, the figures are asked for with open set to
  // true because the check has already been made.
  if (in.ShieldOpen) {
    sink.SetOp(stat, 0, 0, EOptionType::HP,
               static_cast<float>(BunkerShieldFigures::GetHp(td, p.ShieldLV, p.ShieldSkillLv, true)));
    // Defence is positive in our tables (the bunker's level rows, item options) and is taken
    // off each hit, so the shield's defence is added the same way.
    sink.SetOp(stat, 0, 0, EOptionType::Def, BunkerShieldFigures::GetDef(td, p.ShieldLV, p.ShieldSkillLv, true));
  }
  ApplyBuffs(td, p, stat, sink);
  // Read last, so that slots granted by any of the sources above are included.
  out.UnitSlot = Utile_Class_Math::RoundToint(stat.GetStat(0, EOptionType::UnitSlot));
  return out;
}
