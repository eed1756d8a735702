#pragma once
// Colours as the game's tables and texts write them ("#ff0000", "0x00ff00", "red").
#include <optional>
#include <string_view>

/// A colour with red, green, blue and alpha in [0, 1].
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  /// Opaque white, the neutral colour of an empty table field.
  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  /// Opaque black, what a colour text that does not parse gives.
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// The colour members of the utility class.
struct Utile_Class_Color {
  /// Reads an HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; "0x..." and
  /// a bare hexadecimal text longer than 5 characters count as "#...". Black when it does not parse.
  static Color GetColor(std::string_view text);
  /// The HTML colour parser alone ("#" notation or a name); nullopt when it does not parse.
  static std::optional<Color> TryParseHtmlColor(std::string_view text);
};
