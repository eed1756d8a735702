// Stand-ins of analytics, attribution, remote configuration, push, notifications and the store,
// each on its main path and its scripted failures.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/services/analytics_stand_in.h"
#include "engine/services/local_notifications_stand_in.h"
#include "engine/services/platform_services_stand_in.h"
#include "engine/services/stand_in_services.h"
#include "engine/services/store_stand_in.h"

namespace {

using namespace engine::services;

// Events sent before Start are dropped and counted, not queued: the list checked at the end holds
// the later event alone.
TEST(AttributionStandIn, RecordsEventsOnlyOnceStarted) {
  AttributionStandIn attribution;
  attribution.TrackEvent("abc123", {});
  EXPECT_EQ(attribution.Dropped(), 1U);
  AttributionConfig config;
  config.app_token = "abcdefghijkl";
  config.environment = AttributionEnvironment::Production;
  attribution.Start(config);
  config.app_token = "other";
  attribution.Start(config);  // later starts change nothing
  ASSERT_TRUE(attribution.IsStarted());
  // The second Start carried the token "other", so reading the first token back shows that the
  // configuration is fixed by the first successful start.
  EXPECT_EQ(attribution.Config().app_token, "abcdefghijkl");
  attribution.TrackEvent("stage_1_clear", {{"user", "7"}});
  AdRevenue revenue;
  revenue.source = "applovin_max_sdk";
  revenue.revenue = 0.02;
  attribution.TrackAdRevenue(revenue);
  attribution.SetPushToken("tok");
  ASSERT_EQ(attribution.Events().size(), 1U);
  EXPECT_EQ(attribution.Events()[0].parameters.at("user"), "7");
  // The test sets no currency, so USD is the default an ad revenue record gets when the caller
  // names none.
  EXPECT_EQ(attribution.Revenues().at(0).currency, "USD");
  EXPECT_EQ(attribution.PushToken(), "tok");
  // The call log records requests, not effects, so the ignored second Start is counted too.
  EXPECT_EQ(attribution.Calls().Count("Start("), 2U);
}

TEST(AttributionStandIn, FailedStartDropsEverything) {
  AttributionStandIn attribution;
  // The script has to be set before Start, because the outcome is decided for that call.
  attribution.start_succeeds = false;
  attribution.Start(AttributionConfig{});
  EXPECT_FALSE(attribution.IsStarted());
  attribution.TrackEvent("e", {});
  attribution.TrackAdRevenue({});
  EXPECT_TRUE(attribution.Events().empty());
  EXPECT_TRUE(attribution.Revenues().empty());
  // One event and one ad revenue make 2: both kinds of dropped record share a single counter.
  EXPECT_EQ(attribution.Dropped(), 2U);
}

TEST(AnalyticsStandIn, KeepsEventsAndUserProperties) {
  AnalyticsStandIn analytics;
  analytics.LogEvent("level_up", {{"level", "3"}});
  analytics.LogEvent("bare", {});
  analytics.SetUserProperty("country", "KR");
  ASSERT_EQ(analytics.Events().size(), 2U);
  EXPECT_EQ(analytics.Events()[1].name, "bare");
  EXPECT_EQ(analytics.UserProperties().at("country"), "KR");
}

TEST(PlatformAppStandIn, AnswersTheDependencyCheckLaterOrNever) {
  PlatformAppStandIn app;
  // The optional keeps "no answer yet" apart from every real status, which a plain enum variable
  // could not do.
  std::optional<DependencyStatus> status;
  app.status = DependencyStatus::UnavailableUpdateRequired;
  app.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  EXPECT_FALSE(status);
  // Stepping by exactly the delay is enough; the answer is due when the waited time reaches it,
  // not only once it is passed.
  app.Step(app.delay);
  EXPECT_EQ(status, DependencyStatus::UnavailableUpdateRequired);

  // Without this reset the first answer would still be stored, and the check for silence below
  // would fail.
  status.reset();
  app.answers = false;
  app.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  app.Step(100.0);
  EXPECT_FALSE(status);
}

class RemoteConfig : public ::testing::Test {
protected:
  void SetUp() override {
    // Text and integers are built as std::string and std::int64_t so that the kind of each value
    // is fixed here and not left to the conversion of a literal.
    config.server_values = {{"config_test_string", std::string("from server")}, {"config_test_int", std::int64_t{7}}};
    config.SetDefaults({{"config_test_string", std::string("default local string")},
                        {"config_test_int", std::int64_t{1}},
                        {"config_test_float", 1.0},
                        {"config_test_bool", false}},
                       [this] { defaults_set = true; });
    // The completion of SetDefaults is delivered from Step, and a step of no time suffices. Each
    // test therefore starts with the defaults in place.
    config.Step(0.0);
  }
  // The fetch as the game runs it: fetch, then activate on success; true once it has ended.
  void FetchAndActivate() {
    config.Fetch(0.0, [this](bool ok) {
      fetch_ok = ok;
      // This runs inside the Step that answers the fetch, so the activation is requested only
      // then. Tests that read server values call Step(0.0) once more to let it finish.
      if (ok) config.Activate([](bool) {});
    });
  }
  RemoteConfigStandIn config;
  bool defaults_set = false;
  // Three states matter: empty while the fetch is unanswered, false when it failed, true when it
  // succeeded.
  std::optional<bool> fetch_ok;
};

TEST_F(RemoteConfig, FetchedValuesReplaceDefaultsAfterActivation) {
  ASSERT_TRUE(defaults_set);
  EXPECT_EQ(config.GetString("config_test_string"), "default local string");
  FetchAndActivate();
  EXPECT_FALSE(config.HasFetched());
  // The first step answers the fetch, and its callback asks for activation; the zero step after it
  // completes that activation.
  config.Step(config.fetch_delay);
  config.Step(0.0);
  EXPECT_TRUE(config.HasFetched());
  EXPECT_EQ(fetch_ok, true);
  EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Success);
  EXPECT_EQ(config.GetString("config_test_string"), "from server");
  EXPECT_EQ(config.GetInt("config_test_int"), 7);
  EXPECT_EQ(config.GetDouble("config_test_float"), 1.0);  // not on the server: default
  // A key found neither on the server nor among the defaults gives the fallback passed by the
  // caller.
  EXPECT_EQ(config.GetInt("missing", -5), -5);
}

