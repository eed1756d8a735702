/*
 * Runs a whole battle without the game's front end and writes down its course as timed text lines.
 * The constructor builds engine, assets, templates and touch system; Init makes the top manager
 * and loads the tables, SetUp fills the battle info, and Enter or EnterBench loads a scene, in
 * that order. Step then advances one frame, hooks itself to a stage manager it has not met yet and
 * compares the manager's values with those last seen. The result hook fills the outcome and sets
 * the done flag, which ends RunToEnd.
 */
#include "core/battle/battle_bench.h"

#include <fmt/format.h>

#include <sstream>

#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "core/battle/battle_field.h"
#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "engine/ui/ui_system.h"
#include "user/user_info.h"

#include <unistd.h>

#include <atomic>

BattleBench::BattleBench(BattleBenchOptions options) : m_Options(std::move(options)) {
  if (m_Options.quiet) engine::Log::SetLevel(engine::LogLevel::Warn);
  engine::EngineConfig config;
  config.seed = m_Options.seed;
  m_Engine = std::make_unique<engine::Engine>(config);
  std::error_code ec;
  if (m_Options.dataDir.empty()) {
    // A fresh folder of this bench's own, so runs side by side never share their settings; it is
    // removed with the bench.
    static std::atomic<int> counter{0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::filesystem::path dir;
    // Skips names already on disk, such as a folder left by an earlier process with the same id:
    // process 4711 tries bunker_battle_bench_4711_0, then bunker_battle_bench_4711_1.
    do {
      dir = base / ("bunker_battle_bench_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    } while (std::filesystem::exists(dir, ec));
    // The folder is recorded as owned only if this call created it, since the destructor deletes
    // the owned folder with everything in it. A folder given in the options is never recorded and
    // so stays.
    if (std::filesystem::create_directories(dir, ec)) m_OwnDataDir = dir;
    m_Options.dataDir = dir.string();
  }
  std::filesystem::create_directories(m_Options.dataDir, ec);
  m_Assets = std::make_unique<engine::Assets>(engine::AssetsConfig{m_Options.dataDir, m_Options.resourceDir});
  m_Templates = std::make_unique<engine::Templates>(*m_Engine, *m_Assets);
  if (!m_Options.extraTemplates.empty()) {
    engine::Templates* t = m_Templates.get();
    // The source keeps a pointer into m_Options, so the map must outlive the templates. An entry
    // here wins over the asset of the same path; other paths fall through to the assets.
    const std::map<std::string, std::string>* extra = &m_Options.extraTemplates;
    m_Templates->SetSource([extra, t](std::string_view path) -> std::optional<std::string> {
      const auto it = extra->find(std::string(path));
      if (it != extra->end()) return it->second;
      return t->ReadFromAssets(path);
    });
  }
  m_Ui = std::make_unique<engine::ui::UiSystem>(*m_Engine);
}

BattleBench::~BattleBench() {
  // The scenes' objects still use the touch system while they go, and the touch system unhooks
  // itself from the engine: objects first, then the touch system, then the engine, before the
  // templates and assets everything was made from.
  if (m_Engine) m_Engine->Scenes().UnloadEverything();
  m_Ui.reset();
  m_Engine.reset();
  m_Main = nullptr;
  m_Templates.reset();
  m_Assets.reset();
  if (!m_OwnDataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_OwnDataDir, ec);
  }
}

BattleInfo* BattleBench::Info() const { return m_Main != nullptr ? m_Main->GetBattleInfo() : nullptr; }

// Null before Init, while no battle exists, and also when the running battle is not a stage
// battle, because the cast fails then.
StageMng* BattleBench::Stage() const {
  if (m_Main == nullptr) return nullptr;
  return dynamic_cast<StageMng*>(m_Main->GetBattleMng());
}

bool BattleBench::Init() {
  MainMngContext context;
  context.assets = m_Assets.get();
  context.templates = m_Templates.get();
  context.ui = m_Ui.get();
  context.dataFolder = m_Options.dataDir;
  context.language = "en";
  m_Main = MainMng::Create(*m_Engine, std::move(context));
  if (m_Main == nullptr || m_Main->GetToolData() == nullptr) {
    m_Error = "the top manager could not be made";
    return false;
  }
  const TableLoadReport report = m_Main->GetToolData()->LoadDefaultTables(-1);
  if (!report.MissingFiles.empty()) {
    m_Error = fmt::format("tables missing under {} ({} files)", m_Options.resourceDir, report.MissingFiles.size());
    return false;
  }
  return true;
}

bool BattleBench::SetUp() {
  BattleSetupInput player;
  player.UserNo = 1;
  player.LV = m_Options.playerLV;
  player.BunkerLV = m_Options.bunkerLV;
  // The map is keyed by hero, so a hero listed twice in the deck takes part once.
  for (int hero : m_Options.deck) player.Units[hero] = BattleSetupInput::Unit{hero, m_Options.heroLV, 0, 0};
  return SetUp(player);
}

bool BattleBench::SetUp(const BattleSetupInput& player) {
  ToolData* td = m_Main != nullptr ? m_Main->GetToolData() : nullptr;
  BattleInfo* info = Info();
  if (td == nullptr || info == nullptr) {
    m_Error = "Init first";
    return false;
  }
  int stage = m_Options.stage;
  // Values 1 to 999 are stage numbers and are translated to the table's index; 1000 and above are
  // taken as the index itself. A number with no row becomes 0 and is left for Load to judge.
  if (stage > 0 && stage < 1000) {
    const TStageInfoData* byNo = td->Get_TStageInfo(EContentType::Stage_Normal, stage);
    stage = byNo != nullptr ? byNo->Idx : 0;
  }
  info->SetData(*td, player, 0, stage);
  // Must be set before the scene loads, because the battle seeds its random generator from the
  // set-up when it is created.
  info->Seed = m_Options.seed;
  if (!info->Load(*td, m_Main->GetSettings())) {
    m_Error = fmt::format("stage {} cannot be played", m_Options.stage);
    return false;
  }
  if (UserInfo* user = m_Main->GetUserInfo()) {
    user->UserNo = player.UserNo;
    user->LV = player.LV;
    // Grades follow EBattleSpeed, so 3 is X2 and 4 is X3. Without time left on the matching item
    // the battle would step the stored grade down.
    if (m_Options.speedGrade >= 3) {
      // The faster grades need their speed items.
      user->AddItem(static_cast<int32_t>(EItemIdx::GameSpeed2x), 1);
      user->AddItem(static_cast<int32_t>(EItemIdx::GameSpeed3x), 1);
    }
  }
  if (m_Options.speedGrade > 0 && m_Main->GetSettings() != nullptr) {
    // This is the key GetSpeedKey builds under the STAGE top state. The battle reads it at
    // creation, so it has to be stored before Enter; a grade of 0 leaves the present setting
    // alone.
    m_Main->GetSettings()->SetInt(std::string(BattleBaseMng::SPEED_KEY) + "_STAGE", m_Options.speedGrade);
  }
  return true;
}

bool BattleBench::Enter() {
  if (m_Main == nullptr) return false;
  m_Main->StateChange(MainMng::State::STAGE, MainMng::SceneLoadMode::NORMAL);
  return true;
}

bool BattleBench::EnterBench(std::function<void(engine::Object&)> build) {
  if (m_Main == nullptr) return false;
  engine::SceneManager& scenes = m_Engine->Scenes();
  // The scene is registered once per engine; later calls load it again with the build function of
  // the first call.
  if (scenes.BuildIndexOf("BattleTest") < 0) {
    scenes.Register("BattleTest", [build](engine::Engine& engine, engine::Scene&) {
      engine::Object* object = engine.CreateObject("BattleTestMng");
      if (build) build(*object);
    });
  }
  // The top state comes before the scene, since a battle manager created there derives its
  // play-speed key from it.
  m_Main->Set_State(MainMng::State::STAGE);
  scenes.LoadScene("BattleTest");
  return true;
}

BattleBaseMng* BattleBench::Battle() const { return m_Main != nullptr ? m_Main->GetBattleMng() : nullptr; }

// Stamps the line with the running time of the current phase, or 0 without a stage. That time
// restarts with the phases, so stamps can fall from one line to the next.
void BattleBench::Note(std::string text) {
  const StageMng* stage = Stage();
  m_Course.push_back(BattleCourseLine{stage != nullptr ? stage->GetRuntime() : 0.0f, std::move(text)});
}

void BattleBench::Attach(StageMng& stage) {
  m_Attached = &stage;
  stage.SetLeaveOnResult(false);
  // With EBenchPick::Player no policy is installed; any choice other than Random takes the first
  // card of the offer.
  if (m_Options.pick != EBenchPick::Player) stage.SetCardPickPolicy([this](EEnemyGrade grade, const std::vector<const TCardInfoData*>& offer) {
    StageMng* s = Stage();
    int pick = 0;
    if (m_Options.pick == EBenchPick::Random && s != nullptr && offer.size() > 1) {
      // Draws from the battle's own generator, so the same seed repeats the same picks. An offer
      // of one card draws nothing and leaves the sequence untouched.
      pick = s->GetRandom().Range(0, static_cast<int>(offer.size()));
    }
    const TCardInfoData* card = offer[static_cast<std::size_t>(pick)];
    if (card == nullptr) return -1;
    m_Picks.push_back(card->Idx);
    std::string names;
    for (const TCardInfoData* c : offer) {
      if (c == nullptr) continue;
      if (!names.empty()) names += ' ';
      names += std::to_string(c->Idx);
    }
    const char* kind = grade == EEnemyGrade::Normal ? "level" : (grade == EEnemyGrade::Elite ? "elite" : "boss");
    Note(fmt::format("pick {} card {} of [{}]", kind, card->Idx, names));
    return pick;
  });
  if (m_Sender) {
    stage.SetResultSender(m_Sender);
  } else {
    // Without a sender of its own the bench answers at once with the rewards the result already
    // carries, so the battle can finish with nothing outside it.
    stage.SetResultSender([](const StageMng::StageResult& result, std::function<void(const std::vector<RewardInfo>&)> cb) {
      cb(result.rewards);
    });
  }
  stage.SetResultListener([this](const StageMng::StageResult& r) {
    m_Done = true;
    const BattleInfo* info = Info();
    std::map<int, int64_t> dmg;
    if (info != nullptr) {
      // Damage is summed per unit over the battle's record and the first player's: 300 in one and
      // 200 in the other for hero 12 gives "damage hero 12 500". Unit 0 is the bunker.
      for (const auto& [unit, d] : info->PlayData.DMG) dmg[unit] += d;
      if (!info->Player.empty()) {
        for (const auto& [unit, d] : info->Player[0].PlayData.DMG) dmg[unit] += d;
      }
    }
    for (const auto& [unit, d] : dmg) {
      Note(unit == 0 ? fmt::format("damage bunker {}", d) : fmt::format("damage hero {} {}", unit, d));
    }
    if (const StageMng* stage = Stage()) {
      for (const battle_field::TeamUpCount& t : battle_field::TeamUps(stage->GetMap(), 0))
        Note(fmt::format("team-up {} {} attack {} x{}", t.unit == 0 ? "bunker" : "hero", t.unit, t.atk, t.cnt));
    }
    if (info != nullptr && !info->Player.empty()) {
      const auto& k = info->Player[0].PlayData.KillCnt;
      Note(fmt::format("kills normal {} elite {} boss {}", k[0], k[1], k[2]));
      for (int i = 0; i < 3; ++i) m_Outcome.kills[i] = static_cast<int>(k[static_cast<std::size_t>(i)]);
    }
    m_Outcome.win = r.isWin;
    m_Outcome.stars = r.StarCnt;
    m_Outcome.bunker = r.rate;
    m_Outcome.time = r.runTime;
    // Counts from the first level Watch saw: first 1 and last 6 gives 5.
    m_Outcome.levelUps = m_SeenLV - m_FirstLV;
    Note(fmt::format("result {} round {} stars {} bunker {:.3f} time {:.2f}", r.isWin ? "win" : "loss", r.round, r.StarCnt,
                     r.rate, r.runTime));
    std::string rewards;
    for (const RewardInfo& reward : r.granted) rewards += fmt::format(" {}x{}", reward.Idx, reward.Cnt);
    Note("granted" + (rewards.empty() ? std::string(" nothing") : rewards));
  });
}

// Called once a frame after the engine step, it notes only differences from the last values seen.
// Changes within one frame merge, so a wave going from 2 to 4 leaves just "wave 4".
void BattleBench::Watch(StageMng& stage) {
  const int state = static_cast<int>(stage.GetState());
  if (state != m_SeenState) {
    m_SeenState = state;
    Note(fmt::format("phase {}", ToString(stage.GetState())));
  }
  if (stage.GetCreateWave() != m_SeenWave) {
    m_SeenWave = stage.GetCreateWave();
    Note(fmt::format("wave {}", m_SeenWave));
  }
  if (stage.GetLV() != m_SeenLV) {
    // A seen level of 0 means none was seen yet, so this first one becomes the base for counting
    // level-ups.
    if (m_SeenLV == 0) m_FirstLV = stage.GetLV();
    m_SeenLV = stage.GetLV();
    Note(fmt::format("level {} needs {}", m_SeenLV, stage.GetExpMax()));
  }
  const int heroes = battle_field::UnitCnt(stage.GetMap(), 0);
  if (heroes != m_SeenHeroes) {
    m_SeenHeroes = heroes;
    Note(fmt::format("heroes on the field {}", heroes));
  }
}

// The debug frame opens before the engine step unless the front end does that itself. Hooks go on
// before watching, and the frame hook runs last, so it sees this frame's notes.
void BattleBench::Step() {
  if (!m_Options.frontEndStartsDebugFrames) m_DebugGui.NewFrame();
  m_Engine->Step(m_Options.frameSeconds);
  ++m_Frames;
  StageMng* stage = Stage();
  // Comparing pointers hooks each manager once, and hooks a new one when another battle replaces
  // it.
  if (stage != nullptr && stage != m_Attached) Attach(*stage);
  if (stage != nullptr) Watch(*stage);
  // The limit counts seconds of the Play phase, and 0 turns it off. Leaving Play makes the
  // condition false, so the battle is given up once.
  if (stage != nullptr && m_Options.giveUpAfter > 0.0f && stage->IsState(BattleBaseMng::EState::Play) &&
      stage->GetRuntime() > m_Options.giveUpAfter) {
    Note("gave up");
    stage->StateChange(BattleBaseMng::EState::Result);
  }
  if (m_FrameHook) m_FrameHook();
}

bool BattleBench::RunToEnd(long long maxFrames) {
  // The done flag is checked before each step and is not cleared here, so calling again after the
  // end steps nothing and returns true.
  for (long long i = 0; i < maxFrames && !m_Done; ++i) Step();
  return m_Done;
}

// False means either a failed preparation, with the reason in m_Error, or a battle still running
// after maxFrames.
bool BattleBench::Run(long long maxFrames) {
  if (!Init() || !SetUp() || !Enter()) return false;
  return RunToEnd(maxFrames);
}

std::string BattleBench::CourseText() const {
  std::ostringstream out;
  // Times are right-aligned to eight characters: 12.5 with "wave 3" prints as "[   12.50] wave 3".
  for (const BattleCourseLine& line : m_Course) out << fmt::format("[{:8.2f}] {}\n", line.time, line.text);
  return out.str();
}
