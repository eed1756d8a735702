/*
 * Draws the patrol page from the user record and sends off its three actions. SetData writes the
 * fixed texts and the first hour count, then calls the base, whose SetData runs SetUI for
 * everything that changes. After that Update compares the record's hour count with _tempStackCount
 * and rebuilds the reward list when they differ. Callbacks that may run later hold a Ref to the
 * page and test it first, because the page can be gone by then.
 */
#include "ui/patrol/lobby_battle_patrol.h"

#include <algorithm>

#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/item_tables.h"
#include "tables/patrol_rule.h"
#include "tables/shop_tables.h"
#include "tables/stage_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

void SetText(engine::ui::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

// SetActive is called just on a change, so a redraw leaves alone an object already in the wanted
// state.
void Show(engine::Object* object, bool active) {
  if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

/// The rule of a patrol item, or null.
const patrol_rule::Rule* RuleOf(EItemIdx idx) {
  for (const patrol_rule::Rule& rule : patrol_rule::DefaultRules())
    if (rule.Idx == idx) return &rule;
  return nullptr;
}

/// Whether the player holds timed item `idx` with time left.
bool HoldsTimed(const UserInfo& user, int32_t idx) {
  // A missing item and an item of another type both come out of the cast as null, so either counts
  // as not held.
  const auto* timed = dynamic_cast<const UItem_Time*>(user.FindItem(idx));
  return timed != nullptr && timed->GetRemainTime(-1) > 0.0;
}

}  // namespace

// Patrol time in milliseconds, kept between 0 and the cap; 0 without a user. std::clamp needs the
// cap to be at least 0.
int64_t Lobby_Battle_Patrol::Elapsed() const {
  const UserInfo* user = USER();
  return user != nullptr ? std::clamp<int64_t>(user->GetPatrolTime(), 0, user->GetPatrolMaxTime()) : 0;
}

void Lobby_Battle_Patrol::SetTimeText(int64_t elapsedMs) {
  Utile_Class* utile = UTILE();
  // The integer division drops the part second before the cast: 3725999 ms becomes 3725, shown as
  // 1 hour, 2 minutes and 5 seconds.
  if (utile != nullptr)
    SetText(CurrentTime, utile->GetTimeString(Utile_Class::TimeStyle::hh_mm_ss, static_cast<double>(elapsedMs / 1000)));
}

void Lobby_Battle_Patrol::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    const UStage& normal = user->GetStage(EContentType::Stage_Normal);
    const UStage& elite = user->GetStage(EContentType::Stage_Elite);
    const auto noOf = [](const TStageInfoData* stage) { return stage != nullptr ? std::to_string(stage->StageNo) : std::string("-"); };
    SetText(NormalStage, noOf(normal.GetPlayStage()));
    SetText(EliteStage, noOf(elite.GetPlayStage()));
    const double bonus = patrol_rule::HeldValueSum(*td, EItemType::AutoReward,
                                                   [user](int32_t idx) { return HoldsTimed(*user, idx); });
    // The hourly amounts follow Clear, while the two stage labels above follow GetPlayStage, so
    // they may refer to different stages.
    const int32_t normalNo = patrol_rule::Progress(*td, EContentType::Stage_Normal, normal.Clear);
    const int32_t eliteNo = patrol_rule::Progress(*td, EContentType::Stage_Elite, elite.Clear);
    const auto perHour = [&](EItemIdx idx) -> int64_t {
      const patrol_rule::Rule* rule = RuleOf(idx);
      return rule != nullptr ? rule->GetOneHourCnt(normalNo, eliteNo, bonus) : 0;
    };
    SetText(GoldText, td->GetString(kUiPerHour, {perHour(EItemIdx::Coin)}));
    SetText(KitText, td->GetString(kUiPerHour, {perHour(EItemIdx::RandomKit)}));
    // perHour gives just the amount and this text also needs the interval, so the rule is looked
    // up again. Without a rule both values are 0.
    const patrol_rule::Rule* chip = RuleOf(EItemIdx::Random_Chip_Chest);
    SetText(ChipText, td->GetString(kUiChipPerHours, {perHour(EItemIdx::Random_Chip_Chest), chip != nullptr ? chip->GetHourInterval : 0}));
    const int64_t elapsed = Elapsed();
    // Must be set before the base call below: SetUI reads it to enable the collect button, and a
    // stale count would make Update redraw at once.
    _tempStackCount = user->GetPatrolStack(elapsed);
    SetTimeText(elapsed);
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Takes a new copy of the rewards and fits the list to it. The first successful run binds the row
// template and callback; later runs change just the item count.
void Lobby_Battle_Patrol::SetRewardUI() {
  UserInfo* user = USER();
  _rewardList = user != nullptr ? user->GetPatrolReward() : std::vector<RewardInfo>{};
  if (Scroll == nullptr) return;
  if (!_listBound) {
    engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
    std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
    // _listBound stays false here, so the next redraw tries to bind again.
    if (item == nullptr) {
      engine::Log::Error("[Patrol] the reward row \"{}\" is missing", ItemTemplate);
      return;
    }
    const engine::Ref<Lobby_Battle_Patrol> self(this);
    Scroll->SetData(static_cast<int>(_rewardList.size()), item,
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                      return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                    });
    _listBound = true;
  } else {
    Scroll->SetItemCount(static_cast<int>(_rewardList.size()));
  }
  // Every redraw returns the list to its top, also one that an hour boundary causes while the
  // player is scrolling.
  Scroll->InitPosition(0);
  Scroll->Refresh();
  if (engine::Object* panel = Scroll->ItemPanel()) {
    int slot = 0;
    for (engine::Object* view : panel->Children()) view->SetName("Row" + std::to_string(slot++));
  }
}

