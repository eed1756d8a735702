/*
 * Switches the lobby between its menu tabs, loading a tab's page from a template on the first
 * visit and reusing it from MenuItems afterwards. The opening call and the tab buttons both go
 * through StateChange, which checks the content lock, brings up the page and only then moves the
 * button highlight and State. The lock marks on the buttons are redrawn separately, from SetUI and
 * from a content-check callback registered in Awake and removed in OnDestroy.
 */
#include "ui/lobby/main_play.h"

#include <any>
#include <string>
#include <utility>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/tutorial/tuto_check.h"

// StateChange appends these names to the page's template path, so a changed name loads a different
// template.
std::string_view ToString(MAIN_Play::MenuItem tab) {
  switch (tab) {
    case MAIN_Play::MenuItem::Shop: return "Shop";
    case MAIN_Play::MenuItem::Deck: return "Deck";
    case MAIN_Play::MenuItem::Battle: return "Battle";
    case MAIN_Play::MenuItem::Unit: return "Unit";
    case MAIN_Play::MenuItem::HQ: return "HQ";
    default: return "";
  }
}

void MAIN_Play::Awake() {
  PopupBase::Awake();
  MenuContent = {{MenuItem::Shop, EContentType::Menu_Shop},
                 {MenuItem::Deck, EContentType::Menu_Deck},
                 {MenuItem::Battle, EContentType::Menu_Battle},
                 {MenuItem::Unit, EContentType::Menu_Unit},
                 {MenuItem::HQ, EContentType::Menu_HQ}};
  if (MainMng* main = MAIN()) {
    // The callback tests this Ref before using it, so a notice that finds it empty does nothing.
    const engine::Ref<MAIN_Play> self(this);
    m_ContentCheckId = main->Notices().Add_ContentCheck([self] {
      if (self) self->Set_MenuContentLockUI();
    });
  }
}

void MAIN_Play::OnDestroy() {
  // Zero means nothing was registered, as when Awake found no MainMng.
  if (m_ContentCheckId != 0) {
    if (MainMng* main = MAIN()) main->Notices().Remove_ContentCheck(m_ContentCheckId);
    m_ContentCheckId = 0;
  }
  PopupBase::OnDestroy();
}

void MAIN_Play::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  std::shared_ptr<StartData> data;
  if (!aobjValue.empty()) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
    // argument of another type falls through to the default start data below.
    if (const auto* p = std::any_cast<std::shared_ptr<StartData>>(&aobjValue[0])) data = *p;
    else if (const auto* v = std::any_cast<StartData>(&aobjValue[0])) data = std::make_shared<StartData>(*v);
  }
  if (data == nullptr) {
    engine::Log::Warn("[Lobby] opened without its start data: the battle tab");
    data = std::make_shared<StartData>();
  }
  StateChange(data->MainTab, data, {});
  PlayBaseAnim(data->StartAnim);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void MAIN_Play::SetUI() {
  PopupBase::SetUI();
  Set_MenuContentLockUI();
}

EContentType MAIN_Play::GetMenuContent(MenuItem tab) const {
  const auto it = MenuContent.find(tab);
  return it != MenuContent.end() ? it->second : EContentType::None;
}

void MAIN_Play::SetPageHud() {
  if (TopHuds == nullptr) return;
  TopHuds->Init();
  TopHuds->Active_Huds({ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY});
}

void MAIN_Play::ResetHud() {
  // Counting from Shop to HQ relies on the enum keeping those two as its ends. Tabs whose page has
  // not been loaded yet yield null and are skipped.
  for (int tab = static_cast<int>(MenuItem::Shop); tab <= static_cast<int>(MenuItem::HQ); ++tab) {
    const auto menu = static_cast<MenuItem>(tab);
    if (!IsMenuMode(menu)) continue;
    if (Item_MAIN_Play_Lobby* page = GetTabItem(menu)) page->SetHudList();
  }
}

Item_MAIN_Play_Lobby* MAIN_Play::GetTabItem(MenuItem tab) const {
  const auto it = MenuItems.find(tab);
  return it != MenuItems.end() ? it->second : nullptr;
}

