/*
 * Runs HTTP transfers through one curl multi handle, moving them forward only while Poll runs.
 * Each kind of request prepares its body or file, then a shared start step configures an easy
 * handle and adds the request to active_. Poll releases aborted and abandoned requests, lets curl
 * work, turns finished transfers into results and cuts stalled downloads. A request leaves active_
 * once its easy handle is gone. Failures before the transfer begins come back as an already
 * finished request, not as a null pointer.
 */
#include "engine/net/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/services/name_table.h"

namespace engine::net {

namespace {

constexpr std::array<detail::NameEntry<HttpResult>, 5> kHttpResultNames{{
    {HttpResult::InProgress, "InProgress"},
    {HttpResult::Success, "Success"},
    {HttpResult::ConnectionError, "ConnectionError"},
    {HttpResult::ProtocolError, "ProtocolError"},
    {HttpResult::DataProcessingError, "DataProcessingError"},
}};

// Two texts differ from their enumerators: ViaLocalAreaNetwork is written and parsed as
// "ReachableViaLocalAreaNetwork".
constexpr std::array<detail::NameEntry<NetworkReachability>, 3> kReachabilityNames{{
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
}};

// Ignores case, as HTTP header names do, so a caller's "content-type" also keeps the default one
// from being added.
bool HasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return detail::EqualsIgnoreCase(h.first, name); });
}

}  // namespace

std::string_view ToString(HttpResult value) { return detail::NameOf<HttpResult>(kHttpResultNames, value); }
std::optional<HttpResult> ParseHttpResult(std::string_view name) {
  return detail::ParseName<HttpResult>(kHttpResultNames, name);
}
std::string_view ToString(NetworkReachability value) {
  return detail::NameOf<NetworkReachability>(kReachabilityNames, value);
}
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
  return detail::ParseName<NetworkReachability>(kReachabilityNames, name);
}

// A failed curl_multi_init leaves multi_ null; the object stays usable, and Start ends each
// request with ConnectionError.
Http::Http(HttpSettings settings) : settings_(std::move(settings)), multi_(curl_multi_init()) {
  if (multi_ == nullptr) Log::Error("[Net] curl_multi_init failed; every request will fail");
}

// Every easy handle has to leave the multi handle before curl_multi_cleanup, hence the loop first.
Http::~Http() {
  for (auto& request : active_) {
    request->Abort();
    Release(*request);
  }
  // Drops only this object's references; a request a caller still holds lives on without its curl
  // handle.
  active_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

// Joins escaped pairs in order: {"a", "1 2"} and {"b", "x&y"} give "a=1%202&b=x%26y". An empty
// value still gives "name=".
std::string Http::EncodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    for (const std::string* part : {&name, &value}) {
      char* escaped = curl_easy_escape(nullptr, part->data(), static_cast<int>(part->size()));
      if (escaped != nullptr) {
        out += escaped;
        curl_free(escaped);
      }
      // Comparing addresses, not text, tells the name from the value, so a field whose name equals
      // its value still gets one '='.
      if (part == &name) out += '=';
    }
  }
  return out;
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, RequestOptions options) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(HttpRequest::Kind::Get, std::move(url)));
  return Start(std::move(request), options, settings_.default_timeout_ms);
}

std::shared_ptr<HttpRequest> Http::GetToFile(std::string url, std::filesystem::path file, RequestOptions options) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(HttpRequest::Kind::GetToFile, std::move(url)));
  request->file_ = std::move(file);
  request->temp_file_ = request->file_;
  // Appends to the file name itself, so "pack.zip" is received as "pack.zip.tmp" in the same
  // folder.
  request->temp_file_ += ".tmp";
  std::error_code ec;
  if (request->file_.has_parent_path()) std::filesystem::create_directories(request->file_.parent_path(), ec);
  // A folder that already exists is no error here, so only a real failure ends the request.
  if (ec) {
    request->Finish(HttpResult::DataProcessingError, "cannot make the download folder: " + ec.message());
    return request;
  }
  // O_TRUNC empties a leftover temporary file, so each download starts from byte zero; O_CLOEXEC
  // keeps the descriptor out of programs started meanwhile.
  request->fd_ = ::open(request->temp_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (request->fd_ < 0) {
    request->Finish(HttpResult::DataProcessingError,
                    std::string("cannot open the download file: ") + std::strerror(errno));
    return request;
  }
  return Start(std::move(request), options, settings_.download_timeout_ms);
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string url, const FormFields& fields, RequestOptions options) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(HttpRequest::Kind::PostForm, std::move(url)));
  request->request_body_ = EncodeForm(fields);
  // A Content-Type from the caller wins. The options were passed by value, so the addition stays
  // out of the caller's copy.
  if (!HasHeader(options.headers, "Content-Type")) {
    options.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  }
  return Start(std::move(request), options, settings_.default_timeout_ms);
}

