#pragma once
// Faults the stand-in server can be switched into, per test or from its command line, so the
// client's handling of each failure can be run for real.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "user/util/enum_names.h"

namespace bunker_server {

/// Kinds of fault.
enum class ServerFaultKind : int32_t {
  None = 0,
  Delay = 1,        ///< answer only after `delay_ms` (past the client's time-out)
  HttpError = 2,    ///< HTTP error status `http_status`
  NotMsgPack = 3,   ///< status 200 with a body that is not MessagePack
  Ban = 4,          ///< envelope with "ban" = `value` (2 blocked, 9 removed)
  Retcd = 5,        ///< envelope with "retcd" = `value`
  ServerCheck = 6,  ///< "ban" 1 on everything but the configuration request
};

}  // namespace bunker_server

template <>
struct EnumNames<bunker_server::ServerFaultKind> {
  using K = bunker_server::ServerFaultKind;
  static constexpr EnumEntry<K> entries[] = {{K::None, "None"},           {K::Delay, "Delay"},
                                             {K::HttpError, "HttpError"}, {K::NotMsgPack, "NotMsgPack"},
                                             {K::Ban, "Ban"},             {K::Retcd, "Retcd"},
                                             {K::ServerCheck, "ServerCheck"}};
};

namespace bunker_server {

/// One switched fault.
struct ServerFault {
  ServerFaultKind kind = ServerFaultKind::None;
  /// Delay in milliseconds for Delay.
  std::int64_t delay_ms = 21000;
  /// Status for HttpError.
  int http_status = 500;
  /// "ban" or "retcd" value for Ban and Retcd.
  std::int64_t value = 0;
  /// How many requests it hits before switching itself off; -1 for every request.
  int count = -1;

  /// Parses "<kind>[:<number>][x<count>]", e.g. "delay:25000", "http:503", "ban:2x1",
  /// "retcd:99", "notmsgpack", "servercheck", "none" (kind names ignore case).
  static std::optional<ServerFault> Parse(std::string_view text);
};

}  // namespace bunker_server
