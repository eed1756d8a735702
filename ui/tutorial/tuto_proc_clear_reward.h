#pragma once
// The lobby's first guided tutorial: after the first win the player is led to the stage-clear
// rewards, claims the first stage's first chest, closes the reward list and then the screen.
#include "tables/table_enums_content.h"
#include "ui/tutorial/tuto_proc_base.h"

class TutoProc_ClearReward : public TutoProcBase {
public:
  enum class TutoStep_ClearReward : int32_t {
    Talk5 = 0,
    ClearRewardBtn = 1,
    Chest = 2,
    RewardList = 3,
    CloseBtn = 4,
    Close = 5,
    End = 6,
  };

  /// When the lobby shows, the first battle done and the first stage's chest still to claim.
  bool Check(TutoStartPos pos, int screen, const TutoArgs& args) override;
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override;

protected:
  bool Perform(int step) override;

private:
  /// The claimable clear-reward stage of `content` is the first normal stage.
  static bool FirstStageToClaim(EContentType content);
};
