/*
 * Runs the clear-reward page: a scrolling list of stage rows for one line, normal or elite, with
 * claiming, reward bubbles and a shortcut. SetData and the line tabs both go through OpenLine,
 * which fills the list with SetScroll and starts the routine that plays the first gauges while
 * touches are held back. Rows are recycled, so stage, callbacks and scale are set on each fill
 * from state the page keeps. A chest tap either sends a claim, whose answer redraws the list, or
 * shows the contents. Routines, tweens and the request's answer reach the page through checked
 * handles or stop with it.
 */
#include "ui/lobby/lobby_battle_clear_reward.h"

#include <algorithm>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

void Show(engine::Object* object, bool active) {
  if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

// Compares by Idx, so two row pointers for one stage match. Null matches nothing, not even null,
// which is why GetDataScale needs no check for an empty selection.
bool SameStage(const TStageInfoData* a, const TStageInfoData* b) { return a != nullptr && b != nullptr && a->Idx == b->Idx; }

}  // namespace

EContentType Lobby_Battle_ClearReward::TabKey(EContentType line) {
  return line == EContentType::Stage_Elite ? EContentType::ClearReward_Elite : EContentType::ClearReward_Normal;
}

bool Lobby_Battle_ClearReward::TouchLocked(std::initializer_list<std::any> args) const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Battle_ClearReward, TutoArgs(args));
}

// --- opening -------------------------------------------------------------------------------------

void Lobby_Battle_ClearReward::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _type = EContentType::Stage_Normal;
  if (!aobjValue.empty()) {
    // The pointer form of any_cast gives null on another type instead of throwing, so an
    // unexpected argument leaves the normal line chosen.
    if (const auto* line = std::any_cast<EContentType>(&aobjValue.front()); line != nullptr && *line == EContentType::Stage_Elite) {
      _type = EContentType::Stage_Elite;
    }
  }
  Show(InfoBubble, false);
  Show(CancelBG, false);
  // Comes before OpenLine, whose fill reads the selection: rows would otherwise come up at the
  // scale of an earlier visit.
  ResetSelect();
  OpenLine();
  Set_ContentBtnUI();
  SetMenuUI(_type, true);
  // The arguments are moved away here, so anything read from them must be read above.
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->IsTuto(TutoKind::ClearReward, 2)) tuto->Next();
}

void Lobby_Battle_ClearReward::OpenLine() {
  SetScroll();
  if (Scroll != nullptr) Scroll->InitPosition(0);
  // Switching lines quickly may find the earlier opening still waiting on its gauges. It is
  // stopped, and the new routine takes over giving touches back.
  if (_openRoutine != 0) StopRoutine(_openRoutine);
  _openRoutine = StartRoutine(ShortCutEndInit());
}

// Rebuilds everything that depends on the line: the stage rows, the last cleared stage and the
// shortcut. The old values are dropped first, so missing user data or tables leave an empty page
// state rather than the previous line's. Also used alone after a claim, where it redraws without
// replaying the gauges.
void Lobby_Battle_ClearReward::SetScroll() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  _currentStages.clear();
  _clearStage = nullptr;
  _shortcutNo = 0;
  if (user == nullptr || td == nullptr) return;
  UStage& record = user->GetStage(_type);
  if (const TStageInfoData* play = record.GetPlayStage()) {
    _currentStages = td->Get_TStageInfos(_type, play->StageNo).value_or(std::vector<const TStageInfoData*>{});
  }
  // Stays null while the line has no cleared stage, and then no chest passes the claim test in
  // ChestClickCB.
  _clearStage = record.Clear != 0 ? td->Get_TStageInfo(record.Clear) : nullptr;

  if (Scroll != nullptr) {
    const auto found = RewardList.find(_type);
    const std::string path = found != RewardList.end() ? found->second : std::string();
    engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
    std::shared_ptr<const engine::Template> row = templates != nullptr && !path.empty() ? templates->Get(path) : nullptr;
    if (row == nullptr) {
      engine::Log::Error("[ClearReward] no row template for line {}", static_cast<int>(_type));
    } else {
      const engine::Ref<Lobby_Battle_ClearReward> self(this);
      Scroll->ResetItemPanel();
      Scroll->SetData(static_cast<int>(_currentStages.size()), row,
                      [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                        return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                      });
    }
  }

  // The shortcut: the first stage with a chest to take, else the first not yet perfect.
  Show(ShortcutObj, true);
  // Both lookups give a stage Idx, with 0 or less for none. If no chest waits, say 0, and the
  // first imperfect stage has Idx 7, stage 7's row is taken with the kUiShortcutPerfect text; if
  // both give 0 the shortcut is hidden.
  int target = record.GetCanRewardIdx();
  int text = kUiShortcutReward;
  if (target <= 0) {
    target = record.GetNoPerfectIdx();
    text = kUiShortcutPerfect;
  }
  const TStageInfoData* stage = target > 0 ? td->Get_TStageInfo(target) : nullptr;
  if (stage == nullptr) {
    Show(ShortcutObj, false);
    return;
  }
  // Keeps the stage's number, not its Idx; 0 means no shortcut, and ShortCutScroll counts its
  // position from this number.
  _shortcutNo = stage->StageNo;
  if (ShortcutText != nullptr) ShortcutText->SetText(td->GetString(text, {_shortcutNo}));
}

