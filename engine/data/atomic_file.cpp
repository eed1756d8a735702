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
