/*
 * Builds the game's long-lived managers, joins them with hooks and drives the top-level state that
 * decides which scene is loaded. Create places a MainMng on a persistent object, runs Init and
 * InitLink to build the managers in dependency order, then enters LOGO and queues its scene. Most
 * hooks look their managers up through ManagerLocator when called, so they can be set before the
 * manager they need exists. Update steps the server link and the platform services and hands out
 * their answers. Scene changes go from StateChange through Scene_Loading to ActiveScene, which
 * lets a held load finish. Pausing the app rebuilds the local notices from a snapshot of facts.
 */
#include "core/managers/main_mng.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <exception>
#include <filesystem>
#include <utility>

#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "battle/values/reward_values.h"
#include "core/managers/ad_mng.h"
#include "core/managers/coupang_reward.h"
#include "core/managers/alarm_table.h"
#include "core/managers/analytics_mng.h"
#include "core/managers/device_user_agent_provider.h"
#include "core/managers/firebase_mng.h"
#include "core/managers/local_push_mng.h"
#include "core/managers/register_game.h"
#include "core/managers/start_link_view.h"
#include "core/net/account_mng.h"
#include "core/net/web_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/audio/clip_table.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/assets.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "engine/services/ad_kit_stand_in.h"
#include "engine/services/analytics_stand_in.h"
#include "engine/services/platform_services_stand_in.h"
#include "engine/services/device_stand_in.h"
#include "engine/services/local_notifications_stand_in.h"
#include "engine/services/name_table.h"
#include "engine/services/sign_in_stand_in.h"
#include "engine/ui/ui_system.h"
#include "core/managers/utile_factory.h"
#include "ui/title/title.h"
#include "ui/tutorial/tuto_check.h"
#include "ui/tutorial/tutorials.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_files.h"
#include "user/util/utile_class_loaders.h"

// Does not own the object. Create or Awake sets it; the destructor, OnDestroy and a failed Create
// clear it.
MainMng* MainMng::m_Instance = nullptr;

// Settings named in the context win over the built-in ones. The result is a reference, so settings
// passed in must live as long as their users.
const BuildSettings& MainMng::Build() const { return m_Context.build ? *m_Context.build : BuildSettings::Builtin(); }

namespace {
// The protected store's seal: the data-file cipher of the utilities, standing in for the
// platform's key store.
class FilesSealer final : public engine::FileSealer {
public:
  // Keeps a reference only: the utilities object must outlive the secure store that holds this
  // sealer.
  explicit FilesSealer(const Utile_Class_Files& files) : m_Files(files) {}
  std::string Seal(std::string_view plain) override { return m_Files.GetFileEncodingProc(plain); }
  // Text that cannot be decoded gives nullopt, which stays distinct from an empty string that was
  // sealed and opened correctly.
  std::optional<std::string> Open(std::string_view sealed) override {
    const std::optional<engine::crypto::Bytes> plain = m_Files.GetFileDecodingProc(engine::crypto::AsBytes(sealed));
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
  }

private:
  const Utile_Class_Files& m_Files;
};

// UI texts of the local notices (title, body): energy full, patrol over, return reminder.
constexpr int kEnergyTitleText = 176000;
// The body text is found at the title id plus one, so ids come in pairs: 176002 is the patrol
// title and 176003 its body.
constexpr int kPatrolTitleText = 176002;
constexpr int kReturnTitleText = 176004;

// Wording used when the text tables are not loaded (going to the background during start-up).
std::string FallbackPushText(int id) {
  // The ids here mirror the title constants and their bodies at plus one. An id without a case
  // gives an empty text, so a new notice needs both of its cases here.
  switch (id) {
    case 176000: return "Energy is full";
    case 176001: return "Your energy is full again. The bunker is waiting!";
    case 176002: return "Patrol complete";
    case 176003: return "Your patrol is over. Come and collect its finds!";
    case 176004: return "The bunker needs you";
    case 176005: return "The enemies are gathering again. Come back and defend the bunker!";
    default: return {};
  }
}

// An absent key reads as 0, which CheckUpdate takes as no required version. std::stoll throws when
// the text does not start with a number or the number overflows 64 bits, and both cases also end
// as 0.
int64_t ConfigInt(const WebMng& web, const std::string& key) {
  const auto it = web.WEB_CONFIG.find(key);
  if (it == web.WEB_CONFIG.end()) return 0;
  try {
    return std::stoll(it->second);
  } catch (const std::exception&) {
    return 0;  // an unreadable code turns the gate off like a missing one
  }
}

// One table serves both directions, ToString and ParseMainState, so a new state needs a single
// entry here to be printed and parsed alike.
constexpr std::pair<MainMng::State, std::string_view> kStateNames[] = {
    {MainMng::State::START, "START"}, {MainMng::State::LOGO, "LOGO"},   {MainMng::State::TITLE, "TITLE"},
    {MainMng::State::PLAY, "PLAY"},   {MainMng::State::STAGE, "STAGE"},
};
}  // namespace

std::string_view ToString(MainMng::State state) { return engine::detail::NameOf<MainMng::State>(kStateNames, state); }

std::optional<MainMng::State> ParseMainState(std::string_view text) {
  return engine::detail::ParseName<MainMng::State>(kStateNames, text);
}

// Needs a live manager; the assert states that precondition. Code that may run before Create or
// during teardown uses ManagerLocator::MAIN() in this file and tests the result for null.
MainMng& MainMng::Instance() {
  assert(m_Instance != nullptr && "MainMng::Instance before MainMng::Create");
  return *m_Instance;
}

// A second call returns the existing manager and ignores the new context. Null means that
// templates or assets were not given, or that the interface could not be built.
MainMng* MainMng::Create(engine::Engine& engine, MainMngContext context) {
  if (m_Instance != nullptr) return m_Instance;
  if (context.templates == nullptr || context.assets == nullptr) {
    engine::Log::Error("[Main] the top manager needs templates and assets");
    return nullptr;
  }
  // Registration comes before Init because Init loads the UIMng template from this same set.
  RegisterGameComponents(*context.templates);
  RegisterTitleScreens(*context.templates);
  engine::Object* object = engine.CreateObject("MainMng");
  engine.DontDestroyOnLoad(object);
  auto* main = object->AddComponent<MainMng>();
  m_Instance = main;
  // The context arrives only after AddComponent, so Awake cannot use it. That is why the setup
  // sits in Init, called by hand once the context is in place.
  main->m_Context = std::move(context);
  main->Init();
  if (main->m_UIMng == nullptr) {
    // Without its interface the game could only sit on a blank logo: the start ends here, with the
    // reason (the built-in template, since one in the data folder gives way to it).
    engine::Log::Error("[Main] the game cannot start: its interface (templates/UIMng.json) does not build: {}",
                       main->m_Context.templates->LastError());
    // Cleared before the object is destroyed, so that a later Create starts afresh instead of
    // returning the manager that failed.
    m_Instance = nullptr;
    object->Destroy();
    return nullptr;
  }
  // The scene names must be known before LoadScene below asks for the first of them.
  main->RegisterScenes();
  // App start: the logo state; its scene loads at the start of the next frame.
  main->m_BState = State::START;
  // Listeners are told of the state before its scene is loaded. The scene is taken from index 0 of
  // kSceneNames, while StateChange indexes the same array by the state's number, so the array's
  // order must follow the enum.
  main->Set_State(State::LOGO);
  engine.Scenes().LoadScene(std::string(kSceneNames[0]));
  return main;
}

