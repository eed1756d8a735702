/*
 * Drives adverts as a loop of load, show, answer and reload. The constructor starts the kit; its
 * initialised event registers listeners and requests the first loads. A show stores the caller's
 * callback, and later kit events consume it and request the next advert. Retries and the delayed
 * close check wait in timers_, which move only when Step is called, so without Step a failed load
 * is not retried by its timer.
 */
#include "core/managers/applovin_ad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/services/adverts.h"
#include "user/util/build_settings.h"

namespace {

using engine::services::AdFormat;
using engine::services::AdInfo;
using engine::services::AdListener;

/// Seconds before the reload after `attempt` failed loads in a row: 2, 4, ... 64 at most.
double RetryDelay(int attempt) { return std::pow(2.0, std::min(6, std::max(1, attempt))); }

}  // namespace

std::string AppLovinAD::BuildRewardAdUnitID() { return BuildSettings::Builtin().rewardAdUnitId; }

AppLovinAD::AppLovinAD(engine::services::IAdKit& kit, RevenueSink revenue, std::string rewardAdUnitID_,
                       std::string bannerAdUnitID_, std::string interstitalAdUnitID_)
    : kit_(kit),
      revenue_(std::move(revenue)),
      self_(std::make_shared<AppLovinAD*>(this)),
      bannerAdUnitID(std::move(bannerAdUnitID_)),
      interstitalAdUnitID(std::move(interstitalAdUnitID_)),
      rewardAdUnitID(std::move(rewardAdUnitID_)) {
  kit_.SetExtraParameter("disable_all_logs", "true");
  kit_.SetVerboseLogging(false);
  // Only the provider owns self_, so once it is destroyed lock() fails and late kit events do
  // nothing. Capturing `this` directly would leave them a dangling pointer.
  std::weak_ptr<AppLovinAD*> weak = self_;
  kit_.Initialize([weak] {
    if (auto self = weak.lock()) (*self)->OnSdkInitialized();
  });
}

// These states are the provider's own record, updated by events. The interstitial and rewarded
// shows ask the kit's IsReady instead of trusting them.
int AppLovinAD::GetADState(E_AD_TYPE adType) const {
  switch (adType) {
    case E_AD_TYPE::BANNER: return bannerState;
    case E_AD_TYPE::INTER: return interState;
    case E_AD_TYPE::REWARD: return rewardState;
    default: return AD_STATE::AD_NOT_INIT;
  }
}

void AppLovinAD::OnSdkInitialized() {
  std::weak_ptr<AppLovinAD*> weak = self_;
  // Wraps a handler so that it runs only while the provider exists; the generic argument list lets
  // one wrapper fit each listener signature. lock() keeps just the pointer cell alive, not the
  // provider, so the provider must not be destroyed on another thread while a handler runs.
  const auto on = [weak](auto fn) {
    return [weak, fn](auto&&... args) {
      if (auto self = weak.lock()) fn(**self, args...);
    };
  };
  const auto revenue = on([](AppLovinAD& a, const AdInfo& info) {
    if (a.revenue_) a.revenue_(info);
  });
  // A kind with no unit is not set up and stays not initialised.
  if (!bannerAdUnitID.empty()) {
    AdListener l;
    l.on_loaded = on([](AppLovinAD& a, const AdInfo&) { a.bannerState = AD_STATE::AD_READY; });
    // A failed banner load sets no retry timer here, unlike the other two kinds.
    l.on_load_failed = on([](AppLovinAD& a, const std::string&, int) { a.bannerState = AD_STATE::AD_INIT; });
    l.on_revenue_paid = revenue;
    kit_.SetListener(AdFormat::Banner, std::move(l));
    kit_.CreateBanner(bannerAdUnitID, engine::services::BannerPosition::BottomCenter, 0x00000000u);
    bannerState = AD_STATE::AD_INIT;
  }
  if (!interstitalAdUnitID.empty()) {
    AdListener l;
    l.on_loaded = on([](AppLovinAD& a, const AdInfo&) {
      // A success ends the run of failures, so the next failure waits 2 seconds again.
      a.interRetryAttempt = 0;
      a.interState = AD_STATE::AD_READY;
    });
    l.on_load_failed = on([](AppLovinAD& a, const std::string&, int) {
      a.interState = AD_STATE::AD_INIT;
      // Counted before the delay is computed: the first failure waits 2 seconds, the second 4, the
      // sixth and later ones 64. The timer may hold a plain reference because it is stored inside
      // the provider and dies with it.
      ++a.interRetryAttempt;
      a.After(RetryDelay(a.interRetryAttempt), E_AD_TYPE::INTER, [&a] { a.LoadInter(); });
    });
    // A failed display is answered too, so the caller of the show always hears back.
    l.on_display_failed = on([](AppLovinAD& a, const AdInfo&, int) {
      a.AnswerInter(FAIL_SHOW);
      a.LoadInter();
    });
    l.on_hidden = on([](AppLovinAD& a, const AdInfo&) {
      // Closing an interstitial is its success; no reward event is expected.
      a.AnswerInter(SUCCESS);
      a.LoadInter();
    });
    l.on_revenue_paid = revenue;
    kit_.SetListener(AdFormat::Interstitial, std::move(l));
    // The state is set before the load is requested, so an answer arriving during that call is not
    // overwritten.
    interState = AD_STATE::AD_INIT;
    LoadInter();
  }
  if (!rewardAdUnitID.empty()) {
    AdListener l;
    l.on_loaded = on([](AppLovinAD& a, const AdInfo&) {
      a.rewardRetryAttempt = 0;
      a.rewardState = AD_STATE::AD_READY;
    });
    l.on_load_failed = on([](AppLovinAD& a, const std::string&, int) {
      a.rewardState = AD_STATE::AD_INIT;
      ++a.rewardRetryAttempt;
      a.After(RetryDelay(a.rewardRetryAttempt), E_AD_TYPE::REWARD, [&a] { a.LoadReward(); });
    });
    l.on_display_failed = on([](AppLovinAD& a, const AdInfo&, int) {
      a.AnswerReward(FAIL_SHOW);
      a.LoadReward();
    });
    l.on_reward_received = on([](AppLovinAD& a, const AdInfo&, const std::string&, int) {
      // Set before answering, because the callback may call ShowRewardAD, which clears the flag
      // for the new show.
      a.IsReward = true;
      a.AnswerReward(SUCCESS);
    });
    l.on_hidden = on([](AppLovinAD& a, const AdInfo&) {
      // A reward may still be on its way: it gets one real second before the close counts.
      if (a.IsReward) {
        a.LoadReward();
        return;
      }
      // If the reward arrives 0.4 seconds after the close, its handler answers SUCCESS and this
      // timer only reloads; if none arrives, the caller gets HIDDEN. Kind NONE keeps the wait out
      // of ReloadDelay.
      a.After(1.0, E_AD_TYPE::NONE, [&a] {
        if (!a.IsReward) a.AnswerReward(HIDDEN);
        a.LoadReward();
      });
    });
    l.on_revenue_paid = revenue;
    kit_.SetListener(AdFormat::Rewarded, std::move(l));
    rewardState = AD_STATE::AD_INIT;
    LoadReward();
  }
  // Means the kit has answered, not that each kind is usable; a kind without a unit still reports
  // AD_NOT_INIT.
  isInitialized = true;
}

