#pragma once
// The base of every enemy on the battle map: set-up from its kind's record and the round's
// multipliers, the state machine (start, idle, move, attack, hit, die), the walk toward the
// bunker, attacks (direct hit, projectile, self-destroying explosion), damage intake (element
// chart, defence-down, shield), the special abilities (shield, stealth area, area heal, summon,
// split, buff immunity) and the return to the map's pool.
//
// Sections of the implementation:
//   o_enemy.cpp            set-up, stats, state machine, attacks, damage, death, marks
//   o_enemy_move.cpp       move choice, the three walks, attack range, height clamp
//   o_enemy_abilities.cpp  shield, stealth, hide look, area heal, summon, split, immunity
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "battle/enemies/enemy_move.h"
#include "battle/units/battle_obj_base.h"
#include "engine/anim/animator_component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

class OBunker;
class OEff;
class StatMng_Enemy;

/// An effect an enemy holds for a while (shield look, stealth area, boss marker). Effects are
/// pooled, so the object outlives this use: the handle also listens for the effect's end and
/// lets go then, so that it never reaches a later use of the same object.
struct EnemyEffHandle {
  engine::Ref<BattleObjBase> obj;
  std::shared_ptr<bool> live;
  BattleObjBase* Get() const { return live && *live ? obj.Get() : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    obj.Reset();
    live.reset();
  }
};

/// An enemy on the battle map.
class OEnemy : public BattleObjBase {
  BUNKER_COMPONENT(OEnemy)
public:
  /// Enemy states; the numbers are the animation tables' keys.
  enum class EState : int32_t { None = -1, StartIdle = 0, Start = 1, Idle = 2, Move = 3, Atk = 4, Hit = 5, Die = 6, Revive = 7 };

  /// Children of one split still on the map; shared by the children.
  struct SplitGroup {
    int Cnt = 0;
  };
  /// Shield charges: the blocking window, the refresh clock, charges used and the look.
  struct ShieldInfo {
    TimeInfo Active;
    TimeInfo CoolTime;
    int Cnt = 0;
    EnemyEffHandle Eff;
    void End(OEnemy& owner);
  };
  /// The stealth area this enemy casts.
  struct StealthAreaInfo {
    TimeInfo Active;
    TimeInfo CoolTime;
    EnemyEffHandle Eff;
    void End(OEnemy& owner);
  };
  /// The area heal: spent flag of a one-time heal and its cool-down.
  struct AreaHealInfo {
    bool Use = false;
    TimeInfo CoolTime;
  };

  static constexpr int ENEMY_VALUE_KEY_SPLIT_GROUP = 100;
  static constexpr int ENEMY_VALUE_KEY_STEALTH = 101;
  static constexpr int ENEMY_VALUE_KEY_SUMMON = 102;
  /// Seconds between two hit reactions of a boss.
  static constexpr float HIT_DELAY = 10.0f;

  OEnemy();
  ~OEnemy() override;

  // --- template fields ----------------------------------------------------------------------
  /// Animation controller receiving the state triggers; may be absent.
  engine::Ref<engine::anim::AnimatorComponent> Anim;
  /// Projectile of a ranged kind, its speed (0 or less: hits directly) and impact (0: none).
  EEffName AtkBullet = EEffName::End;
  float AtkBulletSpeed = 0.0f;
  EEffName AtkBulletHit = static_cast<EEffName>(0);
  /// Half period of the zig-zag walk in seconds.
  float ZigHalfTime = 3.75f;
  /// Shadow sprite under the enemy; may be absent.
  engine::Ref<engine::render::SpriteRenderer> Shadow;

  static void DescribeFields(auto& f) {
    BattleObjBase::DescribeFields(f);
    f.Field("Anim", &OEnemy::Anim);
    f.Field("AtkBullet", &OEnemy::AtkBullet);
    f.Field("AtkBulletSpeed", &OEnemy::AtkBulletSpeed);
    f.Field("AtkBulletHit", &OEnemy::AtkBulletHit);
    f.Field("ZigHalfTime", &OEnemy::ZigHalfTime);
    f.Field("Shadow", &OEnemy::Shadow);
  }

  // --- life cycle ---------------------------------------------------------------------------
  /// [TEnemyInfoData*, EnemyRoundOP*, shared_ptr<SplitGroup> or nothing].
  void SetData(const Args& args) override;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;
  void Remove() override;
  void ApplyScale() override;

