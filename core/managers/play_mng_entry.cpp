// The lobby entry's popups: the events placed at the loading, the horde dungeon's automatic
// rewards, the first purchase offer, the time-deal windows (with the limited deal held back while
// the clear side has its turn), the clear-package offer and the clear guide. Each routine decides
// from the player's state and the stored settings whether its window is due, opens it, records
// the showing and waits until it closes.
#include <any>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/values/battle_info.h"
#include "battle/values/reward_values.h"
#include "core/managers/main_mng.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/events/event_popups.h"
#include "ui/lobby/lobby_side_links.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/dungeon_auto_reward.h"
#include "user/records/event_kinds.h"
#include "user/records/u_stage.h"
#include "user/records/u_time_deal_info.h"
#include "user/user_info.h"
#include "user/util/enum_names.h"
#include "user/util/utile_class.h"

namespace {

using Type = PlayMng::ClearPackageRecommendType;

// 24 x 3600 x 1000 milliseconds. The first purchase offer uses it as a rolling span, the clear
// guide as a divisor that numbers the days.
constexpr int64_t kDayMs = 86'400'000;

/// A whole decimal number, or nothing.
std::optional<int64_t> ParseWhole(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops quietly at the first character it cannot use, so the ptr test is what rejects
  // "12ab"; ec covers overflow. Callers treat nothing as "never shown".
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

/// A server time in whole milliseconds; an infinite one as the smallest 64-bit number.
int64_t WholeMs(double ms) {
  // NaN takes this way too: converting a non-finite double to an integer is undefined behaviour.
  if (!std::isfinite(ms)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(ms);
}

int64_t ServerNowMs() {
  const Utile_Class* util = ObjMng::UTILE();
  return util != nullptr ? WholeMs(util->Get_ServerTime_Milli()) : 0;
}

bool TutoPlaying() {
  const TutoCheck* tuto = ObjMng::TUTO();
  return tuto != nullptr && tuto->IsTutoPlay();
}

const char* Flag(bool on) { return on ? "True" : "False"; }
const char* Shows(bool on) { return on ? "띄움" : "안 띄움"; }

// These words become part of the stored keys built by GetClearPackageShowKey, so changing one
// would start its showing counts again from zero.
std::string_view ReasonName(Type type) {
  switch (type) {
    case Type::NewOpen: return "NewOpen";
    case Type::HighStage: return "HighStage";
    case Type::Lose: return "Lose";
    default: return "None";
  }
}

}  // namespace

engine::Settings* PlayMng::Store() const {
  const MainMng* main = MAIN();
  return main != nullptr ? main->GetSettings() : nullptr;
}

// Raises the wait flag at once and returns the closing callback that lowers it. A caller whose
// window fails to open must lower the flag itself, or its WaitUntil never ends. One flag serves
// all the popups here, so they have to run one after another. The callback tests its Ref first, as
// the window may close after this object is gone.
std::function<void(int, PopupBase*)> PlayMng::EndWait() {
  m_Waiting = true;
  const engine::Ref<PlayMng> self(this);
  return [self](int, PopupBase*) {
    if (self) self->m_Waiting = false;
  };
}

void PlayMng::StoreText(const std::string& key, const std::string& value, std::string_view what) {
  engine::Settings* store = Store();
  if (store == nullptr) return;
  store->SetString(key, value);
  // Flushed on each write, so that the showing is still known if the app ends soon after; a
  // failure is only logged and the lobby goes on.
  if (!store->Flush()) engine::Log::Warn("[Lobby] {} is not written", what);
}

void PlayMng::DealLog(const std::string& text) const {
  if (const UserInfo* user = USER()) user->TimeDealLog(text);
  engine::Log::Debug("[TimeDeal] {}", text);
}

// --- Loading events ------------------------------------------------------------------------------

bool PlayMng::IsActive_Event(const std::vector<const SEvent_Base*>& list) {
  if (list.empty()) return false;
  // The first event decides how the whole group is judged. A step package group counts only while
  // one of its packages is active and still has something to receive; other groups need just one
  // active event.
  if (list.front()->Type == EventType::StepPackage) {
    for (const SEvent_Base* e : list) {
      const auto* step = dynamic_cast<const Event_StepPackage*>(e);
      if (step != nullptr && step->IsActive() && !step->IsAllReceived()) return true;
    }
    return false;
  }
  for (const SEvent_Base* e : list)
    if (e->IsActive()) return true;
  return false;
}

// The key is separate for each player and loading group: player 7 with the loading key "A" gives
// "7_EventOpenTime_A".
std::string PlayMng::GetAutoOpenEventKey(const std::vector<const SEvent_Base*>& list) const {
  const UserInfo* user = USER();
  const std::string hud = list.empty() ? std::string() : list.front()->GetHudKey(EventHudPos::Loading);
  return fmt::format("{}_EventOpenTime_{}", user != nullptr ? user->UserNo : 0, hud);
}

bool PlayMng::CanAutoOpenEvent(const std::vector<const SEvent_Base*>& list) const {
  if (list.empty()) return false;
  // Lucky draws skip the stored time and may open on each entry.
  if (list.front()->Type == EventType::LuckyDraw) return true;
  const engine::Settings* store = Store();
  const std::optional<int64_t> last = ParseWhole(store != nullptr ? store->GetString(GetAutoOpenEventKey(list)) : "");
  // A missing or unreadable record counts as never opened, so the group is due.
  if (!last) return true;
  const Utile_Class* util = UTILE();
  const double reset = util != nullptr ? util->Get_ServerResetTime() : 0.0;
  if (!std::isfinite(reset)) return false;
  // With a reset time of 5000, a record of 4000 is due again, while 5000 or 6000 is not.
  return *last < static_cast<int64_t>(reset);
}

void PlayMng::RecordAutoOpenEvent(const std::vector<const SEvent_Base*>& list) {
  if (!list.empty()) StoreText(GetAutoOpenEventKey(list), std::to_string(ServerNowMs()), "the loading events' opening time");
}

// Handles the groups strictly in turn: look up the events, open, wait for the end, record.
// m_OpenedEvents is emptied first and ends up with the first event type of each group that was
// really opened.
engine::Routine PlayMng::OpenLoadingEvents() {
  m_OpenedEvents.clear();
  const UserInfo* user = USER();
  if (user == nullptr) co_return;
  // Groups by the events' loading key, in the order each key first occurs; kept by identity, as
  // an event list read while a screen is open replaces the records.
  std::vector<std::pair<std::string, std::vector<int64_t>>> groups;
  for (const SEvent_Base* e : user->GetPlayEvent(EventHudPos::Loading)) {
    const std::string key = e->GetHudKey(EventHudPos::Loading);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (it == groups.end()) it = groups.insert(groups.end(), {key, {}});
    it->second.push_back(e->EUID);
  }
  for (const auto& group : groups) {
    std::vector<const SEvent_Base*> list;
    // The player and the events are looked up again for each group, since the wait for the
    // previous one may have replaced the records; ids that no longer resolve drop out.
    if (const UserInfo* now = USER())
      for (int64_t euid : group.second)
        if (const SEvent_Base* e = now->GetEvent(euid)) list.push_back(e);
    if (list.empty() || !IsActive_Event(list) || !CanAutoOpenEvent(list)) continue;
    // Type and key are copied before the wait, because the pointers in the list may be stale once
    // it is over.
    const EventType first = list.front()->Type;
    const std::string key = GetAutoOpenEventKey(list);
    // Both fields are set before the call, so a callback that runs inside it is not overwritten
    // and the wait below ends at once.
    m_Waiting = true;
    m_EventEnd = EventType::None;
    const engine::Ref<PlayMng> self(this);
    EventPopups::OnOpenEventAction(EventHudPos::Loading, list, [self](EventType type, int) {
      if (!self) return;
      self->m_EventEnd = type;
      self->m_Waiting = false;
    });
    co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
    // An end of type None writes no time, so the group stays due for the next entry.
    if (m_EventEnd == EventType::None) continue;
    StoreText(key, std::to_string(ServerNowMs()), "the loading events' opening time");
    m_OpenedEvents.push_back(first);
  }
}

// --- Dungeon auto reward -------------------------------------------------------------------------

engine::Routine PlayMng::CheckDungeonAutoReward() {
  // Leaves before the rewards are taken, so during a tutorial they stay in the record.
  if (TutoPlaying()) co_return;
  UserInfo* user = USER();
  if (user == nullptr) co_return;
  auto* dungeon = dynamic_cast<UStage_Dungeon*>(&user->GetStage(EContentType::Stage_Dungeon_Horde));
  if (dungeon == nullptr) co_return;
  // Taken out of the record before the request: shown at most once, even when the request fails.
  const std::vector<RewardInfo> rewards = TakeDungeonAutoReward(*dungeon);
  if (rewards.empty()) co_return;
  if (WebMng* web = WEB()) {
    m_Waiting = true;
    const engine::Ref<PlayMng> self(this);
    // The result code is ignored: the reward list follows whether the item refresh worked or not.
    web->SEND_REQ_ITEM_INFO(0, [self](int32_t) {
      if (self) self->m_Waiting = false;
    });
    co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
  }
  UIMng* ui = POPUP();
  if (ui == nullptr) co_return;
  // Without a window no closing callback can be counted on, so the flag is lowered by hand and the
  // wait below passes straight through.
  if (ui->Set_Popup(PopupName::Result_RewardList, EndWait(), PopupArgs{std::any(RewardRules::Sum(rewards))}) == nullptr) m_Waiting = false;
  co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
}

// --- First purchase ------------------------------------------------------------------------------

std::string PlayMng::GetFirstPayKey() const {
  const UserInfo* user = USER();
  return fmt::format("{}_FirstPayAutoOpenTime", user != nullptr ? user->UserNo : 0);
}

engine::Routine PlayMng::OpenFirstPayPopup() {
  m_FirstPayShown = false;
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  engine::Settings* store = Store();
  if (user == nullptr || td == nullptr || ui == nullptr) co_return;
  // Normal and elite plays count together: 2 normal and 1 elite reach the 3 needed, 1 and 1 do
  // not.
  const int32_t plays = user->GetStage(EContentType::Stage_Normal).GetTotalPlayCnt() +
                        user->GetStage(EContentType::Stage_Elite).GetTotalPlayCnt();
  if (plays < 3) co_return;
  if (user->GetBuyInfo(static_cast<int32_t>(EShopIdx::FirstPay)).IsSoldOut(*user)) co_return;
  const int64_t now = ServerNowMs();
  const std::optional<int64_t> last = ParseWhole(store != nullptr ? store->GetString(GetFirstPayKey()) : "");
  // A rolling span, not a calendar day: an offer shown at 10:00 is due again from 10:00 the next
  // day. Without a readable record it is due at once.
  if (last && now - *last < kDayMs) co_return;
  const TShopInfoData* row = td->GetShopInfo(EShopIdx::FirstPay);
  if (ui->Set_MsgBox(PopupName::Msg_Lobby_FirstPay, EndWait(), {row}) == nullptr) {
    // No box, no showing: the offer stays due for a later entry.
    m_Waiting = false;
    co_return;
  }
  // Recorded on opening rather than on closing, so leaving the app with the box still open counts
  // as a showing.
  StoreText(GetFirstPayKey(), std::to_string(now), "the first purchase offer's time");
  m_FirstPayShown = true;
  co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
}

// --- Time deals ----------------------------------------------------------------------------------

bool PlayMng::IsTimeDealGroupOpen(EShopCondGroup group) const {
  const UserInfo* user = USER();
  const std::vector<UTimeDealInfo*>* deals = user != nullptr ? user->GetTimeDeals(group) : nullptr;
  if (deals == nullptr) return false;
  for (const UTimeDealInfo* deal : *deals)
    if (deal != nullptr && deal->IsActive(*user)) return true;
  return false;
}

engine::Routine PlayMng::OpenTimeDealPopup(EContentType content) {
  // The links object lives in the coroutine frame and so stays alive until the window has closed.
  LobbySideLinks links;
  if (links.OpenTimeDealPopup(content, EndWait()) == nullptr) {
    m_Waiting = false;
    DealLog(fmt::format("로비 팝업 : {} 창을 열 수 없음 (판매 중인 상품 없음)", EnumToName(content)));
    co_return;
  }
  co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
}

// Clears the deferral before opening, then marks the limited window's turn as used. The mark is
// set even if nothing could open, so OpenTimeDealDeferPopup does not try again in the same entry.
engine::Routine PlayMng::OpenTimeDealLimitPopup() {
  if (UserInfo* user = USER()) user->SetTimeDealDefer(false);
  co_await OpenTimeDealPopup(EContentType::LimitPackage);
  m_TimeDealLimitShown = true;
}

// Runs the refine, limited and equipment turns in that order. Call it before
// OpenTimeDealDeferPopup and CheckClearGuide, which read the flags set here; they are set ahead of
// the early exits so that no value from the previous entry is left over.
engine::Routine PlayMng::OpenTimeDealPopups(bool firstLobby, bool isFirstPopup, ClearPackageRecommendType clearType) {
  m_TimeDealLimitShown = false;
  m_TimeDealRefineOnly = firstLobby && !isFirstPopup;
  const bool tuto = TutoPlaying();
  const bool backFromDungeon = IsBackFromDungeon();
  if (tuto || backFromDungeon) {
    DealLog(fmt::format("로비 팝업 : 모두 건너뜀 (튜토리얼 {} · 던전 뒤 {})", Flag(tuto), Flag(backFromDungeon)));
    co_return;
  }
  UserInfo* user = USER();
  if (user == nullptr) co_return;
  // The refine offer.
  const bool newRefine = user->HasNewTimeDeal({EShopCondGroup::Refine, EShopCondGroup::RefineSpecial});
  // A break deal, whether new or still on sale, keeps the refine offer back.
  const bool breakOpen = user->HasNewTimeDeal({EShopCondGroup::Break}) || IsTimeDealGroupOpen(EShopCondGroup::Break);
  const bool showRefine = newRefine && !breakOpen;
  DealLog(fmt::format("로비 팝업 4 정련 : 새 상품 {} · 돌파 열림 {} → {}", Flag(newRefine), Flag(breakOpen), Shows(showRefine)));
  if (showRefine) {
    // The refine turn opens the same window as the limited deal, so a pending deferral is settled
    // with it.
    user->SetTimeDealDefer(false);
    co_await OpenTimeDealPopup(EContentType::LimitPackage);
    m_TimeDealLimitShown = true;
  }
  if (m_TimeDealRefineOnly) {
    DealLog("로비 팝업 : 앱을 켠 뒤 첫 진입인데 첫 접속 창이 안 떠서 정련만 보고 끝");
    co_return;
  }
  // The limited deal, held back while the clear side has its turn.
  if (m_TimeDealLimitShown) {
    // The player is fetched again here because the refine window may have been awaited in between.
    DealLog("로비 팝업 6 한정 : 정련 차례에 같은 창을 띄워서 건너뜀");
  } else if ((user = USER()) != nullptr) {
    const bool newLimited = user->HasNewTimeDeal({EShopCondGroup::Limited});
    // A NewOpen offer does not count as the clear side's turn; only the guide, HighStage and Lose
    // hold the limited deal back.
    const bool clearTurn = WillShowClearGuide() || clearType == Type::HighStage || clearType == Type::Lose;
    const bool deferred = user->IsTimeDealDefer();
    const bool lostLast = user->TimeDealLastStageLose;
    const std::string head = fmt::format("로비 팝업 6 한정 : 새 상품 {} · 미룸 {} · 클리어 쪽 차례 {} · 직전 판 패배 {}",
                                         Flag(newLimited), Flag(deferred), Flag(clearTurn), Flag(lostLast));
    // A deferred deal returns here only after a lost stage with the clear side idle. Example: a
    // new deal meets a Lose offer and is deferred; on a later entry after another loss, with no
    // guide or such offer due, it opens. After a win it stays deferred.
    if (deferred && newLimited && lostLast && !clearTurn) {
      DealLog(head + " → 미룬 창 띄움");
      co_await OpenTimeDealLimitPopup();
    } else if (deferred && newLimited) {
      DealLog(head + " → 계속 미룸 (공략 안내 앞에서 다시 봄)");
    } else if (deferred) {
      DealLog(head + " → 미룬 새 상품이 없어져 미룸 지움");
      user->SetTimeDealDefer(false);
    } else if (newLimited && !clearTurn) {
      DealLog(head + " → 띄움");
      co_await OpenTimeDealLimitPopup();
    } else if (newLimited) {
      DealLog(head + " → 미룸");
      // OpenTimeDealDeferPopup can still show the deal later in this same entry.
      user->SetTimeDealDefer(true);
    } else {
      DealLog(head + " → 안 띄움");
    }
  }
  // The equipment deal's first showing.
  user = USER();
  if (user == nullptr) co_return;
  const bool firstEquip = user->IsTimeDealEquipFirstPopup();
  DealLog(fmt::format("로비 팝업 7 장비 : 첫 팝업 차례 {} (판매 중 {}) → {}", Flag(firstEquip),
                      Flag(user->IsTimeDealBtnActive(EContentType::EquipPackage)), Shows(firstEquip)));
  if (firstEquip) co_await OpenTimeDealPopup(EContentType::EquipPackage);
}

// Second chance for a deferred limited deal. It is passed over if the window already had its turn,
// if any clear-package offer was chosen, NewOpen included, or if the entry was limited to the
// refine turn. In these cases the deferral itself is left standing.
engine::Routine PlayMng::OpenTimeDealDeferPopup(ClearPackageRecommendType clearType) {
  const UserInfo* user = USER();
  if (user == nullptr || TutoPlaying() || IsBackFromDungeon() || m_TimeDealLimitShown || !user->IsTimeDealDefer())
    co_return;
  if (clearType != Type::None) {
    DealLog(fmt::format("로비 팝업 (공략 안내 앞) : 클리어 패키지 권유({})가 떠서 미룬 한정 창 안 띄움", ReasonName(clearType)));
    co_return;
  }
  if (m_TimeDealRefineOnly) {
    DealLog("로비 팝업 (공략 안내 앞) : 앱을 켠 뒤 첫 진입이라 미룬 한정 창 안 띄움");
    co_return;
  }
  if (user->HasNewTimeDeal({EShopCondGroup::Limited})) {
    DealLog("로비 팝업 (공략 안내 앞) : 미룬 한정 창 띄움");
    co_await OpenTimeDealLimitPopup();
  } else {
    DealLog("로비 팝업 (공략 안내 앞) : 미룸은 있지만 새 한정 상품이 없어 안 띄움");
  }
}

// --- Clear guide ---------------------------------------------------------------------------------

std::string PlayMng::GuideTimeKey() const {
  const UserInfo* user = USER();
  return fmt::format("{}_{}", user != nullptr ? user->UserNo : 0, BattleInfo::REMAIN_GUIDE_TIME);
}

int64_t PlayMng::GetGuideShowTime() const {
  const engine::Settings* store = Store();
  // Zero stands for never shown, and unreadable text falls back to it as well.
  return ParseWhole(store != nullptr ? store->GetString(GuideTimeKey(), "0") : "0").value_or(0);
}

void PlayMng::SaveGuideShowTime(int64_t time) { StoreText(GuideTimeKey(), std::to_string(time), "the clear guide's time"); }

bool PlayMng::IsGuideShowToday() const {
  const int64_t shown = GetGuideShowTime();
  // Whole days are compared, not 24 hours: a showing at 100,000,000 is day 1, and at 172,800,000
  // day 2 begins and the guide may return. The test for above zero keeps "never shown" from
  // matching day 0.
  return shown > 0 && shown / kDayMs == ServerNowMs() / kDayMs;
}

// Shared by the time deals, which step aside for the guide, and by CheckClearGuide, which opens
// it, so both judge by the same conditions.
bool PlayMng::WillShowClearGuide() const {
  const BattleInfo* info = BATTLEINFO();
  return info != nullptr && info->GuideStackCnt >= 2 && !TutoPlaying() && !IsGuideShowToday();
}

engine::Routine PlayMng::CheckClearGuide() {
  if (IsBackFromDungeon() || !WillShowClearGuide() || m_TimeDealRefineOnly) co_return;
  UIMng* ui = POPUP();
  if (ui == nullptr || ui->Set_MsgBox(PopupName::Msg_ClearGuide, EndWait()) == nullptr) {
    m_Waiting = false;
    co_return;
  }
  // Time and counter change only once the box exists, so a failed opening leaves the guide due.
  // After a showing the counter has to reach 2 again.
  SaveGuideShowTime(ServerNowMs());
  if (BattleInfo* info = BATTLEINFO()) info->GuideStackCnt = 0;
  co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
}

// --- Clear-package offer -------------------------------------------------------------------------

std::string PlayMng::GetClearPackageShowKey(int32_t shopIdx, ClearPackageRecommendType type) const {
  const UserInfo* user = USER();
  // Player 7, reason NewOpen and shop index 12 give "7_ClearPkg_NewOpen12", so each reason keeps
  // its own count per package.
  return fmt::format("{}_ClearPkg_{}{}", user != nullptr ? user->UserNo : 0, ReasonName(type), shopIdx);
}

int32_t PlayMng::GetClearPackageShowCount(int32_t shopIdx, ClearPackageRecommendType type) const {
  const engine::Settings* store = Store();
  return store != nullptr ? store->GetInt(GetClearPackageShowKey(shopIdx, type), 0) : 0;
}

void PlayMng::RecordClearPackageShown(int32_t shopIdx, ClearPackageRecommendType type) {
  engine::Settings* store = Store();
  if (store == nullptr) return;
  store->SetInt(GetClearPackageShowKey(shopIdx, type), GetClearPackageShowCount(shopIdx, type) + 1);
  if (!store->Flush()) engine::Log::Warn("[Lobby] the clear package's showing is not written");
}

// Picks the best package for one reason among those that are open, not sold out and within the
// player's cleared normal stage. Null means there is nothing to offer.
const TShopInfoData* PlayMng::GetClearPackageTarget(ClearPackageRecommendType type) const {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || type == Type::None) return nullptr;
  const int32_t stageNo = user->GetStage(EContentType::Stage_Normal).GetClearStageNo();
  const TShopInfoData* best = nullptr;
  for (const TShopInfoData* row : td->GetShopGroupInfos(EShopGroupType::Clear_Pkg)) {
    if (row == nullptr) continue;
    const int32_t need = row->m_Values[0];
    if (need > stageNo || !user->IsOpen_ShopItem(*row) || user->GetBuyInfo(row->m_Idx).IsSoldOut(*user)) continue;
    // HighStage needs a package of stage 60 or more that lies at least 10 stages behind: for need
    // 60, cleared stage 70 passes and 69 fails. It is offered once per package; Lose has no such
    // limit.
    if (type == Type::HighStage &&
        (need < 60 || stageNo - need < 10 || GetClearPackageShowCount(row->m_Idx, Type::HighStage) > 0))
      continue;
    if (type == Type::NewOpen && GetClearPackageShowCount(row->m_Idx, Type::NewOpen) > 0) continue;
    // The highest required stage wins, then the lower sorting order, then the lower index, so the
    // choice does not depend on the order of the table rows.
    const bool better = best == nullptr || need > best->m_Values[0] ||
                        (need == best->m_Values[0] && (row->m_SortingOrder < best->m_SortingOrder ||
                                                       (row->m_SortingOrder == best->m_SortingOrder && row->m_Idx < best->m_Idx)));
    if (better) best = row;
  }
  return best;
}

// Chooses the offer that OpenClearPackagePopup shows later and returns its reason. NewOpen comes
// first, so HighStage gets its turn only when each eligible package has already had its NewOpen
// showing; Lose is the last resort.
PlayMng::ClearPackageRecommendType PlayMng::SetClearPackageData(bool firstLobby, bool isFirstPopup) {
  clearPkgData = nullptr;
  ClearPkg_CurType = Type::None;
  // The first entry of an app run without a first-access window leaves the pending chance alone.
  if (firstLobby && !isFirstPopup) return ClearPkg_CurType;
  UserInfo* user = USER();
  // The chance is consumed before the reasons are tried, so it is spent even when NewOpen or
  // HighStage wins. Without a player, -1 rules Lose out.
  const int chance = user != nullptr ? user->ConsumeClearPackageLoseChance() : -1;
  Type type = Type::NewOpen;
  const TShopInfoData* target = GetClearPackageTarget(Type::NewOpen);
  if (target == nullptr) {
    type = Type::HighStage;
    target = GetClearPackageTarget(Type::HighStage);
  }
  if (target == nullptr && chance > 0) {
    type = Type::Lose;
    target = GetClearPackageTarget(Type::Lose);
    if (target != nullptr && chance <= 99) {
      Utile_Class* util = UTILE();
      const int draw = util != nullptr ? util->Get_Random(0, 100) : 0;
      // With a chance of 30, a draw of 29 keeps the offer and 30 drops it. A chance of 100 or more
      // skips the draw, and without utilities the draw is 0, which keeps the offer.
      if (draw >= chance) target = nullptr;
    }
  }
  clearPkgData = target;
  // Reason and package are set together: a dropped target also resets the reason to None.
  ClearPkg_CurType = target != nullptr ? type : Type::None;
  return ClearPkg_CurType;
}

engine::Routine PlayMng::OpenClearPackagePopup() {
  if (ClearPkg_CurType == Type::None || clearPkgData == nullptr) co_return;
  UIMng* ui = POPUP();
  if (ui == nullptr || ui->Set_Popup(PopupName::Shop_Package_ClearPkg, EndWait(), {clearPkgData}) == nullptr) {
    m_Waiting = false;
    co_return;
  }
  // Lose showings are not counted, as GetClearPackageTarget never looks at a count for them. The
  // others are recorded once the window is open, which stops the same offer from returning.
  if (ClearPkg_CurType != Type::Lose) RecordClearPackageShown(clearPkgData->m_Idx, ClearPkg_CurType);
  co_await engine::WaitUntil{[w = &m_Waiting] { return !*w; }};
}
