#include "server/log_text.h"

#include <fmt/format.h>

namespace bunker_server {

std::string LogText(std::string_view text, std::size_t max) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const std::string_view kept = text.substr(0, max);
  out.reserve(kept.size() + 16);
  for (const char c : kept) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  if (text.size() > max) out += fmt::format("...({} bytes)", text.size());
  return out;
}

}  // namespace bunker_server
