#pragma once
// The box opening after a shop draw: a box coloured by its grade that the player taps up to the
// best grade drawn, then opens, and the scene closes itself (the drawn list follows). A skip
// opens it at once. The course itself is GachaEffectFlow; this scene shows it.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/particle_system_component.h"
#include "engine/ui/graphic.h"
#include "ui/boxes/gacha_effect_flow.h"
#include "ui/popup_base.h"

class Gacha_Effect : public PopupBase {
  BUNKER_COMPONENT(Gacha_Effect)
public:
  /// One box look: the sprites of its base, lid and lock.
  struct BoxSprites {
    std::string Base;
    std::string Lid;
    std::string Lock;
    /// {"Base": "...", "Lid": "...", "Lock": "..."}; a missing name stays empty.
    static bool FromJson(const nlohmann::json& j, BoxSprites& out, std::string& error);
    [[nodiscard]] nlohmann::json ToJson() const;
  };

  std::vector<BoxSprites> Boxes;  ///< the looks by box kind (kind 1 first)
  engine::ui::Image* Base = nullptr;
  engine::ui::Image* Lid = nullptr;
  engine::ui::Image* Lock = nullptr;
  std::vector<engine::ui::Graphic*> GradeGraphics;                     ///< tinted with the grade colour
  std::vector<engine::render::ParticleSystemComponent*> GradeParticles;  ///< started in the grade colour
  engine::Object* SkipBtn = nullptr;
  GachaEffectTimes Times;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Boxes", &Gacha_Effect::Boxes);
    f.Field("Base", &Gacha_Effect::Base);
    f.Field("Lid", &Gacha_Effect::Lid);
    f.Field("Lock", &Gacha_Effect::Lock);
    f.Field("GradeGraphics", &Gacha_Effect::GradeGraphics);
    f.Field("GradeParticles", &Gacha_Effect::GradeParticles);
    f.Field("SkipBtn", &Gacha_Effect::SkipBtn);
    f.Method("OnClick_Tap", &Gacha_Effect::OnClick_Tap);
    f.Method("OnClick_Skip", &Gacha_Effect::OnClick_Skip);
    f.Method("OnOpen", &Gacha_Effect::OnOpen);
  }

  /// [0] the drawn rewards (std::vector<RewardInfo>), [1] the box kind (int32_t).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// A touch anywhere on the scene.
  void OnClick_Tap();
  /// The skip button: the box opens at once.
  void OnClick_Skip();
  /// The moment the box animation opens the box (its "OnOpen" clip event).
  void OnOpen();

  /// The grade shown, the best grade drawn and where the course is.
  EGrade GetGrade() const { return m_Flow ? m_Flow->Grade() : EGrade::Normal; }
  EGrade GetTarget() const { return m_Target; }
  GachaEffectFlow::Phase GetPhase() const { return m_Flow ? m_Flow->GetPhase() : GachaEffectFlow::Phase::Closed; }
  /// The box look in use, -1 when there are none.
  int GetLook() const { return m_Look; }
  /// The length of the first clip whose name ends with `name`; 0 without such a clip.
  float GetClipLength(std::string_view name) const;

protected:
  void Awake() override;
  void Update() override;

private:
  void SetGradeColor(EGrade grade);
  void Show(const GachaEffectFlow::Events& events);
  std::unique_ptr<GachaEffectFlow> m_Flow;
  EGrade m_Target = EGrade::Normal;
  int m_Look = -1;
};
