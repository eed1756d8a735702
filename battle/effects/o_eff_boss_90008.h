#pragma once
// The looks of the breath boss's strike: the staff and idol it draws together between its eyes
// while it casts (a halo, glowing eyes and motes), their split at the end of the strike, and the
// breath wave that stretches from its mouth down to the bunker's roof, raising columns and
// breath along them. They deal no damage; the boss times the wave and deals the blow.
#include <array>
#include <vector>

#include "battle/effects/o_eff_boss_charge.h"
#include "battle/effects/o_eff_move.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/sprite_renderer.h"

/// The charge between the eyes: SetPose through the casting pose, SetSplitPose late in the strike.
class OEff_Boss_90008_Charge : public OEff_BossCharge {
  BUNKER_COMPONENT(OEff_Boss_90008_Charge)
public:
  engine::Ref<engine::Object> Staff;
  engine::Ref<engine::Object> Idol;
  engine::Ref<engine::Object> Link;
  engine::Ref<engine::Object> LeftEye;
  engine::Ref<engine::Object> RightEye;
  engine::Ref<engine::Object> Motes;
  engine::Ref<engine::render::SpriteRenderer> Halo;
  /// Key positions in local units: x, y of the staff, z, w of the idol.
  std::vector<engine::render::Vec4> Gems;
  engine::Vec2 JoinTime{0.8f, 2.2666667f};
  engine::Vec2 HaloTime{2.1333334f, 2.6666667f};
  engine::Vec2 EyeTime{3.2f, 3.6666667f};
  float EyeFade = 0.33333334f;
  float EyePeak = 2.5f;
  float MoteTime = 3.0f;
  float Pulse = 0.3f;
  float PulseSpeed = 12.0f;  ///< radians per second
  float HaloScale = 0.24f;
  engine::Vec2 SplitCenter{0.0f, 0.31f};
  engine::render::Vec4 SplitGems{-0.41f, 1.04f, 0.39f, 0.74f};
  float SplitScale = 4.5f;
  std::vector<engine::Ref<engine::render::SpriteRenderer>> SplitLights;
  engine::render::Color SplitGold{1.0f, 0.66f, 0.08f, 0.82f};
  std::vector<engine::render::Color> GemColors;  ///< the split lights' colours at first play

  static void DescribeFields(auto& f) {
    OEff_BossCharge::DescribeFields(f);
    f.Field("Staff", &OEff_Boss_90008_Charge::Staff);
    f.Field("Idol", &OEff_Boss_90008_Charge::Idol);
    f.Field("Link", &OEff_Boss_90008_Charge::Link);
    f.Field("LeftEye", &OEff_Boss_90008_Charge::LeftEye);
    f.Field("RightEye", &OEff_Boss_90008_Charge::RightEye);
    f.Field("Motes", &OEff_Boss_90008_Charge::Motes);
    f.Field("Halo", &OEff_Boss_90008_Charge::Halo);
    f.Field("Gems", &OEff_Boss_90008_Charge::Gems);
    f.Field("SplitLights", &OEff_Boss_90008_Charge::SplitLights);
  }

  using OEff_BossCharge::OnPlay;
  void OnPlay() override;
  /// The casting pose at animation time t of length L, the eyes at the boss's eye points.
  void SetPose(engine::Vec3 position, float t, float L, engine::Vec3 leftEye, engine::Vec3 rightEye);
  /// The halo at a local centre, grown by r and faded by it.
  void SetHalo(engine::Vec2 centre, float r);
  /// The split: staff and idol fly apart and shrink as r goes from 0 to 1.
  void SetSplitPose(engine::Vec3 position, float r);

protected:
  void ShrinkBy(float k) override;

private:
  bool m_ColorsTaken = false;
};

/// The breath wave: a moving effect set up by SetWave that reshapes itself at every step.
class OEff_Boss_90008_Wave : public OEff_Move {
  BUNKER_COMPONENT(OEff_Boss_90008_Wave)
public:
  float WaveWidth = 0.72f;
  float Detach = 0.42857143f;
  float TailSpeed = 0.86f;
  float Spread = 2.55f;
  bool KeepMouth = true;
  float StartWidth = 0.29f;
  float Reach = 0.0f;
  engine::Vec3 ColumnRoof;
  std::array<engine::Ref<engine::render::ParticleSystemComponent>, 3> Breath;
  int LastEmission = -1;
  std::array<engine::Ref<engine::Object>, 3> Columns;
  engine::Ref<engine::Object> Source;
  engine::Vec3 Mouth;
  float TailStart = 0.0f;

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("WaveWidth", &OEff_Boss_90008_Wave::WaveWidth);
    f.Field("Spread", &OEff_Boss_90008_Wave::Spread);
    f.Field("KeepMouth", &OEff_Boss_90008_Wave::KeepMouth);
  }

  /// Starts the wave from `mouth` to `roof` (the source the boss's attack point), timed to arrive
  /// in `remaining` of its full `duration`; a late start begins part way.
  void SetWave(engine::Object* source, engine::Vec3 mouth, engine::Vec3 roof, float duration, float remaining);
  /// The per-step reshaping: length, width, columns and breath.
  void ResizeWave(OEff_Move* wave);
};
