#pragma once
// The platform's application services as the game uses them: the dependency check that gates
// them, the push token the messaging service issues (kept in the stored settings), and the
// remote configuration fetched once at the start. Every step continues on the main thread.
#include <memory>
#include <string>
#include <string_view>

#include "core/managers/obj_mng.h"
#include "engine/services/analytics.h"
#include "engine/services/platform_services.h"

namespace engine {
class Settings;
}

/// The services the manager talks to; all must outlive it.
struct FirebaseServices {
  engine::services::IPlatformApp* app = nullptr;
  engine::services::IRemoteConfig* config = nullptr;
  engine::services::IPushMessaging* push = nullptr;
  engine::services::IAnalytics* analytics = nullptr;
  engine::Settings* settings = nullptr;  ///< where "PushToken" is kept
};

class FirebaseMng : public ClassMng {
public:
  static constexpr std::string_view DebugTitle = "FireBase LOG!!!";
  static constexpr std::string_view PUSH_TOKEN_KEY = "PushToken";

  /// Starts itself (Init).
  explicit FirebaseMng(FirebaseServices services);

  /// Runs the dependency check; available services register the messaging handlers and fetch
  /// the remote configuration.
  void Init();
  /// The stored push token, or "" when none was issued.
  std::string GetPushToken() const;
  /// The fetch of the remote configuration has ended, well or badly.
  bool IsFetched() const { return *isFetched; }
  /// The platform services are available.
  bool IsInitialize() const { return isInitialize; }
  /// Logs an event (bare when `parameters` is empty); nothing while the services are missing.
  void LogEvent(const std::string& eventName, const engine::services::EventParameters& parameters = {});
  /// Sets an analytics user property; nothing while the services are missing.
  void SetUserProperty(const std::string& key, const std::string& value);

  static void Debug_Log(std::string_view x);
  static void Debug_Error(std::string_view x);

private:
  void RegisterMessaging();
  void FetchRemoteConfig();

  FirebaseServices services_;
  std::string _token;
  std::shared_ptr<bool> isFetched = std::make_shared<bool>(false);  ///< outlives the manager's answers
  bool isInitialize = false;
  engine::services::EventParameters parameters;
  std::shared_ptr<FirebaseMng*> self_;  ///< late answers reach the manager through this
};
