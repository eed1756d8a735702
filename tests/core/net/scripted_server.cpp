/*
 * Handler threads and the test thread meet in two lists under one mutex: replies waiting to go out
 * and records that came in. Each POST to a .php path is deciphered, recorded and answered with the
 * oldest queued reply, so a reply has to be pushed before its request arrives. The constructor
 * waits up to about five seconds for the listener, and Ok() tells whether it runs. The destructor
 * wakes held handlers before it stops the server and joins its thread.
 */
#include "scripted_server.h"

#include <httplib.h>

#include <chrono>

#include "engine/crypto/base64.h"
#include "user/util/msgpack_reader.h"
#include "user/util/utile_class_files.h"

namespace test {

// Returns an empty string when the description cannot be read; the caller has to notice that.
std::string Pack(const std::string& description) {
  const auto bytes = MsgPackWriter::FromDescription(description);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

ScriptedServer::ScriptedServer(const std::filesystem::path& cert, const std::filesystem::path& key,
                               const Utile_Class_Files& files)
    : files_(files), server_(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())) {
  if (!server_->is_valid()) return;
  server_->set_keep_alive_timeout(1);
  server_->set_payload_max_length(1 << 20);
  server_->Post(R"(/(\w+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
    const int now = ++concurrent_;
    // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once the
    // stored maximum is at least now.
    int seen = max_concurrent_.load();
    while (now > seen && !max_concurrent_.compare_exchange_weak(seen, now)) {
    }
    nlohmann::json record;
    if (req.get_param_value_count("q") == 1) {
      const auto raw = engine::crypto::Base64::Decode(req.get_param_value("q"));
      const auto plain = raw ? files_.DecryptByte(*raw, 0) : std::nullopt;
      if (plain) record = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
    }
    Reply reply;
    {
      std::unique_lock lock(mutex_);
      // Recorded before any waiting, so Received() shows a request whose reply is being held. A
      // record that could not be deciphered is kept as null.
      received_.emplace_back(req.matches[1], record);
      if (!replies_.empty()) {
        reply = std::move(replies_.front());
        replies_.pop_front();
      } else {
        reply.body = Pack(R"({"ban":0,"retcd":0,"sdata":[1700000000000],"data":[1]})");
      }
      // Waiting gives up the mutex, so Push and Received still work meanwhile.
      if (reply.hang) released_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
    }
    res.status = reply.status;
    res.set_content(reply.body, "application/x-msgpack");
    --concurrent_;
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ok_ = server_->is_running();
}

ScriptedServer::~ScriptedServer() {
  {
    // Set under the mutex so that a handler between its check and its sleep cannot miss the
    // wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  if (thread_.joinable()) {
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server_->stop();
    thread_.join();
  }
}

std::string ScriptedServer::Base() const { return "https://127.0.0.1:" + std::to_string(port_); }

void ScriptedServer::Push(Reply reply) {
  std::lock_guard lock(mutex_);
  replies_.push_back(std::move(reply));
}

void ScriptedServer::PushPack(const std::string& description) { Push(Reply{200, Pack(description), false}); }

std::vector<std::pair<std::string, nlohmann::json>> ScriptedServer::Received() {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace test
