#pragma once
// Base of every battle-scene manager (the stage battle and the two test benches). It owns the
// battle's phase (loading, start, play, result) and runs exactly one procedure routine per
// phase; it offers pause-aware waits to those routines, queues the popups the battle shows
// between frames of play, keeps the play speed, the camera and the map, and is the single entry
// for applying cards, chips and options to the players' statistics.
//
// The battle screens reach it through the locator (`BATTLE()`); units, enemies, the bunker and
// the map reach it only through the field's interface it owns (`BATTLEHOST()`, BattleHost).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/option_info.h"
#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"
#include "core/managers/obj_mng.h"
#include "core/managers/popup_name.h"
#include "core/managers/ui_mng.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/vec.h"

class OMap;
class OUnit;
class OEnemy;
class OBunker;
class BattleObjBase;
class StatMng_Player;
class StatMng_Enemy;
class TCardInfoData;
class BattleHost;
class BattleMngHost;

class BattleBaseMng : public ObjMng {
  BUNKER_COMPONENT(BattleBaseMng)
public:
  /// Phases of a battle; each is entered only through StateChange.
  enum class EState : int32_t { Loading = 0, Start = 1, Play = 2, Result = 3 };
  /// How heroes pick targets: `Grade` prefers the highest enemy grade present.
  enum class ESearchTargetMode : int32_t { None = 0, Grade = 1, MAX = 2 };
  /// Play-speed grades; the button cycles X1 -> X1_5 -> X2 -> X3 -> X1.
  enum class EBattleSpeed : int32_t { None = 0, X1 = 1, X1_5 = 2, X2 = 3, X3 = 4, END = 5 };

  /// Camera margin added to the design canvas, pixels.
  struct CameraSize {
    float Width = 0.0f;
    float Height = 0.0f;
  };
  enum class CameraPositionMode : int32_t { TOP = 0, CENTER = 1, BOTTOM = 2 };
  enum class CameraSizeMode : int32_t { CANVAS = 0, SIZE = 1 };
  enum class CameraStretchMode : int32_t { WIDTH = 0, HEIGHT = 1, AUTO = 2 };
  /// Camera anchor and offset, world units.
  struct CameraInitPosition {
    CameraPositionMode Mode = CameraPositionMode::CENTER;
    engine::Vec3 Gap{0.0f, 0.0f, 0.0f};
  };
  /// A popup waiting to be shown between frames of play.
  struct SReservationPopup {
    PopupName Popup = PopupName::NONE;
    PopupEndCB CB;
    PopupArgs Param;
  };

  /// Seconds of the card appearance effect, and the hero's fade-in.
  static constexpr float UNIT_CARD_EFF_TIME = 1.2f;
  static constexpr float UNIT_APPEAR_FADE_TIME = 0.4f;
  static constexpr float UNIT_APPEAR_START_ALPHA = 0.3f;
  /// Stored play speed: "PLAY_SPEED_<top state>"; a missing key reads as X1_5.
  static constexpr std::string_view SPEED_KEY = "PLAY_SPEED";

  // --- template fields ----------------------------------------------------------------------------
  CameraSize CameraBlank;
  CameraInitPosition cameraInitPos;
  CameraSizeMode cameraSizeMode = CameraSizeMode::SIZE;
  CameraStretchMode cameraStretchMode = CameraStretchMode::AUTO;
  float orthographicSize = 20.0f;

  static void DescribeFields(auto& f) {
    f.Field("orthographicSize", &BattleBaseMng::orthographicSize);
  }

  BattleBaseMng();
  ~BattleBaseMng() override;

  // --- phases and the procedure loop ---------------------------------------------------------------
  /// Switches the phase: stops the running procedure, sets the time scale the phase asks for and
  /// starts the phase's procedure. A value outside EState is recorded and starts nothing.
  void StateChange(EState state);
  /// Stops the running procedure routine, if any.
  void StopProc();
  /// The current phase equals `state` (heroes, enemies and screens act only during Play).
  bool IsState(EState state) const { return eState == state; }
  /// The current phase.
  EState GetState() const { return eState; }
  /// Play, and the battle has not ended.
  bool IsPlay() const { return eState == EState::Play && !IsEnd(); }
  /// The battle counts as paused: the screens are not in the battle-play state (a stopping
  /// popup, a message box other than the notice, the exit box, the loading panel), or the time
  /// scale is below 0.1.
  bool IsPause() const;
  /// Seconds of the current phase (game time; 0 when start and play begin).
  float GetRuntime() const { return Runtime; }

