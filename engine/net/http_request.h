#pragma once
// One HTTP transfer, as the game sees it: polled for done, outcome, status, body and progress.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/net/http_types.h"

using CURL = void;  // libcurl's easy handle; kept opaque so callers need not include curl.h
struct curl_slist;

namespace engine::net {

class Http;

/// A request made by `Http`. Its state changes only inside `Http::Poll`, on the main thread,
/// so reading it between polls needs no lock. Dropping the last handle to a request that is
/// not done aborts it at the next poll.
class HttpRequest {
public:
  /// What the request does.
  enum class Kind { Get = 0, GetToFile = 1, PostForm = 2, PostJson = 3 };

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  /// The address asked for.
  const std::string& Url() const { return url_; }
  /// The kind of request.
  Kind GetKind() const { return kind_; }
  /// True once the transfer has ended in any way (answered, failed or aborted).
  bool IsDone() const { return result_ != HttpResult::InProgress; }
  /// The outcome; `InProgress` until done.
  HttpResult Result() const { return result_; }
  /// The HTTP status of the answer, 0 when none arrived.
  long Status() const { return status_; }
  /// The body kept in memory. Empty for a download into a file.
  const std::string& Body() const { return body_; }
  /// Readable reason of a failure, empty on success.
  const std::string& Error() const { return error_; }
  /// True when the request ran out of time (its outcome is then `ConnectionError`).
  bool TimedOut() const { return timed_out_; }
  /// True when `Abort` ended the request (its outcome is then `ConnectionError`).
  bool Aborted() const { return aborted_; }
  /// Fraction of the body received, 0 to 1; 0 while the length is unknown, 1 once done.
  float DownloadProgress() const;
  /// Bytes of the body received so far.
  std::uint64_t DownloadedBytes() const { return downloaded_; }
  /// Bytes of the request body sent so far.
  std::uint64_t UploadedBytes() const { return uploaded_; }
  /// The target file of a download into a file.
  const std::filesystem::path& FilePath() const { return file_; }

  /// Ends the request now: it is done with `ConnectionError` and `Aborted()`. The transfer is
  /// released at the next `Http::Poll` (never inside a libcurl callback). No-op when done.
  void Abort();

private:
  friend class Http;
  HttpRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, std::int64_t dl_total, std::int64_t dl_now, std::int64_t ul_total,
                        std::int64_t ul_now);
  // Ends the request with an outcome; keeps a result already set by Abort.
  void Finish(HttpResult result, std::string error);
  // Closes the temporary file; on `keep` moves it over the target (fsync, rename, fsync dir).
  bool CloseFile(bool keep, std::string& error);
  void ReleaseHandle();

  Kind kind_;
  std::string url_;
  HttpResult result_ = HttpResult::InProgress;
  long status_ = 0;
  std::string body_;
  std::string error_;
  bool timed_out_ = false;
  bool aborted_ = false;
  bool abort_pending_ = false;  // Abort() was called; Http::Poll releases the transfer
  std::uint64_t downloaded_ = 0;
  std::uint64_t download_total_ = 0;
  std::uint64_t uploaded_ = 0;

  // Transfer state, owned while the request is active.
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string request_body_;
  std::size_t max_body_bytes_ = 0;
  std::uint64_t max_file_bytes_ = 0;
  std::uint64_t written_ = 0;
  bool body_too_large_ = false;
  std::filesystem::path file_;
  std::filesystem::path temp_file_;
  int fd_ = -1;
  int write_errno_ = 0;
  std::chrono::steady_clock::time_point last_progress_{};
  std::uint64_t last_progress_bytes_ = 0;
};

}  // namespace engine::net