// Called by the scroll to fill a view for a slot. A slot outside the stage list hides the view and
// returns null; a view without a row component is refused untouched.
engine::Object* Lobby_Battle_ClearReward::Scroll_ItemChange(engine::Object* view, int offset) {
  Item_Stage_RewardList* row = view != nullptr ? view->GetComponent<Item_Stage_RewardList>() : nullptr;
  if (row == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(_currentStages.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  const engine::Ref<Lobby_Battle_ClearReward> self(this);
  const TStageInfoData* stage = _currentStages[static_cast<std::size_t>(offset)];
  row->SetData(
      stage, [self](const TStageInfoData* s) { if (self) self->ListShortcutCB(s); },
      [self](Item_Stage_RewardList* r) { if (self) self->MoveScrollCB(r); },
      [self](Item_Stage_RewardList* r, int chest) { if (self) self->ChestClickCB(r, chest); });
  // Taken from the page, not from the view, which may still carry the scale of the stage it showed
  // before.
  const float scale = GetDataScale(stage);
  view->SetLocalScale({scale, scale, 1.0f});
  return view;
}

// Plays the visible rows' gauges after opening and gives touches back when the first row's gauge
// has ended. It waits until the scroll is active, then for two frame ends: ShortCutScroll waits
// for one, so its move has been requested before the rows are collected here.
engine::Routine Lobby_Battle_ClearReward::ShortCutEndInit() {
  if (_shortcutNo > 0) StartRoutine(ShortCutScroll());
  if (Scroll == nullptr) co_return;
  ScrollRect_ViewItemController* scroll = Scroll;
  co_await engine::WaitUntil{[scroll] { return scroll->IsActiveAndEnabled(); }};
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  if (ScrollInteractImg != nullptr) ScrollInteractImg->blocksRaycasts = false;
  // Starts as done, so a list without a usable first row ends the wait below at once.
  _gaugesDone = true;
  Item_Stage_RewardList* first = nullptr;
  if (engine::Object* panel = Scroll->ItemPanel()) {
    const std::vector<engine::Object*> views = panel->Children();
    // The panel may hold more views than are filled, or fewer; the smaller count keeps the index
    // valid and leaves spare views alone.
    const int filled = std::min<int>(Scroll->SetItemCnt(), static_cast<int>(views.size()));
    for (int slot = filled - 1; slot >= 0; --slot) {
      engine::Object* view = views[static_cast<std::size_t>(slot)];
      Item_Stage_RewardList* row = view != nullptr && view->ActiveSelf() ? view->GetComponent<Item_Stage_RewardList>() : nullptr;
      if (row == nullptr) continue;
      // One gauge is enough to time the wait, so the other rows get an empty callback.
      if (slot == 0) {
        first = row;
        _gaugesDone = false;
        const engine::Ref<Lobby_Battle_ClearReward> self(this);
        row->SetGaugeRoutine([self] {
          if (self) self->_gaugesDone = true;
        });
      } else {
        row->SetGaugeRoutine({});
      }
    }
  }
  // A first row hidden or refilled before its gauge ended would never call back: its stopped
  // gauge ends the wait too, so the list never stays untouchable.
  // The row is held through a checked handle: the list may destroy its views (a refill, the page
  // closing) while this waits, and a row that is gone ends the wait as a stopped gauge does.
  Lobby_Battle_ClearReward* page = this;
  const engine::Ref<Item_Stage_RewardList> firstRow(first);
  // The handle lives in the routine's frame, which lasts through the wait, so the condition can
  // check it by address each time.
  const engine::Ref<Item_Stage_RewardList>* row = &firstRow;
  co_await engine::WaitUntil{[page, row] { return page->_gaugesDone || !*row || !(*row)->IsGaugeRunning(); }};
  if (ScrollInteractImg != nullptr) ScrollInteractImg->blocksRaycasts = true;
  _openRoutine = 0;
}

engine::Routine Lobby_Battle_ClearReward::ShortCutScroll() {
  co_await engine::EndOfFrame{};
  // Checked again after the wait, because a line switch in between may have cleared the shortcut.
  if (Scroll != nullptr && _shortcutNo > 0) {
    // Stage numbers count from 1 and slots from 0: stage 12 is brought to the centre as slot 11.
    // This holds as long as the list starts at stage 1 and has no gaps.
    Scroll->InitPosition(_shortcutNo - 1, ScrollRect_ViewItemController::ScrollMoveType::Move_Center, 0.1f);
  }
}

// --- chests --------------------------------------------------------------------------------------

void Lobby_Battle_ClearReward::ChestClickCB(Item_Stage_RewardList* row, int chest) {
  const TStageInfoData* s = row != nullptr ? row->Data() : nullptr;
  UserInfo* user = USER();
  if (s == nullptr || user == nullptr || chest < 0 || chest > 2) return;
  if (_claiming) return;  // one claim at a time: a second tap in flight sends nothing
  UStage& record = user->GetStage(s->Content);
  const UStage_ClearReward* clear = record.GetClearReward_Idx(s->Idx);
  // Four things must hold: the line is cleared at least up to this stage, the stage has a record,
  // the chest is not yet taken, and the stars suffice. Chest n needs n + 1 stars, so with 2 stars
  // chest 1 passes (2 >= 2) and chest 2 does not (2 >= 3).
  const bool claimable = _clearStage != nullptr && _clearStage->StageNo >= s->StageNo && clear != nullptr &&
                         !clear->RewardStates[static_cast<std::size_t>(chest)] && clear->Star >= chest + 1;
  WebMng* web = WEB();
  if (!claimable || web == nullptr) {
    ShowChsetInfo(row, chest);
    return;
  }
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->IsTuto(TutoKind::ClearReward, 3)) tuto->TutoEndCall({});
  // Claim states and rewards are copied into plain lists for the request, separate from the record
  // and the table row.
  std::vector<bool> claimed(clear->RewardStates.begin(), clear->RewardStates.end());
  std::vector<std::vector<RewardInfo>> steps;
  for (const auto& step : s->GetRewards()) steps.push_back(step.Rewards);
  const engine::Ref<Lobby_Battle_ClearReward> self(this);
  const EContentType content = s->Content;
  // The flag takes the send's own result: if it returns false, the chests stay open to the next
  // tap.
  _claiming = web->SEND_REQ_STAGE_STAR_REWARD(user->UserNo, static_cast<int32_t>(content), s->Idx, chest, clear->Star, claimed,
                                              steps, [self, content](int32_t code, const std::vector<RewardInfo>& got) {
                                                // Whatever the answer: the request layer has shown a failure, or
                                                // the granted rewards in the reward list, and refreshed the stage
                                                // data; the list is drawn again from it.
                                                UIMng* screens = ManagerLocator::POPUP();
                                                // True only when the claim succeeded, granted
                                                // something and the reward list is really on screen;
                                                // the guide below depends on it.
                                                const bool shown = code == EResultCode::SUCCESS && !got.empty() &&
                                                                   screens != nullptr &&
                                                                   screens->IS_PopupUI(PopupName::Result_RewardList);
                                                if (TutoCheck* tuto = ManagerLocator::TUTO();
                                                    tuto != nullptr && tuto->IsTuto(TutoKind::ClearReward, 3)) {
                                                  // With the reward list up the guide moves from step
                                                  // 3 to 4 and waits there; without it the second Next
                                                  // carries it on to 5, the step that Close completes.
                                                  tuto->Next();
                                                  // No reward list to close: the guide goes on to the close button.
                                                  if (!shown && tuto->IsTuto(TutoKind::ClearReward, 4)) tuto->Next();
                                                }
                                                // Done before the handle is checked: the badge
                                                // belongs to the line and must be right even if the
                                                // page has closed meanwhile.
                                                if (UserInfo* u = ManagerLocator::USER()) u->SetClearRewardAlram(content);
                                                if (!self) return;
                                                self->_claiming = false;
                                                self->SetScroll();
                                              });
}

// Places the bubble over the chest and fills its icons with the chest's rewards. CancelBG comes on
// with it, and OnClick_InfoBG hides both.
void Lobby_Battle_ClearReward::ShowChsetInfo(Item_Stage_RewardList* row, int chest) {
  const TStageInfoData* stage = row != nullptr ? row->Data() : nullptr;
  if (stage == nullptr || chest < 0 || chest > 2) return;
  Show(InfoBubble, true);
  Show(CancelBG, true);
  if (InfoBubble != nullptr) {
    auto* bubble = InfoBubble->GetComponent<engine::ui::RectTransform>();
    engine::Object* at = row->GetChest(chest);
    auto* pageRect = GetObject()->GetComponent<engine::ui::RectTransform>();
    if (bubble != nullptr && at != nullptr && pageRect != nullptr) {
      // Above the chest, kept inside the page (a chest at the edge would push it out).
      bubble->anchorMin = bubble->anchorMax = {0.5f, 0.5f};
      const engine::Vec3 local = GetObject()->InverseTransformPoint(at->Position());
      // Half the spare width is how far the bubble's centre may move. A page 1000 wide and a
      // bubble 400 wide leave 300, so a chest at 420 puts it at 300. A bubble wider than the page
      // gets 0, which centres it and keeps the clamp's bounds in order.
      const float room = std::max(0.0f, (pageRect->Size().x - bubble->Size().x) / 2.0f);
      bubble->anchoredPosition = {std::clamp(local.x, -room, room), local.y + _bubbleOffset};
    }
  }
  const std::vector<RewardInfo>& rewards = stage->Rewards[static_cast<std::size_t>(chest)].Rewards;
  const engine::Ref<Lobby_Battle_ClearReward> self(this);
  for (std::size_t k = 0; k < Items.size(); ++k) {
    Item_Info_Item* icon = Items[k];
    if (icon == nullptr) continue;
    // Icons beyond the reward count are hidden, and rewards beyond the icon count are not shown.
    Show(icon->GetObject(), k < rewards.size());
    if (k >= rewards.size()) continue;
    // Copied, because the icon's handler keeps it after the loop has moved on.
    const RewardInfo reward = rewards[k];
    icon->SetData(reward, false, false, [self, reward](const TItemInfoData*) {
      if (self) self->ItemInfoCB(reward);
    });
  }
}

void Lobby_Battle_ClearReward::OnClick_InfoBG() {
  Show(InfoBubble, false);
  Show(CancelBG, false);
}

void Lobby_Battle_ClearReward::ItemInfoCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Battle_ClearReward> self(this);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    // After a jump to another place the page goes too (with 0: no stage chosen); the patrol
    // opens over it.
    if (self && result != 0 && result != static_cast<int>(EContentType::Patrol)) self->Close(0);
  }, {reward, false});
}

