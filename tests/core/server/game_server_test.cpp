// The stand-in server over real HTTPS: every request answered in the envelope and its data
// positions, sign-in proven by id tokens, the stage rules from the server's own tables, state
// kept across a restart, and each fault switch followed by a normal answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>
#include <thread>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>
#include <functional>

#include "engine/services/sign_in_token.h"

#include "engine/net/self_signed_certificate.h"
#include "server/game_rules.h"
#include "user/user_info.h"
#include "tests/server/server_fixture.h"

namespace {

using server_test::Reply;
using server_test::ServerFixture;

constexpr int64_t kEnergy = 5;
// The first normal stage of the shipped tables: costs 5 energy, chests at 0, 0.5 and 0.8 of
// the bunker's health, and a clear gives Item|2|60.
constexpr const char* kFirstStage = "1001";
constexpr const char* kNormal = "1";

std::string Token(engine::services::PlatformAccount account, const std::string& id,
                  const std::function<void(engine::services::SignInClaims&)>& edit = {},
                  const engine::services::SignInKey* key = nullptr) {
  return ServerFixture::ProviderToken(account, id, edit, key);
}

const engine::services::SignInKey& ForgersKey() {
  static const engine::services::SignInKey key = *engine::services::SignInKey::Generate();
  return key;
}

/// A token of the form the client once made itself: an HMAC keyed by the secret that stood in
/// the client's own build settings.
std::string OldSecretToken(const std::string& user, const std::string& audience, std::int64_t issued) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto hex = [](const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    return out;
  };
  const std::string body = "v1.Google." + hex(user) + "." + hex(audience) + "." + std::to_string(issued);
  const std::string secret = "dev-signin-secret-change-in-release";
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(body.data()),
       body.size(), mac, &size);
  return body + "." + hex(std::string(reinterpret_cast<const char*>(mac), size));
}

nlohmann::json EndData(const std::string& user, const std::string& key, int stars, int rate, bool ads = false,
                       const std::string& rewards = "Item|2|60") {
  return {user, kNormal, kFirstStage, key, std::to_string(stars), rewards, ads ? "1" : "0",
          nlohmann::json::array({"3", "95", std::to_string(rate)}), nlohmann::json::array()};
}

class GameServer : public ServerFixture {};

TEST_F(GameServer, AnswersInTheEnvelopeWithServerTimeAndConfigurationMap) {
  Reply r = Send("user.php", "conf", nlohmann::json::array());
  ASSERT_EQ(r.status, 200);
  ASSERT_TRUE(r.decoded);
  for (const char* key : {"ban", "retcd", "sdata", "data", "items", "sync"})
    EXPECT_TRUE(r.Root().FindObject(key).Exists()) << key;
  EXPECT_EQ(r.Ban(), 0);
  EXPECT_EQ(r.Retcd(), 0);
  EXPECT_GT(r.Root().FindObject("sdata").Item(0).AsInteger(), int64_t{1700000000000});
  ASSERT_EQ(r.Data().GetType(), MsgPackType::Map);
  EXPECT_EQ(r.Data().FindObject("DAILY_RESET_HOUR").AsString(), "0");
  EXPECT_TRUE(r.Data().FindObject("SERVER_CHECK_STIME").Exists());
}

TEST_F(GameServer, GuestSignInIssuesUserCodeAndKeyThenFullUserReadHasItsThirteenPositions) {
  Reply auth = GuestSignIn();
  ASSERT_TRUE(auth.decoded);
  ASSERT_EQ(auth.Retcd(), 0);
  EXPECT_GT(user_, 0);
  EXPECT_FALSE(csid_.empty());
  EXPECT_EQ(skey_.size(), 32u);

  Reply info = Send("user.php", "playinfo", {User()});
  ASSERT_EQ(info.Retcd(), 0);
  ASSERT_EQ(info.Data().Length(), 13u);
  const MsgPackNode user = info.Data().Item(0);
  for (const char* key : {"lvl", "nickname", "profile_icon", "profile_frame", "iap_count"})
    EXPECT_TRUE(user.FindObject(key).Exists()) << key;
  EXPECT_EQ(user.FindObject("lvl").AsInteger(), 1);
  // Equipment levels come by name, every other group as a list.
  for (size_t i = 1; i < 13; ++i)
    EXPECT_EQ(info.Data().Item(i).GetType(), i == 6 ? MsgPackType::Map : MsgPackType::Array) << i;
  EXPECT_EQ(ItemCount(kEnergy), bunker_server::kStartingEnergy);
  // The client's own readers take the whole answer without a failure.
  UserInfo reader;
  EXPECT_EQ(reader.READ_RES_USER_INFO_ALL(info.Data()), 0);
  EXPECT_EQ(reader.GetItemCnt(kEnergy), bunker_server::kStartingEnergy);
  EXPECT_EQ(reader.Bunker.LV, 1);
  EXPECT_EQ(reader.DeckIdx, 0);

  // The same install signs in to the same player, with a fresh key; the old key is dead.
  const int64_t first = user_;
  const std::string oldKey = skey_;
  GuestSignIn();
  EXPECT_EQ(user_, first);
  EXPECT_NE(skey_, oldKey);
  skey_ = oldKey;
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Retcd(), bunker_server::retcd::kErrorNoUser);
}

