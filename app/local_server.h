#pragma once
// The stand-in game server started beside the game on loopback, so that a fresh install can
// play without a server of its own. It runs as a child process and is stopped with the game.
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

  /// Starts `program` with `arguments`; false (with a log line) when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  /// True while the child runs; reaps it (without waiting) once it has ended.
  bool IsRunning();
  /// Asks the child to stop and waits for it a short while, then kills it.
  void Stop();

private:
  pid_t pid_ = -1;
};