MainMng::~MainMng() {
  // The test keeps a second instance from clearing the pointer to the first one when it goes away.
  if (m_Instance == this) m_Instance = nullptr;
}

void MainMng::Awake() {
  // The first instance wins; a later one leaves the pointer alone.
  if (m_Instance == nullptr) m_Instance = this;
}

void MainMng::OnDestroy() {
  if (m_Instance == this) m_Instance = nullptr;
}

// Most steps are guarded by a null test, so a manager already in place is kept. The order matters:
// the utilities take the settings and the device, the tables take the utilities, the user takes
// the tables and the tutorials take the user.
void MainMng::Init() {
  engine::Engine& engine = GetEngine();
  if (!m_Settings) {
    const std::filesystem::path folder =
        m_Context.dataFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(m_Context.dataFolder);
    // The error_code form does not throw, so a folder that cannot be created does not stop the
    // start at this point.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    m_Settings = std::make_unique<engine::Settings>(folder / "settings.dat");
  }
  if (!m_Device) {
    m_Device = std::make_unique<engine::services::DeviceStandIn>();
    // A version code of zero or below means none was given, and the device keeps its own.
    if (m_Context.versionCode > 0) m_Device->facts.version_code = m_Context.versionCode;
  }
  if (!m_AdKit) m_AdKit = m_Context.adKit ? m_Context.adKit : std::make_shared<engine::services::AdKitStandIn>();
  if (!m_AD) {
    ADMngHooks hooks;
    hooks.IsRemoveADs = [] {
      const UserInfo* user = ManagerLocator::USER();
      return user != nullptr && user->IsRemoveADs();
    };
    // The server link is built later, in InitLink. Until then this hook answers false.
    hooks.CheckServerResetTime = [] {
      WebMng* web = ManagerLocator::WEB();
      return web != nullptr && web->CheckServerResetTime();
    };
    hooks.SendAdRevenue = [](const engine::services::AdInfo& info) {
      MainMng* main = ManagerLocator::MAIN();
      if (main != nullptr && main->GetAnalyticsMng() != nullptr)
        main->GetAnalyticsMng()->SendAdEvent(ANALYTICS_TYPE::ADJUST, {info});
    };
    // The advert manager gets the kit by reference and the device by plain pointer, so both are
    // made first and must stay alive while it does.
    m_AD = std::make_unique<ADMng>(*m_AdKit, m_Device.get(), std::move(hooks));
  }
  if (!m_Utile) {
    m_Utile = detail::MakeUtile(m_Context.dataFolder, Build(), m_Context.assets, *m_Settings, *m_Device);
    // A language the player chose earlier holds over the start's default.
    if (m_Settings->HasKey(Utile_Class_Device::LANGUAGE_KEY))
      m_Utile->m_Language(Utile_Class_Device::Get_LanguageCode(
          std::string_view(m_Settings->GetString(Utile_Class_Device::LANGUAGE_KEY, ""))));
    // The web user agent of this run, sent with the partner recommendation requests.
    DeviceUserAgentProvider(*m_Device, *m_Settings).Get([this](const std::string& ua) { m_Utile->SetUA(ua); });
  }
  if (!m_ToolData) {
    m_ToolData = std::make_unique<ToolData>();
    m_ToolData->SetSource(MakeTableSource(detail::FilesOf(*m_Utile)));
    m_ToolData->SetContext(MakeTableContext(detail::FilesOf(*m_Utile), EMarketType::Google));
    m_ToolData->SetLanguage(m_Context.language);
    m_ToolData->SetLocalize([] {
      if (MainMng* main = ManagerLocator::MAIN()) main->Notices().Call_Localize();
    });
    m_ToolData->Init();
  }
  // The user works on the tables through a plain pointer, so the tables must not be replaced while
  // the user lives.
  if (!m_User) m_User = std::make_unique<UserInfo>(m_ToolData.get());
  if (!m_BattleInfo) m_BattleInfo = std::make_unique<BattleInfo>();
  if (!m_Tuto) {
    m_Tuto = std::make_unique<TutoCheck>(m_User.get());
    if (m_Context.tutorials) InstallTutorials(*m_Tuto);
    // A tutorial's end is stored by the server; without a server link it finishes here alone.
    m_Tuto->SetEndSender([](TutoKind kind, int32_t value, std::function<void()> done) {
      WebMng* web = ManagerLocator::WEB();
      if (web == nullptr) {
        if (done) done();
        return;
      }
      // The answer's number is ignored: done runs whatever result the link reports, just as it
      // runs at once when there is no link.
      web->SEND_REQ_TUTOEND(kind, value, [done = std::move(done)](int32_t) {
        if (done) done();
      });
    });
  }
  if (m_UIMng == nullptr) {
    engine::Object* root = m_Context.templates->Load("UIMng", nullptr);
    // A template that loads but carries no UIMng counts as a failure too. Create reads the null
    // pointer left here as the reason to abandon the start.
    m_UIMng = root != nullptr ? root->GetComponent<UIMng>() : nullptr;
    if (m_UIMng == nullptr) {
      engine::Log::Error("[Main] the interface manager template 'UIMng' could not be built: {}",
                         m_Context.templates->LastError());
    } else {
      // The interface has to survive Single scene loads, since StateChange and ActiveScene keep
      // using the same m_UIMng from one scene to the next.
      engine.DontDestroyOnLoad(root);
      m_UIMng->Bind(m_Context.templates, m_Context.ui);
      m_UIMng->SetFontFallback();
    }
  }
  // An existing sound manager is reused, but it still gets these settings and this clip source
  // below.
  if (SoundMng::Instance() == nullptr) {
    engine::Object* snd = engine.CreateObject("SoundMng");
    engine.DontDestroyOnLoad(snd);
    snd->AddComponent<SoundMng>();
  }
  if (SoundMng* snd = SoundMng::Instance()) {
    snd->Init(m_Settings.get());
    // Clips: the downloaded packs first, then the built-in clip table.
    auto clips = std::make_shared<engine::audio::ClipTable>();
    // With no clip file, or one that does not parse, the table stays empty and the start goes on;
    // then only the packs can supply a sound.
    if (m_Context.assets != nullptr) {
      if (std::optional<std::string> text = m_Context.assets->LoadText("audio/clips.json")) {
        std::string error;
        if (std::optional<engine::audio::ClipTable> table = engine::audio::ClipTable::Parse(*text, &error)) {
          *clips = std::move(*table);
        } else {
          engine::Log::Warn("[Main] the clip table could not be read: {}", error);
        }
      }
    }
    // The lambda holds the table by shared pointer, which keeps it alive after Init returns.
    // Without the utilities the packs cannot be searched and the table answers alone.
    snd->SetClipSource([clips](std::string_view name) -> std::shared_ptr<const engine::audio::AudioClip> {
      if (Utile_Class* utile = ManagerLocator::UTILE()) return Utile_Class_Loaders::LoadSnd(detail::FilesOf(*utile), *clips, name);
      return clips->FindFirst(name);
    });
  }
  if (!m_Link) m_Link = m_Context.link ? m_Context.link : std::make_shared<LocalStartLink>();
  // Placed here because the link needs the device, the utilities, the user and the advert manager
  // built above.
  InitLink();
  if (!m_Analytics) {
    namespace sv = engine::services;
    if (!m_PlatformApp) m_PlatformApp = m_Context.platformApp ? m_Context.platformApp : std::make_shared<sv::PlatformAppStandIn>();
    if (!m_RemoteConfig)
      m_RemoteConfig = m_Context.remoteConfig ? m_Context.remoteConfig : std::make_shared<sv::RemoteConfigStandIn>();
    if (!m_Push) m_Push = m_Context.pushMessaging ? m_Context.pushMessaging : std::make_shared<sv::PushMessagingStandIn>();
    if (!m_AnalyticsService)
      m_AnalyticsService = m_Context.analytics ? m_Context.analytics : std::make_shared<sv::AnalyticsStandIn>();
    if (!m_Attribution) m_Attribution = m_Context.attribution ? m_Context.attribution : std::make_shared<sv::AttributionStandIn>();
    // These are plain pointers into services that MainMng holds by shared pointer, so those
    // members must not be swapped while m_Firebase exists.
    m_Firebase = std::make_unique<FirebaseMng>(
        FirebaseServices{m_PlatformApp.get(), m_RemoteConfig.get(), m_Push.get(), m_AnalyticsService.get(), m_Settings.get()});
    AdjustAnalyticsSetup setup;
    setup.appToken = Build().attributionAppToken;
    // Asked when needed instead of being fixed now, so the answer follows the server mode of that
    // moment. No link counts as not live.
    setup.isLive = [] {
      const WebMng* web = ManagerLocator::WEB();
      return web != nullptr && web->GetServerMode() == WebMng::ESERVER::LIVE;
    };
    // The push token is fetched at call time as well; an empty string stands for no token source.
    setup.pushToken = [] {
      MainMng* main = ManagerLocator::MAIN();
      return main != nullptr && main->GetFirebaseMng() != nullptr ? main->GetFirebaseMng()->GetPushToken() : std::string();
    };
    m_Analytics = std::make_unique<AnalyticsMng>(*m_Attribution, std::move(setup));
  }
  if (!m_LocalPush) {
    m_Notifications = m_Context.localNotifications ? m_Context.localNotifications
                                                   : std::make_shared<engine::services::LocalNotificationsStandIn>();
    // Comes after the tables and the utilities, because MakeLocalPush captures pointers to both.
    m_LocalPush = MakeLocalPush();
  }
  m_Notices.SetAlarmSource(AlarmTable::Source());
  m_Notices.SetNoticeShower([](const ActiveCondition& condition) {
    UIMng* ui = ManagerLocator::POPUP();
    const ToolData* td = ManagerLocator::TDATA();
    if (ui != nullptr && td != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, condition.GetErrorMsg(*td));
  });
  // The engine's debug lines are off (a --verbose run or a test switches them on again after
  // the start); a quieter level set before stays.
  if (engine::Log::GetLevel() < engine::LogLevel::Info) engine::Log::SetLevel(engine::LogLevel::Info);
  // Vertical sync off at 60 frames a second; the screen sleeps as the system says; low quality.
  m_Utile->SetMaxFrame(engine.GetTime(), 0, 60);
  // Mind the sense of the flag: false leaves sleeping to the system, while the patch hook in
  // InitLink passes true to keep the screen on.
  m_Utile->Set_AutoScreenSleep(false);
  m_Utile->SetQualityLevel(static_cast<int>(Utile_Class_QualityName::Low));
}

