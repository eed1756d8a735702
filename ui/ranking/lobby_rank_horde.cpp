// The horde league's parts of the ranking page: countdown, tier, bands, rewards tab, daily scores.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "tables/active_condition.h"
#include "tables/dungeon_tables.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/ranking/lobby_rank.h"
#include "user/records/u_rank.h"
#include "user/user_info.h"
#include "user/util/utile_class_text.h"

namespace {

// Whole milliseconds, so every division of a remaining time by these drops the unfinished unit.
constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kDayMs = 86'400'000;
constexpr int kWeekDays = 7;

const TDungeonInfoData* HordeInfo(const ToolData* td) {
  return td != nullptr ? td->Get_TDungeonInfo(EContentType::Stage_Dungeon_Horde) : nullptr;
}

/// The bands of a tier in table order (empty for an unknown tier).
std::vector<const TDungeonTierRewardData*> BandsOf(const ToolData* td, int tier) {
  // Callers take the entry after a band as the next one and end the band just before its
  // RankStart, so the table's order has to be ascending by RankStart. Null rows are left out and
  // so never become a neighbour.
  std::vector<const TDungeonTierRewardData*> out;
  if (td == nullptr) return out;
  const auto it = td->DungeonTierReward.DIC_Tier.find(tier);
  if (it == td->DungeonTierReward.DIC_Tier.end()) return out;
  for (const auto& [grade, row] : it->second)
    if (row != nullptr) out.push_back(row);
  return out;
}

// Pads to at least two digits and never cuts: 5 gives "05", 123 stays "123". The buffer has room
// for the longest 64-bit number with its sign and the closing zero.
std::string TwoDigits(int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

}  // namespace

// Each handler holds a Ref to the page and tests it before the call, so a click arriving after the
// page is gone does nothing. The old listeners are removed first; otherwise binding again would
// run each handler twice.
void Lobby_Rank::BindHorde() {
  const engine::Ref<Lobby_Rank> self(this);
  for (std::size_t i = 0; i < Tabs.size(); ++i) {
    if (Tabs[i] == nullptr) continue;
    Tabs[i]->onClick.RemoveAllListeners();
    Tabs[i]->onClick.AddListener([self, i] {
      if (self) self->SetHordeTab(static_cast<int>(i));
    });
  }
  // Both buttons run the same toggle: the close button hides the bubble because the bubble is
  // showing by then.
  for (engine::ui::Button* b : {DailyScoreBtn, DailyScoreClose}) {
    if (b == nullptr) continue;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->HandleDailyScoreButton();
    });
  }
  for (std::size_t t = 0; t < TierBtns.size(); ++t) {
    engine::ui::Button* b = TierBtns[t];
    if (b == nullptr) continue;
    // Button slots count from 0 and tiers from 1, so TierBtns[0] opens tier 1. The same shift is
    // used wherever a tier picks its button.
    const int tier = static_cast<int>(t) + 1;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, tier] {
      if (self) self->SetRewardTier(tier);
    });
    if (auto* icon = b->GetObject()->GetComponent<engine::ui::Image>()) icon->SetSprite(GameValue::GetDungeonTierIcon(tier));
    if (engine::Object* label = b->GetObject()->Find("Label"))
      if (auto* text = label->GetComponent<engine::ui::Text>()) text->text = Ui(kUiTierName + tier);
  }
  // The tier mark is placed by world position, so it has to be set again whenever the tier row
  // scrolls.
  if (TierScroll != nullptr) {
    TierScroll->onValueChanged.RemoveAllListeners();
    TierScroll->onValueChanged.AddListener([self](engine::Vec2) {
      if (self) self->SetMyTierMark();
    });
  }
  // No remaining time of zero or more gives -1 seconds, so the next Update draws the countdown
  // even if the second is unchanged.
  _remainSec = -1;
}

// Gives 0 when the user or the league's table row is missing; the countdown then reads as zero and
// the daily scores count no days left.
int64_t Lobby_Rank::SettleRemainMs() const {
  const UserInfo* user = USER();
  const TDungeonInfoData* info = HordeInfo(TDATA());
  if (user == nullptr || info == nullptr) return 0;
  // The league settles each week on its weekday, at the daily reset.
  TimeInitInfo settle;
  settle.Type = ETimeInitType::DayOfWeek;
  settle.Value = info->SettleWeekday;
  const int64_t now = user->ServerTimeMs();
  return settle.GetRemainingTime(now, 1, now, user->ServerResetMs());
}

