#pragma once
// Local stand-in of the mediation kit: adverts load after a delay, are shown, and end watched,
// skipped or failed as the test scripts; every call is recorded.
#include <deque>
#include <map>
#include <utility>

#include "engine/services/adverts.h"
#include "engine/services/call_log.h"
#include "engine/services/delayed_calls.h"

namespace engine::services {

/// How the next show of a format ends.
enum class AdShowScript {
  Watched = 0,           ///< displayed, revenue paid, reward (rewarded only), then hidden
  Skipped = 1,           ///< displayed, revenue paid, hidden without a reward
  DisplayFailed = 2,     ///< the display fails
  RewardAfterClose = 3,  ///< displayed, hidden, and the reward arrives `reward_delay` later
};

/// The mediation kit stand-in. Events are delivered by `Step`, never inside the call.
class AdKitStandIn final : public IAdKit {
public:
  /// Scripting knobs; tests change them at any time.
  struct Script {
    bool initializes = true;           ///< false: the kit never reports its initialisation
    double init_delay = 0.5;           ///< seconds until the initialisation is reported
    double load_delay = 1.0;           ///< seconds until a load answers
    int failing_loads = 0;             ///< the next this many loads fail (counted down)
    int load_error_code = 204;         ///< error code of a failed load ("no fill")
    bool loads_never_answer = false;   ///< loads hang (an answer that comes too late)
    double show_duration = 5.0;        ///< seconds between displayed and hidden
    double reward_delay = 2.0;         ///< for `RewardAfterClose`: seconds after the close
    double revenue = 0.012;            ///< revenue paid per shown advert
    std::string network_name = "StandInNetwork";
    std::deque<AdShowScript> shows;    ///< outcomes of the next shows, oldest first
    AdShowScript default_show = AdShowScript::Watched;  ///< when `shows` is empty
  };

  Script script;

  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void SetVerboseLogging(bool on) override;
  void Initialize(std::function<void()> on_initialized) override;
  bool IsInitialized() const override { return initialized_; }
  void SetListener(AdFormat format, AdListener listener) override;
  void Load(AdFormat format, const std::string& ad_unit_id) override;
  bool IsReady(AdFormat format, const std::string& ad_unit_id) const override;
  void Show(AdFormat format, const std::string& ad_unit_id, const std::string& placement) override;
  void CreateBanner(const std::string& ad_unit_id, BannerPosition position, unsigned background_rgba) override;
  void ShowBanner(const std::string& ad_unit_id) override;
  void HideBanner(const std::string& ad_unit_id) override;
  void Step(double dt) override { pending_.Step(dt); }

  /// Every call made, in order.
  const CallLog& Calls() const { return calls_; }
  /// Seconds stepped so far (the stand-in's clock).
  double Now() const { return pending_.Now(); }
  /// Extra parameters set so far.
  const std::map<std::string, std::string>& ExtraParameters() const { return extra_; }
  /// Whether the unit's banner is on screen.
  bool IsBannerShown(const std::string& ad_unit_id) const;
  /// Events not delivered yet.
  std::size_t PendingEvents() const { return pending_.Pending(); }

private:
  using Key = std::pair<AdFormat, std::string>;
  AdInfo Info(const std::string& ad_unit_id, const std::string& placement) const;
  const AdListener& ListenerOf(AdFormat format) const;

  CallLog calls_;
  DelayedCalls pending_;
  bool initialized_ = false;
  bool verbose_ = true;
  std::map<std::string, std::string> extra_;
  std::map<AdFormat, AdListener> listeners_;
  std::map<Key, bool> ready_;
  std::map<std::string, bool> banner_shown_;
};

}  // namespace engine::services
