#pragma once
// The hero guided tutorial: the player opens the hero page, chooses hero 1, levels it up, closes
// the card-unlock box and the hero screen and is led back to the battle page to start a stage.
#include "ui/tutorial/tuto_proc_base.h"

class TutoProc_Unit_Upgrade : public TutoProcBase {
public:
  enum class TutoStep_Unit_Upgrade : int32_t {
    HeroMenu = 0,
    FirstHero = 1,
    LevelUpBtn = 2,
    UnlockCard = 3,
    CloseBtn = 4,
    BattleMenu = 5,
    BattleBtn = 6,
    BattleStart = 7,
    End = 8,
  };

  /// When the lobby shows, the training tutorial done and the hero page open to the player.
  bool Check(TutoStartPos pos, int screen, const TutoArgs& args) override;
  /// Message boxes pass while the level-up is pressed and answered: the item-detail box of a
  /// price the player cannot pay, and the card-unlock box whose close moves the tutorial on.
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override;

protected:
  bool Perform(int step) override;
};
