/*
 * Drives the horde dungeon's page: the viewed theme with its boss, reward track and countdown, and
 * the ways into battle, ranking, pass and boxes. SetUI redraws from the user's dungeon record and
 * _viewTheme, and most replies and closing boxes come back to it. Update keeps the clock texts
 * going and asks the server again when the daily reset moves. OnClick_Challenge chooses between
 * returning to today's theme, taking rewards, buying tries and StartRun. _sending is shared by the
 * reward and start requests, so one holds off the other until its reply.
 */
#include "ui/dungeon/lobby_dungeon_horde.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "battle/values/battle_info.h"
#include "battle/values/game_value.h"
#include "core/battle/battle_setup_from_user.h"
#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/dungeon_tables.h"
#include "tables/enemy_tables.h"
#include "tables/game_value_luckydraw.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/dungeon/lobby_dungeon.h"
#include "ui/items/item_info.h"
#include "ui/items/item_skin_cards.h"
#include "ui/lobby/main_play.h"
#include "user/records/event_kinds.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kHourMs = 3'600'000;
/// Stage-start refusals after which the dungeon's state is read again.
constexpr int32_t kRefreshCodes[] = {15466491, 15466492, 15466493};

void SetText(engine::ui::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

// Pads for the clock texts: 7 gives "07". The callers pass remainders of 60, which fit the buffer.
std::string TwoDigits(int64_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

/// The running season pass of the dungeon, or none.
SEvent_Base* DungeonPass(const UserInfo& user) {
  // The first season pass whose UI key matches wins; other passes in the same list are passed
  // over.
  for (SEvent_Base* e : user.GetPlayEvent(EventType::SeasonPass))
    if (e != nullptr && e->GetUIKey() == GameValue::DUNGEON_PASS_UIKEY) return e;
  return nullptr;
}

// Does nothing when no pass is running, so it can end the chain of reads in OnClick_Pass without a
// further test. Closing the pass popup redraws the page, which brings the pass button's mark up to
// date.
void OpenDungeonPass(const engine::Ref<Lobby_Dungeon_Horde>& self) {
  UserInfo* user = ManagerLocator::USER();
  UIMng* ui = ManagerLocator::POPUP();
  if (!self || user == nullptr || ui == nullptr || DungeonPass(*user) == nullptr) return;
  ui->Set_Popup(PopupName::Lobby_Battle_SeasonPass, [self](int, PopupBase*) {
    if (self) self->SetUI();
  }, {user->GetPlayEvent(EventType::SeasonPass), std::string(GameValue::DUNGEON_PASS_UIKEY)});
}

/// Whether slot `i` of a theme record was taken (a short or missing record: not taken).
bool Taken(const UStage_DungeonRecord* record, std::size_t i) {
  return record != nullptr && i < record->RewardStates.size() && record->RewardStates[i];
}

}  // namespace

// The user number leads the key, so accounts sharing one settings store keep separate times.
std::string Lobby_Dungeon_Horde::BuffOpenKey(int64_t userNo) {
  return std::to_string(userNo) + "_" + BUFF_OPEN_TIME_KEY;
}

// Time until theme `view` opens when `theme` is today's and the themes take turns by day. With
// four themes, view 1 and theme 3, the difference -2 wraps to 2 days; if `now` is 5 hours past
// `resetMs`, the result is 48 - 5 = 43 hours. The second remainder is needed because C++ keeps the
// sign of a negative one.
int64_t Lobby_Dungeon_Horde::ThemeOpenIn(int view, int theme, int themeCnt, int64_t resetMs, int64_t now) {
  if (themeCnt <= 0) return 0;
  const int k = ((view - theme) % themeCnt + themeCnt) % themeCnt;
  return static_cast<int64_t>(k) * kDayMs + resetMs - now;
}

UStage_Dungeon* Lobby_Dungeon_Horde::Stage() const {
  UserInfo* user = USER();
  return user != nullptr ? &user->GetDungeonStage() : nullptr;
}

int64_t Lobby_Dungeon_Horde::Now() const {
  const Utile_Class* utile = UTILE();
  return utile != nullptr ? static_cast<int64_t>(utile->Get_ServerTime_Milli()) : 0;
}

int64_t Lobby_Dungeon_Horde::TodayReset() const {
  const Utile_Class* utile = UTILE();
  return utile != nullptr ? static_cast<int64_t>(utile->Get_ServerResetTime(-1)) : 0;
}

bool Lobby_Dungeon_Horde::IsCurrent() const {
  const UStage_Dungeon* stage = Stage();
  return stage != nullptr && _viewTheme == stage->Theme;
}

void Lobby_Dungeon_Horde::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const UStage_Dungeon* stage = Stage();
  // Themes count from 1, so a record without a theme yet is shown as theme 1.
  _viewTheme = stage != nullptr ? std::max(stage->Theme, 1) : 1;
  const TDungeonInfoData* data = stage != nullptr ? stage->TData() : nullptr;
  _settleTime.Type = ETimeInitType::DayOfWeek;
  _settleTime.Value = data != nullptr ? data->SettleWeekday : 0;
  // Update takes any difference from this value for a new day and sends a read, so it is set
  // before the base step. CheckBuffPopup measures the last opening against it too.
  _resetTime = TodayReset();
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (stage == nullptr) return;
  // With no season reward waiting the buff box can come at once; otherwise it has to follow the
  // reward popup, through the routine started below.
  if (!stage->IsSeasonReward) {
    CheckBuffPopup();
    return;
  }
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  if (UIMng* ui = POPUP()) {
    // Typed as std::function before it goes into the arguments: an any_cast finds only the exact
    // stored type, and a bare lambda has a type of its own.
    std::function<void()> onRank = [self] {
      if (self) self->OnClick_Rank();
    };
    ui->Set_Popup(PopupName::Lobby_Dungeon_SeasonReward, [self](int, PopupBase*) {
      if (!self) return;
      self->SetUI();
      self->StartRoutine(self->IE_CheckBuffPopup());
    }, {onRank});
  }
}

