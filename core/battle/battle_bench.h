#pragma once
// The test battle bench: a whole game on a headless engine that goes straight into a stage
// battle and plays it to its end with a card-pick policy, recording its course. Tests, the
// headless benchmark and `bunker battle` share it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/values/battle_info.h"
#include "core/battle/stage_mng.h"
#include "engine/window/debug_buttons.h"

namespace engine {
class Engine;
class Object;
class Assets;
class Templates;
namespace ui {
class UiSystem;
}
}  // namespace engine
class MainMng;

/// How the bench picks cards from an offer.
/// How the bench picks cards from an offer (Player: no policy, the level-up screen waits for a tap).
enum class EBenchPick : int32_t { First = 0, Random = 1, Player = 2 };

struct BattleBenchOptions {
  std::string resourceDir;               ///< built-in resources (packed tables, templates)
  std::string dataDir;                   ///< data folder (settings); made when missing; empty: a fresh
                                         ///< folder of the bench's own, removed with it
  int stage = 1001;                      ///< stage index, or a normal stage's number (1-999)
  std::uint64_t seed = 1;                ///< the battle's random seed
  std::vector<int> deck{1, 2, 3, 4, 5};  ///< heroes the player owns (level heroLV)
  int heroLV = 1;
  int playerLV = 30;
  int bunkerLV = 1;
  int speedGrade = 0;                    ///< 0: the stored grade; else EBattleSpeed 1-4
  EBenchPick pick = EBenchPick::First;
  float frameSeconds = 1.0f / 60.0f;
  bool quiet = true;                     ///< log warnings only
  /// Battle seconds of play after which the bench gives up, as the pause popup's give-up does
  /// (0: never). A field that can neither win nor lose still ends.
  float giveUpAfter = 600.0f;
  /// Templates laid over the shipped ones (path -> JSON), for test screens.
  std::map<std::string, std::string> extraTemplates;
  /// A window front end starts each frame of the debug buttons (its PumpEvents); otherwise the
  /// bench does, before each step.
  bool frontEndStartsDebugFrames = false;
};

/// How a battle on the bench ended.
struct BattleOutcome {
  bool win = false;
  int stars = 0;
  float bunker = 0.0f;          ///< the bunker's health left, as a share
  float time = 0.0f;            ///< the battle's running time in seconds
  int kills[3] = {0, 0, 0};     ///< normal, elite, boss
  int levelUps = 0;             ///< battle levels gained
};

/// One line of the battle's course, in order.
struct BattleCourseLine {
  float time = 0.0f;                     ///< the battle's running time
  std::string text;
};

class BattleBench {
public:
  explicit BattleBench(BattleBenchOptions options);
  ~BattleBench();
  BattleBench(const BattleBench&) = delete;
  BattleBench& operator=(const BattleBench&) = delete;

  /// Loads the tables and the player. False (with Error()) when the stage cannot be played.
  bool Init();
  /// Fills the battle set-up (default: from the options' player); call after Init.
  bool SetUp();
  bool SetUp(const BattleSetupInput& player);
  /// Enters the battle state; the stage manager exists after the next Step.
  bool Enter();
  /// Enters a test bench instead: `build` puts its manager (with its values) on the scene's
  /// object; the manager exists after the next Step.
  bool EnterBench(std::function<void(engine::Object&)> build);
  /// The running battle manager of any kind, or nothing.
  BattleBaseMng* Battle() const;
  /// One frame.
  void Step();
  /// Steps until the result came back or `maxFrames` ran; true when it did.
  bool RunToEnd(long long maxFrames);
  /// Whether the result came back.
  bool IsDone() const { return m_Done; }
  /// How the battle ended (meaningful once IsDone).
  const BattleOutcome& Outcome() const { return m_Outcome; }
  /// Init, SetUp, Enter and RunToEnd.
  bool Run(long long maxFrames);

  StageMng* Stage() const;
  MainMng* Main() const { return m_Main; }
  engine::Engine& Engine() { return *m_Engine; }
  /// The touch system of the bench's screens (a window front end feeds it).
  engine::ui::UiSystem& Ui() { return *m_Ui; }
  BattleInfo* Info() const;
  const std::string& Error() const { return m_Error; }
  const std::vector<BattleCourseLine>& Course() const { return m_Course; }
  /// The course and the result as text, one line each.
  std::string CourseText() const;
  long long Frames() const { return m_Frames; }
  /// Sends the battle end (default: answered at once, granting the wave rewards).
  void SetResultSender(StageMng::ResultSender sender) { m_Sender = std::move(sender); }
  /// Runs after every frame (a server link to step, a test's checks).
  void SetFrameHook(std::function<void()> hook) { m_FrameHook = std::move(hook); }
  /// Picks of the policy so far (card indices).
  const std::vector<int>& Picks() const { return m_Picks; }
  /// The debug buttons a test bench draws on (the window front end shows them and feeds the mouse).
  engine::window::DebugButtons& DebugGui() { return m_DebugGui; }

private:
  void Attach(StageMng& stage);
  void Note(std::string text);
  void Watch(StageMng& stage);

  BattleBenchOptions m_Options;
  std::filesystem::path m_OwnDataDir;  ///< the folder the bench made for itself (removed at its end)
  engine::window::DebugButtons m_DebugGui;
  std::unique_ptr<engine::Engine> m_Engine;
  std::unique_ptr<engine::Assets> m_Assets;
  std::unique_ptr<engine::Templates> m_Templates;
  std::unique_ptr<engine::ui::UiSystem> m_Ui;
  MainMng* m_Main = nullptr;
  StageMng* m_Attached = nullptr;
  StageMng::ResultSender m_Sender;
  std::function<void()> m_FrameHook;
  std::vector<BattleCourseLine> m_Course;
  std::vector<int> m_Picks;
  std::string m_Error;
  long long m_Frames = 0;
  int m_SeenWave = 0;
  int m_SeenLV = 0;
  int m_FirstLV = 0;
  BattleOutcome m_Outcome;
  int m_SeenState = -1;
  int m_SeenHeroes = 0;
  bool m_Done = false;
};
