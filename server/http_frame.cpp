#include "server/http_frame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/log.h"

namespace bunker_server {
namespace {

using Clock = std::chrono::steady_clock;

/// Workers that grow with the connections up to a cap: each kept-alive connection holds its
/// worker for as long as it lasts, so a fixed handful would let a few idle or slow clients queue
/// everyone else behind them. Idle workers stay for the next connection.
class GrowingPool final : public httplib::TaskQueue {
public:
  explicit GrowingPool(std::size_t max) : m_max(max) {}
  ~GrowingPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(std::move(fn));
    if (m_idle == 0 && m_threads.size() < m_max) m_threads.emplace_back([this] { Work(); });
    lock.unlock();
    m_cv.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(m_mutex);
      if (m_shutdown) return;
      m_shutdown = true;
    }
    m_cv.notify_all();
    for (std::thread& t : m_threads) t.join();
  }

private:
  void Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      ++m_idle;
      m_cv.wait(lock, [this] { return m_shutdown || !m_jobs.empty(); });
      --m_idle;
      if (m_jobs.empty()) return;  // shutting down with nothing left
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const std::size_t m_max;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::function<void()>> m_jobs;
  std::vector<std::thread> m_threads;
  std::size_t m_idle = 0;
  bool m_shutdown = false;
};

/// The peer of a connected socket as the library names it in a request.
std::pair<std::string, int> PeerOf(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {{}, -1};
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return {text, ntohs(in->sin_port)};
  }
  if (addr.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    return {text, ntohs(in6->sin6_port)};
  }
  return {{}, -1};
}

}  // namespace

int HttpFrame::ExIndex() {
  // One slot in every TLS session for the frame that watches it; its free callback tells the
  // frame the session (and so the socket) is going away.
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &HttpFrame::OnSessionFreed);
  return index;
}

