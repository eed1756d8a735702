#pragma once
// SHA-256 on OpenSSL EVP.
#include <array>
#include <cstdint>

#include "engine/crypto/bytes.h"

namespace engine::crypto {

/// SHA-256 digests.
struct Sha256 {
  /// Digest length in bytes.
  static constexpr std::size_t kDigestSize = 32;
  /// A 32-byte digest.
  using Digest = std::array<std::uint8_t, kDigestSize>;

  /// Digest of the bytes.
  static Digest Hash(ByteView data);
  /// Digest of the text's bytes (a key text, for example).
  static Digest Hash(std::string_view text) { return Hash(AsBytes(text)); }
};

}  // namespace engine::crypto