  /// Waits for the end of the frame, then while paused.
  engine::Routine WaitEndOfFrame();
  /// Waits `time` seconds of scaled game time (none for time <= 0), then while paused.
  engine::Routine WaitSeconds(float time);
  /// Waits while the predicate holds or the battle is paused; ends at once otherwise.
  engine::Routine WaitWhile(std::function<bool()> predicate);

  /// A stage battle (the map's effect-quality guard runs only there).
  virtual bool IsStageBattle() const { return false; }
  /// The battle has ended (base: never).
  virtual bool IsEnd() const { return false; }
  /// The battle waits for something outside it (base: never).
  virtual bool IsWaitState() const { return false; }
  /// Enemies may run their routines now (false on the card bench).
  virtual bool IsEnemyPlay() const { return true; }
  /// The wave the player is in, counted from 0 (base: 0).
  virtual int GetCurrentRound() const { return 0; }
  /// The stage's level, or nothing when the battle plays no stage (base: nothing).
  virtual std::optional<int> GetStageLV() const { return std::nullopt; }
  /// What the objects of the field ask of this battle.
  BattleHost& Host();

  // --- reservations (popups shown between frames) -------------------------------------------------
  /// Queues a popup; a second Battle_Pause while one waits is ignored.
  void AddReservationPopup(PopupName popup, PopupEndCB cb = {}, PopupArgs param = {});
  /// A reservation of that kind is waiting.
  bool IsReservationPopup(PopupName popup) const;
  /// Reservations waiting, oldest first.
  const std::deque<SReservationPopup>& GetReservations() const { return ReservationPop; }

  // --- back key, pause, leaving ---------------------------------------------------------------------
  /// During Play the key is always used up; with nothing open it asks for the pause.
  bool OnBack() override;
  /// Pause request (pause button, back key, app to background); base: nothing.
  void OnPause(bool Pause) override { (void)Pause; }
  /// Cycles the target search mode (None <-> Grade).
  void SetTargetMode();
  /// The current target search mode.
  ESearchTargetMode GetSearchMode() const { return SearchMode; }
  /// Leaves the battle: the lobby, or quits the app in the test content.
  void GoLobby();

  // --- play speed ------------------------------------------------------------------------------------
  /// X1 and X1_5 always; X2 / X3 while the matching speed item has time left.
  bool IsSpeedGradeAvailable(EBattleSpeed speed) const;
  /// Clamped to X1..X3, then stepped down to the first available grade.
  EBattleSpeed GetValidPlaySpeedGrade(EBattleSpeed grade) const;
  /// The valid grade of the stored one.
  virtual EBattleSpeed GetPlaySpeedGrade() const { return GetValidPlaySpeedGrade(PlaySpeedGrade); }
  /// The grade as stored (unvalidated).
  EBattleSpeed GetStoredPlaySpeedGrade() const { return PlaySpeedGrade; }
  /// Applies and stores a grade (validated first).
  void SetPlaySpeed(EBattleSpeed grade);
  /// Applies the valid stored grade.
  void SetPlaySpeed() { SetPlaySpeed(GetPlaySpeedGrade()); }
  /// The speed button: the next available grade.
  void ChangePlaySpeed();
  /// Time scale of the current grade (base and test battles: the grade number).
  virtual float GetPlaySpeed() const;
  /// Reads the stored grade (at creation).
  void Load_PlaySpeed();
  /// The stored setting's key under the current top state ("PLAY_SPEED_STAGE").
  std::string GetSpeedKey() const;
  /// Sets the engine's and the map's time scale (0 freezes the battle, UI on unscaled time runs).
  void SetTimeScale(float scale);

  // --- camera and map -------------------------------------------------------------------------------
  /// Fits the main camera to the safe area and the field.
  void Init_MainCameraPosition();
  /// The screen or the safe area changed: camera and map again.
  void OnScreenChanged();
  /// Loads the stage's map ("World/Map/{map}_Map"), Init, SetBunker(0).
  virtual void LoadMap();
  /// Makes the engine's animation library when the game has none, so the field's skeletons load.
  void EnsureAnimationLibrary();
  /// The battle map, or nothing before it is loaded.
  OMap* GetMap() const { return Map; }
  /// Camera size and position last placed (half visible height; position).
  float GetCameraSize() const { return m_CameraSize; }
  engine::Vec3 GetCameraPosition() const { return m_CameraPos; }

