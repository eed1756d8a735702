/*
 * Runs a tabbed popup and the common part of its pages. A tab press or the start argument goes to
 * StateChange, which tests the tab's lock, has DeckTabs::Switch bring up the page and binds it
 * through the page's SetData; SetMenuUI then moves the tab mark and stores the new State. State
 * names the old tab until the switch is done. Tutorial checks can hold back a tab press or a
 * close, and the tutorial moves on once the screen is filled and again when it closes.
 */
#include "ui/deck/lobby_deck_training.h"

#include <any>

#include "core/managers/ui_mng.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/deck/deck_tab_pages.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/lobby/main_play.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"

namespace {
constexpr int kTutoOpened = 2;  // the training tutorial waits for this screen to be filled
constexpr int kTutoClose = 4;   // and then for it to close
}  // namespace

std::string TrainingImages::Of(const TSkinInfoData& skin) { return skin.Costume; }

// A worn index above zero with a table row and a costume wins; a missing user, table, entry or
// costume falls through to the built-in image of the kind.
std::string TrainingImages::Worn(ESkinType kind) {
  UserInfo* user = ManagerLocator::USER();
  const ToolData* td = ManagerLocator::TDATA();
  if (user != nullptr && td != nullptr) {
    const auto it = user->Bunker.Skin.find(kind);
    if (it != user->Bunker.Skin.end() && it->second > 0)
      if (const TSkinInfoData* skin = td->Get_TSkinInfo(it->second); skin != nullptr && !skin->Costume.empty())
        return Of(*skin);
  }
  return kind == ESkinType::Cannon ? "Object/Bunker/00_Cannon" : "Object/Bunker/00_Bunker";
}

// --- Item_Lobby_Deck_TrainingBase -------------------------------------------------------------

void Item_Lobby_Deck_TrainingBase::SetActive(bool active) { GetObject()->SetActive(active); }

void Item_Lobby_Deck_TrainingBase::SetData(Lobby_Deck_Training* popup) {
  _deckPopup = popup;
  UIMng* ui = POPUP();
  // When the main screen is not the lobby the cast gives null, the page has no top bar and the
  // base SetHudList does nothing.
  auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr;
  _hudController = lobby != nullptr ? lobby->GetTopHudController() : nullptr;
  SetHudList();
}

void Item_Lobby_Deck_TrainingBase::SetHudList() {
  if (_hudController != nullptr) _hudController->Init();
}

engine::Object* Item_Lobby_Deck_TrainingBase::GetTutoUI(int pos) const {
  const auto it = TutoUI.find(pos);
  return it != TutoUI.end() ? it->second : nullptr;
}

// --- Lobby_Deck_Training ----------------------------------------------------------------------

Item_Lobby_Deck_TrainingBase* Lobby_Deck_Training::GetPage(EContentType content) const {
  const auto it = MenuItems.find(content);
  return it != MenuItems.end() ? it->second : nullptr;
}

void Lobby_Deck_Training::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  EContentType start = EContentType::Training_Upgrade;
  if (!aobjValue.empty())
    if (const auto* c = std::any_cast<EContentType>(&aobjValue[0])) start = *c;
  const engine::Ref<Lobby_Deck_Training> self(this);
  DeckTabs::SetupButtons(Tab, MAIN(), [self](EContentType c) {
    if (self) self->OnClick_Tab(c);
  });
  // State is still None on a new popup, so the start tab is drawn like any other; a locked start
  // tab leaves the popup without a page.
  StateChange(start);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  TutoCheck* tuto = TUTO();
  // Comes after StateChange so that anchor 0 is already set when the tutorial moves on.
  if (tuto != nullptr && tuto->IsTuto(TutoKind::Training, kTutoOpened)) tuto->Next();
}

void Lobby_Deck_Training::OnClick_Tab(EContentType state) {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Deck_Training, {1, static_cast<int>(state)})) return;
  StateChange(state);
}

void Lobby_Deck_Training::StateChange(EContentType state) {
  MainMng* main = MAIN();
  if (main != nullptr && main->Notices().IsLockContent(state, true)) return;
  if (state == State) return;
  Item_Lobby_Deck_TrainingBase* page =
      DeckTabs::Switch(MenuItems, State, state, main, rtfLoadPanel != nullptr ? rtfLoadPanel : GetObject(), kPageFolder,
                       [this](Item_Lobby_Deck_TrainingBase& p) { p.SetData(this); });
  // The tutorial points at the shown page; a missing page leaves no anchor behind.
  if (page != nullptr)
    TutoUI[0] = page->GetObject();
  else
    TutoUI.erase(0);
  SetMenuUI(state);
}

void Lobby_Deck_Training::SetMenuUI(EContentType state) {
  // MoveMark needs the old tab as well as the new one, so State changes after it.
  DeckTabs::MoveMark(Tab, State, state);
  State = state;
}

void Lobby_Deck_Training::Close(int result) {
  TutoCheck* tuto = TUTO();
  // A tutorial lock refuses the close outright, before the tutorial step or the base class sees
  // it.
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Deck_Training, {0})) return;
  if (tuto != nullptr && tuto->IsTuto(TutoKind::Training, kTutoClose)) tuto->Next();
  PopupBase::Close(result);
}
