#include "engine/data/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr std::array<std::string_view, 6> kStepNames = {"Open", "Write", "Sync", "Close", "Rename", "SyncDir"};

/// Runs the hook for a step; Continue when there is none.
SaveHookAction Ask(const SaveHook& hook, SaveStep step) { return hook ? hook(step) : SaveHookAction::Continue; }

SaveResult Failed(SaveStep step, int err) {
  SaveResult result;
  result.failed_step = step;
  result.error = std::strerror(err);
  return result;
}

/// Result of a step that the process did not survive: nothing was cleaned up.
SaveResult Killed(SaveStep step) {
  SaveResult result;
  result.failed_step = step;
  result.error = "process killed (test hook)";
  result.killed = true;
  return result;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& path, std::uint64_t max_bytes) {
  ReadResult result;
  // Non-blocking, so that a pipe planted under the name cannot stall the caller.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.error = std::strerror(errno);
    return result;
  }
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    result.error = stated ? "not a plain file" : std::strerror(errno);
    ::close(fd);
    return result;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const auto too_large = [&](std::uint64_t seen) {
    result.too_large = true;
    result.error = std::to_string(seen) + " bytes or more, over the cap of " + std::to_string(max_bytes);
    ::close(fd);
    return result;
  };
  if (size > max_bytes) return too_large(size);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  // Read to the end rather than to the size seen, so that a file growing meanwhile is caught.
  std::array<char, 64 * 1024> chunk{};
  while (true) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = std::strerror(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) return too_large(bytes.size() + static_cast<std::size_t>(n));
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  result.bytes = std::move(bytes);
  return result;
}

std::string_view SaveStepName(SaveStep step) {
  const auto i = static_cast<std::size_t>(step);
  return i < kStepNames.size() ? kStepNames[i] : std::string_view("?");
}

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

SaveResult AtomicFile::Write(const std::filesystem::path& path, std::string_view text, mode_t mode,
                             const SaveHook& hook) {
  return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode, hook);
}

SaveResult AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, mode_t mode,
                             const SaveHook& hook) {
  const std::filesystem::path tmp = TempPath(path);
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";

  // Open.
  SaveHookAction action = Ask(hook, SaveStep::Open);
  if (action == SaveHookAction::Kill) return Killed(SaveStep::Open);
  if (action == SaveHookAction::Fail) return Failed(SaveStep::Open, EIO);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return Failed(SaveStep::Open, errno);
  // The umask may only narrow the bits; an old tmp file may carry wider ones.
  if (::fchmod(fd, mode) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Failed(SaveStep::Open, err);
  }

  // Write, Sync, Close: on a failure the tmp file is removed and the old file is untouched.
  auto abandon = [&](SaveStep step, int err, bool close_fd) {
    if (close_fd) ::close(fd);
    ::unlink(tmp.c_str());
    return Failed(step, err);
  };
  action = Ask(hook, SaveStep::Write);
  if (action == SaveHookAction::Kill) {
    // A death mid-write leaves a partial tmp file behind.
    (void)WriteAll(fd, bytes.data(), bytes.size() / 2);
    ::close(fd);
    return Killed(SaveStep::Write);
  }
  if (action == SaveHookAction::Fail) return abandon(SaveStep::Write, EIO, true);
  if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon(SaveStep::Write, errno, true);

  action = Ask(hook, SaveStep::Sync);
  if (action == SaveHookAction::Kill) {
    ::close(fd);
    return Killed(SaveStep::Sync);
  }
  if (action == SaveHookAction::Fail) return abandon(SaveStep::Sync, EIO, true);
  if (::fsync(fd) != 0) return abandon(SaveStep::Sync, errno, true);

  action = Ask(hook, SaveStep::Close);
  if (action == SaveHookAction::Kill) {
    ::close(fd);
    return Killed(SaveStep::Close);
  }
  if (action == SaveHookAction::Fail) return abandon(SaveStep::Close, EIO, true);
  if (::close(fd) != 0) return abandon(SaveStep::Close, errno, false);

  action = Ask(hook, SaveStep::Rename);
  if (action == SaveHookAction::Kill) return Killed(SaveStep::Rename);
  if (action == SaveHookAction::Fail) return abandon(SaveStep::Rename, EIO, false);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon(SaveStep::Rename, errno, false);

  // The new content is in place; without the folder's fsync the rename may not survive a
  // power loss, so a failure here is still reported.
  action = Ask(hook, SaveStep::SyncDir);
  if (action == SaveHookAction::Kill) return Killed(SaveStep::SyncDir);
  if (action == SaveHookAction::Fail) return Failed(SaveStep::SyncDir, EIO);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Failed(SaveStep::SyncDir, errno);
  if (::fsync(dfd) != 0) {
    const int err = errno;
    ::close(dfd);
    return Failed(SaveStep::SyncDir, err);
  }
  if (::close(dfd) != 0) return Failed(SaveStep::SyncDir, errno);
  return SaveResult{true, SaveStep::SyncDir, {}};
}

}  // namespace engine
