#pragma once
// Local notifications of the game over the platform's notification service: everything is
// cancelled or reserved on one channel of the game's own.
#include <chrono>
#include <functional>
#include <string>

namespace engine::services {
class ILocalNotifications;
}

class LocalPushMng {
public:
  /// Result codes of a reservation.
  static constexpr int RESULT_OK = 1;
  static constexpr int RESULT_REFUSED = 0;
  /// The channel every notification of the game goes on.
  static constexpr const char* CHANNEL_ID = "bunker_default";

  /// Over `service`, which must outlive this manager.
  explicit LocalPushMng(engine::services::ILocalNotifications& service);

  /// Cancels every reserved and every shown notification of the game.
  void CancelAll();
  /// Reserves a notification at `time`; `result` gets RESULT_OK or RESULT_REFUSED.
  void Reserve(std::chrono::system_clock::time_point time, const std::string& title, const std::string& body,
               const std::function<void(int)>& result);

private:
  bool EnsureChannel();

  engine::services::ILocalNotifications& m_Service;
  bool m_Channel = false;
};
