// The server link against a scripted loopback server: the request road, one request in flight,
// and every failure ending in its message with the indicator gone and the queue still moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/net/self_signed_certificate.h"
#include "scripted_server.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

// A message together with its close callback, kept so that the test decides when the player
// presses the button.
struct Opened {
  WebMngMessage message;
  std::function<void()> onClose;
};

// Records what the link asks of the interface.
class RecordingView : public IWebMngView {
public:
  void ActiveLoading(UIMng_LoadingAction action, bool on) override {
    (action == UIMng_LoadingAction::Net ? netLoading : normalLoading) = on;
    // Counts showings only, so a test can tell that the indicator appeared even after it is gone
    // again.
    if (on && action == UIMng_LoadingAction::Net) ++netShown;
  }
  void Init_Loading() override { netLoading = normalLoading = false; }
  void OpenMessage(const WebMngMessage& message, std::function<void()> onClose) override {
    opened.push_back({message, std::move(onClose)});
  }
  void GoTitleState() override { ++titles; }
  void Exit() override { ++exits; }

  /// Presses the button of the last message.
  void CloseLast() {
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_FALSE(opened.empty());
    // Copied before the call: the callback may open another message, and growing the vector would
    // move the function that is being run.
    auto close = opened.back().onClose;
    if (close) close();
  }

  bool netLoading = false;
  bool normalLoading = false;
  int netShown = 0;
  int titles = 0;
  int exits = 0;
  std::vector<Opened> opened;
};

// The plain success as text, for a test that has to build its Reply itself in order to set hang,
// which PushPack leaves false.
constexpr const char* kOk = R"({"ban":0,"retcd":0,"sdata":[1700000000000],"data":[1]})";