TEST_F(GameServer, RequestsNeedTheSessionKeyOfTheUserTheyName) {
  GuestSignIn("install-of-player-a-0000000000");
  const std::string a = User();
  GuestSignIn("install-of-player-b-0000000000");
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Retcd(), 0);
  EXPECT_EQ(Send("user.php", "playinfo", {a}).Retcd(), bunker_server::retcd::kErrorNoUser) << "b's key, a's number";
  skey_.clear();
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Retcd(), bunker_server::retcd::kErrorNoUser);
  GuestSignIn("install-of-player-b-0000000000");
  EXPECT_EQ(Send("user.php", "nosuchmode", {User()}).Retcd(), bunker_server::retcd::kErrorApi);
  EXPECT_EQ(Send("nosuch.php", "playinfo", {User()}).Retcd(), bunker_server::retcd::kErrorApi);
}

TEST_F(GameServer, ProviderSignInTakesTheAccountFromAValidTokenAndRefusesOthers) {
  using engine::services::PlatformAccount;
  auto signIn = [&](const std::string& kind, const std::string& id, const std::string& token) {
    return Send("user.php", "userauth", {id, "udid", kind, "KR", "2", "en", "", "1", token});
  };
  Reply ok = signIn("4", "google-777", Token(PlatformAccount::Google, "google-777"));
  ASSERT_EQ(ok.Retcd(), 0);
  const int64_t owner = ok.Data().Item(0).AsInteger();

  // Naming someone else's id with one's own token signs in as oneself, never as them.
  Reply other = signIn("4", "google-777", Token(PlatformAccount::Google, "google-888"));
  ASSERT_EQ(other.Retcd(), 0);
  EXPECT_NE(other.Data().Item(0).AsInteger(), owner);
  Reply again = signIn("4", "whatever", Token(PlatformAccount::Google, "google-777"));
  EXPECT_EQ(again.Data().Item(0).AsInteger(), owner);

  struct Case {
    const char* what;
    std::string kind, token;
  };
  const Case refused[] = {
      {"missing token", "4", ""},
      {"forged signature", "4", Token(PlatformAccount::Google, "google-777", {}, &ForgersKey())},
      {"forged with the client's old secret", "4", OldSecretToken("google-777", "evil", 0)},
      {"audience evil, issued in 1970", "4",
       Token(PlatformAccount::Google, "google-777",
             [](engine::services::SignInClaims& c) {
               c.audience = "evil";
               c.issued_at = 0;
               c.expires_at = 3600;
             })},
      {"made for another application", "4",
       Token(PlatformAccount::Google, "google-777", [](engine::services::SignInClaims& c) { c.audience = "other-app"; })},
      {"expired", "4", Token(PlatformAccount::Google, "google-777", [](engine::services::SignInClaims& c) {
         c.issued_at -= 7200;
         c.expires_at -= 7200;
       })},
      {"token of the other provider", "4", Token(PlatformAccount::Apple, "google-777")},
      {"garbage", "5", "v1.x.y"},
      {"kind without tokens", "1", Token(PlatformAccount::Google, "google-777")},
  };
  for (const Case& c : refused)
    EXPECT_EQ(signIn(c.kind, "google-777", c.token).Retcd(), bunker_server::retcd::kErrorParam) << c.what;
  EXPECT_EQ(Send("user.php", "userauth", {"short", "udid", "0", "KR", "2", "en", "", "1"}).Retcd(),
            bunker_server::retcd::kErrorParam)
      << "a guest id too short to be an install's random id";
}

