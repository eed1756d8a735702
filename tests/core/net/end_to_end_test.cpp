// The client's whole road against the stand-in game server run in-process: guest sign-in,
// the full player read, stage progress, a stage start that spends energy, a stage end whose
// rewards the server grants and keeps across its restart, and the star-step claim.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_server.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

// Drives a real client link against a game server running in the same process, from guest sign-in
// through a stage to a server restart. The fixture gives each test an empty directory, starts the
// server on it and points a new client at the server's port and certificate. A request takes a
// callback, and RunUntil steps the client until that callback has stored its result, with -2
// standing for no answer yet. StartServer may be called again after the server is dropped: the
// database stays in the directory, and the session key moves to the new client.
class NullView : public IWebMngView {
public:
  void ActiveLoading(UIMng_LoadingAction, bool on) override { loading = on; }
  void Init_Loading() override { loading = false; }
  void OpenMessage(const WebMngMessage& message, std::function<void()>) override { messages.push_back(message); }
  void GoTitleState() override {}
  void Exit() override {}
  bool loading = false;
  std::vector<WebMngMessage> messages;
};

// Count of item `idx` in the player read's item list (data[10]: [index, serial, count, lock]).
int64_t ItemCount(const MsgPackNode& data, int64_t idx) {
  const MsgPackNode items = data.Item(10);
  // The first entry with this index decides; entries that share an index under other serials are
  // not added up.
  for (std::size_t i = 0; i < items.Length(); ++i)
    if (items.Item(i).Item(0).AsInteger() == idx) return items.Item(i).Item(2).AsInteger();
  return 0;
}

class EndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("weblink_e2e_" + std::to_string(::getpid()));
    // The name holds only the process id, so the tests of one run share it; clearing it here keeps
    // an earlier database out.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    StartServer();
  }
  void TearDown() override {
    // The client goes before the server it talks to, and both before the directory is removed.
    web_.reset();
    server_.reset();
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing out of the teardown.
    std::filesystem::remove_all(dir_, ec);
  }
  void StartServer() {
    bunker_server::ServerOptions o;
    o.db = (dir_ / "players.db").string();
    o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
    o.keep_alive_seconds = 1;
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
    WebMngSetup setup;
    // The port is asked for after Start and may differ at each start, which is why a restart also
    // needs a new client.
    setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] =
        "https://127.0.0.1:" + std::to_string(server_->Port());
    setup.http.ca_file = server_->CertificatePath();
    // The key must be copied out before the old client is destroyed. On the first start there is
    // no client yet and the key is empty.
    std::string skey = web_ ? web_->SKEY : std::string();
    web_.reset();
    web_ = std::make_unique<WebMng>(setup, files_, view_);
    web_->Init();
    // With the old key back in place, requests after a restart go on without a second sign-in.
    web_->SKEY = skey;
  }
  bool RunUntil(const std::function<bool()>& done) {
    // Up to 30000 rounds with a sleep of 1 ms, so a missing answer ends in false after 30 seconds
    // or more instead of hanging the test.
    for (int i = 0; i < 30000; ++i) {
      web_->Step(100.0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The full player read; returns the energy (item 5) and the item 2 count.
  // A guest account on the server; its user number.
  int64_t SignInGuest() {
    WebMng::AuthInfo info;
    info.accountId = "guest-fedcba9876543210";
    info.udid = "device";
    info.nation = "KR";
    info.language = "en";
    int32_t code = -2;
    WebMng::AuthResult auth;
    web_->SEND_REQ_AUTH(info, [&](int32_t c, const WebMng::AuthResult& r) {
      code = c;
      auth = r;
    });
    EXPECT_TRUE(RunUntil([&] { return code != -2; }));
    EXPECT_EQ(code, 0);
    return auth.UserNo;
  }
  std::pair<int64_t, int64_t> ReadPlayer(int64_t userNo) {
    int32_t code = -2;
    // Stays at -1, -1 unless the reader below accepts the data, so an unread answer cannot pass
    // for a player with no items.
    std::pair<int64_t, int64_t> counts{-1, -1};
    web_->SEND_REQ_USER_INFO(
        userNo,
        [&](const MsgPackNode& data) {
          // An answer has to carry exactly 13 elements; the item list is element 10 of them.
          if (data.Length() != 13) return false;
          counts = {ItemCount(data, 5), ItemCount(data, 2)};
          return true;
        },
        [&](int32_t c) { code = c; });
    EXPECT_TRUE(RunUntil([&] { return code != -2; }));
    EXPECT_EQ(code, 0);
    return counts;
  }

  // Declared ahead of web_, as view_ is, because the client is built from both and members are
  // destroyed in reverse order.
  const Utile_Class_Files files_{{}, BuildSettings::Builtin()};
  std::filesystem::path dir_;
  std::unique_ptr<bunker_server::GameServer> server_;
  NullView view_;
  std::unique_ptr<WebMng> web_;
};

TEST_F(EndToEnd, GuestPlaysTheFirstStageAndKeepsItsRewardsAcrossAServerRestart) {
  WebMng::AuthInfo info;
  info.accountId = "guest-0123456789abcdef";
  info.udid = "device";
  info.accState = 0;
  info.nation = "KR";
  info.language = "en";
  int32_t authCode = -2;
  WebMng::AuthResult auth;
  web_->SEND_REQ_AUTH(info, [&](int32_t code, const WebMng::AuthResult& r) {
    authCode = code;
    auth = r;
  });
  ASSERT_TRUE(RunUntil([&] { return authCode != -2; }));
  ASSERT_EQ(authCode, 0);
  EXPECT_GT(auth.UserNo, 0);
  EXPECT_FALSE(web_->SKEY.empty());

  // Taken before the stage start: the energy spent and the rewards kept are both measured against
  // this pair.
  const auto before = ReadPlayer(auth.UserNo);
  EXPECT_GT(before.first, 0);

  int32_t infoCode = -2;
  web_->SEND_REQ_STAGE_INFO(auth.UserNo, {}, [&](int32_t c) { infoCode = c; });
  ASSERT_TRUE(RunUntil([&] { return infoCode != -2; }));
  EXPECT_EQ(infoCode, 0);

  int32_t startCode = -2;
  std::string key;
  web_->SEND_REQ_STAGE_START(auth.UserNo, 1, 1001, 5, {}, [&](int32_t c, const std::string& k) {
    startCode = c;
    key = k;
  });
  ASSERT_TRUE(RunUntil([&] { return startCode != -2; }));
  ASSERT_EQ(startCode, 0);
  EXPECT_FALSE(key.empty());
  EXPECT_EQ(ReadPlayer(auth.UserNo).first, before.first - 5) << "the start spent its energy";

  WebMng::StageEnd end;
  end.content = 1;
  end.stageIdx = 1001;
  end.stageKey = key;
  end.starCnt = 3;
  end.round = 3;  // the last of the stage's three waves
  end.rate = 0.85f;
  end.runTime = 95.0f;
  end.rewards = {RewardInfo{ERewardType::Item, 2, 60, 0, nullptr, {}}};
  bool ended = false;
  std::vector<RewardInfo> granted;
  web_->SEND_REQ_STAGE_END(auth.UserNo, end, [&](const std::vector<RewardInfo>& r) {
    granted = r;
    ended = true;
  });
  ASSERT_TRUE(RunUntil([&] { return ended; }));
  ASSERT_EQ(granted.size(), 1U);
  EXPECT_EQ(granted[0].Idx, 2);
  EXPECT_EQ(granted[0].Cnt, 60);

  server_->Stop();
  server_.reset();
  StartServer();
  EXPECT_EQ(ReadPlayer(auth.UserNo).second, before.second + 60) << "the server kept the rewards";

  int32_t starCode = -2;
  std::vector<RewardInfo> starItems;
  // A false return fails the test at once instead of going into the wait.
  ASSERT_TRUE(web_->SEND_REQ_STAGE_STAR_REWARD(auth.UserNo, 1, 1001, 0, 3, {}, {},
                                               [&](int32_t c, const std::vector<RewardInfo>& r) {
                                                 starCode = c;
                                                 starItems = r;
                                               }));
  ASSERT_TRUE(RunUntil([&] { return starCode != -2; }));
  EXPECT_EQ(starCode, 0);
  EXPECT_FALSE(starItems.empty());
  // The view outlives the client swapped at the restart, so this covers the messages of both
  // clients.
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_FALSE(view_.loading);
}

TEST_F(EndToEnd, TheGamesOwnReaderTakesTheWholePlayerAnswer) {
  const int64_t userNo = SignInGuest();
  ASSERT_GT(userNo, 0);
  UserInfo user;
  user.UserNo = userNo;
  // Values a new player does not have: the read has to overwrite or drop them, not merge the
  // answer into them.
  user.Shield.LV = 3;
  user.GetBuyInfo(44).Cnt = 2;
  user.UpdateTimeDealInfo(401, 1, 2);
  web_->SetUser(&user);
  int32_t code = -2;
  // Without a reader of the test's own, the answer goes into the user given to SetUser.
  web_->SEND_REQ_USER_INFO(userNo, nullptr, [&](int32_t c) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return code != -2; }));
  // Every element of the answer, the shield, buy records and time deals among them, reads whole;
  // a new player's shield and time deals are empty, and its one buy record is the gem energy's
  // five buys left for the day.
  EXPECT_EQ(code, 0);
  EXPECT_GE(user.LV, 1);
  EXPECT_EQ(user.Shield.LV, 0);
  // One record in all means the 44 planted above is gone and does not sit beside the answer's 43.
  EXPECT_EQ(user.BuyInfo.size(), 1u);
  EXPECT_EQ(user.GetBuyInfo(43).Cnt, 5);
  EXPECT_TRUE(user.DIC_TimeDealPackages.empty());
  EXPECT_GT(user.GetItemCnt(5), 0);  // the items came along
  // The user is a local of this test while the client lives until TearDown, so the link must let
  // go of it first.
  web_->SetUser(nullptr);
}

}  // namespace
