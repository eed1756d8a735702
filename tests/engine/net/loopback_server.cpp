/*
 * Runs an HTTPS server on its own thread and holds back some of its answers until the test allows
 * them. The constructor registers the routes, binds a free port, starts the thread and waits until
 * the server runs. Handlers on the server's threads block in WaitFor on one of two flags, which
 * the test's thread sets through OpenGate and Release. Both flags share one mutex and one
 * condition variable, and neither is ever reset.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace test {

LoopbackServer::LoopbackServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())) {
  // Returning here leaves ok_ false and the thread unstarted, which is why the destructor checks
  // joinable().
  if (!server_->is_valid()) return;
  server_->set_keep_alive_timeout(1);
  server_->set_payload_max_length(64 * 1024);

  server_->Post("/form", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value_count("q") != 1) {
      res.status = 400;
      return;
    }
    res.set_content("q=" + req.get_param_value("q"), "text/plain");
  });
  server_->Post("/json", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("Content-Type") != "application/json" || req.get_header_value("X-Game") != "bunker") {
      res.status = 400;
      return;
    }
    res.set_content(req.body, "application/json");
  });
  server_->Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
  server_->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("status body", "text/plain");
  });
  server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    // The outcome is ignored: "late" is sent even when the wait runs out.
    WaitFor(released_);
    res.set_content("late", "text/plain");
  });
  server_->Get("/file", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kFileSize, "application/octet-stream",
                             [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               // Returning false gives up the transfer when the gate stays shut.
                               if (offset >= kFileSize / 2 && !WaitFor(gate_open_)) return false;
                               // Called repeatedly with a growing offset. A chunk never crosses
                               // the middle: at offset 114688 at most 16384 bytes go out, ending
                               // at 131072, and the next call waits for the gate.
                               const std::size_t end = offset < kFileSize / 2 ? kFileSize / 2 : kFileSize;
                               const std::size_t n = std::min(length, std::min<std::size_t>(end - offset, 16 * 1024));
                               std::string chunk(n, '\0');
                               for (std::size_t i = 0; i < n; ++i) chunk[i] = FileByte(offset + i);
                               return sink.write(chunk.data(), chunk.size());
                             });
  });
  server_->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kFileSize, "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The first call sends 4 bytes; the second waits and then breaks
                               // off, so the announced length is never reached.
                               if (offset > 0) {
                                 WaitFor(released_);
                                 return false;
                               }
                               return sink.write("abcd", 4);
                             });
  });

  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() before the server runs is lost, so wait until it does.
  for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ok_ = server_->is_running();
}

LoopbackServer::~LoopbackServer() {
  // Waiting handlers must be woken before the join, which would otherwise last until their waits
  // run out.
  Release();
  OpenGate();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string LoopbackServer::Url(const std::string& path, const std::string& host) const {
  return "https://" + host + ":" + std::to_string(port_) + path;
}

void LoopbackServer::OpenGate() {
  {
    // The flag is atomic but still set under the mutex. Otherwise the notification could fall
    // between a waiter's check and its sleep, and be lost.
    std::lock_guard lock(mutex_);
    gate_open_ = true;
  }
  changed_.notify_all();
}

void LoopbackServer::Release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

// Returns true once the flag is set, or false after 10 s.
bool LoopbackServer::WaitFor(const std::atomic<bool>& flag) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return flag.load(); });
}

RefusingPort::RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace test
