#pragma once
// Flip-book animation: a list of sprite names shown one after another over a play time, with
// frames that raise an event (an enemy's attack frame) and an end notice for one-shot clips.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::anim {

/// One flip-book clip.
struct SpriteAnimClip {
  std::string name;
  float playTime = 1.0F;  ///< seconds for the whole clip
  bool loop = false;
  std::vector<std::string> frames;  ///< sprite names in order
  std::vector<int> eventFrames;     ///< frame indices that raise the frame event
  /// A clip shown at `fps` frames per second.
  static SpriteAnimClip FromFps(std::string name, std::vector<std::string> frames, float fps, bool loop);
  /// Reads {"name", "playTime" (or "fps"), "loop", "frames": [...], "eventFrames": [...]} (templates).
  static bool FromJson(const nlohmann::json& j, SpriteAnimClip& out, std::string& error);
  /// The form FromJson reads.
  [[nodiscard]] nlohmann::json ToJson() const;
};

/// Plays one clip at a time. Frames are never skipped: a long step, or the wrap of a looping clip,
/// visits every frame in between, so each event frame fires once per pass.
class SpriteFrameAnimation {
 public:
  /// Called for each event frame stepped onto (and for frame 0 when a clip starts there).
  std::function<void(int frame)> onFrameEvent;
  /// Called once when a one-shot clip reaches its end.
  std::function<void()> onEnd;
  /// Speed factor of the clip.
  float speed = 1.0F;

  /// Starts a clip from frame 0 (a copy is kept). An event on frame 0 fires at once.
  void Play(const SpriteAnimClip& clip);
  /// Stops showing anything.
  void Stop();
  /// Advances by dt × speed.
  void Update(float dt);

  /// True while a clip is set.
  [[nodiscard]] bool HasClip() const { return hasClip_; }
  /// The clip playing.
  [[nodiscard]] const SpriteAnimClip& Clip() const { return clip_; }
  /// Index of the frame shown.
  [[nodiscard]] int Frame() const { return frame_; }
  /// Sprite name of the frame shown; empty without a clip or frames.
  [[nodiscard]] const std::string& CurrentSprite() const;
  /// Seconds into the clip (wrapped for a looping clip).
  [[nodiscard]] float Time() const { return time_; }
  /// A one-shot clip has reached its end.
  [[nodiscard]] bool IsEnded() const { return ended_; }

 private:
  SpriteAnimClip clip_;
  bool hasClip_ = false;
  int frame_ = 0;
  float time_ = 0.0F;
  bool ended_ = false;
  unsigned serial_ = 0;  ///< counts Play/Stop calls, so a callback that switches clips is noticed
};

}  // namespace engine::anim
