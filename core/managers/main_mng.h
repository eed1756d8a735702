#pragma once
// The one top manager of the game: lives for the whole run, survives every scene load, owns the
// shared services (utilities, data tables, interface manager, sound, start-up link), holds the
// top state (logo, title, lobby, battle), switches scenes and routes the back key. It is also the
// manager locator's only source: ObjMng / ClassMng accessors read the services from here.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/content_notices.h"
#include "core/managers/obj_mng.h"
#include "core/managers/start_link.h"
#include "core/managers/utile_factory.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"

class WebMng;
struct RewardInfo;
class AccountMng;
class IWebMngView;
struct BuildSettings;

namespace engine {
class Assets;
class Settings;
class Templates;
namespace ui {
class UiSystem;
}
namespace services {
class DeviceStandIn;
class IAdKit;
class IAttribution;
class IAnalytics;
class ILocalNotifications;
class IPlatformApp;
class IPushMessaging;
class IRemoteConfig;
class ISignInTokenSource;
}
}  // namespace engine

/// What the top manager is built on; the references must outlive it.
struct MainMngContext {
  engine::Assets* assets = nullptr;         ///< data folder, packs and built-in resources
  engine::Templates* templates = nullptr;   ///< screen and scene templates
  engine::ui::UiSystem* ui = nullptr;       ///< touch input, back key, input lock
  std::string dataFolder;                   ///< stored settings and saves
  std::string language = "en";              ///< language of the text tables
  std::shared_ptr<IStartLink> link;         ///< start-up answers (null: answered locally at once)
  float serviceWaitSeconds = 5.0f;          ///< longest real-time wait for each optional service
  std::string serverUrl;                    ///< game server base address (empty: the build's addresses)
  std::string serverCaFile;                 ///< certificate the server link trusts (empty: the build's)
  /// A sandbox server beside `serverUrl`, taken when the live one's required version is below
  /// this client's (empty: none; the named server is then the only one).
  std::string sandboxUrl;
  /// The build's settings (null: the ones this binary was built with).
  std::shared_ptr<const BuildSettings> build;
  /// The app's version code (0: the one the device reports).
  int versionCode = 0;
  std::string affiliateHost;                ///< the partner programme's base address (empty: the build's)
  bool tutorials = true;                    ///< a new player is led through the guided tutorials
  /// The platform's local notifications (null: the stand-in the manager owns).
  std::shared_ptr<engine::services::ILocalNotifications> localNotifications;
  /// Where the sign-in stand-in gets its identity tokens (null: provider sign-in fails).
  std::shared_ptr<engine::services::ISignInTokenSource> signInTokens;
  /// The advertising mediation kit (null: the stand-in the manager owns).
  std::shared_ptr<engine::services::IAdKit> adKit;
  /// The platform's application services, analytics and the attribution service (each null:
  /// the stand-in the manager owns). The manager steps them once a frame.
  std::shared_ptr<engine::services::IPlatformApp> platformApp;
  std::shared_ptr<engine::services::IRemoteConfig> remoteConfig;
  std::shared_ptr<engine::services::IPushMessaging> pushMessaging;
  std::shared_ptr<engine::services::IAnalytics> analytics;
  std::shared_ptr<engine::services::IAttribution> attribution;
};

class LocalPushMng;
class TutoCheck;
class ADMng;
class AnalyticsMng;
class FirebaseMng;

class MainMng : public ObjMng {
  BUNKER_COMPONENT(MainMng)
public:
  /// Top states; the number is also the index of the state's scene.
  enum class State : int32_t { START = -1, LOGO = 0, TITLE = 1, PLAY = 2, STAGE = 3 };
  /// How a state change loads its scene.
  enum class SceneLoadMode : int32_t { NORMAL = 1, LOADANI = 2, BACKGROUND = 3, ADDITIVESTART = 4, ADDITIVEEND = 5 };

  /// A local notification to reserve when the app goes to the background.
  struct LocalPushRequest {
    int64_t Time = 0;      ///< local wall-clock seconds since the epoch at which to notify
    int32_t Priority = 0;  ///< lower first on equal times
    std::string Title;
    std::string Body;
  };
  /// What the notices are built from when the app goes to the background.
  struct LocalPushFacts {
    int64_t now = 0;                 ///< local wall-clock seconds since the epoch
    double serverMilli = 0;          ///< server time, milliseconds
    double energyFullSeconds = 0;    ///< seconds until energy is full
    bool patrolLocked = true;        ///< the patrol content is locked
    int64_t recentPatrolTime = 0;    ///< start of the running patrol, server milliseconds (0: never)
    int64_t patrolMaxTime = 0;       ///< longest patrol, milliseconds
    std::function<std::string(int)> text;  ///< UI text of an id
  };
  /// Requests closer than this to the last reserved one are skipped, seconds.
  static constexpr int64_t kLocalPushSpacing = 60;

  /// Scene names of the states, in state order.
  static constexpr std::string_view kSceneNames[] = {"Logo", "Title", "Play", "Stage"};

