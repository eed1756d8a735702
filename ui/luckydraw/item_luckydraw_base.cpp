/*
 * Runs the lucky-draw board: it shows the event's prizes, draw prices, milestone gauge and
 * guaranteed prize, and carries a draw from the button to the result popup. OnClick_Gacha checks
 * and sends the request; a good reply starts PlayGacha, which animates unless skipping is on and
 * ends in ShowResult, whose popup refreshes the board on closing. The item keeps the event's EUID
 * and looks the event up again through GetEvent. While isPlaying is set, SetUI leaves the slots
 * alone and the draw, claim and pick buttons do nothing. SetData has to come first, as the lookup
 * depends on it.
 */
#include "ui/luckydraw/item_luckydraw_base.h"

#include <algorithm>
#include <any>
#include <limits>

#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/ui/rect_transform.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/events/event_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/items/item_sources.h"
#include "ui/luckydraw/board_layout.h"
#include "ui/luckydraw/item_luckydraw_gauge_slot.h"
#include "ui/luckydraw/lobby_event_luckydraw.h"
#include "ui/luckydraw/luckydraw_shared.h"
#include "ui/popup_base.h"
#include "ui/shop/item_shop_menu.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

constexpr const char* kLowColor = "#ff772b";
constexpr const char* kNormalColor = "#9ae03b";

}  // namespace

// Looked up on each call instead of cached, so a callback that arrives late works on the user's
// present event. Null before SetData, without a user, or when the EUID belongs to another kind of
// event.
Event_LuckyDraw* Item_LuckyDraw_Base::GetEvent() const {
  UserInfo* user = USER();
  return user != nullptr && m_EUID != 0 ? dynamic_cast<Event_LuckyDraw*>(user->GetEvent(m_EUID)) : nullptr;
}

void Item_LuckyDraw_Base::SetData(const Event_LuckyDraw& evt, PopupBase* page, std::function<void()> cb) {
  m_EUID = evt.EUID;
  m_Popup = page;
  popupCB = std::move(cb);
  if (Skip != nullptr) Skip->SetKey(std::string(GameValue::LUCKYDRAW_SKIP_KEY));
  // Both this and SetUI find the event through m_EUID, so they have to follow its assignment.
  ListenCoin();
  SetUI();
}

void Item_LuckyDraw_Base::ListenCoin() {
  // Drops the earlier registration first, so calling SetData again does not leave two listeners
  // behind.
  StopListeningCoin();
  const Event_LuckyDraw* evt = GetEvent();
  MainMng* main = MAIN();
  if (evt == nullptr || main == nullptr || evt->Items.empty() || evt->Items[0] <= 0) return;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  // The key is stored because removal needs the one used at registration, even if the event's item
  // list differs by then.
  m_CoinKey = evt->Items[0];
  m_CoinListenId = main->Notices().Add_ResChangeAction(m_CoinKey, [self](int64_t, int64_t, bool) {
    if (self) self->SetGachaBtnUI();
  });
}

void Item_LuckyDraw_Base::StopListeningCoin() {
  if (m_CoinListenId == 0) return;
  if (MainMng* main = MAIN()) main->Notices().Remove_ResChangeAction(m_CoinKey, m_CoinListenId);
  m_CoinListenId = 0;
}

void Item_LuckyDraw_Base::SetUI() {
  if (GetEvent() == nullptr) return;
  // A refresh can arrive during a draw, for example from a mission reward reply; rebuilding the
  // slots then would change the board under the running animation.
  if (!isPlaying) SetSlotData();
  SetMileageUI();
  SetGachaBtnUI();
  SetCeilUI();
  SetPickUI();
}

void Item_LuckyDraw_Base::EndCB() {
  SetUI();
  if (popupCB) popupCB();
}

void Item_LuckyDraw_Base::Refresh() { EndCB(); }

