/*
 * Shows the player's mailbox as a pooled list and keeps it in step with what the server says was
 * collected. SetData asks for the posts; ReadList copies, sorts and binds them, and
 * Scroll_ItemChange hands each visible row its own copy. A row's click opens the popup that fits
 * its kind of post and passes along GetMailCheckCB. That callback, also used after collecting
 * everything, runs GetMailCheck, which takes over the new flags and re-binds the rows. Callbacks
 * that wait for an answer hold a Ref or copies, since the page or a row may be gone by then.
 */
#include "ui/setting/item_lobby_setting_mail.h"

#include <algorithm>
#include <any>

#include "core/managers/ad_mng.h"
#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "ui/items/item_sources.h"
#include "ui/popup_base.h"
#include "ui/setting/mail_rewards.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

bool Waiting(const UPost& p, PostType type) { return !p.IsGet && p.Type == static_cast<int32_t>(type); }

void CheckMailAlram() {
  if (MainMng* main = ManagerLocator::MAIN()) main->Notices().Check_Alram(EContentType::Mail);
}

}  // namespace

// --- Item_Lobby_Setting_Mail ---------------------------------------------------------------------

void Item_Lobby_Setting_Mail::SortPosts(std::vector<UPost>& posts) {
  // Higher kinds come first, and higher UIDs first within a kind: (Type 1, UID 9), (2, 3), (2, 5)
  // becomes (2, 5), (2, 3), (1, 9).
  std::stable_sort(posts.begin(), posts.end(), [](const UPost& a, const UPost& b) {
    if (a.Type != b.Type) return a.Type > b.Type;
    return a.UID > b.UID;
  });
}

bool Item_Lobby_Setting_Mail::CanReceiveAll(const std::vector<UPost>& posts) {
  const bool some = std::any_of(posts.begin(), posts.end(),
                                [](const UPost& p) { return Waiting(p, PostType::Normal) || Waiting(p, PostType::ShopBuy); });
  // One waiting Coupang or ad post blocks the whole button: a normal post alone gives true, a
  // normal post beside an uncollected ad post gives false, and true again once the ad post is
  // taken.
  const bool blocked = std::any_of(posts.begin(), posts.end(),
                                   [](const UPost& p) { return Waiting(p, PostType::Coupang) || Waiting(p, PostType::ADReward); });
  return some && !blocked;
}

void Item_Lobby_Setting_Mail::SetData(PopupBase* popup) {
  _setting = engine::Ref<PopupBase>(popup);
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Item_Lobby_Setting_Mail> self(this);
  web->SEND_REQ_POST_INFO([self](int32_t code) {
    // A list that did not come leaves the page as it was.
    if (code != 0 || !self) return;
    self->ReadList();
  });
}

void Item_Lobby_Setting_Mail::ReadList() {
  const UserInfo* user = USER();
  _mailList = user != nullptr ? user->Posts : std::vector<UPost>{};
  const engine::Ref<Item_Lobby_Setting_Mail> self(this);
  // Set before the list is bound, because binding a row hands it this callback.
  GetMailCheckCB = [self] {
    if (self) self->GetMailCheck();
  };
  SortPosts(_mailList);
  CheckMailAlram();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(_prefab) : nullptr;
  if (Scroll == nullptr || row == nullptr) {
    engine::Log::Error("[Mail] the mail list or its row \"{}\" is missing", _prefab);
  } else {
    Scroll->SetData(static_cast<int>(_mailList.size()), row,
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                      return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                    });
    Scroll->InitPosition(0);
    // Until this is set, GetMailCheck leaves the list view alone, as it has no template or
    // callback yet.
    _bound = true;
    // Pool views named by their slot, so that each row has a path of its own.
    if (engine::Object* panel = Scroll->ItemPanel()) {
      int slot = 0;
      for (engine::Object* view : panel->Children()) view->SetName("Row" + std::to_string(slot++));
    }
  }
  SetReceiveBtn();
  if (_emptyMsg != nullptr) _emptyMsg->SetActive(_mailList.empty());
}

