#pragma once
// The advert provider interface and its one provider over the mediation kit: it sets the advert
// kinds up once the kit is initialised, keeps one state per kind, loads the next advert after
// each one (retrying failed loads at growing delays), and turns the kit's events into one result
// code for the caller of a show. Timers run on real seconds handed to Step on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/obj_mng.h"

namespace engine::services {
class IAdKit;
struct AdInfo;
}

/// Advert kind.
enum class E_AD_TYPE : int32_t { NONE = -1, BANNER = 1, INTER = 2, REWARD = 3 };
/// Placement name passed with a show (the provider does not use it).
enum class AdName : int32_t { NONE = -1, BANNER_TEMP = 0, INTER_TEMP = 10000, REWARD_TEMP = 20000 };

/// An advert provider. The defaults are what a provider gets when it does not override them.
class IFAD {
public:
  /// State of an advert kind.
  struct AD_STATE {
    static constexpr int AD_NOT_INIT = 241;  ///< not set up (also any unlisted kind)
    static constexpr int AD_INIT = 242;      ///< set up, nothing loaded
    static constexpr int AD_READY = 243;     ///< an advert is loaded
    static constexpr int AD_SHOWING = 244;   ///< an advert is on screen (until the next load answers)
  };
  // Result codes a show's callback receives (32-bit; failures are the low 16 bits of -1, -3, -4).
  static constexpr int SUCCESS = 1;
  static constexpr int REMOVE_USER = 2;
  static constexpr int ALREADY_SHOWING = 3;
  static constexpr int HIDDEN = 4;
  static constexpr int FAIL_SHOW = 65535;
  static constexpr int FAIL_LOAD = 65533;
  static constexpr int FAIL_INIT = 65532;

  virtual ~IFAD() = default;
  virtual int GetADState(E_AD_TYPE adType) const {
    (void)adType;
    return AD_STATE::AD_INIT;
  }
  virtual bool IsInitialized() const { return true; }
  virtual void ShowBannerAD(AdName adName) { (void)adName; }
  virtual void HideBannerAD() {}
  virtual void ShowInterstitalAD(AdName adName, std::function<void(int)> cb) {
    (void)adName;
    (void)cb;
  }
  virtual void ShowRewardAD(AdName adName, std::function<void(int)> cb) {
    (void)adName;
    (void)cb;
  }
};

/// The provider over the mediation kit. The kit must outlive it; its events may come after the
/// provider is gone and are then ignored.
class AppLovinAD final : public ClassMng, public IFAD {
public:
  /// Where paid revenue of every kind goes (the analytics manager); may be empty.
  using RevenueSink = std::function<void(const engine::services::AdInfo&)>;

  /// The rewarded advert's unit of this build (its settings).
  static std::string BuildRewardAdUnitID();

  /// Sets the kit up: logs silenced, verbose logging off, initialisation started.
  explicit AppLovinAD(engine::services::IAdKit& kit, RevenueSink revenue = {},
                      std::string rewardAdUnitID = BuildRewardAdUnitID(), std::string bannerAdUnitID = {},
                      std::string interstitalAdUnitID = {});

  int GetADState(E_AD_TYPE adType) const override;
  bool IsInitialized() const override { return isInitialized; }
  void ShowBannerAD(AdName adName) override;
  void HideBannerAD() override;
  void ShowInterstitalAD(AdName adName, std::function<void(int)> cb) override;
  void ShowRewardAD(AdName adName, std::function<void(int)> cb) override;
  /// The request for tracking consent: nothing on this platform.
  void CheckAndRequestATT() {}

  /// Runs due timers (reloads, the hidden check). Call once a frame with unscaled seconds.
  void Step(double dt);
  /// Seconds until the next reload of a kind, or a negative number when none waits (tests).
  double ReloadDelay(E_AD_TYPE adType) const;

private:
  void OnSdkInitialized();
  void LoadInter();
  void LoadReward();
  void After(double seconds, E_AD_TYPE kind, std::function<void()> fn);
  /// Hands `code` to the rewarded show in progress, once: a later event of the same show finds
  /// no caller and is logged.
  void AnswerReward(int code);
  void AnswerInter(int code);

  struct Timer {
    double due = 0.0;
    E_AD_TYPE kind = E_AD_TYPE::NONE;
    std::function<void()> fn;
  };

  engine::services::IAdKit& kit_;
  RevenueSink revenue_;
  std::shared_ptr<AppLovinAD*> self_;  ///< the kit's events reach the provider through this
  std::string bannerAdUnitID;
  std::string interstitalAdUnitID;
  std::string rewardAdUnitID;
  bool isInitialized = false;
  int interRetryAttempt = 0;
  int rewardRetryAttempt = 0;
  int bannerState = AD_STATE::AD_NOT_INIT;
  int interState = AD_STATE::AD_NOT_INIT;
  int rewardState = AD_STATE::AD_NOT_INIT;
  std::function<void(int)> interCallback;
  std::function<void(int)> rewardCallback;
  bool IsReward = false;
  double now_ = 0.0;
  std::vector<Timer> timers_;
};
