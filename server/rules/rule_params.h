#pragma once
// Reads of a request's "data" list: every value arrives as text, and a missing or malformed one
// reads as empty, never as a default the client did not send.
#include <cstddef>
#include <cstdint>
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

}  // namespace bunker_server
