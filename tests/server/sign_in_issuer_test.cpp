// The stand-in sign-in provider as the game meets it: its own program holds the signing key in
// its folder (never the client's build settings), the sign-in stand-in fetches tokens from it
// over HTTPS, and the game server takes them with the provider's public key alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/net/curl_global.h"
#include "engine/services/sign_in_stand_in.h"
#include "server/issuer/sign_in_issuer.h"
#include "server_fixture.h"

namespace detail {
extern const char* const kEmbeddedBuildSettings;
}

namespace {

using engine::services::PlatformAccount;
using server_test::Reply;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Issuer : public server_test::ServerFixture {
protected:
  bunker_server::ServerOptions Options() const override {
    bunker_server::ServerOptions o = ServerFixture::Options();
    o.signin_key = (dir_ / "issuer" / bunker_server::SignInIssuer::kPublicKeyFile).string();
    return o;
  }
  void SetUp() override {
    dir_ = server_test::FreshDir("issuer");
    StartIssuer();
    StartServer();
  }
  bunker_server::IssuerOptions IssuerOptions() const {
    bunker_server::IssuerOptions o;
    o.folder = (dir_ / "issuer").string();
    o.keep_alive_seconds = 1;
    return o;
  }
  void StartIssuer() {
    std::string error;
    issuer_ = bunker_server::SignInIssuer::Create(IssuerOptions(), &error);
    ASSERT_NE(issuer_, nullptr) << error;
    ASSERT_TRUE(issuer_->Start());
  }
  void TearDown() override {
    issuer_.reset();
    ServerFixture::TearDown();
  }
  Reply GoogleSignIn(const std::string& id, const std::string& token) {
    return Send("user.php", "userauth", {id, "udid", "4", "KR", "2", "en", "", "1", token});
  }

  std::unique_ptr<bunker_server::SignInIssuer> issuer_;
};

TEST(ClientSettings, HoldNoSigningSecretOrKey) {
  // What the client is built with: the embedded settings and the committed file they come from.
  const std::string files[] = {detail::kEmbeddedBuildSettings,
                               FileText(std::filesystem::path(BUNKER_SOURCE_DIR) / "settings/build_settings.json")};
  for (const std::string& text : files) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(json.is_object());
    for (const auto& [key, value] : json.items()) {
      EXPECT_EQ(key.find("secret"), std::string::npos) << key;
      EXPECT_EQ(key.find("private"), std::string::npos) << key;
      if (value.is_string()) {
        EXPECT_EQ(value.get<std::string>().find("PRIVATE KEY"), std::string::npos) << key;
      }
    }
    EXPECT_EQ(text.find("dev-signin-secret"), std::string::npos);
  }
  EXPECT_FALSE(BuildSettings::Builtin().signinClientId.empty()) << "the audience tokens are made for";
}

TEST_F(Issuer, TheStandInFetchesATokenThatSignsInAndTheKeyStaysInTheIssuersFolder) {
  const engine::net::CurlGlobal curl;
  auto tokens = std::make_shared<engine::services::IssuerSignInTokens>(
      "https://127.0.0.1:" + std::to_string(issuer_->Port()), issuer_->CertificatePath());
  engine::services::SignInStandIn google(PlatformAccount::Google, tokens);
  google.script.delay = 0;
  std::optional<engine::services::SignInStatus> status;
  engine::services::SignInUser user;
  engine::services::SignInRequest request;
  request.client_id = BuildSettings::Builtin().signinClientId;
  google.SignIn(request, [&](engine::services::SignInStatus s, const engine::services::SignInUser& u) {
    status = s;
    user = u;
  });
  // The transfer runs on loopback; each step polls it without waiting.
  for (int i = 0; i < 200000 && !status; ++i) {
    google.Step(0);
    std::this_thread::yield();
  }
  ASSERT_EQ(status, engine::services::SignInStatus::Success);
  ASSERT_FALSE(user.id_token.empty());
  Reply signedIn = GoogleSignIn(user.user_id, user.id_token);
  ASSERT_EQ(signedIn.Retcd(), 0);
  const int64_t player = signedIn.Data().Item(0).AsInteger();

  // The private key is the owner's alone and lives only in the issuer's folder.
  const std::filesystem::path key = dir_ / "issuer" / bunker_server::SignInIssuer::kPrivateKeyFile;
  struct stat st {};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(FileText(key).find("PRIVATE KEY"), std::string::npos);
  EXPECT_EQ(FileText(dir_ / "issuer" / bunker_server::SignInIssuer::kPublicKeyFile).find("PRIVATE"), std::string::npos);

  // A restarted issuer signs with the same key: the player signs in again to the same account.
  issuer_.reset();
  StartIssuer();
  Reply again = GoogleSignIn("ignored", issuer_->Issue("Google", user.user_id, BuildSettings::Builtin().signinClientId));
  ASSERT_EQ(again.Retcd(), 0);
  EXPECT_EQ(again.Data().Item(0).AsInteger(), player);
  // Tokens for another application, or of a provider it does not know, are not the server's.
  EXPECT_NE(GoogleSignIn("x", issuer_->Issue("Google", user.user_id, "another-app")).Retcd(), 0);
  EXPECT_TRUE(issuer_->Issue("Facebook", user.user_id, "app").empty());
  EXPECT_TRUE(issuer_->Issue("Google", "", "app").empty());
}

TEST_F(Issuer, ADamagedKeyIsRefusedAndLeftAsItIs) {
  issuer_.reset();
  const std::filesystem::path key = dir_ / "issuer" / bunker_server::SignInIssuer::kPrivateKeyFile;
  {
    std::ofstream out(key, std::ios::binary | std::ios::trunc);
    out << "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n";
  }
  const std::string damaged = FileText(key);
  std::string error;
  EXPECT_EQ(bunker_server::SignInIssuer::Create(IssuerOptions(), &error), nullptr);
  EXPECT_NE(error.find(key.string()), std::string::npos) << error;
  EXPECT_EQ(FileText(key), damaged);
  // A server given no key to check with takes guests only.
  server_->Stop();
  server_.reset();
  bunker_server::ServerOptions o = ServerFixture::Options();
  o.signin_key.clear();
  server_ = bunker_server::GameServer::Create(o, &error);
  ASSERT_NE(server_, nullptr) << error;
  ASSERT_TRUE(server_->Start());
  EXPECT_NE(GoogleSignIn("google-1", ProviderToken(PlatformAccount::Google, "google-1")).Retcd(), 0);
  EXPECT_EQ(GuestSignIn().Retcd(), 0);
}

}  // namespace
