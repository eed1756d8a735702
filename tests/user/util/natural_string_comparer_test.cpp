// Natural text order: digit runs by value.
#include "user/util/natural_string_comparer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reduces the comparer's result to its sign, so the tests rest on the order alone and not on how
// large a number Compare returns.
int Cmp(std::optional<std::string_view> x, std::optional<std::string_view> y) {
  const int r = NaturalStringComparer::Compare(x, y);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

TEST(NaturalStringComparer, OrdersNumbersByValue) {
  struct Case {
    const char* x;
    const char* y;
    // For "x007y" against "x7z" the digit runs tie at 7 and y before z decides, so the extra zeros
    // do not count there.
    int expected;
  } cases[] = {
      {"item2", "item10", -1},
      {"item10", "item2", 1},
      {"a1b", "a1b", 0},
      {"a01", "a1", 1},  // equal numbers: the longer text sorts after
      {"", "a", -1},
      {"", "", 0},
      {"b", "a", 1},
      {"x99999999999999999999999", "x100000000000000000000000", -1},  // no overflow
      {"x007y", "x7z", -1},
      {"abc", "abd", -1},
      {"stage９", "stage１０", -1},  // full-width digits count by value
  };
  for (const auto& c : cases) EXPECT_EQ(Cmp(c.x, c.y), c.expected) << c.x << " vs " << c.y;
  // A missing text sorts before a present one, and two missing texts are equal.
  EXPECT_EQ(Cmp(std::nullopt, "a"), -1);
  EXPECT_EQ(Cmp("a", std::nullopt), 1);
  EXPECT_EQ(Cmp(std::nullopt, std::nullopt), 0);
}

TEST(NaturalStringComparer, SortsAList) {
  std::vector<std::string> names = {"hero10", "hero2", "hero1", "hero02", "Hero3"};
  // "Hero3" comes first because 'H' has a lower code than 'h', which settles the order before the
  // digits are reached.
  std::sort(names.begin(), names.end(), NaturalStringComparer{});
  EXPECT_EQ(names, (std::vector<std::string>{"Hero3", "hero1", "hero2", "hero02", "hero10"}));
}

}  // namespace
