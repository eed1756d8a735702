/*
 * Runs a tabbed popup that shows one hero and switches between content pages. SetData stores the
 * hero, prepares the tabs and opens the upgrade page; later tab taps pass through the tutorial
 * check into StateChange, which refuses locked content, loads or reuses a page and then leaves the
 * tab animation to SetMenuUI. State names the page on show and is changed last, because both of
 * those steps still need the old value.
 */
#include "ui/hero/lobby_unit.h"

#include <any>
#include <string>

#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "ui/hero/item_lobby_unit.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"
#include "user/util/enum_names.h"

void Item_Lobby_Unit::SetActive(bool active) { GetObject()->SetActive(active); }

engine::Object* Item_Lobby_Unit::GetTutoUI(int key) const {
  const auto it = TutoUI.find(key);
  return it != TutoUI.end() ? it->second : nullptr;
}

// Looks the hero up again by index on each call, so the user's current record is used instead of
// the copy taken at opening; that copy is the fallback when there is no user.
const UUnit& Lobby_Unit::GetUnit() const {
  UserInfo* user = USER();
  return user != nullptr ? user->GetUnit(Unit.Idx) : Unit;
}

Item_Lobby_Unit* Lobby_Unit::GetPage(EContentType content) const {
  const auto it = MenuItems.find(content);
  return it != MenuItems.end() ? it->second : nullptr;
}

bool Lobby_Unit::HasSkins() const {
  const ToolData* td = TDATA();
  const auto* skins = td != nullptr ? td->Get_TSkinInfos_UnitGruop(Unit.Idx) : nullptr;
  return skins != nullptr && !skins->empty();
}

bool Lobby_Unit::IsTabLocked(EContentType content, bool viewMsg) const {
  MainMng* main = MAIN();
  if (main != nullptr && main->Notices().IsLockContent(content, viewMsg)) return true;
  return content == EContentType::Unit_Skin && !HasSkins();
}

void Lobby_Unit::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  bool haveUnit = false;
  if (!aobjValue.empty()) {
    if (const auto* u = std::any_cast<UUnit>(&aobjValue[0])) {
      // Copied before the argument list is moved into the base call below, since GetUnit and
      // HasSkins depend on Unit.Idx.
      Unit = *u;
      haveUnit = true;
    }
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (!haveUnit) {
    engine::Log::Error("[Unit] the hero screen opened without its hero: closed");
    Close(0);
    return;
  }
  SetTabs();
  StateChange(EContentType::Unit_Upgrade);
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->IsTuto(TutoKind::Unit_Upgrade, 2)) tuto->Next();
}

void Lobby_Unit::SetTabs() {
  UserInfo* user = USER();
  const engine::Ref<Lobby_Unit> self(this);
  for (const auto& [content, button] : Tab) {
    if (button == nullptr) continue;
    const bool locked = IsTabLocked(content, false);
    button->SetBtnInteractable(true);
    button->SetDisable(false);
    // Has to follow SetDisable(false): SetLock(true) turns the disabled look on, and the other
    // order would wipe it from a locked tab. The button itself stays interactable so that a tap
    // can still bring up the lock message.
    button->SetLock(locked);
    const EContentType c = content;
    button->SetClickCB([self, c](int) {
      if (self) self->OnClick_Tab(c);
    });
    if (content == EContentType::Unit_Upgrade) {
      // The upgrade badge is computed from this hero, so the binding is dropped first;
      // SetAlram(None) also hides the badge and would undo ActiveAlram if it were called after it.
      button->SetAlram(EContentType::None);
      button->ActiveAlram(user != nullptr && GetUnit().IsUpgradeAlram(*user));
    } else {
      button->SetAlram(content);
    }
  }
}

void Lobby_Unit::SetUI() {
  const auto it = Tab.find(EContentType::Unit_Upgrade);
  UserInfo* user = USER();
  if (it != Tab.end() && it->second != nullptr && user != nullptr) it->second->ActiveAlram(GetUnit().IsUpgradeAlram(*user));
  PopupBase::SetUI();
}

void Lobby_Unit::StateChange(EContentType content) {
  if (content == State) return;
  // Tested before the lock check so that a hero without skins does not reach the call that shows a
  // message.
  if (content == EContentType::Unit_Skin && !HasSkins()) return;
  if (IsTabLocked(content, true)) return;
  if (Item_Lobby_Unit* old = GetPage(State)) old->SetActive(false);
  Item_Lobby_Unit* page = GetPage(content);
  if (page == nullptr) {
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    const std::string path = "Item/Unit/Item_Lobby_" + std::string(EnumToName(content));
    engine::Object* object =
        templates != nullptr ? templates->Load(path, rtfLoadPanel != nullptr ? rtfLoadPanel : GetObject()) : nullptr;
    page = object != nullptr ? object->GetComponent<Item_Lobby_Unit>() : nullptr;
    // A page is recorded only on success, so State and MenuItems are unchanged here and the next
    // tap tries the load again.
    if (page == nullptr) {
      engine::Log::Error("[Unit] the page \"{}\" is missing: the page stays as it was", path);
      if (object != nullptr) object->GetEngine().Destroy(object);
      if (Item_Lobby_Unit* old = GetPage(State)) old->SetActive(true);
      return;
    }
    MenuItems[content] = page;
  } else {
    page->SetActive(true);
  }
  // Runs for new and kept pages alike, so a page shown again after the hero has changed gets the
  // current record.
  page->SetData(this, GetUnit());
  TutoUI[0] = page->GetObject();
  SetMenuUI(content);
}

void Lobby_Unit::SetMenuUI(EContentType content) {
  if (const auto old = Tab.find(State); old != Tab.end() && old->second != nullptr) old->second->StartAnim("Off");
  if (const auto now = Tab.find(content); now != Tab.end() && now->second != nullptr) now->second->StartAnim("On");
  State = content;
}

void Lobby_Unit::OnClick_Tab(EContentType content) {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Unit, {1, static_cast<int>(content)})) return;
  StateChange(content);
}

void Lobby_Unit::Close(int result) {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Unit, {0})) return;
  if (tuto != nullptr && tuto->IsTuto(TutoKind::Unit_Upgrade, 5)) tuto->Next();
  PopupBase::Close(result);
}
