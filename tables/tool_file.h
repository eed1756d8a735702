#pragma once
// Base of every data table: its file paths, the reset before a load, the row handler and the
// check after the last row. Tables say how one row becomes a record; loading them (at once
// or on the loader's worker) is done by LoadTableFile / TableLoadJob.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "user/util/market_type.h"

class CSV_Result;

/// Where table files come from and how their stored form becomes text. Fetch runs on the main
/// thread; Decode also runs on the loader's worker and must be safe there.
struct TableSource {
  /// Bytes of a file by path and extension ("Datas/ItemInfo", ".bytes"); nullopt when missing.
  std::function<std::optional<std::string>(const std::string& path, const std::string& extension)> Fetch;
  /// The stored form to the table text; throws std::exception when it cannot be deciphered.
  std::function<std::string(const std::string& stored)> Decode;
};

/// The stored bytes of each file of a table, by path index (nullopt for a missing file).
using FetchedFiles = std::vector<std::optional<std::string>>;

/// What one load saw: files that were missing or unreadable, lines that were skipped.
struct TableLoadReport {
  /// Paths (with extension) that were not found.
  std::vector<std::string> MissingFiles;
  /// Paths whose stored form could not be deciphered.
  std::vector<std::string> BrokenFiles;
  /// "path:line" of each skipped line.
  std::vector<std::string> SkippedLines;
  /// Rows handed to the row handlers.
  int64_t Rows = 0;
  /// Bytes of table text parsed.
  int64_t Bytes = 0;

  /// True when nothing was missing, broken or skipped.
  bool IsClean() const { return MissingFiles.empty() && BrokenFiles.empty() && SkippedLines.empty(); }
  /// Appends another report.
  void Merge(const TableLoadReport& other);
};

/// Settings every table passes to its fresh copies (the current store for per-store cells).
struct TableContext {
  /// Store of this device; shop lines of other stores are dropped, per-store cells pick it.
  EMarketType Market = EMarketType::Google;
  /// Encoding of values kept encoded in memory (the wave rewards); the text itself when unset.
  std::function<std::string(const std::string&)> Encode;
  /// The inverse of Encode.
  std::function<std::string(const std::string&)> Decode;
};

/// The table-file base.
class ToolFile {
public:
  /// A table without paths: loading it does nothing.
  ToolFile() = default;
  /// A table of one file path (without extension).
  explicit ToolFile(std::string path) : m_Path(std::vector<std::string>{std::move(path)}) {}
  /// A table of several file paths; the last is read first.
  explicit ToolFile(std::vector<std::string> paths) : m_Path(std::move(paths)) {}
  virtual ~ToolFile() = default;
  ToolFile(const ToolFile&) = delete;
  ToolFile& operator=(const ToolFile&) = delete;
  ToolFile(ToolFile&&) = default;
  ToolFile& operator=(ToolFile&&) = default;

  /// Paths of the table's files; nullopt for a table without paths.
  const std::optional<std::vector<std::string>>& Paths() const { return m_Path; }
  /// Replaces the paths (text tables change with the language).
  void SetPaths(std::vector<std::string> paths) { m_Path = std::move(paths); }
  /// Sets the extension (".bytes" by default; others read the JSON form) and returns the table.
  ToolFile& SetExtention(std::string extension) {
    Extention = std::move(extension);
    return *this;
  }
  /// The extension.
  const std::string& GetExtention() const { return Extention; }
  /// Settings the rows are read with.
  const TableContext& Context() const { return m_Context; }
  /// Sets the settings the rows are read with.
  void SetContext(const TableContext& context) { m_Context = context; }

  /// Empties every index before a load.
  virtual void DataInit() = 0;
  /// Handles the current row of the CSV form; file index = position of the path.
  virtual void ParsLine(CSV_Result& csv, int fileIndex) {
    (void)csv;
    (void)fileIndex;
  }
  /// Handles one element of the JSON form (no table uses it).
  virtual void ParsLine(const nlohmann::json& obj, int fileIndex) {
    (void)obj;
    (void)fileIndex;
  }
  /// Called once after the last row of the last file.
  virtual void CheckData() {}
  /// True when the row's key cell can be read; rows failing it are skipped and logged.
  virtual bool IsKeyCellValid(CSV_Result& csv) const;
  /// Reads the row as the checker does: like ParsLine, but tables that ignore rows of other
  /// groups (the wave tables) read every row.
  virtual void CheckLine(CSV_Result& csv, int fileIndex) { ParsLine(csv, fileIndex); }
  /// A new empty table of the same kind with the same paths and settings.
  virtual std::unique_ptr<ToolFile> CreateEmpty() const = 0;
  /// Takes over the contents of a filled table of the same kind (made by CreateEmpty).
  virtual void TakeFrom(ToolFile&& filled) = 0;

  /// Path of the file being read.
  std::string m_NowPath;

protected:
  std::optional<std::vector<std::string>> m_Path;
  std::string Extention = ".bytes";
  TableContext m_Context;
};

/// Gives a table class its CreateEmpty/TakeFrom. Derived must be default constructible and
/// movable; records are owned through unique_ptr so their addresses survive the move.
template <typename Derived>
class TableFile : public ToolFile {
public:
  using ToolFile::ToolFile;

  std::unique_ptr<ToolFile> CreateEmpty() const override {
    auto fresh = std::make_unique<Derived>();
    fresh->m_Path = m_Path;
    fresh->Extention = Extention;
    fresh->m_Context = m_Context;
    return fresh;
  }
  void TakeFrom(ToolFile&& filled) override {
    static_cast<Derived&>(*this) = std::move(static_cast<Derived&>(filled));
  }
};

/// Progress callbacks of a load: the file-change callback gets a path and its row count when
/// a file starts, the progress callback the rows handled so far in that file.
struct TableProgress {
  std::function<void(const std::string& path, int64_t rows)> FileChange;
  std::function<void(int64_t rows)> Proc;
  /// Polled between rows; when it returns true the load stops early (the loader's shutdown).
  std::function<bool()> Cancelled;
  /// Called after every row with the rows handled over all tables (the loader's pause).
  std::function<void(int64_t totalRows)> AfterRow;
};

/// Fetches every file of a table (main thread).
FetchedFiles FetchTableFiles(const ToolFile& table, const TableSource& source);

/// Loads a table from fetched files: DataInit, each path from the last to the first (decoded
/// with source.Decode), CheckData. Safe on the worker when Decode is.
TableLoadReport LoadFetchedTable(ToolFile& table, FetchedFiles files, const TableSource& source,
                                 const TableProgress& progress = {});

/// Loads a table synchronously: DataInit, each path from the last to the first, CheckData.
/// A missing or undecipherable file leaves the table as it is and is logged; a line whose key
/// cannot be read, or whose handler throws TableLineError, is skipped and logged. Any other
/// exception of a row handler propagates. A table without paths is left untouched.
TableLoadReport LoadTableFile(ToolFile& table, const TableSource& source, const TableProgress& progress = {});

/// Parses one table text into the table (rows handed to ParsLine in order).
void ParseTableText(ToolFile& table, const std::string& text, int fileIndex, const std::string& path,
                    TableLoadReport& report, const TableProgress& progress = {});
