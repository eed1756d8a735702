#pragma once
// A sound source: a clip played with volume, pitch, loop and mute, advanced by passed-in time.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

class AudioSystem;

/// One source. Plain data plus `Advance(dt)`; the headless stand-in only keeps the state and
/// tells its `AudioSystem` what plays, so tests can read it.
class AudioSource {
public:
  /// A source named `name`, reporting to `system` (may be null: plays unrecorded).
  explicit AudioSource(std::string name = {}, AudioSystem* system = nullptr);
  virtual ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// Name the source reports with ("Snd_Eff_113"); a component reports its object's name.
  virtual std::string Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The system it reports to (null: none).
  AudioSystem* System() const { return system_; }
  /// Reports to `system` from now on (null: none).
  void Bind(AudioSystem* system);

  /// The clip; setting another stops the source first.
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// Length of the clip in seconds, 0 without one.
  float ClipLength() const { return clip_ ? clip_->length : 0.0F; }

  /// Volume 0..1 (clamped).
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  /// Pitch: playback speed factor, 0..3 (clamped; 1 is normal).
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// Loop flag: a looping source starts over at the end instead of stopping.
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// Mute flag: a muted source keeps playing (and its time runs) but is not heard.
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  /// Room-effect mix (0..1.1) and motion pitch shift (0..5) of the source; 1 by default.
  float ReverbZoneMix() const { return reverb_zone_mix_; }
  void SetReverbZoneMix(float mix) { reverb_zone_mix_ = mix; }
  float DopplerLevel() const { return doppler_level_; }
  void SetDopplerLevel(float level) { doppler_level_ = level; }

  /// Starts the clip: from the time set while stopped, else from the start; a playing source
  /// starts over. No clip: nothing.
  void Play();
  /// Stops and rewinds to 0.
  void Stop();
  /// True while the clip plays (muted or not).
  bool IsPlaying() const { return playing_; }
  /// Playback position in seconds.
  float Time() const { return time_; }
  /// Sets the playback position, clamped to [0, clip length].
  void SetTime(float seconds);

  /// Moves the volume to `target` over `seconds` of `Advance` time; with `stop_at_end`, stops
  /// when the fade ends. A new fade replaces one in progress; `seconds` <= 0 applies at once.
  void FadeTo(float target, float seconds, bool stop_at_end = false);
  /// True while a fade runs.
  bool IsFading() const { return fade_left_ > 0.0F; }

  /// Advances by `dt` real seconds: the fade, then the playback position (times the pitch).
  /// A clip that is not looping stops at its end.
  void Advance(float dt);

private:
  friend class AudioSystem;
  std::string name_;
  AudioSystem* system_ = nullptr;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0F;
  float pitch_ = 1.0F;
  bool loop_ = false;
  bool mute_ = false;
  float reverb_zone_mix_ = 1.0F;
  float doppler_level_ = 1.0F;
  bool playing_ = false;
  float time_ = 0.0F;
  float fade_from_ = 0.0F;
  float fade_to_ = 0.0F;
  float fade_total_ = 0.0F;
  float fade_left_ = 0.0F;
  bool fade_stops_ = false;
};

}  // namespace engine::audio