// Builds the secure store, the server link, the partner adverts, the user's hooks and the sign-in
// manager. The first, second, third and fifth are made once; the user's hooks are set again on
// each call.
void MainMng::InitLink() {
  // Same folder rule as in Init, so secure.dat lies beside settings.dat, in the working folder
  // when no data folder is named.
  const std::filesystem::path folder =
      m_Context.dataFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(m_Context.dataFolder);
  if (!m_Secure) m_Secure = std::make_unique<engine::SecureStore>(folder / "secure.dat", std::make_shared<FilesSealer>(*m_Utile));
  if (!m_Web) {
    WebMngSetup setup = WebMngSetup::FromBuild(Build());
    // Without a named server the addresses from the build settings stay untouched, the sandbox one
    // included.
    if (!m_Context.serverUrl.empty()) {
      // A named server is the live one, beside the named sandbox alone (or none).
      setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] = m_Context.serverUrl;
      setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::SANDBOX)] = m_Context.sandboxUrl;
    }
    if (!m_Context.serverCaFile.empty()) setup.http.ca_file = m_Context.serverCaFile;
    setup.osDescription = m_Device->OperatingSystem();
    setup.appVersion = m_Utile->m_strVersion();
    setup.clientVersionCode = m_Utile->CLIENT_VERSION_CODE();
    setup.market = static_cast<int32_t>(m_Utile->Market);
    // WebMng takes the web view by reference, so the view is created first and has to outlive it.
    m_WebView = std::make_unique<UIMngWebView>();
    m_Web = std::make_unique<WebMng>(std::move(setup), detail::FilesOf(*m_Utile), *m_WebView);
    // The user, clocks and hooks are attached before m_Web->Init() at the end of this block, so
    // the link starts with them in place.
    m_Web->SetUser(m_User.get());
    m_Web->SetServerClock([](int64_t ms) {
      if (Utile_Class* utile = ManagerLocator::UTILE()) utile->SetServerTime(static_cast<double>(ms));
    });
    WebMng::ResetClock reset;
    reset.inPlay = [] {
      const MainMng* main = ManagerLocator::MAIN();
      return main != nullptr && main->IS_State(State::PLAY);
    };
    // Without the utilities both times read 0, so now and latestReset agree with each other
    // instead of showing a reset that never happened.
    reset.now = [] {
      const Utile_Class* utile = ManagerLocator::UTILE();
      return utile != nullptr ? static_cast<int64_t>(utile->Get_ServerTime_Milli()) : int64_t{0};
    };
    reset.latestReset = [] {
      const Utile_Class* utile = ManagerLocator::UTILE();
      return utile != nullptr ? static_cast<int64_t>(utile->Get_ServerResetTime(-1)) : int64_t{0};
    };
    reset.setResetHour = [](int32_t hour) {
      if (Utile_Class* utile = ManagerLocator::UTILE()) utile->Set_ServerResetTime(hour);
    };
    m_Web->SetResetClock(std::move(reset));
    m_Web->SetSoundHook([](int32_t idx) {
      if (SoundMng* sound = ManagerLocator::SND()) sound->PlayEffSound(idx);
    });
    m_Web->SetProfileHook([] {
      if (MainMng* main = ManagerLocator::MAIN()) main->Notices().Call_ResChange(-999, 0, 0);
    });
    m_Web->SetPatchStore(&detail::FilesOf(*m_Utile));
    if (engine::Assets* assets = m_Context.assets) {
      // The asset store is captured as a plain pointer, so whoever supplied the context must keep
      // it alive as long as the link. The same relative path names both the asset to unload and
      // the search pack to remove.
      m_Web->SetAssetUnload([assets](const std::string& relative) {
        Utile_Class_Loaders::UnloadAsset(*assets, relative);
        assets->RemoveSearchPack(relative);
      });
    }
    m_Web->SetPatchHook([](bool running) {
      // The screen stays on while patch files arrive.
      if (running)
        if (Utile_Class* utile = ManagerLocator::UTILE()) utile->Set_AutoScreenSleep(true);
    });
    m_Web->Init();
  }
  // Adverts are built in Init before the link exists, but the partner adverts share the link's
  // HTTP client, so they can be attached only now. The GetCoupang test keeps a set already
  // attached.
  if (m_AD && m_Web && m_AD->GetCoupang() == nullptr) {
    const BuildSettings& build = Build();
    CoupangSetup setup;
    setup.http = &m_Web->GetHttp();
    // A host named in the context wins over the one in the build settings.
    setup.host = m_Context.affiliateHost.empty() ? build.affiliateHost : m_Context.affiliateHost;
    setup.subId = build.affiliateSubId;
    // Gathered afresh on each call, because the advert id, user agent, user and server
    // configuration may arrive after this setup. A manager that is absent leaves its field at the
    // default.
    setup.facts = [] {
      CoupangFacts facts;
      MainMng* main = ManagerLocator::MAIN();
      if (main != nullptr && main->GetDevice() != nullptr) facts.bundleId = main->GetDevice()->PackageId();
      if (const ADMng* ad = ManagerLocator::AD()) facts.adid = ad->ADID();
      if (const Utile_Class* utile = ManagerLocator::UTILE()) facts.ua = utile->GetUA();
      if (const UserInfo* user = ManagerLocator::USER()) facts.puid = user->CSID;
      if (const WebMng* web = ManagerLocator::WEB()) facts.subId = web->GetConfigValue(WebConfig::COUPANG_REWARD_SUBID);
      return facts;
    };
    setup.serverTimeMilli = [] {
      const Utile_Class* utile = ManagerLocator::UTILE();
      return utile != nullptr ? utile->Get_ServerTime_Milli() : 0.0;
    };
    // Without the utilities the draw falls back to min, which is still inside the asked range.
    setup.random = [](int min, int max) {
      Utile_Class* utile = ManagerLocator::UTILE();
      return utile != nullptr ? utile->Get_Random(min, max) : min;
    };
    m_AD->SetCoupang(std::make_unique<CoupangReward>(std::move(setup)));
  }
  if (m_User) {
    UserInfoHooks hooks;
    hooks.ServerTimeMs = [] {
      // Before the first answer there is no server clock: nothing timed is judged expired yet.
      const WebMng* web = ManagerLocator::WEB();
      Utile_Class* utile = ManagerLocator::UTILE();
      if (web == nullptr || web->ServerTime() == 0 || utile == nullptr) return int64_t{0};
      return static_cast<int64_t>(utile->Get_ServerTime_Milli());
    };
    // Absent configuration reads as 0, the same as a configured zero, so callers cannot tell the
    // two apart.
    hooks.GetConfigValueInt = [](std::string_view key) {
      const WebMng* web = ManagerLocator::WEB();
      return web != nullptr ? web->GetConfigValue_int(ParseWebConfig(key)) : 0;
    };
    hooks.ResChange = [](int32_t key, int64_t value, int64_t max) {
      if (MainMng* main = ManagerLocator::MAIN()) main->Notices().Call_ResChange(key, value, max);
    };
    hooks.ServerResetTimeMs = [] {
      Utile_Class* utile = ManagerLocator::UTILE();
      return utile != nullptr ? static_cast<int64_t>(utile->Get_ServerResetTime()) : int64_t{0};
    };
    hooks.CheckContentLock = [] { AlarmTable::CheckContentLock(); };
    hooks.CheckAlram = [](EContentType content) {
      if (MainMng* main = ManagerLocator::MAIN()) main->Notices().Check_Alram(content);
    };
    // The check comes back to the user itself, looked up again, with a fixed 0 put in between
    // value2 and count.
    hooks.CheckMission = [](EMissionType type, int64_t value, int64_t value2, int64_t count) {
      if (UserInfo* user = ManagerLocator::USER()) user->CheckMission(type, value, value2, 0, count);
    };
    hooks.IsLockContent = [](EContentType content) {
      MainMng* main = ManagerLocator::MAIN();
      return main != nullptr && main->Notices().IsLockContent(content, false);
    };
    hooks.MsgNotice = [](int32_t msgText) {
      if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, msgText);
    };
    // Here and in the other Send hooks that take a CB, no server link means that nothing is sent
    // and CB is not run. ShowRewardAd differs: it answers with FAIL_INIT.
    hooks.SendEnergySupply = [](int idx, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_ENERGYSHP_SUPPLY(idx, std::move(CB));
    };
    hooks.SendEnergySupplyAll = [](std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_ENERGYSHP_SUPPLY_ALL(std::move(CB));
    };
    // Heroes, skins, the bunker, the shield and the decks go to the server link.
    hooks.SendUnitLvUp = [](int unitIdx, const std::vector<PriceInfo>& prices, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_UNIT_LVUP(unitIdx, prices, std::move(CB));
    };
    hooks.SendSkinLvUp = [](int skinIdx, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_SKIN_LVUP(skinIdx, std::move(CB));
    };
    hooks.SendSkinUnlock = [](int skinIdx, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_SKIN_UNLOCKSKIN(skinIdx, std::move(CB));
    };
    hooks.SendUnitSkinSkillChange = [](int slot, int skinIdx, int skillIdx, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_UNIT_SKINSKILL_CHANGE(slot, skinIdx, skillIdx, std::move(CB));
    };
    hooks.SendBunkerOptionLvUp = [](int idx, int lv, std::function<void(int, bool)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_BUNKER_OPTION_LVUP(idx, lv, std::move(CB));
    };
    hooks.SendBunkerSkinSkillChange = [](int pos, int posIdx, int equipIdx, std::function<void(int)> CB) {
      WebMng* web = ManagerLocator::WEB();
      if (web == nullptr) return;
      // One hook covers equipping and removing. With pos 2 and equipIdx 301 the change request
      // goes out; with equipIdx 0 or below it is the unequip request, which needs pos alone and
      // drops posIdx.
      if (equipIdx > 0)
        web->SEND_REQ_BUNKER_SKINSKILL_CHANGE(pos, posIdx, equipIdx, std::move(CB));
      else
        web->SEND_REQ_BUNKER_SKINSKILL_UNEQUIP(pos, std::move(CB));
    };
    hooks.SendShieldLvUp = [](int lv, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_SHIELD_LVUP(lv, std::move(CB));
    };
    hooks.SendShieldSkillLvUp = [](int idx, int lv, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_SHIELD_SKILL_LVUP(idx, lv, std::move(CB));
    };
    hooks.SendEquipLvUp = [](EEquipType pos, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_EQUIP_LVUP(pos, std::move(CB));
    };
    // Goes to the same SEND_REQ_EQUIP_LVUP name as the single-slot hook; the map arguments choose
    // the overload.
    hooks.SendEquipLvUpAll = [](const std::map<EEquipType, int>& lv, const std::map<EEquipType, int>& cnt,
                                const std::map<EEquipType, int64_t>& exp, int64_t gold, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_EQUIP_LVUP(lv, cnt, exp, gold, std::move(CB));
    };
    hooks.SendDeckChange = [](int before, int now, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_DECKCHANGE(before, now, std::move(CB));
    };
    hooks.SendShopBuy = [](int32_t shopIdx, bool viewConframe, int32_t pick, std::function<void(int)> CB) {
      // The order differs on the two sides: the hook takes pick before CB, the link takes it
      // after.
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_SHOP_BUY(shopIdx, viewConframe, std::move(CB), pick);
    };
    hooks.SendFastPatrol = [](int32_t shopIdx, int32_t cnt, std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_PATROL_REWARD_FAST(shopIdx, cnt, true, std::move(CB));
    };
    hooks.SendShopMultiBuy = [](const std::vector<std::pair<int32_t, int32_t>>& list,
                                std::function<void(int, const std::vector<RewardInfo>&)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_SHOP_MULTIBUY(list, std::move(CB));
    };
    hooks.SendAttributionEvent = [](std::string_view name) {
      MainMng* main = ManagerLocator::MAIN();
      if (main != nullptr && main->GetAnalyticsMng() != nullptr)
        main->GetAnalyticsMng()->SendEvent(ANALYTICS_TYPE::ADJUST, std::string(name));
    };
    hooks.ShowRewardAd = [](std::function<void(int)> CB) {
      // A caller waiting for its reward gets an answer even without an advert manager; an empty CB
      // is allowed.
      if (ADMng* ad = ManagerLocator::AD()) {
        ad->ShowRewardAD(AD_SDK_TYPE::APPLOVIN, AdName::REWARD_TEMP, std::move(CB));
      } else if (CB) {
        CB(IFAD::FAIL_INIT);
      }
    };
    hooks.Loading = [](bool on) {
      if (UIMng* ui = ManagerLocator::POPUP()) ui->ActiveLoading(UIMng::LoadingAction::Normal, on);
    };
    hooks.OpenCashShop = [] {
      // Without the gem shop box the player still hears why.
      if (UIMng* ui = ManagerLocator::POPUP(); ui != nullptr && ui->Set_MsgBox(PopupName::Msg_CashShop) == nullptr)
        ui->Set_MsgBox(PopupName::Msg_Notice, UserInfo::MSG_CASH_SHORT);
    };
    hooks.SendTimeDealInfo = [](int32_t shopIdx, int64_t start, int64_t end, const std::vector<int32_t>& values,
                                std::function<void(int)> CB) {
      if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_TIMEDEAL_INFO(shopIdx, start, end, values, std::move(CB));
    };
    hooks.IsTimeDealSending = [] {
      const WebMng* web = ManagerLocator::WEB();
      return web != nullptr && web->IsTimeDealSending();
    };
    hooks.RandomRange = [](int min, int max) {
      Utile_Class* utile = ManagerLocator::UTILE();
      return utile != nullptr ? utile->Get_Random(min, max) : min;
    };
    // Uses this directly instead of the locator. The hook is stored in m_User, which MainMng owns
    // along with the settings.
    hooks.StoredSettings = [this] { return m_Settings.get(); };
    hooks.SetBattleStageIdx = [](int32_t stageIdx) {
      if (BattleInfo* info = ManagerLocator::BATTLEINFO()) info->StageIdx = stageIdx;
    };
    hooks.IsTuto = [](int kind, int step) {
      TutoCheck* tuto = ManagerLocator::TUTO();
      return tuto != nullptr && tuto->IsTuto(static_cast<TutoKind>(kind), step);
    };
    hooks.TutoNext = [] {
      if (TutoCheck* tuto = ManagerLocator::TUTO()) tuto->Next();
    };
    hooks.TutoEndCall = [] {
      if (TutoCheck* tuto = ManagerLocator::TUTO()) tuto->TutoEndCall({});
    };
    m_User->SetHooks(std::move(hooks));
  }
  if (!m_Acc) {
    AccountMngHooks hooks;
    // Goes through the start link, not straight to the server link. Without a MainMng, done is not
    // called.
    hooks.Auth = [](ACC_STATE kind, const std::string& id, const std::string& token, AccountMngHooks::Done done) {
      MainMng* main = ManagerLocator::MAIN();
      if (main == nullptr) return;
      main->GetStartLink().Authorize(StartAuth{static_cast<int32_t>(kind), id, token}, std::move(done));
    };
    hooks.Link = [](ACC_STATE kind, const std::string& id, const std::string& token, AccountMngHooks::Done done) {
      WebMng* web = ManagerLocator::WEB();
      UserInfo* user = ManagerLocator::USER();
      Utile_Class* utile = ManagerLocator::UTILE();
      // Linking needs the user's number and the device's id as well as the connection, so all
      // three managers must be there; otherwise the request is not made and done stays uncalled.
      if (web == nullptr || user == nullptr || utile == nullptr) return;
      web->SEND_REQ_LINK_ACCOUNT(user->UserNo, static_cast<int32_t>(kind), id, utile->GetUUID(), token, std::move(done));
    };
    hooks.Loading = [](bool on) {
      if (UIMng* ui = ManagerLocator::POPUP()) ui->ActiveLoading(UIMng::LoadingAction::Normal, on);
    };
    hooks.Notice = [](const std::string& text) {
      if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, text);
    };
    hooks.MsgText = [](int32_t id) {
      const ToolData* td = ManagerLocator::TDATA();
      std::string text = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, id) : std::string();
      // An empty text, from absent tables or an unknown id, still gives the player something to
      // read: id 12 becomes "Sign-in failed (12)".
      return text.empty() ? "Sign-in failed (" + std::to_string(id) + ")" : text;
    };
    auto google = std::make_shared<engine::services::SignInStandIn>(engine::services::PlatformAccount::Google,
                                                                    m_Context.signInTokens);
    m_Acc = std::make_unique<AccountMng>(*m_Settings, *m_Secure, std::move(google), Build().signinClientId,
                                         std::move(hooks));
  }
}

