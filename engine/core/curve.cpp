#include "engine/core/curve.h"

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
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}}); }

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

int Curve::AddKey(Keyframe key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

float Curve::WrapTime(float t) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const float length = last - first;
  const bool before = t < first;
  if (!before && t <= last) return t;
  const CurveWrap wrap = before ? preWrap_ : postWrap_;
  if (wrap == CurveWrap::Clamp || length <= 0.0f) return before ? first : last;
  const float offset = t - first;
  if (wrap == CurveWrap::Loop) {
    float m = std::fmod(offset, length);
    if (m < 0.0f) m += length;
    return first + m;
  }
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
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
