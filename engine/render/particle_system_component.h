#pragma once
// A particle system on a scene object: steps with the frame's game time, follows its object, and
// offers the calls the game makes on "all systems of an effect" (children included).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine::render {

/// Component holding a ParticleSystem. Its renderer part (sorting, material) is the Renderer base.
/// It starts a cache line, as every component does: then what a frame's update reads past the
/// base's first line, the follow record with the clock choice, the system's step state and its
/// step settings, is two whole lines.
class ParticleSystemComponent : public Renderer {
  BUNKER_COMPONENT(ParticleSystemComponent)
  // What each frame's update reads starts a cache line of its own: the follow record and the clock
  // choice, then the system, whose step state and step settings come first. Template values fill
  // the line before it, after the base's members.

  // Template values, copied into `system` at Awake.
  float duration_ = 5.0F;
  bool loop_ = true;
  bool playOnAwake_ = true;
  bool worldSpace_ = false;
  bool emissionEnabled_ = true;
  float startDelay_ = 0.0F;
  float startLifetime_ = 5.0F;
  float startSpeed_ = 5.0F;
  float startSize_ = 1.0F;
  int maxParticles_ = 1000;
  float rateOverTime_ = 10.0F;
  float shapeArc_ = 360.0F;
  float shapeRadius_ = 1.0F;

  // The moved marks of the chain the emitter last followed (own object first): a playing effect's
  // systems follow every frame, and most stand still relative to their tree, so the walk up the
  // tree is spared while no mark in the chain changed. A link's mark also grows when it changes
  // parent, so while it stays the link above is the same object. Deeper chains always follow.
  static constexpr int kFollowChain = 5;
  alignas(64) std::array<std::uint32_t, kFollowChain> followedMarks_{};
  std::uint8_t followedDepth_ = 0;  ///< 0: nothing recorded

 public:
  /// Step with unscaled time (UI particles) instead of game time.
  bool useUnscaledTime = false;
  /// The system's state.
  ParticleSystem system;

  /// Play this system and, with `withChildren`, every system below (inactive ones included).
  void Play(bool withChildren = true);
  /// Stop this one (and the children).
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  /// Pause this one (and the children).
  void Pause(bool withChildren = true);
  /// Remove the particles of this one (and the children).
  void Clear(bool withChildren = true);
  /// Restart: time 0, particles cleared, playing.
  void Restart(bool withChildren = true);
  /// Advance by dt even while paused (see ParticleSystem::Simulate), leaving them paused.
  void Simulate(float dt, bool withChildren = true, bool restart = false);
  /// True while this one (or a child) plays or has particles.
  [[nodiscard]] bool IsAlive(bool withChildren = true) const;
  /// Emits with explicit values at this system; returns how many were added.
  int Emit(const EmitParams& params, int count = 1) { return system.Emit(params, count); }

  /// Every system on `root` and below, inactive objects included, depth first.
  static std::vector<ParticleSystemComponent*> AllSystems(const Object& root);
  /// The longest main duration of the systems on `root` and below; 0 when there are none.
  static float LongestDuration(const Object& root);

  /// Template fields: main, emission and shape settings flattened.
  static void DescribeFields(auto& f) {
    Renderer::DescribeFields(f);
    f.Field("duration", &ParticleSystemComponent::duration_);
    f.Field("loop", &ParticleSystemComponent::loop_);
    f.Field("playOnAwake", &ParticleSystemComponent::playOnAwake_);
    f.Field("startDelay", &ParticleSystemComponent::startDelay_);
    f.Field("startLifetime", &ParticleSystemComponent::startLifetime_);
    f.Field("startSpeed", &ParticleSystemComponent::startSpeed_);
    f.Field("startSize", &ParticleSystemComponent::startSize_);
    f.Field("startColor", &ParticleSystemComponent::startColor_);
    f.Field("maxParticles", &ParticleSystemComponent::maxParticles_);
    f.Field("worldSpace", &ParticleSystemComponent::worldSpace_);
    f.Field("rateOverTime", &ParticleSystemComponent::rateOverTime_);
    f.Field("emissionEnabled", &ParticleSystemComponent::emissionEnabled_);
    f.Field("shapeArc", &ParticleSystemComponent::shapeArc_);
    f.Field("shapeRadius", &ParticleSystemComponent::shapeRadius_);
    f.Field("shapeRotation", &ParticleSystemComponent::shapeRotation_);
    f.Field("useUnscaledTime", &ParticleSystemComponent::useUnscaledTime);
    f.Field("gravityModifier", &ParticleSystemComponent::gravityModifier_);
    f.Field("bursts", &ParticleSystemComponent::bursts_);
    f.Field("colorOverLifetime", &ParticleSystemComponent::colorOverLifetime_);
    f.Field("material", &ParticleSystemComponent::material_);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ApplyTemplateSettings();
  /// Places the emitter at its object unless nothing moved since the last follow.
  void FollowObject();
  /// True when the object, its ancestors and their moved marks are those of the last follow and
  /// nobody placed the emitter since: the world transform is then the same.
  bool FollowedUnchanged(const Object& o) const;
  /// Places the emitter at `o` and records the moved marks of its chain.
  void Follow(const Object& o);
  template <typename Fn>
  void ForEach(bool withChildren, Fn fn);

  // The rest of the template values.
  float shapeRotation_ = 0.0F;
  float gravityModifier_ = 0.0F;
  Color startColor_ = Color::White();
  std::vector<ParticleBurst> bursts_;
  Gradient colorOverLifetime_;  ///< used when it has keys
  std::string material_;        ///< a material of this name ("Particles/" shader) when set
};

}  // namespace engine::render
