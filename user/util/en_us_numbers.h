#pragma once
// Number texts read with the "en-US" rules, whatever the device's locale: the table files and
// value texts were written that way. Built on std::from_chars, which ignores the locale.
#include <cstdint>
#include <optional>
#include <string_view>

/// Readers of "en-US" number texts; nullopt when the text is not a number of that kind.
struct EnUsNumbers {
  /// Optional surrounding white space, an optional sign ("+" or "-"), decimal digits only.
  static std::optional<int64_t> TryParseInt64(std::string_view text);
  /// As TryParseInt64, for values up to UINT64_MAX ("-0" reads as 0).
  static std::optional<uint64_t> TryParseUInt64(std::string_view text);
  /// Integer of a narrower type: nullopt when outside [min, max].
  static std::optional<int64_t> TryParseIntInRange(std::string_view text, int64_t min, int64_t max);
  /// Optional surrounding white space, a sign, digits with "," thousands separators in the whole
  /// part, a decimal point ".", an exponent; "Infinity" and "NaN" as the platform wrote them.
  /// Too large a value gives infinity, too small a value 0.
  static std::optional<double> TryParseDouble(std::string_view text);
  /// As TryParseDouble, rounded once to a 32-bit float.
  static std::optional<float> TryParseFloat(std::string_view text);
  /// "true"/"false" in any letter case with surrounding white space; nullopt for anything else.
  static std::optional<bool> TryParseBooleanWord(std::string_view text);
};
