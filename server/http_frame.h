#pragma once
// The stand-in server's HTTP frame around cpp-httplib: TLS with every accepted socket set to
// TCP_NODELAY (an answer goes out as two TLS records, and without it the second waits for the
// client's delayed ACK), a listen backlog that takes a burst of connections, a worker pool that
// grows with the connections instead of a fixed handful, and deadlines per connection that the
// library's per-read time-outs cannot give: the TLS handshake and the request head together, the
// body, and the wait for the next request on a kept-alive connection are each bounded in total,
// so a client that sends one byte a second is closed instead of holding a worker.
//
// The library runs the handshake on a worker and waits on each read separately; the deadlines are
// kept from the TLS context's handshake callback (which sees the socket) and enforced by a
// watchdog thread that shuts the socket down, which ends the worker's blocked read. A socket is
// forgotten when its TLS session is freed, before the library closes it, so a number the system
// hands out again is never shut by mistake.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace bunker_server {

/// How the frame serves.
struct HttpFrameOptions {
  std::string cert_path;           ///< certificate (PEM)
  std::string key_path;            ///< its private key (PEM)
  int keep_alive_seconds = 5;      ///< idle wait for the next request on a kept-alive connection
  std::size_t keep_alive_requests = 1000;  ///< requests one connection may carry
  int head_deadline_ms = 3000;     ///< handshake and request head together (and each later head)
  int body_deadline_ms = 10000;    ///< the body once the head is in
  std::size_t max_body = 256 * 1024;  ///< largest request body, bytes; a longer one gets 413
  int backlog = 512;               ///< connections waiting to be accepted
  std::size_t max_workers = 1024;  ///< workers at most (each connection holds one while it lasts)
};

/// The frame: a TLS server whose handlers the owner registers on `Server()`.
class HttpFrame {
public:
  /// A frame on the certificate and key; nothing (and a log line) when they do not load.
  static std::unique_ptr<HttpFrame> Create(const HttpFrameOptions& options);
  ~HttpFrame();
  HttpFrame(const HttpFrame&) = delete;
  HttpFrame& operator=(const HttpFrame&) = delete;

  /// The library's server, for registering handlers.
  httplib::SSLServer& Server() { return *m_server; }
  /// Binds `host`:`port` (0: a free port); the port bound, or -1.
  int Bind(const std::string& host, int port);
  /// Serves until Stop (blocks its caller; run it on a thread of its own).
  bool Listen() { return m_server->listen_after_bind(); }
  bool IsRunning() const { return m_server->is_running(); }
  void Stop() { m_server->stop(); }

  /// Called by a handler once the whole request is in: the connection has no deadline until its
  /// answer is written (an answer may take long, the delay fault's does).
  void RequestIn(const httplib::Request& req);
  /// Connections closed for missing a deadline so far.
  std::int64_t DeadlineClosures() const;

  /// The body of a URL-encoded form read through `reader`, refused above `max_body` bytes.
  /// Nothing when it is longer (the caller answers 413) or the reading failed.
  static std::optional<std::string> ReadBody(const httplib::ContentReader& reader, std::size_t max_body);

private:
  /// One open connection.
  struct Watch {
    int fd = -1;
    std::string addr;
    int port = -1;
    bool armed = false;
    bool shut = false;
    std::chrono::steady_clock::time_point deadline;
  };
  explicit HttpFrame(const HttpFrameOptions& options) : m_options(options) {}
  static void OnHandshakeInfo(const SSL* ssl, int where, int ret);
  static void OnSessionFreed(void* parent, void* ptr, CRYPTO_EX_DATA* ad, int idx, long argl, void* argp);
  static int ExIndex();
  void Arm(SSL* ssl);
  void Forget(const SSL* ssl);
  /// Sets the deadline of the connection from `addr`:`port`; `ms` < 0 takes it off.
  void SetDeadline(const std::string& addr, int port, int ms);
  void WatchLoop();

  HttpFrameOptions m_options;
  std::unique_ptr<httplib::SSLServer> m_server;
  int m_listenSocket = -1;

  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_stopping = false;
  /// Open connections by their TLS session.
  std::map<const SSL*, std::unique_ptr<Watch>> m_watches;
  std::int64_t m_closures = 0;
  std::thread m_watchdog;
};

}  // namespace bunker_server