TEST_F(GameServer, AccountLinkNeedsATokenAndRefusesAnAccountOfAnotherPlayer) {
  using engine::services::PlatformAccount;
  ASSERT_EQ(Send("user.php", "userauth",
                 {"apple-1", "udid", "5", "KR", "1", "en", "", "1", Token(PlatformAccount::Apple, "apple-1")})
                .Retcd(),
            0);
  GuestSignIn();
  auto link = [&](const std::string& token) {
    return Send("user.php", "checklink", {User(), "apple-1", "uuid", "5", token});
  };
  EXPECT_EQ(link("").Retcd(), bunker_server::retcd::kErrorParam);
  EXPECT_EQ(link(Token(PlatformAccount::Apple, "apple-1", {}, &ForgersKey())).Retcd(), bunker_server::retcd::kErrorParam);
  EXPECT_EQ(link(Token(PlatformAccount::Apple, "apple-1")).Code(), 2) << "belongs to the first player";
  EXPECT_EQ(link(Token(PlatformAccount::Apple, "apple-2")).Code(), 1);
  // The linked account now signs in to the guest's player.
  const int64_t guest = user_;
  Reply viaApple = Send("user.php", "userauth",
                        {"apple-2", "udid", "5", "KR", "1", "en", "", "1", Token(PlatformAccount::Apple, "apple-2")});
  EXPECT_EQ(viaApple.Data().Item(0).AsInteger(), guest);
}

TEST_F(GameServer, AccountDeletionChecksTheCodeAndEndsTheSession) {
  GuestSignIn();
  EXPECT_EQ(Send("user.php", "deleteaccount", {User(), "WRONGCODE"}).Code(), 3);
  EXPECT_EQ(Send("user.php", "deleteaccount", {User(), csid_}).Code(), 1);
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Retcd(), bunker_server::retcd::kErrorNoUser);
  const int64_t gone = user_;
  GuestSignIn();
  EXPECT_NE(user_, gone) << "the install starts a new player";
}

TEST_F(GameServer, LevelUpAnswersLevelAndExperience) {
  GuestSignIn();
  Reply r = Send("user.php", "levelup", {User()});
  ASSERT_EQ(r.Retcd(), 0);
  EXPECT_EQ(r.Data().Item(0).AsInteger(), 1);
  EXPECT_EQ(r.Data().Item(1).AsInteger(), 0);
}

TEST_F(GameServer, LevelUpPaysLevelsFromTheTableAtTheirRequirementAndGrantsTheirRewards) {
  GuestSignIn();
  // The shipped level table asks 100 for level 1 and 150 for level 2: 250 reaches level 3
  // exactly, with nothing left over.
  ASSERT_TRUE(server_->Rules().Store().Write([&] { return server_->Rules().Store().AddItem(std::stoll(User()), 1, 250); }));
  Reply r = Send("user.php", "levelup", {User()});
  ASSERT_EQ(r.Retcd(), 0);
  EXPECT_EQ(r.Data().Item(0).AsInteger(), 3);
  EXPECT_EQ(r.Data().Item(1).AsInteger(), 0);
  // The rewards of levels 2 and 3 (gems 22 and 23, energy 10 each) come as granted items.
  const MsgPackNode items = r.Root().FindObject("items");
  ASSERT_EQ(items.Length(), 4u);
  EXPECT_EQ(items.Item(0).Item(0).AsInteger(), 3);
  EXPECT_EQ(items.Item(0).Item(1).AsInteger(), 22);
  // Kept: a second confirmation gains nothing more.
  Reply again = Send("user.php", "levelup", {User()});
  EXPECT_EQ(again.Data().Item(0).AsInteger(), 3);
  EXPECT_EQ(again.Root().FindObject("items").Length(), 0u);
}

