#pragma once
// The advert manager: shows banner, interstitial and rewarded adverts through the provider of a
// kind, puts the same checks before every request (advert removal bought, provider not ready,
// an advert already on screen) and answers every outcome through the caller's callback with the
// provider's result codes. It also looks the device's advertising id up. The top manager makes
// one, steps it each frame and hands it out through the locator (AD()).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/managers/applovin_ad.h"

class CoupangReward;

namespace engine::services {
class IAdKit;
class IDevice;
}  // namespace engine::services

/// Provider kind.
enum class AD_SDK_TYPE : int32_t { NONE = 0, APPLOVIN = 1, END = 2 };

/// What the manager asks of the game; an empty hook answers false.
struct ADMngHooks {
  /// The player holds advert removal (its end is later than the server's now).
  std::function<bool()> IsRemoveADs;
  /// The server's day rolled over since login; the server link shows its own notice.
  std::function<bool()> CheckServerResetTime;
  /// Paid revenue of a shown advert, for the analytics manager.
  std::function<void(const engine::services::AdInfo&)> SendAdRevenue;
};

class ADMng : public ClassMng {
public:
  static constexpr std::string_view ZERO_ADID = "00000000-0000-0000-0000-000000000000";
  static constexpr std::string_view DebugTitle = "AD LOG!!!";

  /// `kit` (and `device`, when given) must outlive the manager.
  ADMng(engine::services::IAdKit& kit, engine::services::IDevice* device, ADMngHooks hooks);
  ~ADMng() override;

  /// Makes the provider and makes it the current kind, once.
  void Init();
  /// The current provider exists and reports itself initialised.
  bool IsInitialized() const;
  AD_SDK_TYPE GetAdSDKType() const { return m_adSdkType; }
  /// The current provider, or nothing.
  IFAD* m_pAD() const;
  /// The provider of a kind (made on first use), or nothing for NONE.
  IFAD* GetAD(AD_SDK_TYPE sdkType);
  /// "AppLovin" for APPLOVIN, otherwise "None".
  static std::string GetAdName(AD_SDK_TYPE sdk);

  /// Makes `sdkType` current; true when the request was answered here (cb called).
  bool CheckADException(AD_SDK_TYPE sdkType, E_AD_TYPE adType, const std::function<void(int)>& cb);
  void ShowBannerAD(AD_SDK_TYPE sdkType, AdName adName, std::function<void(int)> cb);
  /// Hides a banner on screen; cb is never called.
  void HideBannerAD(std::function<void(int)> cb);
  void ShowInterstitalAD(AD_SDK_TYPE sdkType, AdName adName, std::function<void(int)> cb);
  /// A rewarded advert; after the server's day rolled over nothing is shown and cb is not called.
  void ShowRewardAD(AD_SDK_TYPE sdkType, AdName adName, std::function<void(int)> cb);

  /// Looks the advertising id up and keeps it (ADID()).
  void LoadADID();
  /// Looks the advertising id up for the caller; CB runs on the main thread.
  void GetADID(std::function<void(std::string)> CB);
  /// The device's lookup; the all-zero id when the service is missing or fails.
  void GetAndroidADID(std::function<void(std::string)> CB);
  /// The advertising id once looked up; "" before.
  const std::string& ADID() const { return m_ADID; }

  /// The partner programme behind the affiliate mails (none until the server link gives it one).
  void SetCoupang(std::unique_ptr<CoupangReward> coupang);
  CoupangReward* GetCoupang() const { return m_Coupang.get(); }

  /// Runs the provider's timers, and looks the id up once the provider is first initialised.
  /// Call once a frame with unscaled seconds.
  void Step(double dt);

  static void Debug_Log(std::string_view value);
  static void Debug_Error(std::string_view value);

private:
  engine::services::IAdKit& kit_;
  engine::services::IDevice* device_;
  ADMngHooks hooks_;
  AD_SDK_TYPE m_adSdkType = AD_SDK_TYPE::NONE;
  std::array<std::unique_ptr<AppLovinAD>, static_cast<std::size_t>(AD_SDK_TYPE::END)> m_pADs;
  std::string m_ADID;
  std::unique_ptr<CoupangReward> m_Coupang;
  bool m_IdAsked = false;
  std::shared_ptr<ADMng*> self_;  ///< the device's late answer reaches the manager through this
};
