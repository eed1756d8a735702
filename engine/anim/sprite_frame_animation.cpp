/*
 * Turns elapsed time into a frame index and walks to it one frame at a time, raising events on the
 * way. Clips come from FromFps or FromJson, and Play copies one in and lets Update settle it.
 * Update, Play and Stop share serial_, which tells a running Update that a callback has replaced
 * or dropped the clip it was stepping.
 */
#include "engine/anim/sprite_frame_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::anim {

namespace {

bool IsEventFrame(const SpriteAnimClip& clip, int frame) {
  return std::find(clip.eventFrames.begin(), clip.eventFrames.end(), frame) != clip.eventFrames.end();
}

}  // namespace

SpriteAnimClip SpriteAnimClip::FromFps(std::string name, std::vector<std::string> frames, float fps, bool loop) {
  SpriteAnimClip clip;
  clip.name = std::move(name);
  // The count is read before frames is moved from below; 8 frames at 16 fps give 0.5 s. A rate of
  // 0 or less gives length 0, which Update shows as the last frame.
  clip.playTime = fps > 0.0F ? static_cast<float>(frames.size()) / fps : 0.0F;
  clip.loop = loop;
  clip.frames = std::move(frames);
  return clip;
}

bool SpriteAnimClip::FromJson(const nlohmann::json& j, SpriteAnimClip& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected a clip object";
    return false;
  }
  // Everything is read into a local clip, so out keeps its old value on any failure.
  SpriteAnimClip clip;
  const auto text = [&](const char* key, std::string& v) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    v = it->get<std::string>();
    return true;
  };
  if (!text("name", clip.name)) {
    error = "\"name\" is not a text";
    return false;
  }
  if (const auto it = j.find("frames"); it != j.end()) {
    if (!it->is_array()) {
      error = "\"frames\" is not a list";
      return false;
    }
    for (const auto& f : *it) {
      if (!f.is_string()) {
        error = "a frame is not a sprite name";
        return false;
      }
      clip.frames.push_back(f.get<std::string>());
    }
  }
  if (const auto it = j.find("eventFrames"); it != j.end()) {
    if (!it->is_array()) {
      error = "\"eventFrames\" is not a list";
      return false;
    }
    for (const auto& f : *it) {
      // Indices are checked against the frames already read, so "frames" has to be parsed first:
      // with 4 frames, 0 to 3 pass and 4 fails. The type test comes first because get would throw
      // on a text.
      if (!f.is_number_integer() || f.get<std::int64_t>() < 0 ||
          f.get<std::int64_t>() >= static_cast<std::int64_t>(clip.frames.size())) {
        error = "an event frame is not a frame index";
        return false;
      }
      clip.eventFrames.push_back(static_cast<int>(f.get<std::int64_t>()));
    }
  }
  const auto number = [&](const char* key, float& v) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // Written as a negated >= so that NaN is refused too.
    if (!it->is_number() || !(it->get<double>() >= 0.0) || it->get<double>() > 1e6) return false;
    v = static_cast<float>(it->get<double>());
    return true;
  };
  float fps = 0.0F;
  if (!number("playTime", clip.playTime) || !number("fps", fps)) {
    error = "\"playTime\" and \"fps\" must be numbers from 0 to 1e6";
    return false;
  }
  // A positive fps overrides playTime: 12 frames at 24 fps last 0.5 s whatever "playTime" says.
  if (fps > 0.0F) clip.playTime = static_cast<float>(clip.frames.size()) / fps;
  if (const auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) {
      error = "\"loop\" is not true or false";
      return false;
    }
    clip.loop = it->get<bool>();
  }
  out = std::move(clip);
  return true;
}

nlohmann::json SpriteAnimClip::ToJson() const {
  return {{"name", name}, {"playTime", playTime}, {"loop", loop}, {"frames", frames}, {"eventFrames", eventFrames}};
}

void SpriteFrameAnimation::Play(const SpriteAnimClip& clip) {
  clip_ = clip;
  ++serial_;
  hasClip_ = true;
  frame_ = 0;
  time_ = 0.0F;
  ended_ = false;
  if (clip_.frames.empty()) return;
  if (IsEventFrame(clip_, 0) && onFrameEvent) onFrameEvent(0);
  // A zero step lets a clip of length 0 jump to its last frame and, if it does not loop, end at
  // once.
  Update(0.0F);
}

void SpriteFrameAnimation::Stop() {
  hasClip_ = false;
  // Counted here as well, so that a Stop from inside a frame callback ends Update's stepping
  // before it touches the emptied frame list.
  ++serial_;
  clip_ = {};
  frame_ = 0;
  time_ = 0.0F;
  ended_ = false;
}

const std::string& SpriteFrameAnimation::CurrentSprite() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  if (!hasClip_ || clip_.frames.empty()) return none;
  return clip_.frames[static_cast<size_t>(frame_)];
}

void SpriteFrameAnimation::Update(float dt) {
  if (!hasClip_ || clip_.frames.empty()) return;
  const int count = static_cast<int>(clip_.frames.size());
  const float length = clip_.playTime;
  time_ += std::max(dt, 0.0F) * speed;
  if (clip_.loop && length > 0.0F) time_ = std::fmod(time_, length);
  int target = count - 1;
  if (length > 0.0F) {
    const float interval = length / static_cast<float>(count);
    // Four frames over 1 s give an interval of 0.25, so time 0.6 shows frame 2. The clamp holds a
    // one-shot clip on its last frame once time passes the end.
    target = std::clamp(static_cast<int>(std::floor(time_ / interval)), 0, count - 1);
  }
  // Callbacks may start another clip; stop stepping this one when they do.
  const unsigned serial = serial_;
  while (frame_ != target) {
    // The modulo carries a looping clip over its end: from frame 3 of 4 to target 1 it visits 0,
    // then 1.
    frame_ = (frame_ + 1) % count;
    if (IsEventFrame(clip_, frame_) && onFrameEvent) {
      onFrameEvent(frame_);
      if (serial != serial_) return;
    }
  }
  if (!clip_.loop && !ended_ && time_ >= length) {
    // Set before onEnd runs, since a Play inside the callback resets it for the new clip.
    ended_ = true;
    if (onEnd) onEnd();  // may start another clip: nothing of this one is touched afterwards
  }
}

}  // namespace engine::anim
