#pragma once
// A sound source on a scene object: the game's sound manager makes one child object per sound.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace engine::audio {

/// An `AudioSource` as a component. It reports under its object's name, advances with the
/// frame's unscaled time (a paused game clock does not hold sound back) and stops when the
/// component or its object is disabled.
class AudioSourceComponent : public Component, public AudioSource {
  BUNKER_COMPONENT(AudioSourceComponent)

public:
  /// A source reporting to `system` (null: unrecorded until `Bind`).
  explicit AudioSourceComponent(AudioSystem* system = nullptr) : AudioSource({}, system) {}

  /// The object's name ("Snd_Eff_113"), or the source's own name without an object.
  std::string Name() const override;

protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace engine::audio
