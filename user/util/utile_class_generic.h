#pragma once
// Members of the utility class that work for any element type: enumeration members parsed from
// table text, random draws through the game's generator, shuffles. Random draws take the
// generator as an argument, so a battle replays exactly from its seed.
#include <concepts>
#include <random>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "user/util/enum_names.h"

/// A generator with the engine's integer draw: Range(min, max) in [min, max), min when max <= min.
template <typename G>
concept IntRangeGenerator = requires(G& g, int a, int b) {
  { g.Range(a, b) } -> std::convertible_to<int>;
};

/// A standard generator of random bits (std::mt19937 and the like).
template <typename G>
concept BitGenerator = std::uniform_random_bit_generator<std::remove_cvref_t<G>>;

namespace detail {

/// An integer in [min, max) from raw bits, the same on every platform (no std distributions);
/// min when max <= min.
template <BitGenerator G>
int32_t DrawRange(G& g, int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  using R = typename std::remove_cvref_t<G>::result_type;
  const uint64_t range = static_cast<uint64_t>(G::max() - G::min());
  // Rejection keeps the draw unbiased; `limit` is the largest multiple of span within range.
  const uint64_t buckets = range == UINT64_MAX ? UINT64_MAX / span : (range + 1) / span;
  const uint64_t limit = buckets * span;
  uint64_t value = 0;
  do {
    value = static_cast<uint64_t>(static_cast<R>(g()) - G::min());
  } while (value >= limit);
  return static_cast<int32_t>(min + static_cast<int64_t>(value % span));
}

template <typename G>
int32_t DrawInt(G& g, int32_t min, int32_t max) {
  if constexpr (IntRangeGenerator<G>) {
    return static_cast<int32_t>(g.Range(min, max));
  } else {
    static_assert(BitGenerator<G>, "a generator needs Range(int, int) or must make random bits");
    return DrawRange(g, min, max);
  }
}

}  // namespace detail

/// Generic members of `Utile_Class`.
struct Utile_Class_Generic {
  /// The member of E named by the text (any letter case) or written as its number; member 0 for
  /// an empty text, an unknown name and a number that is no defined member.
  template <NamedEnum E>
  static E Get_Enum(std::string_view value) {
    return EnumParse<E>(value);
  }

  /// Members parsed from a text split at every `splitkey`, empty pieces kept (each gives member
  /// 0); an empty text gives an empty list.
  template <NamedEnum E>
  static std::vector<E> Get_SplitEnum(std::string_view value, char splitkey) {
    std::vector<E> members;
    if (value.empty()) return members;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = value.find(splitkey, start);
      members.push_back(Get_Enum<E>(value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return members;
  }

  /// A value in [nMin, nMax) of a number-like T: both ends are taken as 32-bit integers, the
  /// integer draw of `g` is made and the result given back as a T (nMin when nMax <= nMin).
  template <typename T, typename G>
  static T Get_Random(G& g, T nMin, T nMax) {
    return static_cast<T>(detail::DrawInt(g, static_cast<int32_t>(nMin), static_cast<int32_t>(nMax)));
  }

  /// n random transpositions of the n elements (a first, then b, each from 0 to n-1, a == b
  /// allowed). Not every order is equally likely; kept so that a seed gives the order it always
  /// gave. Lists of 0 or 1 element keep their order.
  template <typename Container, typename G>
  static void Shuffle(G& g, Container& list) {
    using std::swap;
    for (std::size_t round = 0; round < std::size(list); ++round) {
      const int32_t n = static_cast<int32_t>(std::size(list));
      const int32_t a = detail::DrawInt(g, 0, n);
      const int32_t b = detail::DrawInt(g, 0, n);
      swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
    }
  }
};
