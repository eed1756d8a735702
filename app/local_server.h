#pragma once
// The stand-in game server started beside the game on loopback, so that a fresh install can
// play without a server of its own. It runs as a child process and is stopped with the game.
// It binds a port the system chooses and says which on the first line of its standard output,
// which reaches the game through a pipe.
#include <sys/types.h>

#include <string>
#include <vector>

/// A child process running bunker-server on 127.0.0.1.
class LocalServer {
public:
  LocalServer() = default;
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  /// Starts `program` with `arguments`, its standard output on a pipe to this process; false
  /// (with a log line) when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  /// Waits at most `seconds` for the server's first line ("... listening on <url>") and returns
  /// the base address it names. Nothing, with `error` saying why, when the server ended first,
  /// printed something else, or stayed silent (it is then stopped). Returns as soon as the line
  /// arrives or the server ends.
  std::string WaitUntilReady(double seconds, std::string* error);
  /// True while the child runs; reaps it (without waiting) once it has ended.
  bool IsRunning();
  /// Asks the child to stop and waits up to 10 s for it to end, then kills it.
  void Stop();

  /// The base address named by a ready line ("bunker-server listening on https://127.0.0.1:<port>"),
  /// or "" when the line is not one.
  static std::string AddressOfReadyLine(const std::string& line);

private:
  void CloseOutput();
  pid_t pid_ = -1;
  int output_ = -1;  ///< read end of the child's standard output
};
