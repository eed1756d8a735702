#include "server/game_server.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "server/rules/event_table.h"
#include "server/rules/new_account.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "user/util/patch_files.h"
#include "engine/core/log.h"
#include "engine/crypto/base64.h"
#include "engine/data/assets.h"
#include "engine/data/atomic_file.h"
#include "engine/services/sign_in_token_source.h"
#include "engine/net/self_signed_certificate.h"
#include "server/game_rules.h"
#include "server/http_frame.h"
#include "server/log_text.h"
#include "server/player_store.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace bunker_server {
namespace {

/// Largest request body accepted. The lobby's records (deck and mission lists, mail) run to
/// tens of kilobytes.
constexpr size_t kMaxPayload = 256 * 1024;

/// The answer envelope: "ban", "retcd", "sdata" [server time ms], "data", "items", "sync".
std::string Envelope(std::int64_t ban, const RuleAnswer& answer, std::int64_t now) {
  msgpack::sbuffer buffer;
  Packer pk(buffer);
  pk.pack_map(6);
  PackText(pk, "ban");
  pk.pack(ban);
  PackText(pk, "retcd");
  pk.pack(answer.retcd);
  PackText(pk, "sdata");
  pk.pack_array(1);
  pk.pack(now);
  PackText(pk, "data");
  if (answer.data)
    answer.data(pk);
  else
    pk.pack_array(0);
  PackText(pk, "items");
  pk.pack_array(static_cast<uint32_t>(answer.items.size()));
  for (const auto& [idx, cnt] : answer.items) {
    pk.pack_array(2);
    pk.pack(idx);
    pk.pack(cnt);
  }
  PackText(pk, "sync");
  pk.pack_map(0);
  return std::string(buffer.data(), buffer.size());
}

/// Name of the prepared list in a patch folder: served as it stands instead of one made from the
/// folder's files (a list can then name what no folder holds).
constexpr const char* kPreparedPatchList = "patch-list.json";

const Utile_Class_Files& Cipher() {
  static const Utile_Class_Files cipher({}, BuildSettings::Builtin(), nullptr);
  return cipher;
}

/// The patch list of `root`, enciphered as the client stores it: the prepared list when there
/// is one, else every file below the root with its checksum and length; empty without a root.
std::optional<std::string> PatchListBody(const std::filesystem::path& root) {
  Utile_Class_Files::patch_data list;
  std::error_code ec;
  if (!root.empty() && std::filesystem::exists(root / kPreparedPatchList, ec)) {
    std::ifstream in(root / kPreparedPatchList, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Utile_Class_Files::patch_data> prepared = Utile_Class_Files::PatchDataFromJson(text);
    if (!prepared) return std::nullopt;
    list = std::move(*prepared);
  } else if (!root.empty() && std::filesystem::is_directory(root, ec)) {
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
      const std::filesystem::path relative = file.lexically_relative(root);
      if (relative.filename() == Utile_Class_Files::GetPatchFileName()) continue;
      const std::optional<uint32_t> crc = FileCrc32(file);
      if (!crc) return std::nullopt;
      const auto length = static_cast<std::int64_t>(std::filesystem::file_size(file, ec));
      if (ec) return std::nullopt;
      list.crcs.emplace_back(relative.parent_path().generic_string(), relative.filename().string(),
                             static_cast<std::int64_t>(*crc), length);
    }
  }
  for (const auto& f : list.crcs) list.size += f.size;
  return Cipher().GetFileEncodingProc(Utile_Class_Files::PatchDataToJson(list));
}

/// True when the certificate file reads and is valid for at least another day.
bool CertificateUsable(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (cert == nullptr) return false;
  const time_t tomorrow = std::time(nullptr) + 24 * 3600;
  time_t at = tomorrow;
  const bool ok = X509_cmp_time(X509_get0_notAfter(cert), &at) > 0;
  X509_free(cert);
  return ok;
}

/// Tables of the resource folder, the same packed files the client reads.
struct TableHolder {
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<Utile_Class_Files> files;
};

}  // namespace

struct GameServer::Http {
  std::unique_ptr<HttpFrame> server;
  TableHolder tables;
  // The accept loop's start and end, told by the listening thread: the library makes its task
  // queue once it counts as running (a stop from then on ends the loop), and Listen returns at
  // the end.
  std::mutex listenMutex;
  std::condition_variable listenCv;
  bool listening = false;
  bool ended = false;
  void Tell(bool Http::*flag) {
    {
      std::lock_guard lock(listenMutex);
      this->*flag = true;
    }
    listenCv.notify_all();
  }
  /// Blocks until the loop runs or has ended; true while it runs.
  bool WaitListening() {
    std::unique_lock lock(listenMutex);
    listenCv.wait(lock, [this] { return listening || ended; });
    return listening && !ended;
  }
};

