/*
 * Keeps plain pointers to sources it does not own, plus a growing log of their events. Sources add
 * and remove themselves through Attach and Detach and call Record on state changes; the queries
 * filter the log or the list.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace engine::audio {

AudioSystem::~AudioSystem() {
  // Clears the back pointers, so that a source outliving the system does not call Detach on a
  // destroyed object.
  for (AudioSource* source : sources_) source->system_ = nullptr;
}

std::vector<AudioEvent> AudioSystem::Played() const {
  std::vector<AudioEvent> out;
  std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
               [](const AudioEvent& e) { return e.kind == AudioEventKind::Play; });
  return out;
}

std::size_t AudioSystem::PlayCount(std::string_view clip) const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
    return e.kind == AudioEventKind::Play && e.clip == clip;
  }));
}

std::vector<std::string> AudioSystem::PlayingSources() const {
  std::vector<std::string> out;
  for (const AudioSource* source : sources_) {
    if (source->IsPlaying()) out.push_back(source->Name());
  }
  return out;
}

void AudioSystem::Advance(float dt) {
  // A copy: an ending source may be destroyed by whoever watches it, never by Advance itself,
  // but sources may be added while the list is walked.
  const std::vector<AudioSource*> sources = sources_;
  for (AudioSource* source : sources) source->Advance(dt);
}

void AudioSystem::Attach(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Detach(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::Record(AudioEventKind kind, const AudioSource& source) {
  // Copies names and settings, so an event stays readable after its source is gone. The sequence
  // runs on after ClearEvents: clear after events 0 to 2 and the next is 3.
  events_.push_back(AudioEvent{kind, source.Name(), source.Clip() ? source.Clip()->name : std::string{},
                               source.Volume(), source.Pitch(), source.Loop(), source.Mute(), next_sequence_++});
}

}  // namespace engine::audio
