/*
 * Turns a JSON list of starting items into a map, all or nothing: the first bad entry rejects the
 * whole text. Reading a file ends in the same parser, so both entry points apply the same checks.
 * A failure is an empty optional, its reason written only if the caller passed a string for it.
 */
#include "server/rules/new_account.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/rules/energy_settle.h"
#include "tables/tool_data.h"

namespace bunker_server {

NewAccountGrants NewAccountGrants::EnergyOnly() {
  NewAccountGrants out;
  out.items[kItemEnergy] = kStartingEnergy;
  return out;
}

std::optional<NewAccountGrants> ParseNewAccountGrants(const std::string& text, const ToolData* tables,
                                                      std::string* error) {
  const auto fail = [error](const std::string& why) -> std::optional<NewAccountGrants> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  // With exceptions off, malformed text comes back as a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  const auto items = doc.find("items");
  if (items == doc.end() || !items->is_array()) return fail("no \"items\" list");
  NewAccountGrants out;
  for (const nlohmann::json& e : *items) {
    // A non-object entry takes the end iterator, so the one check below also rejects it.
    const auto item = e.is_object() ? e.find("item") : e.end();
    const auto count = e.is_object() ? e.find("count") : e.end();
    if (item == e.end() || count == e.end() || !item->is_number_integer() || !count->is_number_integer())
      return fail("an entry without an integer \"item\" and \"count\"");
    const auto idx = item->get<std::int64_t>();
    const auto cnt = count->get<std::int64_t>();
    if (cnt <= 0) return fail("item " + std::to_string(idx) + " has a count of " + std::to_string(cnt));
    // The range test must precede the cast: 4294967297 would narrow to 1 and pass as item 1.
    if (tables != nullptr && (idx < 1 || idx > INT32_MAX || tables->Get_TItemInfo(static_cast<int>(idx)) == nullptr))
      return fail("item " + std::to_string(idx) + " is not in the item table");
    if (!out.items.emplace(idx, cnt).second) return fail("item " + std::to_string(idx) + " is named twice");
  }
  // An empty list is accepted and grants nothing, not even energy.
  return out;
}

std::optional<NewAccountGrants> ReadNewAccountGrants(const std::string& path, const ToolData* tables,
                                                     std::string* error) {
  if (path.empty()) return NewAccountGrants::EnergyOnly();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<NewAccountGrants> out = ParseNewAccountGrants(text.str(), tables, error);
  // The parser has set the reason on each failure, so it can be prefixed here.
  if (!out && error != nullptr) *error = path + ": " + *error;
  return out;
}

}  // namespace bunker_server
