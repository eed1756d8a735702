// The advert manager over the kit stand-in: the checks before every show (removal, not ready,
// on screen, the server's day rolled over), each way a rewarded advert ends as the code its
// caller hears, the reload delays after failed loads, and the advertising id.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/ad_mng.h"
#include "engine/services/ad_kit_stand_in.h"
#include "engine/services/device_stand_in.h"

namespace {

using engine::services::AdFormat;
using engine::services::AdKitStandIn;
using engine::services::AdShowScript;

// Drives ADMng over a scripted kit and device. A show's answer lands in codes, either during the
// call or in a later frame, and time passes only through Run().
class AdMngTest : public ::testing::Test {
protected:
  AdMngTest() { Fresh(); }
  /// A new kit and a new manager over it.
  void Fresh() {
    // The old manager was built over the old kit, so it has to go before the kit is replaced.
    ad.reset();
    kitPtr = std::make_unique<AdKitStandIn>();
    ADMngHooks hooks;
    // The hooks read the fixture's flags at the moment they are called, so a test can flip a flag
    // between two shows. Fresh() leaves the flags and the device as they are.
    hooks.IsRemoveADs = [this] { return removed; };
    hooks.CheckServerResetTime = [this] { return dayRolledOver; };
    hooks.SendAdRevenue = [this](const engine::services::AdInfo& info) { revenues.push_back(info.revenue); };
    ad = std::make_unique<ADMng>(*kitPtr, &device, std::move(hooks));
    codes.clear();
    revenues.clear();
  }
  /// Steps kit and manager together for `seconds` in frames of 1/60 s, as the top manager does.
  void Run(double seconds) {
    // The small tolerance keeps rounding in the summed frame times from adding a frame: Run(2.0)
    // is 120 frames and Run(1.0 / 60.0) is one.
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
      device.Step(1.0 / 60.0);
      kitPtr->Step(1.0 / 60.0);
      // The manager steps last, so it can act on what the kit reported in the same frame.
      ad->Step(1.0 / 60.0);
    }
  }
  /// Initialised with a rewarded advert loaded.
  void Ready() {
    ad->Init();
    Run(2.0);
    ASSERT_EQ(ad->m_pAD()->GetADState(E_AD_TYPE::REWARD), IFAD::AD_STATE::AD_READY);
  }
  void Show() {
    // Codes are kept in the order of the answers, not of the calls: a second show refused at once
    // comes before the result of the first.
    ad->ShowRewardAD(AD_SDK_TYPE::APPLOVIN, AdName::REWARD_TEMP, [this](int code) { codes.push_back(code); });
  }

  // Members are destroyed in reverse order, so the manager goes before the kit and the device it
  // was given.
  engine::services::DeviceStandIn device;
  std::unique_ptr<AdKitStandIn> kitPtr;
  std::unique_ptr<ADMng> ad;
  bool removed = false;
  bool dayRolledOver = false;
  std::vector<int> codes;
  std::vector<double> revenues;
};

TEST_F(AdMngTest, TheKitIsSetUpQuietAndOnlyTheRewardedAdvertIsLoaded) {
  Ready();
  const AdKitStandIn& kit = *kitPtr;
  EXPECT_EQ(kit.ExtraParameters().at("disable_all_logs"), "true");
  EXPECT_TRUE(kit.Calls().Contains("SetVerboseLogging(false)"));
  EXPECT_EQ(kit.Calls().Count("Load(Rewarded"), 1u);
  EXPECT_EQ(kit.Calls().Count("Load(Interstitial"), 0u);
  EXPECT_EQ(kit.Calls().Count("CreateBanner("), 0u);
  IFAD* provider = ad->m_pAD();
  EXPECT_EQ(provider->GetADState(E_AD_TYPE::BANNER), IFAD::AD_STATE::AD_NOT_INIT);
  EXPECT_EQ(provider->GetADState(E_AD_TYPE::INTER), IFAD::AD_STATE::AD_NOT_INIT);
  EXPECT_EQ(provider->GetADState(E_AD_TYPE::NONE), IFAD::AD_STATE::AD_NOT_INIT);
  EXPECT_EQ(provider->GetADState(static_cast<E_AD_TYPE>(7)), IFAD::AD_STATE::AD_NOT_INIT);
  EXPECT_EQ(ADMng::GetAdName(AD_SDK_TYPE::APPLOVIN), "AppLovin");
  EXPECT_EQ(ADMng::GetAdName(AD_SDK_TYPE::NONE), "None");
}