void Lobby_Rank::Update() {
  if (!IsHorde() || Timer == nullptr) return;
  const int64_t r = SettleRemainMs();
  const int64_t s = r / 1000;
  // The text is built once per second shown, not on each frame.
  if (s == _remainSec) return;
  _remainSec = s;
  // Whole hours, not cut at a day.
  const int64_t hours = r / kHourMs;
  const int64_t minutes = r / kMinuteMs - 60 * hours;
  const int64_t seconds = s - 60 * (r / kMinuteMs);
  if (const ToolData* td = TDATA())
    Timer->text = td->GetString(ToolData::StringTable::UI, kUiTimer, {hours, TwoDigits(minutes), TwoDigits(seconds)});
}

void Lobby_Rank::SetHordeUI(const URank& rank) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (Tier != nullptr) {
    std::string text = td->GetString(ToolData::StringTable::UI, kUiTier, {td->GetString(kUiTierName + rank.Tier)});
    // PromoteCnt is indexed by tier - 1, so the tier is checked against both ends first. A tier
    // outside the list, or one with a count of 0, shows its name without the promotion line.
    if (const TDungeonInfoData* info = HordeInfo(td); info != nullptr && rank.Tier >= 1 &&
                                                      static_cast<std::size_t>(rank.Tier) <= info->PromoteCnt.size()) {
      const int promote = info->PromoteCnt[static_cast<std::size_t>(rank.Tier - 1)];
      if (promote > 0)
        text += "\n<color=#AEB6C6><size=30>" + td->GetString(ToolData::StringTable::UI, kUiPromote, {promote}) + "</size></color>";
    }
    Tier->text = std::move(text);
  }
  if (TierIcon != nullptr) TierIcon->SetSprite(GameValue::GetDungeonTierIcon(rank.Tier));
}

void Lobby_Rank::SetHordeList() {
  if (HordeList == nullptr) return;
  // The old rows go before anything is checked, so a missing record, table or template leaves an
  // empty list instead of another ranking's rows.
  HordeList->DestroyChildren();
  const URank* rank = GetRankInfo();
  const ToolData* td = TDATA();
  engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(RowTemplate) : nullptr;
  if (rank == nullptr || td == nullptr || row == nullptr) {
    if (row == nullptr) engine::Log::Error("[Rank] the ranking row \"{}\" is missing", RowTemplate);
    return;
  }
  int made = 0;
  // Makes one row under HordeList from the shared template, used for headers and players alike.
  // The running number names them Row0, Row1 and so on in display order. The result is null when
  // the row can't be made or lacks its component, so each caller tests it.
  auto add = [&]() -> Item_Rank_UserList* {
    engine::Object* o = templates->Instantiate(*row, HordeList);
    if (o == nullptr) return nullptr;
    o->SetName("Row" + std::to_string(made++));
    return o->GetComponent<Item_Rank_UserList>();
  };
  const std::vector<const RankInfo*> items = rank->RankInfoItems();
  _rowCount = 0;
  // Zero or one entry counts as nobody ranked: a single header is shown and the row count stays 0.
  if (rank->RankInfoList.size() < 2) {
    if (Item_Rank_UserList* header = add()) header->SetHeader(Ui(kUiNobody), "");
    return;
  }
  const std::vector<const TDungeonTierRewardData*> bands = BandsOf(td, rank->Tier);
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const TDungeonTierRewardData* band = bands[b];
    // A band ends one rank before the next one starts, and the last has no end. With starts 1, 4
    // and 11 the headers cover 1-3, 4-10 and from 11 on.
    const TDungeonTierRewardData* next = b + 1 < bands.size() ? bands[b + 1] : nullptr;
    const std::string first =
        next != nullptr ? td->GetString(ToolData::StringTable::UI, kUiBandRange, {band->RankStart, next->RankStart - 1})
                        : td->GetString(ToolData::StringTable::UI, kUiBandFrom, {band->RankStart});
    if (Item_Rank_UserList* header = add())
      header->SetHeader(first, td->GetString(ToolData::StringTable::UI, kUiBandScore,
                                             {Utile_Class_Text::CommaValue(static_cast<int64_t>(band->MinScore))}));
    for (const RankInfo* e : items) {
      // Uses the same limits as the header, so with ascending starts an entry lands in one band at
      // most. An entry ranked before the first band's start is not listed, and a band without
      // entries still shows its header.
      if (e->Rank < band->RankStart || (next != nullptr && e->Rank >= next->RankStart)) continue;
      if (Item_Rank_UserList* entry = add()) {
        entry->SetData({e->Rank, _CurrentTab, *e});
        // Counts player rows only; the band headers are left out.
        ++_rowCount;
      }
    }
  }
}

