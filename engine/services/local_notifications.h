#pragma once
// The platform's local notifications: permission, channels and scheduled notifications.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

/// A notification channel.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  ///< 4 is high
};

/// A notification to show at a time while the game is not in front.
struct LocalNotification {
  std::string title;
  std::string body;
  std::string small_icon;
  std::string large_icon;
  std::chrono::system_clock::time_point fire_time{};
  std::string channel_id;
  bool show_in_foreground = false;
};

/// The platform's local-notification service.
class ILocalNotifications {
public:
  virtual ~ILocalNotifications() = default;
  /// True when the named permission ("android.permission.POST_NOTIFICATIONS") is granted.
  virtual bool HasPermission(const std::string& permission) const = 0;
  /// Asks the player for the permission; the answer is not reported to the caller.
  virtual void RequestPermission(const std::string& permission) = 0;
  /// Registers (or replaces) a channel; false when the service refuses it.
  virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
  /// The channel with that id, or nothing.
  virtual std::optional<NotificationChannel> GetChannel(const std::string& id) const = 0;
  /// Schedules a notification on its channel; its id, or nothing when the service refuses.
  virtual std::optional<int> Schedule(const LocalNotification& notification) = 0;
  /// Cancels every scheduled and every shown notification of the game.
  virtual void CancelAll() = 0;
};

}  // namespace engine::services
