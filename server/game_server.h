#pragma once
// The stand-in game server: HTTPS on loopback, the single form field "q" holding the
// enciphered JSON request record, MessagePack answers in the answer envelope, each player's
// state in SQLite, simple rules read from the same data tables as the client, and switchable
// faults for tests.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <optional>
#include <vector>

#include "server/affiliate_stand_in.h"
#include "server/server_fault.h"

namespace bunker_server {

class GameRules;
class PlayerStore;

/// How the server is started.
struct ServerOptions {
  std::string host = "127.0.0.1";
  /// 0: any free port (tests).
  int port = 0;
  /// SQLite file of the players' state.
  std::string db = "bunker-server.db";
  /// Certificate and key (PEM); made at first start when missing. Empty: next to the database.
  std::string cert;
  std::string key;
  /// Resource folder holding Datas/ (the packed tables); empty: stage requests are refused.
  std::string tables;
  /// Fault switched on from the start.
  ServerFault fault;
  /// Configuration values answered to "conf", added to (or replacing) the defaults.
  std::map<std::string, std::string> config;
  /// Seconds a kept-alive connection may idle (short in tests so Stop is quick).
  int keep_alive_seconds = 5;
  /// Milliseconds a connection has for its TLS handshake and request head together (and for
  /// each later head beyond the idle wait); a client that trickles is closed when they run out.
  int head_deadline_ms = 3000;
  /// The server's clock, milliseconds since 1970 UTC (empty: the system clock; tests move it).
  std::function<std::int64_t()> clock;
  /// Folder of the patch files served under /patch/ with their list (empty: an empty list).
  std::string patches;
  /// The sign-in provider's public key (PEM file, bunker-issuer's issuer-public.pem). Empty: no
  /// provider sign-in is taken, guests only.
  std::string signin_key;
  /// The application id sign-in tokens must be made for (empty: the build's client id).
  std::string signin_audience;
  /// The store reviewer's sign-in code (empty: no reviewer sign-in). Never in the configuration
  /// answered to clients, never logged.
  std::string reviewer_code;
  /// What a new account starts with (accounts/NewAccount.json of the resources). Empty: its
  /// starting energy alone.
  std::string new_account;
};

/// An answer as the HTTP layer sends it.
struct ServerAnswer {
  int status = 200;
  std::string body;
  std::string content_type = "application/x-msgpack";
};

/// The server.
class GameServer {
public:
  /// Opens the database, loads the tables and makes the certificate when missing; nothing
  /// (and `error`) when any of that fails.
  static std::unique_ptr<GameServer> Create(const ServerOptions& options, std::string* error = nullptr);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  /// Binds and starts listening on a thread of its own; true once it accepts connections.
  bool Start();
  /// Stops listening and waits for the thread; a delayed answer is cut short.
  void Stop();
  /// The port it listens on (after Start).
  int Port() const { return m_port; }
  /// The certificate a client trusts (its CA-file setting).
  const std::string& CertificatePath() const { return m_certPath; }

  /// Switches a fault on (kind None switches it off).
  void SetFault(const ServerFault& fault);
  /// Requests that reached the dispatcher so far (faulted ones included).
  std::int64_t RequestCount() const { return m_requests.load(); }
  /// Connections closed so far for missing their handshake, head or body deadline.
  std::int64_t DeadlineClosures() const;

  /// One request as it arrives: the script name ("user.php") and the form's "q" values in
  /// order (more than one is refused). Runs the faults, the decoding and the dispatch.
  ServerAnswer Handle(const std::string& api, const std::vector<std::string>& q);

  /// A GET below /patch/: the patch list (its stored name) or one file of the patch folder.
  ServerAnswer HandlePatch(const std::string& name);

  /// The rules (the tests look at the store through them).
  GameRules& Rules() { return *m_rules; }
  /// The partner programme's endpoints served beside the game's (faults, recorded requests).
  AffiliateStandIn& Affiliate() { return m_affiliate; }

private:
  /// What the request log line says of a request.
  struct RequestFacts {
    std::int64_t player = 0;
    std::string mode;
    std::int64_t retcd = 0;
  };
  GameServer() = default;
  ServerAnswer Answer(const std::string& api, const std::vector<std::string>& q, RequestFacts& facts);
  std::optional<ServerFault> TakeFault(const std::string& mode);
  void Wait(std::int64_t ms);

  ServerOptions m_options;
  std::string m_certPath;
  std::string m_keyPath;
  std::unique_ptr<GameRules> m_rules;
  AffiliateStandIn m_affiliate;
  struct Http;
  std::unique_ptr<Http> m_http;
  std::thread m_thread;
  int m_port = 0;

  std::mutex m_faultMutex;
  ServerFault m_fault;
  std::atomic<std::int64_t> m_requests{0};

  std::mutex m_waitMutex;
  std::condition_variable m_waitCv;
  bool m_stopping = false;
};

}  // namespace bunker_server
