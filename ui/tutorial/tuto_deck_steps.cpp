/*
 * Answers questions about the lobby's deck tab and the user's decks for tutorial steps. Nothing is
 * cached: each call finds the page or user again through the manager locator, so a closed lobby
 * gives null or false. The two deck checks give true when there is no user.
 */
#include "ui/tutorial/tuto_deck_steps.h"

#include "core/managers/ui_mng.h"
#include "tables/game_value_base.h"
#include "tables/table_enums_content.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/lobby/main_play.h"
#include "ui/tutorial/tuto_proc_base.h"
#include "user/records/u_bunker.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace tuto_deck {
namespace {
constexpr int kDeckTab = static_cast<int>(MAIN_Play::MenuItem::Deck);
constexpr int kItemChosen = 2;

// Each stage may fail: no interface manager, a main screen other than the lobby, or a tab item of
// another type all end in null.
Item_MAIN_Play_Lobby_Deck* DeckPage() {
  UIMng* ui = ManagerLocator::POPUP();
  auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr;
  return lobby != nullptr ? dynamic_cast<Item_MAIN_Play_Lobby_Deck*>(lobby->GetTabItem(MAIN_Play::MenuItem::Deck)) : nullptr;
}
}  // namespace

engine::Object* Anchor(int pos) {
  Item_MAIN_Play_Lobby_Deck* page = DeckPage();
  return page != nullptr ? page->GetTutoUI(pos) : nullptr;
}

bool IsDeckMenu(TutoTouchCheckType type, const TutoArgs& args) {
  return TutoIsLobbyMenu(type, args, EContentType::Menu_Deck);
}

// The arguments must be 2, the tab number and the item's record. The record is compared by
// address, so an equal copy of the first listed item does not match.
bool IsFirstItem(TutoTouchCheckType type, const TutoArgs& args, int tab) {
  if (type != TutoTouchCheckType::Item_MAIN_Play_Lobby_Deck || !TutoArgIs(args, 0, kItemChosen) || !TutoArgIs(args, 1, tab))
    return false;
  const Item_MAIN_Play_Lobby_Deck* page = DeckPage();
  const UItem* chosen = TutoArgRecord<UItem>(args, 2);
  return page != nullptr && chosen != nullptr && !page->GetTabItems().empty() && page->GetTabItems().front() == chosen;
}

// Looks through every deck, not just one; a chip value of 0 or less counts as an empty place.
bool NoChipWorn() {
  UserInfo* user = ManagerLocator::USER();
  if (user == nullptr) return true;
  for (const auto& [idx, deck] : user->Deck)
    for (const auto& [pos, chips] : deck.Chips)
      for (const int32_t chip : chips)
        if (chip > 0) return false;
  return true;
}

// Slots 1 to 6 of every deck must hold the base item for that slot number, so one replaced piece
// in one deck gives false. A user without decks gives true.
bool AllBasePieces() {
  UserInfo* user = ManagerLocator::USER();
  if (user == nullptr) return true;
  for (const auto& [idx, deck] : user->Deck)
    for (int pos = 1; pos <= 6; ++pos)
      if (deck.GetEquipment(static_cast<EEquipType>(pos)).first != GameValue::GetBaseEquipItemIdx(pos)) return false;
  return true;
}

}  // namespace tuto_deck