class WebMngTest : public ::testing::Test {
protected:
  // Brings up certificate, server and link in that order, since each needs the one before. A fatal
  // failure here makes gtest skip the test body, while TearDown still runs.
  void SetUp() override {
    // The test name in the path keeps the certificate of one test apart from that of another.
    dir_ = std::filesystem::temp_directory_path() /
           ("weblink_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    const auto cert = engine::net::MakeSelfSignedCertificate(dir_, "server");
    ASSERT_TRUE(cert);
    server_ = std::make_unique<test::ScriptedServer>(cert->certificate, cert->private_key, files_);
    ASSERT_TRUE(server_->Ok());
    WebMngSetup setup;
    setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] = server_->Base() + "/";
    // The certificate is self-signed, so the link gets that same certificate as its authority
    // file; the TLS check has no other ground to accept the loopback server.
    setup.http.ca_file = cert->certificate.string();
    web_ = std::make_unique<WebMng>(setup, files_, view_);
    web_->Init();
  }
  void TearDown() override {
    // The link goes first, while the server it may still be talking to is alive.
    web_.reset();
    server_.reset();
    // With an error code the removal does not throw, so a file left behind does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Steps the link at the fixed time `now_` until `done` holds (real waiting only for the wire).
  bool RunUntil(const std::function<bool()>& done) {
    // Up to 20000 rounds of at least one millisecond, so about twenty real seconds before giving
    // up. The link's clock stands still meanwhile, and a slow machine cannot set off its time-out.
    for (int i = 0; i < 20000; ++i) {
      // Steps before it asks, so at least one step happens even if the condition already holds.
      web_->Step(now_);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Queues a plain request whose handler counts its answers.
  void QueueProbe(int* answered) {
    // The handler keeps the pointer, so the counter has to live until the answer has come or the
    // link is gone. With no scripted reply left, the server answers with its plain success.
    web_->SendPost(web_->MakeRequest("user.php", "probe"), [answered](RES_BASE&) { ++*answered; });
  }
  // After a fault: a probe queued behind it is sent and answered once the message is closed.
  void ExpectQueueMovesOn(int& answered, bool queueAfterClose) {
    // Pass true when the fault left no probe waiting, either because none was queued or because
    // the link dropped its queue. Pass false when a probe already stands behind the faulty
    // request.
    if (queueAfterClose) QueueProbe(&answered);
    ASSERT_TRUE(RunUntil([&] { return answered == 1; }));
    EXPECT_FALSE(web_->IsNetConnect());
    EXPECT_FALSE(view_.netLoading);
  }

  // The link enciphers and the server deciphers with this one object, so both use the same
  // settings. It is declared before both and outlives them.
  const Utile_Class_Files files_{{}, BuildSettings::Builtin()};
  std::filesystem::path dir_;
  std::unique_ptr<test::ScriptedServer> server_;
  // Declared before web_, which refers to it, and therefore destroyed after it.
  RecordingView view_;
  std::unique_ptr<WebMng> web_;
  // The link's clock in seconds. Tests move it by hand, which makes the time-out exact without
  // waiting for it.
  double now_ = 100.0;
};

TEST_F(WebMngTest, GuestSignInThenStageStartEndAndStarClaim) {
  // The user number is 2^32 + 5, so a 32-bit step anywhere between the answer and the later
  // requests would turn it into 5.
  server_->PushPack(R"({"ban":0,"retcd":0,"sdata":[1700000000000],"data":["u64:4294967301","CS-1","key-1"]})");
  // -2 means no answer yet. Neither 0 nor -1 would do, as both are real outcome codes.
  int32_t authCode = -2;
  WebMng::AuthResult auth;
  WebMng::AuthInfo info;
  info.accountId = "guest-install-id";
  info.accState = 0;
  info.idToken = "issued-token";
  web_->SEND_REQ_AUTH(info, [&](int32_t code, const WebMng::AuthResult& r) {
    authCode = code;
    auth = r;
  });
  ASSERT_TRUE(RunUntil([&] { return authCode != -2; }));
  EXPECT_EQ(authCode, 0);
  EXPECT_EQ(auth.UserNo, 4294967301LL);
  EXPECT_EQ(auth.CSID, "CS-1");
  // The third data element becomes the session key, and the requests that follow carry it, as the
  // second recorded request shows further down.
  EXPECT_EQ(web_->SKEY, "key-1");
  // Sign-in time and server time both come from the first sdata element of this answer.
  EXPECT_EQ(web_->authtime, 1700000000000);
  EXPECT_EQ(web_->ServerTime(), 1700000000000);
  EXPECT_EQ(view_.netShown, 1);
  EXPECT_FALSE(view_.netLoading);

  // The data holds two lists, and the reader callback gets each as its own node. The first has one
  // row, hence the count of 1 below.
  server_->PushPack(R"({"sdata":[1],"data":[[{"Idx":101,"Star":0}],[]]})");
  int32_t infoCode = -2;
  int64_t stageRows = -1;
  web_->SEND_REQ_STAGE_INFO(
      auth.UserNo, [&](const MsgPackNode& stages, const MsgPackNode&) { stageRows = static_cast<int64_t>(stages.Length()); return true; },
      [&](int32_t code) { infoCode = code; });
  ASSERT_TRUE(RunUntil([&] { return infoCode != -2; }));
  EXPECT_EQ(infoCode, 0);
  EXPECT_EQ(stageRows, 1);

  // The leading 1 is the success value, and the text after it is the stage key that the stage end
  // has to send back.
  server_->PushPack(R"({"sdata":[2],"data":[1,"stage-key-9"]})");
  int32_t startCode = -2;
  std::string stageKey;
  web_->SEND_REQ_STAGE_START(auth.UserNo, 1, 101, 6, {}, [&](int32_t code, const std::string& key) {
    startCode = code;
    stageKey = key;
  });
  ASSERT_TRUE(RunUntil([&] { return startCode != -2; }));
  EXPECT_EQ(startCode, 0);
  EXPECT_EQ(stageKey, "stage-key-9");

  // The second item's serial is 2^33 + 1, again past 32 bits.
  server_->PushPack(R"({"sdata":[3],"data":[1],"items":[[1,250],[5001,1,"u64:8589934593"]]})");
  std::vector<RewardInfo> granted;
  bool ended = false;
  // Fractions are cut, not rounded, on the way out: rate 0.756 is sent as "75" and runTime 125.9
  // as "125". The round, rate and time travel together as ["10","125","75"].
  WebMng::StageEnd end;
  end.content = 1;
  end.stageIdx = 101;
  end.stageKey = stageKey;
  end.starCnt = 3;
  end.round = 10;
  end.rate = 0.756f;
  end.runTime = 125.9f;
  end.rewards = {RewardInfo{ERewardType::Item, 1, 999999, 0, nullptr, {}}};  // what the client hopes for
  end.selectCards = {{12, 2}};
  end.killTotal = 40;
  web_->SEND_REQ_STAGE_END(auth.UserNo, end, [&](const std::vector<RewardInfo>& r) {
    granted = r;
    ended = true;
  });
  ASSERT_TRUE(RunUntil([&] { return ended; }));
  // The client's own list goes out as the text "Item|1|999999" but has no influence on what is
  // granted.
  ASSERT_EQ(granted.size(), 2U);  // only the server's items, never the client's list
  EXPECT_EQ(granted[0].Cnt, 250);
  EXPECT_EQ(granted[1].SEQ, 8589934593LL);

  server_->PushPack(R"({"sdata":[4],"data":[1],"items":[[2,30]]})");
  int32_t starCode = -2;
  std::vector<RewardInfo> starItems;
  const RewardInfo step{ERewardType::Item, 2, 30, 0, nullptr, {}};
  // A false return means that the claim was refused locally. Nothing is queued, which the count of
  // five recorded requests confirms at the end.
  EXPECT_FALSE(web_->SEND_REQ_STAGE_STAR_REWARD(auth.UserNo, 1, 101, 2, 2, {false, false, false}, {}, {}))
      << "step 2 is not below the stars earned";
  EXPECT_FALSE(web_->SEND_REQ_STAGE_STAR_REWARD(auth.UserNo, 1, 101, 0, 3, {true, false, false}, {}, {}))
      << "step 0 is claimed already";
  // Step 1 is claimed with three stars earned and only step 0 taken, so the request covers steps 1
  // and 2. On the wire they are counted from one, ["2","3"], and their two rewards are joined into
  // one text.
  ASSERT_TRUE(web_->SEND_REQ_STAGE_STAR_REWARD(auth.UserNo, 1, 101, 1, 3, {true, false, false}, {{step}, {step}, {step}},
                                               [&](int32_t code, const std::vector<RewardInfo>& r) {
                                                 starCode = code;
                                                 starItems = r;
                                               }));
  ASSERT_TRUE(RunUntil([&] { return starCode != -2; }));
  EXPECT_EQ(starCode, 0);
  // One item is granted although two were named in the request, because again just the items of
  // the answer count.
  ASSERT_EQ(starItems.size(), 1U);
  EXPECT_EQ(starItems[0].Idx, 2);

  const auto got = server_->Received();
  // Sign-in, stage list, stage start, stage end and one star claim; the two refused claims are
  // missing.
  ASSERT_EQ(got.size(), 5U);
  EXPECT_EQ(got[0].first, "user.php");
  EXPECT_EQ(got[0].second["mode"], "userauth");
  // No session key exists before sign-in, so the first record carries an empty one.
  EXPECT_EQ(got[0].second["skey"], "");
  ASSERT_EQ(got[0].second["data"].size(), 9U);  // positions 0-7 as before, the token last
  EXPECT_EQ(got[0].second["data"][0], "guest-install-id");
  EXPECT_EQ(got[0].second["data"][8], "issued-token");
  EXPECT_EQ(got[0].second["os"], 2);
  EXPECT_EQ(got[1].first, "stage.php");
  EXPECT_EQ(got[1].second["skey"], "key-1");
  EXPECT_EQ(got[2].second["mode"], "stagestart");
  // Numbers are sent as texts, and the last argument group is a nested list. Comparing the dump
  // fixes the positions as well as the values.
  EXPECT_EQ(got[2].second["data"].dump(), R"(["4294967301","1","101",["5","6"]])");
  EXPECT_EQ(got[3].second["mode"], "stageend");
  EXPECT_EQ(got[3].second["data"].dump(),
            R"(["4294967301","1","101","stage-key-9","3","Item|1|999999","0",["10","125","75"],)"
            R"([["StageClear","1","101","0","1"],["Clear","1","3","0","1"],["Select_Card","12","0","0","2"],)"
            R"(["Play_Time","1","0","0","2"],["Kill_Enemy","1","0","0","40"]]])");
  EXPECT_EQ(got[4].second["data"].dump(), R"(["4294967301","1","101",["2","3"],"Item|2|30|Item|2|30"])");
  EXPECT_EQ(server_->MaxConcurrent(), 1);
  EXPECT_TRUE(view_.opened.empty());
}

TEST_F(WebMngTest, AnAnsweredStageEndCountsAFailedGameAndRemembersALostStage) {
  UserInfo user;
  user.UserNo = 77;
  // The link keeps the pointer to this local player, so it has to be cleared before the test
  // returns; the link itself lives on until TearDown.
  web_->SetUser(&user);
  struct Case {
    const char* name;
    int32_t content;
    bool win, failGame, ads;
    // Running total after this row, since all rows act on the same player.
    int64_t failCount;  // after the answer
    bool lastLose;
  } cases[] = {
      {"a normal stage lost as a failed game", 1, false, true, false, 1, true},
      {"an elite stage lost, not a failed game", 2, false, false, false, 1, true},
      {"a dungeon lost leaves the mark", 3, false, false, false, 1, true},
      {"a win clears the mark", 3, true, false, false, 1, false},
      {"the advert re-send of a failed game counts nothing", 1, false, true, true, 1, false},
      {"another failed game", 1, false, true, false, 2, true},
  };
  int sdata = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round gets its own server time, and the empty item list keeps rewards out of the
    // picture.
    server_->PushPack(R"({"sdata":[)" + std::to_string(sdata++) + R"(],"data":[1],"items":[]})");
    WebMng::StageEnd end;
    end.content = c.content;
    end.stageIdx = 105;
    end.stageKey = "key";
    end.isWin = c.win;
    end.starCnt = c.win ? 1 : 0;
    end.isFailGame = c.failGame;
    end.IsAds = c.ads;
    bool ended = false;
    web_->SEND_REQ_STAGE_END(user.UserNo, end, [&](const std::vector<RewardInfo>&) { ended = true; });
    ASSERT_TRUE(RunUntil([&] { return ended; }));
    EXPECT_EQ(user.FailGameCount, c.failCount);
    EXPECT_EQ(user.TimeDealLastStageLose, c.lastLose);
  }
  web_->SetUser(nullptr);
}

TEST_F(WebMngTest, ConfigurationNamesMatchInAnyCaseAndEachAnswerReplacesTheLast) {
  int resetHour = -1;
  WebMng::ResetClock clock;
  // The link hands the hour to this hook while it reads a configuration, so the hook has to be
  // installed before the request.
  clock.setResetHour = [&](int32_t hour) { resetHour = hour; };
  web_->SetResetClock(clock);
  server_->PushPack(R"({"ban":0,"retcd":0,"sdata":[1700000000000],"data":{"daily_reset_hour":"9",)"
                    R"("Google_Code":"12","NOT_A_KEY":"x","":"y","LIKE_REWARDS":"Item|2|5","GEMPKG_ENABLE":"true"}})");
  int done = -1;
  // Of the six names sent, four are known. The lower-case and mixed-case ones are stored like the
  // rest, while the unknown and the empty name are dropped.
  web_->SEND_REQ_CONFIG([&](int32_t code) { done = code; });
  ASSERT_TRUE(RunUntil([&] { return done != -1; }));
  EXPECT_EQ(done, 0);
  // Values arrive as texts and are converted when read, so "9" becomes 9 here and the same 9 has
  // gone to the reset hook.
  EXPECT_EQ(web_->GetConfigValue_int(WebConfig::DAILY_RESET_HOUR), 9);
  EXPECT_EQ(resetHour, 9);
  EXPECT_EQ(web_->GetConfigValue_long(WebConfig::GOOGLE_CODE), 12);
  EXPECT_TRUE(web_->GetConfigValue_bool(WebConfig::GEMPKG_ENABLE));
  ASSERT_TRUE(web_->GetConfigValue_Rewards(WebConfig::LIKE_REWARDS).has_value());
  // "Item|2|5" is one triple of type, index and count, hence one reward.
  EXPECT_EQ(web_->GetConfigValue_Rewards(WebConfig::LIKE_REWARDS)->size(), 1u);
  EXPECT_EQ(web_->WEB_CONFIG.size(), 4u) << "names outside the list are dropped";

  // A later answer without those keys leaves them absent; an hour outside the day is midnight.
  server_->PushPack(R"({"ban":0,"retcd":0,"sdata":[1700000000000],"data":{"DAILY_RESET_HOUR":"30"}})");
  done = -1;
  web_->SEND_REQ_CONFIG([&](int32_t code) { done = code; });
  ASSERT_TRUE(RunUntil([&] { return done != -1; }));
  // The answer says 30, which is no hour of the day, and the hook receives 0 instead.
  EXPECT_EQ(resetHour, 0);
  // An absent key reads as 0, false, an empty text or an empty optional, depending on the getter.
  EXPECT_EQ(web_->GetConfigValue_int(WebConfig::GOOGLE_CODE), 0);
  EXPECT_FALSE(web_->GetConfigValue_bool(WebConfig::GEMPKG_ENABLE));
  EXPECT_EQ(web_->GetConfigValue(WebConfig::LIKE_REWARDS), "");
  EXPECT_FALSE(web_->GetConfigValue_Rewards(WebConfig::LIKE_REWARDS).has_value());
  EXPECT_EQ(ParseWebConfig("mix_radar_normal"), WebConfig::MIX_RADAR_NORMAL);
  EXPECT_EQ(static_cast<int>(WebConfig::MIX_RADAR_NORMAL), 27);
  // "End" is not accepted as a configuration name; it gives None, as an unknown name does.
  EXPECT_EQ(ParseWebConfig("End"), WebConfig::None);
}

TEST_F(WebMngTest, PatrolStateIsReadIntoThePlayerAndALockedPatrolAsksNothing) {
  UserInfo user;
  user.UserNo = 77;
  web_->SetUser(&user);
  // -5 marks no answer yet, since -1 is a real result in this test.
  int code = -5;
  // The data is the last patrol time followed by the chip stack, both written into the player set
  // on the link.
  server_->PushPack(R"({"sdata":[1],"data":[1699990000000,3]})");
  web_->SEND_REQ_PATROL_INFO([&](int32_t c) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return code != -5; }));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(user.RecentPatrolTime, 1'699'990'000'000);
  EXPECT_EQ(user.PatrolChipStack, 3);
  auto got = server_->Received();
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].first, "patrol.php");
  EXPECT_EQ(got[0].second["mode"], "patrol");
  EXPECT_EQ(got[0].second["data"].dump(), R"(["77"])");

  // An entry that does not read answers -1 and keeps the times.
  code = -5;
  // The first element is a text that is no number, so the read fails before the stored time is
  // touched.
  server_->PushPack(R"({"sdata":[2],"data":["soon",1]})");
  web_->SEND_REQ_PATROL_INFO([&](int32_t c) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return code != -5; }));
  EXPECT_EQ(code, -1);
  EXPECT_EQ(user.RecentPatrolTime, 1'699'990'000'000);

  // A locked patrol: answered at once, nothing sent.
  UserInfoHooks hooks;
  // Only the patrol is locked; other content stays open.
  hooks.IsLockContent = [](EContentType c) { return c == EContentType::Patrol; };
  user.SetHooks(hooks);
  code = -5;
  web_->SEND_REQ_PATROL_INFO([&](int32_t c) { code = c; });
  // Checked without a single Step, which shows that the callback runs inside the call itself.
  EXPECT_EQ(code, 0);
  // Enough steps for a wrongly queued request to leave; the count below stays at the two sent
  // earlier.
  for (int i = 0; i < 20; ++i) web_->Step(now_);
  EXPECT_EQ(server_->Received().size(), 2U);
  web_->SetUser(nullptr);
}