  /// Switches state; delay pauses the new state's routine.
  void StateChange(EState state, float delay);
  /// The attack frame or event of the attack animation.
  virtual void OnAtk();
  /// A one-shot animation played to its end.
  void OnAniEnd();

  // --- damage and healing -------------------------------------------------------------------
  bool OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri, bool UseHitEff) override;
  bool OnDamage(BattleObjBase* atk, EElement ele, int atkno, float damage, bool isCri, bool UseHitEff) override;
  bool OnDamage(BattleObjBase* atk, int atkno, float damage, bool isCri, bool UseHitEff) override;
  void DamageHP(float damage, engine::Vec3 hitpos, bool IsCri) override;
  void Recovery_AddHP(float add) override;
  /// Shows HP and MaxHP again after a change made from outside (the HP gauge, when it has one).
  void RefreshHPUI() {
    if (HPUICB) HPUICB(*this);
  }
  bool IsDie() const override;
  bool IsSearchTarget(bool isstealth) const override;
  EElement GetElement() const override;
  int GetUnitIdx() const override { return Idx; }
  OEnemy* AsEnemy() override { return this; }

  // --- forced movement ----------------------------------------------------------------------
  void SetSkipProc(int cnt) override;
  void Set_Pull(engine::Vec3 pos, float Dis, float slidespeed) override;
  void Set_Push(engine::Vec3 pos, float Dis) override;
  bool IsImmuneBuff(EBuffType type, bool effPlay) override;
  virtual bool IsImmuneBuff(EBuffType type) const;

  // --- stats --------------------------------------------------------------------------------
  /// The kind's stat manager (from the battle manager), or null outside a battle.
  const StatMng_Enemy* Stat() const;
  double GetPower() const;
  float GetStatHP() const override;
  float GetSize() const;
  float GetAtk_DIS(float per, float add) const;
  float GetAtk_DIS(int atk, float per, float add, bool isaddbunker) const override;
  /// Forward speed in map units per second: the size of the kind's Dir.y (our tables write it
  /// as the downward direction, -1).
  float GetMoveSpeed() const;
  /// Experience of the kill, 0 or 1.
  int GetExp() const;
  /// Damage of one attack on the bunker, rounded and held to 64 bits.
  virtual int64_t GetDamage_Main(BattleObjBase* atk, BattleObjBase* bunker) const;

  // --- movement -----------------------------------------------------------------------------
  void SetMoveProc(EEnemyMoveMode mode);
  void Move_Normal(float dt);
  void Move_Circle(float dt);
  void Move_Spiral(float dt);
  float MoveEndDis(const BattleObjBase& bunker) const;
  bool IsMoveEnd() const;

  // --- abilities ----------------------------------------------------------------------------
  void ActiveShield();
  bool Check_Shield();
  bool Check_Split();
  /// Summons one enemy of kind `tenemy` next to this one; null when it cannot be loaded.
  OEnemy* Summon_Enemy(const TEnemyInfoData* tenemy);
  /// End notice of a hidden enemy.
  void StealthEnemyDie(BattleObjBase* obj);
  virtual void SetHideLook(bool hide);

  // --- marks --------------------------------------------------------------------------------
  /// The stored mark, or an empty any.
  const std::any* GetValue(int key) const;
  /// Adds a key; an empty value removes it; a value of the stored type replaces it; a value of
  /// another type is ignored.
  void SetValue(int key, std::any value);
  void ValueInit() {
    Values.clear();
    StealthMark = false;
  }
  bool GetBoolValue(int key) const;
  std::shared_ptr<SplitGroup> GetSplitGroup() const;

  void SetAtkDelay(float time) { AtkDelay.Init(time); }
  void SetPlayDelay(float time) { PlayDelay.Init(time); }

  // --- read-outs ----------------------------------------------------------------------------
  EState GetState() const { return State; }
  const TEnemyInfoData* GetTEnemy() const { return TEnemy; }
  const TStageInfoData::EnemyRoundOP* GetTOp() const { return TOp; }
  int GetIdx() const { return Idx; }
  float GetAtkDis() const { return Atk_DIS; }
  float GetMoveDir() const { return MoveDir; }
  float GetMoveModeValue() const { return MoveModeValue; }
  const ShieldInfo& GetShield() const { return Shield; }
  const StealthAreaInfo& GetStealthArea() const { return StealthArea; }
  /// Enemies this caster hides now.
  std::vector<OEnemy*> GetStealthEnemys() const;
  bool GetIsHideColor() const { return IsHideColor; }
  const TimeInfo& GetSummonTimer() const { return Summon; }
  const TimeInfo& GetAtkDelay() const { return AtkDelay; }
  const TimeInfo& GetPlayDelay() const { return PlayDelay; }
  const TimeInfo& GetHitDelay() const { return HitDelay; }
  int GetHitHPStep() const { return HitHPStep; }
  /// The elite's HP gauge, or null.
  BattleObjBase* GetHpGauge() const { return HpGauge.Get(); }

