/*
 * Runs a battle scene through the phases Loading, Start, Play and Result, with one coroutine per
 * phase that StateChange swaps. On creation it registers itself with the main manager, seeds the
 * random sequence, reads the saved play speed and places the camera. During Play each frame moves
 * the map on and adds to Runtime, and the wait helpers hold the battle's routines while it is
 * paused. Picked cards and chips are broken into options, which SetOp writes to a player's
 * statistics or turns into further cards. Work on field objects goes through battle_field with the
 * Map pointer held here.
 */
#include "core/battle/battle_base_mng.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/data/assets.h"

#include <algorithm>
#include <cmath>

#include "tables/card_tables.h"
#include "tables/enemy_tables.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "battle/values/card_values.h"
#include "battle/values/stat_mng.h"
#include "battle/values/stat_mng_enemy.h"
#include "core/battle/battle_field.h"
#include "core/battle/battle_mng_host.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/render/camera_component.h"
#include "user/user_info.h"
#include "user/util/utile_class_math.h"

namespace {

// Indexed by the numeric value of the enum, so names and enum values must keep the same order. The
// ToString functions below repeat the array lengths 4 and 6 as bounds, and these have to change
// together with the arrays.
constexpr std::string_view kStateNames[] = {"Loading", "Start", "Play", "Result"};
constexpr std::string_view kSpeedNames[] = {"None", "X1", "X1_5", "X2", "X3", "END"};

int Whole(float value) { return Utile_Class_Math::RoundToint(value); }

// The design canvas of the battle screens.
constexpr float BASE_SCREEN_WIDTH = 1080.0f;
constexpr float BASE_SCREEN_HEIGHT = 1920.0f;

}  // namespace

std::string_view ToString(BattleBaseMng::EState state) {
  const int i = static_cast<int>(state);
  return i >= 0 && i < 4 ? kStateNames[i] : std::string_view("?");
}

std::string_view ToString(BattleBaseMng::EBattleSpeed speed) {
  const int i = static_cast<int>(speed);
  return i >= 0 && i < 6 ? kSpeedNames[i] : std::string_view("?");
}

BattleBaseMng::BattleBaseMng() : m_Host(std::make_unique<BattleMngHost>(*this)) {}

BattleBaseMng::~BattleBaseMng() {
  // The pointer is cleared only when it still names this battle. A battle that registered itself
  // in the meantime stays registered.
  if (MainMng* main = MAIN(); main != nullptr && main->GetBattleMng() == this) main->SetBattleMng(nullptr);
}

// The host is owned by this manager and built around a reference to it, so the returned reference
// is valid only as long as the battle object.
BattleHost& BattleBaseMng::Host() { return *m_Host; }

// ---------------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------------

void BattleBaseMng::Awake() {
  // Registered at once so that objects made during the first frame already find the battle.
  if (MainMng* main = MAIN()) main->SetBattleMng(this);
}

// The flag is set before OnCreate runs, so a second Start neither reseeds the random sequence nor
// reloads the speed.
void BattleBaseMng::Start() {
  if (m_Created) return;
  m_Created = true;
  OnCreate();
}

void BattleBaseMng::OnCreate() {
  if (MainMng* main = MAIN()) {
    main->SetSceneMng(this);
    main->SetBattleMng(this);
  }
  // A Seed of 0 selects the fallback made from the stage: StageIdx 3 gives 3 * 7919 + 1 = 23758,
  // and StageIdx 0 gives 1. Without a BattleInfo nothing is seeded here.
  if (const BattleInfo* info = BATTLEINFO()) {
    // The battle's random sequence follows from its set-up, so a battle replays from its seed.
    SeedRandom(info->Seed != 0 ? info->Seed : static_cast<std::uint64_t>(info->StageIdx) * 7919u + 1u);
  }
  // This only reads the stored grade. The time scale stays untouched until IE_Proc_Play calls
  // SetPlaySpeed.
  Load_PlaySpeed();
  // The letterbox is switched on before the camera is placed, because Init_MainCameraPosition
  // takes its view rect from the same UI manager.
  if (UIMng* ui = POPUP()) ui->SetLetterBox(true);
  Init_MainCameraPosition();
}

void BattleBaseMng::Update() {
  if (MAIN() == nullptr) return;
  if (UIMng* ui = POPUP(); ui != nullptr && ui->CheckScreenChange()) OnScreenChanged();
}

