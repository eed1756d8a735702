/*
 * Shows the course run by GachaEffectFlow: Update steps the flow with frame time, and Show turns
 * the returned events into colours, animator states, sound and the final Close(0). A tap is only
 * recorded in the flow and takes effect in a later step, while a skip passes its events to Show at
 * once. The "OnOpen" clip event comes back from the animator and triggers the opening sound and
 * the vibration. SetData has to run first, since it creates the flow; until then updates and
 * touches do nothing.
 */
#include "ui/boxes/gacha_effect.h"

#include <any>
#include <utility>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/vibration.h"
#include "engine/anim/animator_component.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/services/device_stand_in.h"
#include "tables/tool_data.h"

namespace {

constexpr int kVibrateMs = 50;

// A missing key and a value that is not a string both give an empty string, so FromJson fails only
// when the look itself is not an object.
std::string TextOf(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool Gacha_Effect::BoxSprites::FromJson(const nlohmann::json& j, BoxSprites& out, std::string& error) {
  if (!j.is_object()) {
    error = "a box look is an object of Base, Lid and Lock";
    return false;
  }
  out = {TextOf(j, "Base"), TextOf(j, "Lid"), TextOf(j, "Lock")};
  return true;
}

nlohmann::json Gacha_Effect::BoxSprites::ToJson() const { return {{"Base", Base}, {"Lid", Lid}, {"Lock", Lock}}; }

void Gacha_Effect::Awake() {
  PopupBase::Awake();
  if (engine::anim::AnimatorComponent* anim = BaseAnim()) {
    // The handler is stored in the animator, so it holds a Ref and checks it on each event instead
    // of relying on a bare pointer.
    const engine::Ref<Gacha_Effect> self(this);
    anim->animator.AddEventHandler("OnOpen", [self](const engine::anim::AnimationEvent&) {
      if (self.IsValid()) self->OnOpen();
    });
  }
}

// Without an animator or controller the result is 0 too; for "Finish" the flow's opening phase
// then lasts only Times.EndHold.
float Gacha_Effect::GetClipLength(std::string_view name) const {
  const engine::anim::AnimatorComponent* anim = BaseAnim();
  if (anim == nullptr || anim->animator.Controller() == nullptr) return 0.f;
  for (const engine::anim::AnimationClip& clip : anim->animator.Clips())
    if (clip.name.ends_with(name)) return clip.length;
  return 0.f;
}

void Gacha_Effect::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  std::vector<RewardInfo> rewards;
  int32_t kind = 0;
  // The pointer form of any_cast yields null on another type, so a wrong argument leaves the
  // defaults: no rewards, kind 0.
  if (!aobjValue.empty())
    if (const auto* list = std::any_cast<std::vector<RewardInfo>>(&aobjValue[0])) rewards = *list;
  if (aobjValue.size() > 1)
    if (const auto* k = std::any_cast<int32_t>(&aobjValue[1])) kind = *k;
  const ToolData* td = TDATA();
  m_Target = td != nullptr ? GachaEffectFlow::TargetGrade(*td, rewards) : EGrade::Normal;
  m_Flow = std::make_unique<GachaEffectFlow>(m_Target, kind, GetClipLength("Upgrade"), GetClipLength("Finish"), Times);
  m_Look = Boxes.empty() ? -1 : GachaEffectFlow::BoxLook(kind, static_cast<int>(Boxes.size()));
  if (m_Look >= 0) {
    const BoxSprites& look = Boxes[static_cast<std::size_t>(m_Look)];
    if (Base != nullptr) Base->SetSprite(look.Base);
    if (Lid != nullptr) Lid->SetSprite(look.Lid);
    if (Lock != nullptr) Lock->SetSprite(look.Lock);
  }
  if (SkipBtn != nullptr) SkipBtn->SetActive(true);
  SetGradeColor(m_Flow->Grade());
  // The arguments are moved away here, so they must be read before this call.
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Gacha_Effect::SetGradeColor(EGrade grade) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  const Color c = GachaEffectFlow::Vivid(GameValue::GetItemGradeColor(*td, grade));
  // Graphics keep their own alpha; particles take the alpha of the vivid colour.
  for (engine::ui::Graphic* g : GradeGraphics)
    if (g != nullptr) g->SetColorKeepAlpha({c.r, c.g, c.b, 1.f});
  for (engine::render::ParticleSystemComponent* p : GradeParticles)
    if (p != nullptr) p->system.main.startColor = {c.r, c.g, c.b, c.a};
}

void Gacha_Effect::Update() {
  if (!m_Flow || m_Flow->GetPhase() == GachaEffectFlow::Phase::Closed) return;
  Show(m_Flow->Step(GetTime().DeltaTime()));
}

void Gacha_Effect::Show(const GachaEffectFlow::Events& events) {
  engine::anim::AnimatorComponent* anim = BaseAnim();
  if (events.upgraded) {
    SetGradeColor(m_Flow->Grade());
    if (SoundMng* snd = SND()) snd->PlayEffSound(SoundMng::ui_upgrade);
    if (anim != nullptr) anim->Play("Upgrade", 0, 0.f);
  }
  if (events.opening) {
    // A skip jumps straight to the best grade without an upgrade event, so the colour is set again
    // here.
    SetGradeColor(m_Flow->Grade());
    if (anim != nullptr) anim->Play("Finish", 0, 0.f);
  }
  if (SkipBtn != nullptr && !m_Flow->IsSkipShown()) SkipBtn->SetActive(false);
  if (events.closed) Close(0);
}

void Gacha_Effect::OnClick_Tap() {
  if (m_Flow) m_Flow->Tap();
}

void Gacha_Effect::OnClick_Skip() {
  if (m_Flow) Show(m_Flow->Skip());
}

void Gacha_Effect::OnOpen() {
  // The flow answers true at most once, but the sound below plays on each event.
  if (m_Flow && m_Flow->OnOpen()) {
    if (MainMng* main = MAIN()) Vibration(main->GetSettings(), main->GetDevice()).Vibrate(kVibrateMs);
  }
  if (SoundMng* snd = SND()) snd->PlayEffSound(SoundMng::ui_card_open);
}
