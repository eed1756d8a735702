#pragma once
// A flying blade its owner (Liu Bei) sends out: it waits a moment, asks its owner for a target,
// turns towards it at a limited rate, flies until it is a set distance from the target, hovers
// there firing a fixed number of volleys through its owner's callback, one per interval, then
// turns back to its end point and leaves the map there. Drones on one target push each other
// sideways so they do not overlap. It keeps the shots it fired so that a hit can find its drone.
//
// Every target and shot it holds is watched through the other object's end notification and let
// go inside it: a target or shot reused from its pool is never reached through the drone, and a
// shot of an ended drone finds no drone.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/gradient.h"
#include "engine/render/line_renderer.h"

class OEnemy;

/// A drone.
class OEff_Drone : public OEff {
  BUNKER_COMPONENT(OEff_Drone)
public:
  enum class EState : int32_t { Idle = 0, Search = 1, MoveRot = 2, Move = 3, Atk = 4, EndRot = 5, End = 6 };

  /// Value keys (the drone writes only the last; the owner the others).
  static constexpr int DRONE_VALUE_GRADE = 0;       ///< on a drone: grade 1..3 (int)
  static constexpr int DRONE_VALUE_ATTACK_CNT = 1;  ///< on a drone: volleys towards the next upgrade (int)
  static constexpr int DRONE_VALUE_SPLIT_CNT = 2;   ///< on a drone: 0 not split, 1 has split, -1 split off (int)
  static constexpr int DRONE_VALUE_ATK_PER = 3;     ///< on a drone: extra attack percentage of its shots (float)
  static constexpr int DRONEATK_VALUE_MYDRONE = 4;  ///< on a shot: the drone that fired it (OEff_Drone*)

  /// Fires one volley: (drone, the time left over in the frame).
  using AttackCallback = std::function<void(OEff_Drone*, float)>;
  /// The owner's target search from a position: none or a search target.
  using SearchFunc = std::function<OEnemy*(engine::Vec3)>;
  /// The owner's drones, in launch order (may be none).
  using DronesFunc = std::function<const std::vector<OEff_Drone*>*()>;

  struct MoveData {
    float Dis = 0.5f;  ///< hover distance from the target's aim point
  };
  struct RotData {
    static constexpr float kMinDis = 0.0001f;
    float MinTime = 0.8f;
    float AngleSpeed = 180.0f;  ///< degrees a second at most
    float CheckDis = 0.5f;      ///< sets the half angle of the aimed cone
    float MaxRot = 0.8f;        ///< radians per unit of speed at most
    bool ForceMinTime = false;
    float MaxTime = 3.0f;       ///< longest turn; 0 or less: no limit
    float Dir = 0.0f;           ///< +1, -1, 0 = not turning
    float RunTime = 0.0f;
    float BankAngle = 35.0f;
    float BankSpeed = 90.0f;    ///< 0 or less: the roll jumps to its goal
    float Bank = 0.0f;          ///< roll about the picture's local y, degrees

    float GetWantAngle(engine::Vec3 to) const;
    float GetAllowDeg(float dist) const;
    float GetStepDeg(float speed, float dt) const;
    bool IsOverTime() const { return MaxTime > 0.0f && RunTime >= MaxTime; }
    void ResetBank() { Bank = 0.0f; }
    /// Prepares a turn from pos towards targetPos; true when one is needed.
    bool Init(engine::Vec3 pos, engine::Vec3 targetPos, float curAngle);
    /// Eases Bank towards wantDir × BankAngle; the new roll.
    float ProcBank(float delta, float wantDir);
  };
  struct AtkData {
    float Dis = 0.25f;    ///< spacing radius, × the drone's x scale
    float Speed = 0.5f;   ///< spacing speed, share of the flight speed
    AttackCallback AttackCB;
    int AtkCnt = 0;       ///< volleys before returning
  };
  struct SearchData {
    SearchFunc FuncCB;
    DronesFunc FuncGetDronsCB;
  };
  struct EndData {
    float Speed = 1.5f;   ///< return speed, multiple of the flight speed
    engine::Vec3 Pos;
  };
  /// The trail's look of one grade.
  struct GradeTrailData {
    engine::render::Gradient Color;
    float Width = 0.3f;
    float Time = 0.4f;
    bool UseCore = false;
    engine::render::Gradient CoreColor;
    float CoreWidth = 0.15f;
    float CoreTime = 0.5f;
    static bool FromJson(const nlohmann::json& j, GradeTrailData& out, std::string& error);
    nlohmann::json ToJson() const;
  };
  struct SData {
    TimeInfo Idle;
    MoveData Move;
    RotData Rot;
    AtkData Atk;
    SearchData Search;
    EndData End;
  };