TEST_F(WebMngTest, AnEventListThatDoesNotReadAnswersMinusOneKeepsTheEventsAndTheQueueGoesOn) {
  UserInfo user;
  user.UserNo = 77;
  web_->SetUser(&user);
  int code = -5;
  server_->PushPack(R"({"sdata":[1],"data":[[[5001,"GuideMission",0,0,1,2,"Guide","Left_Bottom|Icon",""]]]})");
  // One call sends two requests, the event list and then the player's progress, so two replies
  // have to be waiting.
  server_->PushPack(R"({"sdata":[2],"data":[[5001,""]]})");
  web_->SEND_REQ_EVENTINFO([&](int32_t c) { code = c; });
  // The code arrives after the second answer, so both records are present when they are counted
  // below.
  ASSERT_TRUE(RunUntil([&] { return code != -5; }));
  EXPECT_EQ(code, 0);
  ASSERT_EQ(user.EventList.size(), 1u);
  std::vector<std::pair<std::string, nlohmann::json>> got = server_->Received();
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[0].second["mode"], "eventinfo");
  EXPECT_EQ(got[1].second["mode"], "eventuserinfo");
  EXPECT_EQ(got[1].second["data"].dump(), R"(["77"])");

  // A list whose entry does not read (a place without its key): -1, the events as they were, no
  // progress asked, and the request queued behind it is answered.
  code = -5;
  int answered = 0;
  server_->PushPack(R"({"sdata":[3],"data":[[[5002,"GuideMission",0,0,1,2,"Guide","Left",""]]]})");
  web_->SEND_REQ_EVENTINFO([&](int32_t c) { code = c; });
  QueueProbe(&answered);
  // Waits for both, as the probe is answered in a later round than the refused list.
  ASSERT_TRUE(RunUntil([&] { return code != -5 && answered == 1; }));
  EXPECT_EQ(code, -1);
  ASSERT_EQ(user.EventList.size(), 1u);
  // The new list is taken over whole or not at all: the old event 5001 is still there and 5002 was
  // not added.
  EXPECT_NE(user.GetEvent(5001), nullptr);
  EXPECT_EQ(user.GetEvent(5002), nullptr);
  got = server_->Received();
  // Two earlier requests, the refused list and the probe. A progress request would have made it
  // five.
  ASSERT_EQ(got.size(), 4U);
  EXPECT_EQ(got[3].second["mode"], "probe");
  web_->SetUser(nullptr);
}

