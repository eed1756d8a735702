/*
 * Turns a list of timed keys into a value at a given time, and converts such lists from and to
 * JSON. Evaluate first brings the time into the key range with WrapTime, then finds the two keys
 * around it by binary search and blends their values and tangents. The search relies on keys
 * sorted by time, which the constructor and AddKey both see to.
 */
#include "engine/core/curve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

std::string_view CurveWrapName(CurveWrap wrap) {
  switch (wrap) {
    case CurveWrap::Clamp: return "Clamp";
    case CurveWrap::Loop: return "Loop";
    case CurveWrap::PingPong: return "PingPong";
  }
  return "Clamp";
}

// Writes `out` only on a match, so a caller can put a default there first, as FromJson does
// through ReadWrap.
bool ParseCurveWrap(std::string_view name, CurveWrap& out) {
  std::string key;
  for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (CurveWrap wrap : {CurveWrap::Clamp, CurveWrap::Loop, CurveWrap::PingPong}) {
    std::string candidate;
    for (char c : CurveWrapName(wrap)) candidate.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (candidate == key) {
      out = wrap;
      return true;
    }
  }
  return false;
}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable so that keys sharing a time stay in the order given. Two such keys make a
  // jump: with (1, 0) then (1, 5), Evaluate(1) gives 5.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is 0 then.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}}); }

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

int Curve::AddKey(Keyframe key) {
  // The upper bound puts a new key behind those with the same time, as if it had come last in the
  // constructor's list.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

// Needs at least one key, as front() and back() are read at once; Evaluate deals with short lists
// before calling.
float Curve::WrapTime(float t) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const float length = last - first;
  const bool before = t < first;
  if (!before && t <= last) return t;
  const CurveWrap wrap = before ? preWrap_ : postWrap_;
  // A length of zero has to stop here, since fmod by zero gives NaN.
  if (wrap == CurveWrap::Clamp || length <= 0.0f) return before ? first : last;
  const float offset = t - first;
  if (wrap == CurveWrap::Loop) {
    float m = std::fmod(offset, length);
    // fmod keeps the sign of the offset. With keys from 0 to 2 and t = -0.5, m is -0.5 and becomes
    // 1.5.
    if (m < 0.0f) m += length;
    return first + m;
  }
  // A full cycle is there and back, twice the length. With keys from 0 to 2, t = 3 gives m = 3,
  // which folds to 4 - 3 = 1.
  float m = std::fmod(offset, 2.0f * length);
  if (m < 0.0f) m += 2.0f * length;
  return first + (m <= length ? m : 2.0f * length - m);
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_.front().value;
  t = WrapTime(t);
  auto upper = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (upper == keys_.begin()) return keys_.front().value;
  // A time equal to the last key's ends up here, as no key lies beyond it.
  if (upper == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(upper - 1);
  const Keyframe& b = *upper;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // step key
  const float s = (t - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. From (0,
  // 0) to (2, 10) at t = 0.5, s is 0.25: flat tangents give 1.5625, slopes of 5 give 2.5, the
  // straight line.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {
bool ReadNumber(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // A NaN time would break the ordering that the sort and the searches need. Infinity passes, as
  // step tangents use it.
  if (std::isnan(v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool ReadKey(const nlohmann::json& j, Keyframe& key, std::string& error) {
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4) {
      error = "a curve key needs [time, value] or [time, value, in, out]";
      return false;
    }
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!ReadNumber(j[i], values[i])) {
        error = "curve key entries must be numbers";
        return false;
      }
    }
    key = {values[0], values[1], values[2], values[3]};
    return true;
  }
  if (j.is_object()) {
    key = {};
    const char* names[4] = {"time", "value", "in", "out"};
    float* slots[4] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) {
        // Only time and value are required; a missing tangent keeps its 0.
        if (i < 2) {
          error = std::string("a curve key lacks \"") + names[i] + "\"";
          return false;
        }
        continue;
      }
      if (!ReadNumber(*it, *slots[i])) {
        error = std::string("curve key \"") + names[i] + "\" must be a number";
        return false;
      }
    }
    return true;
  }
  error = "a curve key must be a list or an object";
  return false;
}

bool ReadWrap(const nlohmann::json& j, const char* name, CurveWrap& out, std::string& error) {
  auto it = j.find(name);
  // An absent entry counts as success and leaves `out` as the caller set it.
  if (it == j.end()) return true;
  if (!it->is_string() || !ParseCurveWrap(it->get<std::string>(), out)) {
    error = std::string("curve \"") + name + "\" must be Clamp, Loop or PingPong";
    return false;
  }
  return true;
}
}  // namespace

bool Curve::FromJson(const nlohmann::json& j, Curve& out, std::string& error) {
  const nlohmann::json* keys = nullptr;
  if (j.is_array()) {
    keys = &j;
  } else if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end() || !it->is_array()) {
      error = "a curve needs a \"keys\" list";
      return false;
    }
    keys = &*it;
  } else {
    error = "a curve must be an object or a list of keys";
    return false;
  }
  std::vector<Keyframe> read;
  read.reserve(keys->size());
  for (const auto& k : *keys) {
    Keyframe key;
    if (!ReadKey(k, key, error)) return false;
    read.push_back(key);
  }
  Curve curve(std::move(read));
  if (j.is_object()) {
    CurveWrap wrap = CurveWrap::Clamp;
    bool hasWrap = j.contains("wrap");
    if (!ReadWrap(j, "wrap", wrap, error)) return false;
    // Goes before the two single wraps are read, so that they can override it: "wrap" Loop with
    // "postWrap" Clamp loops before the first key and clamps after the last.
    if (hasWrap) curve.SetWrap(wrap);
    CurveWrap pre = curve.preWrap_;
    CurveWrap post = curve.postWrap_;
    if (!ReadWrap(j, "preWrap", pre, error) || !ReadWrap(j, "postWrap", post, error)) return false;
    curve.preWrap_ = pre;
    curve.postWrap_ = post;
  }
  // Assigned last, so a failed read leaves the caller's curve untouched.
  out = std::move(curve);
  return true;
}

nlohmann::json Curve::ToJson() const {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : keys_) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return {{"keys", keys}, {"preWrap", std::string(CurveWrapName(preWrap_))}, {"postWrap", std::string(CurveWrapName(postWrap_))}};
}

}  // namespace engine
