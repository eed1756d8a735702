#pragma once
// The bunker's numbers, read on demand from its player's stat manager as unit 0. Nothing is
// cached: a level-up card picked mid-battle counts at the next read.
#include <map>

#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"

class StatMng_Player;

/// The bunker's attack numbers; also the attack key of its stats.
enum class BunkerAtk : int {
  Main = 0,
  Steam = 1,
  SideAtk = 2,
  Explosion = 3,
  Split = 4,
  Shield_Wave = 5,
  Unit_ZhaoYun = 100,
  Unit_GuanYu = 101,
  Unit_ZhugeLiang = 102,
};

/// Stat reads of one bunker (unit 0 of its player).
class BunkerStats {
public:
  /// Shortest cool time of any attack, the heroes' floor too (seconds).
  static constexpr float COOLTIME_MIN = 0.1f;

  /// Reads from `stat` (not owned; may be re-pointed with SetStat).
  explicit BunkerStats(const StatMng_Player* stat = nullptr) : m_Stat(stat) {}
  void SetStat(const StatMng_Player* stat) { m_Stat = stat; }
  const StatMng_Player* GetStatMng() const { return m_Stat; }

  /// Player-wide + the bunker's all-attack + its value for `atk`; 0 without a stat manager.
  float GetStat(int atk, EOptionType op) const;
  float GetStat(BunkerAtk atk, EOptionType op) const { return GetStat(static_cast<int>(atk), op); }
  /// The value stored for exactly that attack.
  float GetOnlyAtkStat(BunkerAtk atk, EOptionType op) const;
  /// The summed bunker-upgrade options of attack 0 (filled at set-up).
  float GetUpgradeStat(EOptionType op) const;
  /// Whether the sub attack was granted.
  bool IsUseSubAtk(BunkerAtk atk) const;
  EElement GetElement() const;
  /// Attack power of `atk` (base and chip power with their buffs).
  float GetPower(BunkerAtk atk) const;

  /// Calc_Stat over the base, percentage and flat options of the attack.
  float GetStart(BunkerAtk atk) const;
  float GetEnd(BunkerAtk atk) const;
  float GetArea(BunkerAtk atk) const;
  float GetSpeed(BunkerAtk atk) const;
  /// Attack distance with extra percentage and flat additions.
  float GetAtk_DIS(BunkerAtk atk, float per, float add) const;
  /// add + the extra-shot option, rounded halves to even.
  int GetCnt(BunkerAtk atk, int add) const;
  int GetPiercing(BunkerAtk atk) const;
  int GetReflection(BunkerAtk atk) const;
  /// Seconds between shots of `atk`; steam mode swaps the main attack's modifiers for the steam
  /// attack's own. Never below COOLTIME_MIN; an acceleration of -100 % or less is ignored rather
  /// than dividing by zero or turning the time negative.
  float GetCoolTime(BunkerAtk atk, bool steam) const;
  /// (1 + HP buff) × Calc_Stat(HPBase, HP_Per, HP).
  float GetStatHP() const;
  /// Damage left after defence: the flat defence (positive in our tables) is taken off first,
  /// then the defence percentage (plus the low-HP card bonus `extraPer`) takes its share off the
  /// rest; never below 0.
  float Calc_Def(float dmg, float extraPer) const;

  /// Upgrade sums and step count, written by the set-up.
  std::map<EOptionType, float> UpgradeStat;
  int UpgradeCnt = 0;

private:
  float Calc3(BunkerAtk atk, EOptionType b, EOptionType per, EOptionType add) const;
  const StatMng_Player* m_Stat = nullptr;
};
