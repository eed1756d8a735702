#pragma once
// What a new account starts with: the items (by index and count) the server grants in the same
// write that makes the account. Read once at start from the data file the server is given
// (accounts/NewAccount.json of the resources); without one a new account holds only its starting
// energy.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class ToolData;

namespace bunker_server {

struct NewAccountGrants {
  std::map<std::int64_t, std::int64_t> items;  ///< item index -> count

  /// The starting energy alone.
  static NewAccountGrants EnergyOnly();
};

/// Parses the file's text: {"items": [{"item": index, "count": n}, ...]}. Every item must be a
/// row of the item table (when `tables` is given), every count above 0, no item named twice;
/// nothing and `error` set otherwise.
std::optional<NewAccountGrants> ParseNewAccountGrants(const std::string& text, const ToolData* tables,
                                                      std::string* error);
/// Reads `path`; an empty path gives EnergyOnly, a missing or unreadable file nothing.
std::optional<NewAccountGrants> ReadNewAccountGrants(const std::string& path, const ToolData* tables,
                                                     std::string* error);

}  // namespace bunker_server
