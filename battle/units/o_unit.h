#pragma once
// The base of every hero on the battle map. A hero stands in its slot beside the bunker and
// never walks: it waits for its cool time and an enemy in range, plays its attack animation,
// and on the animation's "attack" event launches its attack (each kind overrides
// StartActiveAtk) and starts its cool time and casting time. Every number is read live from the
// player's stat manager under (hero kind, attack number, stat key), so a card picked mid-battle
// counts at the next read. The hero also owns an active skill with its own cool time and drives
// the two gauges of its slot in the battle screen.
//
// Sections of the implementation:
//   o_unit.cpp         set-up, state machine, timers, gauges, targeting, stat getters, clicks
//   o_unit_damage.cpp  critical roll, damage records, last-damage step, play-time snapshot
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemies/o_enemy.h"
#include "battle/units/battle_obj_base.h"
#include "battle/units/hero_damage.h"
#include "battle/values/battle_info.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/ref.h"

class StatMng_Player;
class TUnitInfoData;
class ToolData;
class UnitBattleHooks;

class OUnit;

/// What a hero shows in its slot of the battle screen; the screen's slot item implements it.
class UnitSlotView {
public:
  virtual ~UnitSlotView() = default;
  /// Binds the hero (null hides the slot).
  virtual void SetData(OUnit* unit) = 0;
  /// Main gauge, 0..1.
  virtual void SetGauge(float amount) = 0;
  /// Active-skill gauge, 0..1 (fills while the skill recharges).
  virtual void SetActiveGauge(float amount) = 0;
  /// Active-skill mark: 1 on, 0 off.
  virtual void SetActiveSkillState(int mode) = 0;
};

/// A hero on the battle map.
class OUnit : public BattleObjBase {
  BUNKER_COMPONENT(OUnit)
public:
  /// States; each name is also the skeleton animation played in it.
  enum class EState : int32_t {
    idle = 0,
    attack = 1,
    attack_start = 2,
    attack_idle = 3,
    attack_end = 4,
    charge = 5,
    charge_idle = 6
  };

  /// Attack number of the active skill.
  static constexpr int UnitActiveSkillIdx = 1000;
  /// Shortest cool time, seconds.
  static constexpr float COOLTIME_MIN = 0.1f;
  /// Value key marking an effect as a borrowed attack of another hero.
  static constexpr int UNIT_VALUE_KEY_BORROW_ATK = 200;

  OUnit();
  ~OUnit() override;

  // --- template fields ----------------------------------------------------------------------
  bool IsMotionShadow = false;                    ///< which of the two shadows is shown
  std::vector<engine::Ref<engine::Object>> Shadows;  ///< [0] plain, [1] redraws the skeleton
  engine::Ref<engine::anim::SkeletonAnimation> Spine;  ///< the hero's body
  engine::Ref<engine::Object> BaseAtkPos;         ///< attack origin (muzzle), may be absent

  static void DescribeFields(auto& f) {
    BattleObjBase::DescribeFields(f);
    f.Field("IsMotionShadow", &OUnit::IsMotionShadow);
    f.Field("Shadows", &OUnit::Shadows);
    f.Field("Spine", &OUnit::Spine);
    f.Field("BaseAtkPos", &OUnit::BaseAtkPos);
  }

  // --- state ---------------------------------------------------------------------------------
  engine::Vec3 TargetPos;              ///< last aimed position
  OEnemy* Target = nullptr;            ///< current target; cleared when it ends
  EState State = EState::idle;
  TimeInfo CoolTime;                   ///< wait until the next main attack
  TimeInfo CastingTime;                ///< busy time after an attack (the cool time stands still)
  TimeInfo ActiveSkillTime;            ///< wait until the active skill is ready
  int CoolTimeCnt = 0;                 ///< cool times started in this battle
  std::map<int, std::array<float, 8>> PlayDmgData;  ///< damage snapshot taken at play
  BattleSetupInput::Unit Data;         ///< the deck slot's hero record
  const TUnitInfoData* TUnit = nullptr;  ///< the hero kind's record
  UnitSlotView* UI = nullptr;          ///< the slot in the battle screen, or none

  OUnit* AsUnit() override { return this; }

