/*
 * Gathers one transfer's answer in memory or in a temporary file and holds its final outcome.
 * libcurl calls OnWrite and OnProgress with the request as `self`; they store bytes, counters and
 * failure flags, and OnWrite stops the transfer by returning fewer bytes than it was given. Finish
 * fixes the outcome, CloseFile keeps or discards the file, and ReleaseHandle frees the libcurl
 * objects.
 */
#include "engine/net/http_request.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::net {

namespace {

// Writes all of `size` bytes, retrying short writes and interrupts.
bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
  // If write takes 4 of 10 bytes, the next round sends the remaining 6 from data + 4.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename may be lost in a crash until its folder is synced too. A bare file name has an empty
// parent path, which stands for the current folder.
bool SyncDirectory(const std::filesystem::path& dir, std::string& error) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open folder for sync: ") + std::strerror(errno);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) error = std::string("folder sync failed: ") + std::strerror(errno);
  ::close(fd);
  return ok;
}

}  // namespace

HttpRequest::~HttpRequest() {
  // Http releases the handle first; this only guards files of a request that never started.
  std::string ignored;
  CloseFile(false, ignored);
}

float HttpRequest::DownloadProgress() const {
  if (IsDone()) return 1.0F;
  if (download_total_ == 0) return 0.0F;
  const double fraction = static_cast<double>(downloaded_) / static_cast<double>(download_total_);
  return static_cast<float>(fraction > 1.0 ? 1.0 : fraction);
}

void HttpRequest::Abort() {
  if (IsDone()) return;
  aborted_ = true;
  abort_pending_ = true;
  Finish(HttpResult::ConnectionError, "aborted");
}

std::size_t HttpRequest::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
  auto& request = *static_cast<HttpRequest*>(self);
  const std::size_t bytes = size * count;
  if (request.fd_ >= 0) {
    // The cap is tested before writing, so a block that would cross it is refused whole; a total
    // equal to the cap passes.
    if (request.written_ + bytes > request.max_file_bytes_) {
      request.body_too_large_ = true;
      return 0;
    }
    request.written_ += bytes;
    if (!WriteAll(request.fd_, data, bytes, request.write_errno_)) return 0;  // CURLE_WRITE_ERROR
    return bytes;
  }
  if (request.body_.size() + bytes > request.max_body_bytes_) {
    request.body_too_large_ = true;
    return 0;
  }
  request.body_.append(data, bytes);
  return bytes;
}

int HttpRequest::OnProgress(void* self, std::int64_t dl_total, std::int64_t dl_now, std::int64_t /*ul_total*/,
                            std::int64_t ul_now) {
  // Only record numbers here: never call into libcurl or the game from inside a callback.
  auto& request = *static_cast<HttpRequest*>(self);
  request.download_total_ = dl_total > 0 ? static_cast<std::uint64_t>(dl_total) : 0;
  request.downloaded_ = dl_now > 0 ? static_cast<std::uint64_t>(dl_now) : 0;
  request.uploaded_ = ul_now > 0 ? static_cast<std::uint64_t>(ul_now) : 0;
  // 0 tells libcurl to go on; a value such as 1 would abort the transfer.
  return 0;
}

void HttpRequest::Finish(HttpResult result, std::string error) {
  if (result_ != HttpResult::InProgress) return;
  result_ = result;
  error_ = std::move(error);
}

bool HttpRequest::CloseFile(bool keep, std::string& error) {
  // A second call finds no descriptor and does nothing, so the destructor has no effect after an
  // earlier close.
  if (fd_ < 0) return true;
  bool ok = true;
  // The data must reach the disk before the rename, or a crash could leave the target name on an
  // incomplete file.
  if (keep && ::fsync(fd_) != 0) {
    error = std::string("file sync failed: ") + std::strerror(errno);
    ok = false;
  }
  if (::close(fd_) != 0 && ok && keep) {
    error = std::string("file close failed: ") + std::strerror(errno);
    ok = false;
  }
  fd_ = -1;
  if (keep && ok) {
    std::error_code ec;
    std::filesystem::rename(temp_file_, file_, ec);
    if (ec) {
      error = "cannot move the download into place: " + ec.message();
      ok = false;
    } else {
      ok = SyncDirectory(file_.parent_path(), error);
    }
  }
  if (!keep || !ok) {
    std::error_code ignored;
    std::filesystem::remove(temp_file_, ignored);
  }
  return ok;
}

void HttpRequest::ReleaseHandle() {
  // The easy handle uses the header list without copying it, so the handle goes first. Clearing
  // both pointers makes a repeated call harmless.
  if (easy_ != nullptr) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  if (headers_ != nullptr) {
    curl_slist_free_all(headers_);
    headers_ = nullptr;
  }
}

}  // namespace engine::net