engine::Routine Lobby_Dungeon_Horde::IE_CheckBuffPopup() {
  // The season's rewards are shown first; the buff box waits for their list to close.
  while (true) {
    // Looks once a frame. If the list was not opened at all, the loop ends on its first pass.
    UIMng* ui = POPUP();
    if (ui == nullptr || !ui->IS_PopupUI(PopupName::Result_RewardList)) break;
    co_await engine::NextFrame{};
  }
  // The page may have begun to close during the wait; CheckBuffPopup tests for that itself.
  CheckBuffPopup();
}

// Opens the buff box by itself at most once per daily reset, and not while the season is being
// settled. The last opening is kept in the settings, so the rule also holds after the page is made
// anew.
void Lobby_Dungeon_Horde::CheckBuffPopup() {
  const UStage_Dungeon* stage = Stage();
  UserInfo* user = USER();
  MainMng* main = MAIN();
  engine::Settings* settings = main != nullptr ? main->GetSettings() : nullptr;
  if (stage == nullptr || user == nullptr || settings == nullptr || stage->IsSettle || IsClosing()) return;
  const std::string key = BuffOpenKey(user->UserNo);
  const std::string stored = settings->GetString(key, "");
  int64_t opened = 0;
  const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), opened);
  // The whole text must be a number. An empty, damaged or overflowing entry counts as not opened
  // yet. With a reset at 1000, a stored 1500 ends here, while 900 belongs to an earlier day and
  // lets the box open.
  if (ec == std::errc{} && end == stored.data() + stored.size() && !stored.empty() && opened >= _resetTime) return;
  // Stored before the box is shown, so however the box ends, this day's opening is already
  // counted.
  settings->SetString(key, std::to_string(Now()));
  settings->Flush();
  OnClick_Buff();
}

void Lobby_Dungeon_Horde::OnClick_Buff() {
  const UStage_Dungeon* stage = Stage();
  UIMng* ui = POPUP();
  if (stage == nullptr || ui == nullptr) return;
  if (stage->IsSettle) {
    ui->Set_MsgBox(PopupName::Msg_Notice, kMsgSettling);
    return;
  }
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_Dungeon_Buff, [self](int, PopupBase*) {
    if (self) self->SetUI();
  });
}

