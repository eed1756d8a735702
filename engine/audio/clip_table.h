#pragma once
// The table of known clips (content/audio/clips.json), looked up by name and format.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

/// Clips by (name, format). Immutable once loaded; clips are shared with the sources playing them.
///
/// File form: {"clips": [{"name": "bgm_title", "format": "mp3", "length": 92.5}, ...]}.
class ClipTable {
public:
  /// Reads a table from JSON text. A broken text gives nothing (with `error` set); an entry
  /// without a name, with an unknown format or a length that is not a positive number is left
  /// out with a warning, and so is a repeated (name, format).
  static std::optional<ClipTable> Parse(std::string_view json_text, std::string* error = nullptr);
  /// Reads a table from a file; nothing (with `error`) when it is missing or broken.
  static std::optional<ClipTable> Load(const std::filesystem::path& file, std::string* error = nullptr);

  /// Adds or replaces a clip (tests, downloaded packs).
  void Add(AudioClip clip);
  /// The clip of that name and format, or nullptr.
  std::shared_ptr<const AudioClip> Find(std::string_view name, std::string_view format) const;
  /// The clip of that name in the first format that has one, formats tried in order
  /// (the game asks for "mp3" before "ogg"); nullptr when none has.
  std::shared_ptr<const AudioClip> FindFirst(std::string_view name,
                                             std::initializer_list<std::string_view> formats = {"mp3", "ogg"}) const;
  /// Number of clips.
  std::size_t Size() const { return clips_.size(); }

private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine::audio