  // --- statistics, cards and options ---------------------------------------------------------------
  /// The player's statistics (made on first use).
  StatMng_Player* GetPlayerStat(int pos);
  /// The enemy kind's statistics (made and filled from the tables on first use).
  StatMng_Enemy* GetEnemyStat(int idx);
  /// Empties the players' statistics (each loading).
  virtual void StatInit();
  /// The player picked a card (level-up pick, boss card, start selection): applies it, counts
  /// the selection, heals on selection, lets the bunker react, records it for missions.
  void SelectCard(int player, int idx, bool IsRankCard);
  /// Applies a card by index to a statistics object.
  void SelectCard(StatMng_Player* stat, int idx, bool IsRankCard);
  /// Applies a card to a statistics object (the core form).
  void SelectCard(StatMng_Player* stat, const TCardInfoData& tCard, bool IsRankCard);
  /// One option at its base value.
  void SetOp(int player, const OptionInfo& op);
  void SetOp(StatMng_Player* stat, const OptionInfo& op);
  void SetOp(StatMng_Player* stat, int unit, EOptionType op, float val) { SetOp(stat, unit, 0, op, val); }
  /// The option dispatcher.
  virtual void SetOp(StatMng_Player* stat, int unit, int atk, EOptionType op, float val);
  /// Applies an item option record (a chip's or equipment's option set).
  void UseChipOp(int player, int opidx);
  void UseChipOp(StatMng_Player* stat, int opidx);
  /// An `Active` option: hero `idx` joins the field (base: nothing).
  virtual void ActiveCard(int playerpos, int idx) { (void)playerpos, (void)idx; }
  void ActiveCard(StatMng_Player* stat, int idx);
  /// The hero's appearance effect; with isNew also its fade-in.
  void PlayUnitCardEff(BattleObjBase* unit, bool isNew);
  /// Scales current cool-downs for CoolTime_Per / CoolTime_Mul_Per options with Atk <= 0.
  void SetCardCoolTime(StatMng_Player* stat, const OptionInfo& op, int pickcnt);
  /// (rank, step) of the bunker (unit 0) or of the hero on the field; (0, 0) when absent.
  std::pair<int, int> GetUnitRank(int playerpos, int unit) const;
  /// Experience for a fallen enemy (base: nothing).
  virtual void AddExp(OEnemy* enemy) { (void)enemy; }
  /// The level-up offer (base: nothing).
  virtual std::vector<const TCardInfoData*> GetCanSelectCard(EEnemyGrade Grade, int cnt) {
    (void)Grade, (void)cnt;
    return {};
  }

  /// The battle's one random generator (offers, spawn positions, rolls); seeded at creation from
  /// the battle set-up, so a battle replays from its seed.
  engine::Random& GetRandom() { return m_Random; }
  /// Restarts the battle's random sequence.
  void SeedRandom(std::uint64_t seed) { m_Random.Seed(seed); }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Phase procedures.
  virtual engine::Routine IE_Proc_Loading();
  virtual engine::Routine IE_Proc_Start();
  virtual engine::Routine IE_Proc_Play();
  virtual engine::Routine IE_Proc_Result();
  /// Creation: register with the top manager, load the speed, letterbox, camera.
  virtual void OnCreate();
  /// Starts a routine that the result phase stops with every other one.
  engine::RoutineId StartBattleRoutine(engine::Routine routine);

  /// Advances the map one frame (scaled delta and the running time before this frame).
  void UpdateMap(float delta);

  OMap* Map = nullptr;
  float Runtime = 0.0f;
  EState eState = EState::Loading;
  engine::RoutineId IEProc = 0;
  EBattleSpeed PlaySpeedGrade = EBattleSpeed::X1;
  std::map<int, std::unique_ptr<StatMng_Enemy>> EnemyStat;
  std::map<int, std::unique_ptr<StatMng_Player>> PlayerStat;
  ESearchTargetMode SearchMode = ESearchTargetMode::Grade;
  std::deque<SReservationPopup> ReservationPop;
  engine::Random m_Random;

private:
  std::unique_ptr<BattleMngHost> m_Host;
  float m_CameraSize = 20.0f;
  engine::Vec3 m_CameraPos{0.0f, 0.0f, -9.0f};
  bool m_Created = false;
};

/// Name tables for printing and parsing.
std::string_view ToString(BattleBaseMng::EState state);
std::string_view ToString(BattleBaseMng::EBattleSpeed speed);
