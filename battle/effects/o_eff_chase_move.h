#pragma once
// A homing missile: launched along a curve, it looks for a target when it has none, flies at its
// target turning at a limited rate, circles when it overshoots and strikes in a straight dash. It
// hands its chase target to one handler and other enemies on its path to another, and removes
// itself when it touches its chase target.
#include <functional>
#include <utility>
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/particle_system_component.h"

/// A homing missile.
class OEff_ChaseMove : public OEff {
  BUNKER_COMPONENT(OEff_ChaseMove)
public:
  enum class EState : int32_t {
    OEff_ChaseMove_EState_Start = 0,
    OEff_ChaseMove_EState_TargetMove = 1,
    OEff_ChaseMove_EState_Atk = 2,
    OEff_ChaseMove_EState_Rot = 3,
    OEff_ChaseMove_EState_Search = 4,
  };
  /// The launch curve.
  struct StartData {
    float Time = 1.4f;   ///< seconds of the launch curve
    float Curve = 0.6f;  ///< bulge along the muzzle direction, as a share of the curve's size
    float MoveTime = 0.0f;
    engine::Vec3 P0, P1, P2;
    /// From position p, muzzle angle m, launch angle l and base speed v: a curve about Time x v long.
    void Init(engine::Vec3 p, float m, float l, float v);
    /// Length of the quadratic curve a, b, c summed over 16 chords.
    static float CurveLength(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
  };
  struct TargetMoveData {
    float MaxRot = 0.8f;  ///< turning rate per unit of speed, radians
    float Speed = 1.5f;   ///< acceleration per unit of speed
  };
  struct RotData {
    float MinTime = 0.8f;
    float Area = 2.0f;
    float AngleSpeed = 180.0f;
    float CheckDis = 0.5f;
    float Dir = 1.0f;
    float RunTime = 0.0f;
    /// RunTime 0; Dir +1 when the target lies right of (or on) the heading h, else -1.
    void Init(engine::Vec3 p, engine::Vec3 q, float h);
    /// Forward speed of a circle of radius Area at AngleSpeed.
    float MoveSpeed() const { return Area * AngleSpeed * 0.017453292f; }
  };
  struct AtkData {
    float Speed = 15.0f;  ///< dash speed
  };
  struct SearchData {
    float SearchSpeed = 90.0f;
    engine::Vec3 Pos;
    float startAngle = 0.0f;
    float timeAccumulator = 0.0f;
    float searchRadius = 0.0f;
    float MinDis = 0.0f;
    float StartArea = 0.5f;
    float Angle = 0.9f;  ///< smoothing share per 1/60 s of the swing
    void Init(engine::Vec3 s, float a) {
      Pos = s;
      startAngle = a;
      searchRadius = MinDis;
      timeAccumulator = 0.0f;
    }
  };
  struct SData {
    StartData Start;
    TargetMoveData Target;
    RotData Rot;
    AtkData Atk;
    SearchData Search;
  };
  using TriggerCallback = OEff::TriggerCallback;

  float MoveTriggerArea = 0.0f;  ///< path check radius; 0 or less: the line check instead
  engine::Ref<engine::render::ParticleSystemComponent> Smoke;
  SData sData;
  EState State = EState::OEff_ChaseMove_EState_Start;
  float Angle = 0.0f;     ///< heading, degrees (0 up, counter-clockwise)
  float NowSpeed = 0.0f;
  TriggerCallback MoveTriggerCB;
  /// Enemies brushed in this use; each leaves inside its own end notice, so an enemy reused from
  /// its pool during the flight is brushed again as the new enemy it is.
  std::vector<BattleObjBase*> MoveTriggerPass;
  TriggerCallback TargetTriggerCB;
  EffCallback TimeEndCB;

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("MoveTriggerArea", &OEff_ChaseMove::MoveTriggerArea);
    f.Field("Smoke", &OEff_ChaseMove::Smoke);
  }

  /// The quadratic Bezier point (1 - t)^2 a + 2t(1 - t) b + t^2 c.
  static engine::Vec3 Bezier(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);

  using OEff::OnPlay;
  void SetData(const Args& args) override;
  void OnPlay() override;
  void OnEnd() override;
  void CastingEnd() override;
  int CheckTrigger_Move(engine::Vec3 start) override;

  /// The chase target (none releases it); its end sends the missile searching.
  void SetTarget(BattleObjBase* enemy);
  BattleObjBase* GetTarget() const { return m_Target.Get(); }
  void SetSearchMinDis(float minDis) { sData.Search.MinDis = minDis; }
  void SetMoveTriggerCB(TriggerCallback cb) {
    MoveTriggerCB = std::move(cb);
    ClearMoveTriggerPass();
  }
  void SetTargetTriggerCB(TriggerCallback cb) { TargetTriggerCB = std::move(cb); }
  void SetTimeEndCB(EffCallback cb) { TimeEndCB = std::move(cb); }
  void SetStartAngle(float angle) { Angle = angle; }

private:
  void ChangeState(EState state);
  void AddMoveTriggerPass(BattleObjBase* e);
  void ClearMoveTriggerPass();
  /// Enters a state and runs it at once with the same frame time (within the frame's bound).
  void SwitchNow(EState state, float delta);
  void RunState(float delta);
  void Proc_Start(float delta);
  void Proc_Search(float delta);
  void Proc_Chase(float delta);
  void Proc_Atk(float delta);
  void Proc_Rot(float delta);
  void PathCheck();
  bool TargetAlive() const;
  float Facing() const;
  void Face(float angle);
  void MoveAlong(float delta);
  float Thrust() const { return sData.Target.Speed * Speed; }
  float MaxTurn() const { return sData.Target.MaxRot * Speed * 57.29578f; }

  engine::Ref<BattleObjBase> m_Target;
  engine::ListenerId m_TargetEndId = 0;
  int m_Changes = 0;  // state changes in this frame (a bounded chain)
  /// Beside MoveTriggerPass: a checkable twin of each entry and its end subscription.
  std::vector<std::pair<engine::Ref<BattleObjBase>, engine::ListenerId>> m_MoveTriggerPassIds;
};
