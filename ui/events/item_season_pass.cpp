/*
 * Draws a season pass as step rows with one free reward strip and a strip per pass, plus the
 * buttons that buy the passes. Data goes down from the panel through the rows to the strips; a
 * touch comes back up the same chain as step number, reward number and position, and the panel
 * decides between a claim and the detail box. Requests end in AfterChange, which redraws from the
 * event record and tells the page. In the step states used here, 2 allows a claim and the first
 * step in state 1 is the one being worked on.
 */
#include "ui/events/item_season_pass.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/battle/battle_items.h"
#include "ui/events/event_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

constexpr int kTextNextCnt = 160255;
constexpr int kTextBought = 500140;

void SetText(engine::ui::Text* label, const std::string& text) {
  // Writes only on a change: Update refreshes the timer through here, and its text stays the same
  // within a second.
  if (label != nullptr && label->text != text) label->text = text;
}

void ShowDetail(const RewardInfo& reward) {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {reward, false});
}

}  // namespace

// --- reward strip ----------------------------------------------------------------------------------

void Item_SeasonPass_RewardList::SetCBData(int idxValue, int rewIdxValue, RewardCB cb) {
  // Must be called before SetData, which draws at once and hands these three values to the icons.
  idx = idxValue;
  rewIdx = rewIdxValue;
  rewCB = std::move(cb);
}

void Item_SeasonPass_RewardList::SetData(std::vector<RewardInfo> rewards, bool select, bool lock, bool complete) {
  Infos = std::move(rewards);
  SetUI(select, lock, complete);
}

void Item_SeasonPass_RewardList::SetUI(bool select, bool lock, bool complete) {
  for (std::size_t i = 0; i < Items.size(); ++i) {
    Item_Info_Pass* icon = Items[i];
    if (icon == nullptr) continue;
    // With 4 icons and 2 rewards, icons 2 and 3 are hidden; rewards beyond the last icon are not
    // shown.
    const bool shown = i < Infos.size();
    if (shown) icon->SetData(Infos[i], select, lock, complete, idx, rewIdx, static_cast<int>(i), rewCB);
    ItemLook::Show(icon->GetObject(), shown);
  }
}

// --- step row --------------------------------------------------------------------------------------

void Item_SeasonPass_StepList::SetData(const Event_SeasonPass& evt, std::size_t pos, Item_SeasonPass_RewardList::RewardCB cb) {
  // Only the address is kept, so the event must outlive the row's use of it; the panel's m_Keep
  // serves that purpose.
  evtData = &evt;
  passPos = pos;
  rewCB = std::move(cb);
  SetUI();
}

void Item_SeasonPass_StepList::SetUI() {
  if (evtData == nullptr || passPos >= evtData->Datas.size()) return;
  const Event_SeasonPass::SeasonPassData& d = evtData->Datas[passPos];
  const int64_t count = evtData->GetCount();
  const int state = d.GetState(count, evtData->Before(passPos));
  SetText(LV, std::to_string(MyType == StepType::Cnt ? d.Cnt : d.Idx));
  const bool hasBefore = passPos > 0;
  ItemLook::Show(TopGaugeActive, hasBefore);
  if (hasBefore) ItemLook::Show(TopGauge, state == 2);
  const bool hasNext = passPos + 1 < evtData->Datas.size();
  ItemLook::Show(BottomGaugeActive, hasNext);
  if (hasNext) {
    const std::size_t next = passPos + 1;
    // The lower gauge follows the next step's state, as that row's upper gauge does, so both
    // halves of the line between two rows light together.
    ItemLook::Show(BottomGauge, evtData->Datas[next].GetState(count, evtData->Before(next)) == 2);
  }
  ItemLook::Show(Lock, state < 2);
  SetRewardUI(state);
}

void Item_SeasonPass_StepList::SetRewardUI(int state) {
  // Relies on the checks in SetUI for evtData and passPos, so it must not be called without them.
  const Event_SeasonPass::SeasonPassData& d = evtData->Datas[passPos];
  const engine::Ref<Item_SeasonPass_StepList> self(this);
  auto cb = [self](int idx, int rewIdx, int position) {
    if (self) self->OnClick_Receive(idx, rewIdx, position);
  };
  if (NormalReward != nullptr) {
    NormalReward->SetCBData(d.Idx, 1, cb);
    NormalReward->SetData(d.NReward, state == 2 && !d.IsNormalGet, false, d.IsNormalGet);
  }
  // Counts the shop entries in use and then serves as a bound on the index, which relies on used
  // entries standing before the zero ones.
  const int passes = static_cast<int>(std::count_if(evtData->ShopIdx.begin(), evtData->ShopIdx.end(), [](int32_t s) { return s != 0; }));
  for (std::size_t i = 0; i < PassRewards.size(); ++i) {
    Item_SeasonPass_RewardList* strip = PassRewards[i];
    if (strip == nullptr) continue;
    const bool shown = static_cast<int>(i) < passes && i < d.PRewards.size();
    ItemLook::Show(strip->GetObject(), shown);
    if (!shown) continue;
    const bool bought = evtData->IsBuyPass(static_cast<int>(i));
    const bool complete = d.IsPassGet[i];
    // Pass 0 becomes reward number 2 and pass 1 becomes 3, since 1 is the free strip;
    // OnClick_Receive in the panel undoes this.
    strip->SetCBData(d.Idx, static_cast<int>(i) + 2, cb);
    // A strip is highlighted only when it can be claimed now. One not bought stays locked even on
    // a reached step.
    strip->SetData(d.PRewards[i], state == 2 && bought && !complete, !bought, complete);
  }
}

