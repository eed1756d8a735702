#pragma once
// Runs the real programs in child processes with their standard output and error on pipes (a
// file-size limit on the child would stop it writing files, pipes go on), and waits for them by
// their ends, never by the clock.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace app_test {

/// How a child is started.
struct ProgramSpec {
  ProgramSpec(std::vector<std::string> arguments) : argv(std::move(arguments)) {}  // NOLINT: a spec is its argv
  std::vector<std::string> argv;                   ///< argv[0] is the program's path
  std::vector<std::string> environment;            ///< "NAME=value" set on top of ours
  std::optional<unsigned long long> fileSizeLimit; ///< RLIMIT_FSIZE of the child, in bytes
  std::optional<uid_t> runAs;                      ///< user (and group) the child runs as
};

/// What a finished child left.
struct ProgramResult {
  int exitCode = -1;  ///< -1 when it ended by a signal
  int signal = 0;     ///< the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
  std::string Describe() const;  ///< "exit 2" or "signal 25", then both streams (for failures)
};

/// A child under way.
class RunningProgram {
public:
  explicit RunningProgram(const ProgramSpec& spec);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  /// Reads standard output up to the end of its first line (blocks until the line, or the end
  /// of the stream when the child ends first); the line without its newline.
  std::string ReadOutputLine();
  /// Asks the child to stop (SIGTERM).
  void Terminate();

  /// Reads both streams to their ends and reaps the children, all at once (side by side).
  static std::vector<ProgramResult> FinishAll(const std::vector<RunningProgram*>& programs);

private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string outText_;
  std::string errText_;
};

/// Runs one child to its end.
ProgramResult RunProgram(const ProgramSpec& spec);

}  // namespace app_test
