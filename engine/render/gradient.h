#pragma once
// Colour over a 0..1 parameter (line length, trail age, particle life) and a float curve of width.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/render_math.h"

namespace engine::render {

/// Colour gradient: colour keys and alpha keys, each sorted by time in 0..1, blended linearly.
/// Without keys it is opaque white.
class Gradient {
 public:
  /// Colour key (alpha ignored).
  struct ColorKey {
    Color color;
    float time = 0.0F;
  };
  /// Alpha key.
  struct AlphaKey {
    float alpha = 1.0F;
    float time = 0.0F;
  };

  Gradient() = default;
  /// A gradient from one colour to another (alpha included).
  static Gradient FromTo(Color start, Color end);

  /// Replaces the keys; they are sorted by time.
  void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  [[nodiscard]] const std::vector<ColorKey>& ColorKeys() const { return colors_; }
  [[nodiscard]] const std::vector<AlphaKey>& AlphaKeys() const { return alphas_; }
  /// Colour at t (clamped to 0..1).
  [[nodiscard]] Color Evaluate(float t) const;

  /// Reads {"colors": [{"time", "color": "#RRGGBB"}], "alphas": [{"time", "alpha"}]} or a list of
  /// two colour texts (start, end). For template fields.
  static bool FromJson(const nlohmann::json& j, Gradient& out, std::string& error);
  /// The same form FromJson reads.
  [[nodiscard]] nlohmann::json ToJson() const;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

/// Piecewise-linear float curve over a parameter (a line's width along its length).
/// Without keys it is 1 everywhere.
class WidthCurve {
 public:
  /// Key of the curve.
  struct Key {
    float time = 0.0F;
    float value = 1.0F;
  };
  WidthCurve() = default;
  /// A constant curve.
  static WidthCurve Constant(float value);
  /// A straight curve from `start` at 0 to `end` at 1.
  static WidthCurve Linear(float start, float end);
  /// Replaces the keys; they are sorted by time.
  void SetKeys(std::vector<Key> keys);
  [[nodiscard]] const std::vector<Key>& Keys() const { return keys_; }
  /// Value at t, held flat before the first and after the last key.
  [[nodiscard]] float Evaluate(float t) const;

  /// Reads a number (constant) or a list of [time, value] pairs. For template fields.
  static bool FromJson(const nlohmann::json& j, WidthCurve& out, std::string& error);
  /// A list of [time, value] pairs.
  [[nodiscard]] nlohmann::json ToJson() const;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine::render