void Lobby_Battle_Patrol::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) {
    PopupBase::SetUI();
    return;
  }
  SetRewardUI();
  SetText(MaxTime, td->GetString(kUiMaxHours, {user->GetPatrolMaxStack()}));
  if (ClaimBtn != nullptr) ClaimBtn->SetDisable(_tempStackCount < 1);

  ShopBuyInfo& buy = user->GetPatrolBuyInfo();
  const TShopInfoData* row = buy.TData(*user);
  const TShopInfoData* paid = td->GetShopInfo(EShopIdx::FastPatrol);
  // With a limit of 3 and 1 bought, the text gets 2 of 3. Without a shop row both numbers are 0.
  const int left = row != nullptr ? row->Limit - buy.GetBuyCnt(*user) : 0;
  const int limit = row != nullptr ? row->Limit : 0;
  const auto idx = static_cast<EShopIdx>(buy.Idx);
  // A used-up row still takes the tap: it answers with its notice.
  if (FastPatrolBtn != nullptr) FastPatrolBtn->SetDisable(false);
  if (idx == EShopIdx::FastPatrol_AD || idx == EShopIdx::FastPatrol) {
    Show(FastPatrolIcon, idx == EShopIdx::FastPatrol_AD);
    SetText(FastPatrolDesc, td->GetString(idx == EShopIdx::FastPatrol_AD ? kUiFastAdLeft : kUiFastLeft, {left, limit}));
    // The advert row pays the paid row's base price; the paid row its price of this buy.
    const int price = paid == nullptr ? 0
                      : idx == EShopIdx::FastPatrol_AD
                          ? paid->m_Price.Cnt
                          : paid->m_Price.GetPrice(user->GetBuyInfo(static_cast<int32_t>(EShopIdx::FastPatrol)).GetBuyCnt(*user), 1);
    SetText(FastPatrolPrice, std::to_string(price));
  } else {
    Show(FastPatrolIcon, false);
    SetText(FastPatrolDesc, td->GetString(kUiEndlessDesc));
    SetText(FastPatrolPrice, std::to_string(row != nullptr ? row->m_Price.Cnt : 0));
    if (FastPatrolBtn != nullptr) FastPatrolBtn->SetLabel(td->GetString(kUiEndlessLabel));
  }
  MainMng* main = MAIN();
  // Without a MainMng, Premium counts as locked and the offer stays hidden. It is also hidden
  // while the row due is the silver package's own.
  const bool premiumOpen = main != nullptr && !main->Notices().IsLockContent(EContentType::Premium, false);
  const bool offer = premiumOpen && idx != EShopIdx::FastPatrol_SilverPakcage;
  Show(SilverPackage, offer);
  Show(PlusBtn, offer);
  PopupBase::SetUI();
}