void BattleBaseMng::OnDestroy() {
  // The field's looping sounds end with the battle.
  if (SoundMng* snd = SND()) snd->StopEff();
  MainMng* main = MAIN();
  if (main == nullptr) return;
  if (main->GetBattleMng() == this) main->SetBattleMng(nullptr);
  // A battle scene replacing this one keeps the letterbox on.
  ObjMng* scene = main->GetSceneMng();
  // The cast tells a battle from any other scene: if the registered scene manager is a different
  // battle, that one already wants the letterbox. If it is this object, null or a scene of another
  // kind, the letterbox goes off.
  const bool otherBattle = scene != nullptr && scene != this && dynamic_cast<BattleBaseMng*>(scene) != nullptr;
  if (UIMng* ui = POPUP(); ui != nullptr && !otherBattle) ui->SetLetterBox(false);
}

// ---------------------------------------------------------------------------------------------------
// Phases
// ---------------------------------------------------------------------------------------------------

void BattleBaseMng::StateChange(EState state) {
  // The running phase is stopped first, so two phase routines do not drive the map at the same
  // time.
  StopProc();
  engine::Routine proc;
  switch (state) {
    case EState::Loading:
      SetTimeScale(1.0f);
      proc = IE_Proc_Loading();
      break;
    case EState::Start:
      SetTimeScale(1.0f);
      Runtime = 0.0f;
      proc = IE_Proc_Start();
      break;
    // No time scale is set for this phase, as IE_Proc_Play applies the player's speed grade
    // itself.
    case EState::Play: proc = IE_Proc_Play(); break;
    case EState::Result:
      SetTimeScale(1.0f);
      // Everything of the battle stops at once: wave timer, creation, reservations, waits, and
      // the looping sounds of the objects still on the field.
      StopAllRoutines();
      if (SoundMng* snd = SND()) snd->StopEff();
      // The result routine is started only at the end of this method, after StopAllRoutines, so it
      // is not stopped along with the rest.
      proc = IE_Proc_Result();
      break;
    default: break;
  }
  // The state is stored before the routine starts because the loop in IE_Proc_Play tests eState.
  // With the old value still in place it could end before its first frame.
  eState = state;
  if (proc.IsValid()) IEProc = StartRoutine(std::move(proc));
}

void BattleBaseMng::StopProc() {
  // An id of 0 means that no phase routine is held.
  if (IEProc != 0) StopRoutine(IEProc);
  IEProc = 0;
}

// Routines started through here belong to this manager, so they end with StopAllRoutines when the
// battle enters Result.
engine::RoutineId BattleBaseMng::StartBattleRoutine(engine::Routine routine) { return StartRoutine(std::move(routine)); }

// Two things count as a pause: the UI manager reporting that it is not in the battle play state,
// or a time scale under 0.1. Without a UI manager only the time scale decides.
bool BattleBaseMng::IsPause() const {
  if (const UIMng* ui = POPUP(); ui != nullptr && !ui->IsBattlePlayState()) return true;
  return GetTime().TimeScale() < 0.1f;
}

engine::Routine BattleBaseMng::WaitEndOfFrame() {
  co_await engine::EndOfFrame{};
  if (IsPause()) co_await engine::WaitWhile{[this] { return IsPause(); }};
}

// The pause is checked after the time has run, so a wait that ends during a pause resumes only
// once the pause is over. A time of 0 or less skips the timed part and leaves just the pause
// check, which is how IE_Proc_Play uses it.
engine::Routine BattleBaseMng::WaitSeconds(float time) {
  if (time > 0.0f) co_await engine::WaitSeconds{time};
  if (IsPause()) co_await engine::WaitWhile{[this] { return IsPause(); }};
}

engine::Routine BattleBaseMng::WaitWhile(std::function<bool()> predicate) {
  // The predicate is a parameter and so lives in this coroutine's frame, which stays alive while
  // the inner wait is suspended. The lambda can therefore hold a pointer to it instead of a copy.
  // An empty predicate waits for the pause alone.
  const std::function<bool()>* held = &predicate;
  if ((predicate && predicate()) || IsPause()) {
    co_await engine::WaitWhile{[this, held] { return ((*held) && (*held)()) || IsPause(); }};
  }
}

