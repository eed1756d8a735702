/*
 * Runs the step package page: it lists the packages handed to SetData, shows one of them and keeps
 * its rows, tabs and single button in step with the event record. SetPackageUI switches the shown
 * package, and SetBuyBtnUI derives the button state from the record's flags. Purchases and claims
 * go out through OnClick_Buy, and a successful answer comes back to EndCB, which redraws rows,
 * button and tabs from the record. Update only drives the countdown label and is idle while
 * m_CountdownTo is 0.
 */
#include "ui/events/lobby_battle_step_pkg.h"

#include <any>
#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/events/event_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {
constexpr int kTextClaim = 42;
constexpr int kTextAllTaken = 43;
constexpr int kTextUnavailable = 500130;
constexpr int kMsgNothingToTake = 20000;
constexpr int kMsgLevel = 94;
constexpr int64_t kDayMs = 86'400'000;
}  // namespace

// --- rows --------------------------------------------------------------------------------------------

void Item_StepPkg_List::SetData(const Event_StepPackage& pkg, std::size_t pos, bool bought, int openIdx) {
  const bool shown = pos < pkg.Datas.size();
  ItemLook::Show(GetObject(), shown);
  if (!shown) return;
  const Event_StepPackage::StepPackageData& step = pkg.Datas[pos];
  if (const ToolData* td = TDATA(); td != nullptr && Day != nullptr) Day->text = td->GetString(500120, {step.Idx});
  for (std::size_t i = 0; i < Rewards.size(); ++i) {
    if (Rewards[i] == nullptr) continue;
    const bool has = i < step.Reward.size();
    ItemLook::Show(Rewards[i]->GetObject(), has);
    if (has) Rewards[i]->SetData(step.Reward[i], false, false);
  }
  // Exactly one of the three marks shows. In a bought package with openIdx 3, a taken step 2 shows
  // Complete, an untaken step 3 shows Ready and step 4 shows Lock; before the purchase the untaken
  // steps are all locked.
  const bool released = bought && step.Idx <= openIdx;
  ItemLook::Show(Complete, step.IsGet);
  ItemLook::Show(Ready, released && !step.IsGet);
  ItemLook::Show(Lock, !released && !step.IsGet);
}

void Item_StepPkg_Tab::SetData(const Event_StepPackage& pkg, int index, int selectIdx, std::function<void(int)> cb) {
  m_Pkg = &pkg;
  m_Index = index;
  m_CB = std::move(cb);
  if (Label != nullptr) Label->text = pkg.GetName();
  // SetUI compares against m_Index and asks m_Pkg for the alarm, so both must be stored before
  // this call.
  SetUI(selectIdx);
}

void Item_StepPkg_Tab::SetUI(int selectIdx) {
  ItemLook::Show(On, selectIdx == m_Index);
  ItemLook::Show(Alram, m_Pkg != nullptr && m_Pkg->IsAlram());
}

void Item_StepPkg_Tab::OnClick() {
  if (m_CB) m_CB(m_Index);
}

// --- page --------------------------------------------------------------------------------------------

void Lobby_Battle_StepPkg::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // The list holds raw pointers that Update and the click handlers read later, so the records must
  // outlive the open page. An argument of any other type than the exact vector leaves the list
  // empty.
  packageList.clear();
  if (!aobjValue.empty())
    if (const auto* events = std::any_cast<std::vector<const SEvent_Base*>>(&aobjValue[0]))
      for (const SEvent_Base* e : *events)
        if (const auto* pkg = dynamic_cast<const Event_StepPackage*>(e)) packageList.push_back(pkg);
  // A page opened again shows only the picture of the package it shows.
  for (const auto& [euid, picture] : ImagePool)
    if (engine::Object* shown = picture.Get(); shown != nullptr && shown->ActiveSelf()) shown->SetActive(false);
  // Cleared before SetPackageUI(0), which returns early for the package already shown; a reopened
  // page would otherwise keep its old rows and button.
  curEvent = nullptr;
  selectTabIdx = 0;
  if (!packageList.empty()) SetPackageUI(0);
  SetTabUI();
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Battle_StepPkg::SetPackageUI(std::size_t index) {
  if (index >= packageList.size() || curEvent == packageList[index]) return;
  if (curEvent != nullptr) SetPackageImage(curEvent->EUID, false);
  // Must change before the picture is shown: SetPackageImage takes the shop row from curEvent, and
  // with the old event still set it would find no row and remember the new package as having no
  // picture.
  curEvent = packageList[index];
  SetPackageImage(curEvent->EUID, true);
  const ToolData* td = TDATA();
  const TShopInfoData* row = td != nullptr ? td->GetShopInfo(curEvent->ShopIdx) : nullptr;
  if (Price != nullptr) Price->SetPrice(curEvent->ShopIdx, Item_Price::PriceFormat::Price);
  if (Title != nullptr) Title->text = row != nullptr ? row->GetName(*td) : std::string();
  if (Desc != nullptr) Desc->text = curEvent->GetDesc();
  SetRewardUI();
  SetBuyBtnUI();
}