  // --- life cycle ----------------------------------------------------------------------------
  /// [int playerpos, BattleSetupInput::Unit* record or nothing]; the hero number comes from the
  /// record, else from the template's name ("2_Unit").
  void SetData(const Args& args) override;
  /// Set-up with the player and the deck record.
  virtual void SetData(int playerpos, const BattleSetupInput::Unit& unit);
  /// Binds the battle-screen slot.
  void SetSlotUI(UnitSlotView* slot);
  /// Takes the damage snapshot, then starts.
  void OnPlay() override;
  using BattleObjBase::OnPlay;
  /// LV = max(LV, the kind's start-select count).
  void SetStartLV() override;
  /// Fades the skeleton from startAlpha to 1 over time seconds.
  void PlayAppearFade(float startAlpha, float time);
  void Proc(float deltatime, float runtime) override;
  int GetUnitIdx() const override;
  EElement GetElement() const override;

  // --- states --------------------------------------------------------------------------------
  /// Switches state; with delta > 0 the new state's routine runs at once with it.
  void StateChange(EState state, float delta, float run);
  virtual void Proc_Idle(float deltatime, float runtime);
  virtual void StateChange_Idle() {}
  virtual void Proc_Attack_End(float deltatime, float runtime) { (void)deltatime, (void)runtime; }
  virtual void StateChange_Attack_End() {}
  virtual void Proc_Attack_Idle(float deltatime, float runtime);
  virtual void StateChange_Attack_Idle() {}
  virtual void Proc_Attack_Start(float deltatime, float runtime) { (void)deltatime, (void)runtime; }
  virtual void StateChange_Attack_Start() {}
  virtual void Proc_Attack(float deltatime, float runtime) { (void)deltatime, (void)runtime; }
  virtual void StateChange_Attack() {}
  virtual void Proc_Charge_Idle(float deltatime, float runtime) { (void)deltatime, (void)runtime; }
  virtual void StateChange_Charge_Idle() {}
  virtual void Proc_Charge(float deltatime, float runtime) { (void)deltatime, (void)runtime; }
  virtual void StateChange_Charge() {}
  /// Kinds' own timers, before the base timers each frame.
  virtual void TimeCheck(float deltatime) { (void)deltatime; }
  /// Whether stealthed enemies are targets too.
  virtual bool IsSearchStealth() const { return false; }
  /// A non-looping animation completed.
  virtual void SpineAnimComplate(const engine::anim::TrackEntry& trackEntry);
  /// The "attack" event: each kind launches its attack, then runs this base part.
  virtual void StartActiveAtk();
  /// The active skill confirmed by the player: the base only restarts its cool time.
  virtual void StartActiveSkill();
  /// Plays the state's animation on track 0.
  virtual void StartSpineAnimPlay(EState ani);
  /// The idle check: cool time over and an enemy within range (aims at it).
  bool Check_Proc_Idle_End();

  // --- stats ---------------------------------------------------------------------------------
  /// The player's stat manager, or none outside a battle.
  StatMng_Player* Stat() const;
  float GetStat(int atk, EOptionType op) const;
  bool IsUseSubAtk(int atk) const;
  float GetCastingTime(int atk) const;
  float GetInterval(int atk) const;
  float GetSize(int atk) const;
  float GetArea(int atk) const;
  float GetPull(int atk) const;
  float GetStart(int atk) const;
  float GetEnd(int atk) const;
  float GetMove_DIS(int atk, bool isaddbunker = true) const;
  float GetAtk_DIS(int atk, float per, float add, bool isaddbunker) const override;
  using BattleObjBase::GetAtk_DIS;
  float GetSpeed(int atk, float bvalue = 0.0f, float per = 0.0f, float add = 0.0f) const;
  int GetCnt(int atk, int add = 0) const;
  int GetPiercing(int atk, int add = 0) const;
  int GetReflection(int atk) const;
  /// dungeon × (1 + mul) × Calc_Stat(base, per, add) / acc.
  float GetCoolTime(int atk, bool IsUseAcc) const;
  /// 1 outside the horde dungeon.
  float GetDungeonBuffCoolTimeMul(int atk) const;