std::unique_ptr<GameServer> GameServer::Create(const ServerOptions& options, std::string* error) {
  std::unique_ptr<GameServer> out(new GameServer());
  out->m_options = options;
  out->m_fault = options.fault;
  out->m_http = std::make_unique<Http>();

  std::string dbError;
  std::unique_ptr<PlayerStore> store = PlayerStore::Open(options.db, &dbError);
  if (!store) {
    if (error) *error = "cannot open the database " + options.db + ": " + dbError;
    return nullptr;
  }

  std::unique_ptr<ToolData> tables;
  if (!options.tables.empty()) {
    const std::filesystem::path scratch =
        std::filesystem::path(options.db).parent_path() / (std::filesystem::path(options.db).filename().string() + ".data");
    out->m_http->tables.assets = std::make_unique<engine::Assets>(engine::AssetsConfig{scratch, options.tables});
    out->m_http->tables.files =
        std::make_unique<Utile_Class_Files>(scratch.string(), BuildSettings::Builtin(), out->m_http->tables.assets.get());
    tables = std::make_unique<ToolData>();
    tables->SetSource(MakeTableSource(*out->m_http->tables.files));
    tables->SetContext(MakeTableContext(*out->m_http->tables.files, EMarketType::Google));
    tables->SetLanguage("en");
    const TableLoadReport report = tables->LoadDefaultTables(-1);
    if (!report.IsClean() || tables->StageInfo.DIC_Idx.empty()) {
      if (error) *error = "the tables under " + options.tables + " do not load";
      return nullptr;
    }
  }

  // Certificate made at first start, next to the database unless given.
  const std::filesystem::path dbDir = std::filesystem::absolute(options.db).parent_path();
  out->m_certPath = options.cert.empty() ? (dbDir / "bunker-server.crt").string() : options.cert;
  out->m_keyPath = options.key.empty() ? (dbDir / "bunker-server.key").string() : options.key;
  // Made at first start, and again when the one there no longer loads or is about to expire
  // (a server that starts with an expired certificate would fail every handshake).
  if (!std::filesystem::exists(out->m_keyPath) || !CertificateUsable(out->m_certPath)) {
    const std::filesystem::path certPath(out->m_certPath);
    const std::optional<engine::net::CertificateFiles> made =
        engine::net::MakeSelfSignedCertificate(certPath.parent_path(), certPath.stem().string(),
                                               "DNS:localhost,IP:127.0.0.1", 365);
    if (!made) {
      if (error) *error = "cannot make a certificate in " + certPath.parent_path().string();
      return nullptr;
    }
    out->m_certPath = made->certificate.string();
    out->m_keyPath = made->private_key.string();
    engine::Log::Info("[Server] made a certificate: {}", out->m_certPath);
  }

  SignInTrust signIn;
  signIn.issuer = std::string(engine::services::kStandInTokenIssuer);
  signIn.audience = options.signin_audience.empty() ? BuildSettings::Builtin().signinClientId : options.signin_audience;
  signIn.reviewerCode = options.reviewer_code;
  if (!options.signin_key.empty()) {
    const engine::ReadResult read = engine::ReadWholeFile(options.signin_key, 16 * 1024);
    if (read.bytes) signIn.key = engine::services::SignInKey::FromPem(*read.bytes);
    if (signIn.key) signIn.key = signIn.key->PublicKey();  // the server never signs
    if (!signIn.key) {
      if (error) *error = "the sign-in key " + options.signin_key + " does not read as an Ed25519 public key";
      return nullptr;
    }
  }
  std::string eventError;
  std::optional<EventTable> events = ReadEventTable(options.tables, &eventError);
  if (!events) {
    if (error) *error = "the events do not read: " + eventError;
    return nullptr;
  }
  std::string grantsError;
  std::optional<NewAccountGrants> grants = ReadNewAccountGrants(options.new_account, tables.get(), &grantsError);
  if (!grants) {
    if (error) *error = "the new account's grants do not read: " + grantsError;
    return nullptr;
  }
  out->m_rules = std::make_unique<GameRules>(std::move(store), std::move(tables), std::move(signIn), options.config);
  out->m_rules->SetEvents(std::move(*events));
  out->m_rules->SetNewAccount(std::move(*grants));
  if (options.clock) out->m_rules->SetClock(options.clock);
  return out;
}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start() {
  if (m_http->server) return false;
  {
    std::lock_guard lock(m_waitMutex);
    m_stopping = false;
  }
  HttpFrameOptions frameOptions;
  frameOptions.cert_path = m_certPath;
  frameOptions.key_path = m_keyPath;
  frameOptions.keep_alive_seconds = m_options.keep_alive_seconds;
  frameOptions.head_deadline_ms = m_options.head_deadline_ms;
  frameOptions.max_body = kMaxPayload;
  std::unique_ptr<HttpFrame> frame = HttpFrame::Create(frameOptions);
  if (!frame) return false;
  HttpFrame* rawFrame = frame.get();
  // The form is read here rather than by the library, whose own form reader stops at 8 kB
  // whatever the body limit: the limit the server states is the one it keeps.
  auto handler = [this, rawFrame](const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) {
    const std::optional<std::string> body = HttpFrame::ReadBody(reader, kMaxPayload);
    rawFrame->RequestIn(req);
    if (!body) {
      res.status = 413;
      res.set_content("request too large", "text/plain");
      return;
    }
    httplib::Params params;
    httplib::detail::parse_query_text(*body, params);
    std::string api = req.matches.size() > 1 ? req.matches[1].str() : std::string();
    api += ".php";
    std::vector<std::string> q;
    bool other = false;
    for (const auto& [k, v] : params) {
      if (k == "q")
        q.push_back(v);
      else
        other = true;
    }
    if (other) q.push_back({});  // a form with anything but "q" is refused like a duplicate
    const ServerAnswer answer = Handle(api, q);
    res.status = answer.status;
    res.set_content(answer.body, answer.content_type.c_str());
  };
  httplib::SSLServer& server = frame->Server();
  server.Post(R"(/([A-Za-z0-9_]+)\.php)", handler);
  // A post without a body has no "q".
  server.Post(R"(/([A-Za-z0-9_]+)\.php)", [this, rawFrame](const httplib::Request& req, httplib::Response& res) {
    rawFrame->RequestIn(req);
    const ServerAnswer answer = Handle(req.matches.size() > 1 ? req.matches[1].str() + ".php" : std::string(), {});
    res.status = answer.status;
    res.set_content(answer.body, answer.content_type.c_str());
  });
  server.Get(R"(/patch/(.+))", [this, rawFrame](const httplib::Request& req, httplib::Response& res) {
    rawFrame->RequestIn(req);
    const ServerAnswer answer = HandlePatch(req.matches.size() > 1 ? req.matches[1].str() : std::string());
    res.status = answer.status;
    res.set_content(answer.body, answer.content_type.c_str());
  });
  m_affiliate.Register(server, [this] { return "https://127.0.0.1:" + std::to_string(m_port); });
  const int port = frame->Bind(m_options.host, m_options.port);
  if (port <= 0) {
    engine::Log::Error("[Server] cannot bind {}:{}", m_options.host, m_options.port);
    return false;
  }
  m_port = port;
  // The patch server is this one unless the configuration names another.
  if (m_options.config.count("GOOGLE_CDN_URL") == 0)
    m_rules->SetConfigValue("GOOGLE_CDN_URL", "https://127.0.0.1:" + std::to_string(port) + "/patch/");
  Http* http = m_http.get();
  {
    std::lock_guard lock(http->listenMutex);
    http->listening = false;
    http->ended = false;
  }
  server.new_task_queue = [pool = server.new_task_queue, http] {
    http->Tell(&Http::listening);
    return pool();
  };
  m_http->server = std::move(frame);
  m_thread = std::thread([rawFrame, http] {
    rawFrame->Listen();
    http->Tell(&Http::ended);
  });
  return http->WaitListening();
}

