/*
 * Turns controller JSON into a shared, read-only AnimatorController and answers lookups by name or
 * hash. Names are resolved to vector indices while reading, so the order matters: parameters and
 * clips come before layers, and within a layer the states come before the default and the
 * transitions. The small readers at the top supply fallbacks for missing keys and throw
 * FormatError on wrong types. Parse turns such a throw into an error text, so a faulty description
 * yields no controller instead of a partial one.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"

namespace engine::anim {

namespace {

using Json = nlohmann::ordered_json;

// Parse catches this type and the JSON library's own exceptions; a format fault thrown as anything
// else would escape to its caller.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because tolower is undefined for negative values, which a plain char
           // holds for non-ASCII bytes on some platforms.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

float Number(const Json& o, const char* key, float fallback) {
  const auto it = o.find(key);
  if (it == o.end()) return fallback;
  // Lets a Bool parameter write its default as true or false: true becomes 1, which Read then
  // turns back into a flag.
  if (it->is_boolean()) return it->get<bool>() ? 1.0F : 0.0F;
  // The magnitude is checked as a double before narrowing: 1e39 is finite as a double but does not
  // fit a float.
  if (!it->is_number() || !std::isfinite(it->get<double>()) ||
      std::fabs(it->get<double>()) > std::numeric_limits<float>::max()) {
    throw FormatError(std::string("\"") + key + "\" is not a number");
  }
  return static_cast<float>(it->get<double>());
}

bool Flag(const Json& o, const char* key, bool fallback) {
  const auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_boolean()) throw FormatError(std::string("\"") + key + "\" is not true or false");
  return it->get<bool>();
}

int Integer(const Json& o, const char* key, int fallback) {
  const auto it = o.find(key);
  if (it == o.end()) return fallback;
  // A value written as 2.0 is stored as floating point and refused here, and 3000000000 is refused
  // for not fitting an int.
  if (!it->is_number_integer() || !std::in_range<int>(it->get<std::int64_t>())) {
    throw FormatError(std::string("\"") + key + "\" is not an integer");
  }
  return static_cast<int>(it->get<std::int64_t>());
}

// Missing and null both give an empty text, and callers decide whether that is a fault. As find
// also reports nothing on a value that is not an object, a stray number in a list ends up failing
// at its required name.
std::string Text(const Json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return {};
  if (!it->is_string()) throw FormatError(std::string("\"") + key + "\" is not a text");
  return it->get<std::string>();
}

const Json& List(const Json& o, const char* key) {
  // Static because a reference is returned; a local array would be gone before the caller's loop
  // reads it.
  static const Json empty = Json::array();
  const auto it = o.find(key);
  if (it == o.end()) return empty;
  if (!it->is_array()) throw FormatError(std::string("\"") + key + "\" is not a list");
  return *it;
}

ConditionMode ParseMode(const std::string& text) {
  struct Entry {
    const char* name;
    ConditionMode mode;
  };
  static constexpr Entry kModes[] = {{"if", ConditionMode::If},           {"ifnot", ConditionMode::IfNot},
                                     {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                                     {"equals", ConditionMode::Equals},   {"notequal", ConditionMode::NotEqual}};
  for (const auto& e : kModes) {
    if (EqualsNoCase(text, e.name)) return e.mode;
  }
  throw FormatError("unknown condition mode \"" + text + "\"");
}

}  // namespace

// These spellings are also what ParseAnimatorParameterType compares against, so changing one
// changes which files load.
const char* ToString(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "Trigger";
}

bool ParseAnimatorParameterType(std::string_view text, AnimatorParameterType& out) {
  for (const auto type : {AnimatorParameterType::Float, AnimatorParameterType::Int, AnimatorParameterType::Bool,
                          AnimatorParameterType::Trigger}) {
    if (EqualsNoCase(text, ToString(type))) {
      out = type;
      return true;
    }
  }
  return false;
}

int AnimatorStringToHash(std::string_view name) {
  std::uint32_t h = 2166136261U;
  for (const char c : name) {
    // Hashing the byte as unsigned keeps the result the same whether char is signed or not. The
    // product wraps modulo 2^32, and the final cast makes about half of all hashes negative, so a
    // negative value is no error mark.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619U;
  }
  return static_cast<int>(h);
}

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

/// Builds a controller from JSON; throws FormatError on faults.
class AnimatorControllerReader {
 public:
  static std::shared_ptr<AnimatorController> Read(const Json& root) {
    if (!root.is_object()) throw FormatError("the controller is not an object");
    auto c = std::make_shared<AnimatorController>();
    for (const Json& p : List(root, "parameters")) {
      AnimatorParameter param;
      param.name = Text(p, "name");
      if (param.name.empty()) throw FormatError("a parameter has no name");
      // The lookup sees only the parameters stored so far, so it has to run before this one is
      // appended.
      if (c->FindParameter(param.name) >= 0) throw FormatError("parameter \"" + param.name + "\" is declared twice");
      param.hash = AnimatorStringToHash(param.name);
      if (!ParseAnimatorParameterType(Text(p, "type"), param.type)) {
        throw FormatError("parameter \"" + param.name + "\" has an unknown type");
      }
      // The one "default" value feeds several fields: a Float of 0.5 gives 0.5, integer 0 and
      // true, while an Int of 3 gives 3.0, 3 and true. An Int default of 2.5 passes here but is
      // then refused by Integer.
      param.defaultFloat = Number(p, "default", 0.0F);
      // Int parameters keep an integer default; others read it as a number.
      param.defaultInt = param.type == AnimatorParameterType::Int ? Integer(p, "default", 0) : 0;
      param.defaultBool = param.defaultFloat != 0.0F;
      c->parameters_.push_back(std::move(param));
    }
    for (const Json& j : List(root, "clips")) {
      AnimationClip clip;
      clip.name = Text(j, "name");
      if (clip.name.empty()) throw FormatError("a clip has no name");
      clip.length = Number(j, "length", 1.0F);
      if (clip.length < 0.0F) throw FormatError("clip \"" + clip.name + "\" has a negative length");
      clip.loop = Flag(j, "loop", false);
      for (const Json& e : List(j, "events")) {
        AnimationEvent ev;
        ev.functionName = Text(e, "function");
        if (ev.functionName.empty()) throw FormatError("an event of clip \"" + clip.name + "\" names no function");
        ev.time = Number(e, "time", 0.0F);
        // Both ends are allowed, so an event at 0.5 in a clip of length 0.5 is valid.
        if (ev.time < 0.0F || ev.time > clip.length) {
          throw FormatError("an event of clip \"" + clip.name + "\" lies outside the clip");
        }
        ev.intParameter = Integer(e, "int", 0);
        ev.floatParameter = Number(e, "float", 0.0F);
        ev.stringParameter = Text(e, "string");
        clip.events.push_back(std::move(ev));
      }
      // Establishes the order by time that AnimationClip promises. The stable sort keeps events
      // with equal times in the order they were written.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      c->clips_.push_back(std::move(clip));
    }
    for (const Json& l : List(root, "layers")) ReadLayer(l, *c);
    // Together with the check for states in ReadLayer, this guarantees that layer 0 and its state
    // 0 exist in a loaded controller.
    if (c->layers_.empty()) throw FormatError("the controller has no layers");
    return c;
  }

 private:
  static void ReadLayer(const Json& l, AnimatorController& c) {
    AnimatorLayer layer;
    layer.name = Text(l, "name");
    layer.weight = Number(l, "weight", 1.0F);
    for (const Json& s : List(l, "states")) {
      AnimatorState state;
      state.name = Text(s, "name");
      if (state.name.empty()) throw FormatError("a state of layer \"" + layer.name + "\" has no name");
      if (layer.FindState(state.name) >= 0) throw FormatError("state \"" + state.name + "\" is declared twice");
      state.hash = AnimatorStringToHash(state.name);
      const std::string clip = Text(s, "clip");
      // Without a clip name the index stays -1, which marks an empty state.
      if (!clip.empty()) {
        state.clip = c.FindClip(clip);
        if (state.clip < 0) throw FormatError("state \"" + state.name + "\" names unknown clip \"" + clip + "\"");
      }
      state.speed = Number(s, "speed", 1.0F);
      layer.states.push_back(std::move(state));
    }
    if (layer.states.empty()) throw FormatError("layer \"" + layer.name + "\" has no states");
    const std::string def = Text(l, "default");
    // With no default named, defaultState stays 0, the first state listed.
    if (!def.empty()) {
      layer.defaultState = layer.FindState(def);
      if (layer.defaultState < 0) throw FormatError("layer \"" + layer.name + "\" names unknown default \"" + def + "\"");
    }
    // Runs only after the layer's states are all in, so a transition may name any of them
    // regardless of their order.
    auto stateIndex = [&](const std::string& name) {
      const int i = layer.FindState(name);
      if (i < 0) throw FormatError("a transition names unknown state \"" + name + "\"");
      return i;
    };
    for (const Json& t : List(l, "transitions")) {
      AnimatorTransition tr;
      const std::string from = Text(t, "from");
      // "Any" is reserved as a source in whatever case, so a state with that name can be a target
      // but not a named source.
      tr.from = (from.empty() || EqualsNoCase(from, "any")) ? -1 : stateIndex(from);
      tr.to = stateIndex(Text(t, "to"));
      // A negative duration becomes 0, unlike a negative clip length, which is an error.
      tr.duration = std::max(Number(t, "duration", 0.0F), 0.0F);
      tr.offset = Number(t, "offset", 0.0F);
      // The key's presence decides, not its value: "exitTime": 0 still counts as an exit time,
      // while without the key the stored 1 is only a filler.
      tr.hasExitTime = t.contains("exitTime");
      tr.exitTime = Number(t, "exitTime", 1.0F);
      tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", false);
      for (const Json& cond : List(t, "conditions")) {
        TransitionCondition tc;
        const std::string param = Text(cond, "param");
        tc.parameter = c.FindParameter(param);
        if (tc.parameter < 0) throw FormatError("a condition names unknown parameter \"" + param + "\"");
        tc.mode = ParseMode(Text(cond, "mode").empty() ? std::string("if") : Text(cond, "mode"));
        tc.threshold = Number(cond, "threshold", 0.0F);
        tr.conditions.push_back(tc);
      }
      // Such a transition would have nothing to wait for, so it is refused while the file can
      // still be named in the error.
      if (!tr.hasExitTime && tr.conditions.empty()) {
        throw FormatError("a transition to \"" + Text(t, "to") + "\" has neither an exit time nor a condition");
      }
      layer.transitions.push_back(std::move(tr));
    }
    c.layers_.push_back(std::move(layer));
  }
};

AnimatorControllerLoadResult AnimatorController::Parse(std::string_view json, std::string_view source) {
  AnimatorControllerLoadResult result;
  try {
    // The controller is assigned only once Read has returned, so after a throw it stays null and
    // Ok() is false.
    result.controller = AnimatorControllerReader::Read(Json::parse(json.begin(), json.end()));
  } catch (const nlohmann::json::exception& e) {
    result.error = std::string(source) + ": not valid JSON (" + e.what() + ")";
  } catch (const FormatError& e) {
    result.error = std::string(source) + ": " + e.what();
  }
  if (!result.Ok()) Log::Warn("[Animator] {}", result.error);
  return result;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Duplicates are checked by name, not by hash; if two names share a hash, the first declared is
// returned.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

// When clips share a name the first declared wins, and states naming it get that index.
int AnimatorController::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::anim
