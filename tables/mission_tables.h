#pragma once
// Missions, profile icons and frames, and the words player names must not contain.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/active_condition.h"
#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/tool_file.h"
#include "engine/render/sprite.h"
#include "user/util/color.h"

class Utile_Class_Files;
namespace engine {
class Assets;
}  // namespace engine

class ToolData;

/// One mission ("Datas/MissionInfo").
class TMissionInfoData {
public:
  explicit TMissionInfoData(CSV_Result& csv);
  TMissionInfoData() = default;

  int m_Idx = 0;
  int m_Name = 0;
  int m_Desc = 0;
  EMissionMode m_Mode = EMissionMode::None;
  int m_Group = 0;
  int m_Day = 0;
  int m_Order = 0;
  int m_Next = 0;
  EMissionType m_Type = EMissionType::Login;
  std::array<int, 3> m_Values{0, 0, 0};
  int m_Cnt = 0;
  std::vector<RewardInfo> Rewards;

  std::string GetName(const ToolData& td) const;
  /// The description formatted with the progress and the target.
  std::string GetDesc(const ToolData& td, int now) const;
  /// For Login: true when a daily reset (offset resetMs) lies after lastup and at or before
  /// now; every other type: true.
  bool IsCheckTime(int64_t lastup_milli, int64_t now, int64_t resetMs) const;
  /// The lobby content the mission leads to.
  EContentType GoMoveContent() const;
};

/// Missions by index, mode and group.
class TMissionInfoTable : public TableFile<TMissionInfoTable> {
public:
  TMissionInfoTable() : TableFile("Datas/MissionInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::vector<const TMissionInfoData*> AllList;
  std::unordered_map<int, const TMissionInfoData*> DIC_Idx;
  std::map<EMissionMode, std::vector<const TMissionInfoData*>> DIC_Mode;
  std::map<EMissionMode, std::map<int, std::vector<const TMissionInfoData*>>> DIC_Mode_Group;
  std::unordered_map<int, int> DIC_Befor;
  std::vector<std::unique_ptr<TMissionInfoData>> m_Store;
};

/// One profile icon or frame ("Datas/ProfileInfo").
class TProfileInfoData {
public:
  explicit TProfileInfoData(CSV_Result& csv);
  TProfileInfoData() = default;

  int Idx = 0;
  int Name = 0;
  int ErrorMsg = 0;
  std::string Image;
  EProfilePos Pos = EProfilePos::None;
  std::string Color;
  ActiveCondition Condition;

  std::string GetName(const ToolData& td) const;
  std::string GetMsg(const ToolData& td) const;
  /// The picture Image ("png"), from the image packs or the built-in images; nothing when it is
  /// found nowhere.
  std::optional<engine::render::Sprite> GetImage(Utile_Class_Files& files, engine::Assets& assets) const;
  /// The background colour of Color.
  ::Color GetBGColor() const;
  /// True when the player meets the unlock condition.
  bool IsActive(const ConditionFacts& facts) const { return Condition.IsActive(facts); }
};

/// Profiles by position and index; use flag, first line wins.
class TProfileInfoTable : public TableFile<TProfileInfoTable> {
public:
  TProfileInfoTable() : TableFile("Datas/ProfileInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<EProfilePos, std::map<int, const TProfileInfoData*>> DIC_Idx;
  std::map<EProfilePos, std::vector<const TProfileInfoData*>> DIC_Pos;
  std::vector<const TProfileInfoData*> AllList;
  std::vector<std::unique_ptr<TProfileInfoData>> m_Store;
};

/// Forbidden words of player names ("Datas/NameFilter").
class TNameFilterTable : public TableFile<TNameFilterTable> {
public:
  TNameFilterTable() : TableFile("Datas/NameFilter") {}
  void DataInit() override { AllList.clear(); }
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  bool IsKeyCellValid(CSV_Result&) const override { return true; }

  std::vector<std::string> AllList;
};
