/*
 * Builds a lookup of shared, constant clips from JSON. Load reads the file and hands its text to
 * Parse, which rejects a broken document as a whole but skips single bad entries with a warning.
 * Entries that pass go through Add, and Find and FindFirst hand out shared pointers, so a clip
 * lives on while a source holds it.
 */
#include "engine/audio/clip_table.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine::audio {

std::optional<ClipTable> ClipTable::Parse(std::string_view json_text, std::string* error) {
  const auto fail = [&](std::string message) -> std::optional<ClipTable> {
    // Logged before the message is moved into error.
    Log::Error("[Audio] clip table: {}", message);
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
  };
  // With exceptions switched off, a syntax error comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) return fail("no \"clips\" list");

  ClipTable table;
  std::size_t index = 0;
  for (const auto& entry : doc["clips"]) {
    // Counts skipped entries too, so the warnings give the zero-based position in the list.
    const std::size_t at = index++;
    // Each key is tested before it is read, because operator[] on a constant JSON object requires
    // the key to exist.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("format") ||
        !entry["format"].is_string() || !entry.contains("length") || !entry["length"].is_number()) {
      Log::Warn("[Audio] clip table: entry {} needs a name, a format and a length; left out", at);
      continue;
    }
    AudioClip clip{entry["name"].get<std::string>(), entry["format"].get<std::string>(), entry["length"].get<float>()};
    if (clip.name.empty() || (clip.format != "mp3" && clip.format != "ogg") || !std::isfinite(clip.length) ||
        clip.length <= 0.0F) {
      Log::Warn("[Audio] clip table: entry {} (\"{}\") has an empty name, an unknown format or a bad length; left out",
                at, clip.name);
      continue;
    }
    // Add overwrites an existing key, so this check is what keeps the first entry. The same name
    // in another format is a separate clip.
    if (table.Find(clip.name, clip.format)) {
      Log::Warn("[Audio] clip table: \"{}.{}\" listed twice; the first is kept", clip.name, clip.format);
      continue;
    }
    table.Add(std::move(clip));
  }
  return table;
}

std::optional<ClipTable> ClipTable::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const std::string message = "cannot read " + file.string();
    Log::Error("[Audio] clip table: {}", message);
    if (error != nullptr) *error = message;
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file leaves an empty text, which Parse reports as not JSON.
  text << in.rdbuf();
  return Parse(text.str(), error);
}

void ClipTable::Add(AudioClip clip) {
  // The key copies both strings before the clip is moved from. Replacing an entry leaves sources
  // on the old clip untouched, as they share its ownership.
  auto key = std::make_pair(clip.name, clip.format);
  clips_[std::move(key)] = std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> ClipTable::Find(std::string_view name, std::string_view format) const {
  const auto it = clips_.find(std::make_pair(std::string(name), std::string(format)));
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AudioClip> ClipTable::FindFirst(std::string_view name,
                                                      std::initializer_list<std::string_view> formats) const {
  for (const std::string_view format : formats) {
    // For a name listed only as "ogg", the default order misses on "mp3" and returns the second
    // lookup.
    if (auto clip = Find(name, format)) return clip;
  }
  return nullptr;
}

}  // namespace engine::audio
