/*
 * Wraps SQLite so that a statement carries its own failure flag: errors in compiling, binding and
 * stepping set m_failed, and Step refuses to run from then on, so binds can be chained and only
 * the result of Run checked. SqlDatabase owns the connection; Exec and QueryInt run a short-lived
 * SqlStatement on it, while ExecScript prepares by hand because it needs to know where each
 * statement ends.
 */
#include "server/sql.h"

#include <utility>

#include "engine/core/log.h"

namespace bunker_server {

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : m_db(db) {
  // The length is passed because a string_view need not end in a null character. With no tail
  // pointer, only the first statement of the text is compiled.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
    engine::Log::Error("[Server] SQL does not compile: {}", sqlite3_errmsg(db));
    m_stmt = nullptr;
    m_failed = true;
  }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
  if (m_stmt == nullptr || sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) m_failed = true;
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view value) {
  if (m_stmt == nullptr ||
      sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    m_failed = true;
  return *this;
}

// False means either finished or failed; Failed() tells the two apart.
bool SqlStatement::Step() {
  if (m_stmt == nullptr || m_failed) return false;
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    engine::Log::Error("[Server] SQL step failed: {}", sqlite3_errmsg(m_db));
    m_failed = true;
  }
  return false;
}

bool SqlStatement::Run() {
  while (Step()) {
  }
  return !m_failed;
}

std::int64_t SqlStatement::Int(int index) const { return sqlite3_column_int64(m_stmt, index); }

std::string SqlStatement::Text(int index) const {
  // The text is fetched before its size, so that the byte count belongs to the UTF-8 form just
  // returned. A NULL column gives an empty string.
  const auto* text = sqlite3_column_text(m_stmt, index);
  const int size = sqlite3_column_bytes(m_stmt, index);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::optional<SqlDatabase> SqlDatabase::Open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite usually hands out a connection even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return std::nullopt;
  }
  // From here `out` owns the connection, so the early return below closes it, after the message
  // has been copied.
  SqlDatabase out(db);
  sqlite3_busy_timeout(db, 5000);
  // Progress must survive a crash or power loss: WAL with full syncs; links between tables kept.
  if (!out.Exec("PRAGMA journal_mode=WAL") || !out.Exec("PRAGMA synchronous=FULL") ||
      !out.Exec("PRAGMA foreign_keys=ON")) {
    if (error) *error = sqlite3_errmsg(db);
    return std::nullopt;
  }
  return out;
}

SqlDatabase::SqlDatabase(SqlDatabase&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

SqlDatabase& SqlDatabase::operator=(SqlDatabase&& other) noexcept {
  // Without this check a self-move would close the connection and then keep the closed handle.
  if (this != &other) {
    sqlite3_close(m_db);
    m_db = std::exchange(other.m_db, nullptr);
  }
  return *this;
}

SqlDatabase::~SqlDatabase() { sqlite3_close(m_db); }

bool SqlDatabase::Exec(std::string_view sql) {
  SqlStatement st(m_db, sql);
  return st.Run();
}

bool SqlDatabase::ExecScript(std::string_view sql, std::string* error) {
  const char* next = sql.data();
  const char* const end = sql.data() + sql.size();
  while (next < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, next, static_cast<int>(end - next), &stmt, &tail) != SQLITE_OK) {
      if (error) *error = sqlite3_errmsg(m_db);
      return false;
    }
    if (stmt == nullptr) break;  // only blanks or comments remain
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return false;
    next = tail;
  }
  return true;
}

std::optional<std::int64_t> SqlDatabase::QueryInt(std::string_view sql) {
  SqlStatement st(m_db, sql);
  // No row and a failed query both give nullopt; a NULL in the first column reads as 0.
  if (!st.Step()) return std::nullopt;
  return st.Int(0);
}

}  // namespace bunker_server