void AppLovinAD::LoadInter() { kit_.Load(AdFormat::Interstitial, interstitalAdUnitID); }
void AppLovinAD::LoadReward() { kit_.Load(AdFormat::Rewarded, rewardAdUnitID); }

void AppLovinAD::ShowBannerAD(AdName adName) {
  (void)adName;
  bannerState = AD_STATE::AD_SHOWING;
  kit_.ShowBanner(bannerAdUnitID);
}

void AppLovinAD::HideBannerAD() {
  kit_.HideBanner(bannerAdUnitID);
  bannerState = AD_STATE::AD_INIT;
}

void AppLovinAD::ShowInterstitalAD(AdName adName, std::function<void(int)> cb) {
  (void)adName;
  if (kit_.IsReady(AdFormat::Interstitial, interstitalAdUnitID)) {
    // Stored before Show, so that an event raised during that call finds its caller.
    interCallback = std::move(cb);
    interState = AD_STATE::AD_SHOWING;
    kit_.Show(AdFormat::Interstitial, interstitalAdUnitID, {});
    return;
  }
  LoadInter();
  // The caller is answered at once, inside this call; the load just requested serves a later show.
  if (cb) cb(FAIL_LOAD);
}

void AppLovinAD::ShowRewardAD(AdName adName, std::function<void(int)> cb) {
  (void)adName;
  if (kit_.IsReady(AdFormat::Rewarded, rewardAdUnitID)) {
    rewardCallback = std::move(cb);
    // Clears the previous show's reward, which would otherwise make an early close look rewarded.
    IsReward = false;
    rewardState = AD_STATE::AD_SHOWING;
    kit_.Show(AdFormat::Rewarded, rewardAdUnitID, {});
    return;
  }
  rewardCallback = {};
  if (cb) cb(FAIL_LOAD);
}

void AppLovinAD::AnswerReward(int code) {
  // Taken out before the call: the caller may start the next show from inside it.
  std::function<void(int)> cb = std::move(rewardCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; a second
  // event then reliably finds no caller.
  rewardCallback = {};
  if (cb) {
    cb(code);
  } else {
    engine::Log::Warn("[AD] rewarded advert event {} after its show was answered: dropped", code);
  }
}

void AppLovinAD::AnswerInter(int code) {
  // Taken out first for the same reason as in AnswerReward, but a late event here is dropped
  // without a log line.
  std::function<void(int)> cb = std::move(interCallback);
  interCallback = {};
  if (cb) cb(code);
}

void AppLovinAD::After(double seconds, E_AD_TYPE kind, std::function<void()> fn) {
  // Due times are on the now_ clock, so a timer fires in the first Step that reaches or passes its
  // time.
  timers_.push_back(Timer{now_ + seconds, kind, std::move(fn)});
}

void AppLovinAD::Step(double dt) {
  now_ += dt;
  // A timer may add timers: take the due ones out first, then run them in their order.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now_) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  // The order is that of adding, not of due time: after a long frame, a 4 second timer added first
  // runs before a 1 second one. A timer added by one of these calls waits for a later Step, even
  // with no delay.
  for (Timer& t : due) t.fn();
}

double AppLovinAD::ReloadDelay(E_AD_TYPE adType) const {
  for (const Timer& t : timers_)
    if (t.kind == adType && adType != E_AD_TYPE::NONE) return t.due - now_;
  return -1.0;
}
