/*
 * Shows the player's open day missions in a scrolling list that slides in row by row. SetData
 * copies the missions into _list, fills the scroll and starts the animation; the scroll then asks
 * Scroll_ItemChange to bind a view to an offset in _list. The rows report back through the
 * callbacks in their Host, which lead to a reward request, a removal or the closing of the popup.
 * While _isAnim is set, removals and go clicks are ignored.
 */
#include "ui/missions/lobby_battle_daily_mission.h"

#include <algorithm>

#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/items/item_list_rows.h"
#include "user/user_info.h"

// Drops null and ended missions and puts the complete ones first. The stable sort keeps the given
// order within both groups: open A, complete B, open C, complete D becomes B, D, A, C. The result
// points into the caller's missions.
std::vector<const UMission*> Lobby_Battle_DailyMission::Ordered(const std::vector<UMission*>& missions) {
  std::vector<const UMission*> out;
  for (const UMission* m : missions)
    if (m != nullptr && !m->IsEnd()) out.push_back(m);
  std::stable_sort(out.begin(), out.end(),
                   [](const UMission* a, const UMission* b) { return a->IS_Complete() && !b->IS_Complete(); });
  return out;
}

// The pointers stay owned by _list, so they end with the next SetData or with the removal of their
// mission.
std::vector<const UMission*> Lobby_Battle_DailyMission::List() const {
  std::vector<const UMission*> out;
  for (const auto& m : _list) out.push_back(m.get());
  return out;
}

void Lobby_Battle_DailyMission::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _list.clear();
  if (UserInfo* user = USER()) {
    // Copies are kept so that the rows' missions live as long as their place in _list, whatever
    // happens to the user's own records.
    for (const UMission* m : Ordered(user->GetMissions(0, EMissionMode::Day))) _list.push_back(std::make_unique<UMission>(*m));
  }
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
  if (Scroll == nullptr || row == nullptr) {
    engine::Log::Error("[Mission] the mission list or its row \"{}\" is missing", ItemTemplate);
  } else {
    // The callback checks this Ref, so a view asked for after the popup is gone yields null
    // instead of reaching into it.
    const engine::Ref<Lobby_Battle_DailyMission> self(this);
    Scroll->SetData(static_cast<int>(_list.size()), row,
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                      return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                    });
    Scroll->InitPosition(0, ScrollRect_ViewItemController::ScrollMoveType::Direct);
    if (engine::Object* panel = Scroll->ItemPanel()) {
      int slot = 0;
      for (engine::Object* view : panel->Children()) view->SetName("Row" + std::to_string(slot++));
    }
  }
  // Started after the scroll is filled, because the animation collects its rows from there. A
  // missing scroll or row template is only logged, and the popup still opens.
  StartRoutine(StartListAnim());
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

engine::Object* Lobby_Battle_DailyMission::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_DailyMission_List>();
  if (row == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(_list.size())) {
    // A view without a mission is hidden, so the bind below has to switch it on again.
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  const engine::Ref<Lobby_Battle_DailyMission> self(this);
  Item_DailyMission_List::Host host;
  host.ReceiveReward = [](const UMissionView& mission, std::function<void(int)> done) {
    const auto* m = dynamic_cast<const UMission*>(&mission);
    WebMng* web = ManagerLocator::WEB();
    // On this early return done is never called, so the row gets no answer to its request.
    if (m == nullptr || web == nullptr) return;
    web->SEND_REQ_MISSIONREWARD({m}, 0, std::move(done));
  };
  host.ListRemove = [self](const UMissionView& mission) {
    if (self) self->ListRemove(mission);
  };
  host.Go = [self](const UMissionView& mission) {
    if (self) self->ListGoBtn(mission);
  };
  row->SetData(*_list[static_cast<std::size_t>(offset)], this, std::move(host));
  return nullptr;
}

void Lobby_Battle_DailyMission::ListGoBtn(const UMissionView& mission) {
  if (_isAnim) return;
  const auto* m = dynamic_cast<const UMission*>(&mission);
  // The mission's Idx becomes the popup's result, which tells the caller where to go.
  if (m != nullptr) Close(m->Idx);
}

