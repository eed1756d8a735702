#pragma once
// RGBA pictures and their PNG form, written and read with zlib: screenshots of the front end and
// the pictures tests compare. Only 8-bit, non-interlaced RGB and RGBA files are read back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::window {

/// A picture of width x height pixels, four bytes each in the order R, G, B, A, rows top first.
struct PixelImage {
  int width = 0;                      ///< pixels across
  int height = 0;                     ///< pixels down
  std::vector<std::uint8_t> rgba;     ///< width * height * 4 bytes

  /// True when the sizes are positive and the bytes match them.
  [[nodiscard]] bool IsValid() const;
  /// Pointer to the four bytes of pixel (x, y), y counted from the top; no range check.
  [[nodiscard]] const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

/// Largest width or height accepted when reading a file (a broken header must not ask for gigabytes).
inline constexpr int kMaxPngSide = 16384;

/// The PNG bytes of a picture (colour type RGBA, 8 bits). Empty when the picture is not valid.
std::vector<std::uint8_t> EncodePng(const PixelImage& image);
/// Reads PNG bytes. Nothing (with the reason in `error`) for a broken or unsupported file.
std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
/// Saves a picture as a PNG file by atomic replace; false (logged) on failure.
bool SavePng(const PixelImage& image, const std::filesystem::path& path);
/// Loads a PNG file; nothing (with the reason in `error`) when it is missing or broken.
std::optional<PixelImage> LoadPng(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine::window
