#pragma once
// AES-256 in CBC mode with PKCS#7 padding, on OpenSSL EVP: the cipher of the stored data files,
// the pack list and the server link's request bodies.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/crypto/bytes.h"

namespace engine::crypto {

/// AES-256-CBC with PKCS#7 padding.
struct Aes256Cbc {
  /// Key length in bytes (AES-256).
  static constexpr std::size_t kKeySize = 32;
  /// Block and IV length in bytes.
  static constexpr std::size_t kBlockSize = 16;

  /// Ciphertext length for a plaintext length: always one to 16 bytes more (padding).
  static constexpr std::size_t CipherSize(std::size_t plainSize) { return (plainSize / kBlockSize + 1) * kBlockSize; }

  /// Encrypts `plain`; nullopt (with `error`) only for a key or IV of the wrong length.
  static std::optional<Bytes> Encrypt(ByteView key, ByteView iv, ByteView plain, std::string* error = nullptr);

  /// Decrypts `cipher` into out[0, *outSize), where `out` has room for cipher.size() bytes.
  /// False with `error` for a wrong key length, a length that is not a whole number of blocks,
  /// or bad padding (a wrong key or damaged data, caught with a chance of about 255 in 256:
  /// CBC carries no check value of its own).
  static bool DecryptInto(ByteView key, ByteView iv, ByteView cipher, std::uint8_t* out, std::size_t* outSize,
                          std::string* error = nullptr);
  /// Decrypts into a new buffer; nullopt with `error` as DecryptInto.
  static std::optional<Bytes> Decrypt(ByteView key, ByteView iv, ByteView cipher, std::string* error = nullptr);
  /// Decrypts into a text buffer (no extra copy for texts); nullopt with `error` as DecryptInto.
  static std::optional<std::string> DecryptToString(ByteView key, ByteView iv, ByteView cipher,
                                                    std::string* error = nullptr);
};

}  // namespace engine::crypto
