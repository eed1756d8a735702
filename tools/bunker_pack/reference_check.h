#pragma once
// The whole-data check: every reference one table makes to another (enemy kinds of stages,
// waves, summons and splits; cards and their heroes; rewards, prices and shop rows; condition
// rows; text keys and their placeholders; the templates the game loads by a table's number)
// must land on a row the game will find. A line that reads cleanly but names a missing row
// fails here.
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bunker_pack {

/// One reference that lands on nothing.
struct DanglingReference {
  /// The file that holds the reference ("StageInfo.csv").
  std::string Table;
  /// 1-based line among the file's non-empty lines.
  int Line = 0;
  /// What the line names and where it should be found ("enemy kind 2 (split child) is not in EnemyInfo").
  std::string Message;
};

/// Checks the references between the tables given as plain texts by file name without
/// extension ("EnemyInfo", "String_UI_en", ...). `templatesDir`, when given, is the folder of the
/// object templates (content/templates) that the figures named by numbers must be found in.
std::vector<DanglingReference> CheckReferences(const std::map<std::string, std::string>& tables,
                                               const std::optional<std::string>& templatesDir);

/// Writes one line per reference ("<table>:<line>: <message>") and returns the count.
int ReportReferences(const std::vector<DanglingReference>& found, std::ostream& report);

}  // namespace bunker_pack
