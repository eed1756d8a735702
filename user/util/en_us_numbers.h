#pragma once
// Number texts read with the "en-US" rules, whatever the device's locale: the table files and
// value texts were written that way. Built on std::from_chars, which ignores the locale.
#include <cstdint>
#include <optional>
#include <string_view>

/// Readers of "en-US" number texts; nullopt when the text is not a number of that kind.
struct EnUsNumbers {
  /// Optional surrounding white space, an optional sign ("+" or "-"), decimal digits only.
  static std::optional<int64_t> TryParseInt64(std::string_view text) {
    int64_t value = 0;
    if (!ParseInt64(text, value)) return std::nullopt;
    return value;
  }
  /// TryParseInt64 into `out` (unchanged on failure); the form the hot table path uses.
  static bool ParseInt64(std::string_view text, int64_t& out) {
    // Inline fast path for the common table cell: at most 18 plain digits cannot overflow.
    const char* p = text.data();
    std::size_t n = text.size();
    bool negative = false;
    if (n > 0 && (*p == '-' || *p == '+')) {
      negative = *p == '-';
      ++p;
      --n;
    }
    if (n == 0 || n > 18) return ParseInt64Slow(text, out);
    uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned digit = static_cast<unsigned char>(p[i]) - static_cast<unsigned>('0');
      if (digit > 9) return ParseInt64Slow(text, out);  // white space, or not a number at all
      value = value * 10 + digit;
    }
    out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return true;
  }
  /// ParseInt64 for texts with white space or more than 18 digits.
  static bool ParseInt64Slow(std::string_view text, int64_t& out);
  /// ParseInt64 of a value in [min, max] (narrower types); `out` unchanged on failure.
  static bool ParseIntInRange(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    int64_t value = 0;
    if (!ParseInt64(text, value) || value < min || value > max) return false;
    out = value;
    return true;
  }
  /// As TryParseInt64, for values up to UINT64_MAX ("-0" reads as 0).
  static std::optional<uint64_t> TryParseUInt64(std::string_view text);
  /// Integer of a narrower type: nullopt when outside [min, max].
  static std::optional<int64_t> TryParseIntInRange(std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    if (!ParseIntInRange(text, min, max, value)) return std::nullopt;
    return value;
  }
  /// Optional surrounding white space, a sign, digits with "," thousands separators in the whole
  /// part, a decimal point ".", an exponent; "Infinity" and "NaN" as the platform wrote them.
  /// Too large a value gives infinity, too small a value 0.
  static std::optional<double> TryParseDouble(std::string_view text);
  /// As TryParseDouble, rounded once to a 32-bit float.
  static std::optional<float> TryParseFloat(std::string_view text);
  /// "true"/"false" in any letter case with surrounding white space; nullopt for anything else.
  static std::optional<bool> TryParseBooleanWord(std::string_view text);
};
