// Generic members: enumeration members from table text, random draws and shuffles.
#include "user/util/utile_class_generic.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

namespace {

// Checks the generic members that turn table text into enum members and that draw or shuffle with
// a generator passed in. The enum and its name table give the text lookups a fixed set of members.
// The random tests use a standard engine for ranges and repeatability, and a scripted generator
// where the exact draws and the bounds asked for matter. Seeds are constants, so a failing run can
// be repeated.
enum class SND_IDX : int32_t { SND_IDX_None = 0, SND_IDX_ui_button = 1012, SND_IDX_ui_close = 1013 };

}  // namespace

template <>
struct EnumNames<SND_IDX> {
  static constexpr EnumEntry<SND_IDX> entries[] = {
      {SND_IDX::SND_IDX_None, "SND_IDX_None"},
      {SND_IDX::SND_IDX_ui_button, "SND_IDX_ui_button"},
      {SND_IDX::SND_IDX_ui_close, "SND_IDX_ui_close"},
  };
};

namespace {

using G = Utile_Class_Generic;

/// A generator that replays fixed draws and records the bounds it was asked for.
struct ScriptedGenerator {
  // An empty script answers each request with the lower bound and leaves next at 0.
  std::vector<int> draws;
  std::vector<std::pair<int, int>> asked;
  std::size_t next = 0;
  int Range(int min, int max) {
    asked.emplace_back(min, max);
    // The script wraps around: with six draws, the seventh request gets the first draw again. The
    // bounds are recorded but not applied to the scripted value.
    return draws.empty() ? min : draws[next++ % draws.size()];
  }
};

TEST(GenericMembers, EnumFromTableText) {
  // The text differs in case from the table entry, so names match without regard to case.
  EXPECT_EQ(G::Get_Enum<SND_IDX>("SND_IDX_UI_BUTTON"), SND_IDX::SND_IDX_ui_button);
  // Digits are taken as the numeric value, and 9999 below falls back to None because no entry has
  // that value.
  EXPECT_EQ(G::Get_Enum<SND_IDX>("1012"), SND_IDX::SND_IDX_ui_button);
  EXPECT_EQ(G::Get_Enum<SND_IDX>("9999"), SND_IDX::SND_IDX_None);
  EXPECT_EQ(G::Get_Enum<SND_IDX>(""), SND_IDX::SND_IDX_None);
  EXPECT_EQ(G::Get_Enum<SND_IDX>("ui_button"), SND_IDX::SND_IDX_None);  // whole names only
}

TEST(GenericMembers, SplitEnumKeepsEmptyPieces) {
  EXPECT_TRUE(G::Get_SplitEnum<SND_IDX>("", '|').empty());
  EXPECT_EQ(G::Get_SplitEnum<SND_IDX>("SND_IDX_ui_close", '|'), std::vector<SND_IDX>{SND_IDX::SND_IDX_ui_close});
  // The two separators in a row enclose an empty piece, which becomes None instead of being
  // dropped, so the later pieces keep their positions.
  EXPECT_EQ(G::Get_SplitEnum<SND_IDX>("SND_IDX_ui_button||1013", '|'),
            (std::vector<SND_IDX>{SND_IDX::SND_IDX_ui_button, SND_IDX::SND_IDX_None, SND_IDX::SND_IDX_ui_close}));
}

TEST(GenericMembers, RandomDrawsStayInTheirRange) {
  std::mt19937 bits(1234);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = G::Get_Random(bits, -2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  // All five values -2 to 2 must turn up, which shows that the lower bound is included and the
  // upper one is not.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(G::Get_Random(bits, 7, 7), 7);   // empty range gives min
  EXPECT_EQ(G::Get_Random(bits, 7, 3), 7);
  // A number-like T goes through 32-bit integers.
  const int64_t wide = G::Get_Random<int64_t>(bits, int64_t{10}, int64_t{12});
  EXPECT_TRUE(wide == 10 || wide == 11);
  // The same seed gives the same draws.
  std::mt19937 a(99), b(99);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(G::Get_Random(a, 0, 1000), G::Get_Random(b, 0, 1000));
}

TEST(GenericMembers, ShuffleMakesNTranspositionsWithTheEngineDraw) {
  ScriptedGenerator g;
  // Each pair is one swap: (0,2) gives c b a, (1,1) changes nothing, (2,0) restores a b c.
  g.draws = {0, 2, 1, 1, 2, 0};  // (0,2) (1,1) (2,0)
  std::vector<char> list = {'a', 'b', 'c'};
  G::Shuffle(g, list);
  EXPECT_EQ(list, (std::vector<char>{'a', 'b', 'c'}));  // swapped twice back
  ASSERT_EQ(g.asked.size(), 6u);
  // The upper bound is the list size and is exclusive, so an index of 3 is not asked for.
  for (const auto& bounds : g.asked) EXPECT_EQ(bounds, (std::pair<int, int>{0, 3}));

  ScriptedGenerator one;
  std::vector<int> single = {5};
  G::Shuffle(one, single);
  EXPECT_EQ(single, std::vector<int>{5});
  EXPECT_EQ(one.asked.size(), 2u);  // one round, two draws

  ScriptedGenerator none;
  std::array<int, 0> empty{};
  G::Shuffle(none, empty);
  EXPECT_TRUE(none.asked.empty());

  std::mt19937 bits(7);
  std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8};
  G::Shuffle(bits, numbers);
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));  // a permutation
}

TEST(GenericMembers, TheEngineGeneratorReplaysAShuffleFromItsSeed) {
  engine::Random first(2024);
  engine::Random second(2024);
  std::vector<int> a = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> b = a;
  G::Shuffle(first, a);
  G::Shuffle(second, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(G::Get_Random(first, 3.0f, 4.0f), 3.0f);  // a float T draws whole numbers in [3, 4)
}

}  // namespace