void Item_SeasonPass_StepList::OnClick_Receive(int idx, int rewIdx, int position) {
  if (rewCB) rewCB(idx, rewIdx, position);
}

// --- the pass panel --------------------------------------------------------------------------------

void Item_SeasonPass_Group_Base::SetData(Event_SeasonPass& evt, std::function<void()> cb) {
  EventData = &evt;
  // Shares ownership only if the user's list holds this very object. The address is compared
  // because a new read of the list can put another record under the same id. For an event from
  // elsewhere m_Keep stays empty, and the caller must keep it alive.
  m_Keep.reset();
  if (const UserInfo* user = USER()) {
    const auto held = user->DIC_EventList_EUID.find(evt.EUID);
    if (held != user->DIC_EventList_EUID.end() && held->second.get() == &evt) m_Keep = held->second;
  }
  stateChangedCB = std::move(cb);
  // One row per step.
  StepItems.clear();
  if (ListLoadPanel != nullptr) {
    const std::vector<engine::Object*> rows = EventRows::Load(ListLoadPanel, ListPrefab, evt.Datas.size(), "Step");
    const engine::Ref<Item_SeasonPass_Group_Base> self(this);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // ScrollToRewardStep uses the step's position as an index into StepItems, so the row
      // template has to carry this component for the two to match.
      auto* step = rows[i]->GetComponent<Item_SeasonPass_StepList>();
      if (step == nullptr) continue;
      step->SetData(evt, i, [self](int idx, int rewIdx, int position) {
        if (self) self->OnClick_Receive(idx, rewIdx, position);
      });
      StepItems.push_back(step);
    }
  }
  for (std::size_t i = 0; i < ShopPassBtn.size(); ++i) {
    if (ShopPassBtn[i] == nullptr || i >= evt.ShopIdx.size()) continue;
    const engine::Ref<Item_SeasonPass_Group_Base> self(this);
    // The index given here comes back to OnClick_BuyPass as the pass to buy.
    ShopPassBtn[i]->SetClickCB([self](int pass) {
      if (self) self->OnClick_BuyPass(pass);
    }, static_cast<int>(i));
  }
  IsInitScroll = Scroll != nullptr;
  SetUI();
}

std::size_t Item_SeasonPass_Group_Base::GetSuccessPos() const {
  // The last step in state 2 wins; 0 is also the answer when none is reached, so callers cannot
  // tell that from the first step.
  std::size_t pos = 0;
  if (EventData == nullptr) return pos;
  const int64_t count = EventData->GetCount();
  for (std::size_t i = 0; i < EventData->Datas.size(); ++i)
    if (EventData->Datas[i].GetState(count, EventData->Before(i)) == 2) pos = i;
  return pos;
}

std::pair<float, std::string> Item_SeasonPass_Group_Base::GetGaugeData() const {
  if (EventData == nullptr || EventData->Datas.empty()) return {0.0f, "0/0"};
  const auto& steps = EventData->Datas;
  const int64_t m = EventData->GetCount();
  // The list size stands for "no step in state 1".
  std::size_t next = steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].GetState(m, EventData->Before(i)) == 1) {
      next = i;
      break;
    }
  // Without a step in progress the bar is full. With steps at 10 and 30 and a count of 35, the
  // label is "20/20" in step form and "35/30" otherwise.
  if (next == steps.size()) {
    const int64_t last = steps.back().Cnt;
    const int64_t d = last - (steps.size() > 1 ? steps[steps.size() - 2].Cnt : 0);
    return {1.0f, GaugeStepText ? fmt::format("{}/{}", d, d) : fmt::format("{}/{}", m, last)};
  }
  // Progress is measured from the previous step. With steps at 10 and 30 and a count of 15, the
  // base is 10 and the span 20, so the fill is 0.25 and the label "5/20" or "15/30".
  const int64_t b = next > 0 ? steps[next - 1].Cnt : 0;
  int64_t span = steps[next].Cnt - b;
  // Two steps with the same count would give a span of 0 and a division by zero.
  if (span < 2) span = 1;
  const float fill = std::clamp(static_cast<float>(m - b) / static_cast<float>(span), 0.0f, 1.0f);
  return {fill, GaugeStepText ? fmt::format("{}/{}", std::max<int64_t>(0, m - b), span)
                              : fmt::format("{}/{}", m, steps[next].Cnt)};
}

