#pragma once
// The deck's third guided tutorial: the player opens the training screen, raises the bunker's
// first option, closes the screen and is led back to the battle page to start the next stage.
#include "ui/tutorial/tuto_proc_base.h"

class TutoProc_Training : public TutoProcBase {
public:
  enum class TutoStep_Training : int32_t {
    DeckMenu = 0,
    TrainingBtn = 1,
    RaiseBtn = 2,
    CloseBtn = 3,
    BattleMenu = 4,
    Talk6 = 5,
    BattleBtn = 6,
    BattleStart = 7,
    End = 8,
  };

  /// When the lobby shows or the equipment screen closes, the equipment tutorial done, the deck
  /// open to the player and the bunker at level 1 with no option raised.
  bool Check(TutoStartPos pos, int screen, const TutoArgs& args) override;
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override;

protected:
  bool Perform(int step) override;
};
