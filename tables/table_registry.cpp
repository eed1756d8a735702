/*
 * Maps table file names to factories for their record classes and checks table texts line by line.
 * CheckTableText runs each line through the table's own record and compares the number of fields
 * read with the number present. Because the CSV reader drops an empty last field, the raw text is
 * split a second time here to add that field back. The two walks must therefore agree on which
 * lines exist.
 */
#include "tables/table_registry.h"

#include <exception>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "tables/cell_readers.h"
#include "tables/tool_data.h"
#include "user/util/csv_result.h"

namespace {
using Factory = std::function<std::unique_ptr<ToolFile>()>;

// Yields a factory rather than a table, so each call gives the caller a new object of its own.
template <typename T>
Factory Make() {
  return [] { return std::make_unique<T>(); };
}

// Built on the first call and then shared; initialization of a local static is thread-safe.
// Several files may use one class, as the two ActiveCondition names do. std::less<> allows a
// look-up by string_view without building a string.
const std::map<std::string, Factory, std::less<>>& Factories() {
  static const std::map<std::string, Factory, std::less<>> kFactories = {
      {"ActiveCondition_Card", Make<TActiveConditionTable>()},
      {"ActiveCondition_Content", Make<TActiveConditionTable>()},
      {"BuffInfo", Make<TBuffInfoTable>()},
      {"BuffOptionInfo", Make<TBuffOptionInfoTable>()},
      {"CardInfo", Make<TCardInfoTable>()},
      {"DungeonInfo", Make<TDungeonInfoTable>()},
      {"DungeonReward", Make<TDungeonRewardTable>()},
      {"DungeonTierReward", Make<TDungeonTierRewardTable>()},
      {"ElementChart", Make<TElementChartTable>()},
      {"EnemyInfo", Make<TEnemyInfoTable>()},
      {"EnemyOption", Make<TEnemyOptionTable>()},
      {"EquipEffect", Make<TEquipEffectTable>()},
      {"EquipEffectStar", Make<TEquipEffectStarTable>()},
      {"EquipGrade", Make<TEquipGradeTable>()},
      {"EquipTier", Make<TEquipTierTable>()},
      {"Gacha", Make<TGachaTable>()},
      {"ItemInfo", Make<TItemInfoTable>()},
      {"ItemOptionInfo", Make<TItemOptionInfoTable>()},
      {"MissionInfo", Make<TMissionInfoTable>()},
      {"NameFilter", Make<TNameFilterTable>()},
      {"PackageInfo", Make<TPackageInfoDataTable>()},
      {"ProfileInfo", Make<TProfileInfoTable>()},
      {"ShieldSkill", Make<TShieldSkillTable>()},
      {"ShieldSkillUpgrade", Make<TShieldSkillUpgradeTable>()},
      {"ShieldUpgrade", Make<TShieldUpgradeTable>()},
      {"ShopCondition", Make<TShopConditionTable>()},
      {"ShopInfo", Make<TShopInfoDataTable>()},
      {"SkinInfo", Make<TSkinInfoTable>()},
      {"StageInfo", Make<TStageInfoTable>()},
      {"Stage_Wave_Patten", Make<TStage_Wave_PattenTable>()},
      {"Stage_Wave_Reward", Make<TStage_Wave_RewardTable>()},
      {"TalkInfo", Make<TTalkInfoTable>()},
      {"UnitInfo", Make<TUnitInfoTable>()},
      {"UnitStat", Make<TUnitStatTable>()},
      {"Upgrade_Bunker", Make<TUpgrade_BunkerTable>()},
      {"Upgrade_Equip", Make<TUpgrade_EquipTable>()},
      {"Upgrade_Skin", Make<TUpgrade_SkinTable>()},
      {"Upgrade_Unit", Make<TUpgrade_UnitTable>()},
      {"UserLVInfo", Make<TUserLVInfoTable>()},
  };
  return kFactories;
}

// The raw lines as the reader splits them: the trimmed text cut at CR LF, empty lines dropped.
std::vector<std::string_view> RawLines(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  // A lone LF does not split a line: "a\r\n\r\nb" gives "a" and "b", while "a\nb" stays one line.
  // Empty text passes through once, yields an empty line that is dropped, and returns an empty
  // list.
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

// True when the line ends in a comma outside a quoted field (its empty last field is dropped).
bool EndsWithEmptyField(std::string_view line) {
  // A quote opens a field only as its first character, so the one in a"b, is plain text. For
  // "a,b", the inner comma is skipped, the second quote closes before the last comma, and the
  // result is true. For "a, the quote never closes, so the comma belongs to the field and the
  // result is false.
  bool quoted = false;
  bool fieldStart = true;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (fieldStart) {
      fieldStart = false;
      if (c == '"') {
        quoted = true;
        continue;
      }
    }
    if (quoted) {
      // Only a quote before a comma or at the end of the line closes the field; others are
      // content.
      if (c == '"' && (i + 1 == line.size() || line[i + 1] == ',')) quoted = false;
      continue;
    }
    if (c == ',') fieldStart = true;
  }
  return !line.empty() && line.back() == ',' && !quoted;
}
}  // namespace

