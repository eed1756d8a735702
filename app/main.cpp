// bunker: the game. Headless runs step the same game loop without drawing.
#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/battle_command.h"
#include "app/local_server.h"
#include "core/managers/main_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/web_mng.h"
#include "ui/popup_base.h"
#include "core/version.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/data/assets.h"
#include "engine/net/curl_global.h"
#include "engine/data/templates.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_system.h"
#include "user/util/build_settings.h"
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
  std::vector<std::string> clicks;
  std::string screenshot;
  std::string server;  // empty: start the stand-in server on loopback
};

// The port of a base address such as "https://127.0.0.1:6444" (0 when it names none).
int PortOf(const std::string& url) {
  const auto colon = url.rfind(':');
  if (colon == std::string::npos || colon + 1 >= url.size()) return 0;
  int port = 0;
  for (std::size_t i = colon + 1; i < url.size() && url[i] >= '0' && url[i] <= '9'; ++i) port = port * 10 + (url[i] - '0');
  return port > 0 && port < 65536 ? port : 0;
}

// Whether a control is there and the screen it belongs to has finished opening (a screen
// under another one that is still opening may have turned input back on).
bool IsOpen(const engine::Object* control) {
  if (control == nullptr) return false;
  for (const engine::Object* o = control; o != nullptr; o = o->Parent())
    if (const PopupBase* screen = o->GetComponent<PopupBase>()) return screen->IsStart();
  return true;
}

// Waits (before the game loop starts) until something accepts connections on the loopback port.
bool WaitForPort(int port, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

constexpr int kWindowWidth = 540;  // the portrait design screen at half size
constexpr int kWindowHeight = 960;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"bunker: defend the bunker"};
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
  auto* seedOption = app.add_option("--seed", options.seed, "Seed of the random generator (default: from the clock)");
  app.add_option("--data", options.dataDir, "Data folder (downloads, saves)");
  app.add_option("--scene", options.scene, "Run this template as the only scene instead of the game (e.g. App/Boot)");
  app.add_flag("--verbose", options.verbose, "Log debug lines");
  app.add_option("--click", options.clicks, "Tap the control at this path as soon as it can be tapped (repeatable, in order)");
  app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  app.add_option("--server", options.server, "Game server base address (default: start the stand-in server on loopback)");
  BattleCommandOptions battleOptions;
  CLI::App* battleCommand = AddBattleCommand(app, battleOptions);
  CLI11_PARSE(app, argc, argv);
  if (battleCommand->parsed()) return RunBattleCommand(battleOptions, BUNKER_RESOURCE_DIR);
  options.seedGiven = seedOption->count() > 0;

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

  engine::EngineConfig config;
  config.seed = options.seedGiven
                    ? options.seed
                    : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Engine engine(config);
  engine::Log::Info("bunker {} (frames: {}, seed: {}, headless: {})", GetVersionName(), options.frames, config.seed,
                    options.headless);

  // The stand-in server runs beside the game unless another server is named.
  LocalServer localServer;
  std::string serverUrl = options.server;
  std::string serverCaFile;
  if (serverUrl.empty()) {
    serverUrl = BuildSettings::Builtin().serverDev;
    const std::string folder = options.dataDir + "/server";
    std::filesystem::create_directories(folder);
    // The server makes "<stem>.crt" and "<stem>.key" at first start; the game trusts that certificate.
    serverCaFile = folder + "/cert.crt";
    if (localServer.Start(BUNKER_SERVER_PROGRAM, {"--port", std::to_string(PortOf(serverUrl)), "--db",
                                                  folder + "/players.db", "--cert", serverCaFile, "--key",
                                                  folder + "/cert.key", "--tables", BUNKER_RESOURCE_DIR}) &&
        !WaitForPort(PortOf(serverUrl), 10.0))
      engine::Log::Warn("[App] the stand-in server is not accepting connections yet");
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
    if (MainMng::Create(engine, std::move(context)) == nullptr) {
      engine::Log::Error("[App] the game's managers could not be made");
      return 1;
    }
  }

#if BUNKER_HAS_WINDOW
  engine::window::FrontEnd window;
  window.AttachUi(&ui);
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
    if (!engine::window::RenderToPng(engine, kWindowWidth, kWindowHeight, options.screenshot)) return 1;
    engine::Log::Info("[App] wrote {}", options.screenshot);
#else
    engine::Log::Error("[App] --screenshot needs the window front end, which this build leaves out");
    return 1;
#endif
  }
  engine::Log::Info("[App] stopped after {} frames, {} objects live", engine.GetTime().FrameCount(), engine.ObjectCount());
  return 0;
}
