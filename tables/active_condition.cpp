/*
 * Decides whether a content or card is open to a player, and how long a shop offer's reset timer
 * still runs. Table lines are filed by content and value into groups, and the ConditionFacts
 * passed in supplies the player's values, so the same conditions serve lobby and battle. The
 * timers are separate arithmetic in UTC milliseconds: find the reset that began the purchase's
 * period, derive the end from it or from the purchase itself, and subtract now.
 */
#include "tables/active_condition.h"

#include "tables/cell_readers.h"
#include "tables/civil_date.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

// Kinds settled in the switch give the same answer rule everywhere; the others depend on where
// they are asked. StageClear is not checked in a battle and counts as met there, just as Rank and
// ActiveCard count as met in the lobby.
bool ActiveCondition::IsActive(const ConditionFacts& facts) const {
  switch (Condition) {
    case EConditionType::Skin:
      return facts.HasSkin(Value[0]);
    case EConditionType::Item:
      return facts.ItemCnt(Value[0]) > 0;
    case EConditionType::DungeonTier: {
      auto progress = facts.DungeonProgress();
      if (!progress) return false;
      // Value[1] picks the question: at 0 or below the reached tier is compared with Value[0],
      // above 0 only the commander flag counts.
      return Value[1] <= 0 ? progress->first >= Value[0] : progress->second;
    }
    case EConditionType::CommingSoon:
      return false;
    case EConditionType::UserLV:
      return facts.UserLV() >= Value[0];
    case EConditionType::UnitLV:
      return facts.UnitLV(Value[1]) >= Value[0];
    default:
      break;
  }
  if (facts.InBattle()) {
    if (Condition == EConditionType::Rank) {
      int rank = facts.UnitRank(Value[1]);
      // The first test keeps a hero of rank 0 from passing when Value[0] is 0.
      return rank > 0 && rank >= Value[0];
    }
    if (Condition == EConditionType::ActiveCard) return facts.CardCnt(Value[0]) > 0;
    return true;
  }
  if (Condition == EConditionType::StageClear) {
    auto cleared = facts.ClearStageNo(static_cast<EContentType>(Value[0]));
    return cleared && *cleared >= Value[1];
  }
  return true;
}

std::string ActiveCondition::GetErrorMsg(const ToolData& td) const {
  switch (Condition) {
    case EConditionType::UserLV:
      return td.GetString(ToolData::StringTable::MsgBox, 6, {FormatArg(Value[0])});
    case EConditionType::StageClear: {
      const TStageInfoData* stage = td.Get_TStageInfo(static_cast<EContentType>(Value[0]), Value[1]);
      return td.GetString(ToolData::StringTable::MsgBox, 3, {FormatArg(stage ? stage->StageNo : Value[1])});
    }
    case EConditionType::CommingSoon:
      return td.GetString(ToolData::StringTable::MsgBox, 2);
    default:
      return {};
  }
}

// The cells are read one after another, so the order of these lines is the column order of both
// files.
TActiveConditionData::TActiveConditionData(CSV_Result& csv) {
  Content.Content = csv.Get_Enum<EContentType>();
  Content.Value = csv.Get_Int32();
  Icon = csv.Get_String();
  Name = csv.Get_Int32();
  GroupNo = csv.Get_Int32();
  Condition.Condition = csv.Get_Enum<EConditionType>();
  Condition.Value[0] = csv.Get_Int32();
  Condition.Value[1] = csv.Get_Int32();
}

std::string TActiveConditionData::GetName(const ToolData& td) const { return td.GetString(Name); }

void TActiveConditionGroupData::AddData(const TActiveConditionData& data) {
  if (!HasContent) {
    Content = data.Content;
    HasContent = true;
  }
  // A linear search keeps the groups in reading order; sorting them by number could change which
  // condition Get_Disable_Condition reports.
  for (auto& [group, list] : Conditions) {
    if (group == data.GroupNo) {
      list.push_back(data.Condition);
      return;
    }
  }
  Conditions.emplace_back(data.GroupNo, std::vector<ActiveCondition>{data.Condition});
}

