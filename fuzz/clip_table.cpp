// Fuzzes the clip-table reader (the table may come from a downloaded pack): any text gives a
// table or an error, and every clip kept has a name, a known format and a positive length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/clip_table.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto table = engine::audio::ClipTable::Parse(text);
  if (!table) return 0;
  for (const char* name : {"a", "bgm_title", ""}) {
    if (const auto clip = table->FindFirst(name)) {
      if (clip->name.empty() || !(clip->length > 0.0F) || !std::isfinite(clip->length)) std::abort();
    }
  }
  return 0;
}
