#include "engine/anim/loop_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using engine::anim::detail::LoopTime;

namespace {

::testing::AssertionResult SameAsFmod(float time, float duration) {
  const float want = std::fmod(time, duration);
  const float got = LoopTime(time, duration);
  if (std::bit_cast<std::uint32_t>(want) == std::bit_cast<std::uint32_t>(got)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "LoopTime(" << time << ", " << duration << ") = " << got << ", fmod gives "
                                       << want;
}

}  // namespace

TEST(LoopTime, AgreesWithFmodBitForBit) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    float time;
    float duration;
  };
  const std::vector<Case> cases = {
      // within the first pass, on and around the ends of passes
      {0.0F, 1.0F}, {-0.0F, 1.0F}, {0.5F, 1.0F}, {1.0F, 1.0F}, {2.0F, 1.0F}, {3.0F, 0.1F}, {0.3F, 0.1F},
      {std::nextafter(1.0F, 0.0F), 1.0F}, {std::nextafter(2.0F, 0.0F), 1.0F}, {std::nextafter(3.0F, 4.0F), 1.0F},
      {0.7F, 0.1F}, {1.0F, 0.1F}, {10.0F, 0.1F}, {100.0F, 1.0F / 3.0F}, {12.345F, 0.8F}, {1000.0F, 0.0166667F},
      // quotients at and past the exact range, huge and tiny durations
      {16777215.0F, 1.0F}, {16777216.0F, 1.0F}, {16777218.0F, 1.0F}, {1e30F, 3.0F}, {kMax, kMax}, {kMax, 1.5F},
      {kMax, kMax / 3.0F}, {kTiny * 7.0F, kTiny * 2.0F}, {1e-38F, kTiny * 3.0F}, {1.0F, kTiny},
      // what goes to fmod: negative, not a number, infinite, zero or negative durations
      {-0.5F, 1.0F}, {-3.0F, 1.0F}, {kNaN, 1.0F}, {1.0F, kNaN}, {kInf, 1.0F}, {1.0F, kInf}, {1.0F, 0.0F},
      {1.0F, -0.0F}, {2.5F, -1.0F}, {-kInf, 2.0F}};
  for (const Case& c : cases) EXPECT_TRUE(SameAsFmod(c.time, c.duration));
}

TEST(LoopTime, AgreesWithFmodOverManyLoopsAndLengths) {
  // A fixed sweep: animation lengths from a frame to minutes, times up to a long battle's worth of
  // passes, every pair compared bit for bit.
  std::uint32_t state = 12345U;
  auto next = [&state] {
    state ^= state << 13U;
    state ^= state >> 17U;
    state ^= state << 5U;
    return state;
  };
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 5; ++i) {
    const float length = static_cast<float>(next() % 100000U + 1U) / 100000.0F;
    const float duration = std::ldexp(length, static_cast<int>(next() % 16U) - 6);
    const float time = std::ldexp(static_cast<float>(next() >> 8U) / 16777216.0F, static_cast<int>(next() % 30U) - 6);
    if (!SameAsFmod(time, duration)) {
      ADD_FAILURE() << SameAsFmod(time, duration).message();
      ++failures;
    }
  }
}
