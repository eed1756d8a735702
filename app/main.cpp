// bunker: the game. Headless runs step the same game loop without drawing.
#include <CLI/CLI.hpp>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/balance_command.h"
#include "app/battle_command.h"
#include "app/data_folder.h"
#include "app/local_server.h"
#include "app/number_option.h"
#include "core/managers/main_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/web_mng.h"
#include "ui/popup_base.h"
#include "ui/screens/cheat.h"
#include "core/version.h"
#include "tables/tool_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/data/assets.h"
#include "engine/net/curl_global.h"
#include "engine/services/sign_in_token_source.h"
#include "engine/data/templates.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_system.h"
#if BUNKER_HAS_WINDOW
#include "engine/window/front_end.h"
#endif

namespace {

// Set by SIGINT / SIGTERM so that an endless run stops at the end of its frame.
volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }

// The boot screen's own component: reports the frame count now and then, so a headless run
// shows life, and answers its start button after a short wait.
class BootClock : public engine::Component {
  BUNKER_COMPONENT(BootClock)
public:
  int reportEvery = 60;
  float startDelay = 0.5f;
  static void DescribeFields(auto& f) {
    f.Field("reportEvery", &BootClock::reportEvery);
    f.Field("startDelay", &BootClock::startDelay);
    f.Method("OnClick_Start", &BootClock::OnClick_Start);
  }
  void OnClick_Start() {
    engine::Log::Info("[App] start pressed");
    StartRoutine(Starting(startDelay));
  }

protected:
  void Start() override { engine::Log::Info("[App] boot scene running ({} objects)", GetEngine().ObjectCount()); }
  void Update() override {
    const long long frame = GetTime().FrameCount();
    if (reportEvery > 0 && frame % reportEvery == 0) {
      engine::Log::Debug("[App] frame {} at {:.2f} s", frame, GetTime().GameTime());
    }
  }

private:
  engine::Routine Starting(float delay) {
    co_await engine::WaitSeconds{delay};
    engine::Log::Info("[App] boot finished at frame {}", GetTime().FrameCount());
  }
};

struct Options {
  bool headless = false;
  long long frames = 0;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir = "data";
  std::string scene;  // empty: the game's own start-up (logo, title, loading, lobby)
  bool verbose = false;
  bool debugNames = false;  // object and asset names over what the window draws
  std::vector<std::string> clicks;
  std::string screenshot;
  std::string server;    // empty: start the stand-in server on loopback
  std::string serverCa;  // the certificate to trust for --server (empty: the build's setting)
  bool testPanel = false;  // debug builds: the test panel over the lobby
  bool noTutorials = false;  // a new player goes straight to the lobby
};

// Seconds the game waits for the stand-in server to say it listens. It answers as soon as it
// does (a fraction of a second); the bound only matters when it hangs.
constexpr double kServerReadySeconds = 20.0;

// Whether a control is there and the screen it belongs to has finished opening (a screen
// under another one that is still opening may have turned input back on).
bool IsOpen(const engine::Object* control) {
  if (control == nullptr) return false;
  for (const engine::Object* o = control; o != nullptr; o = o->Parent())
    if (const PopupBase* screen = o->GetComponent<PopupBase>()) return screen->IsStart();
  return true;
}

constexpr int kWindowWidth = 540;  // the portrait design screen at half size
constexpr int kWindowHeight = 960;

}  // namespace

