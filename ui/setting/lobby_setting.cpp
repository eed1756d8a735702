/*
 * Opens the settings popup on a start tab and switches between the tabs' pages. SetData picks the
 * tab, prepares the buttons and calls StateChange, which a click on a button calls too.
 * StateChange finds or loads the page, swaps it with the shown one and ends in SetMenuUI, where
 * m_State moves on to the new tab.
 */
#include "ui/setting/lobby_setting.h"

#include <any>
#include <string>

#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/render/sprite.h"
#include "user/util/enum_names.h"

bool Lobby_Setting::InBattle() {
  const MainMng* main = MAIN();
  return main != nullptr && main->IS_State(MainMng::State::STAGE);
}

void Lobby_Setting::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  EContentType start = EContentType::Config;
  if (!aobjValue.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument leaves Config.
    if (const auto* given = std::any_cast<EContentType>(&aobjValue[0])) start = *given;
  }
  if (InBattle()) start = EContentType::Mail;
  // Must come before StateChange: it dims each tab it shows, and the switch then lights the chosen
  // one.
  Set_MenuContentLockUI();
  StateChange(start);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Setting::Set_MenuContentLockUI() {
  const bool battle = InBattle();
  MainMng* main = MAIN();
  const engine::Ref<Lobby_Setting> self(this);
  for (auto& [content, tab] : Tab) {
    if (tab == nullptr) continue;
    const bool shown = !battle || content == EContentType::Mail;
    tab->GetObject()->SetActive(shown);
    if (!shown) continue;
    // Dimmed yet clickable: SetDisable goes with the look of a tab not chosen, while clicks stay
    // enabled, so that even a locked tab can bring up its notice.
    tab->SetBtnInteractable(true);
    tab->SetDisable(true);
    tab->SetBG(engine::render::Sprite{_btnDisableImage});
    tab->SetLock(main != nullptr && main->Notices().IsLockContent(content, false));
    tab->SetAlram(content);
    tab->SetClickCB(
        [self](int value) {
          if (self) self->StateChange(static_cast<EContentType>(value));
        },
        static_cast<int>(content));
  }
}

void Lobby_Setting::StateChange(EContentType state) {
  MainMng* main = MAIN();
  if (main != nullptr && main->Notices().IsLockContent(state, true)) return;
  if (state == m_State) return;
  Item_Lobby_Setting_Base* page = MenuItem(state);
  if (page == nullptr) {
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    const std::string path = kPagePrefix + std::string(EnumToName(state));
    engine::Object* made = templates != nullptr && LoadTrm != nullptr ? templates->Load(path, LoadTrm) : nullptr;
    page = made != nullptr ? made->GetComponent<Item_Lobby_Setting_Base>() : nullptr;
    // Nothing has been hidden or marked yet, so returning here leaves the old page in place; a
    // loaded object without a page component is destroyed rather than left under LoadTrm.
    if (page == nullptr) {
      engine::Log::Error("[Setting] the page \"{}\" does not load; the tab stays as it is", path);
      if (made != nullptr) made->Destroy();
      return;
    }
    // Stored only after a good load, so a page that failed is tried again at the next click.
    MenuItems[state] = engine::Ref<Item_Lobby_Setting_Base>(page);
  }
  // m_State still names the old tab here; on the first switch it is None, which has no page to
  // hide.
  if (Item_Lobby_Setting_Base* shown = MenuItem(m_State)) shown->SetActive(false);
  page->SetActive(true);
  page->SetData(this);
  SetMenuUI(state);
}

void Lobby_Setting::SetMenuUI(EContentType state) {
  SetMenuUI_Off(m_State);
  SetMenuUI_On(state);
  m_State = state;
}

void Lobby_Setting::SetMenuUI_On(EContentType state) {
  const auto it = Tab.find(state);
  if (it == Tab.end() || it->second == nullptr) return;
  it->second->SetDisable(false);
  it->second->SetBG(engine::render::Sprite{_btnEnableImage});
}

void Lobby_Setting::SetMenuUI_Off(EContentType state) {
  const auto it = Tab.find(state);
  if (it == Tab.end() || it->second == nullptr) return;
  it->second->SetDisable(true);
  it->second->SetBG(engine::render::Sprite{_btnDisableImage});
}

Item_Lobby_Setting_Base* Lobby_Setting::MenuItem(EContentType content) const {
  const auto it = MenuItems.find(content);
  return it != MenuItems.end() ? it->second.Get() : nullptr;
}