void Lobby_Battle_StepPkg::SetPackageImage(int64_t euid, bool shown) {
  auto it = ImagePool.find(euid);
  if (it == ImagePool.end()) {
    // Hiding a picture that was never loaded adds no entry, so the first real show can still load
    // it.
    if (!shown) return;
    engine::Object* made = nullptr;
    const ToolData* td = TDATA();
    const TShopInfoData* row = curEvent != nullptr && curEvent->EUID == euid && td != nullptr ? td->GetShopInfo(curEvent->ShopIdx) : nullptr;
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    if (row != nullptr && LoadPool != nullptr && templates != nullptr && !row->m_LoadInfo.empty() &&
        templates->Get(row->m_LoadInfo) != nullptr) {
      made = templates->Load(row->m_LoadInfo, LoadPool);
    } else {
      engine::Log::Warn("[StepPkg] no package picture \"{}\"", row != nullptr ? row->m_LoadInfo : std::string());
    }
    // A failed load is stored as an empty reference too, so the lookup and its warning happen once
    // per EUID rather than at each tab change.
    it = ImagePool.emplace(euid, engine::Ref<engine::Object>(made)).first;
  }
  if (engine::Object* picture = it->second.Get(); picture != nullptr && picture->ActiveSelf() != shown) picture->SetActive(shown);
}

engine::Object* Lobby_Battle_StepPkg::GetPackageImage(int64_t euid) const {
  const auto it = ImagePool.find(euid);
  return it != ImagePool.end() ? it->second.Get() : nullptr;
}

void Lobby_Battle_StepPkg::SetRewardUI() {
  if (curEvent == nullptr) return;
  const std::vector<engine::Object*> rows = EventRows::Load(ListParent, ListTemplate, curEvent->Datas.size(), "Step");
  const bool bought = curEvent->IsBuy();
  const int open = curEvent->GetOpenIndex();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* row = rows[i]->GetComponent<Item_StepPkg_List>()) row->SetData(*curEvent, i, bought, open);
}

void Lobby_Battle_StepPkg::SetBuyBtnUI() {
  // Both are reset on every pass: a zero target keeps Update idle in the other states, and -1
  // matches no shown second, so a new countdown writes its first label at once.
  m_CountdownTo = 0;
  m_ShownSecond = -1;
  if (curEvent == nullptr || BtnContent == nullptr) return;
  const ToolData* td = TDATA();
  const bool p = curEvent->IsPlay(), r = curEvent->IsAllReceived(), b = curEvent->IsBuy(), a = curEvent->IsActive(),
             c = curEvent->CanReceive();
  // Bought, with steps left but none to take now. For p, a and b true with r and c false this
  // gives Countdown; with c also true the button is enabled as Claim; with only p and a true it is
  // Buy.
  const bool waiting = b && !r && !c;
  const bool blocked = r || waiting || !(p && a);
  BtnContent->SetDisable(blocked);
  if (Price != nullptr) ItemLook::Show(Price->GetObject(), !b);
  if (!blocked) {
    BtnContent->ActiveAlram(b);
    m_BtnState = b ? BtnState::Claim : BtnState::Buy;
    BtnContent->SetLabel(b && td != nullptr ? td->GetString(kTextClaim) : std::string());
    return;
  }
  BtnContent->ActiveAlram(false);
  // The order matters: a package with everything taken reports that even when it is no longer
  // running, and Unavailable remains for what is neither finished nor waiting.
  if (r) {
    m_BtnState = BtnState::AllTaken;
    if (td != nullptr) BtnContent->SetLabel(td->GetString(kTextAllTaken));
  } else if (waiting) {
    // Counts down to the next server day, when the next step is released.
    m_BtnState = BtnState::Countdown;
    const UserInfo* user = USER();
    // The target lies 86,400,000 ms after the server reset time; without a user it is 0, which
    // means no countdown.
    m_CountdownTo = user != nullptr ? user->ServerResetTimeMs() + kDayMs : 0;
    Update();
  } else {
    m_BtnState = BtnState::Unavailable;
    if (td != nullptr) BtnContent->SetLabel(td->GetString(kTextUnavailable));
  }
}

