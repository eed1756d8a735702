#pragma once
// Local notifications of the game: whether the player allows them (stored under
// "Use_LocalPush", allowed when never stored), and the reservations and cancels forwarded to the
// device's notification wrapper.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/managers/device_local_push.h"

namespace engine {
class Settings;
}

class LocalPushMng : public ClassMng {
public:
  static constexpr std::string_view USE_LOCALPUSH_KEY = "Use_LocalPush";
  static constexpr std::string_view DebugTitle = "PUSH LOG!!!";

  /// Over `service` and `settings` (either may be stored nowhere: null settings keep the choice
  /// in memory); both must outlive the manager. `text` gives interface texts, `now` the time.
  LocalPushMng(engine::services::ILocalNotifications& service, engine::Settings* settings,
               std::function<std::string(int)> text, std::function<std::chrono::system_clock::time_point()> now);

  /// The player allows notifications.
  bool IsLocalPushUse() const { return isLocalPushUse; }
  void Init() { m_pPush->Init(); }
  bool IsInitialized() const { return m_pPush->IsInitialized(); }
  void CancelAll() { m_pPush->CancelAll(); }
  /// Nothing (no callback) while notifications are forbidden; INIT_FAIL before Init; otherwise
  /// the wrapper's answer.
  void Reserve(std::chrono::system_clock::time_point dt, const std::string& title, const std::string& body,
               const std::function<void(int)>& cb);
  /// Stores the choice and flushes the settings at once.
  void SetLocalPushUse(bool Active);

  static void Debug_Log(std::string_view x);
  static void Debug_Error(std::string_view x);

private:
  engine::Settings* settings_;
  bool isLocalPushUse = true;
  std::unique_ptr<IFPush> m_pPush;
};
