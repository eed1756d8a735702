/*
 * Turns the stage, wave pattern and wave reward tables from CSV rows into records that are looked
 * up by number. A row's constructor reads its cells in column order, then the table or group
 * passes the record to KeepFirst, which leaves it owned by m_Store and indexed by raw pointer. The
 * stage table takes rows of every index, while the two wave tables take only rows whose first cell
 * equals their Idx, so Idx has to be set before rows are parsed. Wave rewards are held as encoded
 * text and decoded on each request.
 */
#include "tables/stage_tables.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"
#include "engine/core/log.h"

TStageInfoData::EnemyRoundOP TStageInfoData::EnemyRoundOP::Create(std::string_view hp, std::string_view atk,
                                                                  const EnemyRoundOP* before) {
  EnemyRoundOP r;
  float h = detail::ParseFloat(hp);
  float a = detail::ParseFloat(atk);
  r.HP = h != 0.0f ? h : (before ? before->HP : 1.0f);
  r.ATK = a != 0.0f ? a : (before ? before->ATK : 1.0f);
  return r;
}

TStageInfoData::TStageInfoData(CSV_Result& csv, EMarketType market) {
  Idx = csv.Get_Int32();
  Next = csv.Get_Int32();
  Content = csv.Get_Enum<EContentType>();
  StageNo = csv.Get_Int32();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Map = csv.Get_Int32();
  Energy = csv.Get_Int32();
  for (auto& tier : Rewards) {
    tier.HP = csv.Get_Float();
    tier.Rewards = ReadRewardList(csv);
  }
  Options = ReadIntList(csv);
  Pattens[0] = csv.Get_Int32();
  Enemys = ReadIntList(csv);
  std::string round = csv.Get_String();
  std::vector<std::string_view> parts = detail::SplitBar(round);
  // Texts are taken in pairs, and an odd one at the end is dropped. Each round sees the previous
  // one already resolved, so values carry on: 100|50|0|60|0|0 gives 100/50, 100/60 and 100/60.
  for (size_t i = 0; i + 2 <= parts.size(); i += 2)
    RoundOP.push_back(EnemyRoundOP::Create(parts[i], parts[i + 1], RoundOP.empty() ? nullptr : &RoundOP.back()));
  Pattens[1] = csv.Get_Int32();
  SkipRewards = ReadRewardList(csv);
  CardSelectProb[0] = csv.Get_Float();
  CardSelectProb[1] = csv.Get_Float();
  ResetCardCnt_Ads = csv.Get_Int32();
  // The entry is picked while parsing, so a change of market shows only after the table is loaded
  // again.
  AF_Event = PickMarketEntry(csv.Get_String(), market);
}

std::string TStageInfoData::GetName(const ToolData& td) const {
  // Horde stage numbers pack two values: 305 is passed as 3 and 5, where other contents pass 305
  // whole.
  if (Content == EContentType::Stage_Dungeon_Horde)
    return td.GetString(ToolData::StringTable::UI, Name, {FormatArg(StageNo / 100), FormatArg(StageNo % 100)});
  return td.GetString(ToolData::StringTable::UI, Name, {FormatArg(StageNo)});
}

std::string TStageInfoData::GetDesc(const ToolData& td) const { return td.GetString(Desc); }

void TStageInfoTable::DataInit() {
  // The indexes hold raw pointers into m_Store, so they have to be emptied together with it.
  ClearAll(DIC_Idx, DIC_Content, DIC_StageNo, DIC_FirstIdx, DIC_LastIdx, AllList, m_Store);
}

void TStageInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TStageInfoData>(csv, m_Context.Market);
  const TStageInfoData* r = KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store);
  // A repeated Idx stops here, so it reaches none of the lists below.
  if (!r) return;
  AllList.push_back(r);
  DIC_Content[r->Content].push_back(r);
  DIC_StageNo[r->Content].emplace(r->StageNo, r);
  // Registers the content with 0, which remains if none of its rows ends the chain with Next 0. If
  // several do, the last one read wins, whereas DIC_FirstIdx keeps the first row with StageNo 1.
  DIC_LastIdx.emplace(r->Content, 0);
  if (!DIC_FirstIdx.count(r->Content) && r->StageNo == 1) DIC_FirstIdx[r->Content] = r->Idx;
  if (r->Next == 0) DIC_LastIdx[r->Content] = r->Idx;
}

std::optional<TStage_Wave_PattenData::CreatInfo> TStage_Wave_PattenData::CreatInfo::Create(std::string_view pos,
                                                                                           std::string_view cnt,
                                                                                           std::string_view start,
                                                                                           std::string_view spread) {
  CreatInfo c;
  c.Pos = detail::ParseInt32(pos);
  c.Cnt = detail::ParseInt32(cnt);
  if (c.Cnt == 0) return std::nullopt;
  float s = detail::ParseFloat(start);
  float d = detail::ParseFloat(spread);
  // The last enemy arrives at start + spread. Start 2, spread 6 and count 4 give {2, 2}, so
  // enemies come at 2, 4, 6 and 8. A single enemy has no gap to divide by, as Cnt - 1 would be 0,
  // and comes at the end of the spread: start 2, spread 3 gives {5, 3}.
  if (c.Cnt == 1) {
    c.Time = {s + d, d};
  } else {
    c.Time = {s, d / static_cast<float>(c.Cnt - 1)};
  }
  return c;
}

