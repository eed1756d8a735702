// Test runner of the window front end: SDL runs on its dummy drivers, so no screen or sound card
// is needed, unless BUNKER_TEST_X11 asks for the X server that xvfb-run started.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  } else {
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetLevel(engine::LogLevel::Warn);
  return RUN_ALL_TESTS();
}