TEST_F(RemoteConfig, FailedFetchKeepsDefaultsAndStillEnds) {
  config.fetch_succeeds = false;
  FetchAndActivate();
  config.Step(config.fetch_delay);
  // HasFetched tells that the fetch has ended, not that it worked. Code that waits on it must look
  // at the status to learn the outcome.
  EXPECT_TRUE(config.HasFetched());
  EXPECT_EQ(fetch_ok, false);
  EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Failure);
  EXPECT_EQ(config.GetString("config_test_string"), "default local string");
  EXPECT_EQ(config.Calls().Count("Activate("), 0U);
}

TEST_F(RemoteConfig, FetchThatNeverAnswersNeverEnds) {
  config.fetch_answers = false;
  FetchAndActivate();
  config.Step(1000.0);
  EXPECT_FALSE(config.HasFetched());
  // This checks that the optional is empty. A failed fetch would store false, which makes the
  // optional non-empty and fails this line.
  EXPECT_FALSE(fetch_ok);
}

TEST_F(RemoteConfig, TypedReadsConvertLikeThePlatform) {
  // This replaces the values from SetUp before the fetch is made. None of these keys has a
  // default, so each read below shows either a converted server value or the caller's fallback.
  config.server_values = {{"s_int", std::string("42")},   {"s_bad", std::string("4x")}, {"s_true", std::string("TRUE")},
                          {"s_real", std::string("2.5")}, {"i", std::int64_t{3}},      {"d", 2.75},
                          {"b", true}};
  FetchAndActivate();
  config.Step(config.fetch_delay);
  config.Step(0.0);
  EXPECT_EQ(config.GetInt("s_int"), 42);
  // Text must be a number as a whole: "4x" is not read as 4 but yields the fallback -1.
  EXPECT_EQ(config.GetInt("s_bad", -1), -1);
  EXPECT_TRUE(config.GetBool("s_true"));
  EXPECT_EQ(config.GetDouble("s_real"), 2.5);
  EXPECT_EQ(config.GetString("i"), "3");
  EXPECT_EQ(config.GetString("d"), "2.75");
  // A real number is cut, not rounded: 2.75 reads as 2, where rounding would give 3.
  EXPECT_EQ(config.GetInt("d"), 2);
  EXPECT_EQ(config.GetString("b"), "true");
  EXPECT_EQ(config.GetDouble("b"), 1.0);
}

TEST(PushMessagingStandIn, IssuesTheTokenLaterAndCanBeScriptedToIssueNone) {
  PushMessagingStandIn push;
  std::vector<std::string> tokens;
  push.SetTokenHandler([&](const std::string& t) { tokens.push_back(t); });
  EXPECT_TRUE(tokens.empty());
  push.Step(push.token_delay);
  // Comparing the whole list also proves that the handler ran exactly once.
  EXPECT_EQ(tokens, std::vector<std::string>{push.token});
  // A renewed token reaches the same handler without the first token's delay, but still only from
  // the next Step.
  push.IssueToken("renewed");
  push.Step(0.0);
  EXPECT_EQ(tokens.back(), "renewed");

  PushMessagingStandIn silent;
  // An empty token is how the script says that none is issued; the handler then stays silent
  // however long the test steps.
  silent.token.clear();
  bool got = false;
  silent.SetTokenHandler([&](const std::string&) { got = true; });
  silent.Step(100.0);
  EXPECT_FALSE(got);
  std::optional<PushMessage> message;
  silent.SetMessageHandler([&](const PushMessage& m) { message = m; });
  silent.Deliver({"sender", {{"k", "v"}}});
  // Deliver only queues the message. The handler runs in the following Step, never inside the
  // call.
  EXPECT_FALSE(message);
  silent.Step(0.0);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->data.at("k"), "v");
}

