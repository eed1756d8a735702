/*
 * Drives a tutorial as a row of numbered steps and gives the concrete tutorials helpers for
 * finding controls, pointing the overlay at them and testing start conditions. Play stores the end
 * callback and resets the step to 0 but performs nothing, so a first Next is needed to begin. From
 * then on Next, called from outside or by the callback OwnNext makes, hands the step number to the
 * subclass's Perform. The free functions read the loosely typed touch arguments that
 * TouchCheckLock receives.
 */
#include "ui/tutorial/tuto_proc_base.h"

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/lobby/main_play.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/tutorial/tuto_ui.h"

TutoProcBase::TutoProcBase() = default;
// Callbacks from OwnNext hold their own reference to this flag, so it outlives the object and
// tells them not to call into it.
TutoProcBase::~TutoProcBase() { *m_Alive = false; }

void TutoProcBase::Play(std::function<void()> end) {
  EndCB = std::move(end);
  NowState = 0;
}

// NowState is raised before Perform runs, so while a step waits NowState already names the
// following one: after Perform(0) it is 1, and TouchCheckLock picks the touch to let through by
// that 1. If Perform(0) returns true, Perform(1) follows at once, and NowState ends at 2 when that
// one returns false.
void TutoProcBase::Next(const TutoArgs& args) {
  (void)args;
  // A step that passes on performs the following one in the same call.
  while (Perform(NowState++)) {
  }
}

void TutoProcBase::PointAt(engine::ui::RectTransform* target) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr) return;
  if (auto* overlay = ui->ShowTutoUI<TutoUI>(PopupName::TutoUI)) overlay->SetFocus(target);
}

void TutoProcBase::PointAtObject(engine::Object* target) {
  PointAt(target != nullptr ? target->GetComponent<engine::ui::RectTransform>() : nullptr);
}

engine::Object* TutoProcBase::LobbyAnchor(int pos) {
  UIMng* ui = ManagerLocator::POPUP();
  PopupBase* lobby = ui != nullptr ? ui->GetMainUI() : nullptr;
  return lobby != nullptr ? lobby->GetTutoUI(pos) : nullptr;
}

engine::Object* TutoProcBase::PageAnchor(int tab, int pos) {
  UIMng* ui = ManagerLocator::POPUP();
  // The cast gives null while the main UI is not a MAIN_Play, and the anchor is then none.
  auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr;
  Item_MAIN_Play_Lobby* page = lobby != nullptr ? lobby->GetTabItem(static_cast<MAIN_Play::MenuItem>(tab)) : nullptr;
  return page != nullptr ? page->GetTutoUI(pos) : nullptr;
}

engine::Object* TutoProcBase::ScreenAnchor(PopupName screen, int pos) {
  UIMng* ui = ManagerLocator::POPUP();
  PopupBase* popup = ui != nullptr ? ui->GetLastPopup(screen) : nullptr;
  return popup != nullptr ? popup->GetTutoUI(pos) : nullptr;
}

engine::Object* TutoProcBase::FirstItem(engine::Object* list) {
  auto* items = list != nullptr ? list->GetComponent<ScrollRect_ViewItemController>() : nullptr;
  return items != nullptr ? items->GetItem(0) : nullptr;
}

void TutoProcBase::Freeze(engine::Object* list, bool frozen) {
  if (auto* scroll = list != nullptr ? list->GetComponent<engine::ui::ScrollRect>() : nullptr) scroll->SetEnabled(!frozen);
}

bool TutoProcBase::LobbyShows(int tab) {
  UIMng* ui = ManagerLocator::POPUP();
  auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr;
  return lobby != nullptr && lobby->IsMenuMode(static_cast<MAIN_Play::MenuItem>(tab));
}

bool TutoProcBase::Locked(EContentType content) {
  MainMng* main = ManagerLocator::MAIN();
  // A missing manager counts as locked, so a tutorial that needs the content does not start.
  return main == nullptr || main->Notices().IsLockContent(content, false);
}

bool TutoProcBase::OwnsItemOfType(EItemType type) {
  UserInfo* user = ManagerLocator::USER();
  const ToolData* td = ManagerLocator::TDATA();
  if (user == nullptr || td == nullptr) return false;
  auto isOfType = [&](const UItem* item) {
    if (item == nullptr || item->GetCnt() <= 0) return false;
    const TItemInfoData* row = td->Get_TItemInfo(item->Idx);
    return row != nullptr && row->Type == type;
  };
  for (const auto& item : user->GetMyItems())
    if (isOfType(item.get())) return true;
  return false;
}

bool TutoProcBase::Finished(TutoKind kind) {
  TutoCheck* tuto = ManagerLocator::TUTO();
  return tuto != nullptr && tuto->IsEndTuto(kind, -1);
}

bool TutoIsLobbyMenu(TutoTouchCheckType type, const TutoArgs& args, EContentType menu) {
  return type == TutoTouchCheckType::MAIN_Play && TutoArgIs(args, 0, static_cast<int>(menu));
}

bool TutoIsBattleStart(TutoTouchCheckType type, const TutoArgs& args) {
  return type == TutoTouchCheckType::Item_MAIN_Play_Lobby_Battle && TutoArgIs(args, 0, 0);
}

void TutoProcBase::SetEnd() {
  if (TutoCheck* tuto = ManagerLocator::TUTO()) tuto->SetEnd();
}

void TutoProcBase::RemoveOverlay() {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->RemoveTutoUI();
}

void TutoProcBase::Talk(int idx) {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->ShowTalkBox(idx, OwnNext());
}

std::function<void()> TutoProcBase::OwnNext() {
  // The flag is copied into the callback and tested before `this` is used; with `this` alone there
  // would be nothing valid to test once the tutorial is destroyed.
  return [this, alive = m_Alive] {
    if (*alive) Next({});
  };
}

// The pointer form of any_cast yields null on a type mismatch instead of throwing, and only an
// exact int matches: an enum boxed as itself reads as absent. The result points into `args` and
// must not be kept longer than they live.
const int* TutoArgInt(const TutoArgs& args, std::size_t i) {
  return i < args.size() ? std::any_cast<int>(&args[i]) : nullptr;
}

bool TutoArgIs(const TutoArgs& args, std::size_t i, int value) {
  const int* v = TutoArgInt(args, i);
  return v != nullptr && *v == value;
}