// Maps each scene name to a builder that runs BuildSceneManager for that name when the engine
// builds the scene.
void MainMng::RegisterScenes() {
  engine::SceneManager& scenes = GetEngine().Scenes();
  for (std::string_view name : kSceneNames) {
    // A name that is already registered keeps its builder, so calling this again adds nothing.
    if (scenes.BuildIndexOf(name) >= 0) continue;
    // The lambda copies the view, not the characters, so the text behind kSceneNames must last for
    // the whole run.
    scenes.Register(std::string(name), [name](engine::Engine& engine, engine::Scene&) { BuildSceneManager(engine, name); });
  }
}

// Changes the state and tells the listeners, but loads nothing; StateChange or Create does the
// loading. Both fields are updated before the first listener runs.
void MainMng::Set_State(State state) {
  m_BState = m_State;
  m_State = state;
  engine::Log::Info("[Main] state {} -> {}", ToString(m_BState), ToString(m_State));
  // The loop runs over a copy, so a listener may add or remove listeners without upsetting it.
  // Such changes count from the next state change.
  const auto listeners = m_StateChanged;
  for (const auto& l : listeners) l(m_State, m_BState);
}

// Returns the running operation, or null when the change is refused or a NORMAL load leaves
// nothing to hold. Null alone therefore does not mean failure.
std::shared_ptr<engine::SceneOperation> MainMng::StateChange(State state, SceneLoadMode loadMode,
                                                             std::function<void()> pEndCB) {
  // The old handle is dropped even when the request is then refused, so an ActiveScene call after
  // a refusal finds nothing to activate.
  m_LoadAsync.reset();
  // Asking for the current state, or for START below, is refused before pEndCB is stored, so that
  // callback never runs.
  if (state == m_State) return nullptr;
  if (state == State::START) return nullptr;
  m_LoadEndCB = std::move(pEndCB);
  Set_State(state);
  engine::SceneManager& scenes = GetEngine().Scenes();
  const std::string scene(kSceneNames[static_cast<std::size_t>(state)]);
  // A background load leaves the interface as it is while the old scene is still shown;
  // ActiveScene resets it later. The other modes reset it right away.
  if (loadMode == SceneLoadMode::BACKGROUND) {
    m_LoadAsync = scenes.LoadSceneAsync(scene, engine::LoadSceneMode::Single);
  } else {
    if (m_UIMng != nullptr) m_UIMng->Init();
    switch (loadMode) {
      // Ending an additive scene unloads the active one; the name looked up above is not loaded in
      // this case.
      case SceneLoadMode::ADDITIVEEND: m_LoadAsync = scenes.UnloadSceneAsync(scenes.GetActiveScene()); break;
      case SceneLoadMode::ADDITIVESTART:
        m_LoadAsync = scenes.LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
        break;
      case SceneLoadMode::NORMAL:
        if (m_UIMng != nullptr) m_UIMng->Init();
        // No operation comes back from this call, so m_LoadAsync stays null and Scene_Loading
        // takes its short path.
        scenes.LoadScene(scene, engine::LoadSceneMode::Single);
        break;
      default: return nullptr;
    }
  }
  StartRoutine(Scene_Loading());
  return m_LoadAsync;
}

