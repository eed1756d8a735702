/*
 * Encrypts and decrypts whole buffers with AES-256-CBC through OpenSSL's EVP calls. Both
 * directions check the key and IV lengths first, then go through RunCipher, which makes a fresh
 * context per call, so calls share no state. The two decrypt forms that return a buffer size it to
 * the ciphertext, let DecryptInto fill it and cut it to the size reported.
 */
#include "engine/crypto/aes256_cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::crypto {

namespace {

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

// EVP_CipherInit_ex gets bare pointers and reads 32 and 16 bytes from them, so a shorter view must
// be refused before RunCipher or it would be read past its end.
bool CheckKeyAndIv(ByteView key, ByteView iv, std::string* error) {
  if (key.size() != Aes256Cbc::kKeySize) return Fail(error, "AES key must be 32 bytes");
  if (iv.size() != Aes256Cbc::kBlockSize) return Fail(error, "AES IV must be 16 bytes");
  return true;
}

// Runs a whole update+final pass; returns the number of bytes written or -1.
long RunCipher(bool encrypt, ByteView key, ByteView iv, ByteView input, std::uint8_t* out) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return -1;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return -1;
  }
  long total = 0;
  // EVP_CipherUpdate takes an int length: feed large inputs in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t done = 0; done < input.size();) {
    const std::size_t piece = std::min(kPiece, input.size() - done);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out + total, &written, input.data() + done, static_cast<int>(piece)) != 1) {
      return -1;
    }
    total += written;
    done += piece;
  }
  // When encrypting, this writes the last padded block, even for empty input; when decrypting, it
  // checks the padding and writes the 0 to 15 bytes left.
  int written = 0;
  if (EVP_CipherFinal_ex(context.get(), out + total, &written) != 1) return -1;
  return total + written;
}

}  // namespace

std::optional<Bytes> Aes256Cbc::Encrypt(ByteView key, ByteView iv, ByteView plain, std::string* error) {
  if (!CheckKeyAndIv(key, iv, error)) return std::nullopt;
  // 20 plain bytes need (20 / 16 + 1) * 16 = 32; 16 also need 32, as a full block of padding
  // follows.
  Bytes out(CipherSize(plain.size()));
  const long written = RunCipher(true, key, iv, plain, out.data());
  if (written < 0) {
    Fail(error, "AES encryption failed");
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written));
  return out;
}

bool Aes256Cbc::DecryptInto(ByteView key, ByteView iv, ByteView cipher, std::uint8_t* out, std::size_t* outSize,
                            std::string* error) {
  *outSize = 0;
  if (!CheckKeyAndIv(key, iv, error)) return false;
  // Padding makes even an empty plaintext one block long, so an empty ciphertext is refused too.
  if (cipher.empty() || cipher.size() % kBlockSize != 0) {
    return Fail(error, "AES data is not a whole number of blocks (truncated or not enciphered)");
  }
  // Decryption holds back the last block until the final call, so the plaintext (and every
  // intermediate write) fits in cipher.size() bytes.
  const long written = RunCipher(false, key, iv, cipher, out);
  // On failure out may already hold decrypted bytes, while *outSize stays 0.
  if (written < 0) return Fail(error, "AES padding is wrong (wrong key or damaged data)");
  *outSize = static_cast<std::size_t>(written);
  return true;
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView key, ByteView iv, ByteView cipher, std::string* error) {
  Bytes out(cipher.size());
  std::size_t size = 0;
  if (!DecryptInto(key, iv, cipher, out.data(), &size, error)) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<std::string> Aes256Cbc::DecryptToString(ByteView key, ByteView iv, ByteView cipher, std::string* error) {
  std::string out(cipher.size(), '\0');
  std::size_t size = 0;
  if (!DecryptInto(key, iv, cipher, reinterpret_cast<std::uint8_t*>(out.data()), &size, error)) return std::nullopt;
  // A 32-byte ciphertext of a 20-byte text shrinks from 32 to 20 here.
  out.resize(size);
  return out;
}

}  // namespace engine::crypto
