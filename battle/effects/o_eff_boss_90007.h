#pragma once
// The looks of the seal boss's strike: a huge seal that falls from above the screen onto the
// bunker's roof, squashes, bounces and lifts away, and the flat ink print that serves as the
// soft shadow growing on the roof while the seal falls and as the mark the seal leaves behind.
// They deal no damage; the boss drives the seal by its strike's clock and deals the blow.
#include <memory>
#include <vector>

#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_timer.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

/// An ink print: a mark that pulses and fades out (after SetFade), or a shadow whose size,
/// place and alpha its seal sets. The shadow draws as a disc whose alpha falls off to the rim.
class OEff_Boss_90007_Print : public OEff_Timer {
  BUNKER_COMPONENT(OEff_Boss_90007_Print)
public:
  static constexpr int Segments = 48;
  static constexpr int Rings = 12;
  static constexpr int kDiscVertices = 1 + Segments * Rings;                     // 577
  static constexpr int kDiscIndices = 3 * (Segments + 2 * Segments * (Rings - 1));  // 3312

  engine::Ref<engine::render::SpriteRenderer> Ink;
  float FadeStart = 0.0f;
  float Life = 0.0f;
  float RunTime = 0.0f;
  engine::Ref<engine::Object> Pack_Pulse1;
  engine::Ref<engine::Object> Pack_Pulse2;
  engine::Ref<engine::Object> Pack_Pulse3;
  engine::Ref<engine::render::MeshRenderer> Shadow;
  std::shared_ptr<engine::render::Mesh> ShadowMesh;
  std::vector<engine::render::Color> ShadowColors;

  static void DescribeFields(auto& f) {
    OEff_Timer::DescribeFields(f);
    f.Field("Ink", &OEff_Boss_90007_Print::Ink);
    f.Field("Pack_Pulse1", &OEff_Boss_90007_Print::Pack_Pulse1);
    f.Field("Pack_Pulse2", &OEff_Boss_90007_Print::Pack_Pulse2);
    f.Field("Pack_Pulse3", &OEff_Boss_90007_Print::Pack_Pulse3);
  }

  using OEff_Timer::OnPlay;
  /// Per use: no fade (a shadow) until SetFade.
  void SetData(const Args& args) override;
  void Proc(float deltatime, float runtime) override;
  /// A mark: fades out from `fadeStart` and is gone at `life` seconds; the pulses start off.
  void SetFade(float fadeStart, float life);
  /// The ink's alpha, and the shadow disc's colours rewritten in place.
  void SetAlpha(float alpha);
  /// Scales the print so its sprite is `width` by `height` (times `scale`).
  void SetSize(float width, float height, float scale);
  /// Builds the shadow disc once (nothing without an ink sprite or with a disc already built).
  void PrepareShadow();

private:
  void PulseOn(engine::Object* pulse, float at);
};

/// The falling seal. StartDrop sets it above the screen over the roof; the boss then poses the
/// fall (SetDropTime) and, once it has landed, the squash, bounce and lift (SetLiftTime) from its
/// strike's animation time. Its shadow grows on the roof until it lands.
class OEff_Boss_90007_Seal : public OEff_Move {
  BUNKER_COMPONENT(OEff_Boss_90007_Seal)
public:
  engine::Ref<engine::render::SortingGroup> Group;
  engine::Ref<engine::render::SpriteRenderer> Seal;
  float FallStart = 0.3f;
  float Impact = 0.7f;
  float Hold = 0.1f;
  float LiftTime = 0.13333334f;
  float Lift = 0.162f;
  float Acceleration = 0.16f;
  float LateWeight = 0.5f;
  float FallPower = 4.0f;
  float Size = 1.152f;
  float SealRatio = 0.72f;
  float Compression = 0.23f;
  float Bounce = 0.1f;
  engine::Vec3 RestScale{1.0f, 1.0f, 1.0f};
  std::vector<engine::Ref<engine::Object>> Pack_Fall;
  float Margin = 0.2572f;
  engine::Vec2 ShadowWidth{0.286f, 0.972f};
  engine::Vec2 ShadowHeight{0.095f, 0.267f};
  engine::Vec2 ShadowOffset{0.162f, 0.181f};
  engine::Vec2 ShadowAlpha{0.333f, 0.816f};
  engine::Ref<OEff_Boss_90007_Print> WarnEff;
  engine::Vec3 Roof;
  float Top = 0.0f;
  float Scale = 1.0f;

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("Group", &OEff_Boss_90007_Seal::Group);
    f.Field("Seal", &OEff_Boss_90007_Seal::Seal);
    f.Field("Pack_Fall", &OEff_Boss_90007_Seal::Pack_Fall);
    f.Field("FallStart", &OEff_Boss_90007_Seal::FallStart);
    f.Field("Impact", &OEff_Boss_90007_Seal::Impact);
    f.Field("Hold", &OEff_Boss_90007_Seal::Hold);
    f.Field("LiftTime", &OEff_Boss_90007_Seal::LiftTime);
    f.Field("Size", &OEff_Boss_90007_Seal::Size);
    f.Field("SealRatio", &OEff_Boss_90007_Seal::SealRatio);
  }

  /// Sets the drop up over `roof` for a boss of `bossScale`, living `life` seconds, and plays.
  void StartDrop(engine::Vec3 roof, engine::Vec3 bossScale, float life);
  /// Poses the fall at strike time t; true once the seal has landed.
  bool SetDropTime(float t);
  /// Poses the squash, bounce and lift at strike time t; the seal removes itself when lifted.
  void SetLiftTime(float t);
  /// Poses the shadow for fall progress u.
  void SetShadowSize(float u);
  /// Lets go of the shadow and removes it.
  void RemoveWarn();
  void Remove() override;

private:
  void SetStreaks(bool on);
  engine::ListenerId m_WarnEnd = 0;
};