void BattleBaseMng::UpdateMap(float delta) { battle_field::Update(Map, delta, Runtime); }

// Updates the map once and ends. The routine does not move on to Start, so that takes a separate
// StateChange.
engine::Routine BattleBaseMng::IE_Proc_Loading() {
  UpdateMap(GetTime().DeltaTime());
  co_return;
}

engine::Routine BattleBaseMng::IE_Proc_Start() {
  StateChange(EState::Play);
  co_return;
}

engine::Routine BattleBaseMng::IE_Proc_Play() {
  SetPlaySpeed(GetPlaySpeedGrade());
  Runtime = 0.0f;
  // The loop ends when the state changes or IsEnd reports the end, and both are tested once per
  // frame.
  while (eState == EState::Play && !IsEnd()) {
    co_await WaitSeconds(0.0f);
    const float delta = GetTime().DeltaTime();
    // The map is updated before Runtime grows, so it sees the time at the start of the frame. With
    // frames of 0.02 s the first update gets 0 and the second gets 0.02.
    UpdateMap(delta);
    Runtime += delta;
    co_await WaitEndOfFrame();
  }
}

engine::Routine BattleBaseMng::IE_Proc_Result() { co_return; }

// ---------------------------------------------------------------------------------------------------
// Reservations, back key, leaving
// ---------------------------------------------------------------------------------------------------

void BattleBaseMng::AddReservationPopup(PopupName popup, PopupEndCB cb, PopupArgs param) {
  // Only the pause popup is kept to a single entry. Other popups may be queued several times and
  // stay in the order they were added.
  if (popup == PopupName::Battle_Pause && IsReservationPopup(PopupName::Battle_Pause)) return;
  ReservationPop.push_back(SReservationPopup{popup, std::move(cb), std::move(param)});
}

bool BattleBaseMng::IsReservationPopup(PopupName popup) const {
  return std::any_of(ReservationPop.begin(), ReservationPop.end(),
                     [popup](const SReservationPopup& r) { return r.Popup == popup; });
}

// During Play the key counts as handled even when a popup or message is open, but the pause is
// opened only if neither is. In the other phases it returns false and does nothing.
bool BattleBaseMng::OnBack() {
  if (eState != EState::Play) return false;
  const UIMng* ui = POPUP();
  const bool open = ui != nullptr && (ui->IS_PopupUI() || ui->IS_MsgUI());
  if (!open) OnPause(true);
  return true;
}

// Switches between None and Grade; from a mode other than None it goes back to None.
void BattleBaseMng::SetTargetMode() {
  SearchMode = SearchMode == ESearchTargetMode::None ? ESearchTargetMode::Grade : ESearchTargetMode::None;
}

// Test content has no lobby to return to, so it leaves the game, through the main manager if there
// is one. Other content stops the phase routine and asks the main manager for the PLAY state.
void BattleBaseMng::GoLobby() {
  MainMng* main = MAIN();
  const BattleInfo* info = BATTLEINFO();
  if (info != nullptr && info->Content == EContentType::Stage_Test) {
    if (main != nullptr) main->Exit();
    else GetEngine().Quit();
    return;
  }
  StopProc();
  if (main != nullptr) main->StateChange(MainMng::State::PLAY, MainMng::SceneLoadMode::NORMAL);
}

// ---------------------------------------------------------------------------------------------------
// Play speed
// ---------------------------------------------------------------------------------------------------

bool BattleBaseMng::IsSpeedGradeAvailable(EBattleSpeed speed) const {
  const auto timeLeft = [](EItemIdx item) {
    // Speed items are time-limited: a held one counts as having time left.
    const UserInfo* user = USER();
    return user != nullptr && user->GetItemCnt(static_cast<int32_t>(item)) > 0;
  };
  switch (speed) {
    case EBattleSpeed::X1:
    case EBattleSpeed::X1_5: return true;
    case EBattleSpeed::X2: return timeLeft(EItemIdx::GameSpeed2x);
    case EBattleSpeed::X3: return timeLeft(EItemIdx::GameSpeed3x);
    // None and END are refused here, which lets ChangePlaySpeed step across END and wrap round to
    // X1.
    default: return false;
  }
}