TEST_F(GameServer, StageStartCostsTheTableEnergyAndEndGrantsStarsAndRewardsFromTheServerTables) {
  GuestSignIn();
  Reply info = Send("stage.php", "stageinfo", {User()});
  ASSERT_EQ(info.Data().Length(), 2u);
  EXPECT_EQ(info.Data().Item(0).Length(), 0u);

  // The client claims no cost: the table's cost is spent all the same.
  Reply start = Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, nlohmann::json::array()});
  ASSERT_EQ(start.Code(), 1);
  const std::string key = start.Data().Item(1).AsString();
  EXPECT_FALSE(key.empty());
  EXPECT_EQ(ItemCount(kEnergy), bunker_server::kStartingEnergy - 5);

  // 85% health left: all three chests by the table (0, 0.5, 0.8), whatever the client claims.
  Reply end = Send("stage.php", "stageend", EndData(User(), key, 1, 85, false, "Item|2|99999"));
  ASSERT_EQ(end.Code(), 1);
  EXPECT_EQ(end.Data().Item(1).AsInteger(), 3);
  const MsgPackNode items = end.Root().FindObject("items");
  ASSERT_EQ(items.Length(), 1u);
  EXPECT_EQ(items.Item(0).Item(0).AsInteger(), 2);
  EXPECT_EQ(items.Item(0).Item(1).AsInteger(), 60);
  EXPECT_EQ(ItemCount(2), 60);

  // The same key cannot end twice; a key never issued is refused.
  EXPECT_EQ(Send("stage.php", "stageend", EndData(User(), key, 3, 85)).Code(), 3);
  EXPECT_EQ(Send("stage.php", "stageend", EndData(User(), "not-a-key", 3, 85)).Code(), 2);
  // The advert bonus once per battle.
  EXPECT_EQ(Send("stage.php", "stageend", EndData(User(), key, 3, 85, true)).Code(), 1);
  EXPECT_EQ(Send("stage.php", "stageend", EndData(User(), key, 3, 85, true)).Code(), 3);
  EXPECT_EQ(ItemCount(2), 120);

  Reply after = Send("stage.php", "stageinfo", {User()});
  ASSERT_EQ(after.Data().Item(1).Length(), 1u);
  const MsgPackNode clear = after.Data().Item(1).Item(0);
  EXPECT_EQ(clear.Item(0).AsInteger(), 1);
  EXPECT_EQ(clear.Item(1).AsInteger(), 1001);
  EXPECT_EQ(clear.Item(2).AsInteger(), 3);
  EXPECT_EQ(clear.Item(6).Item(2).AsInteger(), 85);
  EXPECT_EQ(after.Data().Item(0).Item(0).Item(4).AsInteger(), 1) << "one play counted";
}

TEST_F(GameServer, StarsFollowTheHealthLeftAndALostBattleEarnsNothing) {
  GuestSignIn();
  struct Case {
    int clientStars, rate;
    int64_t stars;
  };
  for (const Case c : {Case{3, 40, 1}, Case{3, 50, 2}, Case{1, 79, 2}, Case{0, 100, 0}}) {
    const std::string key = Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {"5", "5"}}).Data().Item(1).AsString();
    Reply end = Send("stage.php", "stageend", EndData(User(), key, c.clientStars, c.rate));
    EXPECT_EQ(end.Data().Item(1).AsInteger(), c.stars) << c.rate;
    EXPECT_EQ(end.Root().FindObject("items").Length(), c.stars > 0 ? 1u : 0u) << c.rate;
  }
}

TEST_F(GameServer, StageStartRefusesUnknownLockedAndUnaffordableStages) {
  GuestSignIn();
  EXPECT_EQ(Send("stage.php", "stagestart", {User(), kNormal, "999999", {}}).Code(), 2);
  EXPECT_EQ(Send("stage.php", "stagestart", {User(), "2", kFirstStage, {}}).Code(), 2) << "wrong content";
  EXPECT_EQ(Send("stage.php", "stagestart", {User(), kNormal, "1002", {}}).Code(), 3) << "1001 not cleared";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}).Code(), 1);
  EXPECT_EQ(ItemCount(kEnergy), 0);
  EXPECT_EQ(Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}).Code(), 4);
  EXPECT_EQ(ItemCount(kEnergy), 0) << "a refused start spends nothing";
}

