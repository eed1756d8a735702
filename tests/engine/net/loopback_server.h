#pragma once
// A loopback HTTPS server for the HTTP tests, on cpp-httplib, with a few fixed routes:
//   POST /form   echoes the form field "q" ("q=<value>"); 400 when "q" is missing or doubled
//   POST /json   echoes the body when Content-Type is JSON and "X-Game" is "bunker", else 400
//   GET  /text   "hello"
//   GET  /status/<n>  answers status n with the body "status body"
//   GET  /slow   answers "late" once Release() is called (or after 10 s)
//   GET  /file   kFileSize bytes with a known length; the second half waits for OpenGate()
//   GET  /stall  sends a few bytes of a longer body, then nothing until Release()
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace test {

class LoopbackServer {
public:
  static constexpr std::size_t kFileSize = 256 * 1024;

  /// Starts serving on 127.0.0.1 at a free port with the given certificate and key.
  LoopbackServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
  /// Releases waiting handlers and stops the server.
  ~LoopbackServer();

  /// True when the server is listening.
  bool Ok() const { return ok_; }
  int Port() const { return port_; }
  /// "https://<host>:<port><path>".
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
  /// Lets /file send its second half.
  void OpenGate();
  /// Lets /slow and /stall answer.
  void Release();
  /// Byte i of the /file body.
  static char FileByte(std::size_t i) { return static_cast<char>('a' + (i * 7) % 26); }

private:
  bool WaitFor(const std::atomic<bool>& flag);

  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = -1;
  bool ok_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> gate_open_{false};
  std::atomic<bool> released_{false};
};

/// A loopback port that refuses connections while this lives: a socket holds it bound and never
/// listens, so no server started meanwhile (by this test or one beside it) can take the port.
class RefusingPort {
public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  /// The port, or -1 when none could be bound.
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = -1;
};

}  // namespace test