TEST_F(AdMngTest, EachWayARewardedAdvertEndsIsTheCodeItsCallerHears) {
  struct Case {
    const char* name;
    AdShowScript show;
    double rewardDelay;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"watched", AdShowScript::Watched, 0.0, {IFAD::SUCCESS}},
      {"skipped", AdShowScript::Skipped, 0.0, {IFAD::HIDDEN}},
      {"display failed", AdShowScript::DisplayFailed, 0.0, {IFAD::FAIL_SHOW}},
      {"reward just after the close", AdShowScript::RewardAfterClose, 0.5, {IFAD::SUCCESS}},
      // The close was answered after one real second; the late reward finds no caller.
      {"reward long after the close", AdShowScript::RewardAfterClose, 1.5, {IFAD::HIDDEN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Ready();
    // Taken after Fresh(), which replaces the kit; a reference from an earlier case would dangle.
    AdKitStandIn& kit = *kitPtr;
    kit.script.shows = {c.show};
    kit.script.reward_delay = c.rewardDelay;
    Show();
    // Long enough for the advert, the late reward 1.5 s after the close and the load that follows.
    Run(10.0);
    // Comparing the whole list also catches a caller who is answered twice or not at all.
    EXPECT_EQ(codes, c.codes);
    // A skipped advert still earns revenue, because it was on screen; one that failed to display
    // earns none.
    EXPECT_EQ(revenues.size(), c.show == AdShowScript::DisplayFailed ? 0u : 1u) << "revenue goes to analytics";
    // Every end loads the next advert.
    EXPECT_EQ(ad->m_pAD()->GetADState(E_AD_TYPE::REWARD), IFAD::AD_STATE::AD_READY);
  }
}

TEST_F(AdMngTest, TheChecksBeforeAShowAnswerAtOnceAndAskNothingOfTheKit) {
  AdKitStandIn& kit = *kitPtr;
  // Before the provider is made, and before the kit reports itself initialised.
  Show();
  ad->Init();
  // Init() has made the provider, but no frame has run, so the kit cannot have reported back yet.
  Show();
  EXPECT_EQ(codes, (std::vector<int>{IFAD::FAIL_INIT, IFAD::FAIL_INIT}));
  Run(2.0);
  const std::size_t shows = kit.Calls().Count("Show(");

  codes.clear();
  removed = true;
  Show();
  EXPECT_EQ(codes, std::vector<int>{IFAD::REMOVE_USER});
  removed = false;

  codes.clear();
  dayRolledOver = true;
  // Unlike the other refusals, this one leaves the callback uncalled, so a caller must not count
  // on an answer here.
  Show();
  EXPECT_TRUE(codes.empty()) << "the server link shows its own notice";
  dayRolledOver = false;
  EXPECT_EQ(kit.Calls().Count("Show("), shows);

  // One on screen, and after its close until the next load answers: already showing.
  kit.script.shows = {AdShowScript::Watched};
  Show();
  Show();
  Run(5.5);
  Show();
  EXPECT_EQ(codes, (std::vector<int>{IFAD::ALREADY_SHOWING, IFAD::SUCCESS, IFAD::ALREADY_SHOWING}));
  EXPECT_EQ(kit.Calls().Count("Show("), shows + 1);
}

TEST_F(AdMngTest, FailedLoadsAreRetriedAtGrowingDelaysAndAShowMeanwhileFails) {
  AdKitStandIn& kit = *kitPtr;
  kit.script.failing_loads = 7;
  kit.script.load_delay = 0.0;
  ad->Init();
  Run(0.6);
  std::vector<double> delays;
  for (int i = 0; i < 7; ++i) {
    double delay = -1.0;
    // A negative delay means no reload is waiting. The search gives up after 600 frames, or 10 s,
    // so a missing retry fails the comparison below instead of hanging.
    for (int f = 0; f < 600 && delay < 0.0; ++f) {
      Run(1.0 / 60.0);
      delay = static_cast<AppLovinAD*>(ad->m_pAD())->ReloadDelay(E_AD_TYPE::REWARD);
    }
    // The delay may have been running for a few frames when it is read, so it is rounded: 1.97 +
    // 0.5 = 2.47 is cut to 2.
    delays.push_back(static_cast<double>(static_cast<int>(delay + 0.5)));
    if (i == 0) {
      Show();
      EXPECT_EQ(codes, std::vector<int>{IFAD::FAIL_SHOW}) << "nothing is loaded";
    }
    // Runs just past the delay so that the retry goes out and the next turn finds the delay of its
    // failure.
    Run(delay + 0.05);
  }
  // The delay doubles with each failure up to 64, so the seventh failure waits 64 again. The
  // eighth load is the first to succeed.
  EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  Run(0.1);
  EXPECT_EQ(ad->m_pAD()->GetADState(E_AD_TYPE::REWARD), IFAD::AD_STATE::AD_READY);
}

TEST_F(AdMngTest, TheAdvertisingIdComesOnceTheKitIsReadyOrIsAllZeros) {
  struct Case {
    std::optional<std::string> id;
    std::string expected;
  };
  const Case cases[] = {
      {std::string("38400000-8cf0-11bd-b23e-10b96e40000d"), "38400000-8cf0-11bd-b23e-10b96e40000d"},
      {std::nullopt, std::string(ADMng::ZERO_ADID)},
      {std::string(), std::string(ADMng::ZERO_ADID)},
  };
  for (const Case& c : cases) {
    // Set before Fresh(), which keeps the device, so the new manager finds this id from its start.
    device.facts.advertising_id = c.id;
    Fresh();
    EXPECT_EQ(ad->ADID(), "");
    ad->Init();
    Run(1.0);
    EXPECT_EQ(ad->ADID(), c.expected);
  }
  ADMng noDevice(*kitPtr, nullptr, {});
  std::string id;
  // Without a device the answer comes within the call itself: no Init() and no frame is needed
  // before id is checked.
  noDevice.GetADID([&id](std::string v) { id = std::move(v); });
  EXPECT_EQ(id, ADMng::ZERO_ADID);
}

TEST(AppLovinInterstitial, EveryShowIsAnsweredOnceAFailedDisplayIncluded) {
  // No interstitial unit is configured in the game; a provider given one shows the guard.
  AdKitStandIn kit;
  kit.script.load_delay = 0.0;
  AppLovinAD provider(kit, {}, "", "", "inter-unit");
  // There is no manager here to step the provider, so the test does it, again with the kit first.
  const auto run = [&](double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
      kit.Step(1.0 / 60.0);
      provider.Step(1.0 / 60.0);
    }
  };
  run(1.0);
  EXPECT_EQ(provider.GetADState(E_AD_TYPE::REWARD), IFAD::AD_STATE::AD_NOT_INIT) << "no rewarded unit";
  ASSERT_EQ(provider.GetADState(E_AD_TYPE::INTER), IFAD::AD_STATE::AD_READY);
  struct Case {
    AdShowScript show;
    int code;
  };
  // Closing an interstitial early is a success, while the same script gives a rewarded advert
  // HIDDEN: there is no reward to miss.
  for (const Case c : {Case{AdShowScript::Skipped, IFAD::SUCCESS}, Case{AdShowScript::DisplayFailed, IFAD::FAIL_SHOW}}) {
    std::vector<int> codes;
    kit.script.shows = {c.show};
    provider.ShowInterstitalAD(AdName::INTER_TEMP, [&codes](int code) { codes.push_back(code); });
    // Covers the show and the reload, so the callback has run before codes leaves scope and the
    // next case starts with an advert loaded.
    run(8.0);
    EXPECT_EQ(codes, std::vector<int>{c.code});
    EXPECT_EQ(provider.GetADState(E_AD_TYPE::INTER), IFAD::AD_STATE::AD_READY) << "loaded again";
  }
}

}  // namespace
