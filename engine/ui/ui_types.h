#pragma once
// Small value types of the user interface: colours, rectangles, paddings, alignments.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/vec.h"
#include "engine/data/fields.h"

namespace engine::ui {

/// RGBA colour, channels 0..1.
struct Color {
  float r = 1.0f;  ///< red
  float g = 1.0f;  ///< green
  float b = 1.0f;  ///< blue
  float a = 1.0f;  ///< alpha (opacity)
  constexpr bool operator==(const Color&) const = default;
  /// Opaque white.
  static constexpr Color White() { return {1, 1, 1, 1}; }
  /// Opaque black.
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  /// Parses "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name ("red"); false when it is neither.
  static bool Parse(std::string_view text, Color& out);
  /// "#RRGGBBAA".
  std::string ToHtml() const;
};

/// An axis-aligned rectangle: lower-left corner and size (y grows upward).
struct Rect {
  float x = 0.0f;       ///< left edge
  float y = 0.0f;       ///< bottom edge
  float width = 0.0f;   ///< width
  float height = 0.0f;  ///< height
  constexpr bool operator==(const Rect&) const = default;
  /// Left edge.
  constexpr float XMin() const { return x; }
  /// Right edge.
  constexpr float XMax() const { return x + width; }
  /// Bottom edge.
  constexpr float YMin() const { return y; }
  /// Top edge.
  constexpr float YMax() const { return y + height; }
  /// Centre point.
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Size as a vector.
  constexpr Vec2 Size() const { return {width, height}; }
  /// Whether the point lies inside or on the edge.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  /// The point's place in the rectangle, (0, 0) at the lower left and (1, 1) at the upper right.
  constexpr Vec2 Normalized(Vec2 p) const {
    return {width != 0 ? (p.x - x) / width : 0.0f, height != 0 ? (p.y - y) / height : 0.0f};
  }
  /// Reads [x, y, width, height].
  static bool FromJson(const nlohmann::json& j, Rect& out, std::string& error);
  /// [x, y, width, height].
  nlohmann::json ToJson() const { return nlohmann::json::array({x, y, width, height}); }
};

/// Padding inside a layout group, whole units.
struct RectOffset {
  int left = 0;    ///< left padding
  int right = 0;   ///< right padding
  int top = 0;     ///< top padding
  int bottom = 0;  ///< bottom padding
  constexpr bool operator==(const RectOffset&) const = default;
  /// left + right.
  constexpr int Horizontal() const { return left + right; }
  /// top + bottom.
  constexpr int Vertical() const { return top + bottom; }
  /// Reads [left, right, top, bottom] or {"left": ..}.
  static bool FromJson(const nlohmann::json& j, RectOffset& out, std::string& error);
  /// [left, right, top, bottom].
  nlohmann::json ToJson() const;
};

/// Where content sits in its box.
enum class TextAnchor : std::int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
/// Names of TextAnchor for templates.
inline constexpr engine::EnumName<TextAnchor> kTextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};
/// Horizontal share of the free space that goes before the content: 0, 0.5 or 1.
constexpr float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// Share of the free space above the content, from the top: 0, 0.5 or 1.
constexpr float AnchorFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine::ui
