#include "engine/crypto/sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace engine::crypto {

Sha256::Digest Sha256::Hash(ByteView data) {
  Digest digest{};
  unsigned int length = 0;
  // EVP_Digest only fails on allocation failure inside OpenSSL; there is no sane fallback.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != kDigestSize) {
    std::abort();
  }
  return digest;
}

}  // namespace engine::crypto
