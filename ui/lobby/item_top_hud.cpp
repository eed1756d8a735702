/*
 * Draws the bar's entries from the player's data and keeps them current while they are enabled. An
 * entry coming on draws itself through SetHudMode and registers with ContentNotices; later changes
 * arrive in its callbacks, and disabling or destroying it unregisters them. Count entries pass a
 * new value through OnValueChange, which either shows it at once or rolls to it through the
 * virtual OnUpdate. The energy entry also polls its item each frame. Callbacks hold a checked
 * handle to the entry, because a tween, a notice or a server answer can outlive it.
 */
#include "ui/lobby/item_top_hud.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/engine.h"
#include "engine/core/ease.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/battle/battle_items.h"
#include "ui/items/item_content.h"
#include "ui/lobby/main_play.h"
#include "ui/popup_base.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {
ContentNotices* Notices() {
  MainMng* main = ObjMng::MAIN();
  return main != nullptr ? &main->Notices() : nullptr;
}

// Without a main manager the content counts as locked, so no plus mark or button opens on missing
// data.
bool Locked(EContentType content) {
  ContentNotices* notices = Notices();
  return notices == nullptr || notices->IsLockContent(content, false);
}

// Null once the component has no object; the engine is not asked for then, which lets StopRoll run
// during teardown.
engine::TweenManager* Tweens(const engine::Component& c) {
  return c.GetObject() != nullptr ? &c.GetEngine().Tweens() : nullptr;
}
}  // namespace

// --- base ---------------------------------------------------------------------------------------

bool Item_TopHud_Base::IsBuyPopup() const {
  switch (Mode) {
    case ETopHud::ITEM_COIN:
    case ETopHud::ITEM_FREE_CASH: return !Locked(EContentType::Menu_Shop);
    case ETopHud::ITEM_CASH: {
      if (Locked(EContentType::Menu_Shop)) return false;
      const ToolData* td = TDATA();
      const UserInfo* user = USER();
      if (td == nullptr || user == nullptr) return false;
      // An open shop is not enough for cash: at least one row of the cash group must be open to
      // this player, otherwise the plus mark stays off and a tap does nothing.
      for (const TShopInfoData* row : td->GetShopGroupInfos(EShopGroupType::Cash)) {
        if (row != nullptr && user->IsOpen_ShopItem(*row)) return true;
      }
      return false;
    }
    case ETopHud::ITEM_ENERGY: return true;
    default: return false;
  }
}

bool Item_TopHud_Base::IsInfoPopup() const {
  switch (Mode) {
    case ETopHud::ITEM_EQUIP_SHARD:
    case ETopHud::ITEM_EQUIP_PROMOTESTONE:
    case ETopHud::ITEM_Plate_Uncommon:
    case ETopHud::ITEM_Plate_Rare:
    case ETopHud::ITEM_Plate_Epic: return true;
    default: return false;
  }
}

bool Item_TopHud_Base::TouchLocked() const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_TopHud, {static_cast<int>(Mode)});
}

// --- count entry ---------------------------------------------------------------------------------

void Item_TopHud_Item::OnEnable() {
  SetHudMode();
  Listen();
}

void Item_TopHud_Item::OnDisable() {
  StopListening();
  StopRoll();
}

void Item_TopHud_Item::OnDestroy() { StopListening(); }

// Registers for the channel of the current Mode. The old registration goes first, so enabling
// twice or changing the item never leaves two listeners.
void Item_TopHud_Item::Listen() {
  StopListening();
  ContentNotices* notices = Notices();
  if (notices == nullptr) return;
  const engine::Ref<Item_TopHud_Item> self(this);
  // The key is kept beside the id, because removal needs the channel that was registered even if
  // Mode has changed since.
  m_ListenKey = static_cast<int>(Mode);
  m_ListenId = notices->Add_ResChangeAction(m_ListenKey, [self](int64_t now, int64_t max, bool init) {
    if (self) self->OnValueChange(now, max, init);
  });
}

