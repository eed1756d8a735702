#pragma once
// A blade that circles a centre point at a fixed distance for a set time, striking every enemy
// its body sweeps, then stands where it is for a second set time striking what touches it, and
// ends. It counts its full turns, speeds up after a set time without a hit, calls its owner on a
// fixed interval, lays trail points along its path and can split into a mirrored twin that
// circles the other way.
#include <cstdint>
#include <functional>

#include "battle/effects/o_eff.h"
#include "engine/core/vec.h"

/// The orbiting blade.
class OEff_DisRot : public OEff {
  BUNKER_COMPONENT(OEff_DisRot)
public:
  /// Phases: circling, standing, ended.
  enum class EState : int32_t { Rot = 0, Stop = 1, End = 2 };
  using DisRotCallback = std::function<void(OEff_DisRot*)>;

  static void DescribeFields(auto& f) { OEff::DescribeFields(f); }

  DisRotCallback IntervalCB;  ///< once per completed interval
  bool UseRotCnt = false;     ///< count full turns
  float RotAngle = 0.0f;      ///< degrees turned since the last full turn
  int RotCnt = 0;             ///< full turns
  TimeInfo RotMoveTime;       ///< the circling phase
  TimeInfo StopTime;          ///< the standing phase
  TimeInfo StatUPTime;        ///< no-hit time after which the speed-up applies
  EState State = EState::Rot;
  TimeInfo* CheckTime = nullptr;      ///< countdown of the current phase
  float UpSpeed[2] = {0.0f, 0.0f};    ///< speed-up: [0] percentage, [1] amount
  float UpAtk[2] = {0.0f, 0.0f};      ///< attack-up: [0] percentage, [1] amount
  float Dis = 0.0f;                   ///< orbit radius
  engine::Vec3 SPos;                  ///< orbit centre
  engine::Vec3 Angle;                 ///< z: the current angle on the orbit, degrees
  // (Speed, from the base, is the angular speed in degrees per second; positive turns
  // counter-clockwise.)

  void SetData(const Args& args) override;
  using OEff::OnPlay;
  /// Enters Rot, places the blade on its orbit (a step of zero time hits nothing), then starts.
  void OnPlay() override;
  /// The phase's step routine.
  void Proc(float deltatime, float runtime) override;
  /// Calls IntervalCB once per completed interval (in either phase).
  void CheckInterval(float deltatime) override;
  /// Runs the phase countdowns in place of the lifetime; true once ended.
  bool CheckEnd(float deltatime) override;

  // --- set-up --------------------------------------------------------------------------------
  void SetStartPos(engine::Vec3 pos) { SPos = pos; }
  void SetDis(float dis) { Dis = dis; }
  void StartAngle(float angle) { Angle.z = angle; }
  void SetRotMoveTime(float time) { RotMoveTime.Init(time); }
  void SetStopTime(float time) { StopTime.Init(time); }
  void SetStatUPTime(float time) { StatUPTime.Init(time); }
  void SetUPSpeed(float per, float add) { UpSpeed[0] = per, UpSpeed[1] = add; }
  void SetUPAtk(float per, float add) { UpAtk[0] = per, UpAtk[1] = add; }
  /// Also clears the turn count.
  void SetUseRotCnt(bool use);
  void SetIntervalCB(DisRotCallback cb) { IntervalCB = std::move(cb); }

  // --- queries and events --------------------------------------------------------------------
  EState GetState() const { return State; }
  int GetRotCnt() const { return RotCnt; }
  /// The no-hit countdown is in use and has run out.
  bool IsActiveStatUP() const { return StatUPTime.IsUse() && StatUPTime.IsEnd(); }
  /// Adds the attack-up to per and add.
  void CheckUPAtk(float& per, float& add) const;
  /// A hit: the no-hit countdown starts again.
  void Check_Hit(const OEnemy* enemy);
  void CopyStatUPTime(const TimeInfo& time);
  /// The point of the orbit at angle.
  engine::Vec3 OrbitPoint(float angle) const;
  /// A mirrored twin from the pool that circles the other way; it counts no turns and never
  /// splits again. The twin, or none.
  OEff_DisRot* Split();

private:
  void StateChange(EState state);
  void Proc_RotMove(float deltatime);
  void Proc_Stop(float deltatime);
  void CreateTrail(float speed, float deltatime);
};
