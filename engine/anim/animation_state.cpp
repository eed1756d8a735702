#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine::anim {

namespace {

/// Most loop passes reported by one update; a huge step on a short loop is cut here rather than
/// flooding listeners.
constexpr int kMaxPassesPerUpdate = 1000;

/// The first and the last loop pass a step from t0 to t1 touches on a loop of length d (t0 below 0:
/// the entry's very start, in pass 0), the last at most kMaxPassesPerUpdate after the first.
std::pair<long, long> LoopPasses(float t0, float t1, float d) {
  // The floor of a quotient that is not below 0 is its whole part, which the conversion cuts off
  // by itself while it fits (the rest, and what is not a number, take the floor as written).
  const auto floorOf = [](float q) {
    return q >= 0.0F && q < 0x1p62F ? static_cast<long>(q) : static_cast<long>(std::floor(q));
  };
  const auto firstPass = t0 < 0.0F ? 0L : floorOf(t0 / d);
  const auto lastPass = std::min(floorOf(t1 / d), firstPass + kMaxPassesPerUpdate);
  return {firstPass, lastPass};
}

template <typename List>
void EraseListener(List& list, AnimationState::ListenerId id) {
  for (auto& l : list) {
    if (l.id == id) l.fn = nullptr;  // cleared, compacted after draining
  }
}

template <typename List>
void Compact(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& l) { return !l.fn; }), list.end());
}

}  // namespace

void TrackEntry::SetTrackTime(float time) {
  trackTime_ = time;
  lastTime_ = time;
}

float TrackEntry::AnimationTime() const {
  const float d = animation_->duration;
  if (d <= 0.0F) return 0.0F;
  if (loop) return std::fmod(std::max(trackTime_, 0.0F), d);
  return std::clamp(trackTime_, 0.0F, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool AnimationState::HasAnimation(std::string_view name) const { return data_->FindAnimation(name) != nullptr; }

float AnimationState::GetAnimationLength(std::string_view name) const {
  const AnimationData* a = data_->FindAnimation(name);
  return a == nullptr ? 0.0F : a->duration;
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float duration) {
  mixes_[{std::string(from), std::string(to)}] = duration;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const AnimationData& animation, bool loop,
                                                     const TrackEntry* previous) const {
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = &animation;
  entry->track_ = track;
  entry->loop = loop;
  entry->mixDuration = defaultMix;
  if (previous != nullptr) {
    const auto it = mixes_.find(std::pair<std::string, std::string>{previous->animation_->name, animation.name});
    if (it != mixes_.end()) entry->mixDuration = it->second;
  }
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) return nullptr;
  const AnimationData* animation = data_->FindAnimation(name);
  if (animation == nullptr) {
    Log::Warn("[Skeleton] {} has no animation \"{}\"", data_->Name(), name);
    return nullptr;
  }
  GrowTracks(static_cast<size_t>(track) + 1);
  const auto& current = Track(static_cast<size_t>(track));
  auto entry = NewEntry(track, *animation, loop, current.get());
  if (current && current->next_) {
    Dispose(current->next_);
    current->next_ = nullptr;
  }
  SetCurrent(track, entry);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  if (track < 0) return nullptr;
  if (static_cast<size_t>(track) >= trackCount_ || !Track(static_cast<size_t>(track))) {
    auto entry = SetAnimation(track, name, loop);
    if (entry) entry->delay = std::max(delay, 0.0F);
    return entry;
  }
  const AnimationData* animation = data_->FindAnimation(name);
  if (animation == nullptr) {
    Log::Warn("[Skeleton] {} has no animation \"{}\"", data_->Name(), name);
    return nullptr;
  }
  TrackEntry* last = Track(static_cast<size_t>(track)).get();
  while (last->next_) last = last->next_.get();
  auto entry = NewEntry(track, *animation, loop, last);
  // The delay counts in the previous entry's track time; <= 0 means "at its end, plus delay".
  entry->delay = delay <= 0.0F ? std::max(last->animation_->duration + delay, 0.0F) : delay;
  last->next_ = entry;
  return entry;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= trackCount_) return;
  auto entry = std::move(Track(static_cast<size_t>(track)));
  Track(static_cast<size_t>(track)) = nullptr;
  if (entry) Dispose(entry);
  Drain();
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < trackCount_; ++i) {
    auto entry = std::move(Track(i));
    Track(i) = nullptr;
    if (entry) Dispose(entry);
  }
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= trackCount_) return nullptr;
  return Track(static_cast<size_t>(track));
}

