#pragma once
// The HTTP client on libcurl's multi interface: requests start at once and advance only when the
// game calls Poll once per frame, so nothing ever blocks the main thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_request.h"
#include "engine/net/http_types.h"

using CURLM = void;  // libcurl's multi handle, kept opaque

namespace engine::net {

/// Makes and advances HTTP requests. TLS peers are always verified (peer and host name);
/// the trusted certificates come from `HttpSettings::ca_file`. Main thread only.
class Http {
public:
  /// A client with the given settings. Needs a live `CurlGlobal`.
  explicit Http(HttpSettings settings = {});
  /// Aborts and releases every request still running.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  /// GET with the body kept in memory.
  std::shared_ptr<HttpRequest> Get(std::string url, RequestOptions options = {});
  /// GET with the body written to `file`: into "<file>.tmp" beside it, moved over `file` only
  /// when the whole answer arrived with a status below 400 (an old file survives a failure).
  std::shared_ptr<HttpRequest> GetToFile(std::string url, std::filesystem::path file, RequestOptions options = {});
  /// POST of a URL-encoded form (application/x-www-form-urlencoded); the answer kept in memory.
  std::shared_ptr<HttpRequest> PostForm(std::string url, const FormFields& fields, RequestOptions options = {});
  /// POST of a JSON body; "Content-Type: application/json" unless `options.headers` names one.
  std::shared_ptr<HttpRequest> PostJson(std::string url, std::string json, RequestOptions options = {});

  /// Advances every transfer without waiting and ends those that are done. Call once per frame.
  void Poll();
  /// Waits until a transfer can move on or `max_wait_ms` passed, then polls. It blocks its
  /// caller: for tests and tools that step a game themselves and hold its frames while a
  /// transfer runs, never for the game loop.
  void WaitAndPoll(int max_wait_ms);
  /// Requests not done yet.
  std::size_t ActiveCount() const { return active_.size(); }

  /// The device's network reachability (a setting of the stand-in; reachable by default).
  NetworkReachability Reachability() const { return reachability_; }
  /// Sets what `Reachability` reports.
  void SetReachability(NetworkReachability value) { reachability_ = value; }
  /// The settings given at construction.
  const HttpSettings& Settings() const { return settings_; }

  /// "a=1&b=x%20y": the fields URL-encoded in order.
  static std::string EncodeForm(const FormFields& fields);

private:
  std::shared_ptr<HttpRequest> Start(std::shared_ptr<HttpRequest> request, const RequestOptions& options,
                                     long default_timeout_ms);
  void Complete(HttpRequest& request, int curl_code);
  // Ends downloads into files that received nothing for `stall_timeout_ms` (wall clock, as
  // every network time-out).
  void CutStalledDownloads();
  void Release(HttpRequest& request);

  HttpSettings settings_;
  CURLM* multi_ = nullptr;
  std::vector<std::shared_ptr<HttpRequest>> active_;
  NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
};

}  // namespace engine::net
