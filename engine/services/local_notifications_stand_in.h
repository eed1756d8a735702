#pragma once
// Local-notification stand-in: scheduled notifications are kept in a list tests can read.
#include <set>

#include "engine/services/call_log.h"
#include "engine/services/local_notifications.h"

namespace engine::services {

/// Local-notification stand-in, scriptable to deny the permission or refuse channels and
/// schedules.
class LocalNotificationsStandIn final : public ILocalNotifications {
public:
  bool grant_on_request = true;     ///< what the player answers to a permission request
  bool channels_succeed = true;     ///< false: RegisterChannel refuses
  bool schedules_succeed = true;    ///< false: Schedule refuses

  bool HasPermission(const std::string& permission) const override { return granted_.count(permission) > 0; }
  void RequestPermission(const std::string& permission) override;
  bool RegisterChannel(const NotificationChannel& channel) override;
  std::optional<NotificationChannel> GetChannel(const std::string& id) const override;
  std::optional<int> Schedule(const LocalNotification& notification) override;
  void CancelAll() override;

  /// A scheduled notification with its id.
  struct Scheduled {
    int id;
    LocalNotification notification;
  };
  /// Notifications scheduled and not cancelled, in the order scheduled.
  const std::vector<Scheduled>& ScheduledNotifications() const { return scheduled_; }
  /// Channels registered.
  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  const CallLog& Calls() const { return calls_; }

private:
  CallLog calls_;
  std::set<std::string> granted_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
  int next_id_ = 1;
};

}  // namespace engine::services
