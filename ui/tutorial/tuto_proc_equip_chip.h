#pragma once
// The deck's first guided tutorial: the player opens the deck, chooses the first chip of the
// inventory and equips it.
#include "ui/tutorial/tuto_proc_base.h"

class TutoProc_EquipChip : public TutoProcBase {
public:
  enum class TutoStep_EquipChip : int32_t {
    DeckMenu = 0,
    FirstChip = 1,
    EquipBtn = 2,
    Equip = 3,
    End = 4,
  };

  /// When the lobby shows or the clear-reward screen closes, the clear rewards done, the deck
  /// open to the player, no chip worn and a chip owned.
  bool Check(TutoStartPos pos, int screen, const TutoArgs& args) override;
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override;

protected:
  bool Perform(int step) override;
};
