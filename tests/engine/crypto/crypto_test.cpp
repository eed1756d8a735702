// Fixed vectors computed outside our code: RFC 4648 for Base64, FIPS 180-2 for SHA-256, and the
// openssl command line for AES, e.g.
//   K=$(printf '%s' 'Test!Key-0001' | openssl dgst -sha256 -hex | awk '{print $2}')
//   printf '%s' 'Hello, Bunker!' | openssl enc -aes-256-cbc -K $K -iv 000...0 -base64 -A
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/aes256_cbc.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/sha256.h"

using engine::crypto::Aes256Cbc;
using engine::crypto::AsBytes;
using engine::crypto::AsText;
using engine::crypto::Base64;
using engine::crypto::Bytes;
using engine::crypto::Sha256;

namespace {

// Each byte becomes two digits, high half first, so a 32-byte digest gives 64 characters and empty
// input gives empty text. 0xba, for example, is digit 11 then digit 10, "ba".
std::string Hex(engine::crypto::ByteView bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// CBC takes an IV of one 16-byte block. Keeping it constant makes the ciphertext repeatable, which
// the fixed expected strings below depend on.
const Bytes kZeroIv(16, 0);

}  // namespace

TEST(Sha256, MatchesPublishedDigests) {
  EXPECT_EQ(Hex(Sha256::Hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256::Hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // This digest is the key of the AES tests, so when it breaks, their failures follow from the
  // hash and not from the cipher.
  EXPECT_EQ(Hex(Sha256::Hash("Test!Key-0001")), "e3a3b84adea38b53f769aba319c58b151236490dda8f348162153b7ada7c6410");
}

TEST(Base64, EncodesAndDecodesRfcVectors) {
  // Lengths 0 to 6 cover each remainder modulo 3 twice or more: remainder 1 ends in "==", 2 in
  // "=", 0 in no padding. "f" is 01100110, split into 011001 (Z) and 10 filled up to 100000 (g).
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
    const auto decoded = Base64::Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(AsText(*decoded), plain);
  }
}

TEST(Base64, UrlSafeFormDropsPaddingAndSwapsTwoLetters) {
  // The first three bytes split into the six-bit values 62, 63, 62, 63, the only two whose letters
  // differ between the alphabets. The lone 0x61 forces padding in the standard form.
  const Bytes bytes = {0xfb, 0xff, 0xbf, 0x61};  // standard: "+/+/YQ=="
  EXPECT_EQ(Base64::Encode(bytes), "+/+/YQ==");
  EXPECT_EQ(Base64::EncodeUrl(bytes), "-_-_YQ");
  const auto decoded = Base64::DecodeUrl("-_-_YQ");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, RejectsMalformedTextWithAReason) {
  // Covers wrong lengths, letters outside the alphabet, and padding that is too long or too early.
  // "Zh==" has the right shape, but h is 33 (100001) and its low four bits, which belong to no
  // byte, are not zero.
  const char* bad[] = {"Zm9", "Zm9v!A==", "Z===", "Zm=v", "Zm9vYg=", "Zh==", "Zm9=Zm9v", "Zm9vYmF\x80", "=AAA"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(Base64::Decode(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // One letter left over ("A", "Zm9vY") carries six bits, too few for a byte. The standard "+" and
  // any padding are refused here too.
  const char* badUrl[] = {"A", "Zm9vY", "Zm+v", "Zm9v=", "Zh"};
  for (const char* text : badUrl) EXPECT_FALSE(Base64::DecodeUrl(text)) << text;
}

TEST(Base64, SkipsWhiteSpaceLikeThePlatformDecoder) {
  const auto decoded = Base64::Decode(" Zm9v\r\nYmFy\n");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(AsText(*decoded), "foobar");
}

TEST(Aes256Cbc, MatchesOpensslCommandLineVectors) {
  const auto key = Sha256::Hash("Test!Key-0001");
  struct Case {
    const char* plain;
    const char* base64;
  };
  const Case cases[] = {
      {"Hello, Bunker!", "1QWkKpDfux0cI8pzonT6GA=="},
      {"", "klha0aOCkFB3Rm4c4n9RBA=="},  // the empty text is one whole block of padding
  };
  for (const Case& c : cases) {
    const auto cipher = Aes256Cbc::Encrypt(key, kZeroIv, AsBytes(c.plain));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Base64::Encode(*cipher), c.base64);
    // Decrypts the expected text, not the cipher just produced, so a mistake shared by both
    // directions cannot cancel itself out.
    const auto plain = Aes256Cbc::Decrypt(key, kZeroIv, *Base64::Decode(c.base64));
    ASSERT_TRUE(plain);
    EXPECT_EQ(AsText(*plain), c.plain);
  }
  // A whole block of plaintext gains a whole block of padding.
  const auto full = Aes256Cbc::Encrypt(key, kZeroIv, AsBytes("0123456789abcdef"));
  ASSERT_TRUE(full);
  EXPECT_EQ(Hex(*full), "90875bf689a15bb411e9781b36a9e5a86c6ddf650004424a29a6e49c9a681ddd");
}

TEST(Aes256Cbc, WrongKeyOrDamagedDataIsAnErrorNotGarbage) {
  const auto key = Sha256::Hash("Test!Key-0001");
  const Bytes good = *Aes256Cbc::Encrypt(key, kZeroIv, AsBytes("0123456789abcdef"));
  struct Case {
    const char* name;
    Bytes data;
    std::string keyText;
  };
  Bytes truncated(good.begin(), good.end() - 1);
  // Sixteen bytes is still a whole block, so a length check lets it through. It decrypts to the
  // plaintext's first block, whose last byte 'f' (102) is no valid padding count, since that runs
  // from 1 to 16.
  Bytes lastBlockOnlyCut(good.begin(), good.begin() + 16);
  Bytes flipped = good;
  // Changing one cipher byte garbles the whole block it decrypts to, padding included. With fixed
  // inputs the outcome is the same on each run; another mask or key text has to be tried again.
  flipped.back() ^= 0x5a;
  const Case cases[] = {
      {"wrong key", good, "Wrong!Key"},
      {"truncated by one byte", truncated, "Test!Key-0001"},
      {"last block missing", lastBlockOnlyCut, "Test!Key-0001"},
      {"damaged last byte", flipped, "Test!Key-0001"},
      {"empty", Bytes{}, "Test!Key-0001"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Aes256Cbc::Decrypt(Sha256::Hash(c.keyText), kZeroIv, c.data, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  // The data is intact here, so the 16-byte key alone must cause the refusal, and the exact
  // message is pinned.
  EXPECT_FALSE(Aes256Cbc::Decrypt(Bytes(16, 0), kZeroIv, good, &error));
  EXPECT_EQ(error, "AES key must be 32 bytes");
}
