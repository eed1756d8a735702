// Test runner of the table tests: quiet log unless a test turns it up.
#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetLevel(engine::LogLevel::Warn);
  return RUN_ALL_TESTS();
}