bool TActiveConditionGroupData::IsActive(const ConditionFacts& facts) const {
  for (const auto& [group, list] : Conditions) {
    bool all = true;
    for (const ActiveCondition& c : list) {
      if (!c.IsActive(facts)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

const ActiveCondition* TActiveConditionGroupData::Get_Disable_Condition(const ConditionFacts& facts) const {
  // Asked first because an unmet condition does not matter while another group holds: if group 1
  // fails and group 2 is met, the answer is null.
  if (IsActive(facts)) return nullptr;
  for (const auto& [group, list] : Conditions)
    for (const ActiveCondition& c : list)
      if (!c.IsActive(facts)) return &c;
  // Reached when there are no groups: IsActive is false then, yet there is no condition to name.
  // Null alone therefore does not prove that the content is active.
  return nullptr;
}

const std::vector<ActiveCondition>* TActiveConditionGroupData::Get_ConditionList(int groupNo) const {
  for (const auto& [group, list] : Conditions)
    if (group == groupNo) return &list;
  return nullptr;
}

// The maps and lists hold bare pointers to records owned by m_Store, so they have to be emptied
// together with it.
void TActiveConditionTable::DataInit() { ClearAll(DIC_ContentInfo, AllInfo, DIC_Content, m_Store); }

bool TActiveConditionTable::IsKeyCellValid(CSV_Result& csv) const { return FirstCellIsEnum<EContentType>(csv); }

void TActiveConditionTable::ParsLine(CSV_Result& csv, int) {
  const TActiveConditionData* r = KeepRecord(m_Store, std::make_unique<TActiveConditionData>(csv));
  DIC_ContentInfo[r->Content.Content].push_back(r);
  AllInfo.push_back(r);
  // The index operator creates an empty pointer for a new content and value, so the first line has
  // to create the group.
  auto& group = DIC_Content[r->Content.Content][r->Content.Value];
  if (!group) group = std::make_unique<TActiveConditionGroupData>();
  group->AddData(*r);
}

namespace {
// Remainder that is never negative, so that times before 1970 work the same.
int64_t FloorMod(int64_t a, int64_t b) {
  // In C++ the remainder takes the sign of a, so -1 % 7 is -1, which becomes 6 here. b must be
  // positive.
  int64_t r = a % b;
  return r < 0 ? r + b : r;
}
}  // namespace

// Example: with the reset at 05:00 and t at 03:00, the remainder is 22 hours, which leads back to
// 05:00 of the day before.
int64_t TimeInitInfo::DayReset(int64_t t, int64_t resetMs) {
  // The reset at or before t. (Measuring from midnight of t's own day instead would give a
  // reset later than t whenever t lies before the reset hour: an offer would count as reset
  // at once after purchase.)
  return t - FloorMod(t - resetMs, DAY_MS);
}

int64_t TimeInitInfo::GetRemainingTime(int64_t buytime, int cnt, int64_t now, int64_t resetMs) const {
  const int64_t offset = FloorMod(resetMs, DAY_MS);  // the reset hour after UTC midnight
  const int64_t reset = DayReset(buytime, resetMs);
  // The day whose reset moment (midnight + offset) started the period of the purchase.
  const int64_t day = (reset - offset) / DAY_MS - ((reset - offset) % DAY_MS < 0 ? 1 : 0);
  int64_t end = 0;
  switch (Type) {
    case ETimeInitType::ServerResetTime:
      // Counted from the reset, not from the purchase: Value 1440 with cnt 1 ends exactly one day
      // after that reset, at the next one.
      end = reset + static_cast<int64_t>(Value) * cnt * 60'000;
      break;
    case ETimeInitType::BuyTime:
      end = buytime + static_cast<int64_t>(Value) * 60'000;
      break;
    case ETimeInitType::DayOfWeek: {
      const int64_t weekday = FloorMod(day + 4, 7);  // 1970-01-01 was a Thursday
      const int64_t target = FloorMod(Value, 7);
      // Days ahead to the target weekday, with Sunday as 0: from Wednesday (3) to Monday (1) it is
      // -2, which wraps to 5. A result of 0 becomes 7, since the end would otherwise be the reset
      // already passed at purchase.
      int64_t d = FloorMod(target - weekday, 7);
      if (d == 0) d = 7;
      end = (day + d) * DAY_MS + offset;
      break;
    }
    case ETimeInitType::DayOfMonth: {
      int64_t y = 0;
      unsigned m = 0, dd = 0;
      // The end is the reset on the 1st of the month after the period's day; Value is not used.
      // With the reset at 05:00, a purchase on 1 March at 03:00 still belongs to the last day of
      // February and runs out two hours later.
      detail::CivilFromDays(day, y, m, dd);
      if (++m > 12) {
        m = 1;
        ++y;
      }
      end = detail::DaysFromCivil(y, m, 1) * DAY_MS + offset;
      break;
    }
    default:
      // Without a known timer type nothing remains, so IsActive is true at once.
      return 0;
  }
  return end > now ? end - now : 0;
}