// Dereferences the event without a check of its own, so it needs the one SetUI makes before
// calling it. A grouped board shows each item index once and hides the slots left over; otherwise
// the list repeats around the board.
void Item_LuckyDraw_Base::SetSlotData() {
  const Event_LuckyDraw* evt = GetEvent();
  std::vector<RewardInfo> items = evt->GetItemList();
  if (isGroudByIndex) {
    std::vector<RewardInfo> once;
    for (const RewardInfo& r : items)
      if (std::none_of(once.begin(), once.end(), [&](const RewardInfo& o) { return o.Idx == r.Idx; })) once.push_back(r);
    items = std::move(once);
  }
  m_SlotRewards.assign(Slots.size(), std::nullopt);
  int hint = -1;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    Item_Info_Item* slot = Slots[i];
    if (slot == nullptr) continue;
    const bool shown = !items.empty() && (!isGroudByIndex || i < items.size());
    slot->GetObject()->SetActive(shown);
    if (!shown) continue;
    // With 5 prizes on 8 slots, slot 6 shows prize 1. In grouped mode i is below the list's size,
    // so the remainder changes nothing.
    RewardInfo reward = items[i % items.size()];
    // Records the prize as listed, before the pickup case below may show the player's chosen
    // reward in its place.
    m_SlotRewards[i] = reward;
    if (evt->CeilPick > 0 && evt->IsPickup(reward)) {
      const std::optional<RewardInfo> chosen = evt->GetCeilReward();
      slot->SetData(chosen ? *chosen : reward, false, false, [self](const TItemInfoData*) {
        if (self) self->OpenCeilPick();
      });
      // The hint goes to the first pickup slot, even if the repeated list puts that prize on
      // several.
      if (hint < 0) hint = static_cast<int>(i);
      continue;
    }
    slot->SetData(reward, false, false, [self, reward](const TItemInfoData*) {
      if (self) self->ItemClick(reward);
    });
  }
  // Also runs with -1, which hides a hint left from an earlier refresh.
  SetPickHint(hint);
}

void Item_LuckyDraw_Base::SetPickHint(int index) {
  if (PickHint == nullptr) return;
  const Event_LuckyDraw* evt = GetEvent();
  const bool shown = index >= 0 && index < static_cast<int>(Slots.size()) && Slots[static_cast<std::size_t>(index)] != nullptr &&
                     evt != nullptr && evt->IsNeedCeilPick();
  PickHint->SetActive(shown);
  if (!shown) return;
  engine::Object* slot = Slots[static_cast<std::size_t>(index)]->GetObject();
  PickHint->SetParent(slot, false);
  if (auto* rt = PickHint->GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition({0.f, 0.f});
  // The hint is already among the slot's children here, so the count less one is the last place.
  PickHint->SetSiblingIndex(static_cast<int>(slot->Children().size()) - 1);
}

// Needs a live event, like SetSlotData. The countdown and the ready mark exclude each other, and
// both are hidden when the event's maximum is 0.
void Item_LuckyDraw_Base::SetCeilUI() {
  const Event_LuckyDraw* evt = GetEvent();
  const int32_t max = evt->GetCeilMax();
  if (CeilText != nullptr) CeilText->GetObject()->SetActive(max > 0 && !evt->IsCeilReady);
  if (CeilReady != nullptr) CeilReady->SetActive(max > 0 && evt->IsCeilReady);
  const ToolData* td = TDATA();
  if (max > 0 && CeilText != nullptr && td != nullptr)
    CeilText->SetText(GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_CEIL_REMAIN, "{0}회 추첨 시 확정 획득!",
                                                    {int64_t{evt->GetCeilRemain()}}));
}

std::optional<RewardInfo> Item_LuckyDraw_Base::GetPickReward() const {
  const Event_LuckyDraw* evt = GetEvent();
  return evt != nullptr ? evt->GetCeilReward() : std::nullopt;
}