std::unique_ptr<HttpFrame> HttpFrame::Create(const HttpFrameOptions& options) {
  std::unique_ptr<HttpFrame> frame(new HttpFrame(options));
  HttpFrame* self = frame.get();
  const std::string cert = options.cert_path;
  const std::string key = options.key_path;
  frame->m_server = std::make_unique<httplib::SSLServer>([self, cert, key](SSL_CTX& ctx) {
    if (SSL_CTX_use_certificate_chain_file(&ctx, cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(&ctx, key.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(&ctx) != 1) {
      ERR_clear_error();
      return false;
    }
    SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(&ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_app_data(&ctx, self);
    SSL_CTX_set_info_callback(&ctx, &HttpFrame::OnHandshakeInfo);
    return true;
  });
  if (!frame->m_server->is_valid()) {
    engine::Log::Error("[Server] the certificate {} or its key {} does not load", cert, key);
    return nullptr;
  }
  if (ExIndex() < 0) {
    engine::Log::Error("[Server] no TLS session slot for the connection deadlines");
    return nullptr;
  }
  httplib::SSLServer& server = *frame->m_server;
  server.set_tcp_nodelay(true);
  server.set_keep_alive_timeout(options.keep_alive_seconds);
  server.set_keep_alive_max_count(options.keep_alive_requests);
  server.set_payload_max_length(options.max_body);
  const std::size_t workers = options.max_workers;
  server.new_task_queue = [workers] { return new GrowingPool(workers); };
  server.set_socket_options([self](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    self->m_listenSocket = sock;
  });
  // The head is in: the body gets its own deadline. An answer is out: the next head must come
  // within the kept-alive wait and the head deadline.
  server.set_pre_routing_handler([self](const httplib::Request& req, httplib::Response&) {
    self->SetDeadline(req.remote_addr, req.remote_port, self->m_options.body_deadline_ms);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_post_routing_handler([self](const httplib::Request& req, httplib::Response&) {
    self->SetDeadline(req.remote_addr, req.remote_port,
                      self->m_options.keep_alive_seconds * 1000 + self->m_options.head_deadline_ms);
  });
  frame->m_watchdog = std::thread([self] { self->WatchLoop(); });
  return frame;
}

HttpFrame::~HttpFrame() {
  if (m_server && m_server->is_running()) m_server->stop();
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_cv.notify_all();
  if (m_watchdog.joinable()) m_watchdog.join();
  m_server.reset();
  // Sessions freed after this point find no frame in their slot.
  std::lock_guard lock(m_mutex);
  for (auto& [ssl, watch] : m_watches) SSL_set_ex_data(const_cast<SSL*>(ssl), ExIndex(), nullptr);
}

int HttpFrame::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
  // The library listens with a backlog of 5: a burst of connections then waits on SYN
  // retransmits for a second or more. Listening again on the socket raises it.
  if (bound > 0 && m_listenSocket >= 0 && ::listen(m_listenSocket, m_options.backlog) != 0)
    engine::Log::Warn("[Server] the listen backlog stays at the library's");
  return bound;
}

void HttpFrame::OnHandshakeInfo(const SSL* ssl, int where, int /*ret*/) {
  if ((where & SSL_CB_HANDSHAKE_START) == 0 || !SSL_is_server(const_cast<SSL*>(ssl))) return;
  HttpFrame* self = static_cast<HttpFrame*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
  if (self != nullptr) self->Arm(const_cast<SSL*>(ssl));
}

void HttpFrame::OnSessionFreed(void* parent, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
  if (ptr != nullptr) static_cast<HttpFrame*>(ptr)->Forget(static_cast<const SSL*>(parent));
}

void HttpFrame::Arm(SSL* ssl) {
  // A session's later handshake messages (TLS 1.3 tickets) find it armed already.
  if (SSL_get_ex_data(ssl, ExIndex()) != nullptr) return;
  const int fd = SSL_get_fd(ssl);
  if (fd < 0) return;
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  auto watch = std::make_unique<Watch>();
  watch->fd = fd;
  std::tie(watch->addr, watch->port) = PeerOf(fd);
  watch->armed = true;
  watch->deadline = Clock::now() + std::chrono::milliseconds(m_options.head_deadline_ms);
  {
    std::lock_guard lock(m_mutex);
    m_watches[ssl] = std::move(watch);
  }
  SSL_set_ex_data(ssl, ExIndex(), this);
  m_cv.notify_all();
}

void HttpFrame::Forget(const SSL* ssl) {
  std::lock_guard lock(m_mutex);
  m_watches.erase(ssl);
}

void HttpFrame::SetDeadline(const std::string& addr, int port, int ms) {
  {
    std::lock_guard lock(m_mutex);
    for (auto& [ssl, watch] : m_watches) {
      if (watch->port != port || watch->addr != addr) continue;
      watch->armed = ms >= 0;
      watch->deadline = Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
      break;
    }
  }
  m_cv.notify_all();
}

void HttpFrame::RequestIn(const httplib::Request& req) { SetDeadline(req.remote_addr, req.remote_port, -1); }

std::int64_t HttpFrame::DeadlineClosures() const {
  std::lock_guard lock(m_mutex);
  return m_closures;
}

void HttpFrame::WatchLoop() {
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    const Clock::time_point now = Clock::now();
    Clock::time_point next = now + std::chrono::seconds(1);
    for (auto& [ssl, watch] : m_watches) {
      if (!watch->armed || watch->shut) continue;
      if (watch->deadline <= now) {
        // The worker's blocked read returns and the library closes the connection; the socket
        // stays open (and its number taken) until the session is freed, which waits for this lock.
        ::shutdown(watch->fd, SHUT_RDWR);
        watch->shut = true;
        ++m_closures;
      } else if (watch->deadline < next) {
        next = watch->deadline;
      }
    }
    m_cv.wait_until(lock, next);
  }
}

std::optional<std::string> HttpFrame::ReadBody(const httplib::ContentReader& reader, std::size_t max_body) {
  std::string body;
  bool tooLong = false;
  const bool read = reader([&](const char* data, std::size_t length) {
    if (body.size() + length > max_body) {
      tooLong = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (!read || tooLong) return std::nullopt;
  return body;
}

}  // namespace bunker_server