std::shared_ptr<HttpRequest> Http::PostJson(std::string url, std::string json, RequestOptions options) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(HttpRequest::Kind::PostJson, std::move(url)));
  request->request_body_ = std::move(json);
  if (!HasHeader(options.headers, "Content-Type")) options.headers.emplace_back("Content-Type", "application/json");
  return Start(std::move(request), options, settings_.default_timeout_ms);
}

// Shared last step of all four request kinds. On failure the request is finished and returned
// without entering active_, so Poll never sees it.
std::shared_ptr<HttpRequest> Http::Start(std::shared_ptr<HttpRequest> request, const RequestOptions& options,
                                         long default_timeout_ms) {
  HttpRequest& r = *request;
  r.max_body_bytes_ = settings_.max_body_bytes;
  r.max_file_bytes_ = settings_.max_file_bytes;
  CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    std::string ignored;
    // GetToFile has opened its file by now, so it must be closed on this path too.
    r.CloseFile(false, ignored);
    r.Finish(HttpResult::ConnectionError, "cannot make a transfer");
    return request;
  }
  r.easy_ = easy;
  // Zero or a negative timeout means the default for the kind: downloads pass download_timeout_ms,
  // the others default_timeout_ms.
  const long timeout_ms = options.timeout_ms > 0 ? options.timeout_ms : default_timeout_ms;

  curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
  // Poll finds the request again through this raw pointer, which holds because active_ owns the
  // request until its handle is released.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
  // Keeps libcurl from using signals for its timeouts, which would not suit a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // The first address may be http or https, but a redirect must lead to https, and at most five
  // are followed; otherwise the transfer ends as ConnectionError.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Peers are always verified; only the set of trusted certificates is a setting.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.ca_file.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.ca_file.c_str());
    // Clears any certificate folder libcurl was built with, so ca_file replaces the default set
    // instead of adding to it.
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connect_timeout_ms);
  // Limits the whole transfer, connecting included, while the previous option limits the
  // connection phase alone.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.user_agent.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  // Progress reporting is off by default in libcurl; without this OnProgress would never be
  // called.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpRequest::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);

  if (r.kind_ == HttpRequest::Kind::PostForm || r.kind_ == HttpRequest::Kind::PostJson) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the body, so request_body_ must not change
    // while the transfer runs. The explicit size lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.request_body_.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.request_body_.size()));
  }
  for (const auto& [name, value] : options.headers) {
    const std::string line = name + ": " + value;
    r.headers_ = curl_slist_append(r.headers_, line.c_str());
  }
  r.headers_ = curl_slist_append(r.headers_, "Expect:");  // no 100-continue round trip
  // The list is not copied either; it has to outlive the transfer, so the request holds it.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r.headers_);

  const CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) {
    std::string ignored;
    r.CloseFile(false, ignored);
    // The handle never joined the multi handle, so it is released directly, without the removal
    // that Release does.
    r.ReleaseHandle();
    r.Finish(HttpResult::ConnectionError, curl_multi_strerror(added));
    return request;
  }
  // The stall clock starts now, so a download that never receives a byte is cut as well.
  r.last_progress_ = std::chrono::steady_clock::now();
  active_.push_back(request);
  return request;
}

void Http::Poll() {
  // Aborts and dropped requests are released here, in the loop, never inside a callback.
  for (auto& request : active_) {
    if (!request->IsDone() && request.use_count() == 1) request->Abort();  // nobody waits for it
    if (request->abort_pending_) Release(*request);
  }
  // Erasing waits until the loop is over, since removing entries inside it would invalidate its
  // iterators.
  std::erase_if(active_, [](const auto& r) { return r->easy_ == nullptr; });
  if (active_.empty() || multi_ == nullptr) return;

  int running = 0;
  // Does what can be done without waiting; the write and progress callbacks run inside this call.
  const CURLMcode code = curl_multi_perform(multi_, &running);
  if (code != CURLM_OK) Log::Warn("[Net] curl_multi_perform: {}", curl_multi_strerror(code));

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;  // copied: the message dies on remove_handle
    HttpRequest* request = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
    // Complete releases the easy handle, so neither it nor the message may be used afterwards.
    if (request != nullptr) Complete(*request, result);
  }
  // Comes after the finished transfers are handled, so a download that has just completed is not
  // taken for a stalled one.
  CutStalledDownloads();
  std::erase_if(active_, [](const auto& r) { return r->easy_ == nullptr; });
}

