/*
 * Collects one enemy kind's numbers and abilities so that battle code can read them back by option
 * key. Load looks up the kind's table row, adds its base stats, then passes each option record it
 * finds to SetOption. A record holding a head key tunes one ability struct; without one, its
 * options are summed into the same flat table that GetStat reads. Nothing here clears that table,
 * so a second Load on the same object would double the stats.
 */
#include "battle/values/stat_mng_enemy.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "user/util/utile_class_math.h"

namespace {
// Only keys that name an ability count as heads. Companion keys such as Shield_Time do not, so a
// record holding just those lands in the stat table.
bool IsHeadKey(EOptionType op) {
  switch (op) {
    case EOptionType::Split:
    case EOptionType::ImmuneBuff:
    case EOptionType::Shield:
    case EOptionType::StealthArea:
    case EOptionType::AreaHeal:
    case EOptionType::Summon:
    case EOptionType::BossHPLine:
      return true;
    default:
      return false;
  }
}
int N(float v) { return Utile_Class_Math::RoundToint(v); }
}  // namespace

// A lone entry is returned before pos is checked: {7} gives 7 for any pos, while {7, 8} gives 8
// for pos 1 and -1 for pos 2.
int StatMng_Enemy::SPLIT_DATA::GetIdx(int pos) const {
  if (Idxs.empty()) return -1;
  if (Idxs.size() < 2) return Idxs.front();
  if (pos < 0 || pos >= static_cast<int>(Idxs.size())) return -1;
  return Idxs[static_cast<size_t>(pos)];
}

int StatMng_Enemy::SUMMON_DATA::GetEnemy(engine::Random& random) const {
  if (Enemys.empty()) return -1;
  // The upper bound must be exclusive, or the index could run one past the end.
  return Enemys[static_cast<size_t>(random.Range(0, static_cast<int>(Enemys.size())))];
}

// Init resolves to the empty base version, so a new manager reads 0 for every stat until Load or
// SetOption runs.
StatMng_Enemy::StatMng_Enemy(int idx, const ToolData* td) : Idx(idx), m_TD(td) { Init(); }

void StatMng_Enemy::SetOption(int unit, int atk, EOptionType op, float val) {
  (void)unit, (void)atk;
  Stat[static_cast<int>(op)] += val;
}

float StatMng_Enemy::GetStat(int unit, int atk, EOptionType op) const {
  (void)unit, (void)atk;
  auto it = Stat.find(static_cast<int>(op));
  return it == Stat.end() ? 0.0f : it->second;
}

void StatMng_Enemy::SetOption(const TEnemyOptionData& record) {
  const auto& ops = record.Options;
  // The first head key in option order picks the ability; options its case does not read are
  // dropped, not added to the stats.
  auto head = std::find_if(ops.begin(), ops.end(), [](const OptionInfo& o) { return IsHeadKey(o.Type); });
  if (head == ops.end()) {
    for (const OptionInfo& o : ops) SetOption(0, 0, o.Type, o.Value);
    return;
  }
  switch (head->Type) {
    case EOptionType::Split:
      SPLIT.Use = true;
      SPLIT.Idxs.push_back(N(ops.front().Value));
      break;
    case EOptionType::ImmuneBuff:
      IMMUNEBUFF.ImmuneBuff.try_emplace(static_cast<EBuffType>(N(ops.front().Value)), true);
      break;
    case EOptionType::Shield:
      // The first shield record wins; later ones are ignored whole, so values from two records
      // never mix.
      if (SHIELD.Use) break;
      SHIELD = SHIELD_DATA{};
      SHIELD.Use = true;
      for (const OptionInfo& o : ops) {
        if (o.Type == EOptionType::Shield) SHIELD.Cnt = N(o.Value);
        else if (o.Type == EOptionType::Shield_Time) SHIELD.ActiveTime = o.Value;
        else if (o.Type == EOptionType::Shield_CoolTime) SHIELD.CoolTime = o.Value;
      }
      break;
    case EOptionType::StealthArea:
      if (STEALTH.Use) break;
      STEALTH = STEALTH_DATA{};
      STEALTH.Use = true;
      for (const OptionInfo& o : ops) {
        if (o.Type == EOptionType::StealthArea) STEALTH.Area = o.Value;
        else if (o.Type == EOptionType::StealthArea_Time) STEALTH.CastingTime = o.Value;
        else if (o.Type == EOptionType::StealthArea_CoolTime) STEALTH.CoolTime = o.Value;
      }
      break;
    case EOptionType::AreaHeal:
      if (AREAHEAL.Use) break;
      AREAHEAL = AREAHEAL_DATA{};
      AREAHEAL.Use = true;
      for (const OptionInfo& o : ops) {
        if (o.Type == EOptionType::AreaHeal) AREAHEAL.Area = o.Value;
        else if (o.Type == EOptionType::AreaHeal_HP) AREAHEAL.Heal = o.Value;
        else if (o.Type == EOptionType::AreaHeal_Start) AREAHEAL.Start = o.Value;
        else if (o.Type == EOptionType::AreaHeal_Casting) AREAHEAL.CastingTime = o.Value;
        else if (o.Type == EOptionType::AreaHeal_CoolTime) AREAHEAL.CoolTime = o.Value;
      }
      break;
    case EOptionType::Summon:
      SUMMON.Use = true;
      for (const OptionInfo& o : ops) {
        if (o.Type == EOptionType::Summon) {
          const int k = N(o.Value);
          if (std::find(SUMMON.Enemys.begin(), SUMMON.Enemys.end(), k) != SUMMON.Enemys.end()) break;
          SUMMON.Enemys.push_back(k);
        } else if (o.Type == EOptionType::Summon_CoolTime) {
          // Keeps the maximum across records: 5 followed by 3 stays 5.
          SUMMON.CoolTime = std::max(SUMMON.CoolTime, o.Value);
        }
      }
      break;
    case EOptionType::BossHPLine:
      BOSSHPLINE.Use = true;
      for (const OptionInfo& o : ops) {
        if (o.Type != EOptionType::BossHPLine) continue;
        // Exact float comparison: only identical ratios count as repeats.
        if (std::find(BOSSHPLINE.Lines.begin(), BOSSHPLINE.Lines.end(), o.Value) == BOSSHPLINE.Lines.end())
          BOSSHPLINE.Lines.push_back(o.Value);
      }
      break;
    default:
      break;
  }
}

void StatMng_Enemy::Load(const ToolData& td) {
  const TEnemyInfoData* info = td.Get_TEnemyInfo(Idx);
  if (info == nullptr) {
    DebugEnemyLog("no enemy record " + std::to_string(Idx));
    return;
  }
  for (const auto& [key, value] : info->Stat) SetOption(-1, -1, key, value);
  for (int op : info->Options) {
    if (const TEnemyOptionData* record = td.Get_TEnemyOption(op)) SetOption(*record);
  }
}

std::string StatMng_Enemy::EnemyName() const {
  if (Idx < 0) return "전체";
  // Without tables, or for an unknown kind, the name is empty.
  const TEnemyInfoData* info = m_TD ? m_TD->Get_TEnemyInfo(Idx) : nullptr;
  return info ? info->GetName(*m_TD) : std::string{};
}