TEST_F(GameServer, StarStepClaimGrantsTheTableRewardsOnceAndOnlyForEarnedStars) {
  GuestSignIn();
  auto claim = [&](nlohmann::json steps) {
    return Send("stage.php", "stagestepreward", {User(), kNormal, kFirstStage, std::move(steps), ""});
  };
  EXPECT_EQ(claim({"1"}).Code(), 3) << "not cleared yet";
  const std::string key = Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}).Data().Item(1).AsString();
  ASSERT_EQ(Send("stage.php", "stageend", EndData(User(), key, 2, 60)).Data().Item(1).AsInteger(), 2);

  EXPECT_EQ(claim({"1", "2", "3"}).Code(), 2) << "the third star was not earned";
  Reply ok = claim({"1", "2"});
  ASSERT_EQ(ok.Code(), 1);
  EXPECT_EQ(ok.Root().FindObject("items").Length(), 2u) << "Item|2|120 and Item|3|6";
  EXPECT_EQ(ItemCount(3), 6);
  EXPECT_EQ(claim({"1"}).Code(), 2) << "already claimed";
  EXPECT_EQ(claim(nlohmann::json::array()).Code(), 2);
  Reply info = Send("stage.php", "stageinfo", {User()});
  const MsgPackNode clear = info.Data().Item(1).Item(0);
  EXPECT_EQ(clear.Item(3).AsInteger(), 1);
  EXPECT_EQ(clear.Item(4).AsInteger(), 1);
  EXPECT_EQ(clear.Item(5).AsInteger(), 0);
}

TEST_F(GameServer, AStageKeyEndsOnceEvenWhenTwoEndsRaceEachOther) {
  GuestSignIn();
  const std::string key = Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}).Data().Item(1).AsString();
  std::atomic<int> successes{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i)
    clients.emplace_back([&] {
      if (Send("stage.php", "stageend", EndData(User(), key, 3, 90)).Code() == 1) ++successes;
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(successes.load(), 1);
  EXPECT_EQ(ItemCount(2), 60) << "granted once";
}

TEST_F(GameServer, PlayerStateSurvivesARestart) {
  GuestSignIn();
  const int64_t user = user_;
  const std::string key = Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}).Data().Item(1).AsString();
  ASSERT_EQ(Send("stage.php", "stageend", EndData(User(), key, 3, 90)).Code(), 1);

  RestartServer();
  GuestSignIn();
  EXPECT_EQ(user_, user);
  EXPECT_EQ(ItemCount(2), 60);
  EXPECT_EQ(ItemCount(kEnergy), bunker_server::kStartingEnergy - 5);
  EXPECT_EQ(Send("stage.php", "stageinfo", {User()}).Data().Item(1).Item(0).Item(2).AsInteger(), 3);
  EXPECT_EQ(Send("stage.php", "stageend", EndData(User(), key, 3, 90)).Code(), 3) << "the key stays used";
  EXPECT_EQ(Send("stage.php", "stagestart", {User(), kNormal, "1002", {}}).Code(), 1) << "1002 opened by the clear";
}

TEST_F(GameServer, FormMustHoldExactlyOneWellFormedQ) {
  const std::string q = Encipher(Record("conf", "", nlohmann::json::array()));
  EXPECT_EQ(PostForm("user.php", {{"q", q}}).status, 200);
  const std::string other = Encipher(Record("userauth", "", nlohmann::json::array()));
  EXPECT_EQ(PostForm("user.php", {{"q", q}, {"q", other}}).status, 400) << "duplicate key";
  EXPECT_EQ(PostForm("user.php", {{"q", q}, {"x", "1"}}).status, 400) << "other field";
  EXPECT_EQ(PostForm("user.php", {}).status, 400);
  EXPECT_EQ(PostForm("user.php", {{"q", "not base64!"}}).status, 400);
  EXPECT_EQ(PostForm("user.php", {{"q", "QUJDRA=="}}).status, 400) << "not a cipher text";
  static const Utile_Class_Files cipher({}, BuildSettings::Builtin(), nullptr);
  EXPECT_EQ(PostForm("user.php", {{"q", cipher.EncryptByte("{not json", 0)}}).status, 400);
  EXPECT_EQ(PostForm("user.php", {{"q", std::string(300 * 1024, 'A')}}).status, 413);
}