// Scales the figure to the holder's height, centres it and puts its lowest point on the bottom
// edge. With bounds 800 high, a mesh scale of 0.5 and a holder of 200, s is 200 / 400 = 0.5; a
// lower edge at -40 then lifts the figure by 0.5 * 40 * 0.5 = 10. False means it could not be
// fitted, and the caller must not show it.
bool Lobby_Dungeon_Horde::FitUnit(engine::anim::SkeletonGraphic& graphic, engine::ui::RectTransform& rt, float holderHeight) {
  if (!graphic.IsValid() || graphic.meshScale <= 0.0f) return false;
  // Anchor on the middle of the bottom edge: the offsets worked out below are measured from that
  // point.
  rt.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rt.GetObject()->SetLocalScale({1.0f, 1.0f, 1.0f});
  rt.SetAnchoredPosition({0.0f, 0.0f});
  const engine::anim::Bounds b = graphic.GetSkeletonBounds();
  // A skeleton without height would make the scale a division by zero.
  if (b.height <= 0.0f) return false;
  const float s = holderHeight / (b.height * graphic.meshScale);
  rt.GetObject()->SetLocalScale({s, s, 1.0f});
  rt.SetAnchoredPosition({-s * (b.x + b.width * 0.5f) * graphic.meshScale, -s * b.y * graphic.meshScale});
  return true;
}

// Shows the first enemy of Boss grade in the stage: name, still picture and, where it can be made,
// an animated figure. _bossGraphic is set only when the figure was fitted, and SetUI reads it to
// choose between figure and picture.
void Lobby_Dungeon_Horde::SetBoss(const TStageInfoData* stage) {
  const ToolData* td = TDATA();
  const TEnemyInfoData* boss = nullptr;
  if (stage != nullptr && td != nullptr) {
    for (const int idx : stage->Enemys) {
      const TEnemyInfoData* e = td->Get_TEnemyInfo(idx);
      if (e != nullptr && e->Grade == EEnemyGrade::Boss) {
        boss = e;
        break;
      }
    }
  }
  SetText(BossName, boss != nullptr && td != nullptr ? boss->GetName(*td) : std::string{});
  // -1 stands for no boss, so that case is compared and remembered like a real index.
  const int idx = boss != nullptr ? boss->Idx : -1;
  // The still picture is the boss's portrait; without a boss the layout's own stays.
  if (BossImg != nullptr && boss != nullptr) BossImg->sprite = "UI/Enemy/" + std::to_string(idx) + "_Enemy";
  // SetUI calls this on each redraw; for the same boss the figure stays and its animation runs on.
  if (idx == _bossIdx) return;
  // Noted before the figure is made, so a figure that fails is not tried again until a different
  // boss index has been shown.
  _bossIdx = idx;
  // The graphic belongs to a child that is about to be destroyed, so the pointer goes first.
  _bossGraphic = nullptr;
  if (BossAnim == nullptr) return;
  BossAnim->DestroyChildren();
  if (boss == nullptr) return;
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  LobbyAnimationLibrary();  // the figure's skeleton loads from it as the figure is made
  const std::string path = "Item/Boss/Item_Boss_" + std::to_string(idx);
  std::shared_ptr<const engine::Template> tpl = templates != nullptr ? templates->Get(path) : nullptr;
  engine::Object* figure = tpl != nullptr ? templates->Instantiate(*tpl, BossAnim) : nullptr;
  if (figure == nullptr) return;
  auto* graphic = figure->GetComponentInChildren<engine::anim::SkeletonGraphic>();
  auto* rt = figure->GetComponent<engine::ui::RectTransform>();
  const auto* holder = BossAnim->GetComponent<engine::ui::RectTransform>();
  if (graphic != nullptr && rt != nullptr && holder != nullptr && graphic->IsValid() &&
      FitUnit(*graphic, *rt, holder->Size().y)) {
    graphic->SetTimeScale(1.0f);
    graphic->SetLoopingAnimation("idle");
    _bossGraphic = graphic;
    return;
  }
  // A figure without an animation to fit leaves the still picture.
  figure->Destroy();
}