const TEnemyInfoData* TStage_Wave_PattenData::CreatInfo::GetTEnemy(const std::vector<int>& enemys,
                                                                    const ToolData& td) const {
  // The fallback to entry 0 below needs at least one entry.
  if (enemys.empty()) return nullptr;
  size_t at = (Pos >= 0 && static_cast<size_t>(Pos) < enemys.size()) ? static_cast<size_t>(Pos) : 0;
  return td.Get_TEnemyInfo(enemys[at]);
}

TStage_Wave_PattenData::TStage_Wave_PattenData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Wave = csv.Get_Int32();
  IdleTime = csv.Get_Float();
  std::string text = csv.Get_String();
  std::vector<std::string_view> parts = detail::SplitBar(text);
  // Four texts make one group. An incomplete set at the end is ignored, and so is a group with
  // count 0.
  for (size_t i = 0; i + 4 <= parts.size(); i += 4)
    if (auto c = CreatInfo::Create(parts[i], parts[i + 1], parts[i + 2], parts[i + 3])) Create.push_back(*c);
}

void TWavePattenGroup::Add(std::unique_ptr<TStage_Wave_PattenData> data) {
  const TStage_Wave_PattenData* kept = KeepFirst(DIC_Order, data->Wave, std::move(data), m_Store);
  if (!kept) return;
  AllList.push_back(kept);
  if (kept->Wave > Max) Max = kept->Wave;
}

const TStage_Wave_PattenData* TWavePattenGroup::Get_StageOrder(int wave) const {
  auto it = DIC_Order.find(wave);
  return it == DIC_Order.end() ? nullptr : it->second;
}

// A new group replaces the old one instead of clearing it, because clearing would destroy rows
// that other holders of the shared pointer still use.
void TStage_Wave_PattenTable::DataInit() { Group = std::make_shared<TWavePattenGroup>(); }

void TStage_Wave_PattenTable::ParsLine(CSV_Result& csv, int) {
  if (csv.Get_Int32(0) != Idx) return;
  Group->Add(std::make_unique<TStage_Wave_PattenData>(csv));
}

// Builds the record and drops it, so a row of any pattern goes through the full parse without
// touching Group.
void TStage_Wave_PattenTable::CheckLine(CSV_Result& csv, int) { TStage_Wave_PattenData check(csv); }

TStage_Wave_RewardData::TStage_Wave_RewardData(CSV_Result& csv, const TableContext& context)
    : m_Decode(context.Decode) {
  Idx = csv.Get_Int32();
  Wave = csv.Get_Int32();
  std::vector<RewardInfo> list = ReadRewardList(csv);
  nlohmann::json array = nlohmann::json::array();
  // Only type, index and count are stored. An Item reward with index 2 and count 100 becomes
  // [1,2,100] inside the outer array.
  for (const RewardInfo& r : list) array.push_back({static_cast<int>(r.Type), r.Idx, r.Cnt});
  std::string text = array.dump();
  Encrypt = context.Encode ? context.Encode(text) : text;
}

std::vector<RewardInfo> TStage_Wave_RewardData::GetRewards() const {
  std::vector<RewardInfo> out;
  try {
    // Without a decoder the text is parsed as it stands, which matches the constructor storing
    // plain JSON when there is no encoder. The two functions therefore have to be set or left out
    // together.
    std::string text = m_Decode ? m_Decode(Encrypt) : Encrypt;
    nlohmann::json array = nlohmann::json::parse(text);
    for (const auto& e : array) {
      RewardInfo r;
      r.Type = static_cast<ERewardType>(e.at(0).get<int>());
      r.Idx = e.at(1).get<int32_t>();
      r.Cnt = e.at(2).get<int32_t>();
      out.push_back(std::move(r));
    }
  } catch (const std::exception& e) {
    engine::Log::Error("[Tables] wave reward {} wave {} cannot be decoded: {}", Idx, Wave, e.what());
    // Drops entries read before the failure, so callers get the whole list or an empty one.
    out.clear();
  }
  return out;
}

void TRewardPattenGroup::Add(std::unique_ptr<TStage_Wave_RewardData> data) {
  const TStage_Wave_RewardData* kept = KeepFirst(DIC_Wave, data->Wave, std::move(data), m_Store);
  if (!kept) return;
  AllList.push_back(kept);
  if (kept->Wave > Max) Max = kept->Wave;
}

const TStage_Wave_RewardData* TRewardPattenGroup::Get_StageWave(int wave) const {
  auto it = DIC_Wave.find(wave);
  return it == DIC_Wave.end() ? nullptr : it->second;
}

void TStage_Wave_RewardTable::DataInit() { Group = std::make_shared<TRewardPattenGroup>(); }

void TStage_Wave_RewardTable::ParsLine(CSV_Result& csv, int) {
  if (csv.Get_Int32(0) != Idx) return;
  Group->Add(std::make_unique<TStage_Wave_RewardData>(csv, m_Context));
}

void TStage_Wave_RewardTable::CheckLine(CSV_Result& csv, int) { TStage_Wave_RewardData check(csv, m_Context); }
