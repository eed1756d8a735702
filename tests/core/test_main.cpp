// Test runner of the core tests: libcurl is set up once, before any test starts a thread.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/net/curl_global.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetLevel(engine::LogLevel::Error);
  const engine::net::CurlGlobal curl;
  if (!curl.Ok()) return 1;
  return RUN_ALL_TESTS();
}
