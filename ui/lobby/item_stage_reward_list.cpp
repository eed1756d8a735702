/*
 * Fills one row from the player's record and plays its gauge. SetData stores the stage and
 * callbacks, then SetUI draws the row; SetGaugeRoutine may afterwards replay the gauge from zero
 * to the same rate. The id in _gauge ties these together: it is 0 while no routine is held, and a
 * refill, a new gauge or hiding the row stops the old routine first. Presses pass the tutorial's
 * lock before they reach a callback.
 */
#include "ui/lobby/item_stage_reward_list.h"

#include <algorithm>

#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

void Item_Stage_RewardList::SetData(const TStageInfoData* stage, StageCB shortcut, RowCB bg, ChestCB chest) {
  // A recycled row must not go on filling its gauge for the stage it showed before.
  if (_gauge != 0) StopRoutine(_gauge);
  _gauge = 0;
  _data = stage;
  _shortcutCB = std::move(shortcut);
  _bgClickCB = std::move(bg);
  _chestClickCB = std::move(chest);
  if (const ToolData* td = TDATA(); td != nullptr && Title != nullptr && stage != nullptr) Title->SetText(stage->GetName(*td));
  SetUI();
}

float Item_Stage_RewardList::Rate() const {
  UserInfo* user = USER();
  if (user == nullptr || _data == nullptr) return 0.0f;
  return user->GetStage(_data->Content).GetRate(_data->StageNo);
}

void Item_Stage_RewardList::SetUI() {
  UserInfo* user = USER();
  if (user == nullptr || _data == nullptr) return;
  UStage& record = user->GetStage(_data->Content);
  const UStage_ClearReward* clear = record.GetClearReward_Idx(_data->Idx);
  const float rate = record.GetRate(_data->StageNo);
  for (std::size_t i = 0; i < Chests.size(); ++i) {
    // An empty chest slot counts as not earned, so its star goes dark; Stars may be shorter than
    // Chests.
    const bool earned = Chests[i] != nullptr && Chests[i]->SetData(static_cast<int>(i), rate, clear, _data);
    if (i < Stars.size() && Stars[i] != nullptr) Stars[i]->SetActive(earned);
  }
  if (Progress != nullptr) Progress->SetFillAmount(rate);
  if (const ToolData* td = TDATA(); td != nullptr && ClearPercentText != nullptr) {
    ClearPercentText->SetText(rate >= 1.0f ? td->GetString(kUiCleared) : td->GetString(kUiBestRate, {rate}));
  }
}

void Item_Stage_RewardList::SetGaugeRoutine(std::function<void()> cb) {
  if (_gauge != 0) StopRoutine(_gauge);
  _gauge = StartRoutine(GaugeRoutine(std::move(cb)));
}

engine::Routine Item_Stage_RewardList::GaugeRoutine(std::function<void()> cb) {
  const float rate = Rate();
  if (Progress != nullptr) Progress->SetFillAmount(0.0f);
  float elapsed = 0.0f;
  float progress = 0.0f;
  while (progress <= 1.0f) {
    elapsed += GetTime().DeltaTime();
    // A GaugeInitTime of 0 gives 2, past the loop's limit, so the gauge is full after one pass.
    // Otherwise the last pass overshoots and the clamp trims it: 0.32 s of 0.3 s is 1.07, clamped
    // to 1, so a rate of 0.6 ends at 0.6.
    progress = GaugeInitTime > 0.0f ? elapsed / GaugeInitTime : 2.0f;
    if (Progress != nullptr) Progress->SetFillAmount(std::clamp(progress, 0.0f, 1.0f) * rate);
    co_await engine::NextFrame{};
  }
  // Cleared before the callback, which then sees the gauge as ended and may start another.
  _gauge = 0;
  if (cb) cb();
}

// The stopped routine never reaches its callback, so a waiter must watch IsGaugeRunning as well.
void Item_Stage_RewardList::OnDisable() {
  // A hidden row's gauge stops with it.
  if (_gauge != 0) StopRoutine(_gauge);
  _gauge = 0;
  ObjMng::OnDisable();
}

bool Item_Stage_RewardList::TouchLocked(std::initializer_list<std::any> args) const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_Stage_RewardList, TutoArgs(args));
}

void Item_Stage_RewardList::OnClick_Chest(int chest) {
  // The first number tells the tutorial which press it is: 0 chest, 1 background, 2 shortcut, 3
  // information.
  if (TouchLocked({0, _data, chest})) return;
  if (_chestClickCB) _chestClickCB(this, chest);
}

void Item_Stage_RewardList::OnClick_BG() {
  if (TouchLocked({1})) return;
  if (_bgClickCB) _bgClickCB(this);
}

void Item_Stage_RewardList::OnClick_ShortCut() {
  if (TouchLocked({2})) return;
  if (_shortcutCB) _shortcutCB(_data);
}

void Item_Stage_RewardList::OnClick_StageInfo() {
  if (TouchLocked({3})) return;
  if (_data == nullptr) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Battle_StageInfo, {}, {_data});
}

engine::Object* Item_Stage_RewardList::GetChest(int chest) const {
  if (chest < 0 || static_cast<std::size_t>(chest) >= Chests.size() || Chests[static_cast<std::size_t>(chest)] == nullptr) return nullptr;
  return Chests[static_cast<std::size_t>(chest)]->GetTrm();
}