engine::Object* Item_Lobby_Setting_Mail::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Setting_Mail_List>();
  if (row == nullptr) return nullptr;
  // The pool can hold more views than there are posts, so a slot without one is hidden; the later
  // SetActive(true) brings it back when it is used again.
  if (offset < 0 || offset >= static_cast<int>(_mailList.size())) {
    view->SetActive(false);
    return nullptr;
  }
  row->SetData(_mailList[static_cast<std::size_t>(offset)], GetMailCheckCB, _setting.Get());
  view->SetActive(true);
  return nullptr;
}

void Item_Lobby_Setting_Mail::SetReceiveBtn() {
  if (Btn == nullptr) return;
  const bool can = CanReceiveAll(_mailList);
  Btn->SetBtnInteractable(can);
  Btn->SetDisable(!can);
}

void Item_Lobby_Setting_Mail::OnClick_GetAllMail() {
  WebMng* web = WEB();
  if (web == nullptr || _mailList.empty()) return;
  int64_t highest = _mailList.front().UID;
  // The list is sorted by kind first, so the front post need not have the highest UID: in (2, 5),
  // (1, 9) the front gives 5 and the search 9.
  for (const UPost& p : _mailList) highest = std::max(highest, p.UID);
  const engine::Ref<Item_Lobby_Setting_Mail> self(this);
  web->SEND_REQ_POST_REWARD(1, highest, [self](int32_t code) {
    if (code == 0 && self && self->GetMailCheckCB) self->GetMailCheckCB();
  });
}

void Item_Lobby_Setting_Mail::GetMailCheck() {
  // The page shows copies: the server's answer marked the player's posts, so take their flags,
  // and a post the player no longer holds leaves the page.
  if (UserInfo* user = USER()) {
    std::erase_if(_mailList, [user](UPost& p) {
      const UPost* held = user->GetPost(p.UID);
      if (held == nullptr) return true;
      p.IsRead = held->IsRead;
      p.IsGet = held->IsGet;
      return false;
    });
  }
  if (Scroll != nullptr && _bound) {
    // Rows look their post up by index, so the count is brought in line after posts were erased
    // and before the rows are bound again.
    Scroll->SetItemCount(static_cast<int>(_mailList.size()));
    Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
  }
  if (_emptyMsg != nullptr) _emptyMsg->SetActive(_mailList.empty());
  CheckMailAlram();
  SetReceiveBtn();
}

// --- Item_Setting_Mail_List ----------------------------------------------------------------------

void Item_Setting_Mail_List::SetData(const UPost& mail, std::function<void()> cb, PopupBase* popup) {
  // The row works on this copy until it is bound again, so a click or a time update does not
  // depend on the page's list.
  _currentMail = mail;
  GetMailCheckCB = std::move(cb);
  _setting = engine::Ref<PopupBase>(popup);
  const Utile_Class* utile = UTILE();
  const LanguageCode lang = utile != nullptr ? utile->m_Language() : LanguageCode::EN;
  if (Title != nullptr) Title->SetText(mail.GetTitle(lang));
  if (Time != nullptr) Time->GetObject()->SetActive(mail.Type != static_cast<int32_t>(PostType::ShopBuy));
  SetTimeUI();
  const ToolData* td = TDATA();
  const std::vector<RewardInfo> rewards = td != nullptr ? UnpackedMailRewards(*td, mail.Rewards) : mail.Rewards;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (Items[i] == nullptr) continue;
    // Each existing slot is set either way, because a reused view still has the last post's
    // rewards: with 2 rewards, slots 0 and 1 show and the rest hide. Rewards beyond the last slot
    // are not shown.
    const bool shown = i < rewards.size();
    Items[i]->GetObject()->SetActive(shown);
    if (shown) Items[i]->SetData(rewards[i], false, false, {}, EViewChangeMode::None);
  }
  if (Dot != nullptr) Dot->SetActive(!mail.IsGet);
}