void Item_TopHud_Item::StopListening() {
  if (m_ListenId == 0) return;
  if (ContentNotices* notices = Notices()) notices->Remove_ResChangeAction(m_ListenKey, m_ListenId);
  // Forgotten even when the notices are gone, so a second call, such as OnDestroy after OnDisable,
  // does nothing.
  m_ListenId = 0;
}

const UItem* Item_TopHud_Item::Info() const {
  const UserInfo* user = USER();
  return user != nullptr ? user->FindItem(static_cast<int32_t>(Mode), 0) : nullptr;
}

void Item_TopHud_Item::SetHudMode() {
  if (Plus != nullptr) Plus->SetActive(IsBuyPopup());
  UserInfo* user = USER();
  const UItem* info = user != nullptr ? &user->GetItem(static_cast<int32_t>(Mode), 0) : nullptr;
  const int64_t cnt = info != nullptr ? info->GetCnt() : 0;
  // The count stands in for the maximum too, as this entry shows no maximum; the init flag puts
  // the number up without a roll.
  OnValueChange(cnt, cnt, true);
  SetImg();
}

void Item_TopHud_Item::SetImg() {
  StopRoll();
  if (Icon == nullptr) return;
  const ToolData* td = TDATA();
  const TItemInfoData* row = td != nullptr ? td->Get_TItemInfo(static_cast<int>(Mode)) : nullptr;
  if (row != nullptr) Icon->sprite = row->Icon;
}

void Item_TopHud_Item::StopRoll() {
  if (m_Roll == 0) return;
  if (engine::TweenManager* tweens = Tweens(*this)) tweens->Stop(m_Roll);
  m_Roll = 0;
}

// Values holds the number shown [0], the maximum [1] and the target [2]. Stopping the old roll
// leaves [0] where it had got to, and the new roll starts there: if 100 was rolling to 150 and
// stands at 140 when 120 arrives, the number runs from 140 down to 120 without a jump.
void Item_TopHud_Item::OnValueChange(int64_t now, int64_t max, bool isInit) {
  StopRoll();
  Values[1] = max;
  Values[2] = now;
  // A hidden entry takes the value at once; a roll there would have nobody to show it to.
  if (isInit || GetObject() == nullptr || !IsActiveAndEnabled()) {
    OnUpdate(static_cast<double>(now));
    return;
  }
  const engine::Ref<Item_TopHud_Item> self(this);
  engine::Tween& tween = GetEngine().Tweens().Value(GetObject(), static_cast<float>(Values[0]),
                                                    static_cast<float>(now), kRollSeconds);
  tween.SetEase(engine::Ease::OutQuint).OnUpdate([self](float v) {
    if (self) self->OnUpdate(v);
  });
  // The tween counts in float, which cannot hold every large whole number: 16777217 becomes
  // 16777216. The last step therefore writes the integer target, so the count ends on the right
  // value.
  tween.OnComplete([self] {
    if (!self) return;
    self->m_Roll = 0;
    self->OnUpdate(static_cast<double>(self->Values[2]));
  });
  m_Roll = tween.Id();
}

void Item_TopHud_Item::OnUpdate(double value) {
  // Cuts the fraction, so 149.9 on the way to 150 still reads 149.
  Values[0] = static_cast<int64_t>(std::trunc(value));
  if (Cnt != nullptr) Cnt->text = std::to_string(Values[0]);
}

void Item_TopHud_Item::OnClick() {
  if (TouchLocked()) return;
  // Info entries leave here, before the buy branches below.
  if (IsInfoPopup()) {
    // The item detail box comes with the detail boxes; until then the entry says so and waits.
    if (_currentUI != nullptr) engine::Log::Info("[TopHud] item detail of {} is not built yet", static_cast<int>(Mode));
    return;
  }
  if (Mode == ETopHud::ITEM_COIN && IsBuyPopup()) {
    // The served popup is closed before the lobby switches to its shop page. If the main screen is
    // not MAIN_Play the cast gives null and no page changes.
    PopupBase* served = _currentUI;
    if (served != nullptr) served->Close(0);
    UIMng* ui = POPUP();
    if (auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr) {
      lobby->StateChange(MAIN_Play::MenuItem::Shop);
    }
    return;
  }
  if (Mode == ETopHud::ITEM_CASH && IsBuyPopup()) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_CashShop);
  }
}

