/*
 * Takes the player to the deck's equipment list, to its first piece and to the screen that equips
 * it, then stores the tutorial as finished. Perform does a step and TouchCheckLock then admits the
 * touch belonging to it, under the following step's name because Next advances NowState first.
 */
#include "ui/tutorial/tuto_proc_equip_item.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/lobby/main_play.h"
#include "ui/tutorial/tuto_deck_steps.h"
#include "user/util/utile_class.h"

namespace {
using Step = TutoProc_EquipItem::TutoStep_EquipItem;
constexpr int kDeckMenuAnchor = 2;  // the lobby root's deck button
constexpr int kSlotAnchor = 2;      // the deck page's first equipment slot
constexpr int kTabOrSlot = 0;       // the deck page's list tabs and equipment slots
constexpr int kEquip = 1;           // the equipment screen's equip button
constexpr int kEquipTab = static_cast<int>(EContentType::MyItem_Equip);
}  // namespace

bool TutoProc_EquipItem::Check(TutoStartPos pos, int screen, const TutoArgs& args) {
  (void)args;
  const bool at = pos == TutoStartPos::After_PlayUI ||
                  (pos == TutoStartPos::RemoveUI && screen == static_cast<int>(PopupName::Lobby_Deck_ChipEquip));
  return at && Finished(TutoKind::EquipChip) && !Locked(EContentType::Menu_Deck) && tuto_deck::AllBasePieces() &&
         OwnsItemOfType(EItemType::Equip);
}

bool TutoProc_EquipItem::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  switch (static_cast<Step>(NowState)) {
    case Step::EquipTab: return !tuto_deck::IsDeckMenu(type, args);
    // Awaited once EquipTab has framed the slot: argument 0 says that a tab or slot was touched
    // and argument 1 must name the equipment list, so a tab for other content stays blocked.
    case Step::FirstItem:
      return !(type == TutoTouchCheckType::Item_MAIN_Play_Lobby_Deck && TutoArgIs(args, 0, kTabOrSlot) &&
               TutoArgIs(args, 1, kEquipTab));
    case Step::EquipBtn: return !tuto_deck::IsFirstItem(type, args, kEquipTab);
    case Step::Equip: return !(type == TutoTouchCheckType::Lobby_Deck_GearEquip && TutoArgIs(args, 0, kEquip));
    default: return true;
  }
}

bool TutoProc_EquipItem::Perform(int step) {
  switch (static_cast<Step>(step)) {
    case Step::DeckMenu:
      // With the deck page already showing, the menu button need not be pressed: true makes Next
      // perform EquipTab in the same call, leaving NowState at 2 (FirstItem) instead of waiting at
      // 1 for the deck button.
      if (LobbyShows(static_cast<int>(MAIN_Play::MenuItem::Deck))) return true;
      PointAtObject(LobbyAnchor(kDeckMenuAnchor));
      return false;
    case Step::EquipTab: {
      RemoveOverlay();
      Freeze(tuto_deck::Anchor(0), true);
      engine::Object* slot = tuto_deck::Anchor(kSlotAnchor);
      // The row's layout is reset ahead of PointAtObject, which hands the slot's rectangle to the
      // overlay; keep that order. A slot without a parent skips the reset, and without a slot
      // nothing is framed.
      if (engine::Object* row = slot != nullptr ? slot->Parent() : nullptr)
        Utile_Class::SetLayoutGroupReset(row->GetComponent<engine::ui::RectTransform>());
      PointAtObject(slot);
      return false;
    }
    case Step::FirstItem:
      RemoveOverlay();
      PointAtObject(FirstItem(tuto_deck::Anchor(0)));
      return false;
    case Step::EquipBtn:
      RemoveOverlay();
      // Ends the hold begun in EquipTab, which FirstItem leaves in place while the piece is being
      // chosen.
      Freeze(tuto_deck::Anchor(0), false);
      PointAtObject(ScreenAnchor(PopupName::Lobby_Deck_GearEquip, 0));
      return false;
    case Step::Equip: SetEnd(); return false;
    default: return false;
  }
}
