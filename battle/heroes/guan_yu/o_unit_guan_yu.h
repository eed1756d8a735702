#pragma once
// Guan Yu: after a short aim he fires a straight beam from his attack origin to the edge of the
// play area, held for his casting time and striking each enemy in it once per interval; it may
// reflect off the edges, each reflected segment striking harder. Cards fan sub beams around it,
// sweep rotating wipers, cut short rupture slashes through struck enemies, explode burning
// enemies and stop, slow or lower the defence of what the beams strike. The bunker and Zhuge
// Liang borrow his rupture and his wiper.
#include <array>
#include <cstdint>

#include "battle/units/o_unit.h"

class OEff;
class OEff_Beam;

/// The hero kind Guan_Yu (5).
class OUnit_GuanYu : public OUnit {
  BUNKER_COMPONENT(OUnit_GuanYu)
public:
  enum class AtkName : int32_t {
    Main = 0,
    Sub = 1,
    Wiper = 2,
    Rupture = 3,
    DBuffStack = 4,
    Explosion = 5,
  };

  /// Seconds between the attack event and the main beam.
  static constexpr float FIRE_DELAY = 0.3f;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  TimeInfo FireTime;                   ///< the aim delay
  engine::Vec3 FireDir;                ///< unit direction of the main beam
  std::array<float, 6> LVAtkPer{};     ///< level part of the area attack percentage, attacks 0..5
  float PlayCastingTime = 0.0f;        ///< the beam casting time at play start

  void OnPlay() override;
  using OUnit::OnPlay;
  void TimeCheck(float deltatime) override;
  void StartActiveAtk() override;

  OEnemy* SearchEnemy(int atk, bool israndom);
  /// The main beam along FireDir, then its sub beams and wiper.
  OEff_Beam* StartAtk_Main();
  /// Sub beams at angle +10, −10, +20, −20 ... degrees from angle.
  void StartAtk_Sub(float angle);
  /// The heading of sub beam i around a main heading.
  static float SubBeamAngle(float angle, int i);
  /// count rotating beams from start (own use: at angle; borrowed: away from the bunker).
  void StartAtk_Wiper(engine::Vec3 start, int count, bool borrowed, float casting, float interval, float angle);
  /// The rupture roll after a hit.
  void StartAtk_Rupture(OEnemy* enemy);
  /// A slash of attack 3 through pos in a random direction, cut at the play area's edge.
  OEff_Beam* Start_Rupture(engine::Vec3 pos);
  void StartAtk_Explosion(OEnemy* enemy);

  void OnTrigger_Main(OEff* eff, BattleObjBase* target);
  void OnTrigger_Sub(OEff* eff, BattleObjBase* target);
  void OnTrigger_Wiper(OEff* eff, BattleObjBase* target);
  void OnTrigger_Rupture(OEff* eff, BattleObjBase* target);

  float GetDamage_Main(OEff* eff, OEnemy* enemy, bool isCri);
  float GetDamage_Sub(OEff* eff, OEnemy* enemy, bool isCri);
  float GetDamage_Wiper(OEff* eff, OEnemy* enemy, bool isCri);
  float GetDamage_Rupture(OEff* eff, OEnemy* enemy, bool isCri);
  float GetDamage_Explosion(OEff* eff, OEnemy* enemy, bool isCri);
  float GetBeamPer(int atk, OEnemy* enemy, float k, float per);

  void Check_Stop_Main(OEnemy* enemy);
  void Check_Slow_Sub(OEnemy* enemy);
  void Check_DefDown_Wiper(OEnemy* enemy);

  float GetCastingTime_Beam() const;
  float GetCoolTime_Beam() const;
  void LVAtkPerInit();

private:
  OEff_Beam* LoadBeam();
  engine::Vec3 EdgePoint(engine::Vec3 from, float angle) const;
  float ReflexMul(int atk, const OEff* eff) const;
};