// Waits until the load is ready, then runs the stored end callback. Activation is left to
// ActiveScene, so that callback means loaded, not yet shown.
engine::Routine MainMng::Scene_Loading() {
  // Holds its own reference, since another StateChange may reset m_LoadAsync while this routine
  // waits.
  std::shared_ptr<engine::SceneOperation> op = m_LoadAsync;
  // With nothing to wait for, the end callback runs without checking any progress.
  if (!op) {
    CallEndLoad();
    co_await engine::NextFrame{};
    co_return;
  }
  m_Loading = true;
  // With activation held the operation may not report done, so a progress of 0.9 is accepted as
  // ready in the loop below. m_Loading stays true until SceneCheck clears it.
  op->SetAllowSceneActivation(false);
  while (!(op->IsDone() || op->Progress() >= 0.9f)) co_await engine::NextFrame{};
  CallEndLoad();
  co_await engine::NextFrame{};
}

void MainMng::CallEndLoad() {
  // Tweens whose target went with the old scene are dropped before anyone starts new ones.
  Utile_Class::NullObjectClear(GetEngine().Tweens());
  std::function<void()> cb = std::move(m_LoadEndCB);
  // Emptied before the call, because the callback may itself call StateChange and store a new one;
  // clearing afterwards would wipe that. A moved-from std::function has no promised content, hence
  // the explicit null.
  m_LoadEndCB = nullptr;
  if (cb) cb();
}

