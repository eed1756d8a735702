/*
 * Lists the picture or frame rows of the profile table and sends the chosen one to the server.
 * SetScroll stores the open position, its rows and the selection; SetUI, SetTabs and the row
 * callback read them, so it has to run first. Touching an entry moves only the local selection.
 * OnClick_Equip sends that selection, and the answer redraws the list and the button.
 */
#include "ui/profile/lobby_profile_custom.h"

#include <utility>
#include <vector>

#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_info.h"
#include "ui/profile/lobby_profile.h"
#include "user/user_condition_facts.h"
#include "user/user_info.h"

// The entry the player uses at `pos`; 0 when there is no user or nothing is stored for that
// position.
int Lobby_Profile_Custom::CurrentIdx(EProfilePos pos) const {
  const UserInfo* user = USER();
  if (user == nullptr) return 0;
  const auto it = user->Info.find(pos);
  return it != user->Info.end() ? it->second : 0;
}

void Lobby_Profile_Custom::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (IconBtn != nullptr) {
    IconBtn->SetAlram(EContentType::Profile);
    // The number the button hands over is ignored: each tab passes its own fixed position. `self`
    // is tested at the click, so a click without a live popup does nothing.
    IconBtn->SetClickCB([self = engine::Ref<Lobby_Profile_Custom>(this)](int) {
      if (self) self->OnClick_Change(static_cast<int>(EProfilePos::Icon));
    });
  }
  if (FrameBtn != nullptr) {
    FrameBtn->SetClickCB([self = engine::Ref<Lobby_Profile_Custom>(this)](int) {
      if (self) self->OnClick_Change(static_cast<int>(EProfilePos::Frame));
    });
  }
  // SetTabs reads the position SetScroll stores, so the list comes first.
  SetScroll(EProfilePos::Icon);
  SetTabs();
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Marks the tab that is not open: with the pictures open, IconBtn gets false and FrameBtn true.
void Lobby_Profile_Custom::SetTabs() {
  if (IconBtn != nullptr) IconBtn->SetDisable(_pos != EProfilePos::Icon);
  if (FrameBtn != nullptr) FrameBtn->SetDisable(_pos == EProfilePos::Icon);
}

// Switching drops a choice not yet sent, because the selection returns to the entry in use.
// `_datas` points at rows owned by the tables; a position without rows gives an empty list.
void Lobby_Profile_Custom::SetScroll(EProfilePos pos) {
  _pos = pos;
  const ToolData* td = TDATA();
  const std::vector<const TProfileInfoData*>* rows = td != nullptr ? td->Get_TProfileInfos(pos) : nullptr;
  _datas = rows != nullptr ? *rows : std::vector<const TProfileInfoData*>{};
  _currentSelectIdx = CurrentIdx(pos);
  if (Scroll == nullptr) return;
  const int count = static_cast<int>(_datas.size());
  // The row callback is bound once and reads `_datas` through `self`, so later calls need only a
  // new count. With the template missing the flag stays false: the next call tries again, and
  // until then the other methods skip their refresh.
  if (!_listBound) {
    engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
    std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
    if (item == nullptr) {
      engine::Log::Error("[Profile] the chooser entry \"{}\" is missing", ItemTemplate);
      return;
    }
    const engine::Ref<Lobby_Profile_Custom> self(this);
    Scroll->SetData(count, item, [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) {
      return self ? self->Scroll_ItemChange(view, offset) : nullptr;
    });
    _listBound = true;
  } else {
    Scroll->SetItemCount(count);
  }
  Scroll->InitPosition(0);
  Scroll->Refresh();
  // Pool views named by their slot, so that each entry has a path of its own.
  if (engine::Object* panel = Scroll->ItemPanel()) {
    int slot = 0;
    for (engine::Object* view : panel->Children()) view->SetName("Row" + std::to_string(slot++));
  }
}

