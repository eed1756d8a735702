/*
 * Unpacks the popup's arguments, works out which rewards are new or picked up, and then lets
 * Result_RewardList show them. SetData fills Item and isNew before it calls the base, because
 * BindItem and SetPriceUI read them for the bands and the two price buttons. The buttons and the
 * prices share one numbering of the event's offers, 0 for OneBuy and 1 for MultiBuy, and a click
 * is passed on to the board in Item.
 */
#include "ui/luckydraw/luckydraw_result.h"

#include <algorithm>
#include <any>
#include <set>

#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/data/settings.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/luckydraw/item_luckydraw_base.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

/// A shown band goes last among its siblings: of several, the one shown later is drawn on top.
void ShowBand(engine::Object* view, const char* name, bool shown) {
  engine::Object* band = view->FindChild(name);
  if (band == nullptr) return;
  band->SetActive(shown);
  if (shown) band->SetAsLastSibling();
}

}  // namespace

const Event_LuckyDraw* LuckyDraw_Result::GetEvent() const { return Item ? Item->GetEvent() : nullptr; }

// The pointer form of any_cast gives null on another type instead of throwing, so an argument that
// is absent or of the wrong type leaves its default: no board, no forced skip or no rewards. All
// reading is done before aobjValue is moved into the base call.
void LuckyDraw_Result::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  Item = {};
  forceSkip = false;
  if (aobjValue.size() > 1)
    if (const auto* board = std::any_cast<engine::Ref<Item_LuckyDraw_Base>>(&aobjValue[1])) Item = *board;
  if (aobjValue.size() > 2)
    if (const auto* skip = std::any_cast<bool>(&aobjValue[2])) forceSkip = *skip;
  std::vector<RewardInfo> rewards;
  if (!aobjValue.empty())
    if (const auto* list = std::any_cast<std::vector<RewardInfo>>(&aobjValue[0])) rewards = *list;
  const Event_LuckyDraw* evt = GetEvent();
  const ToolData* td = TDATA();
  if (SubTitle != nullptr && evt != nullptr && td != nullptr)
    SubTitle->SetText(GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_RESULT_SUBTITLE, "{0} · {1}회 뽑기",
                                                    {evt->GetName(), static_cast<int64_t>(rewards.size())}));
  const bool pickup =
      evt != nullptr && std::any_of(rewards.begin(), rewards.end(), [&](const RewardInfo& r) { return evt->IsPickup(r); });
  if (Flash != nullptr && pickup) Flash->SetColorKeepAlpha(PickupFlashColor);
  // New: the first reward of a skin piece whose skin is not open and that the player held none of before.
  isNew.assign(rewards.size(), false);
  UserInfo* user = USER();
  std::set<int32_t> seen;
  for (std::size_t i = 0; i < rewards.size() && user != nullptr && td != nullptr; ++i) {
    const RewardInfo& r = rewards[i];
    // Exchanged rewards are left out before their Idx is noted, so they cannot use up the "first
    // of its kind" place of a later, unexchanged one.
    if (r.Change != nullptr || !seen.insert(r.Idx).second) continue;
    const TItemInfoData* item = td->Get_TItemInfo(r.Idx);
    if (item == nullptr || item->Type != EItemType::SkinUP) continue;
    if (user->IsOpenSkin(item->Value[0])) continue;
    int64_t sum = 0;
    for (const RewardInfo& o : rewards)
      if (o.Idx == r.Idx && o.Change == nullptr) sum += o.Cnt;
    // The held count already includes this draw, so the drawn pieces are taken off again. Entries
    // of 3 and 2 with 5 held give 0, and the first entry is new; with 7 held, 2 were there before
    // and nothing is marked.
    isNew[i] = user->GetItemCnt(r.Idx) - sum <= 0;
  }
  Result_RewardList::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  m_Skipped = false;
  const MainMng* main = MAIN();
  const bool stored = main != nullptr && main->GetSettings() != nullptr &&
                      main->GetSettings()->GetInt(GameValue::LUCKYDRAW_SKIP_KEY, 0) == 1;
  // A pick-up always plays its opening, even when the caller forces the skip. This runs after the
  // base SetData so that Play and StopEffSound act last, and m_Skipped turns true only when there
  // was an animator to move.
  if (!pickup && (forceSkip || stored) && BaseAnim() != nullptr) {
    BaseAnim()->Play("Result", 0, 0.85f);
    if (SoundMng* snd = SND()) snd->StopEffSound(ActiveSnd);
    m_Skipped = true;
  }
}

void LuckyDraw_Result::SetUI() {
  Result_RewardList::SetUI();
  SetPriceUI();
}

void LuckyDraw_Result::SetPriceUI() {
  const Event_LuckyDraw* evt = GetEvent();
  UserInfo* user = USER();
  // Without an event the list is empty, which hides both buttons below.
  const std::vector<const TShopInfoData*> offers = evt != nullptr ? evt->GetGachaShopItems() : std::vector<const TShopInfoData*>{};
  Item_Price* prices[] = {OneBuy, MultiBuy};
  for (std::size_t i = 0; i < 2; ++i) {
    if (prices[i] == nullptr) continue;
    const bool shown = i < offers.size() && offers[i] != nullptr && user != nullptr;
    prices[i]->GetObject()->SetActive(shown);
    if (!shown) continue;
    const TShopInfoData& o = *offers[i];
    // The price depends on how often the player has bought this offer, so it is worked out again
    // at each call.
    const int64_t price = o.m_Price.GetPrice(user->GetBuyInfo(o.m_Idx).GetBuyCnt(*user), 1);
    prices[i]->SetPrice(EPriceType::Item, o.m_Price.Value, user->GetItemCnt(o.m_Price.Value), price, "#ff772b", "#9ae03b",
                        Item_Price::PriceFormat::Price);
  }
}

// Sets each band on or off at every bind, so a view used for another reward keeps no band from the
// last one. Pickup comes last and therefore lies over New and Change when several show. The index
// is checked against isNew separately, as Rewards belongs to the base.
engine::Object* LuckyDraw_Result::BindItem(engine::Object* view, int index) {
  Result_RewardList::BindItem(view, index);
  if (view == nullptr || index < 0 || index >= static_cast<int>(Rewards.size())) return nullptr;
  const RewardInfo& r = Rewards[static_cast<std::size_t>(index)];
  const Event_LuckyDraw* evt = GetEvent();
  ShowBand(view, "New", static_cast<std::size_t>(index) < isNew.size() && isNew[static_cast<std::size_t>(index)]);
  ShowBand(view, "Change", r.Change != nullptr);
  ShowBand(view, "Pickup", evt != nullptr && evt->IsPickup(r));
  return nullptr;
}

void LuckyDraw_Result::OnClick_OneBuy() {
  // The draw goes through the board, and the click does nothing once the board is gone.
  if (Item) Item->OnClick_Gacha(0);
}

void LuckyDraw_Result::OnClick_MultiBuy() {
  if (Item) Item->OnClick_Gacha(1);
}