// Second half of a held load. With no operation pending it returns at once and cb is not called.
void MainMng::ActiveScene(std::function<void()> cb) {
  if (!m_LoadAsync) return;
  // The interface is reset before the new scene is let in, so the reset does not touch what that
  // scene opens.
  if (m_UIMng != nullptr) m_UIMng->Init();
  m_LoadAsync->SetAllowSceneActivation(true);
  StartRoutine(SceneCheck(nullptr, std::move(cb)));
}

// Waits for the activation to finish, then makes the newest scene the active one and reports back
// through cb.
engine::Routine MainMng::SceneCheck(engine::Scene* /*scene*/, std::function<void()> cb) {
  std::shared_ptr<engine::SceneOperation> op = m_LoadAsync;
  while (op && !op->IsDone()) co_await engine::NextFrame{};
  // Cleared before cb runs, so the callback already sees the load as over.
  m_Loading = false;
  engine::SceneManager& scenes = GetEngine().Scenes();
  // After an additive load the last scene in the list takes over: with two scenes, index 1 becomes
  // active. A single scene needs no change.
  if (scenes.SceneCount() > 1) scenes.SetActiveScene(scenes.GetSceneAt(scenes.SceneCount() - 1));
  if (cb) cb();
}

void MainMng::Exit() {
  engine::Log::Info("[Main] exit");
  GetEngine().Quit();
}