void Lobby_Battle_StepPkg::Update() {
  const UserInfo* user = USER();
  if (m_CountdownTo == 0 || curEvent == nullptr || user == nullptr || IsClosing()) return;
  const int64_t remaining = m_CountdownTo - user->ServerTimeMs();
  if (remaining <= 0 || !curEvent->IsPlay()) {
    SetBuyBtnUI();
    SetRewardUI();
    return;
  }
  const int64_t second = remaining / 1000;
  // Limits label writes to one per whole second: 5400 and 5100 ms left both give 5 and the second
  // call stops here, while 4999 gives 4 and writes again.
  if (second == m_ShownSecond || BtnContent == nullptr) return;
  m_ShownSecond = second;
  const Utile_Class* utile = UTILE();
  if (utile != nullptr)
    BtnContent->SetLabel(utile->GetTimeString(Utile_Class_Time::TimeStyle::hh_mm_ss, static_cast<double>(second)));
}

void Lobby_Battle_StepPkg::SetTabUI() {
  const std::vector<engine::Object*> tabs = EventRows::Load(TabParent, TabTemplate, packageList.size(), "Tab");
  // The click callbacks may outlive the page, so they hold a Ref and test it instead of capturing
  // this.
  const engine::Ref<Lobby_Battle_StepPkg> self(this);
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (auto* tab = tabs[i]->GetComponent<Item_StepPkg_Tab>())
      tab->SetData(*packageList[i], static_cast<int>(i), selectTabIdx, [self](int index) {
        if (self) self->SelectTabUI(index);
      });
}

void Lobby_Battle_StepPkg::SelectTabUI(int index) {
  if (index < 0 || index >= static_cast<int>(packageList.size()) || index == selectTabIdx) return;
  // Set before SetTabUI, which passes it to the tabs to decide which one shows its On mark.
  selectTabIdx = index;
  SetPackageUI(static_cast<std::size_t>(index));
  SetTabUI();
}

// Common refresh after a purchase, a claim or ResetUI. An answer can arrive when the page is
// hidden or closing, and is then dropped without touching the widgets.
void Lobby_Battle_StepPkg::EndCB() {
  if (GetObject() == nullptr || !GetObject()->ActiveInHierarchy() || IsClosing()) return;
  SetRewardUI();
  SetBuyBtnUI();
  SetTabUI();
}

void Lobby_Battle_StepPkg::GetReward() {
  if (curEvent == nullptr || curEvent->IsAllReceived()) return;
  if (!curEvent->CanReceive()) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgNothingToTake);
    return;
  }
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Lobby_Battle_StepPkg> self(this);
  // One request is sent for the whole event, with no step chosen here; a nonzero code leaves the
  // page as it was.
  web->SEND_REQ_EVENTREWARD(curEvent->EUID, 0, 0, [self](int32_t code) {
    if (self && code == 0) self->EndCB();
  });
}

void Lobby_Battle_StepPkg::OnClick_Buy() {
  if (curEvent == nullptr || !curEvent->IsPlay()) return;
  if (!curEvent->IsActive()) {
    const ToolData* td = TDATA();
    if (UIMng* ui = POPUP(); ui != nullptr && td != nullptr)
      ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, kMsgLevel, {curEvent->LV}));
    return;
  }
  // Reached only while the event is playing and active, so a bought package that is inactive gets
  // the level message instead of a claim.
  if (curEvent->IsBuy()) {
    GetReward();
    return;
  }
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Lobby_Battle_StepPkg> self(this);
  user->BuyItem(curEvent->ShopIdx, [self](int code) {
    if (self && code == 0) self->EndCB();
  });
}

void Lobby_Battle_StepPkg::Close(int result) {
  // The countdown ends with the page.
  m_CountdownTo = 0;
  PopupBase::Close(result);
}