void Item_SeasonPass_Group_Base::SetUI() {
  const ToolData* td = TDATA();
  if (EventData == nullptr || td == nullptr) return;
  const auto& steps = EventData->Datas;
  SetText(Desc, EventData->GetDesc());
  // GetSuccessPos returns 0 for an empty list too, so the list is checked before it is indexed.
  if (!steps.empty()) SetText(LV, std::to_string(steps[GetSuccessPos()].Idx));
  const int64_t m = EventData->GetCount();
  const Event_SeasonPass::SeasonPassData* next = nullptr;
  for (std::size_t i = 0; i < steps.size() && next == nullptr; ++i)
    if (steps[i].GetState(m, EventData->Before(i)) == 1) next = &steps[i];
  if (NextCnt != nullptr) {
    ItemLook::Show(NextCnt->GetObject(), next != nullptr);
    // The text gets what is still lacking: a step at 30 with a count of 15 gives 15.
    if (next != nullptr) SetText(NextCnt, td->GetString(kTextNextCnt, {next->Cnt - m}));
  }
  if (Gauge != nullptr) {
    const auto [fill, label] = GetGaugeData();
    Gauge->SetData(fill, label);
  }
  RefreashListUI();
  SetBtnUI();
  // The flag stays set until a redraw finds the panel active, then the scroll happens once. Later
  // redraws leave the player's position alone until SetData sets the flag again.
  if (IsInitScroll && GetObject() != nullptr && GetObject()->ActiveInHierarchy()) {
    IsInitScroll = false;
    ScrollToRewardStep();
  }
}

void Item_SeasonPass_Group_Base::RefreashListUI() {
  for (Item_SeasonPass_StepList* step : StepItems)
    if (step != nullptr) step->SetUI();
}

void Item_SeasonPass_Group_Base::SetBtnUI() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  // EventData is used unchecked here; SetUI has tested it before calling.
  if (NormalBtn != nullptr) NormalBtn->ActiveAlram(EventData->CanReceive(EventData->GetCount()));
  const std::size_t passes = static_cast<std::size_t>(
      std::count_if(EventData->ShopIdx.begin(), EventData->ShopIdx.end(), [](int32_t s) { return s != 0; }));
  for (std::size_t i = 0; i < ShopPassBtn.size(); ++i) {
    Item_Content* btn = ShopPassBtn[i];
    if (btn == nullptr) continue;
    const bool shown = i < passes;
    ItemLook::Show(btn->GetObject(), shown);
    if (!shown || td == nullptr) continue;
    const TShopInfoData* row = td->GetShopInfo(EventData->ShopIdx[i]);
    if (i < ShopPassName.size()) SetText(ShopPassName[i], row != nullptr ? row->GetName(*td) : std::string());
    Item_Price* price = i < ShopPassPrice.size() ? ShopPassPrice[i] : nullptr;
    // A bought pass keeps its button, with the bought text in place of icon and price.
    if (EventData->IsBuyPass(static_cast<int>(i))) {
      btn->SetLabel(td->GetString(kTextBought));
      btn->ActiveIcon(false);
      if (price != nullptr) ItemLook::Show(price->GetObject(), false);
    } else if (price != nullptr && user != nullptr) {
      ItemLook::Show(price->GetObject(), true);
      price->SetPrice(EventData->ShopIdx[i], Item_Price::PriceFormat::Price);
    }
  }
}

void Item_SeasonPass_Group_Base::ScrollToRewardStep() {
  const std::vector<std::size_t> ready = EventData->GetRewardStatePassOrderDatas();
  // The first step with something to claim is preferred, otherwise the last one reached.
  const std::size_t target = ready.empty() ? GetSuccessPos() : ready.front();
  if (target >= StepItems.size() || Scroll == nullptr || Scroll->content == nullptr) return;
  auto* row = StepItems[target]->GetObject()->GetComponent<engine::ui::RectTransform>();
  engine::ui::RectTransform* content = Scroll->content;
  engine::ui::RectTransform* view = Scroll->viewport != nullptr ? Scroll->viewport : Scroll->GetObject()->GetComponent<engine::ui::RectTransform>();
  if (row == nullptr || view == nullptr) return;
  const float a = row->anchoredPosition.y;
  const float h = row->GetRect().height;
  const float p = row->pivot.y;
  // Content shorter than the view gives 0 rather than a negative bound, which std::clamp must not
  // get as its upper limit.
  const float limit = std::max(0.0f, content->GetRect().height - view->GetRect().height);
  // Brings the row's upper edge to the top of the view. A row at y -250, 100 high with pivot 0.5,
  // gives 250 - 50 = 200; content of 1000 in a view of 600 allows up to 400, so 200 stands.
  content->anchoredPosition.y = std::clamp(-a - h * (1.0f - p), 0.0f, limit);
}