TEST_F(WebMngTest, SendsQueuedRequestsOneAtATimeInOrder) {
  std::vector<std::string> order;
  for (const char* mode : {"first", "second", "third"}) {
    // The mode is captured by value, because the loop variable is gone by the time the handler
    // runs.
    web_->SendPost(web_->MakeRequest("user.php", mode), [&order, mode, this](RES_BASE&) {
      order.push_back(mode);
      // Nothing else is on the wire while a handler runs.
      EXPECT_EQ(server_->Received().size(), order.size());
    });
  }
  // Queued work already counts as connected, before the first Step has sent anything.
  EXPECT_TRUE(web_->IsNetConnect());
  ASSERT_TRUE(RunUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(server_->MaxConcurrent(), 1);
  EXPECT_FALSE(web_->IsNetConnect());
}

TEST_F(WebMngTest, NoIndicatorForAQuietRequest) {
  int answered = 0;
  // The extra false turns the indicator off for this request; the overload without it shows the
  // indicator.
  web_->SendPost(web_->MakeRequest("user.php", "quiet"), false, [&](RES_BASE&) { ++answered; });
  ASSERT_TRUE(RunUntil([&] { return answered == 1; }));
  // The count is checked rather than the flag, which would also be false after an indicator that
  // came and went.
  EXPECT_EQ(view_.netShown, 0);
}

// Each transport or envelope failure shows its message; once it is closed the next request goes.
TEST_F(WebMngTest, TransportAndEnvelopeFailuresShowTheirMessageAndTheQueueGoesOn) {
  // One fault: the reply that causes it, then the text number and argument the message has to
  // carry.
  struct Case {
    const char* name;
    test::Reply reply;
    int32_t stringId;
    const char* arg;
  };
  // An answer that cannot be read as an envelope shows 10000 with "405", whichever part is broken.
  // A failed return code shows 10002 with its low 16 bits, so 65536 appears as "0" and is still a
  // fault.
  const Case cases[] = {
      {"http error", {500, "oops", false}, 10001, "0"},
      {"not msgpack", {200, "<html>", false}, 10000, "405"},
      {"no server time", {200, test::Pack(R"({"ban":0,"retcd":0})"), false}, 10000, "405"},
      {"ban of the wrong kind", {200, test::Pack(R"({"ban":[1],"sdata":[1]})"), false}, 10000, "405"},
      {"broken item", {200, test::Pack(R"({"sdata":[1],"items":[[1]]})"), false}, 10000, "405"},
      {"retcd", {200, test::Pack(R"({"retcd":5,"sdata":[1]})"), false}, 10002, "5"},
      {"retcd past 16 bits", {200, test::Pack(R"({"retcd":65536,"sdata":[1]})"), false}, 10002, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_->Push(c.reply);
    bool handled = false;
    web_->SendPost(web_->MakeRequest("user.php", "fault"), [&](RES_BASE&) { handled = true; });
    int answered = 0;
    // Queued before the fault arrives, so the probe has to wait behind the failing request and
    // then behind its message.
    QueueProbe(&answered);
    // Messages from earlier rows stay in the list, so a new one is recognised by growth.
    const std::size_t before = view_.opened.size();
    ASSERT_TRUE(RunUntil([&] { return view_.opened.size() > before; }));
    // The request's own handler is not called on a fault; the message is the sole outcome.
    EXPECT_FALSE(handled);
    EXPECT_EQ(view_.opened.back().message.popup, WebMngPopup::Msg_NetStateError);
    EXPECT_EQ(view_.opened.back().message.stringId, c.stringId);
    EXPECT_EQ(view_.opened.back().message.arg, c.arg);
    EXPECT_FALSE(view_.netLoading);
    EXPECT_TRUE(web_->IsNetErrorPopup());
    // Nothing is sent while the message is open.
    for (int i = 0; i < 20; ++i) web_->Step(now_);
    EXPECT_EQ(answered, 0);
    // The counter also adds up over the rows, so the check compares with the value from before the
    // button press.
    const int exits = view_.exits;
    view_.CloseLast();
    EXPECT_EQ(view_.exits, exits + 1);  // closing ends the application
    // The probe is already waiting, so none is added.
    ExpectQueueMovesOn(answered, false);
  }
}

TEST_F(WebMngTest, TimeOutAfterTwentyUnscaledSecondsShowsTheNetworkMessage) {
  // With hang set, the server takes the request but holds its answer, so only the link's own
  // deadline can end it.
  server_->Push(test::Reply{200, test::Pack(kOk), true});
  bool handled = false;
  web_->SendPost(web_->MakeRequest("user.php", "slow"), [&](RES_BASE&) { handled = true; });
  int answered = 0;
  QueueProbe(&answered);
  // The request has to be on the wire while the clock still reads 100, since its twenty seconds
  // count from there.
  ASSERT_TRUE(RunUntil([&] { return server_->Received().size() == 1; }));
  // 119.9 is just inside the deadline of 120, so ten more steps must change nothing.
  now_ += 19.9;
  for (int i = 0; i < 10; ++i) web_->Step(now_);
  EXPECT_TRUE(view_.opened.empty());
  EXPECT_TRUE(view_.netLoading);
  now_ += 0.1;  // the deadline itself counts as passed
  // One step is enough, because the deadline depends on the time passed in and not on the network.
  web_->Step(now_);
  ASSERT_EQ(view_.opened.size(), 1U);
  EXPECT_EQ(view_.opened[0].message.stringId, 10000);
  EXPECT_FALSE(view_.netLoading);
  EXPECT_FALSE(handled);
  view_.CloseLast();
  // The server is still holding the first request, so the probe also shows that the link no longer
  // waits for it.
  ExpectQueueMovesOn(answered, false);
}

TEST_F(WebMngTest, NoNetworkDropsTheRequestWithTheNetworkMessage) {
  // Sets the state by hand; the loopback server stays up, so a request sent all the same would be
  // recorded.
  web_->GetHttp().SetReachability(engine::net::NetworkReachability::NotReachable);
  bool handled = false;
  web_->SendPost(web_->MakeRequest("user.php", "offline"), [&](RES_BASE&) { handled = true; });
  // The refusal comes in the first step, with nothing to wait for.
  web_->Step(now_);
  ASSERT_EQ(view_.opened.size(), 1U);
  EXPECT_EQ(view_.opened[0].message.stringId, 10000);
  EXPECT_TRUE(server_->Received().empty());
  // Restored before the message is closed, so that the probe afterwards can go out.
  web_->GetHttp().SetReachability(engine::net::NetworkReachability::ViaLocalAreaNetwork);
  view_.CloseLast();
  int answered = 0;
  ExpectQueueMovesOn(answered, true);
  // Checked after the probe was answered: the offline request was dropped and not kept for a later
  // try.
  EXPECT_FALSE(handled);
}

TEST_F(WebMngTest, BlockedPlayerSeesTheBlockMessageAndGoesToTheTitle) {
  // Ban and return code are both set. The block message appears, so the ban decides, as in
  // RES_BASE.
  server_->PushPack(R"({"ban":2,"retcd":3,"sdata":[1]})");
  bool handled = false;
  web_->SendPost(web_->MakeRequest("user.php", "blocked"), [&](RES_BASE&) { handled = true; });
  ASSERT_TRUE(RunUntil([&] { return !view_.opened.empty(); }));
  EXPECT_EQ(view_.opened[0].message.stringId, 10005);
  EXPECT_FALSE(view_.netLoading);
  view_.CloseLast();
  // Closing this message leads to the title and leaves the application running, unlike the
  // transport faults, which end it.
  EXPECT_EQ(view_.titles, 1);
  EXPECT_EQ(view_.exits, 0);
  int answered = 0;
  ExpectQueueMovesOn(answered, true);
  EXPECT_FALSE(handled);
}

TEST_F(WebMngTest, RemovedPlayerGoesToTheTitleWithoutAMessageAndQueuedRequestsAreDropped) {
  server_->PushPack(R"({"ban":9,"sdata":[1]})");
  web_->SendPost(web_->MakeRequest("user.php", "removed"), [](RES_BASE&) { ADD_FAILURE(); });
  int dropped = 0;
  // Stands in the queue when the removal is answered, and must vanish with it.
  QueueProbe(&dropped);
  ASSERT_TRUE(RunUntil([&] { return view_.titles == 1; }));
  EXPECT_TRUE(view_.opened.empty());
  EXPECT_FALSE(view_.netLoading);
  int answered = 0;
  // Needs a fresh probe, because the reset emptied the queue.
  ExpectQueueMovesOn(answered, true);
  // Checked last: had the old probe survived, it would have been sent before the new one and
  // counted by now.
  EXPECT_EQ(dropped, 0);  // the link reset discarded it
}

TEST_F(WebMngTest, ServerCheckReloadsTheConfigurationAndShowsTheWindow) {
  server_->PushPack(R"({"ban":1,"sdata":[1]})");
  // The second reply is for the configuration request that the link sends on its own after ban 1.
  server_->PushPack(
      R"({"sdata":[2],"data":{"SERVER_CHECK_STIME":"2026-12-30 09:00:00","SERVER_CHECK_ETIME":"2026-12-30 10:00:00"}})");
  web_->SendPost(web_->MakeRequest("user.php", "during-check"), [](RES_BASE&) { ADD_FAILURE(); });
  ASSERT_TRUE(RunUntil([&] { return !view_.opened.empty(); }));
  const auto got = server_->Received();
  // The message opens after the second answer, since its two times come from that configuration.
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[1].second["mode"], "conf");
  EXPECT_EQ(view_.opened[0].message.popup, WebMngPopup::Msg_ServerCheck);
  EXPECT_EQ(view_.opened[0].message.arg, "2026-12-30 09:00:00");
  EXPECT_EQ(view_.opened[0].message.arg2, "2026-12-30 10:00:00");
  EXPECT_FALSE(view_.netLoading);
  EXPECT_TRUE(web_->IsNetErrorPopup());
  view_.CloseLast();
  EXPECT_EQ(view_.exits, 1);
}

TEST_F(WebMngTest, RefusedStageStartShowsItsCodeAndCallsBackOnClose) {
  // For a stage start, 3 means ERROR_STAGE_LIMIT; a stage end reads the same value as an overlap.
  server_->PushPack(R"({"sdata":[1],"data":[3]})");
  int32_t code = -2;
  web_->SEND_REQ_STAGE_START(7, 1, 101, 6, {}, [&](int32_t c, const std::string&) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return !view_.opened.empty(); }));
  EXPECT_EQ(view_.opened[0].message.popup, WebMngPopup::Msg_OK);
  EXPECT_EQ(view_.opened[0].message.stringId, 10003);
  EXPECT_EQ(view_.opened[0].message.arg, std::to_string(EResultCode::ERROR_STAGE_LIMIT));
  // While the message is open the caller has heard nothing; the code is delivered when the player
  // closes it.
  EXPECT_EQ(code, -2);
  view_.CloseLast();
  EXPECT_EQ(code, EResultCode::ERROR_STAGE_LIMIT);
  int answered = 0;
  ExpectQueueMovesOn(answered, true);
}

