#pragma once
// Sun Shangxiang: a volley of instant shots. Each shot strikes every enemy she aims at (one
// aiming mark per target); the volley goes on shot after shot, paced by her attack animation,
// while targets remain. Her cards widen the aim, add damage for healthy targets and for kills
// within the volley, set a burning element, blow up the hit point and throw shurikens from the
// hit enemy that split into smaller ones; Zhuge Liang can multiply her shot count.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/units/o_unit.h"
#include "engine/core/ref.h"

class OEff;
class OEff_Sun_Shangxiang_Aming;

/// The hero kind Sun_Shangxiang (9).
class OUnit_SunShangxiang : public OUnit {
  BUNKER_COMPONENT(OUnit_SunShangxiang)
public:
  /// Attack numbers.
  enum class AtkName : int32_t {
    Main = 0,
    Main_Add = 1,
    Main_Explosion = 2,
    Main_HP_AddDMG = 3,
    Die_AddDMG = 4,
    Shuriken = 5,
    Shuriken_Small = 6,
    Unit_ZhangFei = 100,
    Unit_XiahouDun = 101,
  };

  /// One aimed target and its mark; each forgets its object when that object ends.
  class TargetMng {
  public:
    TargetMng() = default;
    ~TargetMng();
    TargetMng(const TargetMng&) = delete;
    TargetMng& operator=(const TargetMng&) = delete;

    OEnemy* Target() const { return m_Target.Get(); }
    OEff_Sun_Shangxiang_Aming* Aming() const { return m_Aming.Get(); }
    void SetTarget(OEnemy* target);
    void TargetEnd();
    /// Forgets the target and starts the mark's ending.
    void End();
    /// Replaces the mark (an old one still looping is released to play out).
    void SetAming(OEff_Sun_Shangxiang_Aming* mark);
    void AmingEnd();

  private:
    engine::Ref<OEnemy> m_Target;
    engine::ListenerId m_TargetEndId = 0;
    engine::Ref<OEff_Sun_Shangxiang_Aming> m_Aming;
    engine::ListenerId m_AmingEndId = 0;
  };

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  float DieAddDMG = 0.0f;           ///< attack percentage gathered from kills in this volley
  bool IsCheckZhugeLiang = false;   ///< the Zhuge Liang multiplier is still to be asked
  int AtkCnt = 0;                   ///< shots left in this volley
  int AddCnt = 0;                   ///< targets per shot
  bool IsCycleFirstAtk = false;     ///< the next shot is the volley's first
  TimeInfo AtkDelay;                ///< delay before the next shot
  std::vector<std::unique_ptr<TargetMng>> Targets;  ///< one entry per aimed target
  std::vector<OEnemy*> CycleTargets;                ///< first targets already chosen this volley

  void OnPlay() override;
  using OUnit::OnPlay;
  void Proc_Idle(float deltatime, float runtime) override;
  void StateChange_Attack_End() override;
  void Proc_Attack_Idle(float deltatime, float runtime) override;
  void StateChange_Attack_Idle() override;
  void StateChange_Attack_Start() override;
  void SpineAnimComplate(const engine::anim::TrackEntry& trackEntry) override;
  void StartActiveAtk() override;

  void DieAddDMGInit() { DieAddDMG = 0.0f; }
  /// Aims count targets (entries fitted to count); nothing found ends all aiming.
  void SearchTargets(int count);
  /// Always count entries when any enemy is in play (the missing ones none), else nothing.
  std::optional<std::vector<OEnemy*>> Search_Target(int count);
  /// Ends every entry's aiming and empties the list.
  void AmingEnd();
  /// One shot at every aimed target.
  void StartAtk_Main();
  void OnTrigger_Main(OEff* mark, OEnemy* target);
  float GetDamage_Main(OEnemy* target, bool isCri);
  void Check_InZhugeLiangAtk(OEnemy* enemy);
  /// Zhang Fei lays a mine at the enemy (moved out of the shield circle).
  void StartAtk_Unit_ZhangFei(OEnemy* enemy);
  /// A killed enemy sends one of Xiahou Dun's bolts, by chance.
  void StartAtk_Unit_XiahouDun(OEnemy* enemy);

private:
  OEnemy* Search_Target_2(std::vector<OEnemy*> list);
  void SetAming(TargetMng& entry);
  void StartAtk_Main_EleDMG(OEnemy* target);
  void Check_Die_AddDMG(OEnemy* target);
  void StartAtk_Shuriken(OEnemy* enemy, bool small);
  void OnTrigger_Shuriken(OEff* eff, BattleObjBase* target, bool small);
  void Check_Main_Explosion(OEnemy* target);
  void OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target);
  void StartTimedEff(EEffName name, engine::Vec3 pos, float life, float scale);

protected:
  void OnDestroy() override;
};
