#pragma once
// Name tables of enumerations: print a value, parse a name without regard to ASCII letter case.
// The one helper for every name table of the code: the engine's own enumerations list their
// rows here, and the game's (user/util/enum_names.h) build on the same rows and lookups.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace engine::detail {

/// One row of a name table: the value and its printed name.
template <typename E>
using NameEntry = std::pair<E, std::string_view>;

/// True when two texts are equal ignoring ASCII letter case; other bytes compare exactly.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

/// The name of `value`, or "" when the table does not list it.
template <typename E>
constexpr std::string_view NameOf(std::span<const NameEntry<E>> table, E value) {
  for (const auto& [v, name] : table) {
    if (v == value) return name;
  }
  return {};
}

/// The value named `name` (ASCII case ignored), or nothing.
template <typename E>
constexpr std::optional<E> ParseName(std::span<const NameEntry<E>> table, std::string_view name) {
  for (const auto& [v, n] : table) {
    if (EqualsIgnoreCase(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace engine::detail