class Notifications : public ::testing::Test {
protected:
  LocalNotification At(const char* title, const char* channel = "default") {
    LocalNotification n;
    n.title = title;
    n.body = "body";
    n.channel_id = channel;
    // One hour after the clock's epoch is a fixed moment, so nothing depends on when the test
    // runs. It lies in the past, and Schedule takes it all the same.
    n.fire_time = std::chrono::system_clock::time_point{} + std::chrono::hours(1);
    return n;
  }
  LocalNotificationsStandIn service;
};

TEST_F(Notifications, ScheduledNotificationsAreKeptUntilCancelled) {
  service.RequestPermission("android.permission.POST_NOTIFICATIONS");
  EXPECT_TRUE(service.HasPermission("android.permission.POST_NOTIFICATIONS"));
  // The channel comes first because Schedule refuses a notification whose channel is not
  // registered.
  ASSERT_TRUE(service.RegisterChannel({"default", "Game", "Alerts", 4}));
  EXPECT_EQ(service.GetChannel("default")->importance, 4);
  const auto first = service.Schedule(At("energy full"));
  const auto second = service.Schedule(At("patrol done"));
  // Schedule returns an optional id; both must be present before they are dereferenced in the
  // comparison below.
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  ASSERT_EQ(service.ScheduledNotifications().size(), 2U);
  EXPECT_EQ(service.ScheduledNotifications()[1].notification.title, "patrol done");
  service.CancelAll();
  EXPECT_TRUE(service.ScheduledNotifications().empty());
}

TEST_F(Notifications, ScriptedRefusals) {
  service.grant_on_request = false;
  service.RequestPermission("android.permission.POST_NOTIFICATIONS");
  EXPECT_FALSE(service.HasPermission("android.permission.POST_NOTIFICATIONS"));

  EXPECT_FALSE(service.GetChannel("default"));
  EXPECT_FALSE(service.Schedule(At("no channel yet")));  // the channel must exist
  service.channels_succeed = false;
  EXPECT_FALSE(service.RegisterChannel({"default", "Game", "Alerts", 4}));
  // Registration works again from here, so the refusal on the next line is due to the empty
  // channel id and not to the script.
  service.channels_succeed = true;
  EXPECT_FALSE(service.RegisterChannel({"", "Game", "Alerts", 4}));
  ASSERT_TRUE(service.RegisterChannel({"default", "Game", "Alerts", 4}));
  service.schedules_succeed = false;
  EXPECT_FALSE(service.Schedule(At("refused")));
  EXPECT_TRUE(service.ScheduledNotifications().empty());
  // Both refused calls are in the log, the one without a channel and the scripted one, although
  // nothing was scheduled.
  EXPECT_EQ(service.Calls().Count("Schedule("), 2U);
}

TEST(StoreStandIn, PriceTextsOnlyOnceReady) {
  StoreStandIn store;
  store.prices = {{"com.example.bunker.gem_1", "₩1,200"}};
  EXPECT_EQ(store.PriceText("com.example.bunker.gem_1"), "");
  std::optional<bool> ok;
  store.Initialize({"com.example.bunker.gem_1"}, [&](bool r) { ok = r; });
  store.Step(store.delay);
  ASSERT_EQ(ok, true);
  EXPECT_EQ(store.PriceText("com.example.bunker.gem_1"), "₩1,200");
  EXPECT_EQ(store.PriceText("unknown"), "");
  EXPECT_EQ(store.PriceText(""), "");
  // One read before the store was ready and three after it make 4; reads that gave an empty text
  // are logged as well.
  EXPECT_EQ(store.Calls().Count("PriceText("), 4U);

  StoreStandIn broken;
  broken.initialize_succeeds = false;
  broken.prices = store.prices;
  // The variable still holds true from the first store, so finding false below proves that this
  // callback ran.
  broken.Initialize({}, [&](bool r) { ok = r; });
  broken.Step(broken.delay);
  EXPECT_EQ(ok, false);
  EXPECT_FALSE(broken.IsReady());
  EXPECT_EQ(broken.PriceText("com.example.bunker.gem_1"), "");
}

}  // namespace

namespace {

// The bundle the game uses without platform services: one Step delivers every service's answers.
TEST(StandInServices, OneStepDeliversEveryServicesAnswers) {
  StandInServices services(StandInSettings{std::make_shared<KeySignInTokens>(*SignInKey::Generate())});
  bool ads = false;
  std::string token;
  std::optional<SignInStatus> google;
  services.ads.Initialize([&] { ads = true; });
  services.push.SetTokenHandler([&](const std::string& t) { token = t; });
  services.google.SignIn({}, [&](SignInStatus s, const SignInUser&) { google = s; });
  // Sixty frames add up to about one second, within which all the answers checked below must have
  // arrived. The callbacks write to locals by reference, so those must outlive this loop.
  for (int frame = 0; frame < 60; ++frame) services.Step(1.0 / 60.0);
  EXPECT_TRUE(ads);
  EXPECT_EQ(token, services.push.token);
  EXPECT_EQ(google, SignInStatus::Success);
  EXPECT_EQ(services.apple.Account(), PlatformAccount::Apple);
}

}  // namespace
