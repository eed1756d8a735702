#pragma once
// Playback of skeleton animations on tracks: loop, mix time, time scales, events and completion.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/skeleton.h"

namespace engine::anim {

/// One animation playing (or queued) on a track. Held by shared pointer, so callers may keep it
/// after it ended and test IsDisposed().
/// What every update and pose reads of an entry lies in its first 64 bytes, and an entry starts a
/// cache line: one line per entry. The mix time and length follow, read while it mixes in.
class alignas(64) TrackEntry {
 public:
  /// The animation.
  [[nodiscard]] const AnimationData& Animation() const { return *animation_; }
  /// Track index this entry plays on.
  [[nodiscard]] int TrackIndex() const { return track_; }
  /// Seconds played on the track, time scales applied (grows past the length, also when looping).
  [[nodiscard]] float TrackTime() const { return trackTime_; }
  /// Sets the track time (a jump; events between are not fired).
  void SetTrackTime(float time);
  /// Time inside the animation: track time wrapped by the length when looping, else held at the end.
  [[nodiscard]] float AnimationTime() const;
  /// Length of the animation in seconds.
  [[nodiscard]] float AnimationEnd() const { return animation_->duration; }
  /// True once a one-shot entry has reached its end (for a looping one: after its first pass).
  [[nodiscard]] bool IsComplete() const { return trackTime_ >= animation_->duration; }
  /// True once the entry was replaced, cleared, or finished mixing out.
  [[nodiscard]] bool IsDisposed() const { return disposed_; }

  /// Seconds spent mixing in so far.
  [[nodiscard]] float MixTime() const { return mixTime_; }
  /// The entry this one mixes out from, or null.
  [[nodiscard]] const std::shared_ptr<TrackEntry>& MixingFrom() const { return mixingFrom_; }

 private:
  friend class AnimationState;
  const AnimationData* animation_ = nullptr;
  std::shared_ptr<TrackEntry> mixingFrom_;
  std::shared_ptr<TrackEntry> next_;
  float trackTime_ = 0.0F;
  float lastTime_ = -1.0F;  ///< track time up to which events were reported; -1 so time-0 events fire

 public:
  /// Speed of this entry, multiplied with the state's time scale.
  float timeScale = 1.0F;
  /// Seconds to wait before a queued entry starts (see AnimationState::AddAnimation).
  float delay = 0.0F;
  /// Weight of this entry on its track.
  float alpha = 1.0F;
  /// Loop flag; may be changed while playing.
  bool loop = false;

 private:
  bool disposed_ = false;
  bool started_ = false;

 public:
  /// Seconds over which this entry mixes in from the previous one (0 = cut).
  float mixDuration = 0.0F;

 private:
  float mixTime_ = 0.0F;
  int track_ = 0;
};

/// An event fired by an animation, with its values.
struct Event {
  const EventData* data = nullptr;
  float time = 0.0F;  ///< animation time of the key
  int intValue = 0;
  float floatValue = 0.0F;
  std::string stringValue;
  /// The event's name ("attack", "roar").
  [[nodiscard]] const std::string& Name() const { return data->name; }
};

/// Plays animations of one skeleton on numbered tracks (track 0 first). Update(dt) advances time and
/// calls listeners; Apply(skeleton) poses the skeleton. Listeners run inside Update, after all
/// tracks have advanced, in the order the notices arose; they may set new animations.
/// What every update reads of a state (its time scale, the tracks and the queue of notices) lies in
/// its first 64 bytes, and a state starts a cache line.
class alignas(64) AnimationState {
 public:
  using EntryListener = std::function<void(TrackEntry&)>;
  using EventListener = std::function<void(TrackEntry&, const Event&)>;
  /// Handle of a listener, for removal.
  using ListenerId = std::uint32_t;

  /// State for a skeleton description.
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  /// Whether the skeleton has an animation of that name.
  [[nodiscard]] bool HasAnimation(std::string_view name) const;
  /// Length in seconds of an animation by name; 0 when missing.
  [[nodiscard]] float GetAnimationLength(std::string_view name) const;

  /// Plays `name` on `track` now, replacing what plays there (which mixes out over the new entry's
  /// mixDuration). Null when the skeleton has no such animation (the track is left alone).
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  /// Queues `name` after the track's last entry. delay <= 0 starts it when the previous one ends
  /// (delay added to its end). Plays at once on an empty track.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
  /// Stops a track; its entry ends.
  void ClearTrack(int track);
  /// Stops every track.
  void ClearTracks();
  /// Current entry of a track, or null.
  [[nodiscard]] std::shared_ptr<TrackEntry> GetCurrent(int track) const;

  /// Advances every track by dt × TimeScale × the entry's time scale, then reports events,
  /// completions, starts and ends.
  void Update(float dt);
  /// Poses the skeleton: bones from the set-up pose, then every track in order with its mix.
  void Apply(Skeleton& skeleton) const;

  /// Skeleton-wide speed factor.
  float timeScale = 1.0F;
  /// Mix seconds given to new entries unless a pair mix is set.
  float defaultMix = 0.0F;
  /// Mix seconds for a pair of animations (from, to).
  void SetMix(std::string_view from, std::string_view to, float duration);

  /// Called for every event key passed.
  ListenerId AddEventListener(EventListener listener);
  /// Called when an entry completes a pass (once for a one-shot, each loop for a looping one).
  ListenerId AddCompleteListener(EntryListener listener);
  /// Called when an entry starts playing.
  ListenerId AddStartListener(EntryListener listener);
  /// Called when an entry is disposed.
  ListenerId AddEndListener(EntryListener listener);
  /// Removes a listener of any kind; unknown ids are ignored.
  void RemoveListener(ListenerId id);

 private:
  enum class NoticeKind { Start, Event, Complete, End };
  struct Notice {
    NoticeKind kind;
    std::shared_ptr<TrackEntry> entry;
    Event event;
  };
  template <typename Fn>
  struct Listener {
    ListenerId id;
    Fn fn;
  };

  std::shared_ptr<TrackEntry> NewEntry(int track, const AnimationData& animation, bool loop,
                                       const TrackEntry* previous) const;
  void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
  void Dispose(const std::shared_ptr<TrackEntry>& entry);
  void CollectNotices(const std::shared_ptr<TrackEntry>& entry);
  void Drain();

  /// Current entry of a track below TrackCount() (null when none).
  std::shared_ptr<TrackEntry>& Track(std::size_t track) { return track == 0 ? track0_ : moreTracks_[track - 1]; }
  const std::shared_ptr<TrackEntry>& Track(std::size_t track) const {
    return track == 0 ? track0_ : moreTracks_[track - 1];
  }
  /// Makes room for tracks below `count`.
  void GrowTracks(std::size_t count);

  // What every update reads (the time scale above, the tracks and the queue of notices) comes
  // first, on as few cache lines as it can. Track 0 is kept in place: most skeletons play on it
  // alone, so their updates read no block of its own for the tracks.
  std::shared_ptr<TrackEntry> track0_;
  std::uint32_t trackCount_ = 0;  // one past the highest track ever set
  bool draining_ = false;
  std::vector<Notice> notices_;
  std::vector<std::shared_ptr<TrackEntry>> moreTracks_;  // tracks 1 and up
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
  ListenerId nextId_ = 1;
  std::vector<Listener<EventListener>> eventListeners_;
  std::vector<Listener<EntryListener>> completeListeners_;
  std::vector<Listener<EntryListener>> startListeners_;
  std::vector<Listener<EntryListener>> endListeners_;
};

}  // namespace engine::anim
