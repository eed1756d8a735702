#pragma once
// The headless audio back end: it knows every live source and records what was played, so tests
// can read the game's sound. A window build may put a real mixer behind the same calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioSource;

/// What happened to a source.
enum class AudioEventKind { Play = 0, Stop = 1, End = 2 };

/// One recorded event, with the source's settings at that moment.
struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Play;
  std::string source;  ///< source name
  std::string clip;    ///< clip name ("" without a clip)
  float volume = 1.0F;
  float pitch = 1.0F;
  bool loop = false;
  bool mute = false;
  std::uint64_t sequence = 0;  ///< order of the event among all events
};

/// Registry of live sources and record of their events. Main thread only.
class AudioSystem {
public:
  AudioSystem() = default;
  /// Detaches the sources still alive (they go on unrecorded).
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Every event so far, oldest first.
  const std::vector<AudioEvent>& Events() const { return events_; }
  /// Only the Play events, oldest first.
  std::vector<AudioEvent> Played() const;
  /// Number of Play events of a clip.
  std::size_t PlayCount(std::string_view clip) const;
  /// Names of the sources playing now, in the order they were made.
  std::vector<std::string> PlayingSources() const;
  /// Live sources.
  const std::vector<AudioSource*>& Sources() const { return sources_; }
  /// Forgets the recorded events (the sources stay).
  void ClearEvents() { events_.clear(); }

  /// Advances every live source by `dt` real seconds (for sources no component steps).
  void Advance(float dt);

private:
  friend class AudioSource;
  void Attach(AudioSource* source);
  void Detach(AudioSource* source);
  void Record(AudioEventKind kind, const AudioSource& source);

  std::vector<AudioSource*> sources_;
  std::vector<AudioEvent> events_;
  std::uint64_t next_sequence_ = 0;
};

}  // namespace engine::audio
