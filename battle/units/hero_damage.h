#pragma once
// A hero's side of every hit: the critical roll, the damage record built from the hero's stats
// and the chip option effects, the distance and dungeon bonuses, the last-damage step the enemy
// calls back into, and the snapshot of records taken when the hero enters play.
//
// The rules take what they read of the battle as plain facts (HeroDmgBattle, HeroDmgTarget), so
// the hero fills them from the map at the moment of the hit and tests can state them directly.
#include <array>
#include <cstdint>
#include <vector>

#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"
#include "battle/values/game_value.h"
#include "engine/core/random.h"

class ToolData;
class StatMng_Player;

/// One hit's damage parts; the damage is Calc_Atk(power, mula, per, add).
struct DmgData {
  float power = 0.0f;  ///< attack power of the attack number
  float mula = 0.0f;   ///< damage multiplier
  float per = 0.0f;    ///< bonus fraction (0.2 = +20 %)
  float add = 0.0f;    ///< flat damage added at the end
  /// power × mula + power × mula × per + add, in double.
  [[nodiscard]] double Calc() const { return GameValue::Calc_Atk(power, mula, per, add); }
};

/// What a hit reads of the enemy it lands on.
struct HeroDmgTarget {
  float posY = 0.0f;     ///< the enemy's world y (the distance bonus uses its absolute value)
  float hpRatio = 1.0f;  ///< HP / MaxHP
  int dbuffCnt = 0;      ///< debuffs the enemy carries
  bool special = false;  ///< grade Elite or Boss
};

/// What a hit reads of the running battle for one hero.
struct HeroDmgBattle {
  float bunkerHpRatio = 1.0f;       ///< the player's bunker HP ratio
  int unitCnt = 0;                  ///< the player's heroes on the map
  int enemiesNearBunker = 0;        ///< play enemies within the near-bunker distance
  bool specialEnemyInPlay = false;  ///< an Elite or Boss is in play
  float runTime = 0.0f;             ///< the battle's running seconds
  // Horde dungeon only.
  bool isDungeon = false;
  std::vector<int> unitKinds;          ///< the player's heroes in load order
  std::vector<EElement> unitElements;  ///< their elements, same order
  int selfIndex = -1;                  ///< this hero's place in unitKinds
  int stageLV = 0;                     ///< the stage manager's battle level (0 outside one)
  int killCnt = 0;                     ///< kills of the player over every grade
  bool bunkerHPHalfDown = false;       ///< the bunker fell below half HP before the keep level
  int coolTimeCnt = 0;                 ///< cool times the hero started in this battle
};

/// The damage rules of one hero kind of one player.
class HeroDamage {
public:
  /// stat and random must outlive the object; td may be null (no card look-ups).
  HeroDamage(const StatMng_Player& stat, const ToolData* td, int unit, engine::Random& random)
      : m_Stat(stat), m_TD(td), m_Unit(unit), m_Random(random) {}

  /// The critical roll of one hit: forced on a full-HP enemy by its chip, else base chance + Cri.
  [[nodiscard]] bool CheckCri(const HeroDmgTarget* enemy, int atkno) const;
  /// Adds the direct record (Mulavalue, Atk_Per, Atk) of attack atk to d. enemy may be null when
  /// isCri is false and isNoDisAtk is true.
  void SetAtkDmgData(int atk, const HeroDmgTarget* enemy, const HeroDmgBattle& battle, DmgData& d, bool isCri,
                     bool isNoDisAtk) const;
  /// Adds the area record (Mulavalue_Area, Area_Atk_Per, Area_Atk) of attack atk to d.
  void SetAreaDmgData(int atk, const HeroDmgTarget* enemy, const HeroDmgBattle& battle, DmgData& d, bool isCri,
                      bool isNoDisAtk) const;
  /// The critical factor c = 1 + base + CriDMG_Per (and chips) on mula and add, after add += CriDMG.
  void SetCirDmgData(int atk, const HeroDmgTarget* enemy, float& mula, float& add) const;
  /// The distance bonus: +10 % at y = 0 down to -10 % at |y| = 49, and the near-bunker chip.
  void SetDisAtkUP(const HeroDmgTarget* enemy, bool isNoDisAtk, float& per) const;
  /// The element's attack percent and flat attack.
  void SetElementAtkUP(int atk, float& per, float& add) const;
  /// The horde-dungeon bonus on per; nothing outside the dungeon.
  void SetDungeonBuffAtkUP(int atk, const HeroDmgBattle& battle, float& per) const;
  /// The last step the enemy calls back: last-damage stats and chips, rounded half to even and
  /// held to the int range (never wraps), at least 1.
  [[nodiscard]] int CalcLastDmg(double damage, int atkno, const HeroDmgTarget* enemy) const;
  /// The largest critical damage of attack atk (direct or area multiplier), held to the int range.
  [[nodiscard]] int GetMaxCriDmg(int atk) const;
  /// The play-time record pair of attack atk: [0..3] direct, [4..7] area, with no enemy, no
  /// critical hit and no distance bonus.
  [[nodiscard]] std::array<float, 8> BuildPlayDmg(int atk, const HeroDmgBattle& battle) const;

  [[nodiscard]] int Unit() const { return m_Unit; }

private:
  void AddDmgData(int atk, const HeroDmgTarget* enemy, const HeroDmgBattle& battle, DmgData& d, bool isCri,
                  bool isNoDisAtk, bool area) const;
  [[nodiscard]] float Stat(int atk, EOptionType op) const;

  const StatMng_Player& m_Stat;
  const ToolData* m_TD;
  int m_Unit;
  engine::Random& m_Random;
};
