/*
 * Starts the platform services and passes analytics calls on to them. The constructor runs Init,
 * whose dependency check leads on success to RegisterMessaging and then FetchRemoteConfig. Answers
 * arrive through callbacks that hold the manager weakly, while the isFetched flag is shared so
 * that it can be set even after the manager is gone.
 */
#include "core/managers/firebase_mng.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"

// Init copies self_ into a weak pointer, so self_ has to be set in the initialiser list, before
// the body runs.
FirebaseMng::FirebaseMng(FirebaseServices services) : services_(services), self_(std::make_shared<FirebaseMng*>(this)) {
  Init();
}

void FirebaseMng::Init() {
  if (services_.app == nullptr) {
    // Having no platform service also marks the fetch as ended, so code that waits on IsFetched is
    // not held up.
    isInitialize = false;
    *isFetched = true;
    return;
  }
  std::weak_ptr<FirebaseMng*> weak = self_;
  services_.app->CheckAndFixDependencies([weak](engine::services::DependencyStatus status) {
    auto self = weak.lock();
    if (!self) return;
    FirebaseMng& m = **self;
    if (status != engine::services::DependencyStatus::Available) {
      Debug_Error("the platform services are not available: " + std::to_string(static_cast<int>(status)));
      m.isInitialize = false;
      *m.isFetched = true;
      return;
    }
    m.isInitialize = true;
    m.RegisterMessaging();
    m.FetchRemoteConfig();
  });
}

void FirebaseMng::RegisterMessaging() {
  if (services_.push == nullptr) return;
  engine::Settings* settings = services_.settings;
  std::weak_ptr<FirebaseMng*> weak = self_;
  services_.push->SetTokenHandler([weak, settings](const std::string& token) {
    // The weak pointer only tells whether the manager still exists; the token goes straight to the
    // settings. An empty token is ignored, so the one stored earlier stays.
    if (!weak.lock() || token.empty() || settings == nullptr) return;
    settings->SetString(PUSH_TOKEN_KEY, token);
    if (!settings->Flush()) Debug_Error("the push token could not be stored");
  });
  services_.push->SetMessageHandler([](const engine::services::PushMessage&) {});
}

// The steps are chained through callbacks: defaults first, then the fetch, then activation. Each
// starts only when the one before has answered, so IsFetched can still be false when this returns.
void FirebaseMng::FetchRemoteConfig() {
  *isFetched = false;
  engine::services::IRemoteConfig* config = services_.config;
  std::shared_ptr<bool> fetched = isFetched;
  if (config == nullptr) {
    *fetched = true;
    return;
  }
  // The defaults stay in force whenever the fetch fails; every path ends the fetch.
  std::map<std::string, engine::services::ConfigValue> defaults = {
      {"config_test_string", std::string("default local string")},
      {"config_test_int", std::int64_t{1}},
      {"config_test_float", 1.0},
      {"config_test_bool", false},
  };
  std::weak_ptr<FirebaseMng*> weak = self_;
  config->SetDefaults(std::move(defaults), [weak, config, fetched] {
    if (!weak.lock()) return;
    config->Fetch(0.0, [weak, config, fetched](bool) {
      if (!weak.lock()) return;
      // The callback's bool is ignored; the status read from the service decides whether the
      // values are activated.
      if (config->LastFetchStatus() != engine::services::FetchStatus::Success) {
        Debug_Error("the remote configuration could not be fetched; the defaults stay");
        *fetched = true;
        return;
      }
      // Captures only the shared flag, so it needs no check for the manager. The flag is set
      // whatever Activate reports: IsFetched means ended, not succeeded.
      config->Activate([fetched](bool) { *fetched = true; });
    });
  });
}

std::string FirebaseMng::GetPushToken() const {
  if (services_.settings == nullptr) return _token;
  return services_.settings->GetString(PUSH_TOKEN_KEY, _token);
}

void FirebaseMng::LogEvent(const std::string& eventName, const engine::services::EventParameters& args) {
  // Events logged before the dependency check has succeeded are dropped, not queued; the same
  // holds for user properties.
  if (!isInitialize || services_.analytics == nullptr) return;
  if (!args.empty()) parameters = args;
  services_.analytics->LogEvent(eventName, args);
}

void FirebaseMng::SetUserProperty(const std::string& key, const std::string& value) {
  if (!isInitialize || services_.analytics == nullptr) return;
  services_.analytics->SetUserProperty(key, value);
}

void FirebaseMng::Debug_Log(std::string_view x) { engine::Log::Debug("[{}]<color=green>{}</color>", DebugTitle, x); }

void FirebaseMng::Debug_Error(std::string_view x) { engine::Log::Warn("[{}] {}</color>", DebugTitle, x); }
