/*
 * Runs the two level-up boxes: one with the levels and a scrolling row of rewards, one that steps
 * through unlocked heroes. The first copies its arguments, binds the list to a callback that fills
 * each view by offset, and centres a short row by moving the viewport. The second keeps an index
 * into its heroes and overrides Close so that each close request moves on to the next one. Both
 * take what they need from the arguments before the base SetData, which receives them by move.
 */
#include "ui/boxes/msg_level_up.h"

#include <any>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "user/user_info.h"

void Msg_LevelUp::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Both are reset first, so a missing argument or one of another type gives defaults and an empty
  // list instead of earlier values.
  Check = {};
  Rews.clear();
  if (!aobjValue.empty()) {
    if (const auto* check = std::any_cast<UserInfoState::CheckLVAlram>(&aobjValue[0])) Check = *check;
  }
  if (aobjValue.size() > 1) {
    if (const auto* rewards = std::any_cast<std::vector<RewardInfo>>(&aobjValue[1])) Rews = *rewards;
  }
  const UserInfo* user = USER();
  if (BeforeLv != nullptr) BeforeLv->SetText(std::to_string(Check.StartLV));
  // The new level is read from the live user, not from the check record; without a user both texts
  // show the start level.
  if (CurrentLv != nullptr) CurrentLv->SetText(std::to_string(user != nullptr ? user->LV : Check.StartLV));

  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(Template) : nullptr;
  // A missing list or template costs only the rewards; the levels are already set and the box
  // still opens.
  if (Scroll == nullptr || item == nullptr) {
    engine::Log::Error("[LevelUp] the reward list or its item \"{}\" is missing", Template);
  } else {
    const engine::Ref<Msg_LevelUp> self(this);
    Scroll->SetData(static_cast<int>(Rews.size()), item,
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                      return self ? self->Scroll_RewardUI_ItemChange(view, offset) : nullptr;
                    });
    Scroll->InitPosition(0);
    // A row shorter than its frame stands in the middle and does not scroll.
    engine::ui::ScrollRect* scroll = Scroll->GetScrollRect();
    engine::ui::RectTransform* content = scroll != nullptr ? scroll->content : nullptr;
    engine::ui::RectTransform* viewport = scroll != nullptr ? scroll->ViewRect() : nullptr;
    if (content != nullptr && viewport != nullptr) {
      // Stored only once, since the viewport is moved below; taking it again on a later SetData
      // would add one centring offset to another.
      if (!m_ViewHome) m_ViewHome = viewport->anchoredPosition;
      const float view = viewport->Size().x;
      const float length = content->Size().x;
      const bool fits = length < view;
      scroll->horizontal = !fits;
      // With a view of 600 and a row of 400, the viewport moves (600 - 400) * 0.5 = 100 to the
      // right and scrolling is off. A row exactly as long as the view stays at home and can
      // scroll.
      viewport->SetAnchoredPosition({m_ViewHome->x + (fits ? (view - length) * 0.5f : 0.0f), m_ViewHome->y});
      Scroll->InitPosition(ScrollRect_ViewItemController::ScrollMovePos::Start);
    }
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

engine::Object* Msg_LevelUp::Scroll_RewardUI_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  // An offset outside the rewards hides the view, so the line below must switch it on again when
  // the view is given a valid one.
  if (offset < 0 || offset >= static_cast<int>(Rews.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  if (auto* holder = view->GetComponent<Item_Info_Reward>()) {
    const engine::Ref<Msg_LevelUp> self(this);
    // The reward is found by offset in `Rews`, so that list has to stay in step with the count
    // given to the scroll list.
    holder->SetReward(Rews[static_cast<std::size_t>(offset)], EViewChangeMode::None, [self](const RewardInfo& reward) {
      if (self) self->ItemClickCB(reward);
    });
  }
  return nullptr;
}

void Msg_LevelUp::ItemClickCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Msg_LevelUp> self(this);
  // The detail box's result is the content its piece asked to jump to; it is passed on with this
  // box, which may then be closed too. The false asks for the plain count, not held against
  // needed.
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    if (self) GameValue::SourceDefaultCB(result, self.Get());
  }, {reward, false});
}

void Msg_LevelUp_UnitUnlock::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _units.clear();
  _idx = 0;
  if (!aobjValue.empty()) {
    if (const auto* units = std::any_cast<std::vector<const TUnitInfoData*>>(&aobjValue[0])) _units = *units;
  }
  // Null heroes are removed before the box counts them, which is why SetUI can use an entry
  // without testing it.
  std::erase(_units, nullptr);
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_LevelUp_UnitUnlock::SetUI() {
  MsgBoxBase::SetUI();
  // With no heroes the image and name are left as they are.
  if (_idx < 0 || _idx >= static_cast<int>(_units.size())) return;
  const TUnitInfoData* unit = _units[static_cast<std::size_t>(_idx)];
  const ToolData* td = TDATA();
  if (UnitImage != nullptr) UnitImage->SetSprite(unit->Icon);
  if (UnitName != nullptr && td != nullptr) UnitName->SetText(unit->GetName(*td));
}

void Msg_LevelUp_UnitUnlock::Close(int result) {
  // Without this check a press during the closing would move the index on again.
  if (IsClosing()) return;
  ++_idx;
  // With three heroes the first two closes show heroes 1 and 2, and the third makes the index 3
  // and really closes. An empty list closes at once. The `result` of a close that only steps on is
  // dropped.
  if (_idx < static_cast<int>(_units.size())) {
    SetUI();  // the next hero; the box stays open
    return;
  }
  MsgBoxBase::Close(result);
}
