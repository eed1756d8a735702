// bunker: the game. Headless runs step the same game loop without drawing.
#include <CLI/CLI.hpp>

#include "core/version.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  CLI::App app{"bunker: defend the bunker"};
  bool headless = false;
  int frames = 0;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--frames", frames, "Stop after this many frames (0: run until quit)");
  CLI11_PARSE(app, argc, argv);

  engine::Log::SetLevel(engine::LogLevel::Info);
  engine::Log::Info("bunker {} ({} frames, headless: {})", GetVersionName(), frames, headless);
  return 0;
}