void MAIN_Play::StateChange(MenuItem s, std::shared_ptr<StartData> d, PopupArgs a) {
  // Choosing the current tab again does nothing, so any start data passed with it is dropped.
  if (s == State) return;
  const auto content = MenuContent.find(s);
  if (content == MenuContent.end()) return;
  MainMng* main = MAIN();
  // The lock is tested before anything changes, so a refused tab leaves the page, the buttons and
  // State untouched.
  if (main != nullptr && main->Notices().IsLockContent(content->second, true)) return;

  if (Item_MAIN_Play_Lobby* old = GetTabItem(State)) old->SetActive(false);
  Item_MAIN_Play_Lobby* page = GetTabItem(s);
  if (page != nullptr) {
    page->SetActive(true);
    page->SetData(d, a);
  } else {
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    // For Shop this gives "Item/Lobby/Item_MAIN_Play_Lobby_Shop".
    const std::string path = "Item/Lobby/Item_MAIN_Play_Lobby_" + std::string(ToString(s));
    engine::Object* object = templates != nullptr ? templates->Load(path, rtfLoadPanel != nullptr ? rtfLoadPanel : GetObject())
                                                  : nullptr;
    page = object != nullptr ? object->GetComponent<Item_MAIN_Play_Lobby>() : nullptr;
    if (page == nullptr) {
      engine::Log::Error("[Lobby] the page \"{}\" is missing: the tab stays as it was", path);
      if (object != nullptr) object->GetEngine().Destroy(object);
      return;
    }
    // Stored only once the component is found, so a failed load is tried again on the next switch.
    // The page gets its owner before its data.
    MenuItems[s] = page;
    page->SetMainUI(this);
    page->SetData(d, a);
  }
  TutoUI[0] = page->GetObject();
  SetMenuUI(s);

  // Runs only after a completed switch, and the joined conditions advance the tutorial by one step
  // at most.
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr &&
      (tuto->IsTuto(TutoKind::EquipChip, 1) || tuto->IsTuto(TutoKind::EquipItem, 1) || tuto->IsTuto(TutoKind::Training, 1) ||
       tuto->IsTuto(TutoKind::Training, 5) || tuto->IsTuto(TutoKind::Unit_Upgrade, 1) || tuto->IsTuto(TutoKind::Unit_Upgrade, 6))) {
    tuto->Next();
  }
}

void MAIN_Play::SetMenuUI(MenuItem tab) {
  // State must still hold the old tab here: going from Battle to Shop plays "Off" on Battle, "On"
  // on Shop, and then stores Shop.
  SetMenuUI_Off(State);
  SetMenuUI_On(tab);
  State = tab;
}

void MAIN_Play::SetMenuUI_Off(MenuItem tab) {
  const auto it = Tab.find(tab);
  if (it != Tab.end() && it->second != nullptr) it->second->StartAnim("Off");
}

void MAIN_Play::SetMenuUI_On(MenuItem tab) {
  const auto it = Tab.find(tab);
  if (it != Tab.end() && it->second != nullptr) it->second->StartAnim("On");
}

void MAIN_Play::Set_MenuContentLockUI() {
  MainMng* main = MAIN();
  for (const auto& [tab, content] : MenuContent) {
    const auto it = Tab.find(tab);
    if (it == Tab.end() || it->second == nullptr) continue;
    Item_Content* button = it->second;
    button->SetBtnInteractable(true);
    button->SetDisable(false);
    // Without a MainMng the button is drawn locked. A tap on a locked tab is turned down in
    // StateChange.
    button->SetLock(main == nullptr || main->Notices().IsLockContent(content, false));
    button->SetAlram(content);
  }
}

void MAIN_Play::OnClick_Tab(MenuItem tab) {
  TutoCheck* tuto = TUTO();
  // The tutorial check receives the tab's content number, not its MenuItem value.
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Play, {static_cast<int>(GetMenuContent(tab))})) return;
  // The page's SetData gets a null StartData on this path, whereas the opening call always
  // supplies one.
  StateChange(tab, {}, {});
}
