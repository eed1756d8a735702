/*
 * Lets the player choose one reward from a list, either for a lucky draw event or for a box item.
 * SetData picks the mode from the type of the first argument, leaves at most one of m_BoxIdx and
 * m_EUID nonzero, and fills _list and _select, from which SetList makes the rows. A click on a row
 * travels through its stored callback to SelectCB, which moves the choice and rebuilds the rows.
 * OnClick_OK accepts at once or after the server's answer, and both ways end in Accept.
 */
#include "ui/boxes/msg_luckydraw_ceilpick.h"

#include <any>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/boxes/msg_luckydraw_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/luckydraw/luckydraw_shared.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

constexpr const char* kRow = "Item/LuckyDraw/Item_LuckyDraw_CeilPick_List";
constexpr int kLevelText = 3003;

}  // namespace

void Item_LuckyDraw_CeilPick_List::SetData(const RewardInfo& reward, bool selected, std::function<void(const RewardInfo&)> cb) {
  m_Reward = reward;
  m_CB = std::move(cb);
  const ToolData* td = TDATA();
  if (Item != nullptr)
    Item->SetData(reward, false, false, [reward](const TItemInfoData*) {
      if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {reward, false});
    });
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  if (Name != nullptr) Name->SetText(item != nullptr ? item->GetName(*td) : std::string());
  if (State != nullptr) State->SetText(GetState());
  if (Mark != nullptr) Mark->SetActive(selected);
}

std::string Item_LuckyDraw_CeilPick_List::GetState() const {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(m_Reward.Idx) : nullptr;
  // Value[0] is used as a skin index only for SkinUP items, so the other types must leave before
  // the lookup below.
  if (item == nullptr || user == nullptr || item->Type != EItemType::SkinUP) return {};
  const TSkinInfoData* skin = td->Get_TSkinInfo(item->Value[0]);
  if (skin == nullptr) return {};
  if (!user->IsOpenSkin(skin->Idx))
    return GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_PICK_NONE, "미보유");
  const int32_t lv = user->GetSkinLV(skin->Idx);
  // With a MaxLevel of 5, levels 5 and above give the top-level text, while 4 falls through to the
  // text with the number.
  if (lv >= skin->MaxLevel)
    return GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_PICK_MAX, "최대 — 랭크업 아이템으로 바뀜");
  return td->GetString(ToolData::StringTable::UI, kLevelText, {int64_t{lv}});
}

void Item_LuckyDraw_CeilPick_List::OnClick_Select() {
  if (m_CB) m_CB(m_Reward);
}

const Event_LuckyDraw* Msg_LuckyDraw_CeilPick::GetEvent() const {
  const UserInfo* user = USER();
  // The event is looked up by its id on each call instead of being kept as a pointer. Callers must
  // handle null: there may be no user, the id is 0 in box mode, and the cast rejects an event of
  // another type.
  return user != nullptr && m_EUID != 0 ? dynamic_cast<const Event_LuckyDraw*>(user->GetEvent(m_EUID)) : nullptr;
}

const TItemInfoData* Msg_LuckyDraw_CeilPick::GetBox() const {
  const ToolData* td = TDATA();
  return td != nullptr && m_BoxIdx != 0 ? td->Get_TItemInfo(m_BoxIdx) : nullptr;
}

