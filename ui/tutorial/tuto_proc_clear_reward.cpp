/*
 * Leads the player from talk 5 to the clear-reward button, the first row's chest, the reward
 * result and the screen's close button, then stores the tutorial as finished. Perform points the
 * overlay or clears it, and TouchCheckLock admits the touch that answers it, reading the NowState
 * that Next has already advanced.
 */
#include "ui/tutorial/tuto_proc_clear_reward.h"

#include "core/managers/ui_mng.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {
using Step = TutoProc_ClearReward::TutoStep_ClearReward;

constexpr int kBattleTab = static_cast<int>(MAIN_Play::MenuItem::Battle);
constexpr int kContentBtn = 1;  // the battle page's content buttons
constexpr int kClearReward = static_cast<int>(EContentType::ClearReward);
constexpr int kChest = 0;  // a stage row's chest
constexpr int kClose = 0;       // the clear-reward screen's close
constexpr int kRewardList = 1;  // the clear-reward screen's stage list


}  // namespace

// `content` picks the player's stage record, and the index it yields is compared with the first
// stage of Stage_Normal. Without user or table data the answer is false, so the tutorial does not
// start.
bool TutoProc_ClearReward::FirstStageToClaim(EContentType content) {
  UserInfo* user = ManagerLocator::USER();
  const ToolData* td = ManagerLocator::TDATA();
  return user != nullptr && td != nullptr &&
         user->GetStage(content).GetCanRewardIdx() == td->FirstStageIdx(EContentType::Stage_Normal);
}

bool TutoProc_ClearReward::Check(TutoStartPos pos, int screen, const TutoArgs& args) {
  (void)screen, (void)args;
  return pos == TutoStartPos::After_PlayUI && Finished(TutoKind::Start) && FirstStageToClaim(EContentType::Stage_Normal);
}

bool TutoProc_ClearReward::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  // True blocks the touch. States 0 and 1 have no case, so while talk 5 is open (NowState 1) every
  // touch asked about here is refused.
  switch (static_cast<Step>(NowState)) {
    case Step::Chest:
      return !(type == TutoTouchCheckType::Item_MAIN_Play_Lobby_Battle && TutoArgIs(args, 0, kContentBtn) &&
               TutoArgIs(args, 1, kClearReward));
    // Argument 0 must be the chest button, argument 2 must be 0, and argument 1 must hold a stage
    // record, whose content decides which progress is looked up; a missing record blocks the
    // touch.
    case Step::RewardList: {
      if (type != TutoTouchCheckType::Item_Stage_RewardList || !TutoArgIs(args, 0, kChest) || !TutoArgIs(args, 2, 0)) return true;
      const TStageInfoData* stage = TutoArgRecord<TStageInfoData>(args, 1);
      return stage == nullptr || !FirstStageToClaim(stage->Content);
    }
    case Step::CloseBtn: return type != TutoTouchCheckType::Result_RewardList;
    case Step::Close: return !(type == TutoTouchCheckType::Lobby_Battle_ClearReward && TutoArgIs(args, 0, kClose));
    default: return true;
  }
}

bool TutoProc_ClearReward::Perform(int step) {
  switch (static_cast<Step>(step)) {
    case Step::Talk5: Talk(5); return false;
    case Step::ClearRewardBtn: PointAtObject(PageAnchor(kBattleTab, 0)); return false;
    case Step::Chest: {
      RemoveOverlay();
      engine::Object* list = ScreenAnchor(PopupName::Lobby_Battle_ClearReward, kRewardList);
      // Held still so that the framed first row cannot scroll away; performing RewardList releases
      // it, so the two calls must stay paired.
      Freeze(list, true);
      engine::Object* row = FirstItem(list);
      auto* first = row != nullptr ? row->GetComponent<Item_Stage_RewardList>() : nullptr;
      PointAtObject(first != nullptr ? first->GetChest(0) : nullptr);
      return false;
    }
    case Step::RewardList:
      Freeze(ScreenAnchor(PopupName::Lobby_Battle_ClearReward, kRewardList), false);
      RemoveOverlay();
      return false;
    case Step::CloseBtn: PointAtObject(ScreenAnchor(PopupName::Lobby_Battle_ClearReward, kClose)); return false;
    case Step::Close: SetEnd(); return false;
    default: return false;
  }
}
