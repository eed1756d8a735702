#include "core/managers/local_push_mng.h"

#include "engine/services/local_notifications.h"

LocalPushMng::LocalPushMng(engine::services::ILocalNotifications& service) : m_Service(service) {}

void LocalPushMng::CancelAll() { m_Service.CancelAll(); }

bool LocalPushMng::EnsureChannel() {
  // Registered on first use: a refused channel is asked for again with the next reservation.
  if (!m_Channel) m_Channel = m_Service.RegisterChannel({CHANNEL_ID, "Notices", "Energy, patrol and return reminders", 3});
  return m_Channel;
}

void LocalPushMng::Reserve(std::chrono::system_clock::time_point time, const std::string& title,
                           const std::string& body, const std::function<void(int)>& result) {
  int code = RESULT_REFUSED;
  if (EnsureChannel()) {
    engine::services::LocalNotification notification;
    notification.title = title;
    notification.body = body;
    notification.fire_time = time;
    notification.channel_id = CHANNEL_ID;
    if (m_Service.Schedule(notification)) code = RESULT_OK;
  }
  if (result) result(code);
}
