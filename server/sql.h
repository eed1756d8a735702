#pragma once
// A thin layer over SQLite for the stand-in server: one connection set up for durable writes
// (WAL, synchronous FULL, foreign keys, busy time-out) and prepared statements whose values are
// always bound, never pasted into the SQL text.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bunker_server {

/// One prepared statement; finalized when it goes out of scope.
class SqlStatement {
public:
  /// Compiles `sql` on `db`; values go in through Bind only.
  SqlStatement(sqlite3* db, std::string_view sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  /// False when the SQL did not compile (the error is logged).
  bool IsValid() const { return m_stmt != nullptr; }
  /// Binds parameter `index` (from 1).
  SqlStatement& Bind(int index, std::int64_t value);
  /// Binds a text parameter; the text is copied by SQLite.
  SqlStatement& Bind(int index, std::string_view value);
  /// Runs one step: true when a row is ready, false when done; `m_failed` records errors.
  bool Step();
  /// Runs to the end; true when no step failed.
  bool Run();
  /// True after a failed step or bind.
  bool Failed() const { return m_failed; }
  /// Column `index` (from 0) of the current row.
  std::int64_t Int(int index) const;
  /// Text column `index` of the current row.
  std::string Text(int index) const;

private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
  bool m_failed = false;
};

/// One connection.
class SqlDatabase {
public:
  /// Opens (creating) the file and applies the durability settings; nothing on failure.
  static std::optional<SqlDatabase> Open(const std::string& path, std::string* error);
  /// Moves the connection.
  SqlDatabase(SqlDatabase&& other) noexcept;
  SqlDatabase& operator=(SqlDatabase&& other) noexcept;
  ~SqlDatabase();

  /// Runs SQL without parameters (schema and pragmas only).
  bool Exec(std::string_view sql);
  /// Runs every statement of a script without parameters (a schema file), stopping at the
  /// first that fails; `error` names it.
  bool ExecScript(std::string_view sql, std::string* error);
  /// The integer the first column of a parameterless query's first row holds (a pragma read).
  std::optional<std::int64_t> QueryInt(std::string_view sql);
  /// BEGIN IMMEDIATE: takes the write lock up front, so a write never fails half-way on a lock.
  bool BeginWrite() { return Exec("BEGIN IMMEDIATE"); }
  /// BEGIN: the reads that follow see one state of the file.
  bool BeginRead() { return Exec("BEGIN"); }
  /// COMMIT.
  bool Commit() { return Exec("COMMIT"); }
  /// ROLLBACK.
  void Rollback() { Exec("ROLLBACK"); }
  /// The connection.
  sqlite3* Handle() const { return m_db; }
  /// Row id of the last insert.
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

private:
  explicit SqlDatabase(sqlite3* db) : m_db(db) {}
  sqlite3* m_db = nullptr;
};

}  // namespace bunker_server