// Clamps the grade to X1..X3 (1 to 4), then steps down until one is available. X3 without any
// speed item goes 4, 3, 2 and ends at X1_5, which needs no item.
BattleBaseMng::EBattleSpeed BattleBaseMng::GetValidPlaySpeedGrade(EBattleSpeed grade) const {
  int g = static_cast<int>(grade);
  if (g > 4) g = 4;
  if (g < 2) g = 1;
  while (g > 1 && !IsSpeedGradeAvailable(static_cast<EBattleSpeed>(g))) --g;
  return static_cast<EBattleSpeed>(g);
}

void BattleBaseMng::SetPlaySpeed(EBattleSpeed grade) {
  // The grade is checked before it is applied and saved, so once a speed item is gone the lower
  // grade also replaces the stored one.
  PlaySpeedGrade = GetValidPlaySpeedGrade(grade);
  SetTimeScale(GetPlaySpeed());
  if (MainMng* main = MAIN(); main != nullptr && main->GetSettings() != nullptr) {
    // Every popup between frames re-applies the grade: write to storage only when it changed.
    engine::Settings& settings = *main->GetSettings();
    const std::string key = GetSpeedKey();
    const auto grade = static_cast<int32_t>(PlaySpeedGrade);
    // GetInt is given the current grade as its default, so a missing key would look unchanged. The
    // HasKey test makes sure the first value is written.
    if (!settings.HasKey(key) || settings.GetInt(key, grade) != grade) settings.SetInt(key, grade);
    if (settings.IsDirty()) settings.Flush();
  }
}

void BattleBaseMng::ChangePlaySpeed() {
  int g = static_cast<int>(PlaySpeedGrade);
  // Six steps are enough for a full round of the grades, and X1 is always available, so the search
  // ends on a usable one. With no speed items, X1_5 passes over 3, 4 and 5 and lands on X1.
  for (int tries = 0; tries < 6; ++tries) {
    g = g >= 5 ? 1 : g + 1;
    if (IsSpeedGradeAvailable(static_cast<EBattleSpeed>(g))) break;
  }
  SetPlaySpeed(static_cast<EBattleSpeed>(g));
}

float BattleBaseMng::GetPlaySpeed() const {
  const int g = static_cast<int>(PlaySpeedGrade);
  return static_cast<float>(g);
}

// The main manager's state is part of the key, so each state remembers a speed of its own. STAGE
// stands in when there is no main manager.
std::string BattleBaseMng::GetSpeedKey() const {
  const MainMng* main = MAIN();
  const std::string_view state = main != nullptr ? ToString(main->GetState()) : std::string_view("STAGE");
  return std::string(SPEED_KEY) + "_" + std::string(state);
}

void BattleBaseMng::Load_PlaySpeed() {
  PlaySpeedGrade = EBattleSpeed::X1_5;
  const MainMng* main = MAIN();
  if (main == nullptr || main->GetSettings() == nullptr) return;
  const std::string key = GetSpeedKey();
  if (main->GetSettings()->HasKey(key)) {
    // The stored number is taken without a check at this point. GetValidPlaySpeedGrade limits it
    // when Play begins.
    PlaySpeedGrade = static_cast<EBattleSpeed>(main->GetSettings()->GetInt(key, static_cast<int32_t>(EBattleSpeed::X1_5)));
  }
}

void BattleBaseMng::SetTimeScale(float scale) {
  GetEngine().GetTime().SetTimeScale(scale);
  battle_field::SetTimeScale(Map, scale);
}

// ---------------------------------------------------------------------------------------------------
// Camera and map
// ---------------------------------------------------------------------------------------------------