void Item_LuckyDraw_Base::SetPickUI() {
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return;
  const std::optional<RewardInfo> reward = GetPickReward();
  const ToolData* td = TDATA();
  if (PickPlus != nullptr) PickPlus->SetActive(!reward);
  if (PickIcon != nullptr) {
    PickIcon->GetObject()->SetActive(reward.has_value());
    if (reward) PickIcon->sprite = ItemLook::RewardIcon(*reward);
  }
  if (PickName != nullptr) {
    const TItemInfoData* item = reward && td != nullptr ? td->Get_TItemInfo(reward->Idx) : nullptr;
    PickName->SetText(item != nullptr ? item->GetName(*td) : std::string());
  }
  if (PickReady != nullptr) PickReady->SetActive(evt->IsCeilReady);
  // The running cycle is stopped before the icon's scale is reset, as it may have been halted
  // halfway through a shrink and would leave the icon small.
  if (pickRoutine != 0) {
    StopRoutine(pickRoutine);
    pickRoutine = 0;
  }
  if (PickIcon != nullptr) PickIcon->GetObject()->SetLocalScale({1.f, 1.f, 1.f});
  // The cycle is for an event that still waits for a choice. It is not started on an inactive
  // object; OnEnable calls this method again once the item is shown.
  if (reward || !evt->IsNeedCeilPick() || PickIcon == nullptr || !GetObject()->ActiveInHierarchy()) return;
  std::vector<RewardInfo> candidates = evt->GetCeilPickList();
  if (!candidates.empty()) pickRoutine = StartRoutine(PickCycle(std::move(candidates)));
}

// Loops without end until SetPickUI stops it or the object goes away. Takes the candidates by
// value, so the list lives as long as the routine, and needs at least one entry because
// candidates[0] is read at once.
engine::Routine Item_LuckyDraw_Base::PickCycle(std::vector<RewardInfo> candidates) {
  engine::Object* icon = PickIcon->GetObject();
  icon->SetActive(true);
  icon->SetLocalScale({1.f, 1.f, 1.f});
  PickIcon->sprite = ItemLook::RewardIcon(candidates[0]);
  std::size_t next = 1;
  for (;;) {
    co_await engine::WaitSeconds{pickCycleTime};
    // Shrinks to nothing, swaps the picture, grows back.
    for (float t = 0.f; t < pickSwapTime; t += GetTime().DeltaTime()) {
      const float s = 1.f - t / pickSwapTime;
      icon->SetLocalScale({s, s, 1.f});
      co_await engine::NextFrame{};
    }
    // The remainder wraps the list: three candidates appear as 0, 1, 2, 0. A single one shrinks
    // and comes back as itself.
    PickIcon->sprite = ItemLook::RewardIcon(candidates[next % candidates.size()]);
    ++next;
    for (float t = 0.f; t < pickSwapTime; t += GetTime().DeltaTime()) {
      const float s = t / pickSwapTime;
      icon->SetLocalScale({s, s, 1.f});
      co_await engine::NextFrame{};
    }
    icon->SetLocalScale({1.f, 1.f, 1.f});
  }
}

void Item_LuckyDraw_Base::SetGachaBtnUI() {
  const Event_LuckyDraw* evt = GetEvent();
  UserInfo* user = USER();
  if (evt == nullptr || user == nullptr) return;
  const std::vector<const TShopInfoData*> offers = evt->GetGachaShopItems();
  for (std::size_t i = 0; i < GachaBtns.size(); ++i) {
    Item_Content* btn = GachaBtns[i];
    if (btn == nullptr) continue;
    // Buttons and offers are paired by index; a button without an offer is hidden.
    const bool shown = i < offers.size() && offers[i] != nullptr;
    btn->GetObject()->SetActive(shown);
    if (!shown) continue;
    const TShopInfoData& o = *offers[i];
    if (i < GachaPrices.size() && GachaPrices[i] != nullptr) {
      // The player's purchase count for this offer goes into the price, so the figure can differ
      // after a draw and is worked out again on each refresh.
      const int64_t price = o.m_Price.GetPrice(user->GetBuyInfo(o.m_Idx).GetBuyCnt(*user), 1);
      GachaPrices[i]->SetPrice(EPriceType::Item, o.m_Price.Value, user->GetItemCnt(o.m_Price.Value), price, kLowColor,
                               kNormalColor, Item_Price::PriceFormat::None);
    }
    // Takes its state from isPlaying, which is why PlayGacha calls this method after setting the
    // flag and again after clearing it.
    btn->SetDisable(isPlaying, false);
    btn->SetLock(false);
  }
}