void GameServer::Stop() {
  {
    std::lock_guard lock(m_waitMutex);
    m_stopping = true;
  }
  m_waitCv.notify_all();
  if (m_http && m_http->server) {
    // A stop before the loop runs would be lost and the loop never end.
    if (m_thread.joinable()) m_http->WaitListening();
    m_http->server->Stop();
  }
  if (m_thread.joinable()) m_thread.join();
  if (m_http) m_http->server.reset();
}

std::int64_t GameServer::DeadlineClosures() const {
  return m_http && m_http->server ? m_http->server->DeadlineClosures() : 0;
}

void GameServer::SetFault(const ServerFault& fault) {
  std::lock_guard lock(m_faultMutex);
  m_fault = fault;
}

std::optional<ServerFault> GameServer::TakeFault(const std::string& mode) {
  std::lock_guard lock(m_faultMutex);
  if (m_fault.kind == ServerFaultKind::None || m_fault.count == 0) return std::nullopt;
  // During a server check the configuration still answers: the client reads the window there.
  if (m_fault.kind == ServerFaultKind::ServerCheck && mode == "conf") return std::nullopt;
  const ServerFault taken = m_fault;
  if (m_fault.count > 0 && --m_fault.count == 0) m_fault.kind = ServerFaultKind::None;
  return taken;
}

