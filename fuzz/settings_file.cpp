// Fuzzes the readers of files the device keeps or downloads: the settings file and asset packs.
// A damaged file must give defaults or no pack, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/data/asset_pack.h"
#include "engine/data/settings.h"

namespace {
// The run's own folder for the two files, removed when the run exits.
struct RunFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bunker_fuzz_settings_" + std::to_string(::getpid()));
  RunFolder() { std::filesystem::create_directories(path); }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const RunFolder folder;
  const std::filesystem::path& dir = folder.path;
  const auto file = dir / "settings.json";
  const auto pack = dir / "pack";
  for (const auto& target : {file, pack}) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    engine::Settings settings(file);
    volatile std::size_t sink = settings.Count() + settings.GetString("k").size();
    (void)sink;
    settings.SetInt("k", 1);  // the destructor's save must cope with whatever was loaded
  }
  if (auto opened = engine::AssetPack::Open(pack)) {
    for (const auto& path : opened->Paths()) {
      volatile std::size_t sink = opened->Read(path) ? 1 : 0;
      (void)sink;
    }
  }
  std::error_code ec;
  std::filesystem::remove(engine::Settings::SecondCopyPath(file), ec);
  return 0;
}