void BattleBaseMng::Init_MainCameraPosition() {
  engine::render::CameraComponent* cameraComp = engine::render::CameraComponent::FindMain(GetEngine());
  if (cameraComp == nullptr) {
    // The field's play area is the main camera's view: a battle scene without a camera gets one,
    // or no enemy would ever count as on the field.
    cameraComp = GetEngine().CreateObject("Main Camera", GetObject())->AddComponent<engine::render::CameraComponent>();
    cameraComp->isMain = true;
  }
  // Gives the calculation below something to write to when no camera component could be had, so
  // m_CameraSize and m_CameraPos are still set.
  engine::render::OrthoCamera fallback;
  engine::render::OrthoCamera& camera = cameraComp != nullptr ? cameraComp->camera : fallback;
  if (UIMng* ui = POPUP()) {
    const std::array<float, 4> r = ui->GetCameraRect();
    camera.rect = engine::render::Rect{r[0], r[1], r[2], r[3]};
  }
  // The width formula divides by the aspect, so an aspect of 0 or less is replaced by 1.
  const float aspect = camera.Aspect() > 0.0f ? camera.Aspect() : 1.0f;
  float size = orthographicSize;
  if (cameraSizeMode == CameraSizeMode::SIZE) {
    const float byHeight = orthographicSize;
    const float byWidth = orthographicSize / aspect;
    switch (cameraStretchMode) {
      case CameraStretchMode::HEIGHT: size = byHeight; break;
      case CameraStretchMode::WIDTH: size = byWidth; break;
      // The larger size wins, so neither direction is cut off. With orthographicSize 10 and an
      // aspect of 0.5 the width asks for 10 / 0.5 = 20, and 20 is used.
      default: size = std::max(byHeight, byWidth); break;
    }
  } else {
    // At least one pixel is assumed in each direction, as both values are divisors below.
    const float pixelH = std::max(1.0f, camera.PixelHeight());
    const float pixelW = std::max(1.0f, camera.PixelWidth());
    // The pixel height cancels out, leaving 0.005 times the canvas height: with no blank, 1920 *
    // 0.005 = 9.6 on every screen.
    const float byHeight = pixelH * 0.005f * ((BASE_SCREEN_HEIGHT + CameraBlank.Height) / pixelH);
    // The width does depend on the screen's shape. A view of 1080 x 2400 with no blank gives 2400
    // * 0.005 * 1080 / 1080 = 12, more than the 9.6 by height, so the default mode takes 12 and
    // the full canvas width stays visible.
    const float byWidth = pixelH * 0.005f * ((BASE_SCREEN_WIDTH + CameraBlank.Width) / pixelW);
    switch (cameraStretchMode) {
      case CameraStretchMode::HEIGHT: size = byHeight; break;
      case CameraStretchMode::WIDTH: size = byWidth; break;
      default: size = std::max(byHeight, byWidth); break;
    }
  }
  camera.orthographicSize = size;
  // The orthographic size is half the view's height, so a centre at -size puts the top edge of the
  // view at y = 0, and +size puts the bottom edge there. The gap is added afterwards, and other
  // modes stay centred on 0.
  float anchor = 0.0f;
  if (cameraInitPos.Mode == CameraPositionMode::TOP) anchor = -size;
  else if (cameraInitPos.Mode == CameraPositionMode::BOTTOM) anchor = size;
  const engine::Vec3 pos{cameraInitPos.Gap.x, anchor + cameraInitPos.Gap.y, cameraInitPos.Gap.z - 9.0f};
  if (cameraComp != nullptr && cameraComp->GetObject() != nullptr) cameraComp->GetObject()->SetPosition(pos);
  camera.position = pos;
  m_CameraSize = size;
  m_CameraPos = pos;
}

void BattleBaseMng::OnScreenChanged() {
  // The camera goes first because the map's play area follows from its view.
  Init_MainCameraPosition();
  if (Map != nullptr) battle_field::ResetScreen(Map);
}

void BattleBaseMng::EnsureAnimationLibrary() {
  // Skeletons and animators of the field's objects load from the one library of the engine;
  // the battle brings one when the game has none yet.
  engine::Engine& engine = GetEngine();
  if (engine::anim::AnimationLibrary::Find(engine) != nullptr) return;
  MainMng* main = MAIN();
  engine::Assets* assets = main != nullptr ? main->GetContext().assets : nullptr;
  if (assets == nullptr) return;
  auto* library = engine.CreateObject("AnimationLibrary", GetObject())->AddComponent<engine::anim::AnimationLibrary>();
  // The library keeps the raw assets pointer for later loads, so the assets have to outlive it.
  library->SetSource([assets](std::string_view path) { return assets->LoadText(path); });
}

