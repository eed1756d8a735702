/*
 * Converts colour text to a Color with channels from 0 to 1. GetColor is the lenient entry: it
 * trims the text, rewrites the "0x" and bare forms to "#" notation in a stack buffer, and turns a
 * failed parse into opaque black. TryParseHtmlColor does the strict parsing and reports failure as
 * nullopt. Names and digits both end as one 32-bit value with red in the top byte and alpha in the
 * lowest, which FromRgba splits.
 */
#include "user/util/color.h"

#include "user/util/enum_names.h"

#include <array>
#include <cstdint>

namespace {

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Gives -1 for a character that is not a hexadecimal digit. The parser runs IsHexText first, so
// its casts to unsigned never meet that -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHexText(std::string_view text) {
  for (char c : text) {
    if (HexValue(c) < 0) return false;
  }
  // Empty text is not a number, so a lone "#" is rejected here.
  return !text.empty();
}

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

// The names the platform's HTML colour parser knew.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xff0000ff},       {"cyan", 0x00ffffff},      {"blue", 0x0000ffff},
    {"darkblue", 0x0000a0ff},  {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff},
    {"yellow", 0xffff00ff},    {"lime", 0x00ff00ff},      {"fuchsia", 0xff00ffff},
    {"white", 0xffffffff},     {"silver", 0xc0c0c0ff},    {"grey", 0x808080ff},
    {"black", 0x000000ff},     {"orange", 0xffa500ff},    {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},    {"green", 0x008000ff},     {"olive", 0x808000ff},
    {"navy", 0x000080ff},      {"teal", 0x008080ff},      {"aqua", 0x00ffffff},
    {"magenta", 0xff00ffff},
}};

// For example, orange 0xffa500ff gives red 1, green 165/255 or about 0.647, blue 0 and alpha 1.
Color FromRgba(uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

using detail::EqualsIgnoreCase;

}  // namespace

std::optional<Color> Utile_Class_Color::TryParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    for (const NamedColor& named : kNamedColors) {
      if (EqualsIgnoreCase(text, named.name)) return FromRgba(named.rgba);
    }
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  if (!IsHexText(digits)) return std::nullopt;
  uint32_t rgba = 0;
  switch (digits.size()) {
    case 3:
    case 4: {  // one digit per channel, repeated: "#f00" is "#ff0000"
      // Multiplying by 17 repeats a digit: 'a' is 10, and 10 * 17 is 170, which is 0xaa.
      for (char c : digits) rgba = (rgba << 8) | static_cast<uint32_t>(HexValue(c) * 17);
      // Without an alpha digit the colour is opaque: "#f00" has given 0xff0000 so far and becomes
      // 0xff0000ff.
      if (digits.size() == 3) rgba = (rgba << 8) | 0xff;
      break;
    }
    case 6:
    case 8: {
      for (char c : digits) rgba = (rgba << 4) | static_cast<uint32_t>(HexValue(c));
      if (digits.size() == 6) rgba = (rgba << 8) | 0xff;
      break;
    }
    default:
      return std::nullopt;
  }
  return FromRgba(rgba);
}

Color Utile_Class_Color::GetColor(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return Color::Black();
  // No colour text is longer than "#RRGGBBAA" or the longest name: longer ones need no copy.
  constexpr std::size_t kLongest = 16;
  if (text.size() > kLongest) return Color::Black();
  // At most 17 characters are used: 16 of text plus the added "#". There is no terminating null,
  // so the length travels with the buffer.
  char html[kLongest + 2];
  std::size_t length = 0;
  // "0x00ff00" becomes "#00ff00". Only a lower-case x is recognised.
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    html[length++] = '#';
    text.remove_prefix(2);
  }
  // "ff0000" becomes "#ff0000", while the shorter "fff" is looked up as a name and ends as black.
  // The length test keeps a second "#" from following the one added for "0x".
  const bool bareHex = length == 0 && text.size() > 5 && text.front() != '#' && IsHexText(text);
  if (bareHex) html[length++] = '#';
  text.copy(html + length, text.size());
  length += text.size();
  return TryParseHtmlColor(std::string_view(html, length)).value_or(Color::Black());
}
