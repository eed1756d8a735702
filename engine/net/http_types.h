#pragma once
// Plain records of the HTTP client: outcomes, reachability, settings and per-request options.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

/// Outcome of one request. A request is `InProgress` until it is done.
enum class HttpResult {
  InProgress = 0,           ///< not done yet
  Success = 1,              ///< answered with a status below 400 and the body was kept
  ConnectionError = 2,      ///< no answer: refused, unreachable, TLS refused, timed out or aborted
  ProtocolError = 3,        ///< the server answered with an HTTP error status (400 and above)
  DataProcessingError = 4,  ///< the answer arrived but could not be kept (file write, size cap)
};
/// Printed name of an outcome ("Success"); "" for a value outside the table.
std::string_view ToString(HttpResult value);
/// Outcome named `name`, ASCII case ignored.
std::optional<HttpResult> ParseHttpResult(std::string_view name);

/// What the device reports about its network. The stand-in is set by the game or a test.
enum class NetworkReachability {
  NotReachable = 0,
  ViaCarrierDataNetwork = 1,
  ViaLocalAreaNetwork = 2,
};
/// Printed name of a reachability value; "" for a value outside the table.
std::string_view ToString(NetworkReachability value);
/// Reachability named `name`, ASCII case ignored.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

/// Header lines of a request, in order (name, value).
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
/// Fields of a URL-encoded form, in order (name, value).
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Settings of the HTTP client, fixed when it is made.
struct HttpSettings {
  /// PEM file of the certificates to trust. Empty: the system's store. When set, ONLY this file
  /// is trusted, so tests and the stand-in server can use their own certificate.
  std::string ca_file;
  /// Time allowed to connect (TCP and TLS), milliseconds. Usually 10000.
  long connect_timeout_ms = 10000;
  /// Total time of a request that gives none of its own, milliseconds.
  long default_timeout_ms = 30000;
  /// Total time cap of a download into a file, milliseconds. A download that keeps receiving
  /// is limited only by this; one that stalls is cut by `stall_timeout_ms`.
  long download_timeout_ms = 60L * 60L * 1000L;
  /// A download into a file that receives nothing for this long fails, milliseconds.
  long stall_timeout_ms = 20000;
  /// Largest body kept in memory, bytes; a longer answer is a `DataProcessingError`.
  std::size_t max_body_bytes = 64U * 1024U * 1024U;
  /// Largest download into a file, bytes; a longer answer is a `DataProcessingError` and
  /// leaves nothing behind.
  std::uint64_t max_file_bytes = 4ULL * 1024U * 1024U * 1024U;
  /// User agent sent with every request.
  std::string user_agent = "Bunker/0.1";
};

/// Options of one request.
struct RequestOptions {
  /// Total time allowed, milliseconds; 0 takes the settings' default for the kind of request.
  long timeout_ms = 0;
  /// Extra header lines.
  HttpHeaders headers;
};

}  // namespace engine::net
