// bunker-art: draws the game's own pictures. Reads the picture names the content folder asks for
// and writes one PNG per name under the output folder (<out>/<name>.png), drawn from flat shapes.
//   bunker-art --content content --out build/debug/res/art
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/window/png_image.h"
#include "tools/bunker_art/art_book.h"
#include "tools/bunker_art/art_names.h"

int main(int argc, char** argv) {
  CLI::App app{"bunker-art: draws the game's pictures"};
  std::string content;
  std::string out;
  app.add_option("--content", content, "The content folder (templates/ and tables/)")->required();
  app.add_option("--out", out, "Folder the pictures go to (made when missing)")->required();
  CLI11_PARSE(app, argc, argv);

  const auto names = bunker_art::CollectPictureNames(content);
  int written = 0;
  for (const std::string& name : names) {
    const std::filesystem::path file = std::filesystem::path(out) / (name + ".png");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec || !engine::window::SavePng(bunker_art::DrawPicture(name), file)) {
      engine::Log::Error("[Art] could not write {}", file.string());
      return 1;
    }
    ++written;
  }
  std::printf("%d pictures\n", written);
  return 0;
}
