/*
 * Points in turn at the deck button, the first inventory item and the chip screen, then stores the
 * tutorial as finished. Perform sets up a step, and TouchCheckLock admits the touch that answers
 * it: with DeckMenu performed NowState is 1 (FirstChip), and only the deck button passes.
 */
#include "ui/tutorial/tuto_proc_equip_chip.h"

#include "ui/tutorial/tuto_deck_steps.h"

namespace {
using Step = TutoProc_EquipChip::TutoStep_EquipChip;
constexpr int kDeckMenuAnchor = 2;  // the lobby root's deck button
// The number the button reports in a touch; the overlay finds its target on the same screen by
// anchor 0, which is a separate numbering.
constexpr int kEquip = 1;           // the chip screen's equip button
}  // namespace

bool TutoProc_EquipChip::Check(TutoStartPos pos, int screen, const TutoArgs& args) {
  (void)args;
  // The second case lets this tutorial follow as soon as the clear-reward screen closes, without
  // waiting for the lobby to show again.
  const bool at = pos == TutoStartPos::After_PlayUI ||
                  (pos == TutoStartPos::RemoveUI && screen == static_cast<int>(PopupName::Lobby_Battle_ClearReward));
  return at && Finished(TutoKind::ClearReward) && !Locked(EContentType::Menu_Deck) && tuto_deck::NoChipWorn() &&
         OwnsItemOfType(EItemType::Chip);
}

bool TutoProc_EquipChip::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  switch (static_cast<Step>(NowState)) {
    case Step::FirstChip: return !tuto_deck::IsDeckMenu(type, args);
    case Step::EquipBtn: return !tuto_deck::IsFirstItem(type, args, static_cast<int>(EContentType::MyItem_Chip));
    case Step::Equip: return !(type == TutoTouchCheckType::Lobby_Deck_ChipEquip && TutoArgIs(args, 0, kEquip));
    default: return true;
  }
}

bool TutoProc_EquipChip::Perform(int step) {
  switch (static_cast<Step>(step)) {
    case Step::DeckMenu: PointAtObject(LobbyAnchor(kDeckMenuAnchor)); return false;
    case Step::FirstChip: {
      RemoveOverlay();
      engine::Object* list = tuto_deck::Anchor(0);
      // The list stays frozen until EquipBtn is performed, so item 0 cannot scroll out from under
      // the overlay while its touch is awaited.
      Freeze(list, true);
      PointAtObject(FirstItem(list));
      return false;
    }
    case Step::EquipBtn:
      RemoveOverlay();
      Freeze(tuto_deck::Anchor(0), false);
      PointAtObject(ScreenAnchor(PopupName::Lobby_Deck_ChipEquip, 0));
      return false;
    case Step::Equip: SetEnd(); return false;
    default: return false;
  }
}