// --- event item ----------------------------------------------------------------------------------

void Item_TopHud_EventItem::SetItem(int index) {
  // Must come before Mode changes, while the entry still stands for the channel it listens on.
  StopListening();
  Mode = static_cast<ETopHud>(index);
  // A hidden entry only notes its item; OnEnable listens and draws when it is shown.
  if (GetObject() == nullptr || !GetObject()->ActiveInHierarchy()) return;
  Listen();
  SetHudMode();
}

void Item_TopHud_EventItem::SetHudMode() {
  const UserInfo* user = USER();
  // Draws only for a positive index the player has a record of, so the negative placeholder keys
  // such as EVENT_ITEM_1 (-200) are passed over.
  if (static_cast<int>(Mode) > 0 && user != nullptr && user->FindItem(static_cast<int32_t>(Mode)) != nullptr) {
    Item_TopHud_Item::SetHudMode();
  }
}

// --- energy --------------------------------------------------------------------------------------

const UItem_Interval* Item_TopHud_Interval_Item::Interval() const { return dynamic_cast<const UItem_Interval*>(Info()); }

void Item_TopHud_Interval_Item::SetHudMode() {
  if (Plus != nullptr) Plus->SetActive(IsBuyPopup());
  UserInfo* user = USER();
  const UItem* info = user != nullptr ? &user->GetItem(static_cast<int32_t>(Mode), 0) : nullptr;
  const int64_t cnt = info != nullptr ? info->GetCnt() : 0;
  const int64_t max = info != nullptr ? info->GetMaxCnt() : 0;
  // Passes the real maximum, unlike the plain count entry: with the count in its place, now < max
  // would never hold and the count-down would stay hidden.
  OnValueChange(cnt, max, true);
  SetImg();
}

void Item_TopHud_Interval_Item::OnValueChange(int64_t now, int64_t max, bool isInit) {
  Item_TopHud_Item::OnValueChange(now, max, isInit);
  // 12 of 30 shows the count-down; 30 of 30, or 35 of 30 after a gift, hides it.
  SetTimer(now < max);
}

void Item_TopHud_Interval_Item::OnUpdate(double value) {
  Values[0] = static_cast<int64_t>(std::trunc(value));
  const UItem* info = Info();
  // The maximum is read afresh, so a roll's steps show the current one; Values[1] serves only when
  // the record is missing.
  const int64_t max = info != nullptr ? info->GetMaxCnt() : Values[1];
  if (Cnt != nullptr) Cnt->text = std::to_string(Values[0]) + "/" + std::to_string(max);
}

void Item_TopHud_Interval_Item::SetTimer(bool active) {
  if (TimeActive != nullptr) TimeActive->SetActive(active);
  if (!active || TimeText == nullptr) return;
  const UItem_Interval* item = Interval();
  const double remain = item != nullptr ? item->GetRemainTime(-1) : 0.0;
  TimeText->text = Utile_Class_Time::GetTimeString(Utile_Class_Time::TimeStyle::plus_mm_ss, remain,
                                                   Utile_Class_Time::SystemTextLookup{});
}

