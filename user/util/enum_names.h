#pragma once
// Name tables of the game's enumerations: every enumeration that tables, settings or server
// answers name in text specialises EnumNames<E> once, next to its definition:
//
//   enum class EGrade : int32_t { None = 0, Normal = 1, Rare = 2 };
//   template <> struct EnumNames<EGrade> {
//     static constexpr EnumEntry<EGrade> entries[] = {
//         {EGrade::None, "None"}, {EGrade::Normal, "Normal"}, {EGrade::Rare, "Rare"}};
//   };
//
// Parsing is by name without regard to letter case, or by number; only defined members count.
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/services/name_table.h"

/// One member of an enumeration's name table: the value and its name (the engine's row).
template <typename E>
using EnumEntry = engine::detail::NameEntry<E>;

/// Name table of enumeration E; specialise with `static constexpr EnumEntry<E> entries[]`.
template <typename E>
struct EnumNames;

/// An enumeration that has a name table.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { std::size(EnumNames<E>::entries) } -> std::convertible_to<std::size_t>;
};

namespace detail {

/// ASCII letters compared without case; other bytes exactly (names are ASCII).
using engine::detail::EqualsIgnoreCase;

constexpr bool IsEnumSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr std::string_view TrimEnumText(std::string_view text) {
  while (!text.empty() && IsEnumSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsEnumSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace detail

/// True when `value` is a member listed in E's name table.
template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
  for (const auto& entry : EnumNames<E>::entries) {
    if (entry.first == value) return true;
  }
  return false;
}

/// The member's name, or the empty text for a value that is not a member.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
  return engine::detail::NameOf<E>(EnumNames<E>::entries, value);
}

/// The member named `name` (letter case ignored, surrounding white space allowed), if any.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  return engine::detail::ParseName<E>(EnumNames<E>::entries, detail::TrimEnumText(name));
}

/// The member with that number, if it is defined.
template <NamedEnum E>
constexpr std::optional<E> EnumFromNumber(int64_t number) {
  using U = std::underlying_type_t<E>;
  for (const auto& entry : EnumNames<E>::entries) {
    if (static_cast<int64_t>(static_cast<U>(entry.first)) == number) return entry.first;
  }
  return std::nullopt;
}

/// Parses a member by name or by decimal number (optional sign); nullopt when the text names
/// no defined member.
template <NamedEnum E>
std::optional<E> EnumTryParse(std::string_view text) {
  text = detail::TrimEnumText(text);
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    std::string_view digits = text;
    if (first == '+') digits.remove_prefix(1);
    if (first == '+' && (digits.empty() || digits.front() < '0' || digits.front() > '9')) return std::nullopt;
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return EnumFromNumber<E>(number);
  }
  return EnumFromName<E>(text);
}

/// Parses a member by name or number; member 0 (the neutral value) for anything else.
template <NamedEnum E>
E EnumParse(std::string_view text) {
  return EnumTryParse<E>(text).value_or(static_cast<E>(0));
}
