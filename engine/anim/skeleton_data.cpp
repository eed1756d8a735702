/*
 * Turns skeleton JSON into a SkeletonData in which names used as references between sections have
 * become indices. LoadFile reads the bytes and hands them to Parse, which builds the JSON tree and
 * passes it to SkeletonDataReader::Read. The reader fills bones, slots, skins, events and
 * animations in that order, because the later sections look up names in the earlier ones through
 * the Find methods. A fault in the content is thrown from wherever it is found and caught in
 * Parse, so a caller gets either a complete skeleton or an error text, not a half-filled one.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine::anim {

namespace {

using Json = nlohmann::ordered_json;

/// A fault in the file; caught at the top and turned into the result's error text.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Only an absent key yields the fallback; a key that is present but null is a fault here, whereas
// ReadString treats null as absent.
float ReadFloat(const Json& object, const char* key, float fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw FormatError(std::string("\"") + key + "\" is not a number");
  // Read as double so the range can be tested before narrowing: 1e39 fits a double but exceeds the
  // largest float, and converting it unchecked would be undefined behaviour.
  const auto value = it->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    throw FormatError(std::string("\"") + key + "\" is out of range");
  }
  return static_cast<float>(value);
}

/// An integer value; numbers outside the int range are a fault, not a wrapped value.
int ReadInt(const Json& object, const char* key, int fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  // A number written with a fraction, such as 2.0, is held as floating point by the parser and is
  // refused even though its value is whole.
  if (!it->is_number_integer() || !std::in_range<int>(it->get<std::int64_t>())) {
    throw FormatError(std::string("\"") + key + "\" is not an integer");
  }
  return static_cast<int>(it->get<std::int64_t>());
}

// A null counts as absent, but an explicit "" is returned as it stands and does not trigger the
// fallback. Event keys depend on this to replace a default text with an empty one.
std::string ReadString(const Json& object, const char* key, std::string fallback = {}) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw FormatError(std::string("\"") + key + "\" is not a text");
  return it->get<std::string>();
}

// An absent, null or empty colour means white; text that does not parse is a fault and is not
// replaced by white.
Color ReadColor(const Json& object, const char* key) {
  const std::string text = ReadString(object, key);
  if (text.empty()) return Color::White();
  const auto color = render::ParseHtmlColor(text);
  if (!color) throw FormatError("colour \"" + text + "\" is not RRGGBB or RRGGBBAA");
  return *color;
}

// The match is exact, so "Linear" or an empty text is a fault; only an absent or null curve
// becomes linear.
CurveType ReadCurve(const Json& key) {
  const std::string curve = ReadString(key, "curve", "linear");
  if (curve == "linear") return CurveType::Linear;
  if (curve == "stepped") return CurveType::Stepped;
  throw FormatError("unknown curve \"" + curve + "\"");
}

// A key without a time sits at 0. Keeping times at 0 or above lets ReadAnimations start its search
// for the last key at 0.
float ReadTime(const Json& key) {
  const float time = ReadFloat(key, "time", 0.0F);
  if (time < 0.0F) throw FormatError("a key time is negative");
  return time;
}

// Hands back the same reference it was given, so the check can wrap the range of a for loop
// without copying the list.
const Json& RequireArray(const Json& value, const std::string& what) {
  if (!value.is_array()) throw FormatError(what + " is not a list");
  return value;
}

const Json& RequireObject(const Json& value, const std::string& what) {
  if (!value.is_object()) throw FormatError(what + " is not an object");
  return value;
}

// The sort is stable, so keys that share a time keep their file order: times 0.5 (A), 0.2, 0.5 (B)
// become 0.2, A, B.
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

/// Builds SkeletonData from parsed JSON; throws FormatError on faults.
class SkeletonDataReader {
 public:
  // `source` serves as the skeleton's name when the file gives none. A throw in any step releases
  // the partly filled object with its shared_ptr.
  static std::shared_ptr<SkeletonData> Read(const Json& root, std::string_view source) {
    RequireObject(root, "the file");
    auto data = std::make_shared<SkeletonData>();
    data->name_ = ReadString(root, "name", std::string(source));
    data->fps_ = ReadFloat(root, "fps", 30.0F);
    if (data->fps_ <= 0.0F) throw FormatError("\"fps\" must be above 0");
    ReadBones(root, *data);
    ReadSlots(root, *data);
    ReadSkins(root, *data);
    ReadEvents(root, *data);
    ReadAnimations(root, *data);
    return data;
  }

 private:
  // Bones are appended one at a time, so FindBone sees only the bones before the current one. That
  // single lookup catches duplicates and also enforces the parent order, which rules out cycles
  // and a bone that is its own parent.
  static void ReadBones(const Json& root, SkeletonData& data) {
    const auto it = root.find("bones");
    if (it == root.end()) throw FormatError("no \"bones\"");
    for (const Json& bone : RequireArray(*it, "\"bones\"")) {
      RequireObject(bone, "a bone");
      BoneData b;
      b.name = ReadString(bone, "name");
      if (b.name.empty()) throw FormatError("a bone has no name");
      if (data.FindBone(b.name) >= 0) throw FormatError("bone \"" + b.name + "\" is defined twice");
      // Taken before the push, so a bone's index equals its position in the vector; parents, slots
      // and timelines refer to bones by this number.
      b.index = static_cast<int>(data.bones_.size());
      const std::string parent = ReadString(bone, "parent");
      if (!parent.empty()) {
        b.parent = data.FindBone(parent);
        if (b.parent < 0) throw FormatError("bone \"" + b.name + "\" names parent \"" + parent + "\" before it");
      } else if (!data.bones_.empty()) {
        // Together with the parent check this makes bone 0 the only root: a first bone that names
        // a parent fails above because the list is still empty, and a later bone without one fails
        // here.
        throw FormatError("bone \"" + b.name + "\" has no parent; only the first bone is the root");
      }
      b.x = ReadFloat(bone, "x", 0.0F);
      b.y = ReadFloat(bone, "y", 0.0F);
      b.rotation = ReadFloat(bone, "rotation", 0.0F);
      b.scaleX = ReadFloat(bone, "scaleX", 1.0F);
      b.scaleY = ReadFloat(bone, "scaleY", 1.0F);
      data.bones_.push_back(std::move(b));
    }
    if (data.bones_.empty()) throw FormatError("\"bones\" is empty");
  }

  // The section is optional. Slot order in the file is kept, since it is the draw order and gives
  // the slot indices.
  static void ReadSlots(const Json& root, SkeletonData& data) {
    const auto it = root.find("slots");
    if (it == root.end()) return;
    for (const Json& slot : RequireArray(*it, "\"slots\"")) {
      RequireObject(slot, "a slot");
      SlotData s;
      s.name = ReadString(slot, "name");
      if (s.name.empty()) throw FormatError("a slot has no name");
      if (data.FindSlot(s.name) >= 0) throw FormatError("slot \"" + s.name + "\" is defined twice");
      s.index = static_cast<int>(data.slots_.size());
      const std::string bone = ReadString(slot, "bone");
      // A slot without a bone looks up the empty name, which ReadBones has refused for bones, so
      // it ends in the same fault as an unknown bone.
      s.bone = data.FindBone(bone);
      if (s.bone < 0) throw FormatError("slot \"" + s.name + "\" names unknown bone \"" + bone + "\"");
      // The name is stored unchecked; skins are read later, and each skin may hold a different set
      // of attachments for the slot.
      s.attachment = ReadString(slot, "attachment");
      s.color = ReadColor(slot, "color");
      data.slots_.push_back(std::move(s));
    }
  }

  static void ReadSkins(const Json& root, SkeletonData& data) {
    // Pushed before the section is looked for, so DefaultSkin() can rely on front() even when the
    // file has no skins.
    data.skins_.push_back(SkinData{"default", {}});
    const auto it = root.find("skins");
    if (it == root.end()) return;
    for (const auto& [skinName, slots] : RequireObject(*it, "\"skins\"").items()) {
      SkinData* skin = nullptr;
      // A "default" entry fills the skin already at the front, wherever it stands in the file, so
      // no second skin of that name appears.
      if (skinName == "default") {
        skin = &data.skins_.front();
      } else {
        data.skins_.push_back(SkinData{skinName, {}});
        // The pointer is taken after the push because growing the vector may move its elements; it
        // is used only until the next skin is added.
        skin = &data.skins_.back();
      }
      for (const auto& [slotName, attachments] : RequireObject(slots, "skin \"" + skinName + "\"").items()) {
        const int slot = data.FindSlot(slotName);
        if (slot < 0) throw FormatError("skin \"" + skinName + "\" names unknown slot \"" + slotName + "\"");
        for (const auto& [attachmentName, a] : RequireObject(attachments, "slot \"" + slotName + "\"").items()) {
          RequireObject(a, "attachment \"" + attachmentName + "\"");
          RegionAttachment region;
          region.name = attachmentName;
          region.x = ReadFloat(a, "x", 0.0F);
          region.y = ReadFloat(a, "y", 0.0F);
          region.width = ReadFloat(a, "width", 1.0F);
          region.height = ReadFloat(a, "height", 1.0F);
          region.rotation = ReadFloat(a, "rotation", 0.0F);
          region.color = ReadColor(a, "color");
          skin->attachments[{slot, attachmentName}] = std::move(region);
        }
      }
    }
  }

  // An event's index is its position here, and the ordered JSON type keeps that in file order. No
  // duplicate check is needed as in the bone list, because names are object keys and a parsed
  // object holds each key once.
  static void ReadEvents(const Json& root, SkeletonData& data) {
    const auto it = root.find("events");
    if (it == root.end()) return;
    for (const auto& [name, values] : RequireObject(*it, "\"events\"").items()) {
      RequireObject(values, "event \"" + name + "\"");
      EventData e;
      e.name = name;
      e.intValue = ReadInt(values, "int", 0);
      e.floatValue = ReadFloat(values, "float", 0.0F);
      e.stringValue = ReadString(values, "string");
      data.events_.push_back(std::move(e));
    }
  }

  // `defaultValue` fills an axis the key leaves out and should be neutral for the track: 0 for
  // translation, 1 for scale. A scale key with only "x": 2 thus gives (2, 1) and leaves the height
  // alone.
  static std::vector<Vec2Key> ReadVec2Keys(const Json& keys, float defaultValue, const std::string& what) {
    std::vector<Vec2Key> result;
    for (const Json& key : RequireArray(keys, what)) {
      RequireObject(key, what + " key");
      result.push_back({ReadTime(key), ReadFloat(key, "x", defaultValue), ReadFloat(key, "y", defaultValue),
                        ReadCurve(key)});
    }
    SortByTime(result);
    return result;
  }

  // Resolves bone, slot and event names to indices, so those three sections must be loaded
  // already. While reading the tracks it gathers the latest key time in `lastKey`, which becomes
  // the duration if the file states none.
  static void ReadAnimations(const Json& root, SkeletonData& data) {
    const auto it = root.find("animations");
    if (it == root.end()) return;
    for (const auto& [name, anim] : RequireObject(*it, "\"animations\"").items()) {
      const std::string what = "animation \"" + name + "\"";
      RequireObject(anim, what);
      AnimationData a;
      a.name = name;
      float lastKey = 0.0F;
      if (const auto bones = anim.find("bones"); bones != anim.end()) {
        for (const auto& [boneName, tracks] : RequireObject(*bones, what + " bones").items()) {
          BoneTimeline timeline;
          timeline.bone = data.FindBone(boneName);
          if (timeline.bone < 0) throw FormatError(what + " names unknown bone \"" + boneName + "\"");
          RequireObject(tracks, what + " bone \"" + boneName + "\"");
          if (const auto r = tracks.find("rotate"); r != tracks.end()) {
            for (const Json& key : RequireArray(*r, what + " rotate")) {
              RequireObject(key, what + " rotate key");
              timeline.rotate.push_back({ReadTime(key), ReadFloat(key, "value", 0.0F), ReadCurve(key)});
            }
            SortByTime(timeline.rotate);
          }
          if (const auto t = tracks.find("translate"); t != tracks.end()) {
            timeline.translate = ReadVec2Keys(*t, 0.0F, what + " translate");
          }
          if (const auto s = tracks.find("scale"); s != tracks.end()) {
            timeline.scale = ReadVec2Keys(*s, 1.0F, what + " scale");
          }
          for (const auto& k : timeline.rotate) lastKey = std::max(lastKey, k.time);
          for (const auto& k : timeline.translate) lastKey = std::max(lastKey, k.time);
          for (const auto& k : timeline.scale) lastKey = std::max(lastKey, k.time);
          a.bones.push_back(std::move(timeline));
        }
      }
      if (const auto slots = anim.find("slots"); slots != anim.end()) {
        for (const auto& [slotName, tracks] : RequireObject(*slots, what + " slots").items()) {
          SlotTimeline timeline;
          timeline.slot = data.FindSlot(slotName);
          if (timeline.slot < 0) throw FormatError(what + " names unknown slot \"" + slotName + "\"");
          RequireObject(tracks, what + " slot \"" + slotName + "\"");
          if (const auto at = tracks.find("attachment"); at != tracks.end()) {
            for (const Json& key : RequireArray(*at, what + " attachment")) {
              RequireObject(key, what + " attachment key");
              // A missing or null name becomes the empty name, which hides the slot. Names are not
              // compared with the skins, so a misspelt one loads without an error.
              timeline.attachment.push_back({ReadTime(key), ReadString(key, "name")});
            }
            SortByTime(timeline.attachment);
          }
          if (const auto c = tracks.find("color"); c != tracks.end()) {
            for (const Json& key : RequireArray(*c, what + " color")) {
              RequireObject(key, what + " color key");
              timeline.color.push_back({ReadTime(key), ReadColor(key, "color"), ReadCurve(key)});
            }
            SortByTime(timeline.color);
          }
          for (const auto& k : timeline.attachment) lastKey = std::max(lastKey, k.time);
          for (const auto& k : timeline.color) lastKey = std::max(lastKey, k.time);
          a.slots.push_back(std::move(timeline));
        }
      }
      if (const auto events = anim.find("events"); events != anim.end()) {
        for (const Json& key : RequireArray(*events, what + " events")) {
          RequireObject(key, what + " event key");
          const std::string eventName = ReadString(key, "name");
          const int index = data.FindEvent(eventName);
          if (index < 0) throw FormatError(what + " names unknown event \"" + eventName + "\"");
          // The reference stays valid because the event list no longer grows once animations are
          // being read.
          const EventData& defaults = data.events_[static_cast<size_t>(index)];
          EventKey e;
          e.time = ReadTime(key);
          e.event = index;
          // Each value falls back on its own: with defaults int 5 and float 0, a key giving only
          // "float": 1.5 ends up with 5 and 1.5.
          e.intValue = ReadInt(key, "int", defaults.intValue);
          e.floatValue = ReadFloat(key, "float", defaults.floatValue);
          e.stringValue = ReadString(key, "string", defaults.stringValue);
          lastKey = std::max(lastKey, e.time);
          a.events.push_back(std::move(e));
        }
        SortByTime(a.events);
      }
      // With rotation keys up to 0.6 and an event at 0.8 the default is 0.8; an animation without
      // keys gets 0.
      a.duration = ReadFloat(anim, "duration", lastKey);
      if (a.duration < 0.0F) throw FormatError(what + " has a negative duration");
      for (const auto& e : a.events) {
        // Can only fail for a stated duration, as the default already covers the last event. An
        // event exactly at the end is allowed. Bone and slot keys beyond the end are accepted,
        // since only events are checked.
        if (e.time > a.duration) throw FormatError(what + " has an event after its end");
      }
      data.animations_.push_back(std::move(a));
    }
  }
};

// The map key owns its text, so each lookup builds a std::string. The returned pointer refers into
// this skin's map and must not outlive the skin.
const RegionAttachment* SkinData::Find(int slot, std::string_view name) const {
  const auto it = attachments.find(std::pair<int, std::string>{slot, std::string(name)});
  return it == attachments.end() ? nullptr : &it->second;
}

// Handles JSON library errors and FormatError; other exceptions, such as running out of memory,
// pass through to the caller.
SkeletonLoadResult SkeletonData::Parse(std::string_view json, std::string_view source) {
  SkeletonLoadResult result;
  try {
    const Json root = Json::parse(json.begin(), json.end());
    // Assigned only once Read has returned, so after a fault `data` is still null and Ok() is
    // false. The result keeps its own copies of the texts, so the JSON tree can be dropped on
    // return.
    result.data = SkeletonDataReader::Read(root, source);
  } catch (const nlohmann::json::exception& e) {
    result.error = std::string(source) + ": not valid JSON (" + e.what() + ")";
  } catch (const FormatError& e) {
    result.error = std::string(source) + ": " + e.what();
  }
  if (!result.Ok()) Log::Warn("[Skeleton] {}", result.error);
  return result;
}

// The path doubles as the source, so it appears in error texts and becomes the skeleton's name if
// the file has none.
SkeletonLoadResult SkeletonData::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SkeletonLoadResult result;
    result.error = path + ": cannot be opened";
    Log::Warn("[Skeleton] {}", result.error);
    return result;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, and Parse then reports it as invalid JSON.
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// Linear search with an exact, case-sensitive match. The reader also calls it while the list is
// still being filled, so it must work on a partial list.
int SkeletonData::FindBone(std::string_view name) const {
  for (const auto& b : bones_) {
    if (b.name == name) return b.index;
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (const auto& s : slots_) {
    if (s.name == name) return s.index;
  }
  return -1;
}

// Events store no index of their own, so the position is the index that EventKey::event holds.
int SkeletonData::FindEvent(std::string_view name) const {
  for (size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer refers into this object's vector, so the caller must keep the SkeletonData alive
// while using it; the same holds for FindAnimation.
const SkinData* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& s : skins_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace engine::anim