  /// Builds the top manager on `engine`: registers the game's component types and the four
  /// scenes, creates the shared services and starts the logo state (its scene loads at the start
  /// of the next Step). The game then calls engine.Step(dt) once a frame.
  static MainMng* Create(engine::Engine& engine, MainMngContext context);
  /// Creates the shared services that are missing, then sets the start's frame pacing (vsync
  /// off, 60 frames a second), system screen sleep, low quality and no debug lines. Create
  /// calls it; calling it again creates nothing new.
  void Init();
  /// The instance; it must exist (check IsValid first).
  static MainMng& Instance();
  /// Whether an instance exists. Never creates one.
  static bool IsValid() { return m_Instance != nullptr; }

  // --- services (the locator reads these) -----------------------------------------------------
  /// Utilities.
  Utile_Class* GetUtile() const { return m_Utile.get(); }
  /// Data tables.
  ToolData* GetToolData() const { return m_ToolData.get(); }
  /// Interface manager.
  UIMng* GetUIMng() const { return m_UIMng; }
  /// The player's state.
  UserInfo* GetUserInfo() const { return m_User.get(); }
  /// The battle set-up record.
  BattleInfo* GetBattleInfo() const { return m_BattleInfo.get(); }
  /// The tutorial controller.
  TutoCheck* GetTutoCheck() const { return m_Tuto.get(); }
  /// The battle manager of the battle being played, or nothing.
  BattleBaseMng* GetBattleMng() const { return m_Battle; }
  /// A battle manager registers itself when it starts and clears itself (nullptr) when it goes.
  void SetBattleMng(BattleBaseMng* battle) { m_Battle = battle; }
  /// Start-up answers.
  IStartLink& GetStartLink() const { return *m_Link; }
  /// The stored settings (play speed and other battle choices).
  engine::Settings* GetSettings() const { return m_Settings.get(); }
  /// The protected store (sign-in tokens, the guest's install id).
  engine::Settings* GetSecureStore() const { return m_Secure.get(); }
  /// The server link, stepped every frame with unscaled time.
  WebMng* GetWebMng() const { return m_Web.get(); }
  /// The account manager (sign-in kinds).
  AccountMng* GetAccountMng() const { return m_Acc.get(); }
  /// The context it was built with.
  const MainMngContext& GetContext() const { return m_Context; }
  /// The build's settings in use: the context's, else the built-in ones.
  const BuildSettings& Build() const;
  /// Content locks, alarms, resource and language notices.
  ContentNotices& Notices() { return m_Notices; }
  /// Manager of the current scene, or nothing.
  ObjMng* GetSceneMng() const { return m_SceneMng.Get(); }
  /// A scene manager registers itself when its scene starts.
  void SetSceneMng(ObjMng* mng) { m_SceneMng = engine::Ref<ObjMng>(mng); }

  // --- state --------------------------------------------------------------------------------------
  /// Changes the top state and loads its scene by `loadMode`; the background operation or null.
  /// The same state again does nothing (and `pEndCB` is not called).
  std::shared_ptr<engine::SceneOperation> StateChange(State state, SceneLoadMode loadMode = SceneLoadMode::NORMAL,
                                                      std::function<void()> pEndCB = {});
  /// Finishes a held background or additive load.
  void ActiveScene(std::function<void()> cb);
  /// Current state.
  State GetState() const { return m_State; }
  /// Whether the current state is `state`.
  bool IS_State(State state) const { return m_State == state; }
  /// State before the last change.
  State GetBackState() const { return m_BState; }
  /// Whether the previous state is `state`.
  bool IS_BackState(State state) const { return m_BState == state; }
  /// Records a state without loading anything.
  void Set_State(State state);
  /// True from the start of a background load until it is activated.
  bool ISLoading() const { return m_Loading; }
  /// Seconds since the manager was made (game time).
  double GetRuntime() const { return Runtime; }
  /// Quits the app (the game loop stops after this frame).
  void Exit();
  /// Listeners told of every state change (new state, previous state), in order added.
  std::vector<std::function<void(State, State)>>& StateChangedListeners() { return m_StateChanged; }

  /// The forced-update gate: this client is older than the store's required version; the update
  /// box is open and the caller must not go on.
  bool CheckUpdate();
  /// CheckUpdate; true means the caller must not go on.
  bool CheckState();
  /// The store page of this client's market from the configuration, or empty.
  std::string GetMarketURL() const;