int main(int argc, char** argv) {
  // A write that fails (a file-size limit, a closed pipe or socket) is a reported error, never
  // the end of the game: the saves report it and the game plays on.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"bunker: defend the bunker"};
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window");
  AddWholeNumber(app, "--frames", &options.frames, 0, LLONG_MAX, "Stop after this many frames (0: run until quit)");
  auto* seedOption =
      AddWholeNumber(app, "--seed", &options.seed, 0, UINT64_MAX, "Seed of the random generator (default: from the clock)");
  app.add_option("--data", options.dataDir, "Data folder (downloads, saves); made when missing (default: data)");
  app.add_option("--scene", options.scene, "Run this template as the only scene instead of the game (e.g. App/Boot)");
  app.add_flag("--verbose", options.verbose, "Log debug lines");
  app.add_flag("--debug-names", options.debugNames, "Show object and asset names over what the window draws");
  app.add_option("--click", options.clicks, "Tap the control at this path as soon as it can be tapped (repeatable, in order)");
  app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  app.add_option("--server", options.server, "Game server base address (default: start the stand-in server on loopback)");
  app.add_flag("--no-tutorials", options.noTutorials, "Lead no new player through the guided tutorials");
  app.add_option("--server-ca", options.serverCa, "Certificate (PEM) to trust for --server, e.g. a bunker-server's own");
#ifndef NDEBUG
  app.add_flag("--test-panel", options.testPanel, "Open the test panel once the lobby shows (debug builds only)");
#endif
  BattleCommandOptions battleOptions;
  CLI::App* battleCommand = AddBattleCommand(app, battleOptions);
  BalanceCommandOptions balanceOptions;
  CLI::App* balanceCommand = AddBalanceCommand(app, balanceOptions);
  if (const int parsed = ParseCommandLine(app, argc, argv); parsed >= 0) return parsed;
  if (battleCommand->parsed()) return RunBattleCommand(battleOptions, BUNKER_RESOURCE_DIR);
  if (balanceCommand->parsed()) return RunBalanceCommand(balanceOptions, BUNKER_RESOURCE_DIR);
  options.seedGiven = seedOption->count() > 0;
  // The data folder is made or checked before anything is written; nothing in it is removed.
  if (const std::string error = PrepareDataFolder(options.dataDir, false); !error.empty()) {
    std::fprintf(stderr, "bunker: %s\n", error.c_str());
    return 2;
  }

  engine::Log::SetLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
  // libcurl's global state is made once, before any thread starts.
  const engine::net::CurlGlobal curl;
#if BUNKER_HAS_WINDOW
  if (!options.headless && !engine::window::HasDisplay()) {
    engine::Log::Info("[App] no display: running headless");
    options.headless = true;
  }
#else
  if (!options.headless) {
    engine::Log::Info("[App] no window front end in this build: running headless");
    options.headless = true;
  }
#endif

  // The stand-in server and sign-in provider (started below when no server is named) are made
  // before the engine, so they are stopped after it: the game's managers have closed their
  // kept-alive connections by then, and the servers end at once instead of waiting those out.
  LocalServer localServer;
  // The stand-in sign-in provider runs beside it: it alone holds the key that signs identity
  // tokens, and the stand-in server checks them with its public key.
  LocalServer localIssuer;

  engine::EngineConfig config;
  config.seed = options.seedGiven
                    ? options.seed
                    : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Engine engine(config);
  engine::Log::Info("bunker {} (frames: {}, seed: {}, headless: {})", GetVersionName(), options.frames, config.seed,
                    options.headless);

  // The stand-in server runs beside the game unless another server is named. It listens on a
  // port the system chooses, so two games (or a test run and a game) never meet on one, and says
  // which on its first line; until then the start-up waits, as it waits for nothing else.
  std::shared_ptr<engine::services::ISignInTokenSource> signInTokens;
  std::string serverUrl = options.server;
  std::string serverCaFile = options.serverCa;
  std::string affiliateHost;  // the build's, unless the stand-in serves the partner programme too
  if (serverUrl.empty()) {
    const std::string issuerFolder = options.dataDir + "/issuer";
    std::string issuerError;
    if (!localIssuer.Start(BUNKER_ISSUER_PROGRAM, {"--data", issuerFolder, "--port", "0"})) return 1;
    const std::string issuerUrl = localIssuer.WaitUntilReady(kServerReadySeconds, &issuerError);
    if (issuerUrl.empty()) {
      engine::Log::Error("[App] the sign-in issuer: {}", issuerError);
      return 1;
    }
    signInTokens = std::make_shared<engine::services::IssuerSignInTokens>(issuerUrl, issuerFolder + "/issuer-tls.crt");
    const std::string folder = options.dataDir + "/server";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
      engine::Log::Error("[App] the stand-in server's folder {} cannot be made: {}", folder, made.message());
      return 1;
    }
    // The server makes "<stem>.crt" and "<stem>.key" at first start; the game trusts that certificate.
    serverCaFile = folder + "/cert.crt";
    if (!localServer.Start(BUNKER_SERVER_PROGRAM, {"--port", "0", "--db", folder + "/players.db", "--cert", serverCaFile,
                                                   "--key", folder + "/cert.key", "--tables", BUNKER_RESOURCE_DIR,
                                                   "--signin-key", issuerFolder + "/issuer-public.pem"}))
      return 1;
    std::string error;
    serverUrl = localServer.WaitUntilReady(kServerReadySeconds, &error);
    if (serverUrl.empty()) {
      engine::Log::Error("[App] {}: the game cannot start without it (or name another with --server)", error);
      return 1;
    }
    affiliateHost = serverUrl;
  }
  engine::Log::Info("[App] game server: {}", serverUrl);

  engine::Assets assets(engine::AssetsConfig{options.dataDir, BUNKER_RESOURCE_DIR});
  engine::Templates templates(engine, assets);
  engine::ui::UiSystem ui(engine);
  engine::ui::RegisterUiComponents(templates);
  engine.AddInputHook([&assets] { assets.Step(); });

  bool sceneBuilt = true;
  const std::string scenePath = options.scene;
  if (!scenePath.empty()) {
    templates.Register<BootClock>();
    sceneBuilt = false;
    engine.Scenes().Register("Boot", [&templates, &sceneBuilt, scenePath](engine::Engine&, engine::Scene&) {
      sceneBuilt = templates.Load(scenePath) != nullptr;
    });
    engine.Scenes().LoadScene("Boot");
  } else {
    MainMngContext context;
    context.assets = &assets;
    context.templates = &templates;
    context.ui = &ui;
    context.dataFolder = options.dataDir;
    context.link = std::make_shared<WebStartLink>();
    context.serverUrl = serverUrl;
    context.serverCaFile = serverCaFile;
    context.affiliateHost = affiliateHost;
    context.signInTokens = signInTokens;
    context.tutorials = !options.noTutorials;
    if (MainMng::Create(engine, std::move(context)) == nullptr) {
      engine::Log::Error("[App] the game's managers could not be made");
      return 1;
    }
    // The managers' start turns the debug lines off; --verbose wants them.
    if (options.verbose) engine::Log::SetLevel(engine::LogLevel::Debug);
    // A counted headless run goes flat out: its tables load in step with its frames, so the
    // loading ends at the same frame however fast the build and the machine are (a release
    // build used to run out of frames while the worker was still reading).
    if (options.headless && options.frames != 0) {
      if (ToolData* td = MainMng::Instance().GetToolData()) td->SetLoadsInLockstep(true);
    }
  }

