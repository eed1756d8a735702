/*
 * Lists the chips handed over for mixing, sends them in one request and passes the drawn rewards
 * to a result popup. SetData builds and sorts itemList, which then serves both the scroll rows and
 * the request, so what is shown is what is sent. The optional equip action is kept only to be
 * handed on to the result.
 */
#include "ui/deck/lobby_deck_mix.h"

#include <algorithm>
#include <any>
#include <map>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/reward_info.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/items/item_info.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {
/// Chips a mix melts into one draw.
constexpr int32_t kMixUnit = 5;
}  // namespace

void Lobby_Deck_Mix::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  itemList.clear();
  _equipAction = {};
  _sending = false;
  // Entries with a count of 0 or less are dropped, and larger counts are capped at INT32_MAX
  // because the list holds 32-bit counts: {101: 7, 102: 0} becomes one entry, (101, 7).
  if (!aobjValue.empty())
    if (const auto* chips = std::any_cast<std::map<int32_t, int64_t>>(&aobjValue[0]))
      for (const auto& [idx, cnt] : *chips)
        if (cnt > 0) itemList.emplace_back(idx, static_cast<int32_t>(std::min<int64_t>(cnt, INT32_MAX)));
  if (aobjValue.size() > 1)
    if (const auto* action = std::any_cast<std::function<void(const UItem&)>>(&aobjValue[1])) _equipAction = *action;
  // A chip without a record counts as grade -1 and sorts behind the known ones.
  const auto grade = [](int32_t idx) {
    const TItemInfoData* record = ItemLook::Record(idx);
    return record != nullptr ? static_cast<int>(record->Grade) : -1;
  };
  // Highest grade first. The map delivers indexes in ascending order and the stable sort keeps
  // that within a grade: 101, 102 and 103 with grades 2, 4 and 4 come out as 102, 103, 101.
  std::stable_sort(itemList.begin(), itemList.end(),
                   [&](const auto& a, const auto& b) { return grade(a.first) > grade(b.first); });
  if (Scroll != nullptr) {
    const engine::Ref<Lobby_Deck_Mix> self(this);
    BindHeroList(*Scroll, ItemTemplate, static_cast<int>(itemList.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    Scroll->InitPosition(0);
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Offsets outside the list hide the view and return null, which also guards the index into
// itemList.
engine::Object* Lobby_Deck_Mix::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  const bool shown = offset >= 0 && offset < static_cast<int>(itemList.size());
  ItemLook::Show(view, shown);
  UserInfo* user = USER();
  if (!shown || user == nullptr) return nullptr;
  view->SetName("Chip" + std::to_string(offset));
  const auto& [idx, cnt] = itemList[static_cast<std::size_t>(offset)];
  if (auto* chip = view->GetComponent<Item_Info_Chip>()) {
    const engine::Ref<Lobby_Deck_Mix> self(this);
    chip->SetData(user->GetItem(idx), false, [self](const TItemInfoData* record) {
      if (self) self->SelectCB(record);
    });
    chip->ActiveAlram(false);
    // Written after SetData, so the label ends up with the count going into the mix, taken from
    // itemList.
    if (chip->Cnt != nullptr) chip->Cnt->SetText("x" + std::to_string(cnt));
  }
  return view;
}

void Lobby_Deck_Mix::SelectCB(const TItemInfoData* record) {
  if (record == nullptr) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [](int, PopupBase*) {}, {std::any(record->Idx)});
}

void Lobby_Deck_Mix::OnClick_Mix() {
  WebMng* web = WEB();
  if (web == nullptr || itemList.empty() || _sending) return;
  _sending = true;
  const engine::Ref<Lobby_Deck_Mix> self(this);
  web->SEND_REQ_CHIP_MIX(itemList, kMixUnit, [self](int32_t code, const std::vector<RewardInfo>& rewards) {
    if (!self) return;
    // Cleared ahead of the code check, so a failed mix leaves the popup open and ready to send
    // again.
    self->_sending = false;
    if (code != EResultCode::SUCCESS) return;
    // Copied out of the popup, which closes below: the wrapper holds the action itself and does
    // not need this popup to live on.
    const std::function<void(const UItem&)> action = self->_equipAction;
    std::function<void(UItem&)> equip;
    // The wrapper changes the parameter from const UItem& to UItem&, as std::any keeps the exact
    // function type. It is made only for a set action; wrapping an empty one would look callable
    // and throw when called.
    if (action) equip = [action](UItem& item) { action(item); };
    if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Result_RewardList_Mix, {}, {std::any(rewards), std::any(equip)});
    self->Close(1);
  });
}
