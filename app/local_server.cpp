#include "app/local_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The program path is ours (next to the game), never taken from outside input.
  const int error = posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    engine::Log::Error("[LocalServer] cannot start {}: error {}", program, error);
    pid_ = -1;
    return false;
  }
  engine::Log::Info("[LocalServer] started {} (pid {})", program, static_cast<long>(pid_));
  return true;
}

bool LocalServer::IsRunning() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  engine::Log::Warn("[LocalServer] the server ended (status {})", status);
  pid_ = -1;
  return false;
}

void LocalServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // The server finishes its open transaction and exits; give it a moment before forcing it.
  for (int i = 0; i < 50; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != 0) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
