#pragma once
// Base64, standard (with padding) and URL-safe (without), with strict decoding: anything but a
// well-formed text is an error, never silently skipped or zero-filled.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/crypto/bytes.h"

namespace engine::crypto {

/// Base64 encodings.
struct Base64 {
  /// Standard alphabet ("+", "/") with "=" padding.
  static std::string Encode(ByteView data);
  /// URL-safe alphabet ("-", "_") without padding.
  static std::string EncodeUrl(ByteView data);

  /// Most bytes a standard text of that length can decode to (room for DecodeInto).
  static constexpr std::size_t MaxDecodedSize(std::size_t textSize) { return textSize / 4 * 3 + 3; }

  /// Decodes a standard text into out[0, *outSize); `out` has MaxDecodedSize(text.size()) bytes.
  /// ASCII white space (space, tab, CR, LF) is skipped as the platform's decoder did; anything
  /// else outside the alphabet, a length that is not a multiple of 4, "=" other than one or two
  /// at the end, or non-zero unused bits is an error.
  static bool DecodeInto(std::string_view text, std::uint8_t* out, std::size_t* outSize, std::string* error = nullptr);
  /// Decodes a standard text; nullopt with `error` as DecodeInto.
  static std::optional<Bytes> Decode(std::string_view text, std::string* error = nullptr);
  /// Decodes a URL-safe text without padding and without white space; a length of 1 mod 4,
  /// "+", "/", "=" or non-zero unused bits is an error.
  static std::optional<Bytes> DecodeUrl(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine::crypto
