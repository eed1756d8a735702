#pragma once
// The first battle's guided tutorial: from the loading screen straight into the first normal
// stage, talks that stop the battle's time, the aiming step, the first card pick and the win.
// While it plays only the network-error box's button acts; the battle's buttons tell the player
// they come later.
#include "ui/tutorial/tuto_proc_base.h"

class TutoProc_Start : public TutoProcBase {
public:
  enum class TutoStep_Start : int32_t {
    Start = 0,
    LoadStage = 1,
    Talk100 = 2,
    StartStage = 3,
    Talk1 = 4,
    StagePlay_DragPop = 5,
    StagePlay_DragPop_End = 6,
    StagePlay_01 = 7,
    Talk3 = 8,
    First_SelectCard = 9,
    StagePlay_02 = 10,
    End = 11,
  };
  /// The message-box text the battle's buttons show, and its argument.
  static constexpr int kMsgLater = 77;
  static constexpr int kLaterStageArg = 2;

  /// At the end of the loading, while no normal stage is cleared.
  bool Check(TutoStartPos pos, int screen, const TutoArgs& args) override;
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override;

protected:
  bool Perform(int step) override;

private:
  /// Starts the first stage: prepares the battle, asks the server, then enters the battle.
  void StartStage();
  /// The first battle cannot begin: the tutorial stops unfinished (it runs again at the next
  /// loading) and the game goes on into the lobby as the loading screen would.
  static void GiveUp(const char* why);
};
