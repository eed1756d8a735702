/*
 * Fills pooled or reused list rows from game records and passes their touches on to the screen
 * that owns them. Each SetData writes the widgets the layout has set and stores what a later click
 * needs, so it must run before the click handlers can do anything useful. The clear row hands its
 * hero places on to their own SetData, while the mission and guide rows act through callbacks the
 * owner gave them. Callbacks that may run later hold engine references and test them first, since
 * a row can be gone by then.
 */
#include "ui/items/item_list_rows.h"

#include <string>

#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "ui/popup_base.h"
#include "user/records/u_mission_view.h"
#include "user/records/u_stage.h"

// --- Item_ClearList_UnitInfo ----------------------------------------------------------------------

void Item_ClearList_UnitInfo::SetData(const UClearUnitInfo* hero, bool empty) {
  const bool none = empty || hero == nullptr;
  ItemLook::Show(Back, none);
  ItemLook::Show(UnitImage, !none);
  ItemLook::Show(Rank, !none);
  for (std::size_t k = 0; k < SocketOn.size(); ++k) {
    // The `!none` test comes first and keeps a null hero from being read. With UpgradeCnt 2, marks
    // 0 and 1 show and the rest hide.
    ItemLook::Show(SocketOn[k], !none && static_cast<int>(k) < hero->UpgradeCnt);
  }
  if (none) return;
  const ToolData* td = TDATA();
  const TUnitInfoData* unit = td != nullptr ? td->Get_TUnitInfo(hero->Idx) : nullptr;
  // Without a record or an icon path the image keeps its former sprite.
  if (UnitImage != nullptr && unit != nullptr && !unit->Icon.empty()) UnitImage->SetSprite(unit->Icon);
  if (Rank != nullptr) Rank->SetText(std::to_string(hero->Rank));
}

// --- Item_ClearList -------------------------------------------------------------------------------

void Item_ClearList::SetData(const UStage_ClearListInfo& clear) {
  if (const ToolData* td = TDATA()) {
    const TProfileInfoData* icon = td->Get_TProfileInfo(EProfilePos::Icon, clear.ProfileIcon);
    const TProfileInfoData* frame = td->Get_TProfileInfo(EProfilePos::Frame, clear.ProfileFrame);
    if (ProfileIcon != nullptr && icon != nullptr && !icon->Image.empty()) ProfileIcon->SetSprite(icon->Image);
    if (ProfileFrame != nullptr && frame != nullptr && !frame->Image.empty()) ProfileFrame->SetSprite(frame->Image);
  }
  if (NickName != nullptr) NickName->SetText(clear.NickName);
  if (Power != nullptr) Power->SetText(std::to_string(clear.Power));
  for (std::size_t i = 0; i < Units.size(); ++i) {
    if (Units[i] == nullptr) continue;
    // Places beyond the hero list are forced to the empty look: with 5 places and 3 heroes, places
    // 3 and 4 are past the end.
    const bool past = i >= clear.Units.size();
    Units[i]->SetData(clear.GetUnitIdx(static_cast<int>(i)), past);
  }
}

// --- Item_DailyMission_List -----------------------------------------------------------------------

void Item_DailyMission_List::SetData(const UMissionView& mission, PopupBase* popup, Host host) {
  _mission = &mission;
  _ui = engine::Ref<PopupBase>(popup);
  _host = std::move(host);
  if (Title != nullptr) Title->SetText(mission.GetDesc());
  const TMissionInfoData* record = mission.TData();
  if (Icon != nullptr && record != nullptr && !record->Rewards.empty()) {
    const RewardInfo first = record->Rewards.front();
    // The reward is captured by value, so a touch reports it whole; the item record passed to the
    // callback is ignored.
    const engine::Ref<Item_DailyMission_List> self(this);
    Icon->SetData(first, false, false, [self, first](const TItemInfoData*) {
      if (self) self->ItemDescCB(first);
    });
  }
  // The text and the gauge read the same count, so they never disagree.
  const int64_t target = record != nullptr ? record->m_Cnt : 0;
  // The count is not capped here: 3 of 5 reads "3/5", and without a record the target is 0, giving
  // "3/0".
  if (GaugeText != nullptr) GaugeText->SetText(std::to_string(mission.GetCnt()) + "/" + std::to_string(target));
  if (Gauge != nullptr) Gauge->SetFillAmount(mission.GetPer());
  const bool complete = mission.IS_Complete();
  if (ClaimBtn != nullptr) ItemLook::Show(ClaimBtn->GetObject(), complete);
  if (MoveBtn != nullptr) ItemLook::Show(MoveBtn->GetObject(), !complete);
  if (BG != nullptr) engine::ui::Color::Parse(complete ? "#7542C5" : "#626482", BG->color);
}

void Item_DailyMission_List::ItemDescCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  // The box's callback holds its own reference to the popup, not the row, so it still works after
  // the row is refilled or destroyed.
  engine::Ref<PopupBase> popup = _ui;
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [popup](int result, PopupBase*) {
    GameValue::SourceDefaultCB(result, popup.Get());
  }, {reward, false});
}

void Item_DailyMission_List::OnClick_Get() {
  if (_mission == nullptr || !_host.ReceiveReward) return;
  const engine::Ref<Item_DailyMission_List> self(this);
  // Remembers which mission was claimed. If the row shows another one when the answer arrives, the
  // pointers differ and the list is left alone.
  const UMissionView* mission = _mission;
  _host.ReceiveReward(*mission, [self, mission](int result) {
    // A refused claim leaves the mission on the list, so its reward can still be taken.
    if (result != 0 || !self || self->_mission != mission) return;
    if (self->_host.ListRemove) self->_host.ListRemove(*mission);
  });
}

void Item_DailyMission_List::OnClick_Go() {
  if (_mission != nullptr && _host.Go) _host.Go(*_mission);
}

void Item_DailyMission_List::SetBtnIneract(bool interactable) {
  // Both buttons are switched, whichever of them is showing.
  if (MoveBtn != nullptr) MoveBtn->SetBtnInteractable(interactable);
  if (ClaimBtn != nullptr) ClaimBtn->SetBtnInteractable(interactable);
}

// --- Item_GuideList -------------------------------------------------------------------------------

void Item_GuideList::SetData(EContentType content, std::function<void(std::function<void()>, EContentType)> cb) {
  _cb = std::move(cb);
  _content = content;
  SourceData source = GameValue::GetSourceData(content);
  // Only the action is moved out; `source.first` stays intact for the title below.
  _action = std::move(source.second);
  if (const ToolData* td = TDATA(); Title != nullptr && td != nullptr) Title->SetText(td->GetString(source.first));
  if (Btn != nullptr) {
    const engine::Ref<Item_GuideList> self(this);
    Btn->SetClickCB([self](int) {
      if (self) self->OnClick_Move();
    });
  }
}

void Item_GuideList::OnClick_Move() {
  // Resolved at each click, not in SetData, so the result fits the state at that moment. `_action`
  // is kept for further clicks.
  std::function<void()> action = GameValue::SourceAction(_content, _action);
  if (_cb) _cb(std::move(action), _content);
}
