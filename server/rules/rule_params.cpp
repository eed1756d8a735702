/*
 * Reads request elements and configuration values without throwing on a wrong shape or type. Int
 * goes through Text, so a JSON number is refused just like a missing element.
 */
#include "server/rules/rule_params.h"

#include <algorithm>
#include <charconv>

namespace bunker_server {

std::string Text(const nlohmann::json& data, size_t i) {
  if (!data.is_array() || i >= data.size() || !data[i].is_string()) return {};
  return data[i].get<std::string>();
}

std::optional<std::int64_t> Int(const nlohmann::json& data, size_t i) {
  const std::string text = Text(data, i);
  std::int64_t out = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12x" stops at the x and is refused, as is a number too large
  // for 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

const nlohmann::json& List(const nlohmann::json& data, size_t i) {
  // Static, because the caller gets a reference that must outlive this call.
  static const nlohmann::json kEmpty = nlohmann::json::array();
  if (!data.is_array() || i >= data.size() || !data[i].is_array()) return kEmpty;
  return data[i];
}

std::optional<std::int64_t> ConfigInt(const std::map<std::string, std::string>& config, const std::string& key) {
  const auto it = config.find(key);
  if (it == config.end()) return std::nullopt;
  std::int64_t out = 0;
  const std::string& text = it->second;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // An empty text fails here too, since from_chars finds no digits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

std::int64_t DailyResetMs(const std::map<std::string, std::string>& config) {
  // An hour of 25 is held to 23, giving 82,800,000 ms; a missing one gives 0.
  return std::clamp<std::int64_t>(ConfigInt(config, "DAILY_RESET_HOUR").value_or(0), 0, 23) * 3'600'000;
}

}  // namespace bunker_server
