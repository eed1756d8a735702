#pragma once
// A loopback HTTPS game server for the link's tests: it deciphers each request's "q" field,
// keeps the JSON record, and answers with the next scripted reply (or a plain success).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class SSLServer;
}
class Utile_Class_Files;

namespace test {

/// One scripted reply.
struct Reply {
  int status = 200;       ///< HTTP status
  std::string body;       ///< raw body bytes
  bool hang = false;      ///< wait until the server stops before answering
};

class ScriptedServer {
public:
  /// Serves on 127.0.0.1 at a free port; `files` deciphers the records.
  ScriptedServer(const std::filesystem::path& cert, const std::filesystem::path& key, const Utile_Class_Files& files);
  ~ScriptedServer();
  bool Ok() const { return ok_; }
  /// "https://127.0.0.1:<port>".
  std::string Base() const;
  /// Queues a reply.
  void Push(Reply reply);
  /// Queues a MessagePack reply from a JSON-like description (see MsgPackWriter).
  void PushPack(const std::string& description);
  /// The records received so far (path and record).
  std::vector<std::pair<std::string, nlohmann::json>> Received();
  /// Most requests handled at the same time.
  int MaxConcurrent() const { return max_concurrent_; }

private:
  const Utile_Class_Files& files_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = -1;
  bool ok_ = false;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::deque<Reply> replies_;
  std::vector<std::pair<std::string, nlohmann::json>> received_;
  std::atomic<int> concurrent_{0};
  std::atomic<int> max_concurrent_{0};
};

/// MessagePack bytes from a description; fails the test when it is not JSON.
std::string Pack(const std::string& description);

}  // namespace test