std::string Item_SeasonPass_Group_Base::GetTimeString(int64_t ms) {
  const ToolData* td = TDATA();
  if (td == nullptr) return {};
  const int64_t s = std::max<int64_t>(0, ms) / 1000;
  // For 93,784 seconds this gives 1 day, 2 hours, 3 minutes and 4 seconds; the text with days
  // leaves the seconds out. A time already past was raised to 0 above.
  const int64_t days = s / 86'400, hours = s / 3'600 % 24, minutes = s / 60 % 60, seconds = s % 60;
  if (days <= 0) return td->GetString(ToolData::StringTable::System, 14, {hours, minutes, seconds});
  return td->GetString(ToolData::StringTable::System, 15, {days, hours, minutes});
}

void Item_SeasonPass_Group_Base::Update() {
  const UserInfo* user = USER();
  if (EventData == nullptr || Timer == nullptr || user == nullptr) return;
  // Measured against the server's time, so the device clock does not set the countdown.
  SetText(Timer, GetTimeString(EventData->ETime - user->ServerTimeMs()));
}

std::function<void(int)> Item_SeasonPass_Group_Base::AfterChange() {
  const engine::Ref<Item_SeasonPass_Group_Base> self(this);
  // The result is ignored: success or not, the panel shows what the record holds by then. The Ref
  // is tested because the answer can arrive after the panel has gone.
  return [self](int) {
    if (!self) return;
    self->SetUI();
    if (self->stateChangedCB) self->stateChangedCB();
  };
}

void Item_SeasonPass_Group_Base::OnClick_AllReceive() {
  WebMng* web = WEB();
  if (EventData == nullptr || web == nullptr || EventData->GetRewardStatePassOrderDatas().empty()) return;
  // Zeros for step and reward number ask for everything ready; a claim of one reward sends its own
  // numbers.
  web->SEND_REQ_EVENTREWARD(EventData->EUID, 0, 0, AfterChange());
}

void Item_SeasonPass_Group_Base::OnClick_Receive(int idx, int rewIdx, int position) {
  if (EventData == nullptr) return;
  const auto& steps = EventData->Datas;
  // idx is the step's own number, not its place in the list; the place is worked out from the
  // match because Before needs it.
  const auto it = std::find_if(steps.begin(), steps.end(), [&](const auto& d) { return d.Idx == idx; });
  if (it == steps.end()) return;
  const std::size_t pos = static_cast<std::size_t>(it - steps.begin());
  const int state = it->GetState(EventData->GetCount(), EventData->Before(pos));
  bool takeable = false;
  const std::vector<RewardInfo>* shown = &it->NReward;
  if (rewIdx >= 2) {
    const int pass = rewIdx - 2;
    // Reward numbers 2 and 3 give passes 0 and 1; a higher one is dropped before it can index the
    // pass arrays.
    if (pass > 1) return;
    shown = &it->PRewards[static_cast<std::size_t>(pass)];
    takeable = EventData->IsBuyPass(pass) && !it->IsPassGet[static_cast<std::size_t>(pass)] && state == 2;
  } else {
    takeable = !it->IsNormalGet && state == 2;
  }
  // Decided from the record at the press, not from how the icon was last drawn.
  if (takeable) {
    if (WebMng* web = WEB()) web->SEND_REQ_EVENTREWARD(EventData->EUID, idx, rewIdx, AfterChange());
    return;
  }
  // A reward that cannot be claimed opens its details instead. The position comes from the icon,
  // so it is checked against the list first.
  if (position >= 0 && position < static_cast<int>(shown->size())) ShowDetail((*shown)[static_cast<std::size_t>(position)]);
}

void Item_SeasonPass_Group_Base::OnClick_BuyPass(int index) {
  UserInfo* user = USER();
  if (EventData == nullptr || user == nullptr || index < 0 || index > 1 || EventData->IsBuyPass(index)) return;
  const int32_t shop = EventData->ShopIdx[static_cast<std::size_t>(index)];
  // A zero entry means there is no such pass to sell.
  if (shop == 0) return;
  user->BuyItem(shop, AfterChange());
}
