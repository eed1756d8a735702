#pragma once
// Diao Chan's wind blade: a moving effect that flies straight, may bounce off the play area's
// sides a limited number of times (not before a start time, and with a cool-down between
// bounces, at most one a frame), may be limited to a flight distance and may grow with the
// distance flown. It strikes through the effect base's interval and pull, not along its path.
#include "battle/effects/o_eff_move.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"

/// The wind blade.
class OEff_Diao_Chan_Atk : public OEff_Move {
  BUNKER_COMPONENT(OEff_Diao_Chan_Atk)
public:
  // --- template fields -----------------------------------------------------------------------
  engine::Ref<engine::render::TrailRenderer> WindRoad;  ///< the trail, shown only with a jet stream
  float ReflectionStartTime = 0.5f;  ///< no bounce before this play time
  float ReflectionCoolTime = 2.0f;   ///< shortest time between two bounces

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("WindRoad", &OEff_Diao_Chan_Atk::WindRoad);
    f.Field("ReflectionStartTime", &OEff_Diao_Chan_Atk::ReflectionStartTime);
    f.Field("ReflectionCoolTime", &OEff_Diao_Chan_Atk::ReflectionCoolTime);
  }

  // --- per-use state -------------------------------------------------------------------------
  float MoveScaleUP = 0.0f;
  float MoveScaleBase = 1.0f;
  float MoveScaleDis = 0.0f;
  float PlayTime = 0.0f;
  float ReflectionWait = 0.0f;
  float FlyLimit = 0.0f;  ///< 0: no limit
  float FlyDis = 0.0f;
  bool IsWallRemove = true;

  void SetData(const Args& args) override;
  void Proc_Dir(float delta, float run) override;

  void SetFlyDis(float dis) {
    FlyLimit = dis;
    FlyDis = 0.0f;
  }
  void SetWallRemove(bool remove) { IsWallRemove = remove; }
  /// Shows the trail at that width (cleared).
  void SetWindRoad(float width);
  void SetMoveScaleUP(float up);

private:
  void CallMoveCBs();
};
