#include "app/local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fmt/format.h>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace {
// What an ended child's wait status says, for a person.
std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return fmt::format("it exited with status {}", WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return fmt::format("it was ended by signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status)));
  return fmt::format("wait status {}", status);
}
}  // namespace

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    engine::Log::Error("[LocalServer] cannot make a pipe for {}: {}", program, std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output is the pipe's write end (dup2 clears close-on-exec on fd 1).
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  // The program path is ours (next to the game), never taken from outside input.
  const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);  // only the child writes: its end closes when it ends
  if (error != 0) {
    engine::Log::Error("[LocalServer] cannot start {}: {}", program, std::strerror(error));
    ::close(pipeEnds[0]);
    pid_ = -1;
    return false;
  }
  output_ = pipeEnds[0];
  engine::Log::Info("[LocalServer] started {} (pid {})", program, static_cast<long>(pid_));
  return true;
}

std::string LocalServer::AddressOfReadyLine(const std::string& line) {
  constexpr std::string_view kMark = " listening on ";
  const auto at = line.find(kMark);
  if (at == std::string::npos) return {};
  std::string url = line.substr(at + kMark.size());
  while (!url.empty() && (url.back() == '\r' || url.back() == ' ')) url.pop_back();
  constexpr std::string_view kPrefix = "https://127.0.0.1:";
  if (url.size() <= kPrefix.size() || url.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  long port = 0;
  for (std::size_t i = kPrefix.size(); i < url.size(); ++i) {
    if (url[i] < '0' || url[i] > '9') return {};
    port = port * 10 + (url[i] - '0');
    if (port > 65535) return {};
  }
  return port > 0 ? url : std::string();
}

std::string LocalServer::WaitUntilReady(double seconds, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::string();
  };
  if (pid_ <= 0 || output_ < 0) return fail("the stand-in server was not started");
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string line;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      Stop();
      return fail(fmt::format("the stand-in server did not say it was ready within {:g} s; it was stopped", seconds));
    }
    pollfd wait{output_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return fail(fmt::format("waiting for the stand-in server failed: {}", std::strerror(errno)));
    if (ready == 0) continue;
    char buffer[256];
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // The write end closed before a whole line: the server has ended (or is ending).
      CloseOutput();
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, 0);
      pid_ = -1;
      return fail(fmt::format("the stand-in server ended before it was ready ({})",
                              done > 0 ? DescribeStatus(status) : std::string("its status is unknown")));
    }
    line.append(buffer, static_cast<std::size_t>(got));
    const auto newline = line.find('\n');
    if (newline == std::string::npos) {
      if (line.size() > 4096) break;  // no ready line is this long
      continue;
    }
    line.resize(newline);
    // Nothing more is read from the server's standard output; a later line it writes finds
    // the pipe closed (the server ignores SIGPIPE).
    CloseOutput();
    std::string url = AddressOfReadyLine(line);
    if (url.empty()) break;
    return url;
  }
  CloseOutput();
  Stop();
  return fail(fmt::format("the stand-in server's first line does not name its address: '{}'",
                          line.substr(0, 200)));
}

bool LocalServer::IsRunning() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  engine::Log::Warn("[LocalServer] the server ended ({})", DescribeStatus(status));
  pid_ = -1;
  return false;
}

void LocalServer::CloseOutput() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
}

void LocalServer::Stop() {
  CloseOutput();
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // The server finishes its open transaction, closes its database and exits, which takes a
  // fraction of a second; on a busy machine it can take several. Forcing it earlier would leave
  // its database's journal files behind, so the bound only matters when it hangs.
  constexpr int kStopPolls = 500;  // 10 s in steps of 20 ms
  for (int i = 0; i < kStopPolls; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != 0) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  engine::Log::Warn("[LocalServer] the server did not stop within 10 s of being asked; it was killed");
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
