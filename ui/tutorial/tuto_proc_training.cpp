#include "ui/tutorial/tuto_proc_training.h"

#include "engine/core/object.h"
#include "ui/deck/lobby_deck_training.h"
#include "ui/lobby/main_play.h"
#include "ui/tutorial/tuto_deck_steps.h"
#include "user/user_info.h"

namespace {
using Step = TutoProc_Training::TutoStep_Training;
constexpr int kDeckMenuAnchor = 2;    // the lobby root's deck button
constexpr int kBattleMenuAnchor = 3;  // the lobby root's battle button
constexpr int kTrainingAnchor = 5;    // the deck page's training button
constexpr int kTrainingBtn = 4;       // the deck page's training button, as it reports a touch
constexpr int kPageAnchor = 0;        // the training screen's shown page
constexpr int kCloseAnchor = 1;       // the training screen's close
constexpr int kStartAnchor = 1;       // the battle page's battle start
constexpr int kRaise = 0;             // the option page's raise buttons
constexpr int kClose = 0;             // the training screen's close, as it reports a touch

/// The first option's raise button on the training screen's shown page, or none.
engine::Object* RaiseButton() {
  engine::Object* page = nullptr;
  if (UIMng* ui = ManagerLocator::POPUP())
    if (PopupBase* screen = ui->GetLastPopup(PopupName::Lobby_Deck_Training)) page = screen->GetTutoUI(kPageAnchor);
  auto* shown = page != nullptr ? page->GetComponent<Item_Lobby_Deck_TrainingBase>() : nullptr;
  return shown != nullptr ? shown->GetTutoUI(0) : nullptr;
}

/// The bunker is at level 1 or below with none of its options raised.
bool BunkerUntrained() {
  UserInfo* user = ManagerLocator::USER();
  if (user == nullptr) return false;
  if (user->Bunker.LV > 1) return false;
  for (const int32_t raised : user->Bunker.Upgrade)
    if (raised > 0) return false;
  return true;
}
}  // namespace

bool TutoProc_Training::Check(TutoStartPos pos, int screen, const TutoArgs& args) {
  (void)args;
  const bool at = pos == TutoStartPos::After_PlayUI ||
                  (pos == TutoStartPos::RemoveUI && screen == static_cast<int>(PopupName::Lobby_Deck_GearEquip));
  return at && Finished(TutoKind::EquipItem) && !Locked(EContentType::Menu_Deck) && BunkerUntrained();
}

bool TutoProc_Training::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  switch (static_cast<Step>(NowState)) {
    case Step::TrainingBtn: return !tuto_deck::IsDeckMenu(type, args);
    case Step::RaiseBtn: return !(type == TutoTouchCheckType::Item_MAIN_Play_Lobby_Deck && TutoArgIs(args, 0, kTrainingBtn));
    case Step::CloseBtn:
      return !(type == TutoTouchCheckType::Item_Lobby_Deck_Training_Upgrade && TutoArgIs(args, 0, kRaise) && TutoArgIs(args, 1, 0));
    case Step::BattleMenu: return !(type == TutoTouchCheckType::Lobby_Deck_Training && TutoArgIs(args, 0, kClose));
    case Step::Talk6: return !TutoIsLobbyMenu(type, args, EContentType::Menu_Battle);
    case Step::BattleStart: return !TutoIsBattleStart(type, args);
    default: return true;
  }
}

bool TutoProc_Training::Perform(int step) {
  switch (static_cast<Step>(step)) {
    case Step::DeckMenu:
      if (LobbyShows(static_cast<int>(MAIN_Play::MenuItem::Deck))) return true;
      PointAtObject(LobbyAnchor(kDeckMenuAnchor));
      return false;
    case Step::TrainingBtn:
      RemoveOverlay();
      Freeze(tuto_deck::Anchor(0), true);
      PointAtObject(tuto_deck::Anchor(kTrainingAnchor));
      return false;
    case Step::RaiseBtn:
      RemoveOverlay();
      Freeze(tuto_deck::Anchor(0), false);
      PointAtObject(RaiseButton());
      return false;
    case Step::CloseBtn:
      RemoveOverlay();
      PointAtObject(ScreenAnchor(PopupName::Lobby_Deck_Training, kCloseAnchor));
      return false;
    case Step::BattleMenu:
      RemoveOverlay();
      PointAtObject(LobbyAnchor(kBattleMenuAnchor));
      return false;
    case Step::Talk6:
      RemoveOverlay();
      Talk(6);
      return false;
    case Step::BattleBtn: PointAtObject(PageAnchor(static_cast<int>(MAIN_Play::MenuItem::Battle), kStartAnchor)); return false;
    case Step::BattleStart: SetEnd(); return false;
    default: return false;
  }
}
