/*
 * Turns a table's stored files into parsed rows: the bytes are fetched, decoded, split into CSV or
 * JSON rows and handed to the table's own ParsLine. Fetching is a separate step from loading, so
 * the two can run on different threads. A missing or unreadable file, or a bad line, goes into the
 * TableLoadReport and the load carries on; cancellation ends it early.
 */
#include "tables/tool_file.h"

#include <exception>

#include "tables/cell_readers.h"
#include "engine/core/log.h"
#include "user/util/csv_result.h"
#include "user/util/utile_class_values.h"

void TableLoadReport::Merge(const TableLoadReport& other) {
  MissingFiles.insert(MissingFiles.end(), other.MissingFiles.begin(), other.MissingFiles.end());
  BrokenFiles.insert(BrokenFiles.end(), other.BrokenFiles.begin(), other.BrokenFiles.end());
  SkippedLines.insert(SkippedLines.end(), other.SkippedLines.begin(), other.SkippedLines.end());
  Rows += other.Rows;
  Bytes += other.Bytes;
}

bool ToolFile::IsKeyCellValid(CSV_Result& csv) const { return FirstCellIsInt(csv); }

void ParseTableText(ToolFile& table, const std::string& text, int fileIndex, const std::string& path,
                    TableLoadReport& report, const TableProgress& progress) {
  report.Bytes += static_cast<int64_t>(text.size());
  if (table.GetExtention() != ".bytes") {
    // With exceptions turned off, malformed text yields a discarded value, which is not an array,
    // so bad syntax and a wrong top-level type share the branch below.
    nlohmann::json array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) {
      engine::Log::Error("[Tables] {}: not a JSON array; table left empty", path);
      report.BrokenFiles.push_back(path);
      return;
    }
    if (progress.FileChange) progress.FileChange(path, static_cast<int64_t>(array.size()));
    int64_t done = 0;
    for (const auto& element : array) {
      if (progress.Cancelled && progress.Cancelled()) return;
      table.ParsLine(element, fileIndex);
      ++report.Rows;
      if (progress.Proc) progress.Proc(++done);
      // Proc counts within one file while report.Rows runs on: after a 10-row file, the next
      // file's first row gives Proc(1) and AfterRow(11).
      if (progress.AfterRow) progress.AfterRow(report.Rows);
    }
    return;
  }
  CSV_Result csv = Utile_Class_Values::Get_CsvResult(text);
  int64_t lines = csv.Get_LineSize();
  if (progress.FileChange) progress.FileChange(path, lines);
  int64_t done = 0;
  for (int line = 1; csv.IS_Nextdata(); csv.next(), ++line) {
    if (progress.Cancelled && progress.Cancelled()) return;
    if (!table.IsKeyCellValid(csv)) {
      engine::Log::Warn("[Tables] {} line {}: key cell \"{}\" cannot be read; line skipped", path, line,
                        csv.Get_String(0));
      report.SkippedLines.push_back(path + ":" + std::to_string(line));
    } else {
      try {
        table.ParsLine(csv, fileIndex);
      } catch (const TableLineError& e) {
        engine::Log::Warn("[Tables] {} line {}: {}; line skipped", path, line, e.what());
        report.SkippedLines.push_back(path + ":" + std::to_string(line));
      }
    }
    // Skipped lines are counted too, so progress keeps moving through a file with bad rows.
    ++report.Rows;
    if (progress.Proc) progress.Proc(++done);
    if (progress.AfterRow) progress.AfterRow(report.Rows);
  }
}

FetchedFiles FetchTableFiles(const ToolFile& table, const TableSource& source) {
  FetchedFiles files;
  const auto& paths = table.Paths();
  if (!paths) return files;
  // Entry i must belong to path i, so a failed fetch, or an unset Fetch, still adds a nullopt.
  for (const std::string& path : *paths)
    files.push_back(source.Fetch ? source.Fetch(path, table.GetExtention()) : std::nullopt);
  return files;
}

TableLoadReport LoadFetchedTable(ToolFile& table, FetchedFiles files, const TableSource& source,
                                 const TableProgress& progress) {
  TableLoadReport report;
  const auto& paths = table.Paths();
  if (!paths) return report;
  // A list shorter than the paths is padded with nullopt, and those files are then reported as
  // missing.
  files.resize(paths->size());
  table.DataInit();
  // Reading backwards lets a later path win in tables that keep the first record of a key. The
  // handlers still get the path's position: two paths arrive as file index 1, then 0.
  for (int i = static_cast<int>(paths->size()) - 1; i >= 0; --i) {
    const std::string& path = (*paths)[static_cast<size_t>(i)];
    std::string full = path + table.GetExtention();
    table.m_NowPath = path;
    std::optional<std::string>& stored = files[static_cast<size_t>(i)];
    if (!stored) {
      engine::Log::Warn("[Tables] {} not found; table left empty", full);
      report.MissingFiles.push_back(full);
      continue;
    }
    std::string text;
    try {
      text = source.Decode ? source.Decode(*stored) : std::move(*stored);
    } catch (const std::exception& e) {
      engine::Log::Error("[Tables] {} cannot be deciphered ({}); table left empty", full, e.what());
      report.BrokenFiles.push_back(full);
      continue;
    }
    // Frees the stored bytes before parsing, so they do not sit in memory beside the decoded text.
    stored.reset();
    ParseTableText(table, text, i, full, report, progress);
    // ParseTableText returns nothing, so cancellation is polled again here. The table is then
    // partly filled and CheckData does not run.
    if (progress.Cancelled && progress.Cancelled()) return report;
  }
  table.CheckData();
  return report;
}

TableLoadReport LoadTableFile(ToolFile& table, const TableSource& source, const TableProgress& progress) {
  return LoadFetchedTable(table, FetchTableFiles(table, source), source, progress);
}
