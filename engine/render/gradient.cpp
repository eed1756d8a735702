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
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float u = span <= 0.0F ? 1.0F : (t - keys[i - 1].time) / span;
      return blend(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  return get(keys.back());
}

}  // namespace

Gradient Gradient::FromTo(Color start, Color end) {
  Gradient g;
  g.SetKeys({{start, 0.0F}, {end, 1.0F}}, {{start.a, 0.0F}, {end.a, 1.0F}});
  return g;
}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
  std::stable_sort(colors_.begin(), colors_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0F, 1.0F);
  Color c = Sample(
      colors_, t, Color::White(), [](const ColorKey& k) { return k.color; },
      [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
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

float WidthCurve::Evaluate(float t) const {
  return Sample(
      keys_, t, 1.0F, [](const Key& k) { return k.value; }, [](float a, float b, float u) { return a + (b - a) * u; });
}

}  // namespace engine::render