// Returns the event's draw missions by rising need, ties by Idx. Missions without a table row are
// left out, and both the sort and SetMileageUI rely on that when they read TData() unchecked.
std::vector<UMission*> Item_LuckyDraw_Base::GetGachaMission() const {
  const Event_LuckyDraw* evt = GetEvent();
  UserInfo* user = USER();
  std::vector<UMission*> out;
  if (evt == nullptr || user == nullptr) return out;
  for (UMission* m : user->GetMissions(evt->EUID, evt->GachaMission))
    if (m != nullptr && m->TData() != nullptr) out.push_back(m);
  std::stable_sort(out.begin(), out.end(), [](const UMission* a, const UMission* b) {
    const int ca = a->TData()->m_Cnt, cb = b->TData()->m_Cnt;
    return ca != cb ? ca < cb : a->Idx < b->Idx;
  });
  return out;
}

void Item_LuckyDraw_Base::SetMileageUI() {
  const std::vector<UMission*> missions = GetGachaMission();
  if (MileageActive != nullptr) MileageActive->SetActive(!missions.empty());
  if (missions.empty()) return;
  // The draw count comes from the mission with the highest need, which the sort has put last.
  const int draws = static_cast<int>(missions.back()->GetCnt());
  if (SpinCount != nullptr) SpinCount->SetText(std::to_string(draws));
  const std::vector<engine::Object*> rows = EventRows::Load(MileagePanel, MileageTemplate, missions.size(), "Gauge");
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* slot = rows[i]->GetComponent<Item_LuckyDraw_GaugeSlot>())
      slot->SetData(*missions[i], [self](const UMission& m) {
        if (self) self->GaugeClickCB(m);
      });
  std::vector<int> needs;
  for (const UMission* m : missions) needs.push_back(m->TData()->m_Cnt);
  // There is one gap fewer than there are slots: three slots of 100 with a spacing of 20 make 3 *
  // 120 - 20 = 340, with centres at 50, 170 and 290.
  const float width = static_cast<float>(missions.size()) * (MileageSlotWidth + MileageSpacing) - MileageSpacing;
  const std::vector<float> centres =
      luckydraw::MileageCenters(static_cast<int>(missions.size()), MileageSlotWidth, MileageSpacing, 0.f);
  m_MileageFill = luckydraw::MileageFill(needs, draws, centres, width);
  if (MileageFill != nullptr) MileageFill->fillAmount = m_MileageFill;
}

// A milestone that cannot be claimed shows its first reward's details, even during a draw. A
// claimable one is requested from the server, but not while a draw plays or after the event has
// ended.
void Item_LuckyDraw_Base::GaugeClickCB(const UMission& mission) {
  const TMissionInfoData* t = mission.TData();
  if (!mission.IsReceivable()) {
    if (t != nullptr && !t->Rewards.empty()) ItemClick(t->Rewards[0]);
    return;
  }
  if (isPlaying) return;
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr || !evt->IsPlay()) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  web->SEND_REQ_MISSIONREWARD({&mission}, 0, [self](int32_t) {
    if (self) self->Refresh();
  });
}

void Item_LuckyDraw_Base::OnClick_Gacha(int index) {
  if (isPlaying) return;
  Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return;
  const std::vector<const TShopInfoData*> offers = evt->GetGachaShopItems();
  const TShopInfoData* offer =
      index >= 0 && index < static_cast<int>(offers.size()) ? offers[static_cast<std::size_t>(index)] : nullptr;
  // An index out of range arrives here as a null offer. Since offer is dereferenced after a code
  // of 0, this method depends on CheckGacha to refuse null.
  const int32_t code = evt->CheckGacha(offer);
  if (code != 0) {
    CheckResultCode(code, true);
    return;
  }
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  web->SEND_REQ_LUCKYDRAW(*evt, offer->m_Idx, [self](int32_t result, const std::vector<RewardInfo>& rewards) {
    if (!self) return;
    if (result != 0) {
      // Passing false keeps the general code message from being opened here; the cases with their
      // own handling still act.
      self->CheckResultCode(result, false);
      self->Refresh();
      return;
    }
    // A draw started from the result popup replaces it.
    if (UIMng* ui = POPUP())
      if (PopupBase* last = ui->GetLastPopup(PopupName::LuckyDraw_Result)) last->Close(0);
    // An inactive item skips the animation and goes straight to the result, so the rewards are
    // still shown.
    if (self->GetObject()->ActiveInHierarchy())
      self->StartRoutine(self->PlayGacha(rewards));
    else
      self->ShowResult(rewards);
  });
}

