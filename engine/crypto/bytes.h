#pragma once
// Byte buffers shared by the ciphers and encodings.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::crypto {

/// An owned byte buffer.
using Bytes = std::vector<std::uint8_t>;
/// A read-only view of bytes.
using ByteView = std::span<const std::uint8_t>;

/// The bytes of a text, without copying.
inline ByteView AsBytes(std::string_view text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

/// The bytes as a text view, without copying.
inline std::string_view AsText(ByteView bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace engine::crypto