void Lobby_Battle_DailyMission::ListRemove(const UMissionView& mission) {
  if (_isAnim) return;
  // Matches by address, which works because the rows were given the very objects held in _list.
  // The erase destroys the mission, so the parameter must not be used after it.
  const auto it = std::find_if(_list.begin(), _list.end(), [&](const auto& m) { return m.get() == &mission; });
  if (it == _list.end()) return;
  _list.erase(it);
  if (Scroll == nullptr) return;
  // The later missions move up one offset, so the count is set first and the visible rows are then
  // bound anew: after offset 1 of 4 is removed, the old offset 2 is shown at 1.
  Scroll->SetItemCount(static_cast<int>(_list.size()));
  Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

// Locks the row buttons and the scroll, slides the rows in one after another and unlocks them at
// the end. Rows are held as Refs because a view can be destroyed during the waits. With no rows it
// only waits the one frame and unlocks.
engine::Routine Lobby_Battle_DailyMission::StartListAnim() {
  std::vector<engine::Ref<engine::Object>> rows;
  for (int slot = 0; Scroll != nullptr && slot < Scroll->SetItemCnt(); ++slot) {
    engine::Object* view = Scroll->GetItem(slot);
    if (view == nullptr || !view->ActiveSelf()) continue;
    if (auto* row = view->GetComponent<Item_DailyMission_List>()) row->SetBtnIneract(false);
    rows.emplace_back(view);
  }
  engine::ui::ScrollRect* scroll = Scroll != nullptr ? Scroll->GetScrollRect() : nullptr;
  if (scroll != nullptr) scroll->SetEnabled(false);
  _isAnim = true;
  // The list lays its rows out once its frame has its size; from there they start, a row's width
  // to the right.
  co_await engine::NextFrame{};
  for (const engine::Ref<engine::Object>& view : rows) {
    engine::ui::RectTransform* rect = view ? engine::ui::GetRectTransform(view.Get()) : nullptr;
    if (rect == nullptr) continue;
    const engine::Vec2 at = rect->anchoredPosition;
    // ListAnimRoutine moves each row left by this same width, so it ends where the layout put it:
    // x 0 with width 600 starts at 600 and returns to 0.
    rect->SetAnchoredPosition({at.x + rect->Size().x, at.y});
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i + 1 < rows.size()) {
      StartRoutine(ListAnimRoutine(rows[i], _moveTime));
      co_await engine::WaitSeconds{_delayTime};
    } else {
      // The last row is awaited, not merely started. The rows before it began earlier with the
      // same duration, so the buttons come back once the slide is over.
      co_await ListAnimRoutine(rows[i], _moveTime);
    }
  }
  for (const engine::Ref<engine::Object>& view : rows) {
    if (!view) continue;
    if (auto* row = view->GetComponent<Item_DailyMission_List>()) row->SetBtnIneract(true);
  }
  if (scroll != nullptr) scroll->SetEnabled(true);
  _isAnim = false;
}

engine::Routine Lobby_Battle_DailyMission::ListAnimRoutine(engine::Ref<engine::Object> row, float moveTime) {
  engine::ui::RectTransform* rect = row ? engine::ui::GetRectTransform(row.Get()) : nullptr;
  if (rect == nullptr) co_return;
  // Reads the shifted position, so the shift has to be done before this routine starts.
  const engine::Vec2 start = rect->anchoredPosition;
  const engine::Vec2 target{start.x - rect->Size().x, start.y};
  float elapsed = 0.0f;
  // Keeps the division below from being by zero; a move time of 0 then finishes in the first frame
  // with any time in it.
  const float span = moveTime > 0.0f ? moveTime : 1e-6f;
  while (true) {
    // Checked before rect is touched in each round, since the row may have gone during the wait.
    if (!row) co_return;
    elapsed += row->GetEngine().GetTime().DeltaTime();
    const float t = std::clamp(elapsed / span, 0.0f, 1.0f);
    rect->SetAnchoredPosition({start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t});
    co_await engine::NextFrame{};
    // Tested after the position is set, so the row has reached its target before the loop ends: a
    // span of 0.2 with frames of 0.15 gives t = 0.75, then 1, then the break.
    if (elapsed / span > 1.0f) break;
  }
  co_await engine::NextFrame{};
}