protected:
  // --- overridable steps ----------------------------------------------------------------------
  virtual void AnimChange(EState state);
  virtual void Atk(float deltatime);
  virtual void IdleProc(float deltatime);
  virtual void StartIdleProc(float deltatime);
  virtual void StartProc(float deltatime);
  virtual void AniUpdate(float deltatime);
  virtual void StateEnd(EState state);
  virtual void StateStart(EState state);

  /// Resets every per-use field (called by SetData).
  void Init();
  /// An effect timed for `time` seconds at `pos` with `scale`; null when it cannot be loaded.
  BattleObjBase* PlayTimedEff(EEffName name, EElement ele, float time, engine::Vec3 pos, engine::Vec3 scale);

  EState State = EState::None;

private:
  // Read by every step beside the state: the stealth mark as GetBoolValue reads it (SetValue and
  // ValueInit keep it), and whether the enemy shows the hidden look.
  bool StealthMark = false;
  bool IsHideColor = false;

protected:
  const TEnemyInfoData* TEnemy = nullptr;
  const TStageInfoData::EnemyRoundOP* TOp = nullptr;
  int Idx = 0;
  float Atk_DIS = 0.0f;
  int HitHPStep = 10;
  float MoveDir = 1.0f;
  float MoveModeValue = 0.0f;
  // Every enemy's step reads the state's routine and the three countdowns below (the start of
  // each) after the fields above: together they fill the two cache lines after the state's.
  /// A state's routine, run with the frame's step: a member called directly (every enemy runs one
  /// each frame), none for a state without one.
  using StepFn = void (OEnemy::*)(float);
  StepFn StateProc = nullptr;
  TimeInfo HitDelay;
  TimeInfo PlayDelay;

private:
  TimeInfo ImmuneEffDelay;

protected:
  TimeInfo AtkDelay;
  StepFn MoveProc = nullptr;
  std::function<void(OEnemy&)> HPUICB;
  EnemyEffHandle HpGauge;

private:
  bool Buff_Proc(float deltatime, float& speed);
  bool Atk_Bullet();
  void Atk_Explosion();
  void OnDeath(BattleObjBase* atk);
  void StartHitEff(engine::Vec3 pos);
  float CalcEleDamage(BattleObjBase* atk, int atkunit, int atkno, EElement atkele, EElement defele, float dmg) const;
  void ShowWord(int numName);
  void ShowNumber(engine::Vec3 pos, double value, bool isCri);
  enemy_move::Course MoveCourse() const;

  // Abilities.
  void ShieldInit() { Shield.End(*this); }
  void StealthInit();
  void AreaHealInit();
  void SummonInit();
  void ImmuneBuffInit() { ImmuneEffDelay.Init(0.0f); }
  void HideColorInit();
  // The abilities' steps, each with this enemy's stat as Stat() gives it (looked up once a frame).
  void Proc_Shield(const StatMng_Enemy* s, float delta);
  void Proc_Stealth(const StatMng_Enemy* s, float delta);
  void Proc_AreaHeal(const StatMng_Enemy* s, float delta);
  void Proc_Summon(const StatMng_Enemy* s, float delta);
  void Proc_ImmuneBuff(float delta);
  void Proc_HideColor();
  void ActiveStealth();
  void ShowStealthEnemys();
  void StartShieldHit();
  void StartInnumeEff();
  void SetShieldRemain(int remain, int max);

  AreaHealInfo AreaHeal;
  ShieldInfo Shield;
  StealthAreaInfo StealthArea;
  struct HiddenEnemy {
    engine::Ref<OEnemy> enemy;
    engine::ListenerId endId = 0;  ///< this caster's end notice on the hidden enemy
  };
  std::vector<HiddenEnemy> StealthEnemys;
  TimeInfo Summon;
  std::map<int, std::any> Values;
};
