/*
 * Runs both benches through the phases of the battle manager base. OnCreate calls Setup, which
 * enters Loading; the bench's own loading routine prepares stats and map and enters Start, which
 * launches the respawn routine and moves on to Play. Respawning hangs on the CheckTime of the
 * entries in Enemys: an enemy's end sets it, and the timer routine counts it down and spawns the
 * entry again. The card bench also applies its cards, chips and options while loading and handles
 * skill buttons during updates.
 */
#include "core/battle/test_battle_mngs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/card_tables.h"
#include "tables/enemy_tables.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "core/battle/battle_field.h"
#include "battle/units/o_unit.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "ui/popup_base.h"

bool BenchEnemyInfo::CheckCoolTime(float time) {
  // Not counting down: the enemy lives, or the entry waits for a first death.
  if (CheckTime < std::numeric_limits<float>::min()) return false;
  // With CheckTime 1.0 and steps of 0.4 the value goes 0.6, 0.2, -0.2, and the third call returns
  // true. The negative rest then fails the test above, so one death gives one respawn until Die
  // sets the time again.
  CheckTime -= time;
  return CheckTime < std::numeric_limits<float>::min();
}

// ---------------------------------------------------------------------------------------------------
// Shared
// ---------------------------------------------------------------------------------------------------

void TestBattleMngBase::Setup(EContentType content) {
  // Tables that are already loaded are kept; the defaults are read just when there are no unit
  // records.
  if (ToolData* td = TDATA(); td != nullptr && td->Get_TUnitInfos().empty()) td->LoadDefaultTables(-1);
  if (BattleInfo* info = BATTLEINFO()) {
    info->Player.push_back(Player);
    info->Content = content;
    if (content == EContentType::Card_Test) info->IsViewDamage = true;
  }
  // Comes last because entering Loading leads to routines that apply cards and options to player
  // 0, who has to be in the battle info by then.
  StateChange(EState::Loading);
}

void TestBattleMngBase::LoadMap() {
  if (Map != nullptr) {
    battle_field::DestroyMap(Map);
    // Cleared before loading, so that nothing reached from the load sees a pointer to the
    // destroyed map.
    Map = nullptr;
  }
  Map = battle_field::LoadMap(*this, MapNo);
  if (Map != nullptr) battle_field::InitMap(Map);
}

void TestBattleMngBase::StartCreateEnemy() { StartBattleRoutine(IE_EnemyCreateTimer()); }

engine::Routine TestBattleMngBase::IE_Proc_Start() {
  StartCreateEnemy();
  StateChange(EState::Play);
  co_return;
}

engine::Routine TestBattleMngBase::IE_Proc_Play() {
  GetEngine().GetTime().SetTimeScale(1.0f);
  Runtime = 0.0f;
  if (UseBunkerPlay) battle_field::OnPlay(Map);
  // The loop has no win check or time limit of its own; it runs until the battle leaves play.
  while (IsPlay()) {
    const float delta = GetTime().DeltaTime();
    UpdateMap(delta);
    Runtime += delta;
    co_await WaitEndOfFrame();
  }
}

std::optional<engine::Vec3> TestBattleMngBase::GetStartPosition(const BenchEnemyInfo&) { return std::nullopt; }

void TestBattleMngBase::Spawn(std::size_t entry) {
  const ToolData* td = TDATA();
  const TEnemyInfoData* kind = td != nullptr ? td->Get_TEnemyInfo(Enemys[entry].Idx) : nullptr;
  if (kind == nullptr) return;
  BattleObjBase* enemy = battle_field::SpawnEnemy(Map, *kind, TEnemyRoundOp, GetStartPosition(Enemys[entry]));
  // Counted before the null check, so a spawn that yielded no enemy counts too.
  ++m_Spawned;
  if (enemy == nullptr) {
    // Without a field the enemy "dies" at once, so the respawn still runs on its cool time.
    Enemys[entry].Die();
    return;
  }
  // The callback keeps the entry's index, not a pointer, because Enemys may reallocate during the
  // enemy's life; the bounds check covers a list that has become shorter.
  battle_field::OnEnemyEnd(enemy, [this, entry] {
    if (entry < Enemys.size()) Enemys[entry].Die();
  });
}