// Compares the record with the target and maximum last set, not with the number shown, so a
// running roll is not taken for a change. A real change is announced on the channel, then shown
// here at once because the init flag is set.
void Item_TopHud_Interval_Item::Update() {
  const UItem* info = Info();
  if (info == nullptr) return;
  const int64_t cnt = info->GetCnt();
  const int64_t max = info->GetMaxCnt();
  if (cnt != Values[2] || max != Values[1]) {
    if (ContentNotices* notices = Notices()) notices->Call_ResChange(static_cast<int>(Mode), cnt, max);
    OnValueChange(cnt, max, true);
  }
  const bool shown = TimeActive != nullptr && TimeActive->ActiveSelf();
  // Run each frame while the count-down shows: it renews the text and hides it once the count
  // reaches the maximum.
  if (shown) SetTimer(cnt < max);
}

void Item_TopHud_Interval_Item::OnClick() {
  if (TouchLocked()) return;
  if (Mode != ETopHud::ITEM_ENERGY || !IsBuyPopup() || m_Asking) return;
  // The energy shop opens once the server has said what it offers (its supplies), and only then.
  WebMng* web = WEB();
  if (web == nullptr) return;
  // Set before sending, so an answer that came back during the call would still find the flag up
  // and clear it.
  m_Asking = true;
  const engine::Ref<Item_TopHud_Interval_Item> self(this);
  web->SEND_REQ_ENERGYSHOP_INFO([self](int32_t code) {
    // Cleared before the code is looked at, so a failed request lets the player tap again. The
    // popup does not need this entry and opens even if the entry is gone.
    if (self) self->m_Asking = false;
    if (code != 0) return;
    if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_Popup(PopupName::Lobby_EnergyShop);
  });
}

// --- profile -------------------------------------------------------------------------------------

void Item_TopHud_Profile::OnEnable() {
  SetHudMode();
  StopListening();
  ContentNotices* notices = Notices();
  if (notices == nullptr) return;
  const engine::Ref<Item_TopHud_Profile> self(this);
  // Ties a channel to a member function and keeps the listener's id under the channel's key. The
  // stored callback copies the handle and the function pointer, so nothing of this scope is used
  // after it ends.
  const auto on = [&](ETopHud key, void (Item_TopHud_Profile::*fn)()) {
    m_Listen[static_cast<int>(key)] = notices->Add_ResChangeAction(static_cast<int>(key), [self, fn](int64_t, int64_t, bool) {
      if (self) (self.Get()->*fn)();
    });
  };
  on(ETopHud::USER_PROFILE, &Item_TopHud_Profile::OnProfileChange);
  on(ETopHud::USER_EXP, &Item_TopHud_Profile::OnExpChange);
  on(ETopHud::USER_LV, &Item_TopHud_Profile::OnLVChange);
  on(ETopHud::USER_NICKNAME, &Item_TopHud_Profile::OnNameChange);
  m_AlramId = notices->Add_AlramAction(EContentType::Profile, [self](bool on) {
    if (self) self->ActiveAlram(on);
  });
  // Asked after the listener is in place; a badge state announced earlier would miss it.
  notices->Check_Alram(EContentType::Profile);
}

void Item_TopHud_Profile::OnDisable() { StopListening(); }
void Item_TopHud_Profile::OnDestroy() { StopListening(); }

void Item_TopHud_Profile::StopListening() {
  ContentNotices* notices = Notices();
  if (notices != nullptr) {
    for (const auto& [key, id] : m_Listen) notices->Remove_ResChangeAction(key, id);
    if (m_AlramId != 0) notices->Remove_AlramAction(EContentType::Profile, m_AlramId);
  }
  // Ids are dropped even without a notice manager, so calling this again from OnDestroy or
  // OnEnable removes nothing twice.
  m_Listen.clear();
  m_AlramId = 0;
}

void Item_TopHud_Profile::SetImg() {
  OnProfileChange();
  OnExpChange();
  OnLVChange();
  OnNameChange();
}

