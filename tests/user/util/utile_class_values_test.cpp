// Value readers: table and server texts into numbers, dates and lists, never throwing.
#include "user/util/utile_class_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using V = Utile_Class_Values;

// An 8-bit integer is read first, and any value other than 0 is true. Otherwise only the word
// "true" counts, in any letter case and with spaces around it. "yes" and "1.0" are neither and
// give false.
TEST(ValueReaders, BooleanReadsSmallIntegersAndWords) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"1", true},   {"-1", true},   {"0", false},   {"True", true},  {" true ", true}, {"FALSE", false},
      {"no", false}, {"", false},    {"127", true},  {"128", false},  // beyond 8 bits and no word
      {"yes", false}, {"1.0", false}, {"+0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(V::Get_Boolean(c.text), c.expected) << '"' << c.text << '"';
}

// Spaces, tabs and line breaks are allowed around the number but not inside it. Out-of-range
// values give 0 and are not held to the limit, so a caller cannot tell a real 0 from an unreadable
// text.
TEST(ValueReaders, IntegersAllowSpaceAndSignButNoGroupsOrFractions) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"42", 42},          {" 42 ", 42},         {"\t-7\n", -7},      {"+5", 5},        {"1,000", 0},
      {"2.5", 0},          {"2.0", 0},           {"abc", 0},          {"", 0},          {"-", 0},
      {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"-2147483649", 0},  {"4 2", 0},           {"0x10", 0},         {"1e3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(V::Get_Int32(c.text), c.expected) << '"' << c.text << '"';
}

// Each width is tested at its last valid value and one step beyond. A cast from a wider type would
// wrap "256" to 0 unnoticed but turn "128" into -128 for Get_Int8.
TEST(ValueReaders, EveryWidthChecksItsOwnRange) {
  EXPECT_EQ(V::Get_Int8("127"), 127);
  EXPECT_EQ(V::Get_Int8("128"), 0);
  EXPECT_EQ(V::Get_Int8("-128"), -128);
  EXPECT_EQ(V::Get_UInt8("255"), 255);
  EXPECT_EQ(V::Get_UInt8("256"), 0);
  EXPECT_EQ(V::Get_UInt8("-1"), 0);
  EXPECT_EQ(V::Get_UInt8("-0"), 0);
  EXPECT_EQ(V::Get_Int16("-32768"), -32768);
  EXPECT_EQ(V::Get_Int16("32768"), 0);
  EXPECT_EQ(V::Get_UInt16("65535"), 65535);
  EXPECT_EQ(V::Get_UInt32("4294967295"), 4294967295u);
  EXPECT_EQ(V::Get_UInt32("4294967296"), 0u);
  EXPECT_EQ(V::Get_Int64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(V::Get_Int64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(V::Get_Int64("9223372036854775808"), 0);
  EXPECT_EQ(V::Get_UInt64("18446744073709551615"), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(V::Get_UInt64("18446744073709551616"), 0u);
  // Far too many digits even for 64 bits must also end as 0, not as a wrapped value.
  EXPECT_EQ(V::Get_UInt64("99999999999999999999999"), 0u);
}

// Commas are skipped anywhere after the first digit of the whole part, whatever the group size:
// "1,000,5" gives 10005. A comma in front or after the point makes the text unreadable. Overflow,
// NaN and infinity give 0, so later sums stay finite.
TEST(ValueReaders, FloatsUseEnUsRulesOnEveryDevice) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"1,000.5", 1000.5}, {" -2.25 ", -2.25}, {"1e3", 1000},   {"1.5E-2", 0.015}, {".5", 0.5},
      {"5.", 5},           {"+3", 3},          {"1,2,3", 123},  {"", 0},           {"abc", 0},
      {"1.2.3", 0},        {"1e", 0},          {",5", 0},       {"1,000,5", 10005}, {"1.5,0", 0},
      {"NaN", 0},          {"Infinity", 0},    {"1e400", 0},    {"1e-400", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(V::Get_Double(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_FLOAT_EQ(V::Get_Float("1,000.5"), 1000.5f);
  EXPECT_FLOAT_EQ(V::Get_Float("0.1"), 0.1f);
  // Beyond the range of a single float: unreadable, so 0 rather than infinity.
  EXPECT_EQ(V::Get_Float("1e39"), 0.0f);
  // 3.4e38 lies just under the largest float, about 3.4028e38.
  EXPECT_TRUE(std::isfinite(V::Get_Float("3.4e38")));
}

// The layout is fixed: two-digit fields, a space between date and time, and either no fraction or
// three digits. Impossible dates are refused, not carried into the next month.
TEST(ValueReaders, DatetimeKeepsMillisecondsAndFallsBackToTheEpoch) {
  using namespace std::chrono;
  const UtcDateTime expected = sys_days{2024y / January / 2} + 3h + 4min + 5s;
  EXPECT_EQ(V::Get_Datetime("2024-01-02 03:04:05"), expected);
  EXPECT_EQ(V::Get_Datetime("2024-01-02 03:04:05.678"), expected + 678ms);
  for (const char* bad : {"", "no date", "2024-13-01 00:00:00", "2023-02-29 00:00:00", "2024-01-02 24:00:00",
                          "2024-01-02T03:04:05", "2024-01-02 03:04:05.6", "2024-1-02 03:04:05", " 2024-01-02 03:04:05"}) {
    // The fallback is 1970-01-01 00:00:00, so callers can treat that moment as "no date".
    EXPECT_EQ(V::Get_Datetime(bad), UtcDateTime{}) << bad;
  }
  // February 29 is valid in 2024 but stands among the bad texts for 2023.
  EXPECT_EQ(V::Get_Datetime("2024-02-29 23:59:59"), sys_days{2024y / February / 29} + 23h + 59min + 59s);
}

// Empty and unreadable pieces still take a place, as 0 or an empty text, so the later values keep
// their index. A separator at the end adds one more piece.
TEST(ValueReaders, SplitKeepsEmptyPieces) {
  EXPECT_EQ(V::Get_SplitInt32("1,,3", ','), (std::vector<int32_t>{1, 0, 3}));
  // An empty text gives an empty list, not a list with one empty piece.
  EXPECT_EQ(V::Get_SplitInt32("", ','), std::vector<int32_t>{});
  EXPECT_EQ(V::Get_SplitInt32("7", ','), std::vector<int32_t>{7});
  EXPECT_EQ(V::Get_SplitInt32("1,x,", ','), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(V::Get_SplitString("a||b|", '|'), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(V::Get_SplitString("", '|'), std::vector<std::string>{});
}

}  // namespace