engine::Routine TestBattleMngBase::IE_EnemyCreateTimer() {
  const ToolData* td = TDATA();
  // Entries with IsActive off are passed over here and, with CheckTime at its default 0, stay out
  // of the countdown below as well.
  for (std::size_t i = 0; i < Enemys.size(); ++i) {
    if (Enemys[i].IsActive && td != nullptr && td->Get_TEnemyInfo(Enemys[i].Idx) != nullptr) Spawn(i);
  }
  while (true) {
    // Waiting comes before reading the delta, so the frame of the first spawns is not taken off a
    // countdown.
    co_await WaitEndOfFrame();
    const float delta = GetTime().DeltaTime();
    for (std::size_t i = 0; i < Enemys.size(); ++i) {
      // CheckCoolTime stands first in the condition so that the countdown advances whatever the
      // tables hold. An entry whose enemy is unknown runs out once and then stays idle.
      if (Enemys[i].CheckCoolTime(delta) && td != nullptr && td->Get_TEnemyInfo(Enemys[i].Idx) != nullptr) Spawn(i);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Card bench
// ---------------------------------------------------------------------------------------------------

int CardTestMng::UnitLimitFor(const std::vector<int>& heroes) {
  // Six entries including a 0 give 5; {0, 1, 2} gives 2, raised to 4. Several zeros still take off
  // just one.
  int n = static_cast<int>(heroes.size());
  if (std::find(heroes.begin(), heroes.end(), 0) != heroes.end()) --n;
  return std::max(n, 4);
}

void CardTestMng::OnCreate() {
  BattleBaseMng::OnCreate();
  Setup(EContentType::Card_Test);
}

engine::Routine CardTestMng::IE_Proc_Loading() {
  StatInit();
  LoadMap();
  // The limit is set before any card is selected, because ActiveCard turns a hero away once the
  // field has reached it.
  if (!UseAllUnitCard.empty()) battle_field::SetUnitMax(Map, UnitLimitFor(UseAllUnitCard));
  const ToolData* td = TDATA();
  for (int card : StartCards) SelectCard(0, card, true);
  if (td != nullptr) {
    for (int hero : UseAllUnitCard) {
      for (const TCardInfoData* card : td->Get_TCardInfos(hero, false)) {
        if (card != nullptr) SelectCard(0, card->Idx, true);
      }
    }
    for (int chip : UseChips) {
      const TItemInfoData* item = td->Get_TItemInfo(chip);
      // Items of another type are ignored; for a chip, the second entry of Value is the option
      // index handed on.
      if (item != nullptr && item->Type == EItemType::Chip) UseChipOp(0, item->Value[1]);
    }
    // The switch replaces UseItemOPs, it does not add to it.
    if (IsUseAllItemOps) {
      for (const TItemOptionInfoData* op : td->GetItemOptions()) {
        if (op != nullptr) UseChipOp(0, op->Idx);
      }
    } else {
      for (int op : UseItemOPs) UseChipOp(0, op);
    }
  }
  for (const OptionInfo& op : AddOptions) SetOp(0, op);
  // Runs after cards, chips and options, so that units those brought onto the field are covered
  // too.
  for (const auto& [bunker, pos] : battle_field::GetBunkers(Map)) {
    battle_field::BunkerSetStartLV(bunker);
    for (BattleObjBase* unit : battle_field::GetUnitObjs(Map, pos)) battle_field::UnitSetStartLV(unit);
  }
  StateChange(EState::Start);
  co_return;
}

std::optional<engine::Vec3> CardTestMng::GetStartPosition(const BenchEnemyInfo& info) {
  if (Map == nullptr) return std::nullopt;
  // The random flag wins over a StartPos that is set.
  if (info.IsRandomPosition || !info.StartPos) return battle_field::GetRandomPosition(Map);
  return info.StartPos;
}

void CardTestMng::Update() {
  BattleBaseMng::Update();
  if (DebugGUI != nullptr) GUI_Btn(10.0f);
}

CardTestMng::BoxTex CardTestMng::GUI_MakeBoxTex(int width, int height, std::array<float, 4> color) {
  BoxTex tex;
  tex.width = std::max(width, 0);
  tex.height = std::max(height, 0);
  std::array<std::uint8_t, 4> pixel{};
  for (std::size_t i = 0; i < 4; ++i) {
    // Clamping first keeps the value within a byte: 0.5 becomes 127.5 and rounds to 128, and 1.7
    // ends at 255.
    pixel[i] = static_cast<std::uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
  }
  tex.pixels.assign(static_cast<std::size_t>(tex.width) * static_cast<std::size_t>(tex.height), pixel);
  return tex;
}

void CardTestMng::GUI_Btn(float y) {
  if (DebugGUI == nullptr || Map == nullptr) return;
  // The style is built on the first call and kept. Taking front() relies on the 2 by 2 size, since
  // a zero width or height would leave no pixels.
  if (!myButtonStyle) {
    const BoxTex red = GUI_MakeBoxTex(2, 2, {1.0f, 0.0f, 0.0f, 1.0f});
    engine::window::DebugButtons::Style style;
    style.background = red.pixels.front();
    style.fontSize = 15;
    style.bold = true;
    myButtonStyle = style;
  }
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  for (BattleObjBase* obj : battle_field::GetUnitObjs(Map, 0)) {
    auto* unit = dynamic_cast<OUnit*>(obj);
    if (unit == nullptr || !unit->IsReadyActiveSkill()) continue;
    const TUnitInfoData* record = td != nullptr ? td->Get_TUnitInfo(unit->GetUnitIdx()) : nullptr;
    if (record == nullptr || record->ActiveCard <= 0 || record->ActiveSkill.Popup == -1) continue;
    const auto popup = static_cast<PopupName>(record->ActiveSkill.Popup);
    if (ui == nullptr || ui->IS_PopupUI(popup)) continue;
    // Every such hero has the same rectangle, as the bench always had.
    if (!DebugGUI->Button(record->GetName(*td), 10.0f, y + 10.0f, 60.0f, 60.0f, *myButtonStyle)) continue;
    // Must be read before the scale is set to 0, or closing the screen would restore 0.
    const float scale = GetEngine().GetTime().TimeScale();
    SetTimeScale(0.0f);
    // The screen closes in some later frame, when bench or hero may be gone. The scale is restored
    // even if the hero no longer exists.
    engine::Ref<CardTestMng> self(this);
    engine::Ref<OUnit> hero(unit);
    ui->Set_Popup(popup, [self, hero, scale](int result, PopupBase*) {
      if (!self.IsValid()) return;
      self->SetTimeScale(scale);
      if (result == 1 && hero.IsValid()) hero->StartActiveSkill();
    }, {static_cast<BattleObjBase*>(unit)});
    // One screen per call: the buttons share a rectangle, so a second hero could take the same
    // click, read the scale as 0 and later restore that.
    break;
  }
}

void CardTestMng::ActiveCard(int playerpos, int idx) {
  // A full field drops the request silently, before a unit is loaded.
  if (battle_field::UnitCnt(Map, playerpos) >= battle_field::UnitMax(Map)) return;
  BattleObjBase* unit = battle_field::LoadUnit(Map, playerpos, idx);
  if (unit == nullptr) return;
  battle_field::UnitOnPlay(unit);
  PlayUnitCardEff(unit, true);
}

// ---------------------------------------------------------------------------------------------------
// Enemy bench
// ---------------------------------------------------------------------------------------------------

void EnemyTestMng::OnCreate() {
  BattleBaseMng::OnCreate();
  Setup(EContentType::Enemy_Test);
}

engine::Routine EnemyTestMng::IE_Proc_Loading() {
  // Stats and map are all this bench prepares; it reaches Start without waiting a frame.
  StatInit();
  LoadMap();
  StateChange(EState::Start);
  co_return;
}