void Item_TopHud_Profile::OnProfileChange() {
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const auto idx = [&](EProfilePos pos) {
    const auto it = user->Info.find(pos);
    // A position the player has no choice for looks up index 0; if the table has no row for it,
    // the picture already shown stays.
    return it != user->Info.end() ? it->second : 0;
  };
  if (const TProfileInfoData* pic = td->Get_TProfileInfo(EProfilePos::Icon, idx(EProfilePos::Icon))) {
    const ::Color c = pic->GetBGColor();
    if (engine::ui::Image* bg = ProfileImage(0)) bg->color = {c.r, c.g, c.b, c.a};
    if (engine::ui::Image* img = ProfileImage(1)) img->sprite = pic->Image;
  }
  if (const TProfileInfoData* frame = td->Get_TProfileInfo(EProfilePos::Frame, idx(EProfilePos::Frame))) {
    if (engine::ui::Image* img = ProfileImage(2)) img->sprite = frame->Image;
  }
}

void Item_TopHud_Profile::OnLVChange() {
  const UserInfo* user = USER();
  if (LV != nullptr && user != nullptr) LV->text = std::to_string(user->GetUserLV());
}

void Item_TopHud_Profile::OnExpChange() {
  const UserInfo* user = USER();
  if (Exp != nullptr && user != nullptr) Exp->SetData(user->ExpAmount(), "");
}

void Item_TopHud_Profile::OnNameChange() {
  const UserInfo* user = USER();
  if (Name != nullptr && user != nullptr) Name->text = user->Name;
}

void Item_TopHud_Profile::ActiveAlram(bool active) {
  if (Alram != nullptr) Alram->SetActive(active);
}

void Item_TopHud_Profile::OnClick() {
  if (TouchLocked()) return;
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Profile);
}

// --- content button ------------------------------------------------------------------------------

void Item_TopHud_Content::SetImg() {
  if (ItemContent == nullptr) return;
  const auto content = static_cast<EContentType>(Content);
  ItemContent->SetBtnInteractable(true);
  ItemContent->SetDisable(false);
  // Lock and badge are read when the button is drawn, which happens each time the entry is
  // enabled, through the base's SetHudMode.
  ItemContent->SetLock(Locked(content));
  ItemContent->SetAlram(content);
  const engine::Ref<Item_TopHud_Content> self(this);
  ItemContent->SetClickCB(
      [self](int value) {
        if (self) self->OnClick_Content(value);
      },
      static_cast<int>(Mode));
}

void Item_TopHud_Content::OnClick_Content(int value) {
  if (TouchLocked()) return;
  if (value == static_cast<int>(ETopHud::CONFIG)) {
    if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Setting);
  }
}

// --- the bar -------------------------------------------------------------------------------------

void Item_TopHud_Controller::Init() {
  Active_Bg(true);
  for (auto& [key, hud] : Huds) {
    if (hud == nullptr) continue;
    hud->GetObject()->SetActive(false);
    hud->SetCurrentUI(nullptr);
  }
}

// Picture, level and nickname have channels of their own but one common entry, USER_INFO; any
// other key stands for itself.
ETopHud Item_TopHud_Controller::GetGroupHud(ETopHud key) {
  switch (key) {
    case ETopHud::USER_PROFILE:
    case ETopHud::USER_LV:
    case ETopHud::USER_NICKNAME: return ETopHud::USER_INFO;
    default: return key;
  }
}

void Item_TopHud_Controller::Active_Hud(ETopHud key, PopupBase* popup) {
  Item_TopHud_Base* hud = GetHud(GetGroupHud(key));
  if (hud == nullptr) return;
  // Set before the entry is switched on, so the popup is already known when OnEnable runs.
  hud->SetCurrentUI(popup);
  hud->GetObject()->SetActive(true);
}

void Item_TopHud_Controller::Active_Huds(std::initializer_list<ETopHud> keys) {
  for (ETopHud key : keys) Active_Hud(key, nullptr);
}

void Item_TopHud_Controller::Active_Bg(bool active) {
  if (Bg != nullptr) Bg->SetActive(active);
}

Item_TopHud_Base* Item_TopHud_Controller::GetHud(ETopHud key) const {
  const auto it = Huds.find(key);
  return it != Huds.end() ? it->second : nullptr;
}
