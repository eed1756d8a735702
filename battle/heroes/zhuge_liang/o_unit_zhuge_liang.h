#pragma once
// Zhuge Liang: throws a volley of weapons at points spread over different enemies; where a
// weapon lands it opens a field that strikes every enemy inside it at a fixed interval for its
// lifetime. Field hits slow (deeper with every hit), lower attack and set off explosions after a
// number of hits, knock back (twice, with damage from the enemy's maximum HP) and pull towards
// the field's centre; a field can explode when it ends. Searches stealthed enemies too.
#include <cstdint>
#include <map>
#include <vector>

#include "battle/units/o_unit.h"

class OEff;

/// The hero kind Zhuge_Liang (2).
class OUnit_ZhugeLiang : public OUnit {
  BUNKER_COMPONENT(OUnit_ZhugeLiang)
public:
  /// Attack numbers.
  enum class AtkName : int32_t {
    Main = 0,
    Nucback_Power = 1,
    Main_Explosion = 2,
    AtkDown_Explosion = 3,
    Slow_AddDmg = 4,
    AtkDown_Time_Explosion = 5,
    Nucback_DMG = 6,
    Main_Small = 7,
    Unit_GuanYu = 100,
    Unit_SunShangxiang = 101,
    Unit_XiahouDun = 102,
  };

  /// Value key of a field's map from enemy to its attack-down hit count.
  static constexpr int FIELD_VALUE_KEY_ATKDOWN_CNT = 1;
  /// Field hits per enemy and field, by the enemy's object.
  using AtkDownCounts = std::map<const BattleObjBase*, int>;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  std::vector<OEff*> MainAtkList;  ///< main fields now in play
  float FrameDeltaTime = 0.0f;     ///< the current frame's delta time

  void TimeCheck(float deltatime) override;
  bool IsSearchStealth() const override { return true; }
  void StartActiveAtk() override;

  /// Opens the small field of attack 7 at pos (the Cao Cao team-up).
  void StartAtk_Main_Small(engine::Vec3 pos);
  /// The attack multiplier for Sun Shangxiang: 0 unless the enemy stands inside a main field.
  int Check_Unit_SunShangxiang(OEnemy* enemy);
  /// Guan Yu's borrowed wiper from a main field (attack 100).
  void StartAtk_Unit_GuanYu(OEff* field);
  /// The freezing team-up with Xiahou Dun on one enemy.
  void Check_Unit_XiahouDun(OEnemy* enemy);

  /// The volley of the main attack.
  void StartAtk_Main();
  /// The point of the next weapon of a volley; picks its enemy.
  engine::Vec3 GetTargetPos_Main(std::vector<engine::Vec3>& points, std::vector<OEnemy*>& picked);
  /// The candidate whose distances to the chosen points add up to the most (first on ties).
  static OEnemy* GetTargetFarEnemy(const std::vector<OEnemy*>& enemys, const std::vector<engine::Vec3>& points);
  /// No chosen point lies within 2 × REF_DIS_SCALE of the enemy.
  static bool IsInEnemy(const OEnemy* enemy, const std::vector<engine::Vec3>& points);

  /// The field of the main attack at pos (a weapon landed).
  OEff* StartAtk_Main_Field(engine::Vec3 pos);
  /// Damage of a field hit: the area record of attack 0, raised by the enemy's slow.
  float GetDamage_Main(OEnemy* enemy, bool isCri);
  /// The factor the enemy's slow gives field damage: 1 + min(v × StartBase, EndBase) of attack
  /// 4 with v the slow's value (1 without a slow or without attack 4).
  float GetSlowDmgMul(OEnemy* enemy) const;
  void OnTrigger_Main(OEff* field, BattleObjBase* target);
  void Check_Main_Slow(OEnemy* enemy);
  void Check_Main_AtkDown(OEff* field, OEnemy* enemy);
  void Check_Main_AtkDown_Explosion(OEnemy* enemy);
  void Check_Main_NuckBack(OEnemy* enemy);
  void Check_Main_NuckBack2(OEnemy* enemy);
  void Check_Main_NuckBack_DMG(OEnemy* enemy);
  void Check_Main_Pull(OEff* field, OEnemy* enemy);
  void Check_Main_Explosion(OEff* field);
  void OnTrigger_Main_Small(OEff* field, BattleObjBase* target);

private:
  OEff* Start_Explosion(engine::Vec3 pos, float scale, int atk);
  void OnTrigger_Explosion(OEff* eff, BattleObjBase* target, int atk);
  void RemoveMainAtk(OEff* field);
};