void Lobby_Dungeon_Horde::SetUI() {
  UStage_Dungeon* stage = Stage();
  const ToolData* td = TDATA();
  const TDungeonInfoData* data = stage != nullptr ? stage->TData() : nullptr;
  if (stage == nullptr || td == nullptr || data == nullptr) {
    PopupBase::SetUI();
    return;
  }
  if (FullBG != nullptr && TopBG != nullptr) {
    const auto* page = GetObject()->GetComponent<engine::ui::RectTransform>();
    const auto* top = TopBG->GetComponent<engine::ui::RectTransform>();
    // The wide background shows only when the page is broader than the top picture. The half unit
    // absorbs rounding: against a width of 1080, a page of 1080.3 keeps it hidden and one of 1200
    // shows it.
    FullBG->SetActive(page != nullptr && top != nullptr && page->Size().x > top->Size().x + 0.5f);
  }
  const TStageInfoData* theme = stage->GetThemeStage(_viewTheme);
  const UStage_DungeonRecord* record = theme != nullptr ? stage->GetRecord(theme->Idx) : nullptr;
  const bool current = IsCurrent();
  // Must come before the picture and tint below, which depend on the _bossGraphic it leaves.
  SetBoss(theme);
  SetText(ThemeLabel, theme != nullptr ? theme->GetName(*td) : std::string{});
  const engine::ui::Color tint = current ? engine::ui::Color::White() : kCloseThemeColor;
  if (BossImg != nullptr) {
    ItemLook::Show(BossImg->GetObject(), _bossGraphic == nullptr);
    BossImg->color = tint;
  }
  if (_bossGraphic != nullptr) _bossGraphic->SetColor({tint.r, tint.g, tint.b, tint.a});
  if (OpenTime != nullptr) ItemLook::Show(OpenTime->GetObject(), !current);
  if (BestScore != nullptr) {
    ItemLook::Show(BestScore->GetObject(), current);
    BestScore->text = td->GetString(kUiBestScore, {Utile_Class::CommaValue(record != nullptr ? record->BestScore : int64_t{0})});
  }
  // Levels are stored from 0 and themes count from 1: theme 1 reads entry 0. A theme beyond the
  // list shows level 0.
  const std::size_t t = static_cast<std::size_t>(std::max(_viewTheme - 1, 0));
  const int level = t < stage->Levels.size() ? stage->Levels[t] : 0;
  // Slot 9 is the clear reward. While it is earned but not taken and the level is below the cap,
  // the label shows the coming step, such as 3 to 4.
  if (record != nullptr && record->ClearOpen && !Taken(record, 9) && level < data->LevelCnt) {
    SetText(Level, std::to_string(level) + " \xE2\x96\xB6\xE2\x96\xB6 " + std::to_string(level + 1));
  } else {
    SetText(Level, td->GetString(kUiLevel, {level}));
  }
  // The label follows the same order of tests as OnClick_Challenge, so change both together; the
  // label does not tell when a press will lead to buying tries.
  if (ChallengeBtn != nullptr)
    ChallengeBtn->SetLabel(td->GetString(!current ? kUiToToday : (stage->IsCanReward() ? kUiTakeReward : kUiChallenge)));
  if (CountBtn != nullptr) {
    ItemLook::Show(CountBtn->GetObject(), current);
    CountBtn->SetLabel(std::to_string(stage->GetRemainCnt()) + "/" + std::to_string(data->DailyCnt));
  }
  // The track: each slot stands for two levels of the theme's stage.
  const auto* lists = theme != nullptr ? td->Get_TDungeonRewards(theme->Idx) : nullptr;
  // Sized in full before any icon is bound, because the icons are handed addresses of its entries.
  // Growing it afterwards could move them.
  _shown.assign(10, RewardInfo{});
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  const auto bind = [&](Item_Item_Icon* icon, std::size_t i) {
    if (icon == nullptr) return;
    const bool has = lists != nullptr && !(*lists)[i].empty();
    ItemLook::Show(icon->GetObject(), has);
    if (!has) return;
    // Only the first reward of a slot's list is shown; a slot with an empty list is hidden.
    _shown[i] = (*lists)[i].front();
    icon->SetData(&_shown[i], true, Item_Item_Icon::CntFormat::X, [self](const RewardInfo& reward) {
      if (self) self->ItemInfoCB(reward);
    });
  };
  const int maxLv = record != nullptr ? record->MaxLV : 0;
  for (std::size_t i = 0; i < Slots.size() && i < 9; ++i) {
    Item_Dungeon_RewardSlot* slot = Slots[i];
    if (slot == nullptr) continue;
    bind(slot->Item, i);
    // Slot i fills over levels 2i + 1 and 2i + 2. A best level of 5 gives slots 0 and 1 full bars,
    // slot 2 (5 - 4) * 0.5 = 0.5, and the later slots 0 after clamping.
    if (slot->Bar != nullptr) slot->Bar->SetAmount(std::clamp((maxLv - 2.0f * static_cast<float>(i)) * 0.5f, 0.0f, 1.0f));
    ItemLook::Show(slot->Check, Taken(record, i));
  }
  bind(ClearItem, 9);
  ItemLook::Show(ClearCheck, Taken(record, 9));
  if (BuffBtn != nullptr) {
    UserInfo* user = USER();
    // Marked while the advert refresh of the buffs has not reached its purchase limit.
    BuffBtn->ActiveAlram(user != nullptr && !user->GetBuyInfo(static_cast<int32_t>(EShopIdx::Dungeon_BuffRefresh_ADs)).IsMaxBuy(*user));
  }
  if (TierBtn != nullptr) {
    // The tier names follow one another in the text table, so the tier is added to the first id.
    TierBtn->SetLabel(td->GetString(kUiTierName + stage->Tier));
    if (TierBtn->Icon != nullptr) TierBtn->Icon->sprite = GameValue::GetDungeonTierIcon(stage->Tier);
  }
  if (PassBtn != nullptr) {
    const UserInfo* user = USER();
    const SEvent_Base* pass = user != nullptr ? DungeonPass(*user) : nullptr;
    PassBtn->ActiveAlram(pass != nullptr && pass->IsAlram());
  }
  // Makes Update write its texts even within the same second; without it a newly chosen theme
  // could show the opening time of the last one.
  _remainSec = -1;
  Update();
  PopupBase::SetUI();
}

