/*
 * Takes a reward list out of the popup arguments, shows it through the pooled scroll controller,
 * and lets a touch on an item open a detail box or, on the mix list, run the equip callback.
 * SetData stores Rewards, and SetUI leads to SetRewardUI, which gives the controller the count and
 * a binder that calls the virtual BindItem. The derived lists reuse this path and change the
 * binding, the centring or the closing by overrides.
 */
#include "ui/screens/result_reward_list.h"

#include <algorithm>
#include <any>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/items/item_info.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"

void Result_RewardList::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  Rewards.clear();
  if (!aobjValue.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // first argument leaves the list empty.
    if (const auto* list = std::any_cast<std::vector<RewardInfo>>(&aobjValue[0])) Rewards = *list;
  }
  if (Change != nullptr) {
    const bool converted = std::any_of(Rewards.begin(), Rewards.end(), [](const RewardInfo& r) { return r.Change != nullptr; });
    Change->SetActive(converted);
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Result_RewardList::SetUI() {
  Localize();
  SetRewardUI();
}

void Result_RewardList::SetRewardUI() {
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
  if (Scroll == nullptr || item == nullptr) {
    engine::Log::Error("[Reward] the reward grid or its item \"{}\" is missing", ItemTemplate);
    return;
  }
  const engine::Ref<Result_RewardList> self(this);
  // The controller binds its views during this call, so Rewards must hold the new list by now.
  Scroll->SetData(static_cast<int>(Rewards.size()), item,
                  [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int index) -> engine::Object* {
                    return self ? self->BindItem(view, index) : nullptr;
                  });
  Scroll->InitPosition(0);
  if (!CentresShortLists()) return;
  // A short list stands in the middle of its frame and does not scroll.
  if (Scroll->GetOneLineItemCnt() >= static_cast<int>(Rewards.size())) {
    Scroll->Active_Layout(true);
    Scroll->Active_Layout(false);
  }
  engine::ui::ScrollRect* scroll = Scroll->GetScrollRect();
  engine::ui::RectTransform* content = scroll != nullptr ? scroll->content : nullptr;
  engine::ui::RectTransform* viewport = scroll != nullptr ? scroll->ViewRect() : nullptr;
  if (content == nullptr || viewport == nullptr) return;
  // Read once, before the first shift. Taken anew on a later fill, it would be the shifted place,
  // and the grid would sink further each time.
  if (!m_ViewHome) m_ViewHome = viewport->anchoredPosition;
  const float view = viewport->Size().y;
  const float length = content->Size().y;
  if (length < view) {
    // The grid stands in the middle of its frame: the viewport goes down by half the room the
    // rows leave (the rows sit at its top), and nothing scrolls.
    scroll->vertical = false;
    // With a frame 400 high and rows 250 high, 150 is left over, so a home y of -20 becomes -95.
    viewport->SetAnchoredPosition({m_ViewHome->x, m_ViewHome->y - (view - length) * 0.5f});
  } else {
    // Undoes what an earlier short list did to the same grid: scrolling comes back and the
    // viewport returns home.
    scroll->vertical = true;
    viewport->SetAnchoredPosition(*m_ViewHome);
  }
}

engine::Object* Result_RewardList::BindItem(engine::Object* view, int index) {
  if (view == nullptr) return nullptr;
  if (index < 0 || index >= static_cast<int>(Rewards.size())) {
    // Pool views past the last reward come with index -1; they stay in the pool, hidden, until a
    // later binding needs them.
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  auto* holder = view->GetComponent<Item_Info_Reward>();
  if (holder == nullptr) return nullptr;
  holder->SetReward(Rewards[static_cast<std::size_t>(index)], EViewChangeMode::Change, [](const RewardInfo& shown) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {shown, false});
  });
  return nullptr;
}

void Result_RewardList::Close(int result) {
  if (TutoCheck* tuto = TUTO()) {
    // A held touch returns before the base Close, so the popup stays open and the tutorial step
    // does not advance.
    if (tuto->TouchCheckLock(TutoTouchCheckType::Result_RewardList, {0})) return;
    if (tuto->IsTuto(TutoKind::ClearReward, 4)) tuto->Next();
  }
  PopupBase::Close(result);
}

void Result_RewardList_Mix::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Cleared first, so a fill without a second argument does not keep the callback of the fill
  // before.
  EquipCB = {};
  if (aobjValue.size() > 1) {
    if (const auto* equip = std::any_cast<std::function<void(UItem&)>>(&aobjValue[1])) EquipCB = *equip;
  }
  // The arguments are moved on here, so the equip callback has to be copied out above.
  Result_RewardList::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

engine::Object* Result_RewardList_Mix::BindItem(engine::Object* view, int index) {
  if (view == nullptr) return nullptr;
  if (index < 0 || index >= static_cast<int>(Rewards.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  auto* holder = view->GetComponent<Item_Info_Reward>();
  if (holder == nullptr) return nullptr;
  // The chips as mixed: the mix list never shows a conversion.
  const RewardInfo& reward = Rewards[static_cast<std::size_t>(index)];
  holder->SetData(EItemType::Chip);
  if (auto* chip = holder->GetIcon<Item_Info_Chip>(EItemType::Chip)) {
    const engine::Ref<Result_RewardList_Mix> self(this);
    // Only the Idx is captured: the item is looked up at the touch, and no reference into Rewards
    // is held after a refill.
    const int idx = reward.Idx;
    chip->SetData(reward, false, [self, idx](const TItemInfoData*) {
      UserInfo* user = USER();
      if (self && self->EquipCB && user != nullptr) self->EquipCB(user->GetItem(idx, 0));
    }, EViewChangeMode::None);
  }
  return nullptr;
}
