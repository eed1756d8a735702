/*
 * Builds sprite descriptions from bytes and text without decoding pixels. A PNG gives its size
 * through its header, which becomes a sprite covering the whole texture. A JSON sheet gives many
 * sprites, checked against a texture size the caller supplies. Unusable input as a whole returns
 * nothing, while a bad sheet entry is skipped and the rest are kept.
 */
#include "engine/render/sprite.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine::render {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Needs four readable bytes from `at`; ReadPngSize checks the length beforehand. Widening before
// the shift matters: a plain byte promotes to signed int, where 0x89 << 24 would reach the sign
// bit.
std::uint32_t ReadBigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         std::uint32_t{bytes[at + 3]};
}

}  // namespace

std::optional<Vec2> ReadPngSize(const std::vector<std::uint8_t>& bytes) {
  // Signature, then the IHDR chunk: length (4), type (4), width (4), height (4).
  if (bytes.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < kPngSignature.size(); ++i) {
    if (bytes[i] != kPngSignature[i]) return std::nullopt;
  }
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
  const std::uint32_t width = ReadBigEndian32(bytes, 16);
  const std::uint32_t height = ReadBigEndian32(bytes, 20);
  // The format allows up to 2^31 - 1; zero is invalid.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  // A float holds whole numbers exactly up to 2^24, so larger sizes may be rounded.
  return Vec2(static_cast<float>(width), static_cast<float>(height));
}

std::optional<Sprite> SpriteFromPng(std::string name, const std::vector<std::uint8_t>& bytes) {
  const auto size = ReadPngSize(bytes);
  if (!size) return std::nullopt;
  Sprite sprite;
  sprite.name = std::move(name);
  sprite.pixelSize = *size;
  sprite.textureSize = *size;
  return sprite;
}

std::optional<std::vector<Sprite>> ParseSpriteSheet(std::string_view json, Vec2 textureSize) {
  // The `false` turns off parse exceptions; malformed text comes back as a discarded value, tested
  // on the next line.
  const nlohmann::json sheet = nlohmann::json::parse(json, nullptr, false);
  if (sheet.is_discarded() || !sheet.is_object()) return std::nullopt;
  const auto list = sheet.find("sprites");
  if (list == sheet.end() || !list->is_array()) return std::nullopt;
  std::vector<Sprite> sprites;
  for (const nlohmann::json& entry : *list) {
    if (!entry.is_object()) continue;
    // A missing key and a value of another type, such as "12" in quotes, both give the fallback.
    const auto number = [&entry](const char* key, float fallback) {
      const auto it = entry.find(key);
      return it != entry.end() && it->is_number() ? it->get<float>() : fallback;
    };
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) continue;
    Sprite sprite;
    sprite.name = name->get<std::string>();
    // The fallbacks of -1 here and 0 for the size fail the `inside` test below, so an entry
    // lacking x, y, w or h is dropped. The pivot has a usable default instead.
    sprite.rectOrigin = {number("x", -1), number("y", -1)};
    sprite.pixelSize = {number("w", 0), number("h", 0)};
    sprite.pivot = {number("px", 0.5F), number("py", 0.5F)};
    sprite.textureSize = textureSize;
    // Touching the far edge is allowed: in a texture 128 wide, x 96 with w 32 passes, while x 97
    // reaches 129 and is dropped. The pivot is not range-checked.
    const bool inside = sprite.rectOrigin.x >= 0 && sprite.rectOrigin.y >= 0 && sprite.pixelSize.x > 0 &&
                        sprite.pixelSize.y > 0 && sprite.rectOrigin.x + sprite.pixelSize.x <= textureSize.x &&
                        sprite.rectOrigin.y + sprite.pixelSize.y <= textureSize.y;
    if (inside) sprites.push_back(std::move(sprite));
  }
  return sprites;
}

}  // namespace engine::render
