#pragma once
// A sound clip as the engine knows it: a name, a file format and a length. The headless build
// has no sample data; lengths come from the clip table so that waits paced by sounds hold.
#include <string>

namespace engine::audio {

/// One clip.
struct AudioClip {
  std::string name;     ///< "bgm_title", "2005_ko"
  std::string format;   ///< file extension: "mp3" or "ogg"
  float length = 0.0F;  ///< seconds
};

}  // namespace engine::audio