// Holds the playing state around the animation. The rewards are copied into playingRewards first,
// so that OnDisable can save them if the item is hidden midway; once the run ends the copy is
// cleared and the result opens from the local list.
engine::Routine Item_LuckyDraw_Base::PlayGacha(std::vector<RewardInfo> rewards) {
  playingRewards = rewards;
  m_HasPlaying = true;
  isPlaying = true;
  playCount = static_cast<int>(rewards.size());
  if (popupBlock != nullptr) popupBlock->SetActive(true);
  // The block is switched on first and the skip toggle then moved into it, so the player can still
  // reach the toggle while the block is up.
  RaiseSkip(true);
  SetGachaBtnUI();
  isSkip = IsSkipRequested();
  // The animation may get a single reward from GetPlayRewards, but ShowResult below receives the
  // whole list.
  if (!isSkip) co_await Play(GetPlayRewards(rewards));
  isPlaying = false;
  m_HasPlaying = false;
  playingRewards.clear();
  RaiseSkip(false);
  if (popupBlock != nullptr) popupBlock->SetActive(false);
  SetGachaBtnUI();
  ShowResult(std::move(rewards));
}

// This version has no animation and finishes at once, so the result follows directly.
engine::Routine Item_LuckyDraw_Base::Play(std::vector<RewardInfo> rewards) {
  (void)rewards;
  co_return;
}

// Reads the setting again on each frame, so switching skip on during a wait ends it by the next
// frame. Zero or negative seconds return without waiting.
engine::Routine Item_LuckyDraw_Base::WaitOrSkip(float seconds) {
  for (float t = 0.f; t < seconds && !IsSkipRequested(); t += GetTime().DeltaTime()) co_await engine::NextFrame{};
}

// A set skipParent means the toggle is raised. Raising twice or lowering twice therefore does
// nothing, and OnEnable can lower it without knowing the state.
void Item_LuckyDraw_Base::RaiseSkip(bool raise) {
  if (popupBlock == nullptr || Skip == nullptr) return;
  engine::Object* toggle = Skip->GetObject();
  if (raise && skipParent == nullptr) {
    skipParent = toggle->Parent();
    // The place among the siblings has to be read before SetParent takes the toggle out of the
    // list.
    const std::vector<engine::Object*> siblings = skipParent != nullptr ? skipParent->Children() : std::vector<engine::Object*>{};
    skipSibling = static_cast<int>(std::find(siblings.begin(), siblings.end(), toggle) - siblings.begin());
    toggle->SetParent(popupBlock, true);
  } else if (!raise && skipParent != nullptr) {
    toggle->SetParent(skipParent, true);
    toggle->SetSiblingIndex(skipSibling);
    skipParent = nullptr;
  }
}

// Chooses what the animation shows. When a multiple draw plays once, a pickup prize wins;
// otherwise it is the reward with the lowest m_Prob, and the last reward if none can be looked up.
// Empty and single lists return early, so back() has an element to return.
std::vector<RewardInfo> Item_LuckyDraw_Base::GetPlayRewards(const std::vector<RewardInfo>& rewards) const {
  if (!IsPlayOnce || rewards.size() <= 1) return rewards;
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return {rewards.back()};
  for (const RewardInfo& r : rewards)
    if (evt->IsPickup(r)) return {r};
  const TGachaGroupData* group = evt->GetGachaGroup();
  if (group == nullptr) return {rewards.back()};
  const RewardInfo* choice = nullptr;
  int bound = std::numeric_limits<int>::max();
  for (const RewardInfo& r : rewards) {
    const int pos = evt->GetRewardPos(r);
    if (pos < 0 || pos >= static_cast<int>(group->m_Datas.size())) continue;
    const TGachaData* data = group->m_Datas[static_cast<std::size_t>(pos)];
    // The strict comparison keeps the earlier reward on a tie: values 500, 20 and 20 choose the
    // second.
    if (data != nullptr && data->m_Prob < bound) {
      bound = data->m_Prob;
      choice = &r;
    }
  }
  return {choice != nullptr ? *choice : rewards.back()};
}

