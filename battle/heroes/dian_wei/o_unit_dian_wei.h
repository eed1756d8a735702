#pragma once
// Dian Wei: fires a fan of homing missiles from his attack origin, the first at the nearest enemy
// in range, the others at random enemies. A missile damages the enemy it reaches; with cards it
// also damages (and may set on fire) every enemy it brushes, and where it hits or runs out of
// time it explodes (with a second, delayed explosion and a burning field) and splits into smaller
// missiles that seek random enemies and may explode and split once more themselves. He starts no
// casting time (the missiles' life plays that part) and does not see stealthed enemies.
#include <cstdint>
#include <vector>

#include "battle/units/o_unit.h"

class OEff;
class OEff_ChaseMove;
class TBuffInfoData;
struct BuffInfo;

/// The hero kind Dian_Wei (1).
class OUnit_DianWei : public OUnit {
  BUNKER_COMPONENT(OUnit_DianWei)
public:
  enum class AtkName : int32_t {
    Main = 0,
    Main_Explosion = 1,
    Main_Line_Atk = 2,
    Main_Time_Explosion = 3,
    Main_Explosion_Fire_Field = 4,
    Sub = 5,
    Sub_Explosion = 6,
    Sub_OneMore = 7,
    Unit_DiaoChan = 100,
    Unit_ZhaoYun = 101,
  };

  /// Value key under which a burning field carries its damage.
  static constexpr int FIRE_FIELD_VALUE_KEY_DMG = 0;
  /// Value key of a missile's mode: 0 the main attack, 1 a chip's extra missile.
  static constexpr int MISSILE_VALUE_KEY_MODE = 0;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  void StartActiveAtk() override;

  /// The launch angle of missile i of cnt, degrees.
  static float GetLaunchAngle(int i, int cnt);
  /// cnt missiles from spos turned to startangle; missile 0 at target, the others at random.
  void Start_Main(int cnt, engine::Vec3 spos, float startangle, int mode, OEnemy* target);
  /// cnt split missiles from eff's position at random enemies.
  void Start_Sub(int cnt, OEff* eff);
  /// Dian Wei's fire on an enemy with his fire stats of attack 0; the buff set, or none.
  BuffInfo* Start_Main_Explosion_Fire(OEnemy* enemy, const TBuffInfoData* tbuff);

  void OnTrigger_Main(OEff* eff, BattleObjBase* target);
  void OnTrigger_Main_LineAtk(OEff* eff, BattleObjBase* target);
  void OnTimeEnd(OEff* eff);
  void OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target);
  void OnTrigger_Main_Time_Explosion(OEff* eff, BattleObjBase* target);
  void OnTrigger_Main_Explosion_Fire_Field(OEff* eff, BattleObjBase* target);
  void OnTrigger_Sub(OEff* eff, BattleObjBase* target);
  void OnTrigger_Sub_Explosion(OEff* eff, BattleObjBase* target);

  OEff* StartAtk_Main_Explosion(OEff* missile);
  void StartAtk_Main_Time_Explosion(OEff* explosion);
  OEff* StartAtk_Main_Explosion_Fire_Field(OEff* explosion);
  void StartAtk_Sub(OEff* missile);
  void StartAtk_Sub_Explosion(OEff* splitmissile);
  void StartAtk_Sub_OneMore(OEff* splitmissile);
  void StartAtk_Unit_DiaoChan(OEff* explosion);
  void StartAtk_Unit_ZhaoYun(OEnemy* enemy);
  void Check_Main_Explosion_Fire(OEnemy* enemy);
  void Check_Main_LineAtk_Fire(OEnemy* enemy);

private:
  OEff* LoadExplosion(engine::Vec3 pos, float scale, int atk);
  BuffInfo* SetFire(OEnemy* enemy, const TBuffInfoData* tbuff, int atk);
  bool ChangeFireMaxHP(OEnemy* enemy);
  std::vector<OEnemy*> GradeFilter(std::vector<OEnemy*> list) const;
};
