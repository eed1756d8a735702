#pragma once
// Lu Bu: a halberd circles the bunker at the hero's attack range, striking every enemy on its
// arc with a re-hit interval per enemy. His skills add small bouncing blades (on an interval
// while circling and on every N-th kill), a speed-up after a while without hits, a cooldown cut
// gathered from kills, an attack bonus gathered from hits, a pause at the end of the circle,
// clouds dropped along the path, and team-ups with Zhao Yun (a stop shockwave) and Zhang Fei.
// Searches stealthed enemies too.
#include <cstdint>
#include <map>

#include "battle/units/o_unit.h"
#include "engine/core/ref.h"

class OEff;
class OEff_DisRot;

/// The hero kind Lu_Bu (7).
class OUnit_LuBu : public OUnit {
  BUNKER_COMPONENT(OUnit_LuBu)
public:
  /// Attack numbers.
  enum class AtkName : int32_t {
    Main = 0,
    Small = 1,
    Small_Interval = 2,
    Small_EnemyDie = 3,
    StatUp = 4,
    CoolTimeDown = 5,
    AtkUP = 6,
    StopRot = 7,
    Cloud = 8,
    Unit_ZhaoYun = 100,
    Unit_DianWei = 101,
    Unit_ZhangFei = 102,
  };

  /// Value keys on the halberd, blades and clouds.
  static constexpr int VALUE_KEY_PASS_TARGET_INTERVAL = 0;  ///< re-hit interval, seconds (float)
  static constexpr int VALUE_KEY_HITCNT = 1;                ///< applied hits of a halberd (int)
  static constexpr int VALUE_KEY_ZHANGFEI_CNT_TIME = 2;     ///< run time of the last counted hit (float)

  struct EnemyDieCheck {
    int Cnt = 0;
  };
  struct AtkUPCheck {
    int Cnt = 0;
    float Per = 0.0f;
  };
  struct CoolTimeDownCheck {
    int Cnt = 0;
    float Time = 0.0f;
  };
  struct Unit_ZhangFeiCheck {
    int Cnt = 0;
  };
  struct Unit_ZhaoYunCheck {
    int Cnt = 0;
  };
  /// When an enemy last took a cloud hit, and the end subscription that forgets it.
  struct CloudHit {
    float Time = 0.0f;
    engine::Ref<BattleObjBase> Enemy;
    engine::ListenerId EndId = 0;
  };

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  std::map<const BattleObjBase*, CloudHit> CloudHitTime;
  EnemyDieCheck EnemyDie;
  AtkUPCheck AtkUP;
  CoolTimeDownCheck CoolTimeDown;
  Unit_ZhangFeiCheck ZhangFei;
  Unit_ZhaoYunCheck ZhaoYun;

  void OnPlay() override;
  using OUnit::OnPlay;
  bool IsSearchStealth() const override { return true; }
  void StartActiveAtk() override;

  /// The every-N-th rule: the counter rises; true when N (StartBase of atk, rounded half to
  /// even) is not 0 and divides it.
  bool CheckEveryNth(int& cnt, int atk) const;

  /// Launches the circling halberd; the halberd, or none.
  OEff_DisRot* StartAtk_Main();
  /// One small bouncing blade at pos (none inside the bunker's collider); the Zhang Fei team-up
  /// sets noDis (no distance bonus).
  OEff* StartAtk_Small(engine::Vec3 pos, bool noDis);
  /// Dian Wei's fire explosion on the enemy, when attack 101 is in use and he stands.
  void StartAtk_Unit_DianWei(OEnemy* enemy);

  void EnemyDieInit() { EnemyDie = {}; }
  void AtkUPInit() { AtkUP = {}; }
  void CoolTimeDownInit() { CoolTimeDown = {}; }
  void ZhangFeiCheckInit() { ZhangFei = {}; }
  void ZhaoYunCheckInit() { ZhaoYun = {}; }

  void OnTrigger_Main(OEff* eff, BattleObjBase* target);
  void Main_IntervalCB(OEff_DisRot* halberd);
  void OnTrigger_Small(OEff* eff, BattleObjBase* target);
  void Create_Cloud(OEff* halberd, engine::Vec3 pos, float overshoot);
  void OnTrigger_Cloud(OEff* eff, BattleObjBase* target);
  void Cloud_EnemyDie(BattleObjBase* enemy);

  float GetDamage_Main(OEff_DisRot* halberd, OEnemy* enemy, bool isCri);

protected:
  void OnDestroy() override;

private:
  void StartAtk_Unit_ZhaoYun(OEff_DisRot* halberd);
  void StartAtk_Unit_ZhangFei(OEff_DisRot* halberd);
  void Check_Small_EnemyDie(OEff* eff, OEnemy* enemy);
  void Check_CoolTimeDown(OEnemy* enemy);
  void Check_AtkUPDown(OEnemy* enemy);
  void Check_Area_Atk_HitCnt(OEff_DisRot* halberd);
  void StartShockwaveEff(engine::Vec3 pos, float size);
  void CloudHitInit();
  bool IsInBunker(engine::Vec3 pos) const;
};