void BattleBaseMng::LoadMap() {
  // Runs before the map is made, since the field's objects look for the animation library when
  // they load.
  EnsureAnimationLibrary();
  if (Map != nullptr) {
    battle_field::DestroyMap(Map);
    Map = nullptr;
  }
  const BattleInfo* info = BATTLEINFO();
  const int mapNo = info != nullptr && info->TStage != nullptr ? info->TStage->Map : 0;
  Map = battle_field::LoadMap(*this, mapNo);
  // On failure Map stays null and InitMap is skipped. A missing BattleInfo or stage record is no
  // failure by itself; it asks for map 0.
  if (Map == nullptr) {
    engine::Log::Warn("[Battle] map {} could not be made", mapNo);
    return;
  }
  battle_field::InitMap(Map);
}

// ---------------------------------------------------------------------------------------------------
// Statistics, cards, options
// ---------------------------------------------------------------------------------------------------

StatMng_Player* BattleBaseMng::GetPlayerStat(int pos) {
  auto it = PlayerStat.find(pos);
  if (it == PlayerStat.end()) {
    it = PlayerStat.emplace(pos, std::make_unique<StatMng_Player>(pos, TDATA())).first;
    it->second->SetShowCalcLog(false);
  }
  return it->second.get();
}

StatMng_Enemy* BattleBaseMng::GetEnemyStat(int idx) {
  auto it = EnemyStat.find(idx);
  if (it != EnemyStat.end()) return it->second.get();
  const ToolData* td = TDATA();
  auto stat = std::make_unique<StatMng_Enemy>(idx, td);
  stat->SetShowCalcLog(false);
  // The tables are read once, when the entry is made; later calls for the same enemy return the
  // same object.
  if (td != nullptr) stat->Load(*td);
  return EnemyStat.emplace(idx, std::move(stat)).first->second.get();
}

// Drops the players' statistics only. Pointers from GetPlayerStat must not be kept across this
// call, while the enemies' statistics remain.
void BattleBaseMng::StatInit() { PlayerStat.clear(); }

void BattleBaseMng::SelectCard(int player, int idx, bool IsRankCard) {
  StatMng_Player* stat = GetPlayerStat(player);
  const ToolData* td = TDATA();
  const TCardInfoData* card = td != nullptr ? td->Get_TCardInfo(idx) : nullptr;
  if (card == nullptr) {
    engine::Log::Warn("[Battle] card {} is not in the tables", idx);
    return;
  }
  // The card's options are applied before the bunker calls, so the recovery works with statistics
  // that already include this card.
  SelectCard(stat, *card, IsRankCard);
  stat->AddSelectCardCnt();
  BattleObjBase* bunker = battle_field::GetBunker(Map, player);
  battle_field::BunkerRecoverOnSelect(bunker, stat);
  battle_field::BunkerOnSelectCard(bunker, *card);
  if (card->Type != ECardType::ActiveSkill) {
    if (BattleInfo* info = BATTLEINFO()) info->MissionCheck.SetSelectCard(idx);
  }
}

// The path for a card brought by another card's Use_Card option. It applies the options but leaves
// out the selection count, the bunker's reaction and the mission check of a player's own pick.
void BattleBaseMng::SelectCard(StatMng_Player* stat, int idx, bool IsRankCard) {
  const ToolData* td = TDATA();
  const TCardInfoData* card = td != nullptr ? td->Get_TCardInfo(idx) : nullptr;
  if (stat == nullptr || card == nullptr) return;
  SelectCard(stat, *card, IsRankCard);
}

void BattleBaseMng::SelectCard(StatMng_Player* stat, const TCardInfoData& tCard, bool IsRankCard) {
  if (stat == nullptr) return;
  // The count includes the pick being made, although SetCardCnt records it only further down.
  // After two earlier picks this is 3, and recording first would make it one too high.
  const int pickcnt = stat->GetCardCnt(tCard) + 1;
  for (const OptionInfo& op : tCard.Options) {
    SetOp(stat, op.Unit, op.Atk, op.Type, CardOption::GetStackValue(op, pickcnt));
  }
  // A second pass, so every option is in the statistics before a cool time is changed.
  for (const OptionInfo& op : tCard.Options) SetCardCoolTime(stat, op, pickcnt);
  stat->SetCardCnt(tCard);
  const ToolData* td = TDATA();
  const bool bringsHero = td != nullptr && CardRules::IsActiveCard(*td, tCard) > 0;
  // A rank card also levels up its owner on the field: the bunker for unit 0, otherwise the hero.
  // Cards that bring a hero are left out.
  if (IsRankCard && !bringsHero) {
    // A rank card whose hero is not on the field changes nothing (only start cards of the
    // test content can name one).
    if (tCard.Unit == 0) {
      battle_field::BunkerLevelUp(battle_field::GetBunker(Map, stat->GetPos()));
    } else if (BattleObjBase* unit = battle_field::FindUnit(Map, stat->GetPos(), tCard.Unit)) {
      battle_field::UnitLevelUp(unit);
      PlayUnitCardEff(unit, false);
    }
  }
}