void Lobby_Dungeon_Horde::Update() {
  UStage_Dungeon* stage = Stage();
  const ToolData* td = TDATA();
  if (stage == nullptr || td == nullptr) return;
  const int64_t now = Now();
  const Utile_Class* utile = UTILE();
  const int64_t resetMs = utile != nullptr ? utile->Get_ResetTIme_Millisec() : 0;
  const int64_t seconds = _settleTime.GetRemainingTime(now, 1, now, resetMs) / 1000;
  // The rest runs once per change of the shown second, not on each frame, and that includes the
  // test for a new day.
  if (seconds == _remainSec) return;
  _remainSec = seconds;
  // Hours are not cut at a day: 93784 seconds show as 26, "03" and "04".
  SetText(Timer, td->GetString(kUiTimer, {seconds / 3600, TwoDigits(seconds / 60 % 60), TwoDigits(seconds % 60)}));
  const int64_t reset = TodayReset();
  if (!IsCurrent()) {
    const TDungeonInfoData* data = stage->TData();
    const int64_t t = ThemeOpenIn(_viewTheme, stage->Theme, data != nullptr ? data->ThemeCnt : 0, reset, now);
    // Split into whole days and the hours left over: 43 hours show as 1 and 19.
    SetText(OpenTime, td->GetString(kUiOpenTime, {t / kDayMs, t % kDayMs / kHourMs}));
  }
  if (reset != _resetTime) {
    // A new day began: today's theme and tries come from the server again.
    _resetTime = reset;
    // The new reset time is already stored, so the ticks before the reply send no further reads.
    ReadAgain(true);
  }
}

