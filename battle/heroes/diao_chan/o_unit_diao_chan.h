#pragma once
// Diao Chan: throws wind blades in straight lines from her attack origin, the first at her
// target, the others at further enemies; a blade strikes what it covers once per interval and
// pulls it while it passes, may bounce off the sides, and may leave a whirlwind where it ends.
// Cards add a jet stream along each blade, a blade that grows as it flies, a longer flight and
// an attack-down with Zhuge Liang; a chip lowers the defence of the enemies around a struck one, once
// in each enemy's life. Dian Wei's explosions borrow her whirlwind with the values
// fixed when she was played. She sees stealthed enemies and rests in attack_idle while casting.
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/units/o_unit.h"

class OEff;

/// The hero kind Diao_Chan (11).
class OUnit_DiaoChan : public OUnit {
  BUNKER_COMPONENT(OUnit_DiaoChan)
public:
  enum class AtkName : int32_t {
    Main = 0,
    JetStream = 1,
    WhirlWind = 2,
    MoveScaleUP = 3,
    MoveDisUP = 4,
    Unit_LuBu = 100,
    Unit_ZhugeLiang = 101,
    Unit_XiahouDun = 102,
  };

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  float PlayWhirlWindPull = 0.0f;
  float PlayWhirlWindArea = 0.0f;
  float PlayWhirlWindLastPer = 0.0f;
  float PlayWhirlWindLastAdd = 0.0f;
  bool IsBorrowWhirlWindHit = false;
  std::vector<OEnemy*> SearchPassTargets;  ///< blade targets of the current attack
  std::vector<OEnemy*> DefDownArea_Enemys;  ///< enemies the area defence-down chip lowered, until they end

  bool IsSearchStealth() const override { return true; }
  void OnPlay() override;
  using OUnit::OnPlay;
  void Proc(float deltatime, float runtime) override;
  void StateChange_Attack() override;
  void StartActiveAtk() override;
  int CalcLastDmg(float damage, int atkno, OEnemy* enemy) override;

  OEnemy* Search_Target(float atkdis);
  void StartAtk_Main();
  OEff* StartAtk_Main_JetStream(OEff* blade);
  /// A whirlwind at spos; borrowed: with the values of her play time.
  OEff* Play_WhirlWind(engine::Vec3 spos, bool isborrow);
  float GetPull_WhirlWind() const;
  void OnTrigger_Main(OEff* eff, BattleObjBase* target);
  void OnTrigger_WhirlWind(OEff* eff, BattleObjBase* target);
  void StartAtk_Unit_ZhugeLiang(OEnemy* enemy);
  void Check_Unit_XiahouDun(OEff* blade);
  /// The area defence-down chip: every enemy within the blade's x scale of a struck enemy not yet
  /// lowered by it.
  void Check_DefDown_Area(OEff* eff, OEnemy* enemy);
  void WhirlWindPlayInit();

protected:
  void OnDestroy() override;

private:
  void ClearDefDownArea();
  std::vector<std::pair<engine::Ref<OEnemy>, engine::ListenerId>> m_DefDownAreaIds;  ///< beside DefDownArea_Enemys
};
