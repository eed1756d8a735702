/*
 * Passes advert requests on to a provider that is made on first use and then kept. A request goes
 * through CheckADException, which also makes the requested kind current, and reaches the provider
 * only if the advert is in the ready state. Step drives the provider's timers and starts the one
 * automatic lookup of the advertising id, whose answer may arrive much later.
 */
#include "core/managers/ad_mng.h"

#include "core/managers/coupang_reward.h"
#include "engine/core/log.h"
#include "engine/services/adverts.h"
#include "engine/services/device.h"

// self_ is the sole lasting owner of its pointer, so weak copies of it expire together with the
// manager.
ADMng::ADMng(engine::services::IAdKit& kit, engine::services::IDevice* device, ADMngHooks hooks)
    : kit_(kit), device_(device), hooks_(std::move(hooks)), self_(std::make_shared<ADMng*>(this)) {}

// Defined here because the header only forward-declares CoupangReward, and deleting it through
// unique_ptr needs the full type.
ADMng::~ADMng() = default;

void ADMng::SetCoupang(std::unique_ptr<CoupangReward> coupang) { m_Coupang = std::move(coupang); }

void ADMng::Init() {
  // A request before Init already made its kind current; the provider is still made here.
  if (IsInitialized()) return;
  // Repeating Init while the provider is still starting up is harmless, as GetAD returns the one
  // it already made.
  GetAD(AD_SDK_TYPE::APPLOVIN);
  m_adSdkType = AD_SDK_TYPE::APPLOVIN;
}

IFAD* ADMng::GetAD(AD_SDK_TYPE sdkType) {
  // This test also guards the index below: END equals the array's size and would lie outside it.
  if (sdkType != AD_SDK_TYPE::APPLOVIN) return nullptr;
  auto& slot = m_pADs[static_cast<std::size_t>(sdkType)];
  if (!slot) slot = std::make_unique<AppLovinAD>(kit_, hooks_.SendAdRevenue);
  return slot.get();
}

// Unlike GetAD this makes nothing, so it gives null until the current kind's provider has been
// requested once.
IFAD* ADMng::m_pAD() const {
  if (m_adSdkType != AD_SDK_TYPE::APPLOVIN) return nullptr;
  return m_pADs[static_cast<std::size_t>(m_adSdkType)].get();
}

bool ADMng::IsInitialized() const {
  const IFAD* ad = m_pAD();
  return ad != nullptr && ad->IsInitialized();
}

std::string ADMng::GetAdName(AD_SDK_TYPE sdk) { return sdk == AD_SDK_TYPE::APPLOVIN ? "AppLovin" : "None"; }

bool ADMng::CheckADException(AD_SDK_TYPE sdkType, E_AD_TYPE adType, const std::function<void(int)>& cb) {
  // The kind stays current even if the request is turned down below. Advert removal is tested
  // first, so such a player gets REMOVE_USER even while the provider is not ready.
  m_adSdkType = sdkType;
  if (hooks_.IsRemoveADs && hooks_.IsRemoveADs()) {
    if (cb) cb(IFAD::REMOVE_USER);
    return true;
  }
  IFAD* ad = m_pAD();
  if (ad == nullptr || !ad->IsInitialized()) {
    Debug_Error(GetAdName(sdkType) + " is not initialised");
    if (cb) cb(IFAD::FAIL_INIT);
    return true;
  }
  if (ad->GetADState(adType) == IFAD::AD_STATE::AD_SHOWING) {
    if (cb) cb(IFAD::ALREADY_SHOWING);
    return true;
  }
  return false;
}

void ADMng::ShowRewardAD(AD_SDK_TYPE sdkType, AdName adName, std::function<void(int)> cb) {
  if (hooks_.CheckServerResetTime && hooks_.CheckServerResetTime()) {
    Debug_Log("the server's day rolled over: no advert");
    return;
  }
  if (CheckADException(sdkType, E_AD_TYPE::REWARD, cb)) return;
  // Not null here: CheckADException returns false only with an initialised provider.
  IFAD* ad = m_pAD();
  if (ad->GetADState(E_AD_TYPE::REWARD) != IFAD::AD_STATE::AD_READY) {
    Debug_Log("no rewarded advert is ready");
    if (cb) cb(IFAD::FAIL_SHOW);
    return;
  }
  ad->ShowRewardAD(adName, [cb = std::move(cb)](int code) {
    Debug_Log("rewarded advert answered " + std::to_string(code));
    if (cb) cb(code);
  });
}

void ADMng::ShowInterstitalAD(AD_SDK_TYPE sdkType, AdName adName, std::function<void(int)> cb) {
  if (CheckADException(sdkType, E_AD_TYPE::INTER, cb)) return;
  IFAD* ad = m_pAD();
  if (ad->GetADState(E_AD_TYPE::INTER) != IFAD::AD_STATE::AD_READY) {
    if (cb) cb(IFAD::FAIL_SHOW);
    return;
  }
  ad->ShowInterstitalAD(adName, [cb = std::move(cb)](int code) {
    if (cb) cb(code);
  });
}

void ADMng::ShowBannerAD(AD_SDK_TYPE sdkType, AdName adName, std::function<void(int)> cb) {
  if (CheckADException(sdkType, E_AD_TYPE::BANNER, cb)) return;
  IFAD* ad = m_pAD();
  if (ad != nullptr && ad->GetADState(E_AD_TYPE::BANNER) == IFAD::AD_STATE::AD_READY) {
    ad->ShowBannerAD(adName);
    // Reported as soon as the banner is requested, whereas the other two kinds pass on the code
    // the provider answers with.
    if (cb) cb(IFAD::SUCCESS);
    return;
  }
  if (cb) cb(IFAD::FAIL_SHOW);
}

void ADMng::HideBannerAD(std::function<void(int)> cb) {
  (void)cb;
  IFAD* ad = m_pAD();
  if (ad != nullptr && ad->GetADState(E_AD_TYPE::BANNER) == IFAD::AD_STATE::AD_SHOWING) ad->HideBannerAD();
}

void ADMng::LoadADID() {
  // The answer may come after the manager is destroyed; lock() then fails and the id is dropped.
  std::weak_ptr<ADMng*> weak = self_;
  GetAndroidADID([weak](std::string id) {
    if (auto self = weak.lock()) (*self)->m_ADID = std::move(id);
  });
}

void ADMng::GetADID(std::function<void(std::string)> CB) { GetAndroidADID(std::move(CB)); }

void ADMng::GetAndroidADID(std::function<void(std::string)> CB) {
  // Without a device CB runs before this call returns, so callers must cope with both an immediate
  // and a late answer.
  if (device_ == nullptr) {
    if (CB) CB(std::string(ZERO_ADID));
    return;
  }
  // The device answers later, from its own step on the main thread; no worker of ours waits.
  device_->RequestAdvertisingId([CB = std::move(CB)](std::optional<std::string> id) {
    std::string value = id.has_value() && !id->empty() ? *id : std::string(ZERO_ADID);
    if (CB) CB(std::move(value));
  });
}

void ADMng::Step(double dt) {
  for (auto& ad : m_pADs)
    if (ad) ad->Step(dt);
  if (!m_IdAsked && IsInitialized()) {
    // Set before the lookup, so frames that pass while the answer is pending do not ask again.
    m_IdAsked = true;
    LoadADID();
  }
}

void ADMng::Debug_Log(std::string_view value) { engine::Log::Debug("[{}]<color=orange>{}</color>", DebugTitle, value); }

void ADMng::Debug_Error(std::string_view value) { engine::Log::Warn("[{}] {}", DebugTitle, value); }
