#pragma once
// Keyframed animation curves with tangents (cubic Hermite between keys), as effects and
// templates use them for sizes, speeds and fades over time.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes (value per second); an infinite tangent holds the
/// value until the next key (a step).
struct Keyframe {
  float time = 0.0f;        ///< seconds (or any curve unit)
  float value = 0.0f;       ///< value at the key
  float inTangent = 0.0f;   ///< slope arriving at the key
  float outTangent = 0.0f;  ///< slope leaving the key
};

/// What a curve gives before its first and after its last key.
enum class CurveWrap {
  Clamp = 0,     ///< the end key's value
  Loop = 1,      ///< repeats from the start
  PingPong = 2,  ///< runs back and forth
};
/// Name of a wrap mode.
std::string_view CurveWrapName(CurveWrap wrap);
/// Parses a wrap mode name case-insensitively; false when unknown.
bool ParseCurveWrap(std::string_view name, CurveWrap& out);

/// A keyframed curve. Keys are kept sorted by time.
class Curve {
public:
  /// An empty curve (evaluates to 0).
  Curve() = default;
  /// A curve through `keys` (sorted here).
  explicit Curve(std::vector<Keyframe> keys);
  /// Straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  /// Smooth start and end (flat tangents) from (t0, v0) to (t1, v1).
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  /// The same value at every time.
  static Curve Constant(float value);

  /// Value at time t. An empty curve gives 0; one key gives its value.
  float Evaluate(float t) const;
  /// Adds a key, keeping the order; returns its index.
  int AddKey(Keyframe key);
  /// Keys in time order.
  const std::vector<Keyframe>& Keys() const { return keys_; }
  /// Number of keys.
  std::size_t KeyCount() const { return keys_.size(); }
  /// Wrap before the first key.
  CurveWrap PreWrap() const { return preWrap_; }
  /// Wrap after the last key.
  CurveWrap PostWrap() const { return postWrap_; }
  /// Sets the wrap before the first key.
  void SetPreWrap(CurveWrap wrap) { preWrap_ = wrap; }
  /// Sets the wrap after the last key.
  void SetPostWrap(CurveWrap wrap) { postWrap_ = wrap; }
  /// Sets both wraps.
  void SetWrap(CurveWrap wrap) { preWrap_ = postWrap_ = wrap; }

  /// Reads a curve from template JSON: {"keys": [[t, v], [t, v, in, out], {"time": t, "value": v,
  /// "in": a, "out": b}], "wrap" | "preWrap" | "postWrap": "Clamp" | "Loop" | "PingPong"}; a bare
  /// list is taken as the keys. Keys without tangents are flat. False with `error` on bad input.
  static bool FromJson(const nlohmann::json& j, Curve& out, std::string& error);
  /// The curve as template JSON (keys as [t, v, in, out]).
  nlohmann::json ToJson() const;

private:
  float WrapTime(float t) const;
  std::vector<Keyframe> keys_;
  CurveWrap preWrap_ = CurveWrap::Clamp;
  CurveWrap postWrap_ = CurveWrap::Clamp;
};

}  // namespace engine