#if BUNKER_HAS_WINDOW
  engine::window::FrontEnd window;
  window.AttachUi(&ui);
  window.SetDebugNames(options.debugNames);
  if (!options.headless && !window.Open("Bunker", kWindowWidth, kWindowHeight)) {
    engine::Log::Warn("[App] the window did not open: running headless");
    options.headless = true;
  }
#endif

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  constexpr float kStep = 1.0f / 60.0f;
  // An endless run or a window keeps real time; a counted headless run goes flat out.
  const bool paced = options.frames == 0 || !options.headless;
  auto next = std::chrono::steady_clock::now();
  std::size_t nextClick = 0;
  for (long long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
#if BUNKER_HAS_WINDOW
    if (window.IsOpen() && !window.PumpEvents(engine)) break;
#endif
    engine.Step(kStep);
#if BUNKER_HAS_WINDOW
    if (window.IsOpen()) window.Draw(engine);
#endif
    if (frame == 0 && !sceneBuilt) {
      engine::Log::Error("[App] the first scene '{}' could not be built: {}", scenePath, templates.LastError());
      return 1;
    }
    // Scripted taps, in order: each as soon as its control is there and input is not locked
    // (a popup that is still opening takes no taps).
    if (nextClick < options.clicks.size() && ui.IsInputEnabled() && IsOpen(engine.Find(options.clicks[nextClick])) &&
        ui.Click(options.clicks[nextClick])) {
      engine::Log::Info("[App] tapped {} at frame {}", options.clicks[nextClick], frame);
      ++nextClick;
    }
    if (options.testPanel && MainMng::IsValid() && MainMng::Instance().GetState() == MainMng::State::PLAY &&
        ui.IsInputEnabled()) {
      UIMng* screens = MainMng::Instance().GetUIMng();
      const PopupBase* lobby = screens != nullptr ? screens->GetMainUI() : nullptr;
      if (lobby != nullptr && lobby->GetPopupName() == PopupName::MAIN_Play && lobby->IsStart() &&
          Cheat::Open(*screens) != nullptr) {
        engine::Log::Info("[App] the test panel is open");
        options.testPanel = false;
      }
    }
    if (engine.IsQuitRequested() || g_stopRequested != 0) break;
    // A request's time limit counts unscaled time: while one (or a patch check or download) is
    // under way a flat-out run keeps real time too, so the server gets its real 20 seconds.
    const WebMng* web = MainMng::IsValid() ? MainMng::Instance().GetWebMng() : nullptr;
    if (paced || (web != nullptr && (web->IsNetConnect() || web->IsPatchBusy()))) {
      next += std::chrono::microseconds(1000000 / 60);
      std::this_thread::sleep_until(next);
    } else {
      next = std::chrono::steady_clock::now();
    }
  }
  if (!options.screenshot.empty()) {
#if BUNKER_HAS_WINDOW
    engine::window::PaintOptions paint;
    paint.labels = options.debugNames;
    if (!engine::window::RenderToPng(engine, kWindowWidth, kWindowHeight, options.screenshot, paint)) return 1;
    engine::Log::Info("[App] wrote {}", options.screenshot);
#else
    engine::Log::Error("[App] --screenshot needs the window front end, which this build leaves out");
    return 1;
#endif
  }
  engine::Log::Info("[App] stopped after {} frames, {} objects live", engine.GetTime().FrameCount(), engine.ObjectCount());
  return 0;
}