void Lobby_Rank::SetHordeTab(int tab) {
  _hordeTab = tab;
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (Tabs[i] != nullptr) Tabs[i]->interactable = static_cast<int>(i) != tab;  // the open tab shows dimmed
  for (engine::Object* o : PlayerObjs) ItemLook::Show(o, tab != 1);
  ItemLook::Show(RewardActive, tab == 1);
  // The bubble would otherwise stay open over the other tab.
  ItemLook::Show(GuidePopup, false);
  if (tab != 1) return;
  const URank* rank = GetRankInfo();
  // Without a record the tier is 0, which has no button, so no tier is marked as the player's.
  const int tier = rank != nullptr ? rank->Tier : 0;
  if (TierScroll != nullptr) {
    // The tier buttons' row is laid out anew before the scroll and the marks read it.
    if (TierScroll->content != nullptr) engine::ui::ForceRebuildLayoutImmediate(TierScroll->content);
    if (engine::Object* root = GetObject()) engine::ui::ApplyRectTree(root);
    // Spreads the tiers over the scroll range: tier 0 sits at 0, tier 3 at about 0.43 and tier 7
    // at 1. The clamp holds any other tier within the range.
    TierScroll->SetNormalizedPosition(std::clamp(static_cast<float>(tier) / 7.0f, 0.0f, 1.0f), 0);
  }
  // Comes after the scroll has moved, since it places both marks from the world corners of buttons
  // and rows.
  SetRewardTier(tier);
}

void Lobby_Rank::SetRewardTier(int tier) {
  _rewardTier = tier;
  const ToolData* td = TDATA();
  const std::vector<const TDungeonTierRewardData*> bands = BandsOf(td, tier);
  // A negative count would turn into a huge unsigned number, so it is held at 0, which leaves the
  // reward icons untouched.
  const std::size_t per = static_cast<std::size_t>(std::max(RewardsPerGrade, 0));
  // Walks the layout's slots, not the bands: slots without a band are hidden, so nothing of the
  // tier shown before remains, and bands beyond the last slot are not shown.
  for (std::size_t i = 0; i < GradeRows.size(); ++i) {
    const TDungeonTierRewardData* band = i < bands.size() ? bands[i] : nullptr;
    const TDungeonTierRewardData* next = i + 1 < bands.size() ? bands[i + 1] : nullptr;
    if (GradeRows[i] != nullptr) {
      ItemLook::Show(GradeRows[i]->GetObject(), band != nullptr);
      if (band != nullptr) {
        const std::string first = next != nullptr ? Utile_Class_Text::StringFormat("{0}-{1}", {band->RankStart, next->RankStart - 1})
                                                  : Utile_Class_Text::StringFormat("{0}~", {band->RankStart});
        GradeRows[i]->SetHeader(first, "");
      }
    }
    for (std::size_t j = 0; j < per; ++j) {
      // The icons form one flat list, slot after slot: with 3 per grade, reward 1 of slot 2 is at
      // 2 * 3 + 1 = 7.
      const std::size_t at = i * per + j;
      if (at >= GradeRewards.size() || GradeRewards[at] == nullptr) continue;
      Item_Item_Icon* icon = GradeRewards[at];
      const bool shown = band != nullptr && j < band->Reward.size();
      ItemLook::Show(icon->GetObject(), shown);
      if (shown) icon->SetData(&band->Reward[j], true, Item_Item_Icon::CntFormat::X);
    }
    engine::Object* slot = i < GradeIconSlots.size() ? GradeIconSlots[i] : nullptr;
    // An IconIdx of 0 or less means the band gives no profile icon, and the slot is hidden.
    const TProfileInfoData* profile =
        band != nullptr && band->IconIdx > 0 && td != nullptr ? td->Get_TProfileInfo(EProfilePos::Icon, band->IconIdx) : nullptr;
    ItemLook::Show(slot, profile != nullptr);
    if (profile != nullptr && i < GradeIcons.size() && GradeIcons[i] != nullptr) {
      GradeIcons[i]->SetEnabled(true);
      GradeIcons[i]->SetSprite(profile->Image);
    }
  }
  for (std::size_t k = 0; k < TierSelects.size(); ++k) ItemLook::Show(TierSelects[k], static_cast<int>(k) + 1 == tier);
  SetMyTierMark();
  const URank* rank = GetRankInfo();
  // The grade mark belongs to the player's own tier only. Grades count from 1, so grade 1 marks
  // GradeRows[0], and grade 0 shows no mark.
  const bool mark = rank != nullptr && tier == rank->Tier && rank->Grade > 0 &&
                    static_cast<std::size_t>(rank->Grade) <= GradeRows.size() &&
                    GradeRows[static_cast<std::size_t>(rank->Grade - 1)] != nullptr;
  ItemLook::Show(MyGradeMark, mark);
  if (mark && MyGradeMark != nullptr) {
    engine::ui::RectTransform* at = engine::ui::GetRectTransform(GradeRows[static_cast<std::size_t>(rank->Grade - 1)]->GetObject());
    if (at != nullptr) {
      engine::Vec3 corners[4];
      at->GetWorldCorners(corners);
      // Corner 1 is the row's upper left corner.
      MyGradeMark->SetPosition(corners[1]);
    }
  }
}

