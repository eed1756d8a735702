/*
 * Imitates an advert kit by recording calls and queuing scripted events that Step later delivers
 * to the listeners. A load marks its format and unit ready, and a show uses that readiness up and
 * queues the events of its outcome. Initialisation must have been delivered before Load or
 * CreateBanner queues an answer. Queued callbacks hold `this`, so the queue must not be stepped
 * after the object is gone.
 */
#include "engine/services/ad_kit_stand_in.h"

#include <fmt/format.h>

namespace engine::services {

namespace {
// ListenerOf returns a reference, so the empty listener needs a lifetime beyond the call.
const AdListener kNoListener{};
}

void AdKitStandIn::SetExtraParameter(const std::string& key, const std::string& value) {
  calls_.Record(fmt::format("SetExtraParameter({},{})", key, value));
  extra_[key] = value;
}

void AdKitStandIn::SetVerboseLogging(bool on) {
  calls_.Record(fmt::format("SetVerboseLogging({})", on));
  verbose_ = on;
}

void AdKitStandIn::Initialize(std::function<void()> on_initialized) {
  calls_.Record("Initialize()");
  // `initialized_` then stays false, so later loads are recorded but get no answer.
  if (!script.initializes) return;
  pending_.After(script.init_delay, [this, done = std::move(on_initialized)] {
    // Set before the callback so that `done` can start loads at once.
    initialized_ = true;
    if (done) done();
  });
}

void AdKitStandIn::SetListener(AdFormat format, AdListener listener) {
  calls_.Record(fmt::format("SetListener({})", ToString(format)));
  listeners_[format] = std::move(listener);
}

const AdListener& AdKitStandIn::ListenerOf(AdFormat format) const {
  const auto it = listeners_.find(format);
  return it == listeners_.end() ? kNoListener : it->second;
}

AdInfo AdKitStandIn::Info(const std::string& ad_unit_id, const std::string& placement) const {
  return AdInfo{ad_unit_id, script.network_name, placement, script.revenue};
}

void AdKitStandIn::Load(AdFormat format, const std::string& ad_unit_id) {
  calls_.Record(fmt::format("Load({},{})", ToString(format), ad_unit_id));
  if (!initialized_ || script.loads_never_answer) return;
  // Success or failure and the error code are fixed when Load is called, so later script changes
  // do not alter a load under way. With failing_loads at 2, the first two calls fail and the third
  // succeeds.
  const bool fails = script.failing_loads > 0;
  if (fails) --script.failing_loads;
  const int error = script.load_error_code;
  pending_.After(script.load_delay, [this, format, ad_unit_id, fails, error] {
    // Looked up at delivery, so a listener replaced while the load was waiting gets the event
    // through its new handlers.
    const AdListener& listener = ListenerOf(format);
    if (fails) {
      ready_[{format, ad_unit_id}] = false;
      if (listener.on_load_failed) listener.on_load_failed(ad_unit_id, error);
    } else {
      // Readiness is updated before the handler runs, so on_loaded can call Show directly.
      ready_[{format, ad_unit_id}] = true;
      if (listener.on_loaded) listener.on_loaded(Info(ad_unit_id, {}));
    }
  });
}

bool AdKitStandIn::IsReady(AdFormat format, const std::string& ad_unit_id) const {
  const auto it = ready_.find({format, ad_unit_id});
  return it != ready_.end() && it->second;
}

void AdKitStandIn::Show(AdFormat format, const std::string& ad_unit_id, const std::string& placement) {
  calls_.Record(fmt::format("Show({},{},{})", ToString(format), ad_unit_id, placement));
  // Built once, so every event of this show carries the revenue and network name the script had at
  // the call.
  const AdInfo info = Info(ad_unit_id, placement);
  if (!IsReady(format, ad_unit_id)) {
    // A zero delay still goes through the queue, so the caller gets the event after Show returns.
    // This path leaves the scripted `shows` untouched.
    pending_.After(0.0, [this, format, info] {
      const AdListener& l = ListenerOf(format);
      if (l.on_display_failed) l.on_display_failed(info, -1);
    });
    return;
  }
  // Cleared before the outcome is chosen, so a scripted display failure also costs the advert and
  // needs a new Load.
  ready_[{format, ad_unit_id}] = false;  // a shown advert is used up
  AdShowScript outcome = script.default_show;
  if (!script.shows.empty()) {
    outcome = script.shows.front();
    script.shows.pop_front();
  }
  if (outcome == AdShowScript::DisplayFailed) {
    pending_.After(0.0, [this, format, info] {
      const AdListener& l = ListenerOf(format);
      if (l.on_display_failed) l.on_display_failed(info, -23);
    });
    return;
  }
  pending_.After(0.0, [this, format, info] {
    const AdListener& l = ListenerOf(format);
    if (l.on_displayed) l.on_displayed(info);
    if (l.on_revenue_paid) l.on_revenue_paid(info);
  });
  const bool rewarded = format == AdFormat::Rewarded;
  // For other formats Watched, Skipped and RewardAfterClose queue the same events: displayed,
  // revenue, hidden.
  if (outcome == AdShowScript::Watched && rewarded) {
    pending_.After(script.show_duration, [this, format, info] {
      const AdListener& l = ListenerOf(format);
      if (l.on_reward_received) l.on_reward_received(info, "reward", 1);
    });
  }
  pending_.After(script.show_duration, [this, format, info] {
    const AdListener& l = ListenerOf(format);
    if (l.on_hidden) l.on_hidden(info);
  });
  if (outcome == AdShowScript::RewardAfterClose && rewarded) {
    // Both delays count from the show. With 5.0 and 2.0 the reward is due at 7 seconds, two after
    // the hidden event.
    pending_.After(script.show_duration + script.reward_delay, [this, format, info] {
      const AdListener& l = ListenerOf(format);
      if (l.on_reward_received) l.on_reward_received(info, "reward", 1);
    });
  }
}

void AdKitStandIn::CreateBanner(const std::string& ad_unit_id, BannerPosition position, unsigned background_rgba) {
  calls_.Record(fmt::format("CreateBanner({},{},{:08x})", ad_unit_id, static_cast<int>(position), background_rgba));
  // Creating a banner again hides it, even when no load follows.
  banner_shown_[ad_unit_id] = false;
  if (!initialized_ || script.loads_never_answer) return;
  // Banners draw on the same failure counter as Load, so a banner created in between uses up one
  // scripted failure.
  const bool fails = script.failing_loads > 0;
  if (fails) --script.failing_loads;
  const int error = script.load_error_code;
  pending_.After(script.load_delay, [this, ad_unit_id, fails, error] {
    const AdListener& l = ListenerOf(AdFormat::Banner);
    ready_[{AdFormat::Banner, ad_unit_id}] = !fails;
    if (fails && l.on_load_failed) l.on_load_failed(ad_unit_id, error);
    if (!fails && l.on_loaded) l.on_loaded(Info(ad_unit_id, {}));
  });
}

void AdKitStandIn::ShowBanner(const std::string& ad_unit_id) {
  calls_.Record(fmt::format("ShowBanner({})", ad_unit_id));
  // Records visibility independently of loading, so a banner can count as shown before its load
  // answers.
  banner_shown_[ad_unit_id] = true;
}

void AdKitStandIn::HideBanner(const std::string& ad_unit_id) {
  calls_.Record(fmt::format("HideBanner({})", ad_unit_id));
  banner_shown_[ad_unit_id] = false;
}

bool AdKitStandIn::IsBannerShown(const std::string& ad_unit_id) const {
  const auto it = banner_shown_.find(ad_unit_id);
  return it != banner_shown_.end() && it->second;
}

}  // namespace engine::services
