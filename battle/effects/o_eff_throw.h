#pragma once
// Effects lobbed from where they start to a target point along an arc, growing as they rise
// (a stone, a jumping body seen from above at a slant). After landing the end routine runs in
// every later frame until the owner ends or re-aims the effect.
#include "battle/effects/o_eff.h"
#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"

/// A thrown effect.
class OEff_Throw : public OEff {
  BUNKER_COMPONENT(OEff_Throw)
public:
  /// Value key under which owners keep a jump count.
  static constexpr int VALUE_JUMP_CNT = 0;

  OEff_Throw();

  engine::Ref<engine::render::TrailRenderer> Trail;  ///< may be absent
  engine::Curve curve;        ///< height over the flight, time and value 0..1
  engine::Vec3 StartPos;      ///< where the flight began
  engine::Vec3 TargetPos;     ///< where it lands
  engine::Vec3 Dir;           ///< unit vector from StartPos toward TargetPos
  TimeInfo MoveTime;          ///< the flight in distance: Max its length, Now the distance left
  EffCallback MoveEndCB;      ///< called after landing

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("Trail", &OEff_Throw::Trail);
    f.Field("curve", &OEff_Throw::curve);
  }

  /// The height curve a throw has unless its template gives one.
  static engine::Curve DefaultCurve();

  using OEff::OnPlay;
  void SetData(const Args& args) override;
  /// Trail on and cleared, PlayInit, then the base start.
  void OnPlay() override;

  void SetTarget(engine::Vec3 endpos) { TargetPos = endpos; }
  void SetMoveEndCB(EffCallback endcb) { MoveEndCB = std::move(endcb); }
  /// Scale on all axes and BaseScale.
  void SetBaseScale(float scale);
  /// Starts a flight from the current position (owners call it again to chain jumps).
  void PlayInit();
  /// The flight's length.
  float Dis() const { return MoveTime.Max; }
  /// The angle from StartPos to TargetPos.
  float GetAngle() const;

  /// The flight step.
  void Proc_Move(float deltatime, float runtime);
};
