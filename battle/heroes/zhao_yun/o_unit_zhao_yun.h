#pragma once
// Zhao Yun: throws an arrow at the nearest enemy; it flies to a fixed point, ricochets from
// enemy to enemy as its reflections allow, then flies back to him and rests. An illusion arrow
// may fly beside it. Enemies the arrows hit release small arrows, may be stopped (with extra
// damage from their maximum HP and small-arrow volleys while the stop lasts), carry a repeating
// small-arrow timer and are pushed away from the bunker. Team-ups: Zhang Fei's land mines and a
// dust trail of Lu Bu's size. The active skill strikes every enemy on the map. Other heroes, the
// bunker and chips fire his small arrows through StartAtk_Sub.
#include <cstdint>
#include <map>
#include <vector>

#include "battle/units/o_unit.h"
#include "engine/core/ref.h"

class OEff;
class OEff_Timer;
class OEff_ZhaoYun_Atk;

/// The hero kind Zhao_Yun (3).
class OUnit_ZhaoYun : public OUnit {
  BUNKER_COMPONENT(OUnit_ZhaoYun)
public:
  /// Attack numbers.
  enum class AtkName : int32_t {
    Main = 0,
    Main_Stop_Sub = 1,
    Main_Interval_SubAtk = 2,
    Main_Stop_AddDMG = 3,
    Sub = 4,
    Illusion = 5,
    Unit_ZhangFei = 100,
    Unit_LuBu = 101,
    ActiveSkill = 1000,
  };

  /// A repeating small-arrow timer on one enemy, with the enemy's end subscription that ends it.
  struct EnemyTimer {
    engine::Ref<OEff_Timer> Timer;
    engine::Ref<OEnemy> Enemy;
    engine::ListenerId EnemyEndId = 0;
  };
  using TimerMap = std::map<const OEnemy*, EnemyTimer>;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  std::vector<engine::Ref<OEff>> ActiveHitEffs;  ///< hit marks of the current active skill
  TimerMap Main_IntervalSub_Timers;              ///< attack 2's timer per enemy
  TimerMap Main_Stop_Sub_Timers;                 ///< attack 1's timer per stopped enemy

  void StartActiveAtk() override;
  void StartActiveSkill() override;

  // --- main and illusion arrows --------------------------------------------------------------
  /// The enemy the next arrow goes for, or none.
  OEnemy* Get_MainTarget();
  OEff_ZhaoYun_Atk* StartAtk_Main(OEnemy* target);
  OEff_ZhaoYun_Atk* CheckAtk_Illusion(OEnemy* mainTarget);
  /// The next leg's enemy: the nearest beyond dis from pos, else the farthest within; never a
  /// passed one.
  OEnemy* Get_ArrowTarget(engine::Vec3 pos, float dis, const std::vector<BattleObjBase*>* passed, bool grade);

  /// Zhang Fei lays a mine right at the enemy, by chance.
  void StartAtk_Unit_ZhangFei(OEnemy* enemy);

  // --- small arrows --------------------------------------------------------------------------
  /// Up to count small arrows from start at the nearest enemies (never at pass).
  void StartAtk_Sub(engine::Vec3 start, OEnemy* pass, int count);
  void CheckAtk_Sub(OEff_ZhaoYun_Atk* arrow, OEnemy* enemy);
  void Check_Main_Stop(OEnemy* enemy);
  BuffInfo* Start_Main_Stop(OEnemy* enemy, const TBuffInfoData* rec);
  void Check_Main_IntervalSub(OEnemy* enemy);

  float GetDamage_Main(OEnemy* enemy, bool isCri);

private:
  enum class ArrowKind { Main, Illusion, Sub };
  std::vector<OEnemy*> HighestGrade(std::vector<OEnemy*> list) const;
  void SetMoveAngle(OEff_ZhaoYun_Atk* arrow, engine::Vec3 from, OEnemy* target, ArrowKind kind);
  bool Arrow_MoveEnd(OEff_ZhaoYun_Atk* arrow, ArrowKind kind);
  void Arrow_TargetDie(OEff_ZhaoYun_Atk* arrow, ArrowKind kind);
  void Arrow_Return(OEff_ZhaoYun_Atk* arrow);
  static void Arrow_LastMoveEnd(OEff_ZhaoYun_Atk* arrow);
  void OnTrigger_Arrow(OEff* eff, BattleObjBase* target, ArrowKind kind);
  void OnTrigger_Sub(OEff* eff, BattleObjBase* target);
  void StartAtk_Unit_LuBu(OEff_ZhaoYun_Atk* arrow);
  void Create_Dust(OEff* arrow, engine::Vec3 pos, float left);
  void OnTrigger_Dust(OEff* eff, BattleObjBase* target);
  void Check_NuckBack(OEnemy* enemy, int atk);
  void Check_Sub_Stop(OEnemy* enemy);
  void StartEff_Hit(OEnemy* enemy, float scale);
  void Check_ActiveSkill_Hit(OEff* skill);
  void OnTrigger_ActiveSkill(OEff* skill, BattleObjBase* target);
  /// Starts (or restarts) the repeating timer of timers on enemy.
  void StartEnemyTimer(TimerMap& timers, OEnemy* enemy, float casting, float interval, bool needStop);
  void EndEnemyTimers(TimerMap& timers);

protected:
  void OnDestroy() override;
};