void MainMng::Update() {
  // Counts scaled time, so Runtime follows the game's time scale, unlike the steps below.
  Runtime += GetTime().DeltaTime();
  // Network waits and sign-in answers run on real time, whatever the game's time scale.
  if (m_Web) m_Web->Step(GetTime().UnscaledTime());
  if (m_Acc) m_Acc->OnUpdate(GetTime().UnscaledDeltaTime());
  // The device and the advert kit deliver their answers here, on the main thread.
  const double real = GetTime().UnscaledDeltaTime();
  if (m_Device) m_Device->Step(real);
  if (m_AdKit) m_AdKit->Step(real);
  if (m_AD) m_AD->Step(real);
  if (m_PlatformApp) m_PlatformApp->Step(real);
  if (m_RemoteConfig) m_RemoteConfig->Step(real);
  if (m_Push) m_Push->Step(real);
  if (!m_ServiceWaits.empty()) {
    // An answer may add a wait: take the ready ones out first.
    std::vector<ServiceWait> answered;
    for (auto it = m_ServiceWaits.begin(); it != m_ServiceWaits.end();) {
      // A wait without a ready test counts as ready. The test runs while the list is being walked,
      // so it must not call WhenReady itself; done may, because it runs after the walk.
      if (!it->ready || it->ready()) {
        // Ready waits leave the list before their done is called, so each is answered once, in the
        // order it was added.
        answered.push_back(std::move(*it));
        it = m_ServiceWaits.erase(it);
      } else {
        ++it;
      }
    }
    for (ServiceWait& wait : answered)
      if (wait.done) wait.done(true);
  }
  // The back key is looked at last, after this frame's answers have had the chance to open or
  // close boxes.
  if (m_Context.ui != nullptr && m_Context.ui->IsBackPressed()) CheckBack();
}

// Nothing runs at once: Update asks ready each frame and calls done(true) when it holds. There is
// no time limit here, so a test that never holds keeps its entry.
void MainMng::WhenReady(std::function<bool()> ready, std::function<void(bool)> done) {
  m_ServiceWaits.push_back(ServiceWait{std::move(ready), std::move(done)});
}

// The back key goes to the interface first, then to the current scene, and the first one to handle
// it ends the search. The exit box comes up only when neither does.
void MainMng::CheckBack() {
  if (m_UIMng != nullptr && m_UIMng->OnBack()) return;
  if (ObjMng* scene = m_SceneMng.Get(); scene != nullptr && scene->OnBack()) return;
  if (m_UIMng != nullptr) m_UIMng->SetExitPopup();
}

void MainMng::OnApplicationPause(bool paused) { OnPause(paused); }

// The scene hears of the pause first, so the notices are worked out from the state its handler
// leaves behind.
void MainMng::OnPause(bool Pause) {
  if (ObjMng* scene = m_SceneMng.Get()) scene->OnPause(Pause);
  HandleLocalPushPause(Pause);
}

// Swaps the notification service at run time. A null service is ignored and the old one stays.
void MainMng::SetLocalNotifications(std::shared_ptr<engine::services::ILocalNotifications> service) {
  if (!service) return;
  const bool started = m_LocalPush && m_LocalPush->IsInitialized();
  // LocalPushMng works on a reference to the old service, so it must be gone before that service
  // is released.
  m_LocalPush.reset();
  m_Notifications = std::move(service);
  m_LocalPush = MakeLocalPush();
  // The new manager is started only if the old one had been, so a swap during start-up does not
  // start notices early.
  if (started) m_LocalPush->Init();
}

// The lambdas capture plain pointers to the tables and the utilities, so neither may be replaced
// while this manager lives. Without tables the text comes back empty.
std::unique_ptr<LocalPushMng> MainMng::MakeLocalPush() {
  const ToolData* td = m_ToolData.get();
  Utile_Class* utile = m_Utile.get();
  return std::make_unique<LocalPushMng>(
      *m_Notifications, m_Settings.get(), [td](int id) { return td != nullptr ? td->GetString(id) : std::string(); },
      [utile] {
        // The device clock the notices are timed by (a test's fixed clock included).
        if (utile != nullptr && utile->Clock().utcNowMilli)
          return std::chrono::system_clock::time_point(std::chrono::milliseconds(utile->Clock().utcNowMilli()));
        return std::chrono::system_clock::now();
      });
}

// Moves a notice out of the night, in local wall-clock seconds. From 21:00 it goes to 08:00 the
// next day, before 08:00 to 08:00 the same day, and times between stay as they are. On day 0,
// 22:30 is 81000 and becomes 115200; 07:59 is 28740 and becomes 28800.
int64_t MainMng::AdjustLocalPushNight(int64_t localSeconds) {
  constexpr int64_t kDay = 86400;
  constexpr int64_t kMorning = 8 * 3600;
  // Rounds down to the start of the day for negative times too, where plain division would round
  // towards zero. For -1 it gives (-1 - 86400 + 1) / 86400 = -1, so the day starts at -86400 and
  // the hour is 23.
  const int64_t dayStart = (localSeconds >= 0 ? localSeconds / kDay : (localSeconds - kDay + 1) / kDay) * kDay;
  const int64_t hour = (localSeconds - dayStart) / 3600;
  if (hour >= 21) return dayStart + kDay + kMorning;
  if (hour <= 7) return dayStart + kMorning;
  return localSeconds;
}

// Works from the given facts alone and reserves nothing. The list is sorted by time and never
// empty, since the return reminder is added without a condition.
std::vector<MainMng::LocalPushRequest> MainMng::BuildLocalPushRequests(const LocalPushFacts& facts) {
  auto text = [&](int id) {
    // Both an absent lookup and an empty answer lead to the fallback wording.
    std::string t = facts.text ? facts.text(id) : std::string();
    return t.empty() ? FallbackPushText(id) : t;
  };
  std::vector<LocalPushRequest> list;
  // Energy that is already full, or full in less than the spacing, gets no notice: the player has
  // only just left.
  if (facts.energyFullSeconds >= static_cast<double>(kLocalPushSpacing)) {
    list.push_back({AdjustLocalPushNight(facts.now + static_cast<int64_t>(facts.energyFullSeconds)), 0,
                    text(kEnergyTitleText), text(kEnergyTitleText + 1)});
  }
  if (!facts.patrolLocked) {
    // Start and length are in milliseconds, the result in seconds. A start of 1000000, a length of
    // 600000 and a server time of 1300000 leave 300 seconds.
    const double seconds =
        (static_cast<double>(facts.recentPatrolTime + facts.patrolMaxTime) - facts.serverMilli) * 0.001;
    // A patrol already over gives zero or less and is skipped, and so is a start time of 0, which
    // means no patrol is recorded.
    if (seconds > 0 && facts.recentPatrolTime > 0) {
      list.push_back({AdjustLocalPushNight(facts.now + static_cast<int64_t>(seconds)), 1, text(kPatrolTitleText),
                      text(kPatrolTitleText + 1)});
    }
  }
  // The night rule applies to the reminder as well: leaving at 22:00 aims at 22:00 the next day,
  // which moves on to 08:00 the day after that.
  list.push_back({AdjustLocalPushNight(facts.now + 24 * 3600), 2, text(kReturnTitleText), text(kReturnTitleText + 1)});
  // The night rule can put several notices on the same 08:00. The priority breaks the tie, energy
  // before patrol before reminder, which decides the one HandleLocalPushPause keeps.
  std::sort(list.begin(), list.end(), [](const LocalPushRequest& a, const LocalPushRequest& b) {
    return a.Time != b.Time ? a.Time < b.Time : a.Priority < b.Priority;
  });
  return list;
}

