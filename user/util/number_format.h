#pragma once
// Number texts with the patterns the game's texts are written in ("N0", "#,#.00", "0.#",
// "+0;-#;0", "0.##%", "D2", ...), always with the en-US rules: "," groups thousands, "." marks
// decimals. Halves round away from zero; a double is first taken to 15 significant digits, so
// 1.005 with "0.00" gives 1.01 as players expect. Malformed patterns never throw: an unknown
// letter is written as it stands.
//
// Supported: the standard forms C, D, E, F, G, N, P, R, X (with an optional precision 0-99) and
// custom patterns with 0 and # placeholders, ".", "," (grouping, or scaling by 1,000 before the
// point), "%", "‰", quoted literals '...' and "...", "\" escapes and up to three ";" sections.
#include <cstdint>
#include <string>
#include <string_view>

/// Formats numbers like the game's text patterns expect (see the file comment).
struct NumberFormat {
  /// A double with a standard or custom pattern; the empty pattern gives the shortest text
  /// that reads back as the same value.
  static std::string Format(double value, std::string_view pattern);
  /// A single float: taken to 7 significant digits first, as single floats are shown.
  static std::string Format(float value, std::string_view pattern);
  /// A signed integer, exactly (no rounding through a double).
  static std::string Format(int64_t value, std::string_view pattern);
  /// An unsigned integer, exactly.
  static std::string Format(uint64_t value, std::string_view pattern);

  /// The exact decimal digits of a value, as used by the formatter: value = 0.d1d2... × 10^scale.
  struct Digits {
    bool negative = false;
    std::string digits;  ///< no leading or trailing zeros; empty for zero
    int scale = 0;       ///< count of digits before the decimal point (may be <= 0)
    /// Whether the value is zero.
    bool IsZero() const { return digits.empty(); }
  };
  /// Digits of a double taken to 15 significant digits (the formatting precision).
  static Digits FromDouble(double value) { return FromDoublePrecision(value, 15); }
  /// Digits of a value taken to `significant` digits (1-17).
  static Digits FromDoublePrecision(double value, int significant);
  /// Shortest digits that read back as the same double.
  static Digits FromDoubleShortest(double value);
  /// Exact digits of an integer.
  static Digits FromInteger(uint64_t magnitude, bool negative);
  /// Rounds half away from zero to `decimals` digits after the point.
  static void Round(Digits& d, int decimals);
  /// Cuts (toward zero) to `decimals` digits after the point.
  static void Truncate(Digits& d, int decimals);
  /// Formats prepared digits with a pattern; `isInteger` picks integer-only forms such as D and X.
  static std::string FormatDigits(Digits d, std::string_view pattern, bool isInteger, double original);
};
