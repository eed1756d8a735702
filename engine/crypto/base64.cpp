#include "engine/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace engine::crypto {

namespace {

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

constexpr bool IsSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int StandardValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Checks the padding and the unused bits of a compact standard text (length a multiple of 4).
bool CheckTail(std::string_view text, std::string* error) {
  if (text.empty()) return true;
  std::size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  // "=" anywhere before the padding is an error; EVP_DecodeBlock alone would accept it.
  const std::string_view body = text.substr(0, text.size() - padding);
  if (std::memchr(body.data(), '=', body.size()) != nullptr) return Fail(error, "Base64 padding inside the text");
  if (padding > 0) {
    const int last = StandardValue(body.back());
    if (last < 0) return Fail(error, "Base64 text holds a character outside the alphabet");
    const int unusedMask = padding == 2 ? 0x0F : 0x03;
    if ((last & unusedMask) != 0) return Fail(error, "Base64 text has non-zero unused bits");
  }
  return true;
}

bool DecodeCompact(std::string_view text, std::uint8_t* out, std::size_t* outSize, std::string* error) {
  *outSize = 0;
  if (text.size() % 4 != 0) return Fail(error, "Base64 length is not a multiple of 4");
  if (!CheckTail(text, error)) return false;
  if (text.empty()) return true;
  // EVP_DecodeBlock takes an int length: decode large texts in pieces of whole groups.
  constexpr std::size_t kPiece = std::size_t{1} << 30;  // a multiple of 4
  std::size_t written = 0;
  for (std::size_t done = 0; done < text.size();) {
    const std::size_t piece = std::min(kPiece, text.size() - done);
    // Leading or trailing white space would be trimmed by EVP_DecodeBlock; none is left here,
    // and any other character outside the alphabet makes it fail.
    const int n = EVP_DecodeBlock(out + written, reinterpret_cast<const unsigned char*>(text.data() + done),
                                  static_cast<int>(piece));
    if (n < 0 || static_cast<std::size_t>(n) != piece / 4 * 3) {
      return Fail(error, "Base64 text holds a character outside the alphabet");
    }
    written += static_cast<std::size_t>(n);
    done += piece;
  }
  // EVP_DecodeBlock writes the padding as zero bytes: drop them.
  std::size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  *outSize = written - padding;
  return true;
}

}  // namespace

std::string Base64::Encode(ByteView data) {
  std::string out((data.size() + 2) / 3 * 4 + 1, '\0');
  std::size_t written = 0;
  constexpr std::size_t kPiece = std::size_t{3} << 28;  // a multiple of 3
  for (std::size_t done = 0; done < data.size();) {
    const std::size_t piece = std::min(kPiece, data.size() - done);
    written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                                                        data.data() + done, static_cast<int>(piece)));
    done += piece;
  }
  out.resize(written);
  return out;
}

std::string Base64::EncodeUrl(ByteView data) {
  std::string out = Encode(data);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return out;
}

bool Base64::DecodeInto(std::string_view text, std::uint8_t* out, std::size_t* outSize, std::string* error) {
  // The files the game writes hold no white space: decode at once, and only when that fails
  // look for white space to skip (as the platform's decoder did) and try again.
  if (DecodeCompact(text, out, outSize, nullptr)) return true;
  const bool hasSpace = std::any_of(text.begin(), text.end(), IsSkippedSpace);
  if (!hasSpace) return DecodeCompact(text, out, outSize, error);
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (!IsSkippedSpace(c)) compact.push_back(c);
  }
  return DecodeCompact(compact, out, outSize, error);
}

std::optional<Bytes> Base64::Decode(std::string_view text, std::string* error) {
  Bytes out(MaxDecodedSize(text.size()));
  std::size_t size = 0;
  if (!DecodeInto(text, out.data(), &size, error)) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<Bytes> Base64::DecodeUrl(std::string_view text, std::string* error) {
  if (text.size() % 4 == 1) {
    Fail(error, "Base64 length of 1 mod 4");
    return std::nullopt;
  }
  std::string standard(text);
  for (char& c : standard) {
    if (c == '+' || c == '/' || c == '=' || IsSkippedSpace(c)) {
      Fail(error, "URL-safe Base64 text holds a character outside its alphabet");
      return std::nullopt;
    }
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
  }
  standard.append((4 - standard.size() % 4) % 4, '=');
  Bytes out(MaxDecodedSize(standard.size()));
  std::size_t size = 0;
  if (!DecodeCompact(standard, out.data(), &size, error)) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace engine::crypto
