/*
 * Picks one of three chest looks from the clear record, or from the rate when there is no record,
 * then fires the matching animator trigger and writes the label.
 */
#include "ui/lobby/item_stage_reward_box.h"

#include <string>

#include "engine/core/object.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_stage.h"

void Item_Stage_RewardBox::Awake() {
  if (_anim == nullptr) _anim = GetObject()->GetComponent<engine::anim::AnimatorComponent>();
}

// Returns true when the chest is earned, whether or not it has been opened.
bool Item_Stage_RewardBox::SetData(int chest, float rate, const UStage_ClearReward* clear, const TStageInfoData* stage) {
  for (engine::Object* look : {Open, CanOpen, Close}) {
    if (look != nullptr) look->SetActive(false);
  }
  const bool valid = chest >= 0 && chest < 3;
  bool earned = false;
  engine::Object* shown = Close;
  m_Look = "Close";
  if (clear != nullptr) {
    if (valid && clear->RewardStates[static_cast<std::size_t>(chest)]) {
      earned = true;
      shown = Open;
      m_Look = "Open";
    } else if (chest < clear->Star) {
      // With Star at 2, chests 0 and 1 can be opened and chest 2 stays closed; one already marked
      // in RewardStates shows Open instead.
      earned = true;
      shown = CanOpen;
      m_Look = "CanOpen";
    }
  } else if (rate >= 1.0f) {
    earned = true;
    shown = Open;
    m_Look = "Open";
  }
  if (_anim != nullptr) _anim->SetTrigger(m_Look);
  if (shown != nullptr) shown->SetActive(true);
  if (Label != nullptr && valid) {
    const ToolData* td = TDATA();
    // The chest's HP value fills in the label text, or 0 without a stage.
    const float hp = stage != nullptr ? stage->Rewards[static_cast<std::size_t>(chest)].HP : 0.0f;
    static constexpr int kTexts[3] = {kUiChest0, kUiChest1, kUiChest2};
    Label->text = td != nullptr ? td->GetString(kTexts[chest], {hp}) : std::string();
  }
  return earned;
}