// --- rows, shortcut, selection -------------------------------------------------------------------

void Lobby_Battle_ClearReward::ListShortcutCB(const TStageInfoData* stage) {
  if (stage == nullptr) return;
  // Set before closing, so it is already there for whoever handles the close; the stage number
  // goes along as the result.
  ListShortCutData = stage;
  Close(stage->StageNo);
}

void Lobby_Battle_ClearReward::OnClick_Shortcut() {
  if (TouchLocked({3})) return;
  if (_shortcutNo > 0) StartRoutine(ShortCutScroll());
}

// A press on a row's background selects its stage and scrolls it to the centre. The slot is
// searched by stage, since the list may have been rebuilt after the row was filled.
void Lobby_Battle_ClearReward::MoveScrollCB(Item_Stage_RewardList* row) {
  const TStageInfoData* stage = row != nullptr ? row->Data() : nullptr;
  if (stage == nullptr) return;
  PlaySelectAnim(stage);
  const auto it = std::find_if(_currentStages.begin(), _currentStages.end(), [stage](const TStageInfoData* s) { return SameStage(s, stage); });
  if (Scroll != nullptr && it != _currentStages.end()) {
    Scroll->InitPosition(static_cast<int>(it - _currentStages.begin()), ScrollRect_ViewItemController::ScrollMoveType::Move_Center,
                         _animTime);
  }
}

