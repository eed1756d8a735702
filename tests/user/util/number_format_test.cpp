// Number patterns of the game's texts, en-US rules, halves away from zero.
#include "user/util/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A comma at the end of the digit places scales by a thousand: 1234567 with "#,##0,K" becomes
// 1234.567, rounds to 1,235 and gets its K. Two such commas divide by a million, and a percent
// sign multiplies by 100.
TEST(NumberFormat, CustomPatternsOfDoubles) {
  struct Case {
    double value;
    const char* pattern;
    // '#' shows nothing for a zero, so 0.4 gives an empty text. The second section brings its own
    // sign: -3 with "0;(0)" is "(3)", without a minus.
    const char* expected;
  } cases[] = {
      {1.5, "#,#.00", "1.50"},
      {0, "#,#.00", ".00"},
      {500, "#,#.00", "500.00"},
      {1234567.891, "#,#.00", "1,234,567.89"},
      {1.55, "0.#", "1.6"},
      {10, "0.#", "10"},
      {0.25, "0.##%", "25%"},
      {0.123456, "0.0000%", "12.3456%"},
      {30, "+0;-#;0", "+30"},
      {-5, "+0;-#;0", "-5"},
      {0, "+0;-#;0", "0"},
      {2.5, "+0;-#;0", "+3"},
      {-2.5, "+0;-#;0", "-3"},
      {0.3, "+0;-#;0", "0"},   // rounds to zero: the zero section
      {-0.3, "+0;-#;0", "0"},
      {1.005, "0.00", "1.01"},  // 15 significant digits first
      {-0.4, "0", "0"},         // no "-0"
      {1234567, "#,##0,K", "1,235K"},
      {1234567, "0,,", "1"},
      {42, "000", "042"},
      {42, "'#'0", "#42"},
      {42, "\\#0", "#42"},
      {1234567890, "(###) ###-####", "(123) 456-7890"},
      {5, "abc", "abc"},
      {-3, "0;(0)", "(3)"},
      {0.5, "#", "1"},
      {0.4, "#", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
  }
}

// A letter picks the form and the number after it the precision; "N" alone gives two decimals.
// With an empty pattern 0.0001 stays plain while 1e-5 turns to exponent form.
TEST(NumberFormat, StandardForms) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {1234.5, "N0", "1,235"},   {1234.5, "N", "1,234.50"}, {-1234.567, "N2", "-1,234.57"},
      {2.5, "F0", "3"},          {1.2345, "F3", "1.235"},  {0.1234, "P1", "12.3 %"},
      {1234.5, "C", "$1,234.50"}, {-1, "C0", "($1)"},      {12345.678, "E2", "1.23E+004"},
      {0.1, "", "0.1"},          {1e20, "", "1E+20"},      {123456789012345, "", "123456789012345"},
      {1e-5, "", "1E-05"},       {0.0001, "", "0.0001"},   {3.14159, "G3", "3.14"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
  }
}

TEST(NumberFormat, IntegersAreExact) {
  EXPECT_EQ(NumberFormat::Format(int64_t{7}, "D2"), "07");
  // The sign is not counted in the width: three digits, then the minus in front.
  EXPECT_EQ(NumberFormat::Format(int64_t{-7}, "D3"), "-007");
  // This value has more digits than a double can hold, so a detour through double would end in
  // 808.
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<int64_t>::max(), "N0"), "9,223,372,036,854,775,807");
  // The smallest int64_t has no positive counterpart, so simply negating it to get the digits
  // would overflow.
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<int64_t>::min(), ""), "-9223372036854775808");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<uint64_t>::max(), "#,#"), "18,446,744,073,709,551,615");
  EXPECT_EQ(NumberFormat::Format(int64_t{255}, "X"), "FF");
  EXPECT_EQ(NumberFormat::Format(int64_t{255}, "x4"), "00ff");
  EXPECT_EQ(NumberFormat::Format(int64_t{0}, "#,#.00"), ".00");
}

TEST(NumberFormat, SingleFloatsShowSevenDigits) {
  EXPECT_EQ(NumberFormat::Format(0.1f, ""), "0.1");
  // Widened to double, 0.1f is about 0.10000000149, which ten decimals would show as 0.1000000015
  // without the limit to seven digits.
  EXPECT_EQ(NumberFormat::Format(0.1f, "0.##########"), "0.1");
  EXPECT_EQ(NumberFormat::Format(1.5f, "0.0"), "1.5");
}

TEST(NumberFormat, NonFiniteValuesAreNamed) {
  // The pattern plays no part for these values.
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::infinity(), "N0"), "Infinity");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::quiet_NaN(), "0"), "NaN");
}

}  // namespace