// A code without a text of its own shows the refusal text with the code; the known ones their own.
TEST_F(WebMngTest, ResultCodeMessagesShowTheirTextOrTheCode) {
  struct Case {
    int32_t code;
    int32_t text;
    std::string arg;
  };
  // The known codes have a text of their own and an empty argument. The others share text 10003
  // and show the code in decimal, so 0xEAFFFD appears as "15400957".
  const Case cases[] = {
      {EResultCode::ERROR_TIMEDEAL_FAIL, 10003, std::to_string(0xEAFFFD)},
      {EResultCode::ERROR_FRIEND_NO_RES, 10003, std::to_string(0xFAFFF8)},
      {123, 10003, "123"},
      {EResultCode::ERROR_SKIN_ITEM, 11, ""},
      {EResultCode::ERROR_SHIELD_MAX_LV, 28, ""},
      {EResultCode::ERROR_USER_NICKNAME_INVALID, 44, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    bool closed = false;
    // Opens the message within the call, so neither a reply nor a Step is needed.
    web_->StartResultCodeMsg(c.code, [&] { closed = true; });
    ASSERT_FALSE(view_.opened.empty());
    EXPECT_EQ(view_.opened.back().message.popup, WebMngPopup::Msg_OK);
    EXPECT_EQ(view_.opened.back().message.stringId, c.text);
    EXPECT_EQ(view_.opened.back().message.arg, c.arg);
    view_.CloseLast();
    EXPECT_TRUE(closed);
  }
}

TEST_F(WebMngTest, RefusedAccountDeletionShowsItsMessageAndKeepsThePlayer) {
  // For an account deletion, 2 is reported as ERROR_USER_NOTFOUND.
  server_->PushPack(R"({"sdata":[1],"data":[2]})");
  int32_t code = -2;
  web_->SEND_REQ_DELETE_ACCOUNT(7, "CS-1", [&](int32_t c) { code = c; });
  // The callback comes without the message being closed, in contrast to the refused stage start.
  ASSERT_TRUE(RunUntil([&] { return code != -2; }));
  EXPECT_EQ(code, EResultCode::ERROR_USER_NOTFOUND);
  ASSERT_EQ(view_.opened.size(), 1U);
  EXPECT_EQ(view_.opened[0].message.popup, WebMngPopup::Msg_OK);
  EXPECT_EQ(view_.opened[0].message.arg, std::to_string(EResultCode::ERROR_USER_NOTFOUND));
  // The title stays out of it, because the account still exists after a refusal.
  EXPECT_EQ(view_.titles, 0);
  EXPECT_EQ(server_->Received()[0].second["data"].dump(), R"(["7","CS-1"])");
}

TEST_F(WebMngTest, LiveUnlessTheClientIsNewerAndASandboxExists) {
  EXPECT_EQ(web_->GetServerMode(), WebMng::ESERVER::LIVE);
  // The configuration is written directly, which spares a request for a test about the choice of
  // server alone.
  web_->WEB_CONFIG["GOOGLE_CODE"] = "0";
  EXPECT_TRUE(web_->CheckServer());  // no sandbox address: always live
  WebMngSetup setup;
  // Index 1 is the sandbox place, as the mode checked below confirms.
  setup.serverURL[1] = "https://dev.example:6443";
  setup.clientVersionCode = 5;
  // This link is never initialised or stepped, so it sends nothing to its address.
  WebMng other(setup, files_, view_);
  other.WEB_CONFIG["GOOGLE_CODE"] = "4";
  // Client 5 is newer than the configured 4, so the sandbox is chosen and the call returns false,
  // which stands for not live.
  EXPECT_FALSE(other.CheckServer());
  EXPECT_EQ(other.GetServerMode(), WebMng::ESERVER::SANDBOX);
  // Equal versions go to the live server; the client has to be strictly newer.
  other.WEB_CONFIG["GOOGLE_CODE"] = "5";
  EXPECT_TRUE(other.CheckServer());
  // A configured 0 also means live, although 5 is greater than 0.
  other.WEB_CONFIG["GOOGLE_CODE"] = "0";
  EXPECT_TRUE(other.CheckServer());
}

TEST_F(WebMngTest, TooLittleEnergyReadsTheSuppliesFirstAndOpensTheShopOnlyWhenTheyRead) {
  UserInfo user;
  user.UserNo = 77;
  web_->SetUser(&user);
  bool closed = false;
  // Counts only the shop, as the list may hold other messages too.
  const auto shopOpened = [&] {
    return std::count_if(view_.opened.begin(), view_.opened.end(),
                         [](const Opened& o) { return o.message.popup == WebMngPopup::Lobby_EnergyShop; });
  };
  // A list that does not read: no shop, and the stage start's close callback never runs.
  server_->PushPack(R"({"sdata":[1],"data":[1,"soon",0,[]]})");
  // This code does not open the usual refusal message at once. The link first asks for the supply
  // list, and the shop depends on that answer.
  web_->StartResultCodeMsg(EResultCode::ERROR_ENERGY, [&] { closed = true; });
  // Nothing is called back on this path, so the test waits until the request was seen and the link
  // is idle again.
  ASSERT_TRUE(RunUntil([&] { return server_->Received().size() == 1 && !web_->IsNetConnect(); }));
  EXPECT_EQ(shopOpened(), 0);
  EXPECT_TRUE(user.SupplyEnergyList.empty());

  // A readable list with one row. Its first number, 400000, is the key time that a single claim
  // sends later.
  server_->PushPack(R"({"sdata":[1],"data":[1,1000000,1300000,[[400000,4000000,7]]]})");
  web_->StartResultCodeMsg(EResultCode::ERROR_ENERGY, [&] { closed = true; });
  ASSERT_TRUE(RunUntil([&] { return shopOpened() == 1; }));
  // The shop takes the place of the refusal, so the close callback has not run by now either.
  EXPECT_FALSE(closed);
  ASSERT_EQ(user.SupplyEnergyList.size(), 1u);
  auto got = server_->Received();
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[1].first, "energy.php");
  EXPECT_EQ(got[1].second["mode"], "energysupply");
  EXPECT_EQ(got[1].second["data"].dump(), R"(["77"])");

  // Claims: one by its key time, all by key 0. A refusal outside the table shows its message and
  // calls nothing back; nothing to claim reads the list again without one.
  struct Claim {
    const char* name;
    bool all;
    const char* answer;
    const char* sent;
    bool refreshed;
  };
  // The order matters: the first row needs the supply loaded above, and the second replaces the
  // list with an empty one.
  const Claim claims[] = {
      {"one, refused with 4", false, R"({"sdata":[1],"data":[4]})", R"(["77","400000"])", false},
      {"all, nothing to claim", true, R"({"sdata":[1],"data":[2]})", R"(["77","0"])", true},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    // Records and messages from earlier steps stay, so each row is measured from these two
    // starting points.
    const size_t before = server_->Received().size();
    const size_t messages = view_.opened.size();
    server_->PushPack(c.answer);
    // The second reply serves the list request that follows when there is nothing to claim.
    if (c.refreshed) server_->PushPack(R"({"sdata":[1],"data":[1,1000000,1300000,[]]})");
    int code = -5;
    // A single claim names a place in the player's list, and the link looks up the key time there:
    // place 0 gives 400000. Claiming all sends 0 in its stead.
    if (c.all)
      web_->SEND_REQ_ENERGYSHP_SUPPLY_ALL([&](int32_t r) { code = r; });
    else
      web_->SEND_REQ_ENERGYSHP_SUPPLY(0, [&](int32_t r) { code = r; });
    // Waits for idleness rather than for the callback, because the refused claim never calls back.
    ASSERT_TRUE(RunUntil([&] { return server_->Received().size() == before + (c.refreshed ? 2 : 1) && !web_->IsNetConnect(); }));
    got = server_->Received();
    EXPECT_EQ(got[before].second["mode"], "energysupplyreceive");
    EXPECT_EQ(got[before].second["data"].dump(), c.sent);
    // The refusal leaves the mark -5 untouched, while the refreshed list reports 0.
    EXPECT_EQ(code, c.refreshed ? 0 : -5);
    // A refusal adds exactly one message; reading the list again adds none and does not reopen the
    // shop.
    EXPECT_EQ(view_.opened.size(), messages + (c.refreshed ? 0 : 1));
  }
  EXPECT_TRUE(user.SupplyEnergyList.empty()) << "the list read after the claim";
  web_->SetUser(nullptr);
}

}  // namespace