// Gives the scale a stage should have now: the selected one and the one losing selection are
// animated, the rest stay at 1. The selected stage is tested first and wins if both are the same.
float Lobby_Battle_ClearReward::GetDataScale(const TStageInfoData* stage) const {
  if (SameStage(stage, _selectData)) return _selectCurScale;
  if (SameStage(stage, _deselectData)) return _deselectCurScale;
  return 1.0f;
}

// Touches just the views now active; a stage scrolled in later gets its scale from
// Scroll_ItemChange.
void Lobby_Battle_ClearReward::ApplyScaleToVisibleItems() {
  engine::Object* panel = Scroll != nullptr ? Scroll->ItemPanel() : nullptr;
  if (panel == nullptr) return;
  for (engine::Object* view : panel->Children()) {
    auto* row = view != nullptr && view->ActiveSelf() ? view->GetComponent<Item_Stage_RewardList>() : nullptr;
    if (row == nullptr || row->Data() == nullptr) continue;
    const float scale = GetDataScale(row->Data());
    view->SetLocalScale({scale, scale, 1.0f});
  }
}

// Grows the picked stage's row with a short press and lets the former one shrink back. The tweens
// change numbers on the page, not views, so they stay right while the scroll hands views to other
// stages.
void Lobby_Battle_ClearReward::PlaySelectAnim(const TStageInfoData* stage) {
  engine::TweenManager& tweens = GetEngine().Tweens();
  tweens.Stop(GetObject(), TWEEN_SELECT);
  tweens.Stop(GetObject(), TWEEN_DESELECT);
  const engine::Ref<Lobby_Battle_ClearReward> self(this);
  // Picking the selected stage again replays the press without shrinking anything.
  if (_selectData != nullptr && !SameStage(_selectData, stage)) {
    _deselectData = _selectData;
    // Starts from the scale reached so far, so a row picked away from in mid-press shrinks without
    // a jump.
    _deselectCurScale = _selectCurScale;
    tweens.Value(GetObject(), _deselectCurScale, 1.0f, _animTime)
        .SetName(TWEEN_DESELECT)
        .SetUnscaledTime()
        .OnUpdate([self](float v) {
          if (!self) return;
          self->_deselectCurScale = v;
          self->ApplyScaleToVisibleItems();
        })
        .OnComplete([self] {
          if (!self) return;
          self->_deselectData = nullptr;
          self->_deselectCurScale = 1.0f;
          self->ApplyScaleToVisibleItems();
        });
  }
  _selectData = stage;
  // The row takes its full selected scale at once; the tweens then dip to _pressScale and return.
  // With an _animTime of 1 s the dip takes 0.3 s and the return 0.5 s.
  _selectCurScale = _selectScale;
  ApplyScaleToVisibleItems();
  const auto onSelect = [self](float v) {
    if (!self) return;
    self->_selectCurScale = v;
    self->ApplyScaleToVisibleItems();
  };
  tweens.Value(GetObject(), _selectScale, _pressScale, _animTime * 0.3f)
      .SetName(TWEEN_SELECT)
      .SetUnscaledTime()
      .OnUpdate(onSelect)
      .OnComplete([self, onSelect] {
        if (!self) return;
        // Started when the dip ends and under the same name, so stopping TWEEN_SELECT catches
        // whichever half is running.
        self->GetEngine()
            .Tweens()
            .Value(self->GetObject(), _pressScale, _selectScale, self->_animTime * 0.5f)
            .SetName(TWEEN_SELECT)
            .SetUnscaledTime()
            .OnUpdate(onSelect);
      });
}