void AnimationState::GrowTracks(size_t count) {
  if (count <= trackCount_) return;
  if (count > 1) moreTracks_.resize(count - 1);
  trackCount_ = static_cast<std::uint32_t>(count);
}

void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
  auto& slot = Track(static_cast<size_t>(track));
  if (slot) {
    // Only one entry mixes out at a time: an older one still mixing out is let go now.
    if (slot->mixingFrom_) {
      Dispose(slot->mixingFrom_);
      slot->mixingFrom_ = nullptr;
    }
    entry->mixingFrom_ = slot;
  }
  entry->started_ = true;
  slot = entry;
  notices_.push_back({NoticeKind::Start, entry, {}});
}

void AnimationState::Dispose(const std::shared_ptr<TrackEntry>& entry) {
  if (entry->disposed_) return;
  entry->disposed_ = true;
  if (entry->started_) notices_.push_back({NoticeKind::End, entry, {}});
  if (entry->next_) {
    Dispose(entry->next_);
    entry->next_ = nullptr;
  }
  if (entry->mixingFrom_) {
    Dispose(entry->mixingFrom_);
    entry->mixingFrom_ = nullptr;
  }
}

void AnimationState::CollectNotices(const std::shared_ptr<TrackEntry>& entry) {
  TrackEntry& e = *entry;
  const float t0 = e.lastTime_;
  const float t1 = e.trackTime_;
  e.lastTime_ = t1;
  if (t1 < t0 || (t1 == t0 && t0 >= 0.0F)) return;
  const AnimationData& a = *e.animation_;
  const float d = a.duration;
  const bool once = !e.loop || d <= 0.0F;
  // Most animations have no event keys: only their completions are counted, without the walk
  // over the keys (same passes as below, so the same notices in the same order).
  if (a.events.empty()) {
    // Out of line, and given all it needs (nothing kept aside for it on the common way past it):
    // a notice is built only a few times per pass.
    const auto complete = [](std::vector<Notice>& notices, const std::shared_ptr<TrackEntry>& of,
                             long count) __attribute__((noinline)) {
      for (long n = 0; n < count; ++n) notices.push_back({NoticeKind::Complete, of, {}});
    };
    if (once) {
      if (t0 < d && t1 >= d) complete(notices_, entry, 1);
      return;
    }
    const auto [firstPass, lastPass] = LoopPasses(t0, t1, d);
    if (firstPass < lastPass) complete(notices_, entry, lastPass - firstPass);
    return;
  }
  // Out of line: the keyed walk needs a frame of its own, which the common case above does not pay.
  const auto keyed = [](std::vector<Notice>& notices, const std::shared_ptr<TrackEntry>& of, const AnimationData& a,
                        const SkeletonData& data, float t0, float t1, float d, bool once) __attribute__((noinline)) {
    auto pushEvents = [&](float lo, float hi) {
      for (const EventKey& key : a.events) {
        if (key.time > lo && key.time <= hi) {
          Event e{&data.Events()[static_cast<size_t>(key.event)], key.time, key.intValue, key.floatValue,
                  key.stringValue};
          notices.push_back({NoticeKind::Event, of, std::move(e)});
        }
      }
    };
    if (once) {
      pushEvents(t0, std::min(t1, d));
      if (t0 < d && t1 >= d) notices.push_back({NoticeKind::Complete, of, {}});
      return;
    }
    const auto [firstPass, lastPass] = LoopPasses(t0, t1, d);
    float lo = t0 < 0.0F ? -1.0F : t0 - static_cast<float>(firstPass) * d;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
      const float hi = pass == lastPass ? t1 - static_cast<float>(pass) * d : d;
      pushEvents(lo, hi);
      if (pass < lastPass) notices.push_back({NoticeKind::Complete, of, {}});
      lo = -1.0F;  // a new pass reports its time-0 keys again
    }
  };
  keyed(notices_, entry, a, *data_, t0, t1, d, once);
}

