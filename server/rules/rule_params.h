#pragma once
// Reads of a request's "data" list: every value arrives as text, and a missing or malformed one
// reads as empty, never as a default the client did not send.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bunker_server {

/// Element i of a data list as text ("" when absent or not a text).
std::string Text(const nlohmann::json& data, size_t i);
/// Element i of a data list as a whole decimal number; nothing when absent or malformed.
std::optional<std::int64_t> Int(const nlohmann::json& data, size_t i);
/// Element i of a data list as a list (an empty one when absent or not a list).
const nlohmann::json& List(const nlohmann::json& data, size_t i);

/// A whole number of the server configuration; nothing when absent or not one.
std::optional<std::int64_t> ConfigInt(const std::map<std::string, std::string>& config, const std::string& key);
/// The daily reset's offset after UTC midnight, from the configured reset hour (0 to 23).
std::int64_t DailyResetMs(const std::map<std::string, std::string>& config);

}  // namespace bunker_server
