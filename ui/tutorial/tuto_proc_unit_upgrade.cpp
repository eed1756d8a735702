/*
 * Leads the player from the lobby's hero button to the level-up of hero 1, out of the hero screen
 * and on to the battle start, where the tutorial is stored as finished. Perform frames the next
 * control or clears the overlay, and TouchCheckLock admits the matching touch under the name of
 * the step that follows, because Next advances NowState before performing.
 */
#include "ui/tutorial/tuto_proc_unit_upgrade.h"

#include "engine/core/object.h"
#include "ui/hero/item_lobby_unit.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_unit.h"

namespace {
using Step = TutoProc_Unit_Upgrade::TutoStep_Unit_Upgrade;
constexpr int kHeroMenuAnchor = 4;    // the lobby root's hero button
constexpr int kBattleMenuAnchor = 3;  // the lobby root's battle button
constexpr int kStartAnchor = 1;       // the battle page's battle start
constexpr int kPageAnchor = 0;        // the hero screen's shown page
constexpr int kCloseAnchor = 1;       // the hero screen's close
constexpr int kHeroChosen = 0;        // the hero page's hero buttons
constexpr int kLevelUp = 0;           // the upgrade page's level-up
constexpr int kClose = 0;             // the hero screen's close, as it reports a touch
constexpr int kFirstHero = 1;         // the hero the tutorial levels
constexpr int kHeroTab = static_cast<int>(MAIN_Play::MenuItem::Unit);

/// The level-up button on the hero screen's shown page, or none.
engine::Object* LevelUpButton() {
  // Two lookups are chained: the hero screen's anchor gives the shown page, and that page's own
  // anchor 0 gives the button. If the screen is not open or the page has no Item_Lobby_Unit
  // component the result is null, and the overlay frames nothing.
  engine::Object* page = nullptr;
  if (UIMng* ui = ManagerLocator::POPUP())
    if (PopupBase* screen = ui->GetLastPopup(PopupName::Lobby_Unit)) page = screen->GetTutoUI(kPageAnchor);
  auto* shown = page != nullptr ? page->GetComponent<Item_Lobby_Unit>() : nullptr;
  return shown != nullptr ? shown->GetTutoUI(0) : nullptr;
}
}  // namespace

bool TutoProc_Unit_Upgrade::Check(TutoStartPos pos, int screen, const TutoArgs& args) {
  (void)screen, (void)args;
  return pos == TutoStartPos::After_PlayUI && Finished(TutoKind::Training) && !Locked(EContentType::Menu_Unit);
}

bool TutoProc_Unit_Upgrade::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  switch (static_cast<Step>(NowState)) {
    case Step::FirstHero: return !TutoIsLobbyMenu(type, args, EContentType::Menu_Unit);
    case Step::LevelUpBtn: {
      if (type != TutoTouchCheckType::Item_MAIN_Play_Lobby_Unit || !TutoArgIs(args, 0, kHeroChosen)) return true;
      // The overlay frames item 0 of the list while this test goes by the hero's index, so the
      // framed hero must be hero 1 for its touch to pass. A missing record is refused.
      const UUnit* hero = TutoArgRecord<UUnit>(args, 1);
      return hero == nullptr || hero->Idx != kFirstHero;
    }
    case Step::UnlockCard:
      // Message boxes pass along with the level-up button, so a box that opens over the page can
      // still be answered.
      return type != TutoTouchCheckType::MsgBox && !(type == TutoTouchCheckType::Item_Lobby_Unit_Upgrade && TutoArgIs(args, 0, kLevelUp));
    // Once UnlockCard has been performed the level-up button is shut out again and only a message
    // box passes, so a second level-up cannot be pressed here.
    case Step::CloseBtn: return type != TutoTouchCheckType::MsgBox;
    case Step::BattleMenu: return !(type == TutoTouchCheckType::Lobby_Unit && TutoArgIs(args, 0, kClose));
    case Step::BattleBtn: return !TutoIsLobbyMenu(type, args, EContentType::Menu_Battle);
    case Step::BattleStart: return !TutoIsBattleStart(type, args);
    default: return true;
  }
}

bool TutoProc_Unit_Upgrade::Perform(int step) {
  switch (static_cast<Step>(step)) {
    case Step::HeroMenu: PointAtObject(LobbyAnchor(kHeroMenuAnchor)); return false;
    case Step::FirstHero: {
      RemoveOverlay();
      engine::Object* list = PageAnchor(kHeroTab, 0);
      // The hero list is held still while its first item is framed; LevelUpBtn releases it through
      // the same page anchor.
      Freeze(list, true);
      PointAtObject(FirstItem(list));
      return false;
    }
    case Step::LevelUpBtn:
      RemoveOverlay();
      Freeze(PageAnchor(kHeroTab, 0), false);
      PointAtObject(LevelUpButton());
      return false;
    // Clears the overlay without framing a new control, as the touch awaited next is that of a
    // message box.
    case Step::UnlockCard: RemoveOverlay(); return false;
    case Step::CloseBtn:
      RemoveOverlay();
      PointAtObject(ScreenAnchor(PopupName::Lobby_Unit, kCloseAnchor));
      return false;
    case Step::BattleMenu:
      RemoveOverlay();
      PointAtObject(LobbyAnchor(kBattleMenuAnchor));
      return false;
    case Step::BattleBtn: PointAtObject(PageAnchor(static_cast<int>(MAIN_Play::MenuItem::Battle), kStartAnchor)); return false;
    case Step::BattleStart: SetEnd(); return false;
    default: return false;
  }
}
