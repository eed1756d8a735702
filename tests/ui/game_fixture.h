#pragma once
// A whole game on a headless engine: assets from the build's resources, the top manager, and a
// start-up link that tests script. Extra templates (test screens) can be laid over the shipped ones.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/popup_name.h"
#include "core/managers/start_link.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/services/ad_kit_stand_in.h"
#include "engine/services/analytics_stand_in.h"
#include "engine/services/platform_services_stand_in.h"
#include "engine/ui/ui_system.h"

class PopupBase;

namespace bunker_test {

/// Start-up answers under test control: by default everything succeeds at once.
class ScriptedLink : public IStartLink {
public:
  std::vector<std::string> services{"adverts", "configuration", "analytics"};
  std::map<std::string, bool> silentServices;  ///< services that never answer
  int signInResult = 0;                        ///< the server's answer to every sign-in
  std::map<int, int> stepResults;              ///< step -> result (absent: 0)
  std::vector<std::string> calls;              ///< every question, in order ("signin" per sign-in)
  std::vector<StartAuth> auths;                ///< every sign-in the server was asked to authorise

  std::vector<std::string> OptionalServices() const override { return services; }
  void StartService(std::string_view name, std::function<void(bool)> done) override;
  void Authorize(const StartAuth& auth, std::function<void(int)> done) override;
  void RunLoadStep(int step, std::function<void(int)> done) override;
};

/// How a fixture's game starts.
struct FixtureOptions {
  std::map<std::string, std::string> extraTemplates;  ///< test screens laid over the shipped ones
  float serviceWait = 5.0f;                           ///< bound of each optional service's wait
  /// A returning player (terms accepted, a guest sign-in stored): start-up signs in on its own
  /// and goes straight to the tap. False: a first start with the terms and the login screen.
  bool returningPlayer = true;
  /// The start-up link; null: the scripted link `GameFixture::link`.
  std::shared_ptr<IStartLink> startLink;
  /// Game server base address (with a real link). Empty: an address of the fixture's own where
  /// nothing listens, so a game without a server of its test never reaches a fixed port.
  std::string serverUrl;
  std::string serverCaFile;  ///< certificate the link trusts
  std::string sandboxUrl;    ///< a sandbox server beside it (empty: none)
  /// The build's settings the game runs with (null: the built-in ones).
  std::shared_ptr<const BuildSettings> build;
  int versionCode = 0;  ///< the app's version code (0: the device stand-in's)
  std::string affiliateHost;  ///< the partner programme's address (empty: the build's)
  /// The sign-in provider's tokens (null: provider sign-in fails, guests only).
  std::shared_ptr<engine::services::ISignInTokenSource> signInTokens;
  /// A game language the player chose at an earlier start ("ja", "zh-TW"); empty: none stored.
  std::string storedLanguage;
  /// A data folder of the test's own to start in (what an earlier start left); the fixture
  /// neither empties nor removes it. Empty: a fresh folder of the fixture's, removed at its end.
  std::filesystem::path dataDir;
  /// The guided tutorials a new player meets. Off: every new player goes straight to the lobby
  /// (tests of a tutorial install the steps they follow, or switch this on).
  bool tutorials = false;
};

class GameFixture {
public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit GameFixture(std::map<std::string, std::string> extraTemplates = {}, float serviceWait = 5.0f);
  explicit GameFixture(FixtureOptions options);
  ~GameFixture();

  /// Steps one frame. Work the game hands to other threads ends before the frame's clock moves
  /// (a running transfer of the server link, a table the loader's worker holds), so every run
  /// takes the same frames however busy the machine is.
  void Step();
  /// Steps until `done` holds or `maxFrames` ran; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 30000);
  /// Steps until the tap-to-start screen has opened; true when it did.
  bool ReachTapToStart();
  /// From the start through the tap into the lobby (PLAY); true when it got there.
  bool ReachLobby();
  /// Steps `frames` frames.
  void StepFrames(int frames);
  /// Into the lobby, then opens `popup` and steps until its opening has played; none when any
  /// step fails.
  PopupBase* OpenInLobby(PopupName popup);

  UIMng& Ui() const;
  MainMng& Main() const { return *main; }

  std::filesystem::path dataDir;
  engine::Engine engine;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::Templates> templates;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>();
  /// The advert kit the game shows its adverts through; tests script how they end.
  std::shared_ptr<engine::services::AdKitStandIn> adKit = std::make_shared<engine::services::AdKitStandIn>();
  /// The remote configuration and the attribution service the game starts with.
  std::shared_ptr<engine::services::RemoteConfigStandIn> remoteConfig =
      std::make_shared<engine::services::RemoteConfigStandIn>();
  std::shared_ptr<engine::services::AttributionStandIn> attribution =
      std::make_shared<engine::services::AttributionStandIn>();
  MainMng* main = nullptr;
  std::vector<MainMng::State> states;                           ///< every state change, in order
  std::vector<std::pair<PopupName, PopupPos>> opened;           ///< every screen opened, in order
  std::string serverUrl;                                        ///< the game server address the game was given

private:
  /// A loopback port held bound and never listened on: connections to it are refused at once,
  /// and no other program can take it while the fixture lives.
  class RefusedPort {
  public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;
    int port = 0;

  private:
    int fd_ = -1;
  };

  bool ownsDataDir_ = true;
  std::unique_ptr<RefusedPort> refused_;
};

}  // namespace bunker_test
