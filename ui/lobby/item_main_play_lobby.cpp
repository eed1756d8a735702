/*
 * Gives the lobby pages their common life cycle: Awake finds the animator and subscribes to
 * language changes, SetData builds the page through the virtual steps, and OnDestroy ends the
 * subscription.
 */
#include "ui/lobby/item_main_play_lobby.h"

#include "core/managers/main_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/object.h"
#include "ui/lobby/item_top_hud.h"

void Item_MAIN_Play_Lobby::Awake() {
  if (Anim == nullptr) Anim = GetObject()->GetComponent<engine::anim::AnimatorComponent>();
  if (MainMng* main = MAIN()) {
    const engine::Ref<Item_MAIN_Play_Lobby> self(this);
    m_LocalizeId = main->Add_LocalizeCB([self] {
      if (self) self->Localize();
    });
  }
}

void Item_MAIN_Play_Lobby::OnEnable() { SetHudList(); }

void Item_MAIN_Play_Lobby::OnDestroy() {
  // An id of 0 means that nothing was registered, or that it was already removed.
  if (m_LocalizeId == 0) return;
  if (MainMng* main = MAIN()) main->Remove_LocalizeCB(m_LocalizeId);
  m_LocalizeId = 0;
}

// The base reads neither argument; a page that needs them overrides this and must keep the step
// order itself.
void Item_MAIN_Play_Lobby::SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) {
  (void)startdata;
  (void)args;
  SetUI();
  Localize();
  SetHudList();
}

void Item_MAIN_Play_Lobby::PlayChangeAnim(int dir) {
  if (Anim == nullptr) return;
  Anim->SetTrigger(dir > 0 ? "Screen_Swap_Left" : "Screen_Swap_Right");
}

engine::Object* Item_MAIN_Play_Lobby::GetTutoUI(int pos) const {
  const auto it = TutoUI.find(pos);
  return it != TutoUI.end() ? it->second : nullptr;
}

void Item_MAIN_Play_Lobby::SetActive(bool active) { GetObject()->SetActive(active); }

Item_TopHud_Controller* Item_MAIN_Play_Lobby::TopHud() const {
  return MainUI != nullptr ? MainUI->GetTopHudController() : nullptr;
}