void BattleBaseMng::SetOp(int player, const OptionInfo& op) { SetOp(GetPlayerStat(player), op); }

void BattleBaseMng::SetOp(StatMng_Player* stat, const OptionInfo& op) { SetOp(stat, op.Unit, op.Atk, op.Type, op.Value); }

// Options that act at once have their own case; for several of them val carries an index or a
// count and is made whole first.
void BattleBaseMng::SetOp(StatMng_Player* stat, int unit, int atk, EOptionType op, float val) {
  if (stat == nullptr) return;
  const int type = static_cast<int>(op);
  switch (op) {
    case EOptionType::Value: return;
    case EOptionType::Active: ActiveCard(stat, Whole(val)); return;
    case EOptionType::Use_Card: SelectCard(stat, Whole(val), false); return;
    case EOptionType::Use_Sub: stat->SetOption(unit, atk, op, val); return;
    case EOptionType::CardReset: stat->SetCardResetCnt(Whole(val)); return;
    case EOptionType::StartSelectCard: stat->SetStartSelectCard(unit, Whole(val)); return;
    case EOptionType::RankUPCard_Prob: stat->SetRankUPCardProbTimes(val); return;
    default: break;
  }
  // Types under 100 that have no case above are dropped without a message, so a new one needs its
  // own case.
  if (type >= 100) stat->SetOption(unit, atk, op, val);
}

void BattleBaseMng::UseChipOp(int player, int opidx) { UseChipOp(GetPlayerStat(player), opidx); }

void BattleBaseMng::UseChipOp(StatMng_Player* stat, int opidx) {
  const ToolData* td = TDATA();
  const TItemOptionInfoData* record = td != nullptr ? td->GetItemOptionInfo(opidx) : nullptr;
  if (stat == nullptr || record == nullptr) return;
  stat->SetItemOP(opidx);
  // Chip options are applied with their plain value, without the stack calculation that cards use.
  for (const OptionInfo& op : record->Options) SetOp(stat, op);
}

void BattleBaseMng::ActiveCard(StatMng_Player* stat, int idx) {
  if (stat != nullptr) ActiveCard(stat->GetPos(), idx);
}

void BattleBaseMng::PlayUnitCardEff(BattleObjBase* unit, bool isNew) {
  if (unit == nullptr) return;
  battle_field::PlayAppear(Map, unit, UNIT_CARD_EFF_TIME, isNew, UNIT_APPEAR_START_ALPHA, UNIT_APPEAR_FADE_TIME);
}

void BattleBaseMng::SetCardCoolTime(StatMng_Player* stat, const OptionInfo& op, int pickcnt) {
  if (stat == nullptr) return;
  if (op.Type != EOptionType::CoolTime_Per && op.Type != EOptionType::CoolTime_Mul_Per) return;
  // An option meant for one attack is left to the statistics; only those for the whole unit change
  // the cool time here.
  if (op.Atk > 0) return;
  // A ratio below zero is raised to 0, so a cool time is never multiplied by a negative factor.
  const float factor = std::max(CardOption::GetStackRatio(op, pickcnt), 0.0f);
  if (op.Unit == 0) {
    battle_field::BunkerMulCoolTime(battle_field::GetBunker(Map, stat->GetPos()), factor);
  } else if (BattleObjBase* unit = battle_field::FindUnit(Map, stat->GetPos(), op.Unit)) {
    battle_field::UnitMulCoolTime(unit, factor);
  }
}

std::pair<int, int> BattleBaseMng::GetUnitRank(int playerpos, int unit) const {
  // Unit 0 stands for the bunker, as it does in the card options.
  if (unit == 0) return battle_field::Rank(battle_field::GetBunker(Map, playerpos));
  return battle_field::Rank(battle_field::FindUnit(Map, playerpos, unit));
}
