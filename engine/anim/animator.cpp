/*
 * Runs a layered state machine over a shared controller definition, holding one instance's
 * parameter values, playback positions and event handlers. Update advances each layer and fires
 * the clip events it passes; a layer in a blend also advances the target state, while one outside
 * a blend tests its transitions. Play, CrossFade and the transitions write the same layer records
 * that Update reads, where next is -1 outside a blend.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::anim {

namespace {

constexpr int kMaxPassesPerUpdate = 1000;

// A static list, so that Clips can return a reference even without a controller.
const std::vector<AnimationClip>& NoClips() {
  static const std::vector<AnimationClip> empty;
  return empty;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Starts over: parameter values, positions, weights and blends are reset, while event handlers
// stay registered. values_ and layers_ must keep the order of the controller's own lists, because
// the same indices are used for both.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->Parameters()) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  for (const auto& l : controller_->Layers()) {
    LayerState s;
    s.state = l.defaultState;
    s.weight = layers_.empty() ? 1.0F : l.weight;
    layers_.push_back(s);
  }
}

const AnimatorState& Animator::StateOf(int layer, int state) const {
  return controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// A state without a clip counts as one second long, so its normalized time equals its seconds
// played.
float Animator::LengthOf(const AnimatorState& state) const {
  return state.clip < 0 ? 1.0F : controller_->Clips()[static_cast<size_t>(state.clip)].length;
}

bool Animator::LoopsOf(const AnimatorState& state) const {
  return state.clip >= 0 && controller_->Clips()[static_cast<size_t>(state.clip)].loop;
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
  return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type));
}

// A name that exists under another type counts as missing, so the wrong member of a Value is not
// read or written.
const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  if (!controller_) return nullptr;
  const int i = controller_->FindParameter(name);
  if (i < 0 || controller_->Parameters()[static_cast<size_t>(i)].type != type) return nullptr;
  return &values_[static_cast<size_t>(i)];
}

// The trigger stays set across updates until a transition that names it is taken or it is reset.
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) {
    v->b = true;
  } else if (controller_) {
    Log::Debug("[Animator] no trigger \"{}\"", name);
  }
}

void Animator::SetTrigger(int hash) {
  if (!controller_) return;
  const int i = controller_->FindParameter(hash);
  if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger) {
    values_[static_cast<size_t>(i)].b = true;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = false;
}

void Animator::ResetTrigger(int hash) {
  if (!controller_) return;
  const int i = controller_->FindParameter(hash);
  if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger) {
    values_[static_cast<size_t>(i)].b = false;
  }
}

void Animator::ResetAllTriggers() {
  if (!controller_) return;
  for (size_t i = 0; i < values_.size(); ++i) {
    if (controller_->Parameters()[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
  }
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Trigger);
  return v != nullptr && v->b;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool);
  return v != nullptr && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float)) v->f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float);
  return v == nullptr ? 0.0F : v->f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v == nullptr ? 0 : v->i;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  return Find(name, type) != nullptr;
}

// Jumps at once and drops any blend in progress; an empty name repositions the current state. The
// time is a fraction of the length: 0.5 in a 4-second clip starts at 2 seconds. On failure the
// layer is left as it was.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return false;
  LayerState& l = layers_[static_cast<size_t>(layer)];
  const int index = state.empty() ? l.state : controller_->Layers()[static_cast<size_t>(layer)].FindState(state);
  if (index < 0) {
    Log::Warn("[Animator] layer {} has no state \"{}\"", layer, state);
    return false;
  }
  l.state = index;
  l.time = normalizedTime * LengthOf(StateOf(layer, index));
  // Events fire for times strictly after eventTime, so a start at 0 needs -1 to include the keys
  // at time 0.
  l.eventTime = l.time > 0.0F ? l.time : -1.0F;
  l.next = -1;
  return true;
}

bool Animator::PlayInFixedTime(std::string_view state, int layer, float seconds) {
  if (!Play(state, layer, 0.0F)) return false;
  LayerState& l = layers_[static_cast<size_t>(layer)];
  l.time = seconds;
  l.eventTime = seconds > 0.0F ? seconds : -1.0F;
  return true;
}

// Goes through StartTransition like a rule of the controller, so a duration of 0 or less cuts
// straight over. During a blend the state being left stays and only the target is replaced.
bool Animator::CrossFade(std::string_view state, float duration, int layer) {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return false;
  const int index = controller_->Layers()[static_cast<size_t>(layer)].FindState(state);
  if (index < 0) return false;
  AnimatorTransition t;
  t.to = index;
  t.duration = duration;
  StartTransition(layer, t);
  return true;
}

// Calls the handlers for keys with from < time <= to, so a key on the boundary between two updates
// is reported once. A step that stands still or goes back reports nothing.
void Animator::FireEvents(const AnimatorState& state, float from, float to) {
  if (state.clip < 0 || to <= from) return;
  const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(state.clip)];
  if (clip.events.empty()) return;
  // A counter rather than a flag, because a handler may call Update and enter here again; only the
  // outermost walk may shift handlers_.
  ++firing_;
  auto fire = [&](float lo, float hi) {
    for (const AnimationEvent& e : clip.events) {
      if (e.time > lo && e.time <= hi) {
        for (size_t i = 0; i < handlers_.size(); ++i) {
          if (handlers_[i].function != e.functionName) continue;
          if (auto fn = handlers_[i].fn) fn(e);  // a copy: handlers may add or remove handlers
        }
      }
    }
  };
  const float len = clip.length;
  if (!clip.loop || len <= 0.0F) {
    fire(from, std::min(to, len));
  } else {
    // Example: a 2-second loop stepping from 1.5 to 4.5 has first 0 and last 2, and fires the
    // spans (1.5, 2], (-1, 2] and (-1, 0.5]. Later passes open at -1 so that their time-0 keys
    // fire again.
    const auto first = from < 0.0F ? 0L : static_cast<long>(std::floor(from / len));
    const auto last = std::min(static_cast<long>(std::floor(to / len)), first + kMaxPassesPerUpdate);
    float lo = from < 0.0F ? -1.0F : from - static_cast<float>(first) * len;
    for (long pass = first; pass <= last; ++pass) {
      fire(lo, pass == last ? to - static_cast<float>(pass) * len : len);
      lo = -1.0F;
    }
  }
  if (--firing_ == 0) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.fn; }),
                    handlers_.end());
  }
}

// Every condition must hold, and a transition with none passes. If and IfNot read the bool member,
// which triggers share; the other modes compare numbers, ints converted to float, and Equals is
// exact.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const AnimatorParameter& p = controller_->Parameters()[static_cast<size_t>(c.parameter)];
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const float number = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
      case ConditionMode::Greater: ok = number > c.threshold; break;
      case ConditionMode::Less: ok = number < c.threshold; break;
      case ConditionMode::Equals: ok = number == c.threshold; break;
      case ConditionMode::NotEqual: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Runs only for a transition that is taken. The values are shared by all layers, so a trigger used
// up by a lower layer is already gone when a higher one is tested in the same update.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const TransitionCondition& c : t.conditions) {
    if (controller_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
      values_[static_cast<size_t>(c.parameter)].b = false;
    }
  }
}

void Animator::StartTransition(int layer, const AnimatorTransition& t) {
  ConsumeTriggers(t);
  LayerState& l = layers_[static_cast<size_t>(layer)];
  // The offset is a fraction of the target's length: 0.25 into a 2-second clip starts at 0.5
  // seconds.
  const float start = t.offset * LengthOf(StateOf(layer, t.to));
  if (t.duration <= 0.0F) {
    l.state = t.to;
    l.time = start;
    l.eventTime = start > 0.0F ? start : -1.0F;
    l.next = -1;
    return;
  }
  l.next = t.to;
  l.nextTime = start;
  l.nextEventTime = start > 0.0F ? start : -1.0F;
  l.transitionDuration = t.duration;
  l.transitionElapsed = 0.0F;
}

// Starts the first transition that passes and returns at once, since a cut changes the very state
// that the locals here describe.
bool Animator::TryTransitions(int layer, float prevTime) {
  const AnimatorLayer& def = controller_->Layers()[static_cast<size_t>(layer)];
  const LayerState& l = layers_[static_cast<size_t>(layer)];
  const AnimatorState& current = StateOf(layer, l.state);
  const float len = LengthOf(current);
  const float prevN = len > 0.0F ? prevTime / len : 1.0F;
  const float nowN = len > 0.0F ? l.time / len : 1.0F;
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    // Example: with exitTime 0.75 and a 2-second loop, a step from 3.4 to 3.6 seconds goes from
    // 1.7 to 1.8 passes. Less 0.75 that is 0.95 and 1.05, whose floors differ, so the exit is
    // reached. If the conditions fail in that update, the next chance is a pass later.
    if (LoopsOf(current) && t.exitTime < 1.0F) {
      // A looping state leaves at the exit point of any pass.
      return std::floor(prevN - t.exitTime) < std::floor(nowN - t.exitTime);
    }
    // Here the exit stays open once reached; for a loop with exitTime 2 that is after two full
    // passes.
    return nowN >= t.exitTime;
  };
  // Transitions from any state come first, then those of the current state, each in file order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : def.transitions) {
      if (pass == 0 ? t.from != -1 : t.from != l.state) continue;
      // Without this check, a rule from any state would restart its own target on each update in
      // which its conditions hold.
      if (pass == 0 && t.to == l.state && !t.canTransitionToSelf) continue;
      if (!exitReached(t) || !ConditionsHold(t)) continue;
      StartTransition(layer, t);
      return true;
    }
  }
  return false;
}

// A negative dt counts as 0. Weight plays no part here: a layer of weight 0 still advances, fires
// events and changes state.
void Animator::Update(float dt) {
  if (!controller_) return;
  const float d = std::max(dt, 0.0F) * speed;
  for (int i = 0; i < LayerCount(); ++i) {
    LayerState& l = layers_[static_cast<size_t>(i)];
    const AnimatorState& current = StateOf(i, l.state);
    const float prev = l.time;
    l.time += d * current.speed;
    const float eventFrom = l.eventTime;
    // Stored before the handlers run, so that a Play called from one of them is not overwritten
    // with the old position.
    l.eventTime = l.time;
    FireEvents(current, eventFrom, l.time);
    if (l.next >= 0) {
      const AnimatorState& next = StateOf(i, l.next);
      l.nextTime += d * next.speed;
      const float nextFrom = l.nextEventTime;
      l.nextEventTime = l.nextTime;
      FireEvents(next, nextFrom, l.nextTime);
      l.transitionElapsed += d;
      if (l.transitionElapsed >= l.transitionDuration) {
        // The target takes over with its own time and event position, so keys it has already
        // passed are not fired again.
        l.state = l.next;
        l.time = l.nextTime;
        l.eventTime = l.nextEventTime;
        l.next = -1;
      }
      // No transition is tested while a blend runs, nor in the update that ends it; triggers set
      // meanwhile stay set.
      continue;
    }
    TryTransitions(i, prev);
  }
}

int Animator::GetLayerIndex(std::string_view name) const {
  if (!controller_) return -1;
  for (int i = 0; i < LayerCount(); ++i) {
    if (controller_->Layers()[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0F;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= LayerCount()) return;  // layer 0 always weighs 1
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0F, 1.0F);
}

// The time is not wrapped, so normalizedTime counts passes: 5 seconds into a 2-second loop gives
// 2.5.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  const AnimatorState& s = StateOf(layer, state);
  AnimatorStateInfo info;
  info.name = s.name;
  info.shortNameHash = s.hash;
  info.length = LengthOf(s);
  info.normalizedTime = info.length > 0.0F ? time / info.length : 0.0F;
  info.speed = s.speed;
  info.loop = LoopsOf(s);
  return info;
}

// During a blend this is still the state being left; GetNextStateInfo gives the target.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return {};
  const LayerState& l = layers_[static_cast<size_t>(layer)];
  return Info(layer, l.state, l.time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return {};
  const LayerState& l = layers_[static_cast<size_t>(layer)];
  if (l.next < 0) return {};
  return Info(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return controller_ && layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

const std::vector<AnimationClip>& Animator::Clips() const { return controller_ ? controller_->Clips() : NoClips(); }

// Handlers of one function run in the order they were added. An empty fn marks a removed entry, so
// a handler added empty is not called and goes with the next sweep.
Animator::HandlerId Animator::AddEventHandler(std::string functionName, EventHandler handler) {
  handlers_.push_back({nextHandler_, std::move(functionName), std::move(handler)});
  return nextHandler_++;
}

void Animator::RemoveEventHandler(HandlerId id) {
  // Cleared in place: removal from inside a handler must not shift the list being walked.
  for (auto& h : handlers_) {
    if (h.id == id) h.fn = nullptr;
  }
  if (firing_ > 0) return;
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.fn; }),
                  handlers_.end());
}

}  // namespace engine::anim
