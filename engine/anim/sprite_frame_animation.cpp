#include "engine/anim/sprite_frame_animation.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {

bool IsEventFrame(const SpriteAnimClip& clip, int frame) {
  return std::find(clip.eventFrames.begin(), clip.eventFrames.end(), frame) != clip.eventFrames.end();
}

}  // namespace

SpriteAnimClip SpriteAnimClip::FromFps(std::string name, std::vector<std::string> frames, float fps, bool loop) {
  SpriteAnimClip clip;
  clip.name = std::move(name);
  clip.playTime = fps > 0.0F ? static_cast<float>(frames.size()) / fps : 0.0F;
  clip.loop = loop;
  clip.frames = std::move(frames);
  return clip;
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
  Update(0.0F);
}

void SpriteFrameAnimation::Stop() {
  hasClip_ = false;
  ++serial_;
  clip_ = {};
  frame_ = 0;
  time_ = 0.0F;
  ended_ = false;
}

const std::string& SpriteFrameAnimation::CurrentSprite() const {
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
    target = std::clamp(static_cast<int>(std::floor(time_ / interval)), 0, count - 1);
  }
  // Callbacks may start another clip; stop stepping this one when they do.
  const unsigned serial = serial_;
  while (frame_ != target) {
    frame_ = (frame_ + 1) % count;
    if (IsEventFrame(clip_, frame_) && onFrameEvent) {
      onFrameEvent(frame_);
      if (serial != serial_) return;
    }
  }
  if (!clip_.loop && !ended_ && time_ >= length) {
    ended_ = true;
    if (onEnd) onEnd();  // may start another clip: nothing of this one is touched afterwards
  }
}

}  // namespace engine::anim