// Sleeps until a transfer has socket activity or the time is up, then polls. With no active
// request it returns without waiting. A negative wait counts as 0, since curl_multi_poll rejects
// negative values.
void Http::WaitAndPoll(int max_wait_ms) {
  if (!active_.empty() && multi_ != nullptr) {
    const CURLMcode code = curl_multi_poll(multi_, nullptr, 0, std::max(max_wait_ms, 0), nullptr);
    if (code != CURLM_OK) Log::Warn("[Net] curl_multi_poll: {}", curl_multi_strerror(code));
  }
  Poll();
}

// Turns curl's outcome into a result, then releases the handle. Status and size are read first
// because they come from that handle; the status stays 0 when no response arrived.
void Http::Complete(HttpRequest& request, int curl_code) {
  const auto code = static_cast<CURLcode>(curl_code);
  long status = 0;
  curl_easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
  request.status_ = status;
  curl_off_t total = 0;
  curl_easy_getinfo(request.easy_, CURLINFO_SIZE_DOWNLOAD_T, &total);
  if (total > 0) request.downloaded_ = static_cast<std::uint64_t>(total);

  if (code == CURLE_OK) {
    // CURLE_OK only means the exchange completed: a 404 arrives here too and becomes
    // ProtocolError, with its file closed as failed.
    if (status >= 400) {
      std::string ignored;
      request.CloseFile(false, ignored);
      request.Finish(HttpResult::ProtocolError, "HTTP status " + std::to_string(status));
    } else {
      std::string error;
      // Closing can itself fail, so a download answered with 200 may still end as
      // DataProcessingError.
      if (request.CloseFile(true, error)) {
        request.Finish(HttpResult::Success, {});
      } else {
        request.Finish(HttpResult::DataProcessingError, std::move(error));
      }
    }
  } else {
    std::string ignored;
    request.CloseFile(false, ignored);
    // A write error with a recorded cause is a local problem, such as the size cap or a failed
    // file write; without one it counts as ConnectionError.
    if (code == CURLE_WRITE_ERROR && (request.body_too_large_ || request.write_errno_ != 0)) {
      request.Finish(HttpResult::DataProcessingError,
                     request.body_too_large_ ? "answer larger than the allowed size"
                                             : std::string("file write failed: ") + std::strerror(request.write_errno_));
    } else {
      request.timed_out_ = code == CURLE_OPERATION_TIMEDOUT;
      request.Finish(HttpResult::ConnectionError, curl_easy_strerror(code));
    }
  }
  if (request.result_ != HttpResult::Success) {
    Log::Debug("[Net] {} failed: {} ({})", request.url_, ToString(request.result_), request.error_);
  }
  Release(request);
}

// Compares byte counts between polls: with a limit of 30000, a download whose count stays
// unchanged for 30 seconds is cut at the next Poll, and any change restarts the clock. Zero or
// less turns the check off.
void Http::CutStalledDownloads() {
  if (settings_.stall_timeout_ms <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  for (auto& request : active_) {
    if (request->easy_ == nullptr || request->kind_ != HttpRequest::Kind::GetToFile) continue;
    if (request->downloaded_ != request->last_progress_bytes_) {
      request->last_progress_bytes_ = request->downloaded_;
      request->last_progress_ = now;
    } else if (now - request->last_progress_ >= std::chrono::milliseconds(settings_.stall_timeout_ms)) {
      request->timed_out_ = true;
      request->Finish(HttpResult::ConnectionError,
                      "no data for " + std::to_string(settings_.stall_timeout_ms) + " ms");
      // Leaves active_ itself untouched, so the loop can go on; Poll erases the entry afterwards.
      Release(*request);
    }
  }
}

// Removal from the multi handle must precede freeing the easy handle. After Complete the file has
// already been closed once, so CloseFile has to accept a second call.
void Http::Release(HttpRequest& request) {
  if (request.easy_ != nullptr && multi_ != nullptr) curl_multi_remove_handle(multi_, request.easy_);
  std::string ignored;
  request.CloseFile(false, ignored);
  request.ReleaseHandle();
  request.abort_pending_ = false;
}

}  // namespace engine::net
