#pragma once
// Special effects of chip options that no stat can express (one more hit on a critical, a
// low-HP immunity window, shield waves by lost HP ...). Each family of chip options feeds one
// record; the battle asks the record at fixed moments and acts on its answer, so the records
// hold only their rules and take what they need of the battle as arguments.
#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "tables/card_tables.h"
#include "tables/table_enums_battle.h"
#include "engine/core/random.h"

class ToolData;
class TItemOptionInfoData;
class BattleObjBase;
struct BuffInfo;

/// A countdown of battle seconds; not started while its maximum is 0.
struct ChipCountdown {
  float Max = 0.0f;
  float Remain = 0.0f;
  void Start(float seconds) { Max = Remain = seconds; }
  void Reset() { Max = Remain = 0.0f; }
  bool IsStarted() const { return Max > 0.0f; }
  bool IsRunning() const { return IsStarted() && Remain > 0.0f; }
  void Step(float dt) {
    if (IsRunning()) Remain = Remain - dt > 0.0f ? Remain - dt : 0.0f;
  }
};

/// A switched-on percentage.
struct ChipPer {
  bool Use = false;
  float Per = 0.0f;
};
/// A switched-on chance (a fraction), rolled on the battle's generator.
struct ChipProb {
  bool Use = false;
  float Prob = 0.0f;
  /// False while off; else the roll of Prob on a scale of 100.
  bool Roll(engine::Random& random) const;
};
/// A switched-on count.
struct ChipCnt {
  bool Use = false;
  int Cnt = 0;
};
/// A held buff record; on while one is held.
struct ChipBuff {
  /// Which of two buff records is the better one for this family.
  enum class Keep { ProbLarger, FirstValueLarger, TimeLarger, FirstValueAndTimeLarger };
  const TBuffInfoData* Buff = nullptr;
  bool IsUse() const { return Buff != nullptr; }
  /// Keeps the new record if none is held or it is better by the family's rule; true if kept.
  bool Offer(const TBuffInfoData* buff, Keep keep);
  /// Applies the held buff to a live target with `source` as its source and no additions (and
  /// the tick routine, when given); the buff set, or null when none is held or the target is
  /// absent or dead.
  BuffInfo* Apply(BattleObjBase* target, BattleObjBase* source,
                  std::function<void(BattleObjBase*, BuffInfo*)> tick = {}) const;
};
/// Two summed values (an addition and a cap, or a minimum and a maximum).
struct ChipPair {
  bool Use = false;
  float A = 0.0f;
  float B = 0.0f;
};

/// Every chip effect record of one player, and the merge of a chip option into them.
class ChipEffects {
public:
  /// Merges one chip option into its record (x, y = first and second option values).
  void SetData(const ToolData& td, const TItemOptionInfoData& op);

  // --- Attack percentage while a condition holds --------------------------------------------
  ChipPer ALL_ATK_PER_UP_BUNKER_HP30;
  ChipPair ALL_ATK_PER_UP_CARDCNT;  ///< A: Per, B: CardCntPer
  ChipPer ALL_ATK_PER_UP_NEAR_BUNKER;
  ChipPer ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT;
  ChipPer ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY;
  ChipPair ALL_ATK_PER_UP_RANDOM;  ///< A: Min, B: Max
  ChipPer ALL_ATK_PER_UP_START_2MIN;
  /// Seconds of battle during which the start bonus holds.
  float ALL_ATK_PER_UP_START_2MIN_Time = 120.0f;
  ChipPer ALL_ATK_PER_UP_UNIT_CNT;
  // --- Bunker -----------------------------------------------------------------------------------
  ChipBuff BUNKER_ATK_MAIN_STOP;
  struct ShieldWave {
    bool Use = false;
    float Per = 1.0f;
    int GapHP = -1;
    int BValue = 0;
  } BUNKER_SHIELD_WAVE_HP_PER;
  ChipPer BUNKER_STEAM_CNT_ENEMY_DIE;
  ChipPer m_COOLTIME_DOWN_BUNKER_SHIELD_WAVE_ENEMY_DIE;
  ChipProb COOLTIME_INIT_UNIT_ATK_PROB;
  ChipPair CRIDMG_PER_UP_PROB;  ///< A: Prob, B: CirDmgPer
  ChipPer CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY;  ///< Per: CirDmgPer
  ChipPer DEF_PER_UP_BUNKER_HP20;
  ChipPer DMGLAST_PER_UP_DBUFF_ENEMY;
  ChipPer DMGLAST_PER_UP_ENEMY_HP70;
  ChipPer DMGLAST_PER_UP_SPECIAL_ENEMY;
  ChipProb ELEMENT_DEF_PROB_IGNORE;
  struct Reflection {
    bool Use = false;
    int Max = 0;
    int Cnt = 0;
    float Per = 0.0f;
  } IMMUNITY_CNT_REFLECTION_DMG50;
  struct LowHpImmunity {
    bool Use = false;
    float Time = 0.0f;
    ChipCountdown CheckTime;
  } IMMUNITY_TIME_HP25;
  ChipPair ONE_MOER_DMG_ATK_ENEMY;      ///< A: Add, B: Max
  ChipPair ONE_MOER_DMG_CRI_ATK_ENEMY;  ///< A: Add, B: Max
  ChipPer RECOVERY_HP_ENEMY_DIE;        ///< Per: Add (HP)
  ChipPer RECOVERY_HP_SELECT_CARD;
  ChipPer RECOVERY_HP_SPECIAL_ENEMY_DIE;
  // --- Heroes -----------------------------------------------------------------------------------
  ChipPer UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET;
  ChipCnt UNIT_CAOCAO_USE_MAIN_REFLEX_SLOW_TARGET;
  ChipProb UNIT_CAOCAO_USE_SUB_PROB_ADD_CNT;
  ChipBuff UNIT_DIANWEI_BUFF_CHANGE_FIRE_MAXHP;
  ChipBuff UNIT_DIANWEI_USE_BUFF_FIRE;
  ChipProb UNIT_DIANWEI_USE_MAIN_PROB_TARGET_POS;
  ChipCnt UNIT_DIANWEI_USE_SUB_ENEMY_DIE;
  struct BurnFollowUp {
    bool Use = false;
    ChipCountdown CheckTime;
    float Add = 0.0f;
    float Max = 0.0f;
  } UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC;
  ChipBuff m_UNIT_DIAOCHAN_USE_DEFDOWN_DEFDOWN_TARGET_AREA;
  ChipCnt m_UNIT_DIAOCHAN_USE_ZHAOYUN_SUB_STOP_TARGET;
  ChipProb UNIT_GUANYU_USE_SUB_PROB_ADD_CNT;
  ChipProb UNIT_LIUBEI_MAIN_PROB_UPGRADE_1;
  ChipBuff UNIT_LIUBEI_USE_BUFF_RECOVERYDOWN;
  ChipProb UNIT_LIUBEI_USE_PULSEWAVE_PROB;
  ChipPair UNIT_LUBU_MAIN_ATK_PER_UP_ROT_STATE;  ///< A: Per, B: Max
  ChipPer UNIT_LUBU_USE_AREA_ATK_MAIN_HIT_CNT;
  ChipPer m_UNIT_LUBU_USE_ATK_MAIN_CASTING_RATIO_SPLIT;
  ChipBuff UNIT_SUNSHANGXIANG_USE_BUFF_STOP;
  ChipProb UNIT_SUNSHANGXIANG_USE_MAIN_ADD_PROB;
  ChipProb UNIT_XIAHOUDUN_ONE_MORE_PROB;
  ChipBuff UNIT_ZHANGFEI_BUFF_FIRE_MAXHP;
  struct PiercingVolley {
    bool Use = false;
    int Cnt = INT_MAX;
    int Check = 0;
  } UNIT_ZHANGFEI_USE_SUB_PIRECING_MAIN_CNT;
  ChipBuff UNIT_ZHAOYUN_USE_BUFF_SLOW;
  ChipCnt UNIT_ZHAOYUN_USE_SUB_4SEC;

