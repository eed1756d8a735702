/*
 * Reads a fault switch from text by cutting it from the right: the repeat count after the last x,
 * then the number after the first colon, and what remains is matched as the kind name. A missing
 * number keeps the struct's default or takes the one named in its branch. A malformed count or
 * number, a value outside its range or an unknown kind gives nullopt.
 */
#include "server/server_fault.h"

#include <charconv>

#include "user/util/enum_names.h"

namespace bunker_server {
namespace {

// The whole text must be one number: from_chars stops at the first foreign character, so "12a"
// fails the end check although 12 was read.
bool ParseNumber(std::string_view text, std::int64_t& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}


}  // namespace

std::optional<ServerFault> ServerFault::Parse(std::string_view text) {
  ServerFault fault;
  // Only an x followed by a digit starts a count. "ban:2x1" sets count 1 and leaves "ban:2" for
  // the steps below.
  if (const size_t x = text.rfind('x'); x != std::string_view::npos && x + 1 < text.size() &&
                                        text[x + 1] >= '0' && text[x + 1] <= '9') {
    std::int64_t count = 0;
    if (!ParseNumber(text.substr(x + 1), count) || count < 1 || count > 1000000) return std::nullopt;
    fault.count = static_cast<int>(count);
    text = text.substr(0, x);
  }
  std::string_view name = text;
  std::optional<std::int64_t> number;
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    name = text.substr(0, colon);
    std::int64_t n = 0;
    if (!ParseNumber(text.substr(colon + 1), n)) return std::nullopt;
    number = n;
  }
  if (detail::EqualsIgnoreCase(name, "none")) {
    fault.kind = ServerFaultKind::None;
  } else if (detail::EqualsIgnoreCase(name, "delay")) {
    fault.kind = ServerFaultKind::Delay;
    if (number) fault.delay_ms = *number;
    if (fault.delay_ms < 0 || fault.delay_ms > 600000) return std::nullopt;
  } else if (detail::EqualsIgnoreCase(name, "http")) {
    fault.kind = ServerFaultKind::HttpError;
    if (number) fault.http_status = static_cast<int>(*number);
    if (fault.http_status < 400 || fault.http_status > 599) return std::nullopt;
  } else if (detail::EqualsIgnoreCase(name, "notmsgpack")) {
    fault.kind = ServerFaultKind::NotMsgPack;
  } else if (detail::EqualsIgnoreCase(name, "ban")) {
    fault.kind = ServerFaultKind::Ban;
    fault.value = number.value_or(2);
  } else if (detail::EqualsIgnoreCase(name, "retcd")) {
    fault.kind = ServerFaultKind::Retcd;
    fault.value = number.value_or(99);
  } else if (detail::EqualsIgnoreCase(name, "servercheck")) {
    fault.kind = ServerFaultKind::ServerCheck;
  } else {
    return std::nullopt;
  }
  return fault;
}

}  // namespace bunker_server
