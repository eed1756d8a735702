/*
 * Drives a source from component hooks: each Update passes unscaled frame time to Advance, and
 * OnDisable rewinds through Stop.
 */
#include "engine/audio/audio_source_component.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine::audio {

std::string AudioSourceComponent::Name() const {
  return GetObject() != nullptr ? GetObject()->Name() : AudioSource::Name();
}

void AudioSourceComponent::Update() { Advance(GetTime().UnscaledDeltaTime()); }

void AudioSourceComponent::OnDisable() { Stop(); }

}  // namespace engine::audio