  /// Reschedules local notifications: cancels them all, and going to the background reserves the
  /// energy, patrol and return notices again. Never throws; failures are logged.
  void HandleLocalPushPause(bool Pause);
  /// The notices for `facts`, sorted by time then priority (spacing not applied).
  static std::vector<LocalPushRequest> BuildLocalPushRequests(const LocalPushFacts& facts);
  /// Night shift: 21:00 or later moves to 08:00 of the next day, 07:59 or earlier to 08:00 of the
  /// same day.
  static int64_t AdjustLocalPushNight(int64_t localSeconds);
  /// The local notification manager.
  LocalPushMng* GetLocalPush() const { return m_LocalPush.get(); }
  /// The notification service under it.
  engine::services::ILocalNotifications* GetLocalNotifications() const { return m_Notifications.get(); }
  /// Replaces the notification service (platform glue, tests).
  void SetLocalNotifications(std::shared_ptr<engine::services::ILocalNotifications> service);
  /// The device stand-in (store links, vibration, the advertising id).
  engine::services::DeviceStandIn* GetDevice() const { return m_Device.get(); }
  /// The advert manager, stepped every frame with unscaled time.
  ADMng* GetADMng() const { return m_AD.get(); }
  /// The advertising mediation kit under it.
  engine::services::IAdKit* GetAdKit() const { return m_AdKit.get(); }
  /// The analytics manager (events leave only on the live server).
  AnalyticsMng* GetAnalyticsMng() const { return m_Analytics.get(); }
  /// The platform services: push token and remote configuration.
  FirebaseMng* GetFirebaseMng() const { return m_Firebase.get(); }
  /// Calls `done(true)` on the first frame `ready` holds (checked from the next frame on); a
  /// caller that stops waiting simply ignores a late answer.
  void WhenReady(std::function<bool()> ready, std::function<void(bool)> done);

  /// Rewards the server granted: like rewards merged, credited to the player, then shown in the
  /// reward list; once it closes the level-up the gain may have earned is asked for. An empty
  /// list does nothing. Several calls in a row each show their own list in turn.
  void ViewRewardInfo(const std::vector<RewardInfo>& datas);

  /// The back key went down: the interface first, then the scene manager, else the exit prompt.
  void CheckBack();
  /// The app goes to the background (true) or comes back (false).
  void OnPause(bool Pause) override;

  // --- language ---------------------------------------------------------------------------------
  /// Subscribes a language-reset listener; returns its id for removal.
  int Add_LocalizeCB(std::function<void()> cb) { return m_Notices.Add_LocalizeCB(std::move(cb)); }
  /// Unsubscribes a language-reset listener.
  void Remove_LocalizeCB(int id) { m_Notices.Remove_LocalizeCB(id); }
  /// Switches the text language: reloads the text tables, then re-texts every open screen.
  bool SetLanguage(std::string code);

  ~MainMng() override;

  static void DescribeFields(auto&) {}

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

private:
  void InitLink();
  void CallEndLoad();
  engine::Routine Scene_Loading();
  engine::Routine SceneCheck(engine::Scene* scene, std::function<void()> cb);
  void RegisterScenes();
  void OpenAppUpdate();
  LocalPushFacts MakeLocalPushFacts();
  std::unique_ptr<LocalPushMng> MakeLocalPush();

  static MainMng* m_Instance;

  MainMngContext m_Context;
  ContentNotices m_Notices;
  State m_BState = State::START;
  State m_State = State::START;
  std::function<void()> m_LoadEndCB;
  std::shared_ptr<engine::SceneOperation> m_LoadAsync;
  bool m_Loading = false;
  double Runtime = 0.0;
  std::unique_ptr<engine::Settings> m_Settings;
  std::unique_ptr<engine::services::DeviceStandIn> m_Device;
  detail::UtilePtr m_Utile;
  std::unique_ptr<ToolData> m_ToolData;
  std::unique_ptr<UserInfo> m_User;
  std::unique_ptr<BattleInfo> m_BattleInfo;
  std::unique_ptr<TutoCheck> m_Tuto;
  BattleBaseMng* m_Battle = nullptr;
  UIMng* m_UIMng = nullptr;
  engine::Ref<ObjMng> m_SceneMng;
  std::shared_ptr<IStartLink> m_Link;
  std::unique_ptr<engine::Settings> m_Secure;
  std::unique_ptr<IWebMngView> m_WebView;
  std::unique_ptr<WebMng> m_Web;
  std::unique_ptr<AccountMng> m_Acc;
  std::shared_ptr<engine::services::ILocalNotifications> m_Notifications;
  std::unique_ptr<LocalPushMng> m_LocalPush;
  std::vector<std::function<void(State, State)>> m_StateChanged;
  std::shared_ptr<engine::services::IAdKit> m_AdKit;
  std::unique_ptr<ADMng> m_AD;  ///< after the kit: it goes first
  std::shared_ptr<engine::services::IPlatformApp> m_PlatformApp;
  std::shared_ptr<engine::services::IRemoteConfig> m_RemoteConfig;
  std::shared_ptr<engine::services::IPushMessaging> m_Push;
  std::shared_ptr<engine::services::IAnalytics> m_AnalyticsService;
  std::shared_ptr<engine::services::IAttribution> m_Attribution;
  std::unique_ptr<AnalyticsMng> m_Analytics;  ///< after its services: it goes first
  std::unique_ptr<FirebaseMng> m_Firebase;
  struct ServiceWait {
    std::function<bool()> ready;
    std::function<void(bool)> done;
  };
  std::vector<ServiceWait> m_ServiceWaits;
};

/// Name of a top state ("TITLE").
std::string_view ToString(MainMng::State state);
/// Parses a top state name case-insensitively.
std::optional<MainMng::State> ParseMainState(std::string_view text);