// Needs m_Utile, which HandleLocalPushPause checks before calling. Without a user the energy and
// patrol fields keep their defaults.
MainMng::LocalPushFacts MainMng::MakeLocalPushFacts() {
  LocalPushFacts facts;
  facts.now = static_cast<int64_t>(m_Utile->Get_Time_Milli() / 1000.0);
  // Kept apart from the device time above, because the patrol's remaining time is measured against
  // the server's clock.
  facts.serverMilli = m_Utile->Get_ServerTime_Milli();
  if (m_User) {
    if (const UItem_Interval* energy = m_User->GetEnergy()) facts.energyFullSeconds = energy->GetMaxRemainTime();
  }
  facts.patrolLocked = m_Notices.IsLockContent(EContentType::Patrol, false);
  if (m_User) {
    facts.recentPatrolTime = m_User->RecentPatrolTime;
    facts.patrolMaxTime = m_User->GetPatrolMaxTime();
  }
  const ToolData* td = m_ToolData.get();
  facts.text = [td](int id) { return td != nullptr ? td->GetString(id) : std::string(); };
  return facts;
}

// Pausing clears the old notices and reserves new ones; resuming only clears them, since a player
// who is back needs no reminder.
void MainMng::HandleLocalPushPause(bool Pause) {
  if (!m_LocalPush) return;
  // Notices are an extra: an exception from the service or the lookups is logged here and does not
  // reach the engine's pause handling.
  try {
    m_LocalPush->CancelAll();
    if (!Pause) return;
    if (!m_Utile) return;
    const LocalPushFacts facts = MakeLocalPushFacts();
    // The service takes real instants: local wall-clock seconds less the zone offset now.
    const int64_t utcNow = m_Utile->Clock().utcNowMilli ? m_Utile->Clock().utcNowMilli() / 1000 : facts.now;
    // With a local clock nine hours ahead of UTC the offset is 32400, so a request for 08:00 local
    // is reserved as 23:00 UTC of the day before. Without a UTC clock the offset is 0.
    const int64_t zoneOffset = facts.now - utcNow;
    const std::vector<LocalPushRequest> list = BuildLocalPushRequests(facts);
    std::optional<int64_t> last;
    for (const LocalPushRequest& request : list) {
      // Measured from the last notice reserved, not the last one looked at, so skipped entries do
      // not push later ones away. Two notices moved to the same 08:00 differ by 0, and only the
      // first is kept.
      if (last && request.Time - *last < kLocalPushSpacing) continue;
      const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(request.Time - zoneOffset));
      m_LocalPush->Reserve(at, request.Title, request.Body, [](int result) {
        if (result != IFPush::PUSH_SUCCESS) engine::Log::Warn("로컬 푸시 예약 실패: {}", result);
      });
      // Set without waiting for the result, which the callback above only logs; a failed
      // reservation still takes up its slot.
      last = request.Time;
    }
  } catch (const std::exception& e) {
    engine::Log::Warn("로컬 푸시 연동 실패: {}", e.what());
  } catch (...) {
    engine::Log::Warn("로컬 푸시 연동 실패: {}", "unknown error");
  }
}

// Every market other than Apple uses the Google key. An empty result means no address is known,
// and OpenAppUpdate then opens nothing.
std::string MainMng::GetMarketURL() const {
  if (!m_Web || !m_Utile) return {};
  const char* key = m_Utile->Market == EMarketType::Apple ? "IOS_MARKET_URL" : "GOOGLE_MARKET_URL";
  const auto it = m_Web->WEB_CONFIG.find(key);
  return it != m_Web->WEB_CONFIG.end() ? it->second : std::string();
}

// True means that this client is below the version the server demands and the update box was
// requested. With version 120, a required 125 gives true, while a required 120 or an absent code
// gives false.
bool MainMng::CheckUpdate() {
  if (!m_Utile || !m_Web) return false;
  const EMarketType market = m_Utile->Market;
  // Only these two markets have a version code in the server configuration, so other builds are
  // not gated.
  if (market != EMarketType::Apple && market != EMarketType::Google) return false;
  const int64_t required = ConfigInt(*m_Web, market == EMarketType::Apple ? "IOS_CODE" : "GOOGLE_CODE");
  if (required == 0 || m_Utile->CLIENT_VERSION_CODE() >= required) return false;
  engine::Log::Info("[Main] client version {} is below the required {}: update box", m_Utile->CLIENT_VERSION_CODE(),
                    required);
  m_Web->SetError(true);
  OpenAppUpdate();
  return true;
}

void MainMng::OpenAppUpdate() {
  // Without an interface there is no box to show, yet CheckUpdate still returns true, so its
  // caller must stop all the same.
  if (m_UIMng == nullptr) return;
  const std::string msg = "A new version is available. Please update the game to keep playing.";
  // The callback looks the manager up again instead of capturing this, because the box may be
  // answered after MainMng is gone; the reopening ends there.
  m_UIMng->Set_MsgBox(PopupName::Msg_AppUpdate, msg, [](int, PopupBase*) {
    MainMng* main = ManagerLocator::MAIN();
    if (main == nullptr) return;
    const std::string url = main->GetMarketURL();
    if (!url.empty() && main->m_Device) main->m_Device->OpenUrl(url);
    // An outdated client must not go on: the box stays up after the store is opened.
    main->OpenAppUpdate();
  });
}

// The update gate comes first: when it holds, the server reset check is not made at all.
bool MainMng::CheckState() {
  if (CheckUpdate()) return true;
  return m_Web && m_Web->CheckServerResetTime();
}

// False means that there are no tables yet or that some text file is absent or broken. In the
// second case the new language stays set, and the listeners are still told, so they show whatever
// did load.
bool MainMng::SetLanguage(std::string code) {
  if (!m_ToolData) return false;
  m_ToolData->SetLanguage(std::move(code));
  const TableLoadReport report = m_ToolData->LoadString();
  m_Notices.Call_Localize();
  return report.MissingFiles.empty() && report.BrokenFiles.empty();
}

void MainMng::ViewRewardInfo(const std::vector<RewardInfo>& datas) {
  const std::vector<RewardInfo> rewards = RewardRules::Sum(datas);
  // Nothing to show also means no level-up request.
  if (rewards.empty()) return;
  if (UserInfo* user = GetUserInfo()) user->SetRewards(rewards);
  // Captures nothing, so the copy kept by the popup can run long after this method has returned.
  const auto levelUp = [] {
    if (WebMng* web = ManagerLocator::WEB()) web->SEND_REQ_USER_LVUP({});
  };
  UIMng* ui = GetUIMng();
  // The level-up request waits until the reward list answers, so it follows the list. If the list
  // cannot open, the fallback below sends it at once.
  PopupBase* list = ui != nullptr ? ui->Set_Popup(PopupName::Result_RewardList, [levelUp](int, PopupBase*) { levelUp(); },
                                                  PopupArgs{std::any(rewards)})
                                  : nullptr;
  // Without the list the player still gets the level-up.
  if (list == nullptr) levelUp();
}
