/*
 * Models permissions, channels and schedules as in-memory collections, with public switches
 * deciding whether requests succeed. A channel has to be registered before a notification can be
 * scheduled on it, and refused calls are still logged.
 */
#include "engine/services/local_notifications_stand_in.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine::services {

void LocalNotificationsStandIn::RequestPermission(const std::string& permission) {
  calls_.Record(fmt::format("RequestPermission({})", permission));
  // A refusal only skips the insert; a permission granted earlier stays granted.
  if (grant_on_request) granted_.insert(permission);
}

bool LocalNotificationsStandIn::RegisterChannel(const NotificationChannel& channel) {
  calls_.Record(fmt::format("RegisterChannel({},{})", channel.id, channel.importance));
  if (!channels_succeed || channel.id.empty()) return false;
  const auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  // A known id is overwritten in place, so ids stay unique and the channel keeps its position.
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  return true;
}

std::optional<NotificationChannel> LocalNotificationsStandIn::GetChannel(const std::string& id) const {
  const auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == id; });
  if (it == channels_.end()) return std::nullopt;
  return *it;
}

std::optional<int> LocalNotificationsStandIn::Schedule(const LocalNotification& notification) {
  calls_.Record(fmt::format("Schedule({},{})", notification.title, notification.channel_id));
  // The platform refuses a notification on a channel that does not exist.
  if (!schedules_succeed || !GetChannel(notification.channel_id)) return std::nullopt;
  // Ids start at 1 and are used up only by accepted schedules. `CancelAll` does not reset the
  // counter, so a cancelled id is not handed out again.
  const int id = next_id_++;
  scheduled_.push_back({id, notification});
  return id;
}

void LocalNotificationsStandIn::CancelAll() {
  calls_.Record("CancelAll()");
  scheduled_.clear();
}

}  // namespace engine::services