// Picks at random among the slots showing the prize: position 1 in a list of 4 on 8 slots gives 1
// or 5. Returns -1 when there is no event or no fitting slot, so callers have to test for it.
int Item_LuckyDraw_Base::GetSlotPos(const RewardInfo& reward) const {
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return -1;
  const int pos = evt->GetRewardPos(reward);
  const int items = static_cast<int>(evt->GetItemList().size());
  const std::vector<int> candidates = luckydraw::SlotCandidates(pos, items, static_cast<int>(Slots.size()));
  if (candidates.empty()) return -1;
  Utile_Class* utile = UTILE();
  const int pick = utile != nullptr ? utile->Get_Random(0, static_cast<int>(candidates.size())) : 0;
  // The clamp keeps the index valid whether or not the random range includes its upper end.
  return candidates[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(candidates.size()) - 1))];
}

// Uses the key that SetData gave to the Skip toggle; a missing setting reads as 0, meaning off.
bool Item_LuckyDraw_Base::IsSkipRequested() const {
  const MainMng* main = MAIN();
  return main != nullptr && main->GetSettings() != nullptr &&
         main->GetSettings()->GetInt(GameValue::LUCKYDRAW_SKIP_KEY, 0) == 1;
}

// Turns a refusal into the step that resolves it: opening the choice box, refreshing, reporting
// the end or going to the shop. isAppCheck tells a check made here from a server reply and matters
// just for codes without their own case.
void Item_LuckyDraw_Base::CheckResultCode(int32_t code, bool isAppCheck) {
  UIMng* ui = POPUP();
  const ToolData* td = TDATA();
  if (code == 0 || ui == nullptr || td == nullptr) return;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  switch (code) {
    case luckydraw_code::kNeedPick:
      ui->Set_MsgBox(PopupName::Msg_Notice,
                     GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_PICK_NEED, "원하시는 스킨을 선택하고 진행해주세요"),
                     [self](int, PopupBase*) {
                       if (self) self->OpenCeilPick();
                     });
      return;
    case luckydraw_code::kCeilWaiting:
      ui->Set_MsgBox(PopupName::Msg_Notice,
                     GameValue::GetLuckyDrawMsg(*td, GameValue::LUCKYDRAW_MSG_CEIL_REWARD, "보상을 수령 후 진행해주세요"),
                     [self](int, PopupBase*) {
                       if (self) self->SetUI();
                     });
      return;
    case luckydraw_code::kNotRunning: LuckyDrawUi::ShowEndMsg(); return;
    case luckydraw_code::kPriceShort:
      // On a page of another type the cast gives null and nothing opens.
      if (auto* page = dynamic_cast<Lobby_Event_LuckyDraw*>(m_Popup)) page->OnClick_Shop(0);
      return;
    default:
      if (isAppCheck)
        if (WebMng* web = WEB()) web->StartResultCodeMsg(code, {});
      return;
  }
}

// The button has three uses, tried in order: claim a guaranteed prize that is ready, choose one
// where the event allows a choice, or show the fixed prize's details.
void Item_LuckyDraw_Base::OnClick_Pick() {
  if (isPlaying) return;
  Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return;
  if (evt->IsCeilReady) {
    const int32_t code = evt->CheckCeil();
    if (code != 0) {
      CheckResultCode(code, true);
      return;
    }
    WebMng* web = WEB();
    if (web == nullptr) return;
    const engine::Ref<Item_LuckyDraw_Base> self(this);
    web->SEND_REQ_LUCKYDRAW_CEIL(*evt, [self](int32_t result) {
      if (!self) return;
      if (result != 0) self->CheckResultCode(result, false);
      // Runs after a failure too, so the board shows the event's present state either way.
      self->Refresh();
    });
    return;
  }
  if (evt->CeilPick > 0) {
    OpenCeilPick();
    return;
  }
  if (const std::optional<RewardInfo> reward = GetPickReward()) ItemClick(*reward);
}

