#pragma once
// A stand-in server on a free loopback port with a fresh database, and a client that speaks
// the game's wire format: the record as JSON, enciphered with key slot 0, Base64 in the form
// field "q" of an HTTPS POST that checks the server's own certificate; the answer decoded with
// the game's MessagePack reader.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/atomic_file.h"
#include "engine/services/sign_in_token.h"
#include "engine/services/sign_in_token_source.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "user/util/build_settings.h"
#include "user/util/msgpack_reader.h"
#include "user/util/utile_class_files.h"

namespace server_test {

/// A decoded answer.
struct Reply {
  int status = 0;            ///< HTTP status; -1 when the transfer failed (time-out, refused)
  std::string body;
  bool decoded = false;      ///< the body is one MessagePack map
  std::unique_ptr<MsgPackDocument> doc = std::make_unique<MsgPackDocument>();
  MsgPackNode Root() const { return doc->Root(); }
  MsgPackNode Data() const { return Root().FindObject("data"); }
  int64_t Retcd() const { return Root().FindObject("retcd").AsInteger(); }
  int64_t Ban() const { return Root().FindObject("ban").AsInteger(); }
  /// data[0] read as an integer: the request-specific outcome.
  int64_t Code() const { return Data().Item(0).AsInteger(); }
};

/// A value as text, maps with their keys, so that two states compare whole.
inline std::string Dump(const MsgPackNode& n) {
  switch (n.GetType()) {
    case MsgPackType::Array:
    case MsgPackType::Map: {
      std::string out = n.GetType() == MsgPackType::Map ? "{" : "[";
      for (std::size_t i = 0; i < n.Length(); ++i) {
        const MsgPackNode c = n.Item(i);
        if (!c.name().empty()) out += std::string(c.name()) + ":";
        out += Dump(c) + ",";
      }
      return out + (n.GetType() == MsgPackType::Map ? "}" : "]");
    }
    case MsgPackType::String: return "\"" + n.AsString() + "\"";
    default: return std::to_string(n.AsInteger());
  }
}

/// A fresh directory per fixture.
inline std::filesystem::path FreshDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bunker_server_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class ServerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = FreshDir("t");
    StartServer();
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  virtual bunker_server::ServerOptions Options() const {
    bunker_server::ServerOptions o;
    o.db = (dir_ / "players.db").string();
    o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
    o.keep_alive_seconds = 1;
    // The server trusts the fixture's provider key, as it trusts bunker-issuer's in the game.
    o.signin_key = (dir_ / "issuer-public.pem").string();
    if (!std::filesystem::exists(o.signin_key)) engine::AtomicFile::Write(o.signin_key, ProviderKey().PublicPem());
    return o;
  }

public:
  /// The key of the provider the fixture plays.
  static const engine::services::SignInKey& ProviderKey() {
    static const engine::services::SignInKey key = *engine::services::SignInKey::Generate();
    return key;
  }
  /// A token as the provider issues it now for the game, signed by `key` (default the provider's);
  /// `edit` changes the claims before signing.
  static std::string ProviderToken(engine::services::PlatformAccount account, const std::string& id,
                                   const std::function<void(engine::services::SignInClaims&)>& edit = {},
                                   const engine::services::SignInKey* key = nullptr) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    engine::services::SignInClaims claims{account, id, BuildSettings::Builtin().signinClientId,
                                          std::string(engine::services::kStandInTokenIssuer), now,
                                          now + engine::services::kStandInTokenLifetime};
    if (edit) edit(claims);
    return engine::services::IssueSignInToken(claims, key != nullptr ? *key : ProviderKey());
  }

protected:
  void StartServer() {
    std::string error;
    server_ = bunker_server::GameServer::Create(Options(), &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
  }
  void RestartServer() {
    server_->Stop();
    server_.reset();
    StartServer();
  }

  /// The enciphered form value of a record.
  static std::string Encipher(const nlohmann::json& record) {
    static const Utile_Class_Files cipher({}, BuildSettings::Builtin(), nullptr);
    return cipher.EncryptByte(record.dump(), 0);
  }
  /// A record as the client writes it.
  static nlohmann::json Record(const std::string& mode, const std::string& skey, nlohmann::json data) {
    return nlohmann::json{{"mode", mode}, {"skey", skey}, {"data", std::move(data)}, {"os", 2},
                          {"os_ver", "0.0"},  {"ver", "0.1.0"}};
  }
  /// POSTs form `params` to /<api> over TLS with the server's certificate trusted.
  Reply PostForm(const std::string& api, const httplib::Params& params, int readTimeoutMs = 10000) {
    httplib::SSLClient client("127.0.0.1", server_->Port());
    client.set_ca_cert_path(server_->CertificatePath().c_str());
    client.enable_server_certificate_verification(true);
    client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
    client.set_keep_alive(false);
    Reply reply;
    auto res = client.Post(("/" + api).c_str(), params);
    if (!res) {
      reply.status = -1;
      return reply;
    }
    reply.status = res->status;
    reply.body = res->body;
    reply.decoded = reply.doc->DecodeFromBytes(reply.body) && reply.Root().GetType() == MsgPackType::Map;
    return reply;
  }
  Reply Send(const std::string& api, const std::string& mode, nlohmann::json data, int readTimeoutMs = 10000) {
    return PostForm(api, {{"q", Encipher(Record(mode, skey_, std::move(data)))}}, readTimeoutMs);
  }
  /// Guest sign-in with a per-install id; keeps the user number and session key.
  Reply GuestSignIn(const std::string& installId = "guest-install-0123456789abcdef") {
    Reply r = Send("user.php", "userauth", {installId, "udid", "0", "KR", "2", "en", "", "1"});
    if (r.decoded && r.Retcd() == 0) {
      user_ = r.Data().Item(0).AsInteger();
      csid_ = r.Data().Item(1).AsString();
      skey_ = r.Data().Item(2).AsString();
    }
    return r;
  }
  std::string User() const { return std::to_string(user_); }
  /// The count of item `idx` in a full user read.
  int64_t ItemCount(int64_t idx) {
    Reply r = Send("user.php", "playinfo", {User()});
    for (const MsgPackNode& item : r.Data().Item(10).AsArray())
      if (item.Item(0).AsInteger() == idx) return item.Item(2).AsInteger();
    return 0;
  }

  std::filesystem::path dir_;
  std::unique_ptr<bunker_server::GameServer> server_;
  int64_t user_ = 0;
  std::string csid_;
  std::string skey_;
};

/// A server on a clock the test moves, and the player's items read and given in its store.
class ClockedServerFixture : public ServerFixture {
protected:
  explicit ClockedServerFixture(std::int64_t start) : clock_(start) {}
  bunker_server::ServerOptions Options() const override {
    bunker_server::ServerOptions o = ServerFixture::Options();
    o.clock = [this] { return clock_.load(); };
    return o;
  }
  void Give(std::int64_t idx, std::int64_t cnt) {
    bunker_server::PlayerStore& store = server_->Rules().Store();
    ASSERT_TRUE(store.Write([&] { return store.AddItem(user_, idx, cnt); }));
  }
  std::int64_t Held(std::int64_t idx) { return server_->Rules().Store().ItemCount(user_, idx); }

  std::atomic<std::int64_t> clock_;
};

}  // namespace server_test