void Msg_LuckyDraw_CeilPick::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const ToolData* td = TDATA();
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an event
  // pointer in slot 0 leads to event mode. The match is exact: a pointer to a non-const
  // TItemInfoData is not taken for a box.
  const TItemInfoData* const* box = !aobjValue.empty() ? std::any_cast<const TItemInfoData*>(&aobjValue[0]) : nullptr;
  m_BoxIdx = box != nullptr && *box != nullptr ? (*box)->Idx : 0;
  // A target left from an earlier call would otherwise still be written by Accept, also in event
  // mode.
  m_SelectOut.reset();
  if (m_BoxIdx != 0) {
    // A skin box: its draw group's rewards, the current choice when given.
    m_EUID = 0;
    _list.clear();
    if (const TGachaGroupData* group = td != nullptr ? td->Get_TGachaGroup((*box)->Value[0]) : nullptr)
      for (const TGachaData* row : group->m_Datas)
        if (row != nullptr) _list.push_back(row->m_Info);
    const int32_t* current = aobjValue.size() > 1 ? std::any_cast<int32_t>(&aobjValue[1]) : nullptr;
    // 0 stands for no choice yet and keeps the OK button disabled.
    _select = current != nullptr ? *current : 0;
    if (aobjValue.size() > 2)
      if (const auto* out = std::any_cast<std::shared_ptr<int32_t>>(&aobjValue[2])) m_SelectOut = *out;
    if (m_Title != nullptr) m_Title->SetText((*box)->GetName(*td));
    SetList();
    SetOKBtnUI();
    // box, current and out point into aobjValue, so it may be moved away only after their last
    // use.
    MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
    return;
  }
  const Event_LuckyDraw* evt = Msg_LuckyDraw_Intro::EventArg(aobjValue);
  m_EUID = evt != nullptr ? evt->EUID : 0;
  _list = evt != nullptr ? evt->GetCeilPickList() : std::vector<RewardInfo>{};
  _select = evt != nullptr ? evt->CeilPickIdx : 0;
  if (m_Title != nullptr && td != nullptr && evt != nullptr) {
    std::string title;
    // The title is the name of the first Select item whose Value[0] equals the event's CeilPick.
    // When there is none, the text built from the event's name below takes its place.
    for (const TItemInfoData* item : td->Get_TItemInfos(EItemType::Select))
      if (item != nullptr && item->Value[0] == evt->CeilPick) {
        title = item->GetName(*td);
        break;
      }
    if (title.empty())
      title = GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_PICK_TITLE, "{0} 선택", {evt->GetName()});
    m_Title->SetText(title);
  }
  SetList();
  SetOKBtnUI();
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_LuckyDraw_CeilPick::SetList() {
  // The objects are destroyed through the row pointers, so this loop has to run before the vector
  // is cleared.
  for (Item_LuckyDraw_CeilPick_List* row : m_Rows)
    if (row != nullptr) row->GetObject()->Destroy();
  m_Rows.clear();
  const engine::Ref<Msg_LuckyDraw_CeilPick> self(this);
  for (const RewardInfo& r : _list) {
    auto* row = MakeListRow<Item_LuckyDraw_CeilPick_List>(MAIN(), kRow, Content);
    if (row == nullptr) return;
    row->GetObject()->SetName("Row" + std::to_string(m_Rows.size()));
    // The mark goes by item index alone, so rewards that share an index are marked together.
    row->SetData(r, r.Idx == _select, [self](const RewardInfo& picked) {
      if (self) self->SelectCB(picked);
    });
    m_Rows.push_back(row);
  }
}

void Msg_LuckyDraw_CeilPick::SelectCB(const RewardInfo& reward) {
  // The index is copied first: when a row was clicked, reward refers to that row's own m_Reward,
  // and SetList destroys the row.
  _select = reward.Idx;
  SetList();
  SetOKBtnUI();
}

void Msg_LuckyDraw_CeilPick::SetOKBtnUI() {
  if (OKBtn != nullptr) OKBtn->SetDisable(_select <= 0);
}

void Msg_LuckyDraw_CeilPick::OnClick_OK() {
  // A press while the box is closing would otherwise run Accept a second time.
  if (ISAniPlay() || IsClosing()) return;
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (_select <= 0) {
    if (ui != nullptr && td != nullptr)
      ui->Set_MsgBox(PopupName::Msg_Notice,
                     GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_PICK_NEED, "원하시는 스킨을 선택하고 진행해주세요"));
    return;
  }
  // A skin box's choice is the shop's to keep: nothing is sent.
  if (m_BoxIdx != 0) {
    Accept();
    return;
  }
  const Event_LuckyDraw* evt = GetEvent();
  // The current choice again sends nothing.
  if (evt == nullptr || _select == evt->CeilPickIdx) {
    Accept();
    return;
  }
  // The pick is checked locally before anything is sent, so a refused one costs no request and
  // leaves the box open for another choice.
  const int32_t code = evt->CheckPick(_select);
  if (code != 0) {
    CheckResultCode(code, true);
    return;
  }
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Msg_LuckyDraw_CeilPick> self(this);
  // The answer may come after the box is gone, hence the Ref. A nonzero result shows its message
  // and keeps the box open; only 0 accepts.
  web->SEND_REQ_LUCKYDRAW_PICK(*evt, _select, [self](int32_t result) {
    if (!self) return;
    if (result != 0) {
      self->CheckResultCode(result, false);
      return;
    }
    self->Accept();
  });
}

void Msg_LuckyDraw_CeilPick::Accept() {
  // The choice is written before OnYES, so it is already in place for whatever the closing sets
  // off. In event mode m_SelectOut is null and only OnYES runs.
  if (m_SelectOut) *m_SelectOut = _select;
  OnYES();
}

void Msg_LuckyDraw_CeilPick::CheckResultCode(int32_t code, bool isAppCheck) {
  UIMng* ui = POPUP();
  const ToolData* td = TDATA();
  if (ui == nullptr || td == nullptr) return;
  if (code == luckydraw_code::kCeilWaiting) {
    ui->Set_MsgBox(PopupName::Msg_Notice, GameValue::GetLuckyDrawMsg(*td, GameValue::LUCKYDRAW_MSG_CEIL_REWARD, "보상을 수령 후 진행해주세요"));
    return;
  }
  if (code == luckydraw_code::kNotRunning) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  // The two codes above get their own message from either source. Any other code is shown here
  // only when it comes from the local check; for a server answer, which passes false, nothing is
  // shown at this point.
  if (isAppCheck)
    if (WebMng* web = WEB()) web->StartResultCodeMsg(code, {});
}
