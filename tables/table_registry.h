#pragma once
// Every table file the game ships, with the record that reads it: the packer checks each
// line of a table text against its record before the file is packed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/tool_file.h"

/// One line of a table text that its record does not read cleanly.
struct TableLineProblem {
  /// 1-based line number among the non-empty lines.
  int Line = 0;
  std::string Message;
};

/// The names of the table files ("ItemInfo", "String_UI_ko", ...) the game loads; the text
/// tables are listed for the languages shipped.
const std::vector<std::string>& ShippedTableNames();

/// A fresh table that reads the file of that name (without folder and extension); null for a
/// name that is no table of the game.
std::unique_ptr<ToolFile> CreateTableForFile(std::string_view name);

/// Reads every line of `text` with the table's record and lists the lines that fail: an
/// unreadable key, a line the record rejects, or a line with more or fewer fields than the
/// record reads. A trailing empty field ("a,b,") counts as a field.
std::vector<TableLineProblem> CheckTableText(ToolFile& table, const std::string& text);
