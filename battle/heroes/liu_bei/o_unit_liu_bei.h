#pragma once
// Liu Bei: his main attack sends out a fan of flying blades (drones) that each seek their own
// enemy, hover near it and fire volleys of straight shots, one volley per interval, before they
// fly home. Drones come in three grades that fire more and stronger shots; cards upgrade them
// while they fight, launch them at a higher grade, split off a new drone when a shot kills, add
// returning drones to later launches, fire pulse waves (a growing ring that strikes and slows) at
// a launch's first and last volley, and call on Cao Cao. While his drones fly he starts no new
// attack; when the last one ends his full cool time starts again.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/effects/o_eff_drone.h"
#include "battle/units/o_unit.h"

class OEff;
class TBuffInfoData;

/// The hero kind Liu_Bei (8).
class OUnit_LiuBei : public OUnit {
  BUNKER_COMPONENT(OUnit_LiuBei)
public:
  enum class AtkName : int32_t {
    Main = 0,
    Drone = 1,
    DroneAtk = 2,
    Drone2 = 3,
    Drone3 = 4,
    PulseWave = 5,
    Atk_DroneUp2 = 6,
    Atk_DroneUp3 = 7,
    Create_DroneUP2 = 8,
    Create_DroneUP3 = 9,
    Split1 = 10,
    Split2 = 11,
    Split3 = 12,
    Return_Drone_Add = 13,
    PulseWave_End = 14,
    Unit_CaoCao = 100,
    Unit_XiahouDun = 101,
    ActiveSkill = 1000,
  };

  /// Value keys on drones, shots and pulse waves.
  static constexpr int DRONE_VALUE_KEY_SETTING = 100;   ///< on a drone: its launch's setting
  static constexpr int DRONE_VALUE_KEY_GROUP = 101;     ///< on a drone: its launch's pulse-wave marks
  static constexpr int DRONEATK_VALUE_KEY_DMG = 100;    ///< on a shot: damage (float)
  static constexpr int DRONEATK_VALUE_KEY_CRI = 101;    ///< on a shot: critical (bool)
  static constexpr int PULSEWAVE_VALUE_KEY_DMG = 100;   ///< on a wave: damage (float)
  static constexpr int PULSEWAVE_VALUE_KEY_CRI = 101;   ///< on a wave: critical (bool)
  static constexpr int PULSEWAVE_VALUE_KEY_SLOW = 102;  ///< on a wave: the slow record or none

  /// The stats of one launch, shared by its drones (a split-off drone gets a trimmed copy).
  struct DroneSetting {
    float AtkPer = 0.0f;
    float PulseWaveAtkPer = 0.0f;
    int AtkCnt = 0;
    int Piercing = 0;
    int AtkCnt2 = 0;
    int Piercing2 = 0;
    int AtkCnt3 = 0;
    int Piercing3 = 0;
    bool UsePulseWave = false;
    bool UsePulseWaveEnd = false;
    const TBuffInfoData* PulseWaveSlow = nullptr;
    bool UseUpgrade2 = false;
    bool UseUpgrade3 = false;
    bool UseSplit = false;
    int SplitGrade = 1;
    bool UseXiahouDun = false;
    bool UseCaoCao = false;
    /// The copy a split-off drone takes: no pulse waves, upgrades or split.
    DroneSetting GetSplitSetting() const;
  };
  /// A launch's marks: the first-volley and the last-volley pulse wave were fired.
  struct LaunchGroup {
    int PulseWave = 0;     ///< group of type 5
    int PulseWaveEnd = 0;  ///< group of type 14
  };
  using SettingPtr = std::shared_ptr<DroneSetting>;
  using GroupPtr = std::shared_ptr<LaunchGroup>;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  int Return_Drone_AddCnt = 0;
  int AttackCnt = 0;
  std::vector<OEff_Drone*> Drones;  ///< in flight, in launch order

  void OnPlay() override;
  using OUnit::OnPlay;
  /// Nothing while drones fly; else the base idle.
  void Proc_Idle(float deltatime, float runtime) override;
  /// Counts the attack; launches only when an enemy is within the main attack distance.
  void StartActiveAtk() override;

  /// One wave of drones (the main count plus the returning ones); aims at its first target.
  void StartAtk_Main();
  /// Launches cnt drones; the first target found, or none.
  OEnemy* Create_Drone(int cnt);
  /// The grade a drone of this launch starts at.
  int Get_Create_Drone_Grade();
  DroneSetting Create_DroneSetting() const;
  /// The drone's setting (made and stored when it has none).
  SettingPtr Get_DroneSetting(OEff_Drone* drone);
  const std::vector<OEff_Drone*>& GetDrones() const { return Drones; }

  void Set_Drone1(OEff_Drone* drone);
  void Set_Drone2(OEff_Drone* drone, bool upgrade);
  void Set_Drone3(OEff_Drone* drone, bool upgrade);
  /// Drone speed of a grade: attack 1, with attack 3 (grade 2) or 4 (grade 3) added.
  float GetDroneSpeed(int grade) const;

  /// The nearest searchable enemy to pos that no drone holds (the nearest when all are held).
  OEnemy* SearchTarget_Drone(engine::Vec3 pos);
  /// The same among the enemies within the main attack distance.
  OEnemy* SearchTarget_Drone_First(engine::Vec3 pos);

  /// A drone's volley (its attack callback), t the time left over in the frame.
  void CreateDroneAttack(OEff_Drone* drone, float t);
  /// Damage and critical of a shot against target with attack percentage per.
  float GetDamage_Main(OEnemy* target, float per, bool& isCri);
  void Check_Attack_UpgaradeDrone(OEff_Drone* drone);
  void Check_Split(OEff_Drone* drone, OEnemy* target);
  void StartAtk_Unit_CaoCao(OEff_Drone* drone);
  /// By chance, Xiahou Dun fires one bolt from the drone after its volley.
  void StartAtk_Unit_XiahouDun(OEff_Drone* drone);

  /// A pulse wave from the drone.
  void Play_PulseWave(OEff_Drone* drone);
  float GetDamage_PulseWave(OEnemy* target, float atkper, bool& IsCri);
  void OnTrigger_Main(OEff* eff, BattleObjBase* target);
  void OnTrigger_PulseWave(OEff* eff, BattleObjBase* target);
  void Check_Slow_PulseWave(OEff* eff, BattleObjBase* target);

  void OnDroneEnd(OEff_Drone* drone);

private:
  OEff_Drone* LoadDrone();
  void HookDrone(OEff_Drone* drone);
  OEnemy* PickTarget(std::vector<OEnemy*> list, engine::Vec3 pos);
  /// Damage of atk against target (none: no critical, no distance bonus) with the percentage per
  /// fixed at launch in place of the current one.
  float LaunchDamage(int atk, OEnemy* target, float per, bool& isCri);
  void SetDroneGrade(OEff_Drone* drone, int grade, bool upgrade);
  void Create_DroneAtk(EEffName name, OEff_Drone* drone, engine::Vec3 start, float heading, float speed, float life,
                       int piercing, float dmg, bool cri, float t);
  void Check_PulseWaves(OEff_Drone* drone);
  void StartTimedEff(EEffName name, engine::Vec3 pos, float life);
};