// Reads the dungeon's state and redraws whatever the reply code, so a failed read shows the record
// as it stands. `toToday` also moves the view to today's theme; without it the viewed theme stays.
void Lobby_Dungeon_Horde::ReadAgain(bool toToday) {
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  web->SEND_REQ_DUNGEON_INFO([self, toToday](int32_t) {
    if (!self || self->IsClosing()) return;
    if (toToday)
      if (const UStage_Dungeon* stage = self->Stage()) self->_viewTheme = std::max(stage->Theme, 1);
    self->SetUI();
  }, true);
}

void Lobby_Dungeon_Horde::ItemInfoCB(const RewardInfo& reward) {
  const UStage_Dungeon* stage = Stage();
  // While rewards wait on today's theme, a press on an icon collects them instead of opening the
  // item's box.
  if (stage != nullptr && IsCurrent() && stage->IsCanReward()) {
    OnClick_Challenge();
    return;
  }
  OpenDungeonItemInfo(*this, reward);
}

void Lobby_Dungeon_Horde::OnClick_Challenge() {
  UStage_Dungeon* stage = Stage();
  WebMng* web = WEB();
  if (stage == nullptr || web == nullptr || _sending || IsClosing()) return;
  // On another theme the press only returns to today's; no request is sent.
  if (!IsCurrent()) {
    _viewTheme = std::max(stage->Theme, 1);
    SetUI();
    return;
  }
  if (stage->IsCanReward()) {
    _sending = true;
    const engine::Ref<Lobby_Dungeon_Horde> self(this);
    web->SEND_REQ_DUNGEON_SLOTREWARD([self](int32_t) {
      if (!self) return;
      // Released before the redraw and also when the page is closing; the reply code is not looked
      // at.
      self->_sending = false;
      if (!self->IsClosing()) self->SetUI();
    });
    return;
  }
  // Reached only with no reward waiting, so earned rewards are taken before more tries are
  // offered.
  if (stage->GetRemainCnt() <= 0) {
    OnClick_BuyCount();
    return;
  }
  StartRun();
}

void Lobby_Dungeon_Horde::StartRun() {
  UStage_Dungeon* stage = Stage();
  MainMng* main = MAIN();
  UserInfo* user = USER();
  BattleInfo* info = BATTLEINFO();
  ToolData* td = TDATA();
  WebMng* web = WEB();
  const TStageInfoData* play = stage != nullptr ? stage->GetPlayStage() : nullptr;
  // `play` is null when `stage` is, so this test also covers the use of stage->Buffs below.
  if (play == nullptr || main == nullptr || user == nullptr || info == nullptr || td == nullptr || web == nullptr) return;
  info->SetData(*td, BattleSetupFromUser(*user), 0, play->Idx);
  // The battle is loaded before the server is asked, so a stage that cannot load sends no start
  // request.
  if (!info->Load(*td, main->GetSettings())) {
    engine::Log::Error("[Dungeon] stage {} has no battle to load", play->Idx);
    return;
  }
  _sending = true;
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  web->SEND_REQ_STAGE_START(user->UserNo, static_cast<int32_t>(play->Content), play->Idx, play->Energy, stage->Buffs,
                            [self](int32_t code, const std::string& key) {
                              // Only the flag needs the page. An accepted run goes on through the
                              // managers even if the page has gone in the meantime.
                              if (self) self->_sending = false;
                              if (code == EResultCode::SUCCESS) {
                                if (UserInfo* u = ManagerLocator::USER()) u->CountDungeonPlay();
                                BattleInfo* started = ManagerLocator::BATTLEINFO();
                                if (started == nullptr) return;
                                // The key the server gave for this run must be in place before
                                // Start is called.
                                started->StageKey = key;
                                // The accepted start has counted the try already.
                                started->Start({}, [] {
                                  if (MainMng* m = ManagerLocator::MAIN()) m->StateChange(MainMng::State::STAGE);
                                });
                                return;
                              }
                              // These refusals lead to a fresh read that keeps the viewed theme;
                              // other codes leave the page as it was.
                              if (self && std::find(std::begin(kRefreshCodes), std::end(kRefreshCodes), code) != std::end(kRefreshCodes))
                                self->ReadAgain(false);
                            });
}

