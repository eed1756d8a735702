/*
 * Plays a skeleton's animations for the enemy's states and turns its callbacks back into game
 * actions. AnimChange picks a clip and AniUpdate steps it; events of the attack clip lead to
 * OnAtk, and the end of a one-shot clip leads to the next clip or to Idle. Both callbacks depend
 * on HookSpine, which is therefore repeated before playing and stepping.
 */
#include "battle/enemies/o_enemy_spine.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"

const char* OEnemy_Spine::AnimName(SpineAnim ani) {
  switch (ani) {
    case SpineAnim::idle: return "idle";
    case SpineAnim::move: return "move";
    case SpineAnim::attack: return "attack";
    case SpineAnim::attack_idle: return "attack_idle";
    case SpineAnim::damaged: return "damaged";
  }
  return "idle";
}

void OEnemy_Spine::Awake() {
  OEnemy::Awake();
  SetShadow(true);
  if (auto* spine = Spine.Get()) spine->manualUpdate = true;  // moved only by AniUpdate
  HookSpine();
}

void OEnemy_Spine::HookSpine() {
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return;
  engine::anim::AnimationState& state = spine->State();
  // Listeners are added once per state object; without this test each update would add another
  // pair and one attack event would strike many times.
  if (m_Hooked == &state) return;
  m_Hooked = &state;
  m_EventId = state.AddEventListener(
      [this](engine::anim::TrackEntry& entry, const engine::anim::Event& e) { SpineAnimEvnet(entry, e); });
  m_CompleteId = state.AddCompleteListener([this](engine::anim::TrackEntry& entry) { SpineAnimComplate(entry); });
}

void OEnemy_Spine::SetShadow(bool active) {
  auto* motion = MotionShadow.Get();
  auto* sprite = Shadow.Get();
  if (motion != nullptr) motion->SetActive(active && IsMotionShadow);
  if (sprite != nullptr) sprite->GetObject()->SetActive(active && !IsMotionShadow);
}

void OEnemy_Spine::StartSpineAnimPlay(SpineAnim ani) {
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return;
  HookSpine();
  SpineAnimState = ani;
  spine->SetAnimation(0, AnimName(ani), ani == SpineAnim::idle || ani == SpineAnim::move);
}

void OEnemy_Spine::AnimChange(EState state) {
  switch (state) {
    case EState::Move: StartSpineAnimPlay(SpineAnim::move); break;
    case EState::Atk: StartSpineAnimPlay(SpineAnim::attack_idle); break;
    case EState::Hit: StartSpineAnimPlay(SpineAnim::damaged); break;
    default: StartSpineAnimPlay(SpineAnim::idle); break;
  }
}

void OEnemy_Spine::AniUpdate(float deltatime) {
  auto* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return;
  HookSpine();
  spine->AniUpdate(deltatime);
}

void OEnemy_Spine::SpineAnimEvnet(engine::anim::TrackEntry& entry, const engine::anim::Event& e) {
  engine::Log::Debug("SpineAnimEvnet : {}", e.Name());
  // An attack clip with three events strikes three times; events of other clips are only logged.
  if (entry.Animation().name == AnimName(SpineAnim::attack)) StartActiveAtk();
}

void OEnemy_Spine::StartActiveAtk() { OnAtk(); }

void OEnemy_Spine::SpineAnimComplate(engine::anim::TrackEntry& entry) {
  if (!IsPlay || IsDie() || entry.loop) return;
  const std::string& name = entry.Animation().name;
  // The wind-up runs on into the blow without a StateChange, so State stays as it was while attack
  // plays.
  if (name == AnimName(SpineAnim::attack_idle)) {
    StartSpineAnimPlay(SpineAnim::attack);
    return;
  }
  float delay = 0.0f;
  if (name == AnimName(SpineAnim::attack)) {
    // The cooldown is loaded when the blow ends, not when it starts.
    if (TEnemy) AtkDelay.Init(TEnemy->AtkDelay);
  } else if (State == EState::Hit) {
    delay = PlayDelay.Now;
  }
  StateChange(EState::Idle, delay);
}