  // --- template fields -------------------------------------------------------------------------
  std::vector<GradeTrailData> GradeTrails;                 ///< grade 1 first
  engine::Ref<engine::render::TrailRenderer> Trail;        ///< the main trail, may be absent
  engine::Ref<engine::render::TrailRenderer> TrailCore;    ///< the inner trail, may be absent
  engine::Ref<engine::Object> BankTarget;                  ///< the rolled picture, may be absent

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("GradeTrails", &OEff_Drone::GradeTrails);
    f.Field("Trail", &OEff_Drone::Trail);
    f.Field("TrailCore", &OEff_Drone::TrailCore);
    f.Field("BankTarget", &OEff_Drone::BankTarget);
  }

  // --- per-use state ---------------------------------------------------------------------------
  std::vector<OEff*> AtkEffs;  ///< shots fired that have not ended
  bool UseTrailCore = false;
  float Angle = 0.0f;          ///< heading, degrees
  EState State = EState::Idle;
  SData sData;

  /// Clears the owner's three functions, lets go of target and shots, then the base set-up.
  void SetData(const Args& args) override;
  using OEff::OnPlay;
  /// Trails off, Idle, then the base start.
  void OnPlay() override;
  /// Lets go of the shots and the target, trails off, then the base end.
  void OnEnd() override;
  /// The volleys (only while hovering).
  void CheckInterval(float deltatime) override;

  // --- set-up by the owner ---------------------------------------------------------------------
  void SetIdleDelay(float time);
  void SetMoveDis(float dis) { sData.Move.Dis = dis; }
  float GetMoveDis() const { return sData.Move.Dis; }
  void SetAttackCnt(int cnt) { sData.Atk.AtkCnt = cnt; }
  int GetMaxAttackCnt() const { return sData.Atk.AtkCnt; }
  /// Volleys still to fire.
  int GetAttackCnt() const { return sData.Atk.AtkCnt - IntervalTime.LoopCnt; }
  void SetAttackCB(AttackCallback cb) { sData.Atk.AttackCB = std::move(cb); }
  void SetSearchFunc(SearchFunc cb) { sData.Search.FuncCB = std::move(cb); }
  void SetGetDronsFunc(DronesFunc cb) { sData.Search.FuncGetDronsCB = std::move(cb); }
  void SetEndPos(engine::Vec3 pos) { sData.End.Pos = pos; }
  /// Holds enemy (none: nothing changes) and watches its end.
  void SetTarget(OEnemy* enemy);
  OEnemy* GetTarget() const { return m_Target.Get(); }
  /// The trail's look of a grade (clamped to the entries).
  void SetTrailGrade(int grade);
  /// Registers a shot of this drone: it carries the drone until either ends.
  void AddAtk(OEff* shot);

  /// Enters a state (the chained ones follow at once).
  void StateChange(EState state);

private:
  void SwitchTo(EState state, float pass);
  void RunStep(float delta);
  void Proc_Idle(float delta);
  void Proc_MoveRot(float delta);
  void Proc_Move(float delta);
  void Proc_Atk(float delta);
  void Proc_EndRot(float delta);
  void Proc_End(float delta);
  /// Turns towards point at speed; the time not used.
  float Play_Rot(float delta, engine::Vec3 point, float speed);
  bool EnterRot(engine::Vec3 point);
  bool TargetValid() const;
  void ReleaseTarget();
  void ReleaseShots();
  void ActiveTrail(bool on);
  void ApplyBank();
  void Face(float angle);
  float Facing() const;

  engine::Ref<OEnemy> m_Target;
  engine::ListenerId m_TargetEndId = 0;
  const BattleObjBase* m_EndingTarget = nullptr;  ///< the target whose end is being told
  std::vector<std::pair<engine::Ref<OEff>, engine::ListenerId>> m_AtkEndIds;  ///< beside AtkEffs
  bool m_TrailOn = false;
  bool m_CoreOn = false;
  float m_BankBaseScaleX = 0.0f;  ///< the rolled picture's x scale without roll (0: not read yet)
  int m_Changes = 0;              ///< state changes that passed time on in this frame
};
