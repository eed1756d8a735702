#pragma once
// Text order that reads embedded numbers by value: "item2" before "item10".
#include <optional>
#include <string>
#include <string_view>

/// Compares texts with digit runs ordered by their value.
struct NaturalStringComparer {
  /// Negative, 0 or positive as x sorts before, with or after y. A missing text sorts before any
  /// present one. Digit runs compare by value (of any length, no overflow); equal runs go on,
  /// so at the end the shorter text (in UTF-16 units) sorts first: "a1" < "a01".
  static int Compare(std::optional<std::string_view> x, std::optional<std::string_view> y);
  /// Strict weak order for std::sort.
  bool operator()(std::string_view x, std::string_view y) const { return Compare(x, y) < 0; }
};