void Lobby_Rank::SetMyTierMark() {
  if (MyTierMark == nullptr) return;
  const URank* rank = GetRankInfo();
  const int tier = rank != nullptr ? rank->Tier : 0;
  engine::ui::Button* button =
      tier >= 1 && static_cast<std::size_t>(tier) <= TierBtns.size() ? TierBtns[static_cast<std::size_t>(tier - 1)] : nullptr;
  engine::ui::RectTransform* at = button != nullptr ? engine::ui::GetRectTransform(button->GetObject()) : nullptr;
  engine::ui::RectTransform* view = TierScroll != nullptr ? engine::ui::GetRectTransform(TierScroll->GetObject()) : nullptr;
  if (at == nullptr || view == nullptr) {
    ItemLook::Show(MyTierMark, false);
    return;
  }
  engine::Vec3 c[4];
  at->GetWorldCorners(c);
  const engine::Vec3 top{(c[1].x + c[2].x) * 0.5f, c[1].y, c[1].z};
  engine::Vec3 v[4];
  view->GetWorldCorners(v);
  MyTierMark->SetPosition(top);
  // Only the middle of the button's top edge is tested, and only sideways. In a view from 100 to
  // 500, a button from 460 to 560 has its middle at 510, so the mark is hidden although part of
  // the button still shows.
  ItemLook::Show(MyTierMark, top.x >= v[1].x && top.x <= v[2].x);
}

void Lobby_Rank::HandleDailyScoreButton() {
  if (GuidePopup == nullptr) return;
  // The bubble's own active state is the toggle's memory, so hiding it elsewhere, as a tab change
  // does, keeps the next touch right.
  const bool show = !GuidePopup->ActiveSelf();
  GuidePopup->SetActive(show);
  const ToolData* td = TDATA();
  const URank* rank = GetRankInfo();
  if (!show || GuideLabel == nullptr || td == nullptr || rank == nullptr) return;
  const int64_t daysLeft = SettleRemainMs() / kDayMs;
  std::string text;
  for (int i = 1; i <= kWeekDays; ++i) {
    std::string line = td->GetString(ToolData::StringTable::UI, kUiDay, {i});
    const std::size_t at = static_cast<std::size_t>(i - 1);
    // With 2 days and 5 hours left, daysLeft is 2 and 7 - 1 - 2 = 4, so days 6 and 7 are still to
    // come and day 5 is the current one. This is tested first, so a coming day never reads as one
    // without a score. Past that, a missing entry and a score of 0 read the same.
    if (kWeekDays - 1 - daysLeft < i - 1)
      line += Ui(kUiDayAhead);
    else if (at >= rank->DailyScores.size() || rank->DailyScores[at] <= 0)
      line += Ui(kUiDayNoScore);
    else
      line += td->GetString(ToolData::StringTable::UI, kUiDayScore, {Utile_Class_Text::CommaValue(rank->DailyScores[at])});
    if (!text.empty()) text += "\n";
    text += line;
  }
  GuideLabel->text = std::move(text);
}
