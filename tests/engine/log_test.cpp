/*
 * Checks that a log level set is read back, then restores the previous one.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

TEST(Log, LevelRoundTrips) {
  const auto before = engine::Log::GetLevel();
  engine::Log::SetLevel(engine::LogLevel::Error);
  EXPECT_EQ(engine::Log::GetLevel(), engine::LogLevel::Error);
  engine::Log::SetLevel(before);
}
