/*
 * Puts the player's choice in front of the notification wrapper. Reserve passes a request on only
 * when notifications are allowed and the wrapper is initialised, so Init has to succeed first.
 */
#include "core/managers/local_push_mng.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"

LocalPushMng::LocalPushMng(engine::services::ILocalNotifications& service, engine::Settings* settings,
                           std::function<std::string(int)> text,
                           std::function<std::chrono::system_clock::time_point()> now)
    : settings_(settings), m_pPush(std::make_unique<DeviceLocalPush>(service, std::move(text), std::move(now))) {
  // Only a stored 1 allows notifications; a key never stored reads as 1 through the default.
  isLocalPushUse = settings_ == nullptr || settings_->GetInt(USE_LOCALPUSH_KEY, 1) == 1;
}

void LocalPushMng::Reserve(std::chrono::system_clock::time_point dt, const std::string& title, const std::string& body,
                           const std::function<void(int)>& cb) {
  // The choice is checked before the initialisation, so a caller gets no INIT_FAIL while
  // notifications are forbidden and must not wait for the callback.
  if (!isLocalPushUse) return;
  if (!m_pPush->IsInitialized()) {
    if (cb) cb(IFPush::INIT_FAIL);
    return;
  }
  m_pPush->Reserve(dt, title, body, cb);
}

void LocalPushMng::SetLocalPushUse(bool Active) {
  // The member changes first, so the choice applies to this run even if storing it fails. It
  // affects only later reservations; nothing is cancelled here.
  isLocalPushUse = Active;
  if (settings_ == nullptr) return;
  settings_->SetInt(USE_LOCALPUSH_KEY, Active ? 1 : 0);
  if (!settings_->Flush()) Debug_Error("the notification choice could not be stored");
}

void LocalPushMng::Debug_Log(std::string_view x) { engine::Log::Debug("[{}]<color=white>{}</color>", DebugTitle, x); }

void LocalPushMng::Debug_Error(std::string_view x) { engine::Log::Warn("[{}]<color=white>{}</color>", DebugTitle, x); }
