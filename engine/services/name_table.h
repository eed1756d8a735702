#pragma once
// Name tables of enumerations: print a value, parse a name case-insensitively.
#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace engine::detail {

/// One row of a name table: the value and its printed name.
template <typename E>
using NameEntry = std::pair<E, std::string_view>;

/// True when two texts are equal ignoring ASCII case.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

/// The name of `value`, or "" when the table does not list it.
template <typename E>
std::string_view NameOf(std::span<const NameEntry<E>> table, E value) {
  for (const auto& [v, name] : table) {
    if (v == value) return name;
  }
  return {};
}

/// The value named `name` (ASCII case ignored), or nothing.
template <typename E>
std::optional<E> ParseName(std::span<const NameEntry<E>> table, std::string_view name) {
  for (const auto& [v, n] : table) {
    if (EqualsIgnoreCase(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace engine::detail
