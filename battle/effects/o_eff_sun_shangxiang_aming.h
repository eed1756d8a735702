#pragma once
// Sun Shangxiang's aiming mark: follows its enemy while its particles replay one stretch of their
// cycle over and over, and once released plays out its cycle and removes itself.
#include "battle/effects/o_eff.h"
#include "battle/enemies/o_enemy.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

/// The aiming mark.
class OEff_Sun_Shangxiang_Aming : public OEff {
  BUNKER_COMPONENT(OEff_Sun_Shangxiang_Aming)
public:
  /// [0] the loop's start and [1] its length, as fractions of the particles' duration.
  engine::Vec2 IdleTime{0.0f, 0.0f};

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("IdleTime", &OEff_Sun_Shangxiang_Aming::IdleTime);
  }

  TimeInfo LoopTime;  ///< the replayed stretch
  TimeInfo ProcTime;  ///< the whole cycle, run down once released

  void SetData(const Args& args) override;
  using OEff::OnPlay;
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;

  /// The enemy to follow (none: stays where it is).
  void SetTarget(OEnemy* target) { m_Target = target; }
  OEnemy* GetTarget() const { return m_Target.Get(); }
  /// No longer looping: released, or a loop of no length from the start.
  bool IsEndPlay() const { return !LoopTime.IsUse(); }
  /// Stops looping and following; the cycle plays out, then the mark removes itself.
  void StartEnd();

private:
  void Follow();
  float m_Cycle = 0.0f;
  bool m_Ending = false;
  engine::Ref<OEnemy> m_Target;
};
