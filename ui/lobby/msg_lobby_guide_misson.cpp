/*
 * Fills the box from the mission it is handed, opens the reward's detail box on a click, and gives
 * the mission's number back as the close result. A missing mission, or one without a table row,
 * leaves that number at 0 and hides the reward.
 */
#include "ui/lobby/msg_lobby_guide_misson.h"

#include <any>
#include <utility>

#include "core/managers/ui_mng.h"
#include "tables/mission_tables.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "user/records/u_mission_view.h"

void Msg_Lobby_GuideMisson::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // The pointer form of any_cast yields null on a mismatch instead of throwing, and it matches the
  // exact type: a stored non-const UMissionView* would count as no mission.
  const auto* arg = aobjValue.empty() ? nullptr : std::any_cast<const UMissionView*>(&aobjValue[0]);
  const UMissionView* mission = arg != nullptr ? *arg : nullptr;
  const TMissionInfoData* row = mission != nullptr ? mission->TData() : nullptr;
  _missionIdx = row != nullptr ? row->m_Idx : 0;
  if (Title != nullptr) Title->text = mission != nullptr ? mission->GetDesc() : std::string{};
  if (Reward != nullptr) {
    const bool any = row != nullptr && !row->Rewards.empty();
    ItemLook::Show(Reward->GetObject(), any);
    if (any) {
      const engine::Ref<Msg_Lobby_GuideMisson> self(this);
      Reward->SetReward(row->Rewards.front(), EViewChangeMode::None, [self](const RewardInfo& reward) {
        if (self) self->ItemClickCB(reward);
      });
    }
  }
  // Comes last because it moves aobjValue away, and the lines above read from it.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_Lobby_GuideMisson::ItemClickCB(const RewardInfo& reward) {
  if (IsClosing()) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Msg_Lobby_GuideMisson> self(this);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    if (self) GameValue::SourceDefaultCB(result, self.Get());
  }, {reward, false});
}

void Msg_Lobby_GuideMisson::OnClick_Move() {
  if (IsClosing()) return;
  Close(_missionIdx);
}
