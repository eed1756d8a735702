/*
 * Builds a complete game in one process for the interface tests and drives it frame by frame. The
 * constructor first writes the settings an earlier start would have left, then makes the assets,
 * templates and touch system, and last the top manager, which reads from all of them. The scripted
 * link answers start-up questions inside the call and records them, while listeners record state
 * changes and opened screens. All the Reach and Open helpers go through StepUntil and so through
 * Step, which finishes network transfers before it moves the clock.
 */
#include "game_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "engine/net/http.h"
#include "tables/tool_data.h"
#include "ui/popup_base.h"

namespace bunker_test {

// The presence of the name in silentServices decides, not the bool stored with it. A silent
// service is still recorded, but done is never called, so the game has to run into its own wait
// limit.
void ScriptedLink::StartService(std::string_view name, std::function<void(bool)> done) {
  calls.push_back("service:" + std::string(name));
  if (silentServices.count(std::string(name)) == 0) done(true);
}

void ScriptedLink::Authorize(const StartAuth& auth, std::function<void(int)> done) {
  calls.emplace_back("signin");
  auths.push_back(auth);
  done(signInResult);
}

// Steps without an entry answer 0. With stepResults {{3, 7}}, step 3 gives 7 and the others give
// 0.
void ScriptedLink::RunLoadStep(int step, std::function<void(int)> done) {
  calls.push_back("step:" + std::to_string(step));
  const auto it = stepResults.find(step);
  done(it != stepResults.end() ? it->second : 0);
}

namespace {
// Process id and counter keep parallel test programs and several fixtures in one program apart, as
// in bunker_ui_4711_0 and bunker_ui_4711_1. A folder left by an earlier process with the same id
// is emptied first.
std::filesystem::path FreshDataDir() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("bunker_ui_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

GameFixture::RefusedPort::RefusedPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was. If
  // either call fails, port stays 0 and fd_ is -1, so the destructor closes nothing.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  port = ntohs(addr.sin_port);
}

GameFixture::RefusedPort::~RefusedPort() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {
FixtureOptions Options(std::map<std::string, std::string> extraTemplates, float serviceWait) {
  FixtureOptions options;
  options.extraTemplates = std::move(extraTemplates);
  options.serviceWait = serviceWait;
  return options;
}
}  // namespace

GameFixture::GameFixture(std::map<std::string, std::string> extraTemplates, float serviceWait)
    : GameFixture(Options(std::move(extraTemplates), serviceWait)) {}

// An empty dataDir means a fresh folder that the fixture owns and removes; a folder given by the
// test is kept.
GameFixture::GameFixture(FixtureOptions options)
    : dataDir(options.dataDir.empty() ? FreshDataDir() : options.dataDir), ownsDataDir_(options.dataDir.empty()) {
  std::map<std::string, std::string>& extraTemplates = options.extraTemplates;
  const float serviceWait = options.serviceWait;
  if (options.returningPlayer) {
    // What an earlier start left behind: the terms accepted and a guest sign-in remembered.
    engine::Settings stored(dataDir / "settings.dat");
    stored.SetInt("Agree", 1);
    stored.SetInt("ACC_STATE", 0);
    // Flushed before the next block opens the same file, so that the language is added to these
    // values, and before the game reads them.
    stored.Flush();
  }
  if (!options.storedLanguage.empty()) {
    engine::Settings stored(dataDir / "settings.dat");
    stored.SetString("LanguageCode", options.storedLanguage);
    stored.Flush();
  }
  assets = std::make_unique<engine::Assets>(
      engine::AssetsConfig{dataDir.string(), std::string(BUNKER_BINARY_DIR) + "/res"});
  templates = std::make_unique<engine::Templates>(engine, *assets);
  if (!extraTemplates.empty()) {
    engine::Templates* t = templates.get();
    // A test's template wins over the shipped one of the same path; other paths fall through to
    // the assets.
    templates->SetSource([extra = std::move(extraTemplates), t](std::string_view path) -> std::optional<std::string> {
      const auto it = extra.find(std::string(path));
      if (it != extra.end()) return it->second;
      return t->ReadFromAssets(path);
    });
  }
  ui = std::make_unique<engine::ui::UiSystem>(engine);
  MainMngContext context;
  context.assets = assets.get();
  context.templates = templates.get();
  context.ui = ui.get();
  context.dataFolder = dataDir.string();
  context.language = "en";
  context.link = options.startLink ? options.startLink : std::shared_ptr<IStartLink>(link);
  context.serviceWaitSeconds = serviceWait;
  serverUrl = options.serverUrl;
  if (serverUrl.empty()) {
    // Held as a member, so the port stays taken as long as the game may try to connect to it.
    refused_ = std::make_unique<RefusedPort>();
    serverUrl = "https://127.0.0.1:" + std::to_string(refused_->port);
  }
  context.serverUrl = serverUrl;
  context.serverCaFile = options.serverCaFile;
  context.sandboxUrl = options.sandboxUrl;
  context.build = options.build;
  context.versionCode = options.versionCode;
  context.affiliateHost = options.affiliateHost;
  context.signInTokens = options.signInTokens;
  context.adKit = adKit;
  context.remoteConfig = remoteConfig;
  context.attribution = attribution;
  context.tutorials = options.tutorials;
  // Can be null, which tests check before they use Main() or Ui(). The listeners are attached only
  // afterwards, so nothing that happens inside Create is recorded.
  main = MainMng::Create(engine, std::move(context));
  if (main != nullptr) {
    if (ToolData* td = main->GetToolData()) td->SetLoadsInLockstep(true);
    main->StateChangedListeners().push_back([this](MainMng::State s, MainMng::State) { states.push_back(s); });
    if (UIMng* ui_mng = main->GetUIMng()) {
      ui_mng->OpenedListeners().push_back([this](PopupName n, PopupPos p) { opened.emplace_back(n, p); });
    }
  }
}

GameFixture::~GameFixture() {
  // The scenes' objects still use the touch system while they go (a battle ending mid-test resets
  // the letterbox): objects first, then the touch system, then the engine.
  engine.Scenes().UnloadEverything();
  ui.reset();
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (ownsDataDir_) std::filesystem::remove_all(dataDir, ec);
}

UIMng& GameFixture::Ui() const { return *main->GetUIMng(); }

void GameFixture::Step() {
  // A transfer ends by its answer or by its own network deadline.
  if (WebMng* web = main != nullptr ? main->GetWebMng() : nullptr) {
    engine::net::Http& http = web->GetHttp();
    // Transfers are waited for in real time without a frame passing, so a slow answer costs no
    // game time.
    http.Poll();
    while (http.ActiveCount() > 0) http.WaitAndPoll(100);
  }
  engine.Step(kFrame);
}

bool GameFixture::ReachTapToStart() {
  return StepUntil([&] {
    const PopupBase* top = Ui().GetLastPopup();
    return top != nullptr && top->GetPopupName() == PopupName::Tap_To_Start && top->IsStart();
  });
}

bool GameFixture::ReachLobby() {
  return ReachTapToStart() && ui->Click("UIMng/Popup/Tap_To_Start/BtnTap") &&
         StepUntil([&] { return Main().IS_State(MainMng::State::PLAY); });
}

// The wait of 120 frames is two seconds of game time at kFrame; a popup that has not finished
// opening by then counts as failed.
PopupBase* GameFixture::OpenInLobby(PopupName popup) {
  if (!ReachLobby()) return nullptr;
  StepFrames(2);
  PopupBase* opened = Ui().Set_Popup(popup);
  if (opened == nullptr || !StepUntil([&] { return opened->IsStart(); }, 120)) return nullptr;
  return opened;
}

// The condition is checked before each frame, so one that already holds costs none, and once more
// after the last frame. With maxFrames 120 that is up to 121 checks and 120 steps.
bool GameFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

void GameFixture::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

}  // namespace bunker_test
