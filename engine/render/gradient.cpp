/*
 * Evaluates colour gradients and width curves from time-sorted keys and converts both to and from
 * JSON. Both SetKeys methods sort, and the shared Sample relies on that order when it looks for
 * the two keys around t. The JSON readers collect keys in local lists and hand them over only at
 * the end, so a rejected text leaves the output as it was.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine::render {

namespace {

/// Linear sample of sorted keys; `get` reads a key's value.
template <typename Key, typename Value, typename Get, typename Blend>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get, Blend blend) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // Finds the first key at or after t. For keys at 0.2 and 0.6 and t = 0.3, span is 0.4 and u is
  // 0.25. Two keys at the same time make a hard step: t exactly on them takes the earlier one,
  // anything just after blends from the later one.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float u = span <= 0.0F ? 1.0F : (t - keys[i - 1].time) / span;
      return blend(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  // A NaN t fails every comparison above and ends here with the last key's value.
  return get(keys.back());
}

}  // namespace

Gradient Gradient::FromTo(Color start, Color end) {
  Gradient g;
  // Alpha needs keys of its own, since Evaluate ignores the alpha held in the colour keys.
  g.SetKeys({{start, 0.0F}, {end, 1.0F}}, {{start.a, 0.0F}, {end.a, 1.0F}});
  return g;
}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
  // The stable sort keeps keys of equal time in the order given, which decides the direction of a
  // hard step.
  std::stable_sort(colors_.begin(), colors_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0F, 1.0F);
  Color c = Sample(
      colors_, t, Color::White(), [](const ColorKey& k) { return k.color; },
      [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
  // Replaces the alpha blended from the colour keys; without alpha keys the result is opaque.
  c.a = Sample(
      alphas_, t, 1.0F, [](const AlphaKey& k) { return k.alpha; },
      [](float a, float b, float u) { return a + (b - a) * u; });
  return c;
}

WidthCurve WidthCurve::Constant(float value) {
  WidthCurve c;
  c.SetKeys({{0.0F, value}});
  return c;
}

WidthCurve WidthCurve::Linear(float start, float end) {
  WidthCurve c;
  c.SetKeys({{0.0F, start}, {1.0F, end}});
  return c;
}

void WidthCurve::SetKeys(std::vector<Key> keys) {
  keys_ = std::move(keys);
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Unlike the gradient, t is not clamped here, so keys outside 0..1 can be reached.
float WidthCurve::Evaluate(float t) const {
  return Sample(
      keys_, t, 1.0F, [](const Key& k) { return k.value; }, [](float a, float b, float u) { return a + (b - a) * u; });
}

bool Gradient::FromJson(const nlohmann::json& j, Gradient& out, std::string& error) {
  auto color = [&](const nlohmann::json& v, Color& c) {
    if (!v.is_string()) return false;
    const auto parsed = ParseHtmlColor(v.get<std::string>());
    if (!parsed) return false;
    c = *parsed;
    return true;
  };
  // The short form must have exactly two entries; an array of another length falls through to the
  // object check and is refused.
  if (j.is_array() && j.size() == 2) {
    Color a;
    Color b;
    if (!color(j[0], a) || !color(j[1], b)) {
      error = "expected two colour texts";
      return false;
    }
    out = FromTo(a, b);
    return true;
  }
  if (!j.is_object()) {
    error = "expected a gradient object or two colours";
    return false;
  }
  std::vector<ColorKey> colors;
  std::vector<AlphaKey> alphas;
  for (const auto& k : j.value("colors", nlohmann::json::array())) {
    ColorKey key;
    // A missing colour turns into null, which the colour reader refuses, while a missing time
    // counts as 0.
    if (!k.is_object() || !color(k.value("color", nlohmann::json()), key.color) || !k.value("time", nlohmann::json(0)).is_number()) {
      error = "a colour key needs \"time\" and \"color\"";
      return false;
    }
    key.time = k.value("time", 0.0F);
    colors.push_back(key);
  }
  for (const auto& k : j.value("alphas", nlohmann::json::array())) {
    if (!k.is_object() || !k.value("alpha", nlohmann::json()).is_number()) {
      error = "an alpha key needs \"time\" and \"alpha\"";
      return false;
    }
    alphas.push_back({k.value("alpha", 1.0F), k.value("time", 0.0F)});
  }
  // Either list may be empty here: an empty object gives a gradient without keys, which evaluates
  // to opaque white.
  out.SetKeys(std::move(colors), std::move(alphas));
  return true;
}

nlohmann::json Gradient::ToJson() const {
  nlohmann::json colors = nlohmann::json::array();
  for (const auto& k : colors_) colors.push_back({{"time", k.time}, {"color", ToHtmlColor(k.color)}});
  nlohmann::json alphas = nlohmann::json::array();
  for (const auto& k : alphas_) alphas.push_back({{"time", k.time}, {"alpha", k.alpha}});
  return {{"colors", colors}, {"alphas", alphas}};
}

bool WidthCurve::FromJson(const nlohmann::json& j, WidthCurve& out, std::string& error) {
  if (j.is_number()) {
    out = Constant(j.get<float>());
    return true;
  }
  if (!j.is_array()) {
    error = "expected a number or a list of [time, value] pairs";
    return false;
  }
  std::vector<Key> keys;
  for (const auto& k : j) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
      error = "expected a list of [time, value] pairs";
      return false;
    }
    keys.push_back({k[0].get<float>(), k[1].get<float>()});
  }
  out.SetKeys(std::move(keys));
  return true;
}

// A constant curve is written as a list with one pair, [[0, value]], not as a bare number;
// FromJson accepts both and the curve stays the same.
nlohmann::json WidthCurve::ToJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& k : keys_) out.push_back({k.time, k.value});
  return out;
}

}  // namespace engine::render