void Item_Setting_Mail_List::SetTimeUI() {
  const Utile_Class* utile = UTILE();
  if (Time == nullptr || utile == nullptr) return;
  // Both times are in milliseconds and the result in seconds: a difference of 90,000 gives 90.
  const double left = (static_cast<double>(_currentMail.ETime) - utile->Get_ServerTime_Milli()) * 0.001;
  const ToolData* td = TDATA();
  Time->SetText(Utile_Class_Time::GetTimeString(Utile_Class_Time::TimeStyle::Left_Largest_units, left, [td](int n) {
    return td != nullptr ? td->GetString(ToolData::StringTable::System, n) : std::string();
  }));
}

void Item_Setting_Mail_List::Update() {
  if (GetObject()->ActiveInHierarchy() && _currentMail.Type != static_cast<int32_t>(PostType::ShopBuy)) SetTimeUI();
}

void Item_Setting_Mail_List::OnClick() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const auto type = static_cast<PostType>(_currentMail.Type);
  // Checked before the two kinds branch off, so a collected post of either kind gives only a
  // notice.
  if ((type == PostType::ADReward || type == PostType::Coupang) && _currentMail.IsGet) {
    ui->Set_MsgBox(PopupName::Msg_Notice, 30401);
    return;
  }
  if (type == PostType::ADReward) {
    ui->Set_Popup(PopupName::Lobby_Setting_MailInfo, {}, {_currentMail, GetMailCheckCB});
    return;
  }
  if (type == PostType::Coupang) {
    OpenCoupang();
    return;
  }
  // A copy for the callback, which may run after this row was bound to another post.
  engine::Ref<PopupBase> setting = _setting;
  ui->Set_Popup(
      PopupName::Lobby_Setting_MailInfo,
      [setting](int result, PopupBase*) {
        if (result > 0) GameValue::SourceDefaultCB(result, setting.Get());
      },
      {_currentMail, GetMailCheckCB});
}

void Item_Setting_Mail_List::OpenCoupang() {
  UIMng* ui = POPUP();
  MainMng* main = MAIN();
  ADMng* ad = AD();
  CoupangReward* partner = ad != nullptr ? ad->GetCoupang() : nullptr;
  if (ui == nullptr || main == nullptr) return;
  if (partner == nullptr) {
    CoupangNotice(nullptr, kNoPartner);
    return;
  }
  // Turned on only after the early returns, since here nothing but the fetch's answer turns it
  // off.
  ui->ActiveLoading(UIMng::LoadingAction::Normal, true);
  // The fetch runs on the top manager: a row recycled meanwhile must not cut it short, so the
  // loading mark always goes again.
  const UPost mail = _currentMail;
  const std::function<void()> done = GetMailCheckCB;
  partner->GetADData(*main, [mail, done](int result, const CoupangReward::RESData* data) {
    UIMng* u = ManagerLocator::POPUP();
    if (u == nullptr) return;
    u->ActiveLoading(UIMng::LoadingAction::Normal, false);
    // The picker answers with its first argument, so this only asks whether there is a product at
    // all; a fetch without one is treated as a failure.
    if (result == 0 && data != nullptr && !data->GetProduct([](int min, int) { return min; })) result = kNoProduct;
    if (result != 0 || data == nullptr) {
      CoupangNotice(data, result);
      return;
    }
    u->Set_Popup(PopupName::Lobby_Setting_MailInfo_Coupang, {}, {mail, *data, done});
  });
}

void Item_Setting_Mail_List::CoupangNotice(const CoupangReward::RESData* data, int code) {
  UIMng* ui = POPUP();
  const ToolData* td = TDATA();
  if (ui == nullptr) return;
  // The message that came with the data wins; without one, the general text is filled with the
  // code.
  if (data != nullptr && !data->rMessage.empty()) {
    ui->Set_MsgBox(PopupName::Msg_Notice, data->rMessage);
  } else if (td != nullptr) {
    ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, 30402, {code}));
  }
}