  // --- timers --------------------------------------------------------------------------------
  /// Restarts the cool time at max(time, COOLTIME_MIN) and counts it.
  void SetCoolTime(float time);
  void AddCoolTime(float time);
  void AddCoolTime_Ratio(float ratio) { AddCoolTime(CoolTime.Max * ratio); }
  void MulCoolTime(float ratio);
  void SetCastingTime(float time) { CastingTime.Init(time); }
  /// Casting time of atk (not for DianWei, ZhaoYun, CaoCao), then the cool time.
  void StartCoolTime(float cooltime, int atk);
  bool IsReadyActiveSkill() const { return ActiveSkillTime.Now <= 0.0f; }
  /// Whether the kind has an active-skill card.
  bool HasActiveSkill() const;
  /// The slot's gauges from the timers.
  void SetGauge();

  // --- targets -------------------------------------------------------------------------------
  void SetTargetPos(BattleObjBase* target);
  void SetTargetPos(engine::Vec3 pos);
  void TargetDie(BattleObjBase* target);
  OEnemy* GetTargetNearEnemy(std::vector<OEnemy*>& enemys);
  engine::Vec3 GetTargetNearPos(std::vector<OEnemy*>& enemys);
  engine::Vec3 GetAtkPosition() const;
  /// Short flash at the attack origin.
  void StartMuzzleEff(EEffName effname);
  /// The hero's click: the attack range shown for 2.5 seconds.
  void ShowAtkDisUICB();

  // --- damage (o_unit_damage.cpp) ------------------------------------------------------------
  bool CheckCri(OEnemy* enemy, int atkno);
  void SetAtkDmgData(int atk, OEnemy* enemy, DmgData& d, bool IsCri, bool IsNoDisAtk);
  void SetAreaDmgData(int atk, OEnemy* enemy, DmgData& d, bool IsCri, bool IsNoDisAtk);
  void SetCirDmgData(int atk, OEnemy* enemy, float& mula, float& add);
  void SetDisAtkUP(OEnemy* enemy, bool IsNoDisAtk, float& per);
  /// Adds the snapshot's record of atk (built live when absent).
  void GetPlayDmgData(int atk, bool IsArea, DmgData& d);
  void SetPlayDmgData();
  int CalcLastDmg(float damage, int atkno, OEnemy* enemy) override;
  int GetMaxCriDmg(int atkno, OEnemy* enemy) override;
  /// Hands a damage to an enemy (its OnDamage); whether it was taken.
  bool HitEnemy(OEnemy* enemy, BattleObjBase* hitobj, int atkno, float damage, bool isCri, bool useHitEff = true);
  /// The battle facts the damage rules read, now.
  HeroDmgBattle GetDmgBattle();

  // --- the running battle (the battle manager, else the map's hooks) -------------------------
  /// The data tables, or none.
  const ToolData* Tables() const;
  /// The battle has ended: heroes stand still.
  bool IsBattleEnd() const;
  /// The battle's running seconds.
  float BattleRuntime() const;
  /// Searches prefer the highest enemy grade.
  bool IsGradeSearch() const;
  /// The stage manager's battle level (0 outside a stage battle).
  int StageLV() const;
  static HeroDmgTarget GetDmgTarget(OEnemy* enemy);

  // --- team-ups ------------------------------------------------------------------------------
  /// How often this hero's team-up attack atk (100-102) called on its partner in this battle.
  int TeamUpCnt(int atk) const;
  /// Counts one call of team-up attack atk (100-102) on its partner; others are left out.
  void NoteTeamUp(int atk);

protected:
  void OnDestroy() override;
  /// The kind's damage rules (made on demand).
  HeroDamage* Damage();

private:
  UnitBattleHooks* Hooks() const;
  void SetActiveSkillInit();
  void SetActiveSkillCoolTime();
  void HookSpine();
  void UnhookSpine();

  std::unique_ptr<HeroDamage> m_Damage;
  const StatMng_Player* m_DamageStat = nullptr;
  const engine::Random* m_DamageRandom = nullptr;
  engine::ListenerId m_TargetEndId = 0;
  engine::Ref<OEnemy> m_TargetRef;  ///< checkable twin of Target
  engine::Ref<engine::anim::BoneFollower> boneFollower;
  std::uint32_t m_SpineEventListener = 0;
  std::uint32_t m_SpineCompleteListener = 0;
  engine::anim::SkeletonAnimation* m_HookedSpine = nullptr;
  int m_UnitIdx = 0;
  std::array<int, 3> m_TeamUpCnt{};  ///< team-up attacks 100-102 fired in this battle
  float m_FadeStart = 1.0f;
  float m_FadeTime = 0.0f;
  float m_FadeMax = 0.0f;
};