void Item_LuckyDraw_Base::OpenCeilPick() {
  UIMng* ui = POPUP();
  const Event_LuckyDraw* evt = GetEvent();
  if (ui == nullptr || evt == nullptr) return;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  ui->Set_MsgBox(PopupName::Msg_LuckyDraw_CeilPick, [self](int, PopupBase*) {
    // std::any is read back by its exact type, so the event is stored as const SEvent_Base* and
    // the box has to ask for that same type. The record and probability boxes get it the same way.
    if (self) self->Refresh();
  }, {static_cast<const SEvent_Base*>(evt)});
}

void Item_LuckyDraw_Base::OnClick_Record() {
  UIMng* ui = POPUP();
  const Event_LuckyDraw* evt = GetEvent();
  if (ui == nullptr || evt == nullptr || isPlaying) return;
  ui->Set_MsgBox(PopupName::Msg_LuckyDraw_Record, {}, {static_cast<const SEvent_Base*>(evt)});
}

void Item_LuckyDraw_Base::OnClick_Prob() {
  UIMng* ui = POPUP();
  const Event_LuckyDraw* evt = GetEvent();
  if (ui == nullptr || evt == nullptr || isPlaying) return;
  ui->Set_MsgBox(PopupName::Msg_LuckyDraw_Prob, {}, {static_cast<const SEvent_Base*>(evt)});
}

void Item_LuckyDraw_Base::ItemClick(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  // The callback holds a reference to the page, not to this item, because a jump chosen in the
  // detail box acts on the page.
  const engine::Ref<PopupBase> page(m_Popup);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [page](int result, PopupBase*) {
    GameValue::SourceDefaultCB(result, page.Get());
  }, {reward, false});
}

void Item_LuckyDraw_Base::ShowResult(std::vector<RewardInfo> rewards) {
  UIMng* ui = POPUP();
  const Event_LuckyDraw* evt = GetEvent();
  if (ui == nullptr) return;
  // A pickup prize plays the result animation even when resultAni is set to Skip. This is worked
  // out before rewards is moved into the popup's arguments.
  const bool pickup =
      evt != nullptr && std::any_of(rewards.begin(), rewards.end(), [&](const RewardInfo& r) { return evt->IsPickup(r); });
  const bool skip = resultAni == ELuckyDrawResultAni::Skip && !pickup;
  const engine::Ref<Item_LuckyDraw_Base> self(this);
  ui->Set_Popup(PopupName::LuckyDraw_Result, [self](int, PopupBase*) {
    if (!self) return;
    self->Refresh();
    // The event is looked up again, as it may have ended while the popup was open; the player is
    // then told so.
    const Event_LuckyDraw* now = self->GetEvent();
    if (now == nullptr || !now->IsPlay()) LuckyDrawUi::ShowEndMsg();
  }, {std::move(rewards), self, skip});
}

void Item_LuckyDraw_Base::OnEnable() {
  // OnDisable leaves a raised toggle inside the block, so it is put back here, even if the event
  // is gone.
  RaiseSkip(false);
  if (GetEvent() == nullptr) return;
  SetPickUI();
  if (Skip != nullptr) Skip->SetUI();
  if (!pendingResult.empty()) {
    // Emptied before the popup opens, so rewards owed from an interrupted draw are shown once.
    std::vector<RewardInfo> owed = std::move(pendingResult);
    pendingResult.clear();
    ShowResult(std::move(owed));
  }
}

// Ends a draw that is cut off by hiding the item. Its rewards move to pendingResult for the next
// OnEnable, and isPlaying is cleared so the buttons do not stay blocked.
void Item_LuckyDraw_Base::OnDisable() {
  pickRoutine = 0;
  if (!isPlaying) return;
  isPlaying = false;
  if (popupBlock != nullptr) popupBlock->SetActive(false);
  if (m_HasPlaying) pendingResult = std::move(playingRewards);
  playingRewards.clear();
  m_HasPlaying = false;
}

// Removes the coin listener, which is registered with the main manager and would otherwise stay
// there after this item is gone.
void Item_LuckyDraw_Base::OnDestroy() { StopListeningCoin(); }
