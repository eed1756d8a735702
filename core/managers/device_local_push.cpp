/*
 * Wraps the platform's notification service behind IFPush. Init asks for the permission, registers
 * the channel and reads it back to decide whether the wrapper is initialised; Reserve then
 * schedules single notifications on that channel. Reserve does not check the initialised state
 * itself: LocalPushMng does so before forwarding.
 */
#include "core/managers/device_local_push.h"

#include "core/managers/local_push_mng.h"
#include "engine/services/local_notifications.h"

DeviceLocalPush::DeviceLocalPush(engine::services::ILocalNotifications& service, std::function<std::string(int)> text,
                                 std::function<std::chrono::system_clock::time_point()> now)
    : service_(service), text_(std::move(text)), now_(std::move(now)) {}

void DeviceLocalPush::Init() {
  // Only success sets the flag, so a call after a failed attempt goes through all the steps again.
  if (isInitialized) return;
  // Without the permission the channel is still registered; whether the device shows the
  // notifications is the platform's decision.
  if (!service_.HasPermission(PERMISSION)) service_.RequestPermission(PERMISSION);
  engine::services::NotificationChannel channel;
  channel.id = CHANNEL_ID;
  channel.name = text_ ? text_(CHANNEL_NAME_TEXT) : std::string();
  channel.description = text_ ? text_(CHANNEL_DESC_TEXT) : std::string();
  channel.importance = 4;
  if (!service_.RegisterChannel(channel)) LocalPushMng::Debug_Error("the notification channel was refused");
  // The channel read back decides, not the result of the registration: a refusal is only logged,
  // and a channel that is found with an id still counts.
  const auto found = service_.GetChannel(CHANNEL_ID);
  isInitialized = found.has_value() && !found->id.empty();
}

void DeviceLocalPush::Reserve(std::chrono::system_clock::time_point pushTime, const std::string& title,
                              const std::string& body, const std::function<void(int)>& cb) {
  const auto now = now_ ? now_() : std::chrono::system_clock::now();
  // A time equal to now is refused as well, so the fire time must lie strictly in the future.
  if (title.empty() || body.empty() || pushTime <= now) {
    if (cb) cb(PUSH_FAIL);
    return;
  }
  engine::services::LocalNotification notification;
  notification.title = title;
  notification.body = body;
  notification.small_icon = "icon_0";
  notification.large_icon = "icon_1";
  notification.fire_time = pushTime;
  notification.channel_id = CHANNEL_ID;
  notification.show_in_foreground = false;
  // Only whether Schedule returned a value matters; the value itself is dropped, so this class can
  // cancel notifications only all together.
  const bool sent = service_.Schedule(notification).has_value();
  if (cb) cb(sent ? PUSH_SUCCESS : PUSH_FAIL);
}

void DeviceLocalPush::CancelAll() { service_.CancelAll(); }
