/*
 * Turns table lines into mission, profile and name-filter entries and answers questions about
 * them. The record constructors read their cells in column order, so the order of the reads must
 * match the table. For missions and profiles, ParsLine gives the finished record to m_Store and
 * fills the lists and maps with plain pointers to it, which is why DataInit clears them together.
 * Texts are kept as numbers and looked up in ToolData on request.
 */
#include "tables/mission_tables.h"

#include <algorithm>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"
#include "user/util/utile_class_loaders.h"

TMissionInfoData::TMissionInfoData(CSV_Result& csv) {
  m_Idx = csv.Get_Int32();
  m_Name = csv.Get_Int32();
  m_Desc = csv.Get_Int32();
  m_Mode = csv.Get_Enum<EMissionMode>();
  m_Group = csv.Get_Int32();
  m_Day = csv.Get_Int32();
  m_Order = csv.Get_Int32();
  m_Next = csv.Get_Int32();
  m_Type = csv.Get_Enum<EMissionType>();
  for (int& v : m_Values) v = csv.Get_Int32();
  m_Cnt = csv.Get_Int32();
  for (int i = 0; i < 2; ++i) {
    RewardInfo r;
    r.Type = csv.Get_Enum<ERewardType>();
    // An empty reward slot still takes up three cells. The two left unread are stepped over so the
    // next read starts in the right column, and Rewards receives filled slots only.
    if (r.Type == ERewardType::None) {
      csv.NextReadPos();
      csv.NextReadPos();
      continue;
    }
    r.Idx = csv.Get_Int32();
    r.Cnt = csv.Get_Int32();
    Rewards.push_back(r);
  }
}

std::string TMissionInfoData::GetName(const ToolData& td) const { return td.GetString(m_Name); }

std::string TMissionInfoData::GetDesc(const ToolData& td, int now) const {
  int target = m_Cnt;
  // A stage mission shows the number of the stage named by its second value instead of m_Cnt, or 0
  // when that stage is not found.
  if (m_Type == EMissionType::StageClear) {
    const TStageInfoData* stage = td.Get_TStageInfo(m_Values[1]);
    target = stage ? stage->StageNo : 0;
  }
  return td.GetString(ToolData::StringTable::UI, m_Desc, {FormatArg(now), FormatArg(target)});
}

bool TMissionInfoData::IsCheckTime(int64_t lastup_milli, int64_t now, int64_t resetMs) const {
  if (m_Type != EMissionType::Login) return true;
  // The comparison is strict: an update at the very millisecond of the reset already belongs to
  // the new day.
  return TimeInitInfo::DayReset(now, resetMs) > lastup_milli;
}

EContentType TMissionInfoData::GoMoveContent() const {
  switch (m_Type) {
    case EMissionType::UseItem:
      return m_Values[0] == 4 ? EContentType::Menu_Shop : EContentType::Menu_Battle;
    case EMissionType::StoreBuy:
    case EMissionType::Gacha_Box:
    case EMissionType::GetChip:
      return EContentType::Menu_Shop;
    case EMissionType::Upgrade_Bunker:
    case EMissionType::Chip_Mix:
    case EMissionType::Upgrade_Equip:
    case EMissionType::Equip_Option:
    case EMissionType::Equip_Chip:
      return EContentType::Menu_Deck;
    case EMissionType::Upgrade_Unit:
      return EContentType::Menu_Unit;
    case EMissionType::Ads:
    case EMissionType::Play:
    case EMissionType::Select_Card:
    case EMissionType::Play_Time:
    case EMissionType::Clear:
    case EMissionType::Patrol:
    case EMissionType::StageClear:
      return EContentType::Menu_Battle;
    default:
      return EContentType::None;
  }
}

void TMissionInfoTable::DataInit() { ClearAll(AllList, DIC_Idx, DIC_Mode, DIC_Mode_Group, DIC_Befor, m_Store); }

void TMissionInfoTable::ParsLine(CSV_Result& csv, int) {
  const TMissionInfoData* r = KeepRecord(m_Store, std::make_unique<TMissionInfoData>(csv));
  AllList.push_back(r);
  // A repeated index keeps its first record here, while later ones still enter AllList and the
  // mode lists.
  DIC_Idx.emplace(r->m_Idx, r);
  DIC_Mode[r->m_Mode].push_back(r);
  DIC_Mode_Group[r->m_Mode][r->m_Group].push_back(r);
  // Links backwards from a mission to the one before it: mission 10 with next 11 stores 11 -> 10.
  // If several name the same next, the first line read stays.
  if (r->m_Next > 0) DIC_Befor.emplace(r->m_Next, r->m_Idx);
}

TProfileInfoData::TProfileInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Name = csv.Get_Int32();
  ErrorMsg = csv.Get_Int32();
  Image = csv.Get_String();
  Pos = csv.Get_Enum<EProfilePos>();
  Color = csv.Get_String();
  Condition.Condition = csv.Get_Enum<EConditionType>();
  Condition.Value[0] = csv.Get_Int32();
  Condition.Value[1] = csv.Get_Int32();
}

std::string TProfileInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }
std::string TProfileInfoData::GetMsg(const ToolData& td) const { return td.GetString(ErrorMsg); }
std::optional<engine::render::Sprite> TProfileInfoData::GetImage(Utile_Class_Files& files, engine::Assets& assets) const {
  if (Image.empty()) return std::nullopt;
  return Utile_Class_Loaders::LoadImg(files, assets, Image, "png");
}
::Color TProfileInfoData::GetBGColor() const { return Utile_Class_Color::GetColor(Color); }

void TProfileInfoTable::DataInit() { ClearAll(DIC_Idx, DIC_Pos, AllList, m_Store); }

void TProfileInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TProfileInfoData>(csv);
  // The use flag follows the cells read by the constructor, so the record has to be built first.
  // An unused line leaves its index free for a later one.
  if (!csv.Get_Boolean()) return;
  const TProfileInfoData* r = KeepFirst(DIC_Idx[rec->Pos], rec->Idx, std::move(rec), m_Store);
  if (!r) return;
  DIC_Pos[r->Pos].push_back(r);
  AllList.push_back(r);
}

void TNameFilterTable::ParsLine(CSV_Result& csv, int) {
  std::string word = csv.Get_String();
  // The match is exact, so spellings that differ only in case are both kept.
  if (word.empty() || std::find(AllList.begin(), AllList.end(), word) != AllList.end()) return;
  AllList.push_back(std::move(word));
}