  // --- What the battle asks -------------------------------------------------------------------
  /// The attack percentage a damage record gets from the condition records.
  struct DamageFacts {
    float bunkerHpRatio = 1.0f;
    int selectCardCnt = 0;
    float targetDisY = 1e9f;
    int enemiesNearBunker = 0;
    bool specialEnemyInPlay = false;
    float runTime = 0.0f;
    int unitCnt = 0;
  };
  /// Sum of the attack-percentage records for one damage record; the random record draws from
  /// the closed range [Min, Max] on the battle's generator.
  float GetAtkPer(const DamageFacts& facts, engine::Random& random) const;
  /// Shield waves to start after the bunker took damage (MaxHP and HP after the hit).
  int UseShieldWave(float maxHP, float hp);
  /// Spends a reflection charge: true when the hit is blocked.
  bool UseReflection();
  /// Steps the low-HP window each bunker frame.
  void UseLowHpImmunity(float hpRatio, float delta);
  /// True while the low-HP window is open.
  bool IsImmunity() const;
  /// Counts one ZhangFei main attack: true when the piercing volley fires.
  bool UsePiercingVolley();
  /// The further hit after a survived hit: max(1, min(MaxHP × Add, Max × maxCriDmg)).
  static float OneMoreDamage(const ChipPair& rec, float enemyMaxHP, float scale);

  // --- What the records do on battle objects --------------------------------------------------
  /// A hit the enemy took and survived (attack number atkno, critical or not, final damage
  /// `amount`): the one-more-hit records strike again with attack number -1, so the further hit
  /// sets off neither record. True when a further hit was dealt.
  bool OnEnemyHit(BattleObjBase& enemy, BattleObjBase* atk, int atkno, bool isCri, double amount) const;
  /// An enemy died from a hit of `atk`: its bunker recovers by the recovery records.
  void OnEnemyDie(BattleObjBase& enemy, EEnemyGrade grade, BattleObjBase* atk) const;
  /// The fire tick of the max-HP fire records (a buff's tick routine): min(target MaxHP × the
  /// running buff's value, the hero's power × the record's second value), dealt by the hero with
  /// its element and the last-chip-only attack number.
  static void Calc_Fire(BattleObjBase* target, const BuffInfo* buff, const TBuffInfoData* record, BattleObjBase* hero,
                        float heroPower);
  /// DiaoChan's burn follow-up after her main hit: a burning enemy (re)starts the 3-second window;
  /// while it runs every hit is followed by max(1, min(MaxHP × Add, power × Max)).
  void UseBurnFollowUp(BattleObjBase* hero, BattleObjBase* enemy, float heroPower);
  /// Its countdown, stepped from DiaoChan's frame.
  void StepBurnFollowUp(float delta) { UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC.CheckTime.Step(delta); }
};

/// Number of chip options applied by number, with the effects they switched on.
class ChipOptions {
public:
  /// Counts the chip option and merges it into its effect record.
  void SetItemOP(const ToolData& td, const TItemOptionInfoData& op);
  /// The same for a number; an unknown number changes nothing.
  void SetItemOP(const ToolData& td, int idx);
  /// Times the chip option was applied.
  int GetUseItemOPCnt(int idx) const;
  /// The first number with a count above 0, or -1.
  int GetUseItemOP(const std::vector<int>& list) const;

  std::map<int, int> Chips;
  ChipEffects Effects;
};