// Tweens are stopped before the values are cleared; a later step would write an old scale back. It
// redraws no rows, so a fill has to follow.
void Lobby_Battle_ClearReward::ResetSelect() {
  if (GetObject() != nullptr) {
    GetEngine().Tweens().Stop(GetObject(), TWEEN_SELECT);
    GetEngine().Tweens().Stop(GetObject(), TWEEN_DESELECT);
  }
  _selectData = nullptr;
  _deselectData = nullptr;
  _selectCurScale = 1.0f;
  _deselectCurScale = 1.0f;
}

void Lobby_Battle_ClearReward::OnDisable() {
  GetEngine().Tweens().Stop(GetObject(), TWEEN_SELECT);
  GetEngine().Tweens().Stop(GetObject(), TWEEN_DESELECT);
  PopupBase::OnDisable();
}

// Finds the row showing a stage among the active views; null when the stage is scrolled out of
// sight.
Item_Stage_RewardList* Lobby_Battle_ClearReward::RowOf(const TStageInfoData* stage) const {
  engine::Object* panel = Scroll != nullptr ? Scroll->ItemPanel() : nullptr;
  if (panel == nullptr) return nullptr;
  for (engine::Object* view : panel->Children()) {
    auto* row = view != nullptr && view->ActiveSelf() ? view->GetComponent<Item_Stage_RewardList>() : nullptr;
    if (row != nullptr && SameStage(row->Data(), stage)) return row;
  }
  return nullptr;
}

