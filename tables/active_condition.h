#pragma once
// Activation conditions of cards, contents and profiles, and the reset timers of shop offers.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/table_enums_content.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_file.h"

class ToolData;

/// A content and a value (for content Card the card index).
struct ContentInfo {
  EContentType Content = EContentType::None;
  int Value = 0;
};

/// What a condition asks of the player; the lobby's player state and the running battle
/// answer it (a battle also answers the lobby questions for its own player).
class ConditionFacts {
public:
  virtual ~ConditionFacts() = default;
  /// True when the questions are asked in a running battle.
  virtual bool InBattle() const = 0;
  /// Player level (the battle player's level in a battle).
  virtual int UserLV() const = 0;
  /// Level of a hero.
  virtual int UnitLV(int unit) const = 0;
  /// Stage number of the last stage cleared in a content; nullopt without progress there or
  /// when the cleared stage is not in the stage table.
  virtual std::optional<int> ClearStageNo(EContentType content) const = 0;
  /// True when the player owns the skin.
  virtual bool HasSkin(int skin) const = 0;
  /// The player's count of an item.
  virtual int64_t ItemCnt(int item) const = 0;
  /// Dungeon progress of the horde dungeon: (max reward tier, is commander); nullopt without.
  virtual std::optional<std::pair<int, bool>> DungeonProgress() const = 0;
  /// Current rank of a hero in the battle.
  virtual int UnitRank(int unit) const = 0;
  /// Times a card was taken in the battle.
  virtual int CardCnt(int card) const = 0;
};

/// One condition with its two values.
class ActiveCondition {
public:
  EConditionType Condition = EConditionType::None;
  std::array<int, 2> Value{0, 0};

  /// True when the condition holds for the player the facts describe.
  bool IsActive(const ConditionFacts& facts) const;
  /// The message shown while the condition is not met (empty for most kinds).
  std::string GetErrorMsg(const ToolData& td) const;
};

/// One condition line ("Datas/ActiveCondition_Content" and "Datas/ActiveCondition_Card").
class TActiveConditionData {
public:
  explicit TActiveConditionData(CSV_Result& csv);
  TActiveConditionData() = default;

  ContentInfo Content;
  std::string Icon;
  int Name = 0;
  int GroupNo = 0;
  ActiveCondition Condition;

  std::string GetName(const ToolData& td) const;
  const std::array<int, 2>& GetConditionValue() const { return Condition.Value; }
};

/// The conditions of one content and value: groups that are alternatives, each of which
/// must hold whole.
class TActiveConditionGroupData {
public:
  ContentInfo Content;
  bool HasContent = false;
  /// Group number -> its conditions, group numbers in the order first read.
  std::vector<std::pair<int, std::vector<ActiveCondition>>> Conditions;

  void AddData(const TActiveConditionData& data);
  /// True when at least one group has all its conditions met; false without groups.
  bool IsActive(const ConditionFacts& facts) const;
  /// Null when active; otherwise the first condition that is not met.
  const ActiveCondition* Get_Disable_Condition(const ConditionFacts& facts) const;
  /// The conditions of a group number, or null.
  const std::vector<ActiveCondition>* Get_ConditionList(int groupNo) const;
};

/// The two condition files; the content file is read first.
class TActiveConditionTable : public TableFile<TActiveConditionTable> {
public:
  TActiveConditionTable()
      : TableFile(std::vector<std::string>{"Datas/ActiveCondition_Card", "Datas/ActiveCondition_Content"}) {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  bool IsKeyCellValid(CSV_Result& csv) const override;

  std::map<EContentType, std::vector<const TActiveConditionData*>> DIC_ContentInfo;
  std::vector<const TActiveConditionData*> AllInfo;
  std::map<EContentType, std::map<int, std::unique_ptr<TActiveConditionGroupData>>> DIC_Content;
  std::vector<std::unique_ptr<TActiveConditionData>> m_Store;
};

/// A reset timer of a shop offer.
class TimeInitInfo {
public:
  ETimeInitType Type = ETimeInitType::None;
  int Value = 0;

  /// Day length in ms.
  static constexpr int64_t DAY_MS = 86'400'000;

  /// The reset moment at or before `t` for the daily reset offset `resetMs` (ms after UTC
  /// midnight; the server clock stores it as 0 or negative, which names the same moment).
  static int64_t DayReset(int64_t t, int64_t resetMs);
  /// Milliseconds until the timer that started at `buytime` runs out, never below 0.
  int64_t GetRemainingTime(int64_t buytime, int cnt, int64_t now, int64_t resetMs) const;
  /// True when the timer has run out.
  bool IsActive(int64_t befor, int cnt, int64_t now, int64_t resetMs) const {
    return GetRemainingTime(befor, cnt, now, resetMs) == 0;
  }
};
