#pragma once
// What the deck tutorials share: the deck page's anchors and lists, and the touches that open it.
#include "ui/tutorial/tuto_check.h"

namespace engine {
class Object;
}

namespace tuto_deck {

/// The deck page's anchor `pos` (0: the inventory list).
engine::Object* Anchor(int pos);
/// The lobby menu's deck button was pressed.
bool IsDeckMenu(TutoTouchCheckType type, const TutoArgs& args);
/// The first item of the deck page's inventory was chosen in tab `tab`.
bool IsFirstItem(TutoTouchCheckType type, const TutoArgs& args, int tab);
/// No deck of the player holds a chip.
bool NoChipWorn();
/// Every equipment slot of every deck holds its slot's base piece.
bool AllBasePieces();

}  // namespace tuto_deck