void AnimationState::Update(float dt) {
  for (size_t track = 0; track < trackCount_; ++track) {
    // The track's own slot, not a copy of it (no count taken and given back per track and update):
    // nothing in this loop adds tracks, and a queued entry that takes over becomes the slot's entry,
    // while the one it replaces lives on as the one it mixes from.
    const std::shared_ptr<TrackEntry>& entry = Track(track);
    if (!entry) continue;
    float delta = dt * timeScale * entry->timeScale;
    if (entry->delay > 0.0F) {
      entry->delay -= delta;
      if (entry->delay > 0.0F) continue;
      delta = -entry->delay;
      entry->delay = 0.0F;
    }
    entry->trackTime_ += delta;
    CollectNotices(entry);
    if (const auto& from = entry->mixingFrom_) {
      from->trackTime_ += dt * timeScale * from->timeScale;
      from->lastTime_ = from->trackTime_;  // an entry mixing out reports no more events
      entry->mixTime_ += delta;
      if (entry->mixTime_ >= entry->mixDuration) {
        Dispose(from);
        entry->mixingFrom_ = nullptr;
      }
    }
    // A queued entry takes over once the current one has played up to its start time.
    while (entry->next_ && entry->trackTime_ >= entry->next_->delay) {
      auto next = entry->next_;
      entry->next_ = nullptr;
      const float overshoot = entry->trackTime_ - next->delay;
      next->delay = 0.0F;
      SetCurrent(static_cast<int>(track), next);
      next->trackTime_ = overshoot;
      CollectNotices(next);
    }
  }
  // Most updates raise no notice: no call to learn that there is nothing to report.
  if (!notices_.empty()) Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
  skeleton.SetBonesToSetupPose();
  const auto pose = [&skeleton](const std::shared_ptr<TrackEntry>& entry) {
    if (!entry || entry->delay > 0.0F) return;
    float mix = 1.0F;
    if (const auto& from = entry->mixingFrom_) {
      ApplyAnimation(skeleton, *from->animation_, from->trackTime_, from->loop, from->alpha);
      mix = entry->mixDuration <= 0.0F ? 1.0F : std::min(1.0F, entry->mixTime_ / entry->mixDuration);
    }
    ApplyAnimation(skeleton, *entry->animation_, entry->loop ? entry->trackTime_ : entry->AnimationTime(),
                   entry->loop, mix * entry->alpha);
  };
  // Track 0 (null while no track was set), then the tracks above it, in order (their list lies
  // past the state's first line: not read when there are none).
  pose(track0_);
  if (trackCount_ > 1) {
    for (const auto& entry : moreTracks_) pose(entry);
  }
}

AnimationState::ListenerId AnimationState::AddEventListener(EventListener listener) {
  eventListeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

AnimationState::ListenerId AnimationState::AddCompleteListener(EntryListener listener) {
  completeListeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

AnimationState::ListenerId AnimationState::AddStartListener(EntryListener listener) {
  startListeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

AnimationState::ListenerId AnimationState::AddEndListener(EntryListener listener) {
  endListeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void AnimationState::RemoveListener(ListenerId id) {
  EraseListener(eventListeners_, id);
  EraseListener(completeListeners_, id);
  EraseListener(startListeners_, id);
  EraseListener(endListeners_, id);
  if (!draining_) {
    Compact(eventListeners_);
    Compact(completeListeners_);
    Compact(startListeners_);
    Compact(endListeners_);
  }
}

void AnimationState::Drain() {
  if (draining_) return;  // a listener that updates again: the outer drain reports the new notices
  // Nothing to report (most updates): listeners removed outside a drain were compacted at once,
  // and the ones removed during one when that drain ended.
  if (notices_.empty()) return;
  draining_ = true;
  // Listeners may set animations (adding notices) or add and remove listeners: index loops, and each
  // listener copied before the call so a growing list cannot move it away mid-call.
  for (size_t n = 0; n < notices_.size(); ++n) {
    const Notice notice = notices_[n];
    TrackEntry& entry = *notice.entry;
    switch (notice.kind) {
      case NoticeKind::Event:
        for (size_t i = 0; i < eventListeners_.size(); ++i) {
          if (auto fn = eventListeners_[i].fn) fn(entry, notice.event);
        }
        break;
      case NoticeKind::Complete:
      case NoticeKind::Start:
      case NoticeKind::End: {
        auto& list = notice.kind == NoticeKind::Complete ? completeListeners_
                     : notice.kind == NoticeKind::Start  ? startListeners_
                                                         : endListeners_;
        for (size_t i = 0; i < list.size(); ++i) {
          if (auto fn = list[i].fn) fn(entry);
        }
        break;
      }
    }
  }
  notices_.clear();
  draining_ = false;
  Compact(eventListeners_);
  Compact(completeListeners_);
  Compact(startListeners_);
  Compact(endListeners_);
}

}  // namespace engine::anim
