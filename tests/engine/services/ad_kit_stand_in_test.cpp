// The mediation kit stand-in, driven as the game's advert wrapper drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/ad_kit_stand_in.h"

namespace {

using namespace engine::services;

const std::string kUnit = "0123456789abcdef";

// Records the kit's events of one format as short texts.
struct Events {
  // Filled in order of arrival. The tests compare the whole list, so a missing, extra or misplaced
  // event fails.
  std::vector<std::string> seen;
  // The callbacks hold `this`, so the Events object has to stay at the same address for as long as
  // the kit may call them.
  AdListener Listener() {
    AdListener l;
    l.on_loaded = [this](const AdInfo& i) { seen.push_back("loaded:" + i.ad_unit_id); };
    l.on_load_failed = [this](const std::string&, int code) { seen.push_back("load_failed:" + std::to_string(code)); };
    l.on_displayed = [this](const AdInfo&) { seen.push_back("displayed"); };
    l.on_display_failed = [this](const AdInfo&, int) { seen.push_back("display_failed"); };
    l.on_hidden = [this](const AdInfo&) { seen.push_back("hidden"); };
    l.on_reward_received = [this](const AdInfo&, const std::string&, int) { seen.push_back("reward"); };
    l.on_revenue_paid = [this](const AdInfo& i) { seen.push_back("revenue:" + i.network_name); };
    return l;
  }
};

// Steps the kit for `seconds` in frames of 1/60 s.
void StepFor(AdKitStandIn& kit, double seconds) {
  // Steps until the summed time reaches `seconds`, so it may run slightly past it. Zero seconds
  // takes no step at all; a single pass without time needs kit.Step(0.0).
  for (double t = 0; t < seconds; t += 1.0 / 60.0) kit.Step(1.0 / 60.0);
}

// Starts each test with an initialised kit whose rewarded events are recorded. Nothing in the kit
// moves without a step, so tests change `kit.script` first, make the call, and then step past the
// scripted delay.
class AdKit : public ::testing::Test {
protected:
  void SetUp() override {
    kit.SetListener(AdFormat::Rewarded, events.Listener());
    kit.Initialize([this] { ++initialised; });
    // Initialize only starts the work. The kit becomes ready in a later step, once init_delay has
    // passed.
    EXPECT_FALSE(kit.IsInitialized());
    StepFor(kit, kit.script.init_delay + 0.1);
    // A failed assertion here stops the test body from running, so no test goes on with a kit that
    // is not ready.
    ASSERT_TRUE(kit.IsInitialized());
  }
  // Waits until the load has been answered, whether it succeeds or fails. Callers check IsReady or
  // the events to learn which.
  void LoadRewarded() {
    kit.Load(AdFormat::Rewarded, kUnit);
    StepFor(kit, kit.script.load_delay + 0.1);
  }
  AdKitStandIn kit;
  Events events;
  // A count rather than a flag, so a callback that ran twice would show.
  int initialised = 0;
};

// Hello world: a rewarded advert loads after its delay, is shown, watched, and closed.
TEST_F(AdKit, RewardedAdvertLoadsShowsAndRewards) {
  EXPECT_EQ(initialised, 1);
  kit.Load(AdFormat::Rewarded, kUnit);
  EXPECT_FALSE(kit.IsReady(AdFormat::Rewarded, kUnit));
  StepFor(kit, kit.script.load_delay + 0.1);
  EXPECT_TRUE(kit.IsReady(AdFormat::Rewarded, kUnit));
  kit.Show(AdFormat::Rewarded, kUnit, "");
  EXPECT_FALSE(kit.IsReady(AdFormat::Rewarded, kUnit));  // used up by the show
  EXPECT_EQ(events.seen.size(), 1U);                     // no event inside the call
  StepFor(kit, kit.script.show_duration + 0.1);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded:" + kUnit, "displayed", "revenue:StandInNetwork", "reward",
                                                   "hidden"}));
  EXPECT_TRUE(kit.Calls().Contains("Show(Rewarded," + kUnit + ",)"));
  // The bracket is part of the text looked for, so only calls of Load itself are counted.
  EXPECT_EQ(kit.Calls().Count("Load("), 1U);
}

// The script entry decides which events follow a show. Skipped still pays revenue but gives no
// reward, DisplayFailed gives neither, and RewardAfterClose moves the reward behind the close.
TEST_F(AdKit, ScriptedShowOutcomes) {
  struct Case {
    AdShowScript script;
    std::vector<std::string> after_load;
  };
  const Case cases[] = {
      {AdShowScript::Watched, {"displayed", "revenue:StandInNetwork", "reward", "hidden"}},
      {AdShowScript::Skipped, {"displayed", "revenue:StandInNetwork", "hidden"}},
      {AdShowScript::DisplayFailed, {"display_failed"}},
      {AdShowScript::RewardAfterClose, {"displayed", "revenue:StandInNetwork", "hidden", "reward"}},
  };
  for (const Case& c : cases) {
    LoadRewarded();
    events.seen.clear();
    // One entry is added per show and used up by it, so each case gets its own outcome although
    // all of them share one kit.
    kit.script.shows.push_back(c.script);
    kit.Show(AdFormat::Rewarded, kUnit, "");
    // Long enough for a reward that comes after the close. In the other cases the same wait shows
    // that no further event follows.
    StepFor(kit, kit.script.show_duration + kit.script.reward_delay + 0.2);
    EXPECT_EQ(events.seen, c.after_load) << static_cast<int>(c.script);
  }
}

