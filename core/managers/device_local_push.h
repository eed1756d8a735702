#pragma once
// The notification interface and its wrapper over the platform's local-notification service:
// one channel "default" of high importance, each notification with the game's two icons, fired
// at a local time while the game is not in front.
#include <chrono>
#include <functional>
#include <string>

#include "core/managers/obj_mng.h"

namespace engine::services {
class ILocalNotifications;
}

/// A notification service.
class IFPush {
public:
  static constexpr int PUSH_SUCCESS = 1;
  static constexpr int PUSH_FAIL = 65535;
  static constexpr int INIT_FAIL = 65534;

  virtual ~IFPush() = default;
  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;
  /// Schedules a notification at `dt`; `cb` gets PUSH_SUCCESS or PUSH_FAIL.
  virtual void Reserve(std::chrono::system_clock::time_point dt, const std::string& title, const std::string& body,
                       const std::function<void(int)>& cb) = 0;
  virtual void CancelAll() = 0;
};

class DeviceLocalPush final : public ClassMng, public IFPush {
public:
  static constexpr const char* CHANNEL_ID = "default";
  static constexpr const char* PERMISSION = "android.permission.POST_NOTIFICATIONS";
  /// Interface texts naming and describing the channel.
  static constexpr int CHANNEL_NAME_TEXT = 176006;
  static constexpr int CHANNEL_DESC_TEXT = 176007;

  /// `service` must outlive the wrapper; `text` gives interface texts, `now` the current time.
  DeviceLocalPush(engine::services::ILocalNotifications& service, std::function<std::string(int)> text,
                  std::function<std::chrono::system_clock::time_point()> now);

  /// Asks for the permission when missing (not awaited), registers the channel, and is
  /// initialised once the channel is found; nothing once initialised.
  void Init() override;
  bool IsInitialized() const override { return isInitialized; }
  /// Refuses an empty title or body and a time not later than now (PUSH_FAIL, nothing scheduled).
  void Reserve(std::chrono::system_clock::time_point pushTime, const std::string& title, const std::string& body,
               const std::function<void(int)>& cb) override;
  void CancelAll() override;

private:
  engine::services::ILocalNotifications& service_;
  std::function<std::string(int)> text_;
  std::function<std::chrono::system_clock::time_point()> now_;
  bool isInitialized = false;
};