void Lobby_Dungeon_Horde::OnClick_Arrow(int direction) {
  const UStage_Dungeon* stage = Stage();
  const TDungeonInfoData* data = stage != nullptr ? stage->TData() : nullptr;
  const int n = data != nullptr ? data->ThemeCnt : 0;
  if (n <= 0) return;
  // Steps through themes 1 to n as a ring. With n = 4, going back from 1 gives (0 - 1) % 4 = -1,
  // wrapped to 3, so theme 4; going on from 4 gives 0, so theme 1.
  _viewTheme = ((_viewTheme - 1 + direction) % n + n) % n + 1;
  SetUI();
}

void Lobby_Dungeon_Horde::OnClick_BuyCount() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_Dungeon_BuyCount, [self](int, PopupBase*) {
    if (self) self->SetUI();
  });
}

void Lobby_Dungeon_Horde::OnClick_Rank() {
  const UStage_Dungeon* stage = Stage();
  UIMng* ui = POPUP();
  WebMng* web = WEB();
  if (stage == nullptr || ui == nullptr || web == nullptr) return;
  // Settlement is tested first, so during it the player gets that notice even without a score for
  // the week.
  if (stage->IsSettle) {
    ui->Set_MsgBox(PopupName::Msg_Notice, kMsgSettling);
    return;
  }
  if (!stage->IsWeekScore) {
    ui->Set_MsgBox(PopupName::Msg_Notice, kMsgNoWeekScore);
    return;
  }
  // The callback holds no reference to this page and ignores the code: the ranking opens on any
  // reply, even after the page has closed.
  web->SEND_REQ_RANK_INFO(EContentType::Stage_Dungeon_Horde, [](int32_t) {
    if (UIMng* popups = ManagerLocator::POPUP())
      popups->Set_Popup(PopupName::Lobby_Rank_Horde, {}, {EContentType::Stage_Dungeon_Horde});
  }, true);
}

void Lobby_Dungeon_Horde::OnClick_Pass() {
  UserInfo* user = USER();
  WebMng* web = WEB();
  if (user == nullptr || web == nullptr) return;
  const engine::Ref<Lobby_Dungeon_Horde> self(this);
  // A pass that is already known opens without asking the server.
  if (DungeonPass(*user) != nullptr) {
    OpenDungeonPass(self);
    return;
  }
  // The pass may have begun since the lobby read the events: missions, events and purchases
  // are read again, one after the other, before looking once more.
  web->SEND_REQ_MISSIONLIST([self](int32_t) {
    // Each step looks up the web manager again and stops if the page has gone. The next request
    // waits for the reply to the one before, so the final look at the pass comes after all the
    // reads.
    WebMng* w = ManagerLocator::WEB();
    if (!self || w == nullptr) return;
    w->SEND_REQ_EVENTINFO([self](int32_t) {
      WebMng* w2 = ManagerLocator::WEB();
      if (!self || w2 == nullptr) return;
      w2->SEND_REQ_SHOP_BUYINFO([self](int32_t) { OpenDungeonPass(self); }, true);
    }, true);
  }, true);
}

void Lobby_Dungeon_Horde::OnClick_EnemyInfo() {
  const UStage_Dungeon* stage = Stage();
  // The viewed theme's stage, which need not be today's.
  const TStageInfoData* theme = stage != nullptr ? stage->GetThemeStage(_viewTheme) : nullptr;
  UIMng* ui = POPUP();
  if (theme != nullptr && ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Lobby_Battle_StageInfo, {}, {theme});
}

void Lobby_Dungeon_Horde::OnClick_Rule() {
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (td != nullptr && ui != nullptr)
    ui->Set_MsgBox(PopupName::Msg_DetailDesc, td->GetString(kUiRuleTitle), td->GetString(kUiRuleBody));
}
