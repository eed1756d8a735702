// The device and vendor services the game starts with: analytics sent only on the live server,
// the platform services' push token and remote configuration, local notifications with the
// player's choice, and the device's web user agent over runs of the app.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/managers/ad_mng.h"
#include "core/managers/analytics_mng.h"
#include "core/managers/device_user_agent_provider.h"
#include "core/managers/firebase_mng.h"
#include "core/managers/local_push_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "engine/services/analytics_stand_in.h"
#include "engine/services/device_stand_in.h"
#include "engine/services/local_notifications_stand_in.h"
#include "engine/services/platform_services_stand_in.h"
#include "tests/ui/game_fixture.h"
#include "user/util/utile_class.h"

namespace {

namespace sv = engine::services;

/// A folder of the test's own, removed at its end.
class TestFolder {
public:
  // The name joins the suite, the test and the process id, so tests that run at the same time do
  // not share a folder. Anything left under that name is removed first, so the settings file
  // starts out absent.
  TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            (std::string("device_services_") + info->test_suite_name() + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    // With an error code the removal reports a failure instead of throwing, and an exception that
    // left a destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path File(const char* name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// --- analytics -------------------------------------------------------------------------------

TEST(Analytics, OnlyTheLiveServerSendsAndOnlyAdvertInformationIsRevenue) {
  sv::AttributionStandIn attribution;
  bool live = false;
  AdjustAnalyticsSetup setup;
  setup.appToken = "b7k2m9q4x1zd";
  // The mode is asked through a reference at each send, so one AnalyticsMng can go from the
  // development server to the live one within the test.
  setup.isLive = [&live] { return live; };
  setup.pushToken = [] { return std::string("token-1"); };
  AnalyticsMng analytics(attribution, setup);
  // The fields are the advert unit, the network, the placement and the revenue; the checks on the
  // AdRevenue below follow each of them to its place.
  const sv::AdInfo info{"unit-1", "NetA", "place", 0.5};

  // Development and sandbox: nothing leaves and no wrapper is made.
  analytics.SendEvent(ANALYTICS_TYPE::ADJUST, "stage_clear_1");
  analytics.SendAdEvent(ANALYTICS_TYPE::ADJUST, {info});
  EXPECT_FALSE(attribution.IsStarted());
  EXPECT_EQ(attribution.Calls().Count(""), 0u);

  live = true;
  // This first live send starts the service with the production environment, hands over the push
  // token and then passes the event on. The two calls made before are not sent later: one event is
  // recorded.
  analytics.SendEvent(ANALYTICS_TYPE::ADJUST, "stage_clear_1", {sv::EventParameters{{"k", "v"}}});
  ASSERT_TRUE(attribution.IsStarted());
  EXPECT_EQ(attribution.Config().app_token, "b7k2m9q4x1zd");
  EXPECT_EQ(attribution.Config().environment, sv::AttributionEnvironment::Production);
  EXPECT_EQ(attribution.PushToken(), "token-1");
  ASSERT_EQ(attribution.Events().size(), 1u);
  EXPECT_EQ(attribution.Events()[0].name, "stage_clear_1");
  EXPECT_EQ(attribution.Events()[0].parameters.at("k"), "v");

  // Revenue: only a first argument that is an advert's information.
  analytics.SendAdEvent(ANALYTICS_TYPE::ADJUST, {});
  analytics.SendAdEvent(ANALYTICS_TYPE::ADJUST, {sv::EventParameters{}});
  analytics.SendAdEvent(ANALYTICS_TYPE::ADJUST, {info});
  // Three calls give one revenue: the empty list and the event parameters are dropped without an
  // error.
  ASSERT_EQ(attribution.Revenues().size(), 1u);
  const sv::AdRevenue& r = attribution.Revenues()[0];
  EXPECT_EQ(r.source, sv::kAdRevenueSourceAppLovinMax);
  EXPECT_EQ(r.currency, "USD");
  EXPECT_DOUBLE_EQ(r.revenue, 0.5);
  EXPECT_EQ(r.network_name, "NetA");
  EXPECT_EQ(r.ad_unit_id, "unit-1");
  EXPECT_EQ(r.placement, "place");
  // Kinds without a wrapper send nothing; the service was started once.
  analytics.SendEvent(ANALYTICS_TYPE::FIREBASE, "x");
  EXPECT_EQ(attribution.Events().size(), 1u);
  EXPECT_EQ(attribution.Calls().Count("Start("), 1u);
}

TEST(Analytics, InitStartsTheSandboxServiceAndAnEmptyTokenIsNotHandedOver) {
  sv::AttributionStandIn attribution;
  AdjustAnalyticsSetup setup;
  setup.isLive = [] { return false; };
  setup.pushToken = [] { return std::string(); };
  // Building the object starts nothing. Init() does it, and unlike a send it also starts the
  // service off the live server, with the sandbox environment and a verbose log.
  AnalyticsMng analytics(attribution, setup);
  EXPECT_FALSE(analytics.IsInitialize(ANALYTICS_TYPE::NONE));
  analytics.Init();
  EXPECT_EQ(analytics.GetAnalyticsType(), ANALYTICS_TYPE::ADJUST);
  // Asked with NONE, IsInitialize answers for the manager's own kind, which is ADJUST after
  // Init(); before that the same question gave false.
  EXPECT_TRUE(analytics.IsInitialize(ANALYTICS_TYPE::NONE));
  EXPECT_EQ(attribution.Config().environment, sv::AttributionEnvironment::Sandbox);
  EXPECT_TRUE(attribution.Config().verbose_log);
  EXPECT_EQ(attribution.Calls().Count("SetPushToken("), 0u);
}

// --- push token and remote configuration -----------------------------------------------------

struct PlatformRig {
  explicit PlatformRig(const std::filesystem::path& file) : settings(file) {}
  // The pointers lead into this rig, so it has to outlive the FirebaseMng built from them and must
  // not be moved. The tests declare the rig first, which makes it the last to be destroyed.
  FirebaseServices Services() { return {&app, &config, &push, &analytics, &settings}; }
  void Run(double seconds) {
    // The small margin stops rounding from adding a frame: 0.1 seconds is 6 frames, but six sums
    // of 1/60 may end just under 0.1 and would then let a seventh run.
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
      app.Step(1.0 / 60.0);
      config.Step(1.0 / 60.0);
      push.Step(1.0 / 60.0);
    }
  }
  sv::PlatformAppStandIn app;
  sv::RemoteConfigStandIn config;
  sv::PushMessagingStandIn push;
  sv::AnalyticsStandIn analytics;
  engine::Settings settings;
};

// Three paths lead to the same end: a fetch that works, a fetch that fails and services that are
// unavailable. IsFetched() says that the wait is over and not that values came, so a start that
// waits for it cannot hang.
TEST(PlatformServices, TheFetchEndsOnEveryPathAndAFailureKeepsTheDefaults) {
  struct Case {
    const char* name;
    sv::DependencyStatus status;
    bool fetchSucceeds;
    std::string value;  // "config_test_string" afterwards ("" when never set)
  };
  const Case cases[] = {
      {"fetched", sv::DependencyStatus::Available, true, "from the service"},
      {"fetch failed", sv::DependencyStatus::Available, false, "default local string"},
      {"services missing", sv::DependencyStatus::UnavailableMissing, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    PlatformRig rig(folder.File("settings.dat"));
    // The outcome is set before the manager is built, because its constructor already begins the
    // work; no other start call is made before the frames run.
    rig.app.status = c.status;
    rig.config.fetch_succeeds = c.fetchSucceeds;
    rig.config.server_values = {{"config_test_string", std::string("from the service")}};
    FirebaseMng firebase(rig.Services());
    EXPECT_FALSE(firebase.IsFetched());
    EXPECT_EQ(firebase.GetPushToken(), "") << "no token before one is issued";
    rig.Run(2.0);
    EXPECT_TRUE(firebase.IsFetched());
    EXPECT_EQ(firebase.IsInitialize(), c.status == sv::DependencyStatus::Available);
    // After a failed fetch the local default shows through. With the services unavailable the text
    // is empty, because the defaults were not set either.
    EXPECT_EQ(rig.config.GetString("config_test_string"), c.value);
    if (c.fetchSucceeds && c.status == sv::DependencyStatus::Available) {
      EXPECT_TRUE(rig.config.Calls().Contains("Fetch(0)")) << "always from the service";
    } else if (c.status == sv::DependencyStatus::Available) {
      EXPECT_EQ(rig.config.GetInt("config_test_int"), 1);
      EXPECT_DOUBLE_EQ(rig.config.GetDouble("config_test_float"), 1.0);
      // The fallback passed in is true, so a false can only come from the default that the manager
      // stored.
      EXPECT_FALSE(rig.config.GetBool("config_test_bool", true));
    }
  }
}

TEST(PlatformServices, AnIssuedTokenIsStoredAndFlushedAndAnEmptyOneIgnored) {
  TestFolder folder;
  {
    // The inner block destroys the rig and its settings before the file is opened again below, so
    // the token read there comes from the disk and not from memory.
    PlatformRig rig(folder.File("settings.dat"));
    FirebaseMng firebase(rig.Services());
    rig.Run(1.0);
    EXPECT_EQ(firebase.GetPushToken(), "stand-in-push-token-0001");
    // An empty token must not replace a good one; the few frames that follow give it time to be
    // delivered.
    rig.push.IssueToken("");
    rig.Run(0.1);
    EXPECT_EQ(firebase.GetPushToken(), "stand-in-push-token-0001");
    EXPECT_FALSE(rig.settings.IsDirty()) << "flushed at once";
    // Analytics through the platform services go out once they are available.
    firebase.LogEvent("first_open");
    firebase.SetUserProperty("level", "3");
    EXPECT_EQ(rig.analytics.Events().size(), 1u);
    EXPECT_EQ(rig.analytics.UserProperties().at("level"), "3");
  }
  engine::Settings again(folder.File("settings.dat"));
  EXPECT_EQ(again.GetString(FirebaseMng::PUSH_TOKEN_KEY, ""), "stand-in-push-token-0001");
}

// --- local notifications ---------------------------------------------------------------------

TEST(LocalNotices, TheChoiceTheChannelAndEachRefusal) {
  TestFolder folder;
  // The clock is fixed and injected, so the "now" case below falls exactly on the limit and does
  // not depend on how fast the test runs.
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
  // Settings and push are held by pointer so that the test can close and reopen them halfway, as a
  // restart of the app would.
  auto settings = std::make_unique<engine::Settings>(folder.File("settings.dat"));
  sv::LocalNotificationsStandIn service;
  const auto text = [](int id) { return "text " + std::to_string(id); };
  auto push = std::make_unique<LocalPushMng>(service, settings.get(), text, [now] { return now; });
  EXPECT_TRUE(push->IsLocalPushUse()) << "allowed when never stored";

  std::vector<int> codes;
  const auto record = [&codes](int code) { codes.push_back(code); };
  const auto later = now + std::chrono::hours(1);
  push->Reserve(later, "Title", "Body", record);
  // A reservation before Init() is refused with its own code, which tells a caller that it came
  // too early and not that its arguments were bad.
  EXPECT_EQ(codes, std::vector<int>{IFPush::INIT_FAIL}) << "before the channel exists";

  push->Init();
  ASSERT_TRUE(push->IsInitialized());
  ASSERT_EQ(service.Channels().size(), 1u);
  EXPECT_EQ(service.Channels()[0].id, "default");
  EXPECT_EQ(service.Channels()[0].name, "text 176006");
  EXPECT_EQ(service.Channels()[0].description, "text 176007");
  EXPECT_EQ(service.Channels()[0].importance, 4);

  // Each row changes one thing from the first, so its code can be laid to that one cause. The time
  // must be strictly later than the clock: a time equal to now is refused like a past one.
  struct Case {
    const char* name;
    std::chrono::system_clock::time_point at;
    const char* title;
    const char* body;
    int code;
  };
  const Case cases[] = {
      {"later", later, "Title", "Body", IFPush::PUSH_SUCCESS},
      {"now", now, "Title", "Body", IFPush::PUSH_FAIL},
      {"past", now - std::chrono::seconds(1), "Title", "Body", IFPush::PUSH_FAIL},
      {"no title", later, "", "Body", IFPush::PUSH_FAIL},
      {"no body", later, "Title", "", IFPush::PUSH_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codes.clear();
    push->Reserve(c.at, c.title, c.body, record);
    // The codes are read straight after Reserve(), so the callback has to run before it returns,
    // and exactly once.
    EXPECT_EQ(codes, std::vector<int>{c.code});
  }
  // Five rows ran but one notification is scheduled, so a refused one does not reach the service.
  ASSERT_EQ(service.ScheduledNotifications().size(), 1u);
  const sv::LocalNotification& n = service.ScheduledNotifications()[0].notification;
  EXPECT_EQ(n.small_icon, "icon_0");
  EXPECT_EQ(n.large_icon, "icon_1");
  EXPECT_EQ(n.channel_id, "default");
  EXPECT_FALSE(n.show_in_foreground);

  // Switched off: no reservation and no callback; the choice survives a restart.
  push->SetLocalPushUse(false);
  codes.clear();
  push->Reserve(later, "Title", "Body", record);
  // Being switched off differs from a refusal: the callback is not called, so a caller must not
  // wait for an answer.
  EXPECT_TRUE(codes.empty());
  // Cancelling still works while the choice is off, and it removes the reservation made before the
  // switch.
  push->CancelAll();
  EXPECT_TRUE(service.ScheduledNotifications().empty());
  // The manager holds a plain pointer to the settings, so it has to go before they are replaced on
  // the next line.
  push.reset();
  settings = std::make_unique<engine::Settings>(folder.File("settings.dat"));
  // The fallback is 1, so a 0 can only have come from the file.
  EXPECT_EQ(settings->GetInt(LocalPushMng::USE_LOCALPUSH_KEY, 1), 0);
  LocalPushMng reopened(service, settings.get(), text, [now] { return now; });
  EXPECT_FALSE(reopened.IsLocalPushUse());
}

// --- user agent ------------------------------------------------------------------------------

TEST(UserAgent, StoredUnderTheSystemItWasReadUnderAndBuiltWhenTheSourcesFail) {
  TestFolder folder;
  engine::Settings settings(folder.File("settings.dat"));
  sv::DeviceStandIn device;
  // This is a copy, because the device's facts are overwritten further down.
  const std::string webUa = device.facts.web_view_user_agent.value;
  // Each call builds a new provider, as a new run of the app would, so only the settings carry
  // anything from one run to the next. The text is returned right after Get(), which relies on the
  // callback having run by then.
  const auto run = [&] {
    std::string ua;
    DeviceUserAgentProvider(device, settings).Get([&ua](const std::string& v) { ua = v; });
    return ua;
  };
  // The stored text is reused as long as the operating system's string is the same. The second run
  // therefore asks the web view nothing, and the third, under Android 14, asks again and stores
  // the new system beside the text.
  struct Run {
    const char* name;
    std::string os;
    std::string expected;
    std::size_t lookups;  // web view asks of the device in that run
  };
  const Run runs[] = {
      {"first", "Android OS 13 / API-33", webUa, 1},
      {"same system", "Android OS 13 / API-33", webUa, 0},
      {"system updated", "Android OS 14 / API-34", webUa, 1},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    device.facts.operating_system = r.os;
    // The device counts its calls over the whole test, so the count before each run is subtracted
    // to get that run's own lookups.
    const std::size_t before = device.Calls().Count("WebViewUserAgent()");
    EXPECT_EQ(run(), r.expected);
    EXPECT_EQ(device.Calls().Count("WebViewUserAgent()") - before, r.lookups);
    EXPECT_EQ(settings.GetString(DeviceUserAgentProvider::PREFS_KEY_OS, ""), r.os);
    EXPECT_EQ(settings.GetString(DeviceUserAgentProvider::PREFS_KEY_UA, ""), r.expected);
  }

  // The sources are tried in order: web view, then the system's HTTP agent, then a text built from
  // the system and the model. An empty value passes on to the next source just as an error does,
  // the error being the second text of a LookupText.
  struct Source {
    const char* name;
    sv::LookupText web;
    sv::LookupText agent;
    std::string os;
    std::string model;
    std::string expected;
  };
  // The built text takes the version between "Android OS " and the next space: "Android OS 13 /
  // API-33" gives 13. Without that marker it is 10, and an empty model becomes K. In the last row
  // the version part starts with a space, which does not end it, so " rest" is kept whole.
  const std::string tail = ") AppleWebKit/537.36 (KHTML, like Gecko) Chrome/141.0.0.0 Mobile Safari/537.36";
  const Source sources[] = {
      {"web view empty", {"", ""}, {"Dalvik/2.1.0", ""}, "Android OS 13 / x", "M", "Dalvik/2.1.0"},
      {"web view fails", {"", "no activity"}, {"Dalvik/2.1.0", ""}, "Android OS 13 / x", "M", "Dalvik/2.1.0"},
      {"both fail", {"", "no activity"}, {"", "denied"}, "Android OS 13 / API-33", "SM-S918N",
       "Mozilla/5.0 (Linux; Android 13; SM-S918N" + tail},
      {"both empty, no model", {"", ""}, {"", ""}, "Android OS 12 x", "", "Mozilla/5.0 (Linux; Android 12; K" + tail},
      {"no Android marker", {"", ""}, {"", ""}, "iOS 17", "M", "Mozilla/5.0 (Linux; Android 10; M" + tail},
      {"blank first", {"", ""}, {"", ""}, "Android OS  rest", "M", "Mozilla/5.0 (Linux; Android  rest; M" + tail},
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    device.facts.web_view_user_agent = s.web;
    device.facts.http_agent = s.agent;
    device.facts.operating_system = s.os;
    device.facts.model = s.model;
    // The first two rows name the same system, so without clearing the settings the second would
    // get the stored text of the first and its own sources would not be tried.
    settings.DeleteAll();
    EXPECT_EQ(run(), s.expected);
  }
  // The generic text takes nothing from the device: it is a fixed desktop string, unlike the
  // mobile one built above.
  EXPECT_EQ(DeviceUserAgentProvider::BuildGenericFallbackUA(),
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/141.0.0.0 "
            "Safari/537.36");
}

}  // namespace

namespace {

// --- the start over the real managers ----------------------------------------------------------

TEST(StartServices, EachAnswersOnceReadyAFailedFetchIncludedAndASilentKitNever) {
  bunker_test::GameFixture game;
  // Both outcomes are set before any frame runs, so the managers meet them during their start.
  game.remoteConfig->fetch_succeeds = false;
  game.adKit->script.initializes = false;
  std::map<std::string, bool> answers;
  WebStartLink link;
  for (const char* name : {"adverts", "configuration", "analytics"})
    link.StartService(name, [&answers, name](bool ok) { answers[name] = ok; });
  // StartService() gives its answer from a later frame and not within the call, even for a service
  // that could be ready soon.
  EXPECT_TRUE(answers.empty()) << "nothing is ready before a frame ran";
  ASSERT_TRUE(game.StepUntil([&] { return answers.count("configuration") > 0 && answers.count("analytics") > 0; }, 600));
  // The flag means that the start may go on: it is true here although the fetch was made to fail,
  // and the default text below confirms that no values came.
  EXPECT_TRUE(answers.at("configuration")) << "a failed fetch ends the wait too";
  EXPECT_EQ(game.remoteConfig->GetString("config_test_string"), "default local string");
  EXPECT_TRUE(game.attribution->IsStarted());
  // At 60 frames a second this is ten more seconds. The advert kit still gives no answer, not even
  // a false one, so whoever starts it needs a time limit of their own.
  game.StepFrames(600);
  EXPECT_EQ(answers.count("adverts"), 0u) << "the title's own bound ends this wait";
  // The messaging service's token is kept where the sign-in reads it.
  EXPECT_EQ(game.Main().GetUtile()->PushToken(), "stand-in-push-token-0001");
  // An event of the player's records reaches the attribution service on the live server.
  ASSERT_EQ(game.Main().GetWebMng()->GetServerMode(), WebMng::ESERVER::LIVE);
  // The event is sent only in live mode, which is why the server mode is asserted first; in
  // another mode the list of events would stay empty.
  game.Main().GetAnalyticsMng()->SendEvent(ANALYTICS_TYPE::ADJUST, "af_stage_1");
  ASSERT_EQ(game.attribution->Events().size(), 1u);
  EXPECT_EQ(game.attribution->Events()[0].name, "af_stage_1");
}

// The game's time scale is 0 during the advert, so a delay counted in game time would never end.
// The answer has to come from real time, or a paused game would wait for it forever.
TEST(StartServices, AClosedRewardedAdvertIsAnsweredAfterOneRealSecondWhileTheGameIsPaused) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.StepUntil([&] {
    // The advert must be loaded and not only the kit initialized, since the test is about the
    // closing and not about a show that cannot begin.
    const ADMng* ad = game.Main().GetADMng();
    return ad->IsInitialized() && ad->m_pAD()->GetADState(E_AD_TYPE::REWARD) == IFAD::AD_STATE::AD_READY;
  }, 600));
  // A skipped advert closes without a reward, so the code that is due at the end is HIDDEN.
  game.adKit->script.shows = {engine::services::AdShowScript::Skipped};
  game.adKit->script.show_duration = 1.0;
  game.engine.GetTime().SetTimeScale(0.0f);
  std::vector<int> codes;
  game.Main().GetADMng()->ShowRewardAD(AD_SDK_TYPE::APPLOVIN, AdName::REWARD_TEMP, [&codes](int c) { codes.push_back(c); });
  // Closed after 60 frames; the hidden check waits 60 more.
  game.StepFrames(60 + 55);
  // One second of advert and one of waiting make 120 frames. At frame 115 nothing may have been
  // answered; the ten frames that follow reach 125 and pass the limit, with a margin of five on
  // either side.
  EXPECT_TRUE(codes.empty());
  game.StepFrames(10);
  // The list holds exactly one code, so the closing is answered once and not again by the delayed
  // check.
  EXPECT_EQ(codes, std::vector<int>{IFAD::HIDDEN});
  game.engine.GetTime().SetTimeScale(1.0f);
}

}  // namespace
