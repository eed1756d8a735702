/*
 * Drives one reusable button: its images, caption, disabled and lock marks, click listeners and
 * badge. The parts are optional pointers that are tested before use, so a button without some of
 * them still works. The badge follows a single content through a callback registered with the
 * notice manager; bindContent and m_AlramId together identify that callback, and it is removed on
 * rebinding and on destruction.
 */
#include "ui/items/item_content.h"

#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace {

void ShowIfDifferent(engine::Object* object, bool active) {
  if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

void SetImage(engine::ui::Image* image, const engine::render::Sprite& sprite) {
  if (image == nullptr) return;
  image->sprite = sprite.name;
  image->spriteSize = sprite.pixelSize;
  image->spritePivot = sprite.pivot;
}

}  // namespace

void Item_Content::Awake() {
  if (Anim == nullptr) Anim = GetObject()->GetComponent<engine::anim::AnimatorComponent>();
  // Starts without a badge binding and with the badge hidden, until SetAlram or ActiveAlram is
  // called.
  SetAlram(EContentType::None);
  if (btn != nullptr) {
    const engine::Ref<Item_Content> self(this);
    btn->onClick.AddListener([self] {
      if (self) self->ClickSound();
    });
  }
}

void Item_Content::OnDestroy() {
  if (bindContent != EContentType::None && m_AlramId != 0) {
    if (MainMng* main = MAIN()) main->Notices().Remove_AlramAction(bindContent, m_AlramId);
  }
  m_AlramId = 0;
}

void Item_Content::SetLabel(std::string_view label, std::optional<engine::ui::Color> color) {
  if (Label == nullptr) return;
  Label->text = std::string(label);
  if (color) Label->color = *color;
}

void Item_Content::SetLabelSize(float width, float height) {
  if (Label == nullptr) return;
  if (auto* rect = Label->GetObject()->GetComponent<engine::ui::RectTransform>()) rect->SetSizeDelta({width, height});
}

void Item_Content::SetIcon(const engine::render::Sprite& sprite) { SetImage(Icon, sprite); }

void Item_Content::SetBG(const engine::render::Sprite& sprite) { SetImage(BG, sprite); }

void Item_Content::ActiveIcon(bool active) {
  if (Icon != nullptr) Icon->GetObject()->SetActive(active);
}

void Item_Content::SetBtnInteractable(bool active) {
  if (btn != nullptr && btn->interactable != active) btn->interactable = active;
}

void Item_Content::SetDisable(bool active, bool enableAni) {
  if (Anim != nullptr) Anim->SetEnabled(!active || enableAni);
  ShowIfDifferent(Disable, active);
}

void Item_Content::SetLock(bool active) {
  if (active) SetDisable(true, false);
  ShowIfDifferent(Lock, active);
}

void Item_Content::SetAlram(EContentType content, bool autocheck) {
  MainMng* main = MAIN();
  // The old callback has to go while bindContent still names the content it was registered under.
  if (bindContent != EContentType::None && m_AlramId != 0 && main != nullptr) {
    main->Notices().Remove_AlramAction(bindContent, m_AlramId);
  }
  m_AlramId = 0;
  bindContent = content;
  IsAutoSelectCheck = autocheck;
  if (content == EContentType::None || main == nullptr) {
    ActiveAlram(false);
    return;
  }
  const engine::Ref<Item_Content> self(this);
  m_AlramId = main->Notices().Add_AlramAction(content, [self](bool on) {
    if (self) self->ActiveAlram(on);
  });
  // Comes after registration, so the new callback is already in place when the state is checked.
  main->Notices().Check_Alram(content);
}

void Item_Content::ActiveAlram(bool active) {
  if (Alram == nullptr) return;
  bool show = active;
  // The overlay is read only at this moment: a later SetDisable does not refresh the badge.
  if (show && IsAutoSelectCheck && Disable != nullptr) show = Disable->ActiveSelf();
  ShowIfDifferent(Alram, show);
}

void Item_Content::SetClickCB(std::function<void(int)> cb, int value) {
  if (btn == nullptr) return;
  // This also drops the click sound added in Awake, hence the sound listener added again below. An
  // empty cb leaves a button that only plays the sound.
  btn->onClick.RemoveAllListeners();
  if (cb) btn->onClick.AddListener([cb = std::move(cb), value] { cb(value); });
  const engine::Ref<Item_Content> self(this);
  btn->onClick.AddListener([self] {
    if (self) self->ClickSound();
  });
}

void Item_Content::ClickSound() {
  if (SoundMng* sound = SND()) sound->PlayEffSound(ClickSnd);
}

void Item_Content::StartAnim(std::string_view name) {
  if (Anim == nullptr) return;
  // Clears a trigger still waiting from an earlier call, which could otherwise fire along with the
  // new one.
  if (!AnimTrigger.empty()) Anim->ResetTrigger(AnimTrigger);
  Anim->SetTrigger(name);
}
