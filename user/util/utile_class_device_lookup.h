#pragma once
// Network look-ups of the player's identity, written as routines that the caller's owner runs
// while the game starts: the country from a CDN's plain-text trace answer (or an IP-geolocation
// service), the player's public address. Every request has a time-out, so a silent service
// never leaves a routine waiting forever.
#include <functional>
#include <string>

#include "engine/core/routine.h"

namespace engine::net {
class Http;
}
class Utile_Class_Device;

/// The identity look-ups of `Utile_Class`.
struct Utile_Class_DeviceLookup {
  /// Time allowed to the trace look-ups, milliseconds.
  static constexpr long kTraceTimeoutMs = 10'000;

  /// GetCountryInfo_Https, then: a country still unknown becomes the device language's (not
  /// stored, so it is looked up again at the next start); a found one is stored.
  static engine::Routine GetCountryInfo(Utile_Class_Device* device, engine::net::Http* http, std::string traceUrl);
  /// GETs the trace answer ("key=value" lines) and takes its last "loc" as the country (only a
  /// two-capital-letter code is accepted).
  static engine::Routine GetCountryInfo_Https(Utile_Class_Device* device, engine::net::Http* http, std::string traceUrl);
  /// GETs the IP-geolocation service's JSON; with status "success" its countryCode is taken.
  static engine::Routine GetCountryInfo_Http(Utile_Class_Device* device, engine::net::Http* http, std::string url);
  /// GETs the trace answer and calls `callback` with each "ip" value; nothing on failure.
  static engine::Routine GetIP(engine::net::Http* http, std::string traceUrl, std::function<void(std::string)> callback);
  /// GETs a plain-text IPv4 echo and calls `callback` with the body as it stands, unless the
  /// request failed to connect or got an error status.
  static engine::Routine GetIPv4(engine::net::Http* http, std::string url, std::function<void(std::string)> callback);
};
