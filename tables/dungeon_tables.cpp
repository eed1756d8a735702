/*
 * Turns the lines of the three dungeon tables into records and indexes them. ParsLine builds a
 * record, whose constructor takes the cells one after another in column order, and hands it to
 * KeepFirst to be filed under its key. The lookup maps hold bare pointers to the records in
 * m_Store, so DataInit empties both together.
 */
#include "tables/dungeon_tables.h"

#include <cstdio>

#include "tables/cell_readers.h"
#include "tables/civil_date.h"
#include "tables/table_store.h"
#include "engine/core/log.h"

namespace detail {
// Reads the fields, checks their ranges and sums them from days down to milliseconds. 1970-01-02
// 00:00:01.250 is day 1, so 1440 minutes or 86400000 ms, and with 1000 + 250 the result is
// 86401250.
std::optional<int64_t> ParseUtcDateTime(std::string_view text) {
  std::string t(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, used = 0;
  // %n does not count as a conversion, so 6 means that all fields were read; used then marks where
  // the seconds ended.
  if (std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return std::nullopt;
  std::string rest = t.substr(static_cast<size_t>(used));
  if (!rest.empty()) {
    int frac = 0;
    if (rest.size() != 4 || rest[0] != '.' || std::sscanf(rest.c_str() + 1, "%3d", &frac) != 1) return std::nullopt;
    ms = frac;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  return ((days * 24 + h) * 60 + mi) * 60000LL + s * 1000LL + ms;
}
}  // namespace detail

TDungeonInfoData::TDungeonInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Content = csv.Get_Enum<EContentType>();
  DailyCnt = csv.Get_Int32();
  std::string date = csv.Get_String();
  // An empty cell leaves BaseDate at 0, while unreadable text gives up the whole line.
  if (!date.empty()) {
    auto parsed = detail::ParseUtcDateTime(date);
    if (!parsed) throw TableLineError("open date \"" + date + "\" is not yyyy-MM-dd HH:mm:ss");
    BaseDate = *parsed;
  }
  ThemeCnt = csv.Get_Int32();
  LevelCnt = csv.Get_Int32();
  StageBase = csv.Get_Int32();
  StartCardAdd = csv.Get_Int32();
  PassCycleDay = csv.Get_Int32();
  BuffSlotCnt = csv.Get_Int32();
  PromoteCnt = ReadIntList(csv);
  SettleWeekday = csv.Get_Int32();
  GroupSize = csv.Get_Int32();
  OpenLV = csv.Get_Int32();
}

void TDungeonInfoTable::DataInit() { ClearAll(DIC_Content, m_Store); }

void TDungeonInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TDungeonInfoData>(csv);
  KeepFirst(DIC_Content, rec->Content, std::move(rec), m_Store);
}

TDungeonRewardData::TDungeonRewardData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  for (auto& list : Rewards) list = ReadRewardList(csv);
}

void TDungeonRewardTable::DataInit() { ClearAll(DIC_Idx, m_Store); }

void TDungeonRewardTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TDungeonRewardData>(csv);
  KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store);
}

TDungeonTierRewardData::TDungeonTierRewardData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Tier = csv.Get_Int32();
  Grade = csv.Get_Int32();
  RankStart = csv.Get_Int32();
  MinScore = csv.Get_Int32();
  Reward = ReadRewardList(csv);
  IconIdx = csv.Get_Int32();
}

void TDungeonTierRewardTable::DataInit() { ClearAll(DIC_Tier, m_Store); }

void TDungeonTierRewardTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TDungeonTierRewardData>(csv);
  // Duplicates are judged per tier and grade: grade 2 of tier 1 and grade 2 of tier 2 both stay.
  KeepFirst(DIC_Tier[rec->Tier], rec->Grade, std::move(rec), m_Store);
}
