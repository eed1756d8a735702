#pragma once
// Zhang Fei's fan blast: a timed effect whose hit area is a circular sector in front of it. Its
// two particle emitters draw the fan: the bullets spread over the arc, the shot flash turned
// somewhere inside it. The arc is read back from the bullets' emission shape.
#include "battle/effects/o_eff_timer.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system_component.h"

/// The fan blast.
class OEff_Zhang_Fei_Shot : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Zhang_Fei_Shot)
public:
  engine::Ref<engine::render::ParticleSystemComponent> Bullet;  ///< spread over the arc
  engine::Ref<engine::render::ParticleSystemComponent> Shot;    ///< the flash, turned inside the arc

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("Bullet", &OEff_Zhang_Fei_Shot::Bullet);
    f.Field("Shot", &OEff_Zhang_Fei_Shot::Shot);
  }

  /// The arc in degrees: the bullets' emission arc (the last SetArc without bullets).
  float GetArcSize() const;
  /// The bullets spread over size degrees, centred on the fan's axis; the flash turns at random
  /// within the arc.
  void SetArc(float size);
  /// Scale size on every axis: the fan reaches size.
  void SetDis(float size);
  /// The enemies (stealthed ones too) within the y scale in the sector of ArcSize centred on the
  /// z rotation, nearest first; their number.
  int CheckTrigger_Collider(int MaxCnt) override;

private:
  float m_Arc = 0.0f;
};