void Lobby_Battle_Patrol::Update() {
  UserInfo* user = USER();
  if (user == nullptr || IsClosing()) return;
  // A refused collect never calls back: once the link is idle the button works again.
  if (_claiming && (WEB() == nullptr || !WEB()->IsNetConnect())) _claiming = false;
  const int64_t elapsed = Elapsed();
  const int count = user->GetPatrolStack(elapsed);
  const int max = user->GetPatrolMaxStack();
  // The count changes far less often than the frame, so the list is rebuilt here and not on each
  // Update.
  if (count != _tempStackCount) {
    _tempStackCount = count;
    SetRewardUI();
    if (ClaimBtn != nullptr) ClaimBtn->SetDisable(count < 1);
    // The last line of Update stops writing once the count is at the cap, so the final time is
    // written here. With a cap of 8 hours the clock would otherwise stay at about 7:59:59.
    if (count >= max) SetTimeText(user->GetPatrolMaxTime());
  }
  // At the cap the clock stops at the most it can show.
  if (_tempStackCount < max) SetTimeText(elapsed);
}

void Lobby_Battle_Patrol::OnClick_Claim() {
  UserInfo* user = USER();
  WebMng* web = WEB();
  if (user == nullptr || web == nullptr || _claiming || user->GetPatrolReward().empty()) return;
  // Set before the send: if the callback ran at once, setting it afterwards would leave the page
  // marked as claiming.
  _claiming = true;
  const engine::Ref<Lobby_Battle_Patrol> self(this);
  web->SEND_REQ_PATROL_REWARD_DEFAULT([self](int32_t) {
    if (!self) return;
    self->_claiming = false;
    // Read anew before SetUI, which takes the button state from it. Update then finds the same
    // count and does not redraw a second time.
    self->_tempStackCount = self->USER() != nullptr ? self->USER()->GetPatrolStack(self->Elapsed()) : 0;
    self->SetUI();
    if (MainMng* main = self->MAIN()) main->Notices().Check_Alram(EContentType::Patrol);
  });
}

void Lobby_Battle_Patrol::OnClick_FastPatrol() {
  UserInfo* user = USER();
  if (user == nullptr) return;
  ShopBuyInfo& buy = user->GetPatrolBuyInfo();
  if (buy.IsMaxBuy(*user)) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgFastLimit);
    return;
  }
  const engine::Ref<Lobby_Battle_Patrol> self(this);
  // The result is ignored: the row due, its price and the count left are read again whatever came
  // of the buy.
  user->BuyItem(buy, [self](int) {
    if (self && !self->IsClosing()) self->SetUI();
  });
}

void Lobby_Battle_Patrol::OnClick_SilverPackcage() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Battle_Patrol> self(this);
  ui->Set_Popup(PopupName::Lobby_Battle_Premium, [self](int, PopupBase*) {
    if (self && !self->IsClosing()) self->SetUI();
  }, {EContentType::SilverPackage});
}

// Fills one row view for the reward at `offset`. An offset outside the list hides the view, which
// is why a valid one has to show it again.
engine::Object* Lobby_Battle_Patrol::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Info_Item>();
  if (row == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(_rewardList.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  // Copied, and captured by value below, because SetRewardUI replaces _rewardList and a reference
  // into it would dangle by the time the row is tapped.
  const RewardInfo reward = _rewardList[static_cast<std::size_t>(offset)];
  const engine::Ref<Lobby_Battle_Patrol> self(this);
  row->SetData(reward, false, false, [self, reward](const TItemInfoData*) {
    if (self) self->ItemInfoCB(reward);
  });
  return nullptr;
}

void Lobby_Battle_Patrol::ItemInfoCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Battle_Patrol> self(this);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    if (self) GameValue::SourceDefaultCB(result, self.Get());
  }, {reward, false});
}