TEST_F(GameServer, EachFaultHitsItsRequestsAndTheNextRequestIsAnsweredNormally) {
  using bunker_server::ServerFault;
  using bunker_server::ServerFaultKind;
  GuestSignIn();
  struct Case {
    const char* fault;
    int status;
    bool decoded;
    int64_t ban, retcd;
  };
  const Case cases[] = {
      {"http:503x1", 503, false, 0, 0}, {"notmsgpackx1", 200, false, 0, 0}, {"ban:2x1", 200, true, 2, 0},
      {"ban:9x1", 200, true, 9, 0},     {"retcd:99x1", 200, true, 0, 99},   {"servercheckx1", 200, true, 1, 0},
  };
  for (const Case& c : cases) {
    server_->SetFault(*ServerFault::Parse(c.fault));
    Reply faulted = Send("user.php", "playinfo", {User()});
    EXPECT_EQ(faulted.status, c.status) << c.fault;
    EXPECT_EQ(faulted.decoded, c.decoded) << c.fault;
    if (c.decoded) {
      EXPECT_EQ(faulted.Ban(), c.ban) << c.fault;
      EXPECT_EQ(faulted.Retcd(), c.retcd) << c.fault;
      EXPECT_TRUE(faulted.Root().FindObject("sdata").Item(0).Exists()) << c.fault;
    }
    Reply next = Send("user.php", "playinfo", {User()});
    EXPECT_TRUE(next.decoded) << c.fault;
    EXPECT_EQ(next.Ban(), 0) << c.fault;
    EXPECT_EQ(next.Data().Length(), 13u) << c.fault;
  }
}

TEST_F(GameServer, ServerCheckStillAnswersTheConfigurationWithItsWindow) {
  GuestSignIn();
  server_->SetFault(*bunker_server::ServerFault::Parse("servercheck"));
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Ban(), 1);
  Reply conf = Send("user.php", "conf", nlohmann::json::array());
  EXPECT_EQ(conf.Ban(), 0);
  EXPECT_FALSE(conf.Data().FindObject("SERVER_CHECK_ETIME").AsString().empty());
  EXPECT_EQ(Send("stage.php", "stageinfo", {User()}).Ban(), 1) << "until switched off";
  server_->SetFault({});
  EXPECT_EQ(Send("stage.php", "stageinfo", {User()}).Ban(), 0);
}

TEST_F(GameServer, DelayedAnswerOutlastsTheClientTimeOutAndTheNextRequestIsAnswered) {
  GuestSignIn();
  bunker_server::ServerFault delay = *bunker_server::ServerFault::Parse("delay:3000x1");
  server_->SetFault(delay);
  EXPECT_EQ(Send("user.php", "playinfo", {User()}, 500).status, -1) << "the client gave up";
  Reply next = Send("user.php", "playinfo", {User()});
  EXPECT_EQ(next.status, 200);
  EXPECT_EQ(next.Data().Length(), 13u);
}

TEST_F(GameServer, StopCutsADelayedAnswerShort) {
  GuestSignIn();
  server_->SetFault(*bunker_server::ServerFault::Parse("delay:600000"));
  std::thread client([this] { Send("user.php", "playinfo", {User()}, 100); });
  client.join();
  const auto begin = std::chrono::steady_clock::now();
  server_->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
}

}  // namespace

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GameServerCertificate, MadeAtFirstStartKeptWhileValidAndRemadeWhenAboutToExpire) {
  const auto dir = server_test::FreshDir("cert");
  bunker_server::ServerOptions options;
  options.db = (dir / "p.db").string();
  options.keep_alive_seconds = 1;
  std::string error;
  auto first = bunker_server::GameServer::Create(options, &error);
  ASSERT_NE(first, nullptr) << error;
  const std::string made = ReadFile(first->CertificatePath());
  ASSERT_FALSE(made.empty());
  first.reset();
  auto second = bunker_server::GameServer::Create(options, &error);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ReadFile(second->CertificatePath()), made) << "a valid certificate is kept";
  second.reset();

  ASSERT_TRUE(engine::net::MakeSelfSignedCertificate(dir, "bunker-server", "DNS:localhost,IP:127.0.0.1", 0));
  const std::string expiring = ReadFile(dir / "bunker-server.crt");
  auto third = bunker_server::GameServer::Create(options, &error);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(ReadFile(third->CertificatePath()), expiring);
  ASSERT_TRUE(third->Start());
  httplib::SSLClient client("127.0.0.1", third->Port());
  client.set_ca_cert_path(third->CertificatePath().c_str());
  client.enable_server_certificate_verification(true);
  auto res = client.Post("/user.php", httplib::Params{{"q", "x"}});
  ASSERT_TRUE(res) << "handshake with the new certificate";
  EXPECT_EQ(res->status, 400);
  third.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