TEST_F(AdKit, RewardAfterCloseArrivesLaterThanTheClose) {
  LoadRewarded();
  events.seen.clear();
  kit.script.shows.push_back(AdShowScript::RewardAfterClose);
  kit.script.reward_delay = 1.5;
  kit.Show(AdFormat::Rewarded, kUnit, "");
  // The waits add up against the reward delay of 1.5 s after the close: 0.05 s, then 1.05 s, both
  // too early, then 1.65 s, by which time the reward has come.
  StepFor(kit, kit.script.show_duration + 0.05);
  EXPECT_EQ(events.seen.back(), "hidden");
  StepFor(kit, 1.0);
  EXPECT_EQ(events.seen.back(), "hidden");  // still no reward one second after the close
  StepFor(kit, 0.6);
  EXPECT_EQ(events.seen.back(), "reward");
}

TEST_F(AdKit, FailedLoadsReportTheirCodeThenRecover) {
  // Counts loads, not seconds: the first two fail with the given code and the third succeeds.
  // Nothing needs resetting in between.
  kit.script.failing_loads = 2;
  kit.script.load_error_code = 204;
  LoadRewarded();
  LoadRewarded();
  EXPECT_FALSE(kit.IsReady(AdFormat::Rewarded, kUnit));
  LoadRewarded();
  EXPECT_TRUE(kit.IsReady(AdFormat::Rewarded, kUnit));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"load_failed:204", "load_failed:204", "loaded:" + kUnit}));
}

TEST_F(AdKit, ShowWithoutLoadedAdvertFailsDisplayLater) {
  kit.Show(AdFormat::Rewarded, kUnit, "");
  EXPECT_TRUE(events.seen.empty());
  // A step of no length is enough to deliver the failure. It has no delay but still waits for a
  // step, so a caller never gets the event from inside Show.
  kit.Step(0.0);
  EXPECT_EQ(events.seen, std::vector<std::string>{"display_failed"});
}

TEST_F(AdKit, LoadsThatNeverAnswerLeaveTheAdvertUnready) {
  kit.script.loads_never_answer = true;
  LoadRewarded();
  // A whole minute brings neither a success nor a failure event, so code that waits for one of
  // them needs a time limit of its own.
  StepFor(kit, 60.0);
  EXPECT_FALSE(kit.IsReady(AdFormat::Rewarded, kUnit));
  EXPECT_TRUE(events.seen.empty());
}

TEST(AdKitInit, KitThatNeverInitialisesLoadsNothing) {
  AdKitStandIn kit;
  kit.script.initializes = false;
  bool done = false;
  kit.Initialize([&] { done = true; });
  StepFor(kit, 10.0);
  EXPECT_FALSE(done);
  EXPECT_FALSE(kit.IsInitialized());
  // Load may be called on a kit that is not initialised. It does no harm, but the advert never
  // becomes ready.
  kit.Load(AdFormat::Rewarded, kUnit);
  StepFor(kit, 10.0);
  EXPECT_FALSE(kit.IsReady(AdFormat::Rewarded, kUnit));
}

TEST(AdKitInit, ParametersAndBannerAreRecorded) {
  AdKitStandIn kit;
  kit.SetExtraParameter("disable_all_logs", "true");
  kit.SetVerboseLogging(false);
  EXPECT_EQ(kit.ExtraParameters().at("disable_all_logs"), "true");
  // An empty callback is accepted, for callers that do not need to know when the kit is ready.
  kit.Initialize({});
  StepFor(kit, 1.0);
  bool loaded = false;
  AdListener listener;
  listener.on_loaded = [&](const AdInfo&) { loaded = true; };
  kit.SetListener(AdFormat::Banner, listener);
  // Creating the banner also loads it: on_loaded arrives after some steps without a call of Load.
  // Showing and hiding are separate and take effect inside the call.
  kit.CreateBanner("banner-1", BannerPosition::BottomCenter, 0x00000000);
  StepFor(kit, 1.1);
  EXPECT_TRUE(loaded);
  kit.ShowBanner("banner-1");
  EXPECT_TRUE(kit.IsBannerShown("banner-1"));
  kit.HideBanner("banner-1");
  EXPECT_FALSE(kit.IsBannerShown("banner-1"));
  // The log keeps the order of calls from the very first one, including those made before
  // Initialize.
  EXPECT_EQ(kit.Calls().Calls().front(), "SetExtraParameter(disable_all_logs,true)");
  EXPECT_EQ(kit.Calls().Last(), "HideBanner(banner-1)");
}

TEST(AdShowResultCodes, KeepTheirNumbersAndNames) {
  // The casts pin the numbers, so an enumerator inserted before these or given another value fails
  // here. 0xFFFF is 65535; the other two lie just below it, with 65534 not checked.
  EXPECT_EQ(static_cast<int>(AdShowResult::FailShow), 0xFFFF);
  EXPECT_EQ(static_cast<int>(AdShowResult::FailLoad), 65533);
  EXPECT_EQ(static_cast<int>(AdShowResult::FailInit), 65532);
  EXPECT_EQ(static_cast<int>(AdShowResult::Hidden), 4);
  // Parsing accepts lower case although the printed names are in capitals. Text that names no
  // format gives an empty optional instead of a default.
  EXPECT_EQ(ParseAdShowResult("hidden"), AdShowResult::Hidden);
  EXPECT_EQ(ToString(AdShowResult::AlreadyShowing), "ALREADY_SHOWING");
  EXPECT_EQ(ParseAdFormat("REWARDED"), AdFormat::Rewarded);
  EXPECT_FALSE(ParseAdFormat("video").has_value());
}

}  // namespace
