/*
 * Keeps a source's playback state and moves it only when Advance is called. Play, Stop and a clip
 * running out are reported to the bound system, while fades and loop wraps pass unrecorded. The
 * source attaches itself on construction or Bind and detaches in its destructor, so the system's
 * list holds live pointers.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine::audio {

AudioSource::AudioSource(std::string name, AudioSystem* system) : name_(std::move(name)), system_(system) {
  if (system_ != nullptr) system_->Attach(this);
}

AudioSource::~AudioSource() {
  if (system_ != nullptr) system_->Detach(this);
}

void AudioSource::Bind(AudioSystem* system) {
  if (system == system_) return;
  if (system_ != nullptr) system_->Detach(this);
  system_ = system;
  if (system_ != nullptr) system_->Attach(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // Stops before clip_ changes, so the Stop event carries the old clip's name.
  if (playing_) Stop();
  clip_ = std::move(clip);
  time_ = 0.0F;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0F, 1.0F) : 0.0F;
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0F, 3.0F) : 1.0F; }

void AudioSource::Play() {
  if (!clip_) return;
  // With a 5 s clip, a stopped source set to 2 s starts there; one set to 5 s starts at 0.
  if (playing_ || time_ >= clip_->length) time_ = 0.0F;
  playing_ = true;
  if (system_ != nullptr) system_->Record(AudioEventKind::Play, *this);
}

void AudioSource::Stop() {
  const bool was_playing = playing_;
  playing_ = false;
  time_ = 0.0F;
  // Drops a running fade too; the volume stays where the fade had brought it.
  fade_left_ = 0.0F;
  if (was_playing && system_ != nullptr) system_->Record(AudioEventKind::Stop, *this);
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  time_ = std::clamp(seconds, 0.0F, ClipLength());
}

void AudioSource::FadeTo(float target, float seconds, bool stop_at_end) {
  target = std::isfinite(target) ? std::clamp(target, 0.0F, 1.0F) : 0.0F;
  // The negated test also sends NaN here, keeping it out of the division in Advance.
  if (!(seconds > 0.0F)) {
    fade_left_ = 0.0F;
    volume_ = target;
    if (stop_at_end) Stop();
    return;
  }
  fade_from_ = volume_;
  fade_to_ = target;
  fade_total_ = seconds;
  fade_left_ = seconds;
  fade_stops_ = stop_at_end;
}

void AudioSource::Advance(float dt) {
  if (!(dt > 0.0F)) return;
  if (fade_left_ > 0.0F) {
    fade_left_ = std::max(0.0F, fade_left_ - dt);
    // Fading 1.0 to 0.2 over 2 s, after 0.5 s: 1.5 s left, done is 0.25, volume 0.8.
    const float done = 1.0F - fade_left_ / fade_total_;
    volume_ = fade_from_ + (fade_to_ - fade_from_) * done;
    if (fade_left_ == 0.0F && fade_stops_) Stop();
  }
  if (!playing_ || !clip_) return;
  time_ += dt * pitch_;
  const float length = clip_->length;
  if (time_ < length) return;
  if (loop_ && length > 0.0F) {
    // Keeps the overshoot: 5.3 s into a 5 s clip becomes 0.3 s.
    time_ = std::fmod(time_, length);
    return;
  }
  playing_ = false;
  time_ = 0.0F;
  if (system_ != nullptr) system_->Record(AudioEventKind::End, *this);
}

}  // namespace engine::audio
