#pragma once
// The flip-book records of a sprite-animated enemy (also used by the loading screen's running
// figures): one clip per enemy state with its frames, length, loop flag and attack frames, and
// the playback state that walks the frames by the battle clock.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// One clip of a sprite-animated enemy (template data).
struct SpriteAnim {
  float PlayTime = 1.0f;          ///< seconds for the whole clip
  bool IsLoop = false;
  std::vector<std::string> Imgs;  ///< sprite names, frames in order
  std::vector<int> AtkFrame;      ///< frame indices at which the enemy attacks

  /// {"PlayTime", "IsLoop", "Imgs": [...], "AtkFrame": [...]}.
  static bool FromJson(const nlohmann::json& j, SpriteAnim& out, std::string& error);
  [[nodiscard]] nlohmann::json ToJson() const;
};

/// Enemy state number to its clip (a template dictionary).
using DIC_OEnemy_SpriteAnim = std::map<int, SpriteAnim>;

/// Playback of one clip. Frames are never skipped: a long step or the wrap of a looping clip
/// visits every frame in between, so each attack frame fires once per pass.
struct PlaySpriteInfo {
  const SpriteAnim* Anim = nullptr;  ///< the clip playing (owned by the dictionary)
  int state = -1;                    ///< enemy state whose clip plays; -1 = none yet
  float PlayTime = 0.0f;             ///< seconds into the clip
  float Interval = 0.0f;             ///< seconds per frame
  int Pos = 0;                       ///< frame shown

  /// Sprite name of the frame shown; empty without a clip or frames.
  [[nodiscard]] const std::string& GetImg() const;
  /// Starts `anim` for `animState` at frame 0; true when frame 0 is an attack frame.
  bool Start(int animState, const SpriteAnim& anim);
  /// Advances by dt, calling onAtk for each attack frame stepped onto; true when a one-shot
  /// clip has reached its end (the caller runs the animation-end step).
  bool Advance(float dt, const std::function<void()>& onAtk);
};
