#pragma once
// The players' database schema, one step per version: the files of server/schema/ embedded at
// build time ("0001_initial.sql" is version 1). At start the steps past the file's
// `PRAGMA user_version` run in order inside one transaction, so a file made by an older server
// opens in a newer one; a file of a newer server than this one is refused and left as it is.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bunker_server {

class SqlDatabase;

/// One version of the schema: the SQL that brings a file of the version before up to it.
struct SchemaStep {
  std::int64_t version = 0;
  std::string_view name;  ///< the file it came from
  std::string_view sql;
};

/// The steps of server/schema/, version 1 first.
std::span<const SchemaStep> BuiltinSchema();

/// Brings `db` up to the last of `steps` (numbered 1, 2, ... in order). False, with `error`
/// saying why and nothing changed, when the list is out of order, the file is of a newer version
/// than the list knows, or a step fails.
bool ApplySchema(SqlDatabase& db, std::span<const SchemaStep> steps, std::string* error);

}  // namespace bunker_server