// --- line tabs -----------------------------------------------------------------------------------

void Lobby_Battle_ClearReward::OnClick_RewardMode(int lineValue) {
  const auto line = static_cast<EContentType>(lineValue);
  if (TouchLocked({1, lineValue})) return;
  MainMng* main = MAIN();
  if (main == nullptr || main->Notices().IsLockContent(line, true)) return;
  // Only the two stage lines are accepted, and the current one is left alone so its list and
  // selection are not reset.
  if (line == _type || (line != EContentType::Stage_Normal && line != EContentType::Stage_Elite)) return;
  // The old tab is switched off while _type still names it.
  SetMenuUI(_type, false);
  SetMenuUI(line, true);
  _type = line;
  ResetSelect();
  OnClick_InfoBG();
  OpenLine();
}

void Lobby_Battle_ClearReward::Set_ContentBtnUI() {
  MainMng* main = MAIN();
  for (const auto& [key, btn] : Tab) {
    if (btn == nullptr) continue;
    // The map is keyed by tab, so this turns TabKey round: the lock is asked for the stage line,
    // the badge for the tab's own key.
    const EContentType line = key == EContentType::ClearReward_Elite ? EContentType::Stage_Elite : EContentType::Stage_Normal;
    btn->SetBtnInteractable(true);
    btn->SetDisable(false);
    btn->SetLock(main != nullptr && main->Notices().IsLockContent(line, false));
    btn->SetAlram(key);
  }
}

void Lobby_Battle_ClearReward::SetMenuUI(EContentType line, bool on) {
  const auto it = Tab.find(TabKey(line));
  if (it != Tab.end() && it->second != nullptr) it->second->StartAnim(on ? "On" : "Off");
}

// Also the way out for a row's shortcut and the item box's jump, so a tutorial lock holds the page
// open for those too. The guide's step is finished before the base class closes the page.
void Lobby_Battle_ClearReward::Close(int result) {
  if (TouchLocked({0})) return;
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->IsTuto(TutoKind::ClearReward, 5)) tuto->Next();
  PopupBase::Close(result);
}
