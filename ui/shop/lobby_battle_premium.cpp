/*
 * Runs a popup with one tab per premium pack, loading each pack's panel when its tab is first
 * opened and keeping it in MenuItems for later visits. Opening the popup and clicking a tab both
 * go through StateChange, which hides the old pack, shows or loads the new one and then moves the
 * tab highlight. State names the current content and is written in SetMenuUI alone.
 */
#include "ui/shop/lobby_battle_premium.h"

#include <any>
#include <string>
#include <utility>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/services/name_table.h"
#include "ui/shop/item_pack_premium.h"

void Lobby_Battle_Premium::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  EContentType content = EContentType::GoldPackage;
  // The pointer form of any_cast gives null for an argument of another type, so the default
  // content stays. This has to be read before aobjValue is moved into the base call.
  if (!aobjValue.empty())
    if (const auto* asked = std::any_cast<EContentType>(&aobjValue[0])) content = *asked;
  Set_MenuContentLockUI();
  StateChange(content);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Battle_Premium::SetUI() {
  if (Item_Pack_PremiumPackBase* shown = GetPack(State)) shown->SetUI();
  PopupBase::SetUI();
}

Item_Pack_PremiumPackBase* Lobby_Battle_Premium::GetPack(EContentType content) const {
  const auto it = MenuItems.find(content);
  return it != MenuItems.end() ? it->second.Get() : nullptr;
}

// Locked tabs keep their click callback; the refusal happens in StateChange, which checks the lock
// again.
void Lobby_Battle_Premium::Set_MenuContentLockUI() {
  MainMng* main = MAIN();
  const engine::Ref<Lobby_Battle_Premium> self(this);
  for (const auto& [content, btn] : Tab) {
    if (btn == nullptr) continue;
    btn->SetBtnInteractable(true);
    btn->SetDisable(false);
    btn->SetLock(main != nullptr && main->Notices().IsLockContent(content, false));
    btn->SetAlram(content);
    btn->SetClickCB([self](int value) {
      if (self) self->StateChange(static_cast<EContentType>(value));
    }, static_cast<int>(content));
  }
}

// The lock is checked before anything is hidden, so a refused change leaves the current pack on
// screen. Asking for the content already shown returns without filling it again.
void Lobby_Battle_Premium::StateChange(EContentType content) {
  MainMng* main = MAIN();
  if (main != nullptr && main->Notices().IsLockContent(content, true)) return;
  if (content == State) return;
  if (Item_Pack_PremiumPackBase* old = GetPack(State)) old->SetActive(false);
  if (Item_Pack_PremiumPackBase* pack = GetPack(content)) {
    pack->SetActive(true);
    pack->SetData(this);
  } else if (!MenuItems.contains(content)) {
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    const std::string path = kPackTemplate + std::string(EnumToName(content));
    engine::Object* object = templates != nullptr && templates->Get(path) != nullptr
                                 ? templates->Load(path, rtfLoadPanel != nullptr ? rtfLoadPanel : GetObject())
                                 : nullptr;
    // Counts attempts, including those that find no pack.
    ++m_LoadCount;
    pack = object != nullptr ? object->GetComponent<Item_Pack_PremiumPackBase>() : nullptr;
    if (pack == nullptr) {
      // A loaded object without the pack component is destroyed here so it doesn't stay in the
      // panel. No entry is stored, so coming back from another tab tries the load again.
      engine::Log::Error("[Premium] the pack \"{}\" is missing: no pack shows", path);
      if (object != nullptr) object->GetEngine().Destroy(object);
    } else {
      MenuItems[content] = pack;
      pack->SetData(this);
    }
  }
  // Runs after a failed load too: the tab is highlighted and State moves on, with no pack showing.
  SetMenuUI(content);
}

void Lobby_Battle_Premium::SetMenuUI(EContentType content) {
  // The old tab must be switched off before State is overwritten, as State is the sole record of
  // which one it was.
  SetMenuUI_Off(State);
  SetMenuUI_On(content);
  State = content;
}

void Lobby_Battle_Premium::SetMenuUI_On(EContentType content) {
  if (const auto it = Tab.find(content); it != Tab.end() && it->second != nullptr) it->second->StartAnim("On");
}

void Lobby_Battle_Premium::SetMenuUI_Off(EContentType content) {
  if (const auto it = Tab.find(content); it != Tab.end() && it->second != nullptr) it->second->StartAnim("Off");
}
