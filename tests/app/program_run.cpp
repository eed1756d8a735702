/*
 * Starts child programs with their output captured through pipes, and collects exit code, signal
 * and text. The constructor forks and keeps the read ends; ReadOutputLine can then follow a
 * program while it runs, and FinishAll drains the pipes before it reaps the children. Both share
 * outText_, so lines already taken are missing from the final result. A RunningProgram dropped
 * without FinishAll is killed and reaped by its destructor.
 */
#include "tests/app/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace app_test {

std::string ProgramResult::Describe() const {
  std::string head = signal != 0 ? "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"
                                 : "exit " + std::to_string(exitCode);
  return head + "\n--- standard output\n" + out + "\n--- standard error\n" + err;
}

RunningProgram::RunningProgram(const ProgramSpec& spec) {
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec keeps these descriptors out of other children started meanwhile. A stray copy of
  // a write end would hold the pipe open and delay end of file. The copies dup2 makes in the child
  // do not carry the flag, so they survive execve.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return;
  }
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::vector<char*> argv;
  for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The comparison includes the '=', so "TMPDIR=/x" replaces an inherited TMPDIR but not
    // TMPDIR2.
    for (const std::string& mine : spec.environment)
      if (entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0) replaced = true;
    if (!replaced) envText.push_back(entry);
  }
  for (const std::string& mine : spec.environment) envText.push_back(mine);
  std::vector<char*> envp;
  // The pointers lead into envText, which must not grow from here on: a reallocation would leave
  // them dangling.
  for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    // The child starts with the default actions, whatever this process ignores.
    ::signal(SIGXFSZ, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    if (spec.fileSizeLimit) {
      const rlimit limit{*spec.fileSizeLimit, *spec.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    // Groups go first and the user last, since after setuid the process no longer has the right to
    // change its groups. The same number serves as user and group.
    if (spec.runAs) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(*spec.runAs) != 0 || ::setuid(*spec.runAs) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The write ends are closed in the parent by now; while it held them, reads would never meet end
  // of file.
  if (pid < 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return;
  }
  pid_ = pid;
  out_ = outPipe[0];
  err_ = errPipe[0];
}

// After FinishAll pid_ is -1 and both streams are closed, so nothing is left to do here.
RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

void RunningProgram::Terminate() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

// Blocks until a full line or end of file. Output "a\nb" gives "a", then "b" once the stream ends,
// then empty strings. Text read beyond the newline waits in outText_.
std::string RunningProgram::ReadOutputLine() {
  for (;;) {
    const auto newline = outText_.find('\n');
    if (newline != std::string::npos) {
      std::string line = outText_.substr(0, newline);
      outText_.erase(0, newline + 1);
      return line;
    }
    if (out_ < 0) {
      std::string rest;
      rest.swap(outText_);
      return rest;
    }
    char buffer[4096];
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(out_);
      out_ = -1;
      continue;
    }
    outText_.append(buffer, static_cast<std::size_t>(got));
  }
}

// Polls both streams of all programs together. Reading them one after another could leave a child
// stuck on a full pipe that nobody empties.
std::vector<ProgramResult> RunningProgram::FinishAll(const std::vector<RunningProgram*>& programs) {
  for (;;) {
    std::vector<pollfd> waits;
    // Runs parallel to waits: entry i names the descriptor to reset and the text to extend for
    // waits[i].
    std::vector<std::pair<int*, std::string*>> streams;
    for (RunningProgram* p : programs) {
      if (p->out_ >= 0) {
        waits.push_back({p->out_, POLLIN, 0});
        streams.emplace_back(&p->out_, &p->outText_);
      }
      if (p->err_ >= 0) {
        waits.push_back({p->err_, POLLIN, 0});
        streams.emplace_back(&p->err_, &p->errText_);
      }
    }
    if (waits.empty()) break;
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < waits.size(); ++i) {
      // Not tested for POLLIN alone: a closed pipe may report just POLLHUP, and the read that then
      // returns 0 is what retires the stream.
      if (waits[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(waits[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ::close(*streams[i].first);
        *streams[i].first = -1;
      } else {
        streams[i].second->append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  std::vector<ProgramResult> results;
  for (RunningProgram* p : programs) {
    ProgramResult r;
    int status = 0;
    if (p->pid_ > 0 && ::waitpid(p->pid_, &status, 0) == p->pid_) {
      if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    }
    // The number may be reused once the child is reaped, so the destructor must not signal it.
    p->pid_ = -1;
    r.out = std::move(p->outText_);
    r.err = std::move(p->errText_);
    results.push_back(std::move(r));
  }
  return results;
}

// Needs a non-empty argv. A program that cannot be executed still counts as started and ends with
// exit code 127; the message here covers failed pipes or a failed fork.
ProgramResult RunProgram(const ProgramSpec& spec) {
  RunningProgram program(spec);
  if (!program.Started()) {
    ProgramResult failed;
    failed.err = std::string("could not start ") + spec.argv.front() + ": " + std::strerror(errno);
    return failed;
  }
  return RunningProgram::FinishAll({&program}).front();
}

}  // namespace app_test