void Lobby_Profile_Custom::SetUI() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  // An index without a table row, such as 0 when nothing is stored and no row has that number,
  // counts as not met and turns the equip button off.
  const TProfileInfoData* chosen = td != nullptr ? td->Get_TProfileInfo(_pos, _currentSelectIdx) : nullptr;
  const bool met = chosen != nullptr && user != nullptr && chosen->IsActive(UserConditionFacts(*user));
  if (EquipBtn != nullptr) {
    EquipBtn->SetBtnInteractable(met);
    EquipBtn->SetDisable(!met);
  }
  // The condition text shows only while the condition is unmet.
  ItemLook::Show(Desc != nullptr ? Desc->GetObject() : nullptr, !met);
  if (!met && Desc != nullptr && chosen != nullptr && td != nullptr) Desc->text = chosen->GetMsg(*td);
  PopupBase::SetUI();
}

// Fills the view with row `offset` of `_datas`. A row outside the list hides its view, so a valid
// one has to switch it on again.
engine::Object* Lobby_Profile_Custom::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* item = view->GetComponent<Item_Profile_Frame>();
  if (item == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(_datas.size()) || _datas[static_cast<std::size_t>(offset)] == nullptr) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  const TProfileInfoData& data = *_datas[static_cast<std::size_t>(offset)];
  const engine::Ref<Lobby_Profile_Custom> self(this);
  item->SetData(data, [self](const TProfileInfoData& touched) {
    if (self) self->ProfileClickCB(touched);
  });
  // Two separate marks: with entry 3 in use and entry 5 touched, 5 is selected and 3 stays the
  // used one.
  item->ActiveSelect(data.Idx == _currentSelectIdx);
  item->ActiveUse(data.Idx == CurrentIdx(_pos));
  return nullptr;
}

void Lobby_Profile_Custom::ProfileClickCB(const TProfileInfoData& data) {
  _currentSelectIdx = data.Idx;
  UserInfo* user = USER();
  // Looking at a new picture is what clears its mark.
  if (data.Pos == EProfilePos::Icon && user != nullptr && std::erase(user->NewProfile, data.Idx) > 0) {
    if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::Profile);
  }
  if (Scroll != nullptr && _listBound) Scroll->Refresh();
  SetUI();
}

void Lobby_Profile_Custom::OnClick_Equip() {
  WebMng* web = WEB();
  if (web == nullptr || _sending || IsClosing()) return;
  if (_currentSelectIdx == CurrentIdx(_pos)) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgInUse);
    return;
  }
  const bool icon = _pos == EProfilePos::Icon;
  // The request carries both indexes, so the other tab's one goes out as it stands: choosing frame
  // 5 while picture 2 is in use sends (2, 5).
  const int32_t iconIdx = icon ? _currentSelectIdx : CurrentIdx(EProfilePos::Icon);
  const int32_t frameIdx = icon ? CurrentIdx(EProfilePos::Frame) : _currentSelectIdx;
  // Set before the request goes out and cleared in its answer, so a second touch meanwhile sends
  // nothing.
  _sending = true;
  const engine::Ref<Lobby_Profile_Custom> self(this);
  // The request stores the picture and frame only when the server took them.
  web->SEND_REQ_CHANGE_PROFILE(iconIdx, frameIdx, [self](int32_t) {
    if (!self) return;
    self->_sending = false;
    self->_changed = true;
    if (MainMng* main = self->MAIN()) main->Notices().Call_ResChange(Lobby_Profile::kResProfile, 0, 0);
    if (self->Scroll != nullptr && self->_listBound) self->Scroll->Refresh();
    self->SetUI();
  });
}

// Any number other than the frame position opens the pictures. SetUI judges the selection, so it
// follows SetScroll.
void Lobby_Profile_Custom::OnClick_Change(int pos) {
  const EProfilePos to = pos == static_cast<int>(EProfilePos::Frame) ? EProfilePos::Frame : EProfilePos::Icon;
  SetScroll(to);
  SetUI();
  SetTabs();
}

// A positive result becomes 1, and so does any result once `_changed` is set: Close(0) after a
// change passes 1, while Close(-1) without one passes -1.
void Lobby_Profile_Custom::Close(int result) {
  // The profile page refreshes after a change whatever button closed the chooser.
  PopupBase::Close(result > 0 || _changed ? 1 : result);
}
