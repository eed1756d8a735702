// OUnit's damage hand-off: the hero builds every hit from its stats and hands the number to the
// enemy, which calls back CalcLastDmg after its own rules.
#include <numeric>

#include "battle/bunker/o_bunker.h"
#include "tables/enemy_tables.h"
#include "tables/tool_data.h"
#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "battle/units/o_unit.h"
#include "battle/values/stat_mng.h"

// Returns the hero's damage calculator, built on first use and kept. A different stat object or
// random source, compared by address, replaces it; that destroys the old one, so a pointer from an
// earlier call must not be stored. Null while the hero has no stat, and each caller checks for
// that.
HeroDamage* OUnit::Damage() {
  StatMng_Player* stat = Stat();
  if (stat == nullptr) return nullptr;
  engine::Random& random = Rand();
  if (m_Damage == nullptr || m_DamageStat != stat || m_DamageRandom != &random) {
    m_Damage = std::make_unique<HeroDamage>(*stat, Tables(), GetUnitIdx(), random);
    m_DamageStat = stat;
    m_DamageRandom = &random;
  }
  return m_Damage.get();
}

// Copies the enemy's facts into a plain record. A null enemy gives the default record, which the
// callers do not hand on: they pass a null target instead, so "no enemy" stays distinct from an
// enemy with default values.
HeroDmgTarget OUnit::GetDmgTarget(OEnemy* enemy) {
  HeroDmgTarget t;
  if (enemy == nullptr) return t;
  t.posY = enemy->GetPosition().y;
  t.hpRatio = enemy->GetHPRatio();
  t.dbuffCnt = enemy->GetDbuffCnt();
  const TEnemyInfoData* info = enemy->GetTEnemy();
  // Any grade other than Normal counts as special; an enemy without a table record does not.
  t.special = info != nullptr && info->Grade != EEnemyGrade::Normal;
  return t;
}

HeroDmgBattle OUnit::GetDmgBattle() {
  HeroDmgBattle b;
  OMap* map = Map();
  const StatMng_Player* stat = Stat();
  BattleObjBase* bunker = BunkerObj();
  // Without a bunker, or while its maximum HP is zero, the record keeps its default ratio.
  if (bunker != nullptr && bunker->MaxHP > 0.0f) b.bunkerHpRatio = bunker->GetHPRatio();
  b.coolTimeCnt = CoolTimeCnt;
  if (map != nullptr) {
    b.unitCnt = map->UnitCnt(PlayerPos);
    // Map questions are asked only when a chip needs the answer.
    if (stat != nullptr && stat->ChipOps.Effects.ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT.Use)
      b.enemiesNearBunker = static_cast<int>(map->GetPlayEnemys(GameValue::Get_Near_BunkerDis(), true, true).size());
    if (stat != nullptr && stat->ChipOps.Effects.ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY.Use)
      b.specialEnemyInPlay = map->IsPlaySpecialEnemys();
  }
  b.runTime = BattleRuntime();
  const BattleInfo* info = BATTLEINFO();
  // The roster, stage level, kills and half-HP flag are gathered for the horde dungeon only; in
  // other content they keep their defaults.
  if (info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde) {
    b.isDungeon = true;
    if (map != nullptr) {
      const std::vector<OUnit*> units = map->GetAllUnits(PlayerPos);
      for (std::size_t i = 0; i < units.size(); ++i) {
        b.unitKinds.push_back(units[i]->GetUnitIdx());
        b.unitElements.push_back(units[i]->GetElement());
        // Both lists grow in step, so this one index finds the hero's kind and element. It keeps
        // its default when the map does not list this hero.
        if (units[i] == this) b.selfIndex = static_cast<int>(i);
      }
    }
    b.stageLV = StageLV();
    if (PlayerPos >= 0 && PlayerPos < static_cast<int>(info->Player.size())) {
      const auto& kills = info->Player[static_cast<std::size_t>(PlayerPos)].PlayData.KillCnt;
      // Adds up the player's three kill counters: 10, 3 and 1 give 14.
      b.killCnt = std::accumulate(kills.begin(), kills.end(), 0);
    }
    if (const OBunker* own = Bunker()) b.bunkerHPHalfDown = own->IsHPHalfDown;
  }
  return b;
}

bool OUnit::CheckCri(OEnemy* enemy, int atkno) {
  HeroDamage* dmg = Damage();
  if (dmg == nullptr) return false;
  const HeroDmgTarget t = GetDmgTarget(enemy);
  return dmg->CheckCri(enemy != nullptr ? &t : nullptr, atkno);
}

