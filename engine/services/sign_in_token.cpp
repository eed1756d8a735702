#include "engine/services/sign_in_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <vector>

namespace engine::services {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc{} || end != hex.data() + i + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

std::string Mac(std::string_view data, std::string_view secret) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
           reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &size) == nullptr) {
    return {};
  }
  return Hex(std::string_view(reinterpret_cast<const char*>(mac), size));
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string IssueSignInToken(const SignInClaims& claims, std::string_view secret) {
  if (secret.empty()) return {};
  const std::string body = "v1." + std::string(ToString(claims.account)) + "." + Hex(claims.user_id) + "." +
                           Hex(claims.audience) + "." + std::to_string(claims.issued_at);
  const std::string mac = Mac(body, secret);
  return mac.empty() ? std::string{} : body + "." + mac;
}

std::optional<SignInClaims> VerifySignInToken(std::string_view token, std::string_view secret) {
  if (secret.empty() || token.size() > 4096) return std::nullopt;
  const std::size_t last_dot = token.rfind('.');
  if (last_dot == std::string_view::npos) return std::nullopt;
  const std::string expected = Mac(token.substr(0, last_dot), secret);
  const std::string_view given = token.substr(last_dot + 1);
  if (expected.empty() || given.size() != expected.size() ||
      CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const auto parts = Split(token.substr(0, last_dot), '.');
  if (parts.size() != 5 || parts[0] != "v1") return std::nullopt;
  const auto account = ParsePlatformAccount(parts[1]);
  auto user = Unhex(parts[2]);
  auto audience = Unhex(parts[3]);
  std::int64_t issued = 0;
  const auto [end, ec] = std::from_chars(parts[4].data(), parts[4].data() + parts[4].size(), issued);
  if (!account || !user || user->empty() || !audience || ec != std::errc{} ||
      end != parts[4].data() + parts[4].size()) {
    return std::nullopt;
  }
  return SignInClaims{*account, std::move(*user), std::move(*audience), issued};
}

}  // namespace engine::services
