/*
 * Upgrades a players' database by running the missing schema steps and recording the new version
 * in one write transaction. The version is read once without the lock, to leave early when nothing
 * is due, and again under it before any step runs. A failure rolls everything back, so steps and
 * version number change together.
 */
#include "server/player_schema.h"

#include <optional>

#include "engine/core/log.h"
#include "server/sql.h"

namespace bunker_server {
namespace {

// Callers may pass a null `error`; the text is then dropped.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

/// The version the file is at, refused when it is beyond what `latest` knows.
std::optional<std::int64_t> FileVersion(SqlDatabase& db, std::int64_t latest, std::string* error) {
  // SQLite reports 0 for a new file, so every step runs on it.
  const std::optional<std::int64_t> version = db.QueryInt("PRAGMA user_version");
  if (!version) {
    SetError(error, std::string("cannot read the schema version: ") + sqlite3_errmsg(db.Handle()));
    return std::nullopt;
  }
  if (*version < 0) {
    SetError(error, "the players' database has schema version " + std::to_string(*version) +
                        ", which no server writes; it is left as it is");
    return std::nullopt;
  }
  if (*version > latest) {
    SetError(error, "the players' database is of schema version " + std::to_string(*version) +
                        ", newer than this server's " + std::to_string(latest) +
                        "; it is left as it is: start the server that wrote it, or a later one");
    return std::nullopt;
  }
  return version;
}

}  // namespace

bool ApplySchema(SqlDatabase& db, std::span<const SchemaStep> steps, std::string* error) {
  // The upgrade below finds a step by position, so version N has to sit at index N - 1.
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].version != static_cast<std::int64_t>(i) + 1) {
      SetError(error, "schema step " + std::string(steps[i].name) + " is out of order: expected version " +
                          std::to_string(i + 1));
      return false;
    }
  const auto latest = static_cast<std::int64_t>(steps.size());
  const std::optional<std::int64_t> seen = FileVersion(db, latest, error);
  if (!seen) return false;
  if (*seen == latest) return true;

  if (!db.BeginWrite()) {
    SetError(error, std::string("cannot start the schema upgrade: ") + sqlite3_errmsg(db.Handle()));
    return false;
  }
  // Read again under the write lock: another server may have upgraded the file meanwhile.
  const std::optional<std::int64_t> from = FileVersion(db, latest, error);
  // If another server finished the upgrade meanwhile, the loop runs no step and the same version
  // is written again.
  bool ok = from.has_value();
  // From version 1 with three steps, v takes 2 and 3 and runs steps[1] and steps[2].
  for (std::int64_t v = from.value_or(latest) + 1; ok && v <= latest; ++v) {
    const SchemaStep& step = steps[static_cast<size_t>(v - 1)];
    std::string why;
    // A script must not commit by itself, or the rollback below could no longer undo it.
    if (!db.ExecScript(step.sql, &why)) {
      SetError(error, "schema step " + std::string(step.name) + " failed: " + why);
      ok = false;
    }
  }
  // The version is ours, never outside input; the pragma takes no bound value.
  if (ok && (!db.Exec("PRAGMA user_version = " + std::to_string(latest)) || !db.Commit())) {
    SetError(error, std::string("cannot record the schema version: ") + sqlite3_errmsg(db.Handle()));
    ok = false;
  }
  if (!ok) {
    db.Rollback();
    return false;
  }
  engine::Log::Info("[Server] players' database upgraded from schema version {} to {}", *from, latest);
  return true;
}

}  // namespace bunker_server