// Without a calculator d stays exactly as the caller passed it; the area variant behaves the same
// way.
void OUnit::SetAtkDmgData(int atk, OEnemy* enemy, DmgData& d, bool IsCri, bool IsNoDisAtk) {
  HeroDamage* dmg = Damage();
  if (dmg == nullptr) return;
  const HeroDmgTarget t = GetDmgTarget(enemy);
  dmg->SetAtkDmgData(atk, enemy != nullptr ? &t : nullptr, GetDmgBattle(), d, IsCri, IsNoDisAtk);
}

void OUnit::SetAreaDmgData(int atk, OEnemy* enemy, DmgData& d, bool IsCri, bool IsNoDisAtk) {
  HeroDamage* dmg = Damage();
  if (dmg == nullptr) return;
  const HeroDmgTarget t = GetDmgTarget(enemy);
  dmg->SetAreaDmgData(atk, enemy != nullptr ? &t : nullptr, GetDmgBattle(), d, IsCri, IsNoDisAtk);
}

void OUnit::SetCirDmgData(int atk, OEnemy* enemy, float& mula, float& add) {
  HeroDamage* dmg = Damage();
  if (dmg == nullptr) return;
  const HeroDmgTarget t = GetDmgTarget(enemy);
  dmg->SetCirDmgData(atk, enemy != nullptr ? &t : nullptr, mula, add);
}

void OUnit::SetDisAtkUP(OEnemy* enemy, bool IsNoDisAtk, float& per) {
  HeroDamage* dmg = Damage();
  if (dmg == nullptr) return;
  const HeroDmgTarget t = GetDmgTarget(enemy);
  dmg->SetDisAtkUP(enemy != nullptr ? &t : nullptr, IsNoDisAtk, per);
}

// Rebuilds the per-attack table from one battle record, so its entries all reflect the same
// moment. The table is cleared before the checks: without a stat it ends up empty rather than
// stale.
void OUnit::SetPlayDmgData() {
  PlayDmgData.clear();
  HeroDamage* dmg = Damage();
  const StatMng_Player* stat = Stat();
  if (dmg == nullptr || stat == nullptr) return;
  const HeroDmgBattle battle = GetDmgBattle();
  for (int atk : stat->GetAtkKeys(GetUnitIdx())) {
    if (atk >= 0) PlayDmgData[atk] = dmg->BuildPlayDmg(atk, battle);
  }
}

void OUnit::GetPlayDmgData(int atk, bool IsArea, DmgData& d) {
  std::array<float, 8> rec{};
  // A stored record shows the battle as it was at the last SetPlayDmgData. An attack missing
  // there, such as a negative number, is computed from the current state and not stored.
  if (auto it = PlayDmgData.find(atk); it != PlayDmgData.end()) {
    rec = it->second;
  } else if (HeroDamage* dmg = Damage()) {
    rec = dmg->BuildPlayDmg(atk, GetDmgBattle());
  }
  // The record holds two sets of four: 0 to 3 for a direct hit, 4 to 7 for an area hit. An area
  // hit thus adds rec[4] to power and rec[7] to add. Values are added to what d already holds.
  const std::size_t o = IsArea ? 4 : 0;
  d.power += rec[o];
  d.mula += rec[o + 1];
  d.per += rec[o + 2];
  d.add += rec[o + 3];
}

// Without a stat the base class's rule decides the number, as in GetMaxCriDmg.
int OUnit::CalcLastDmg(float damage, int atkno, OEnemy* enemy) {
  HeroDamage* dmg = Damage();
  if (dmg == nullptr) return BattleObjBase::CalcLastDmg(damage, atkno, enemy);
  const HeroDmgTarget t = GetDmgTarget(enemy);
  return dmg->CalcLastDmg(damage, atkno, enemy != nullptr ? &t : nullptr);
}

int OUnit::GetMaxCriDmg(int atkno, OEnemy* enemy) {
  (void)enemy;
  HeroDamage* dmg = Damage();
  return dmg != nullptr ? dmg->GetMaxCriDmg(atkno) : BattleObjBase::GetMaxCriDmg(atkno, enemy);
}

bool OUnit::HitEnemy(OEnemy* enemy, BattleObjBase* hitobj, int atkno, float damage, bool isCri, bool useHitEff) {
  if (enemy == nullptr) return false;
  return enemy->OnDamage(this, hitobj, atkno, damage, isCri, useHitEff);
}
