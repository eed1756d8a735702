// Test runner of the programs' tests: each test runs the real bunker, bunker battle,
// bunker-server or bunker-pack in a child process and reads what a person would read.
#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetLevel(engine::LogLevel::Warn);
  return RUN_ALL_TESTS();
}