const std::vector<std::string>& ShippedTableNames() {
  // The table names come in the map's sorted order, followed by the UI, Msg and System texts for
  // ko and then for en.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    for (const char* lang : {"ko", "en"})
      for (const char* kind : {"String_UI_", "String_Msg_", "String_System_"}) names.push_back(std::string(kind) + lang);
    return names;
  }();
  return kNames;
}

std::unique_ptr<ToolFile> CreateTableForFile(std::string_view name) {
  // Matches by prefix, not by the shipped languages, so "String_UI_" with another suffix also gets
  // a text table. This class needs its path: "String_UI_ko" becomes "Datas/String_UI_ko".
  if (name.starts_with("String_UI_") || name.starts_with("String_Msg_") || name.starts_with("String_System_"))
    return std::make_unique<TStringTable>("Datas/" + std::string(name));
  auto it = Factories().find(name);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

std::vector<TableLineProblem> CheckTableText(ToolFile& table, const std::string& text) {
  std::vector<TableLineProblem> problems;
  std::vector<std::string_view> raw = RawLines(text);
  CSV_Result csv(text);
  table.DataInit();
  // The counter advances with csv.next() in the loop header, so the continue statements below keep
  // both in step. Each line yields at most one problem.
  for (int line = 1; csv.IS_Nextdata(); csv.next(), ++line) {
    auto report = [&](std::string message) { problems.push_back({line, std::move(message)}); };
    if (!table.IsKeyCellValid(csv)) {
      report(fmt::format("key cell \"{}\" cannot be read", csv.Get_String(0)));
      continue;
    }
    try {
      // Besides checking the values, this call moves the read position that GetPos reports below,
      // so the count is meaningful only when it didn't throw.
      table.CheckLine(csv, 0);
    } catch (const TableLineError& e) {
      report(e.what());
      continue;
    } catch (const std::exception& e) {
      report(fmt::format("the record fails: {}", e.what()));
      continue;
    }
    int columns = csv.Get_ColumnSize();
    // Line numbers start at 1 and the raw list at 0. The bounds test below covers a line that the
    // raw split does not have.
    size_t at = static_cast<size_t>(line - 1);
    // For "a,b," the reader counts 2 columns and this makes it 3, so a record that reads three
    // fields passes.
    if (at < raw.size() && EndsWithEmptyField(raw[at])) ++columns;
    int read = csv.GetPos();
    // With 5 fields and 3 read, the message says field 4 on is not read; with 3 fields and 5 read,
    // fields 4 to 5 are missing.
    if (read < columns)
      report(fmt::format("the line has {} fields, the record reads {}: field {} on is not read", columns, read, read + 1));
    else if (read > columns)
      report(fmt::format("the line has {} fields, the record reads {}: fields {} to {} are missing", columns, read,
                         columns + 1, read));
  }
  return problems;
}
