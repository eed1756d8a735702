/*
 * Binds one gauge mission to a reward cell and a count label, keeping the mission by pointer, so
 * the record has to outlive the binding.
 */
#include "ui/luckydraw/item_luckydraw_gauge_slot.h"

#include <string>

#include "engine/core/object.h"
#include "tables/mission_tables.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

void Item_LuckyDraw_GaugeSlot::SetData(const UMission& mission, std::function<void(const UMission&)> cb) {
  uMission = &mission;
  endCB = std::move(cb);
  SetUI();
}

void Item_LuckyDraw_GaugeSlot::SetUI() {
  const TMissionInfoData* t = uMission != nullptr ? uMission->TData() : nullptr;
  if (t == nullptr) return;
  if (Item != nullptr && !t->Rewards.empty()) {
    // The reward cell holds on to this handler, so it carries a checked reference and a press does
    // nothing once that reference is empty.
    const engine::Ref<Item_LuckyDraw_GaugeSlot> self(this);
    Item->SetData(t->Rewards[0], uMission->IsReceivable(), uMission->IsEnd(), [self](const TItemInfoData*) {
      if (self) self->Onclick_GetReward();
    });
    if (Item->Disable != nullptr) Item->Disable->SetActive(!uMission->IsReceivable() && !uMission->IsEnd());
  }
  if (Score != nullptr) Score->SetText(std::to_string(t->m_Cnt));
}

void Item_LuckyDraw_GaugeSlot::Onclick_GetReward() {
  if (endCB && uMission != nullptr) endCB(*uMission);
}
