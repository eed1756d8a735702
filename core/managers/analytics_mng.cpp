/*
 * Sends pass two gates: UseServer first, then Ready, which records the kind as current and fetches
 * or creates its wrapper. A kind without a wrapper yields null and the send ends quietly.
 */
#include "core/managers/analytics_mng.h"

#include "engine/core/log.h"

AnalyticsMng::AnalyticsMng(engine::services::IAttribution& service, AdjustAnalyticsSetup setup)
    : service_(service), setup_(std::move(setup)) {}

IFAnalytics* AnalyticsMng::GetAnalytics(ANALYTICS_TYPE type) {
  // This test also guards the index below: only ADJUST, slot 2 of 3, gets past it, never NONE (-1)
  // or END (3).
  if (type != ANALYTICS_TYPE::ADJUST) return nullptr;
  auto& slot = m_pAnalytics_Array[static_cast<std::size_t>(type)];
  // The setup is copied, not moved, because UseServer keeps reading isLive from the manager's own
  // copy.
  if (!slot) slot = std::make_unique<AdjustAnalytics>(service_, setup_);
  return slot.get();
}

void AnalyticsMng::Init() {
  GetAnalytics(ANALYTICS_TYPE::ADJUST);
  GetAnalytics(ANALYTICS_TYPE::FIREBASE);
  _AnalyticsType = ANALYTICS_TYPE::ADJUST;
}

bool AnalyticsMng::IsInitialize(ANALYTICS_TYPE type) {
  // A query can change state. Asking for FIREBASE makes it current and answers false; asking for
  // NONE while ADJUST is current leaves ADJUST in place.
  if (type != ANALYTICS_TYPE::NONE || _AnalyticsType == ANALYTICS_TYPE::NONE) _AnalyticsType = type;
  const IFAnalytics* wrapper = GetAnalytics(_AnalyticsType);
  return wrapper != nullptr && wrapper->IsInitialize();
}

bool AnalyticsMng::UseServer() const { return setup_.isLive && setup_.isLive(); }

IFAnalytics* AnalyticsMng::Ready(ANALYTICS_TYPE type) {
  _AnalyticsType = type;
  IFAnalytics* wrapper = GetAnalytics(type);
  if (wrapper != nullptr && !wrapper->IsInitialize()) wrapper->Init();
  return wrapper;
}

void AnalyticsMng::SendEvent(ANALYTICS_TYPE type, const std::string& eventName, const AnalyticsArgs& args) {
  // Tested before Ready, so a call off the live server leaves the current kind unchanged.
  if (!UseServer()) return;
  if (IFAnalytics* wrapper = Ready(type)) wrapper->SendEvent(eventName, args);
}

void AnalyticsMng::SendAdEvent(ANALYTICS_TYPE type, const AnalyticsArgs& args) {
  if (!UseServer()) return;
  if (IFAnalytics* wrapper = Ready(type)) wrapper->SendAdEvent(args);
}

void AnalyticsMng::Debug_Log(std::string_view x) { engine::Log::Debug("[{}]<color=magenta>{}</color>", DebugTitle, x); }

void AnalyticsMng::Debug_Error(std::string_view x) { engine::Log::Warn("[{}]<color=magenta>{}</color>", DebugTitle, x); }
