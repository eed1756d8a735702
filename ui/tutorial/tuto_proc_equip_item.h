#pragma once
// The deck's second guided tutorial: the player opens the equipment list, chooses the first
// piece and equips it.
#include "ui/tutorial/tuto_proc_base.h"

class TutoProc_EquipItem : public TutoProcBase {
public:
  enum class TutoStep_EquipItem : int32_t {
    DeckMenu = 0,
    EquipTab = 1,
    FirstItem = 2,
    EquipBtn = 3,
    Equip = 4,
    End = 5,
  };

  /// When the lobby shows or the chip screen closes, the chip tutorial done, the deck open to
  /// the player, every slot on its base piece and an equipment piece owned.
  bool Check(TutoStartPos pos, int screen, const TutoArgs& args) override;
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override;

protected:
  bool Perform(int step) override;
};
