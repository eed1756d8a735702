#include "engine/render/particle_system_component.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/time.h"

namespace engine::render {

void ParticleSystemComponent::ApplyTemplateSettings() {
  if (!material_.empty() && !SharedMaterial()) SetSharedMaterial(std::make_shared<Material>(material_, "Particles/" + material_));
  system.main.duration = duration_;
  system.main.loop = loop_;
  system.main.playOnAwake = playOnAwake_;
  system.main.startDelay = startDelay_;
  system.main.startLifetime = FloatRange::Constant(startLifetime_);
  system.main.startSpeed = FloatRange::Constant(startSpeed_);
  system.main.startSize = FloatRange::Constant(startSize_);
  system.main.startColor = startColor_;
  system.main.maxParticles = maxParticles_;
  system.main.simulationSpace = worldSpace_ ? SimulationSpace::World : SimulationSpace::Local;
  system.emission.rateOverTime = rateOverTime_;
  system.emission.enabled = emissionEnabled_;
  system.shape.arc = shapeArc_;
  system.shape.radius = shapeRadius_;
  system.shape.rotation.z = shapeRotation_;
  system.main.gravityModifier = gravityModifier_;
  system.emission.bursts = bursts_;
  if (!colorOverLifetime_.ColorKeys().empty() || !colorOverLifetime_.AlphaKeys().empty()) {
    system.colorOverLifetime.enabled = true;
    system.colorOverLifetime.color = colorOverLifetime_;
  }
}

void ParticleSystemComponent::Awake() {
  ApplyTemplateSettings();
  FollowObject();
  if (system.main.playOnAwake) system.Play();
}

namespace {

// The marks of a chain of `kDepth` links from `link` up are `marks`. Each unchanged mark vouches
// for the parent link above it (a link's mark grows when it changes parent), so the links need no
// compare nor null test of their own: the walk meets the same objects, all still alive, and the
// last one is still a root. One straight walk for each depth, without a count.
template <std::size_t kDepth>
bool MarksMatch(const Object* link, const std::uint32_t* marks) {
  for (std::size_t i = 0;; link = link->Parent()) {
    if (link->TransformVersion() != marks[i]) return false;
    if (++i == kDepth) return true;
  }
}

}  // namespace

// In line: every frame's update of every playing system asks.
[[gnu::always_inline]] inline bool ParticleSystemComponent::FollowedUnchanged(const Object& o) const {
  if (!system.EmitterFollowed()) return false;
  static_assert(kFollowChain == 5, "a walk for each depth of the record");
  const std::uint32_t* const marks = followedMarks_.data();
  switch (followedDepth_) {
    case 1: return MarksMatch<1>(&o, marks);
    case 2: return MarksMatch<2>(&o, marks);
    case 3: return MarksMatch<3>(&o, marks);
    case 4: return MarksMatch<4>(&o, marks);
    case 5: return MarksMatch<5>(&o, marks);
    default: return false;  // nothing recorded
  }
}

// Out of line: the frequent case, nothing moved, then runs without its frame.
[[gnu::noinline]] void ParticleSystemComponent::Follow(const Object& o) {
  system.FollowEmitter({o.Position(), o.Rotation(), o.LossyScale()});
  int depth = 0;
  const Object* link = &o;
  for (; link != nullptr && depth < kFollowChain; link = link->Parent(), ++depth) {
    followedMarks_[static_cast<std::size_t>(depth)] = link->TransformVersion();
  }
  followedDepth_ = static_cast<std::uint8_t>(link == nullptr ? depth : 0);
}

void ParticleSystemComponent::FollowObject() {
  const Object* o = GetObject();
  if (o != nullptr && !FollowedUnchanged(*o)) Follow(*o);
}

void ParticleSystemComponent::Update() {
  // A stopped system with no particle left neither steps nor draws: it follows its object again
  // when it is played, restarted or simulated (a walk up the tree per idle system and frame spared).
  if (system.IsStopped()) return;
  FollowObject();
  // Game time is the frequent clock.
  if (!useUnscaledTime) [[likely]] {
    system.Update(GetTime().DeltaTime());
  } else {
    system.Update(GetTime().UnscaledDeltaTime());
  }
}

template <typename Fn>
void ParticleSystemComponent::ForEach(bool withChildren, Fn fn) {
  if (!withChildren || GetObject() == nullptr) {
    fn(*this);
    return;
  }
  for (ParticleSystemComponent* ps : AllSystems(*GetObject())) fn(*ps);
}

void ParticleSystemComponent::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystemComponent& ps) {
    ps.FollowObject();
    ps.system.Play();
  });
}

void ParticleSystemComponent::Stop(bool withChildren, StopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystemComponent& ps) { ps.system.Stop(behavior); });
}

void ParticleSystemComponent::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystemComponent& ps) { ps.system.Pause(); });
}

void ParticleSystemComponent::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystemComponent& ps) { ps.system.Clear(); });
}

void ParticleSystemComponent::Restart(bool withChildren) {
  ForEach(withChildren, [](ParticleSystemComponent& ps) {
    ps.FollowObject();
    ps.system.Restart();
  });
}

void ParticleSystemComponent::Simulate(float dt, bool withChildren, bool restart) {
  ForEach(withChildren, [dt, restart](ParticleSystemComponent& ps) {
    ps.FollowObject();
    ps.system.Simulate(dt, restart);
  });
}

bool ParticleSystemComponent::IsAlive(bool withChildren) const {
  if (!withChildren || GetObject() == nullptr) return system.IsAlive();
  const auto all = AllSystems(*GetObject());
  return std::any_of(all.begin(), all.end(), [](const ParticleSystemComponent* ps) { return ps->system.IsAlive(); });
}

std::vector<ParticleSystemComponent*> ParticleSystemComponent::AllSystems(const Object& root) {
  return root.GetComponentsInChildren<ParticleSystemComponent>(true);
}

float ParticleSystemComponent::LongestDuration(const Object& root) {
  float longest = 0.0F;
  for (const ParticleSystemComponent* ps : AllSystems(root)) longest = std::max(longest, ps->system.Duration());
  return longest;
}

}  // namespace engine::render