void GameServer::Wait(std::int64_t ms) {
  std::unique_lock lock(m_waitMutex);
  m_waitCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

ServerAnswer GameServer::HandlePatch(const std::string& name) {
  const ServerAnswer missing{404, "not found", "text/plain"};
  if (name == Utile_Class_Files::GetPatchFileName()) {
    const std::optional<std::string> body = PatchListBody(m_options.patches);
    if (!body) return ServerAnswer{500, "the patch list cannot be made", "text/plain"};
    return ServerAnswer{200, *body, "text/plain"};
  }
  if (m_options.patches.empty()) return missing;
  // Only plain names below the patch folder are served.
  const std::size_t slash = name.rfind('/');
  const std::optional<std::filesystem::path> relative =
      slash == std::string::npos ? PatchRelativePath("", name)
                                 : PatchRelativePath(name.substr(0, slash), name.substr(slash + 1));
  if (!relative) return missing;
  const std::filesystem::path file = std::filesystem::path(m_options.patches) / *relative;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return missing;
  std::ifstream in(file, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ServerAnswer{500, "unreadable", "text/plain"};
  return ServerAnswer{200, std::move(body), "application/octet-stream"};
}

ServerAnswer GameServer::Handle(const std::string& api, const std::vector<std::string>& q) {
  ++m_requests;
  const auto start = std::chrono::steady_clock::now();
  RequestFacts facts;
  const ServerAnswer answer = Answer(api, q, facts);
  const auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  // One line per request; what the client wrote reaches it only escaped and cut short, and
  // nothing secret (keys, tokens, the record) is in it.
  engine::Log::Info("[Server] player {} {} {}: status {} retcd {} in {}.{:03} ms", facts.player, LogText(api),
                    LogText(facts.mode), answer.status, facts.retcd, us / 1000, us % 1000);
  return answer;
}

ServerAnswer GameServer::Answer(const std::string& api, const std::vector<std::string>& q, RequestFacts& facts) {
  ServerAnswer bad{400, "bad request", "text/plain"};
  if (q.size() != 1 || q[0].empty()) return bad;

  // "q": Base64 of the AES-enciphered JSON record (key slot 0).
  const std::optional<engine::crypto::Bytes> raw = engine::crypto::Base64::Decode(q[0]);
  if (!raw) return bad;
  const std::optional<engine::crypto::Bytes> plain = Cipher().DecryptByte(*raw, 0);
  if (!plain) return bad;
  nlohmann::json record = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
  if (record.is_discarded() || !record.is_object()) return bad;
  const std::string mode = record.contains("mode") && record["mode"].is_string() ? record["mode"].get<std::string>() : "";
  facts.mode = mode;

  if (const std::optional<ServerFault> fault = TakeFault(mode)) {
    switch (fault->kind) {
      case ServerFaultKind::Delay:
        Wait(fault->delay_ms);
        break;  // then answer normally, too late for the client
      case ServerFaultKind::HttpError:
        return ServerAnswer{fault->http_status, "server error", "text/plain"};
      case ServerFaultKind::NotMsgPack:
        return ServerAnswer{200, "\xc1<html>not an answer</html>", "text/html"};
      case ServerFaultKind::Ban:
        return ServerAnswer{200, Envelope(fault->value, RuleAnswer{}, m_rules->Now()), "application/x-msgpack"};
      case ServerFaultKind::Retcd:
        facts.retcd = fault->value;
        return ServerAnswer{200, Envelope(0, RuleAnswer{fault->value, {}, {}}, m_rules->Now()), "application/x-msgpack"};
      case ServerFaultKind::ServerCheck:
        return ServerAnswer{200, Envelope(1, RuleAnswer{}, m_rules->Now()), "application/x-msgpack"};
      case ServerFaultKind::None:
        break;
    }
  }
  const RuleAnswer answer = m_rules->Dispatch(api, record, &facts.player);
  facts.retcd = answer.retcd;
  return ServerAnswer{200, Envelope(0, answer, m_rules->Now()), "application/x-msgpack"};
}

}  // namespace bunker_server
