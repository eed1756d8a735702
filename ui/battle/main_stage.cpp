/*
 * Draws the in-battle screen and turns its button touches into calls on the battle host. Data
 * reaches the widgets in two ways: the battle pushes level, slots, boss and elite through the
 * setters, while Update polls the bunker's ratio and the followed boss. m_Host is shared by nearly
 * all of it and is filled on demand by Host(); the Set_ methods read it directly, so something
 * must have called Host() or SetHost first. Button handlers get that from IsPlay, which also drops
 * touches outside play.
 */
#include "ui/battle/main_stage.h"

#include <algorithm>
#include <cmath>

#include "tables/card_tables.h"
#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "battle/units/o_unit.h"
#include "battle/values/battle_info.h"
#include "core/battle/battle_base_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/core/log.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/tutorial/tuto_check.h"

namespace {
constexpr int kUiLevel = 8011;          // "Lv.{0}"
constexpr int kMsgTargetGrade = 53;     // strongest enemies first
constexpr int kMsgTargetNearest = 54;   // nearest enemies first
// Indexed directly by speed grade, so place 0 is a blank filler: grade 2 gives "x1.5". The range
// check in Set_SpeedUI has to match the length of this array.
constexpr const char* kSpeedLabels[] = {"", "x1", "x1.5", "x2", "x3"};
// The tutorial lets through only the touch its step expects; the first argument names the button.
bool TutoLocked(TutoArgs args) {
  // With no tutorial manager, touches count as free.
  TutoCheck* tuto = ManagerLocator::TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::MAIN_Stage, args);
}

}  // namespace

void MAIN_Stage::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // The host must be read before the arguments are moved into the base call below. Empty arguments
  // leave m_Host as it was, and Host() can still find one later.
  if (!aobjValue.empty()) m_Host = BattleScreenHostFrom(aobjValue[0]);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Redraws at once, which also hands the new host to the slots. A null host makes Host() fall back
// to the running battle manager.
void MAIN_Stage::SetHost(std::shared_ptr<BattleScreenHost> host) {
  m_Host = std::move(host);
  SetUI();
}

void MAIN_Stage::SetUI() {
  // No localisation step of the base: every text here comes from the battle.
  Host();
  const ToolData* td = TDATA();
  const BattleInfo* info = BATTLEINFO();
  if (StageName != nullptr && td != nullptr && info != nullptr && info->TStage != nullptr) {
    StageName->SetText(info->TStage->GetName(*td));
  }
  for (Item_MAIN_Battle_ItemSlot* slot : Slots) {
    if (slot != nullptr) slot->SetHost(m_Host);
  }
  Set_SpeedUI();
  Set_TargetModeUI();
  // Stands in when there is no battle info or no player, so that the loop below hides the icons.
  const std::vector<int> empty;
  const std::vector<int>& buffs = info != nullptr && !info->Player.empty() ? info->Player[0].Buffs : empty;
  // Icon i shows buff i of the first player. With five icons and two buffs, icons 2 to 4 are
  // hidden; buffs beyond the last icon are not drawn.
  for (std::size_t i = 0; i < Buffs.size(); ++i) {
    engine::ui::Image* icon = Buffs[i];
    if (icon == nullptr) continue;
    const TBuffOptionInfoData* buff =
        i < buffs.size() && td != nullptr ? td->Get_TBuffOptionInfo(buffs[i]) : nullptr;
    icon->GetObject()->SetActive(buff != nullptr);
    if (buff != nullptr) icon->SetSprite(buff->Icon);
  }
}

// A true result also guarantees that m_Host is set, because Host() fills it. The button handlers
// rely on this when they use m_Host without a check, so IsPlay has to stay their first test.
bool MAIN_Stage::IsPlay() {
  BattleScreenHost* host = Host();
  return host != nullptr && host->IsState(BattleScreenHost::EState::Play);
}

void MAIN_Stage::Init() {
  for (Item_MAIN_Battle_ItemSlot* slot : Slots) {
    if (slot != nullptr) slot->SetData(static_cast<BattleSlotUnit*>(nullptr));
  }
  SetHPGaugeView(nullptr);
  // A close routine still waiting is left alone here; SetShowEliteInfo stops it before it starts
  // the next one.
  if (EliteActive != nullptr) EliteActive->SetActive(false);
}

// Creates the fallback host once and keeps it until SetHost or SetData puts another in its place.
// The result is null when there is neither a host nor a running battle, and the next call tries
// again.
BattleScreenHost* MAIN_Stage::Host() {
  // Opened by the stage battle without arguments: the running battle manager is the host.
  if (m_Host == nullptr) {
    if (BattleBaseMng* mng = BATTLE()) m_Host = std::make_shared<BattleBaseMngHost>(mng);
  }
  return m_Host.get();
}

void MAIN_Stage::SetHPGauge(OEnemy* enemy) {
  BattleScreenHost* host = Host();
  if (enemy == nullptr) {
    SetHPGaugeView(nullptr);
    return;
  }
  // An enemy for which the host has no view leaves the bar as it is; only a null enemy hides it.
  if (BattleEnemyView* view = host != nullptr ? host->EnemyView(enemy) : nullptr) SetHPGaugeView(view);
}

void MAIN_Stage::SetShowEliteInfo() {
  const ToolData* td = TDATA();
  const BattleInfo* info = BATTLEINFO();
  if (td == nullptr || info == nullptr || info->TStage == nullptr) return;
  // Enemies are scanned in table order and the first elite wins. Ids without a record are skipped,
  // and a stage with no elite shows no warning.
  for (const int idx : info->TStage->Enemys) {
    const TEnemyInfoData* e = td->Get_TEnemyInfo(idx);
    if (e != nullptr && e->Grade == EEnemyGrade::Elite) {
      SetShowEliteInfo(e);
      return;
    }
  }
}

void MAIN_Stage::SetUnitSlot(int index, OUnit* unit) {
  Item_MAIN_Battle_ItemSlot* slot = GetUnitSlot(index);
  BattleScreenHost* host = Host();
  if (slot == nullptr) return;
  // Host() above has already filled m_Host where it could, so the slot gets the same host that
  // supplies its unit.
  slot->SetHost(m_Host);
  slot->SetData(host != nullptr ? host->SlotUnit(unit) : static_cast<BattleSlotUnit*>(nullptr));
  // The hero drives its slot's gauges from now on.
  if (unit != nullptr) unit->SetSlotUI(slot);
}

void MAIN_Stage::Update() {
  // Redraws only on death or when health differs from the last value drawn.
  if (m_Boss != nullptr && (m_Boss->IsDie() || m_Boss->HP() != m_BossHP)) {
    BattleEnemyView* boss = m_Boss;
    m_BossHP = boss->HP();
    // Forgotten before the final SetBossHP, which hides the bar, so that no later frame reads a
    // dead boss.
    if (boss->IsDie()) m_Boss = nullptr;
    SetBossHP(boss);
  }
  BattleScreenHost* host = Host();
  if (host == nullptr || Bunker == nullptr) return;
  const float ratio = host->GetBunkerHPRatio(0);
  if (ratio == m_LastBunkerRatio) return;
  Bunker->SetAmount(ratio);
  if (auto* fx = Bunker->GetObject()->GetComponent<Item_Battle_Bunker_HPFx>()) {
    // The hit effect needs a known earlier ratio and a drop: 1.0 to 0.8 plays it, while the first
    // reading (stored ratio still -1) and a rise from 0.8 to 0.9 do not.
    if (m_LastBunkerRatio >= 0.0f && ratio < m_LastBunkerRatio) fx->PlayHit();
    fx->SetHPRate(ratio);
  }
  m_LastBunkerRatio = ratio;
}

void MAIN_Stage::SetLV(int cur, int need, int lv) {
  if (LV == nullptr) return;
  // cur 30 of need 120 fills 0.25, and cur 150 is capped at 1. A need of zero or less shows a full
  // gauge instead of dividing by it.
  const float amount = need > 0 ? static_cast<float>(std::min(cur, need)) / static_cast<float>(need) : 1.0f;
  const ToolData* td = TDATA();
  LV->SetData(amount, td != nullptr ? td->GetString(kUiLevel, {lv}) : std::to_string(lv));
}

// Negative positions also give null, and a valid place may itself hold null, so callers have to
// check the result.
Item_MAIN_Battle_ItemSlot* MAIN_Stage::GetUnitSlot(int pos) const {
  if (pos < 0 || static_cast<std::size_t>(pos) >= Slots.size()) return nullptr;
  return Slots[static_cast<std::size_t>(pos)];
}

void MAIN_Stage::SetHPGaugeView(BattleEnemyView* enemy) {
  if (BossActive == nullptr) return;
  if (enemy == nullptr) {
    BossActive->SetActive(false);
    m_Boss = nullptr;
    return;
  }
  const TEnemyInfoData* record = enemy->TEnemy();
  // Enemies of other grades leave the bar untouched, including one that already follows a boss.
  if (record == nullptr || record->Grade != EEnemyGrade::Boss) return;
  // Followed every frame as well: an enemy that cannot call back still moves the bar.
  m_Boss = enemy;
  // No real health matches -1, so the next Update draws the bar even if the boss has not been hit
  // yet.
  m_BossHP = -1.0f;
  // The enemy keeps the callback and may outlive this screen, so the callback holds a checked
  // reference rather than a bare this.
  engine::Ref<MAIN_Stage> self(this);
  enemy->SetHPUICB([self](BattleEnemyView* e) {
    if (self.IsValid()) self->SetBossHP(e);
  });
}

// Splits health into equal layers, counted from the last one upwards. With 450 of 1000 and 4
// layers, x is 1.8, giving layer 2 filled to 0.8. Zero health gives layer 1 with fill 0; no layers
// or no maximum gives (0, 0).
std::pair<int, float> MAIN_Stage::BossBar(float hp, float maxHp, int layers) {
  int b = 0;
  float f = 0.0f;
  if (layers >= 1 && maxHp > 0.0f) {
    const float x = std::clamp(hp, 0.0f, maxHp) / maxHp * static_cast<float>(layers);
    // The small subtraction keeps rounding noise at a boundary from opening a new layer: x of
    // 2.00003 stays a full layer 2 instead of a nearly empty layer 3.
    b = std::clamp(static_cast<int>(std::ceil(x - 0.0001f)), 1, layers);
    f = std::clamp(x - static_cast<float>(b - 1), 0.0f, 1.0f);
  }
  return {b, f};
}

void MAIN_Stage::SetBossHP(BattleEnemyView* enemy) {
  if (BossActive == nullptr || enemy == nullptr) return;
  if (enemy->IsDie()) {
    BossActive->SetActive(false);
    // Another enemy's callback can arrive here too, and its death must not drop the boss being
    // followed.
    if (m_Boss == enemy) m_Boss = nullptr;
    return;
  }
  // Each layer is drawn over the colour of the one beneath, so one colour is spare: four colours
  // make three layers, and layer 1 uses colour 1 over colour 0. Casting before subtracting turns
  // an empty list into -1, which BossBar answers with layer 0.
  const int layers = static_cast<int>(BossHPColor.size()) - 1;
  const auto [b, f] = BossBar(enemy->HP(), enemy->MaxHP(), layers);
  if (!BossActive->ActiveSelf()) BossActive->SetActive(true);
  const ToolData* td = TDATA();
  if (BossName != nullptr && td != nullptr && enemy->TEnemy() != nullptr) BossName->SetText(enemy->TEnemy()->GetName(*td));
  // With fewer than two colours the layout is broken; the bar still shows its fill.
  if (b >= 1 && static_cast<std::size_t>(b) < BossHPColor.size()) {
    if (BossGaugeBG != nullptr) BossGaugeBG->color = BossHPColor[static_cast<std::size_t>(b - 1)];
    if (BossGauge != nullptr) BossGauge->color = BossHPColor[static_cast<std::size_t>(b)];
  }
  if (BossGauge != nullptr) BossGauge->SetFillAmount(f);
  if (BossHPStep != nullptr) BossHPStep->SetText("x" + std::to_string(b));
}

void MAIN_Stage::SetShowEliteInfo(const TEnemyInfoData* enemy) {
  if (enemy == nullptr || EliteActive == nullptr || EliteActive->ActiveSelf()) return;
  const ToolData* td = TDATA();
  if (EliteIcon != nullptr) EliteIcon->SetSprite(enemy->GetImgPath());
  if (EliteName != nullptr && td != nullptr) EliteName->SetText(enemy->GetName(*td));
  if (EliteDesc != nullptr && td != nullptr) EliteDesc->SetText(td->GetString(enemy->Desc));
  EliteActive->SetActive(true);
  if (SoundMng* snd = SND()) snd->PlayEffSound(BattleSnd::ui_boss_warning);
  // Init can hide the panel while its timer still runs. Left running, that old timer would close
  // this new warning early.
  if (_eliteCloseRoutine != 0) StopRoutine(_eliteCloseRoutine);
  _eliteCloseRoutine = StartRoutine(EliteClose());
}

engine::Routine MAIN_Stage::EliteClose() {
  // Game time: the warning waits while the battle is stopped.
  co_await engine::WaitSeconds{kEliteShowSeconds};
  // Cleared first, so that nobody later tries to stop a routine that has already ended.
  _eliteCloseRoutine = 0;
  if (EliteActive != nullptr) EliteActive->SetActive(false);
}

void MAIN_Stage::Set_SpeedUI() {
  if (m_Host == nullptr) return;
  const int grade = m_Host->GetPlaySpeedGrade();
  if (SpeedIcon != nullptr) {
    // A grade without a picture keeps the current one.
    if (const auto it = SpeedIcons.find(grade); it != SpeedIcons.end()) SpeedIcon->SetSprite(it->second);
  }
  if (SpeedLabel != nullptr && grade >= 1 && grade <= 4) SpeedLabel->SetText(kSpeedLabels[grade]);
}

void MAIN_Stage::Set_TargetModeUI() {
  if (m_Host == nullptr) return;
  const bool off = m_Host->SearchMode() == BattleScreenHost::ESearchTargetMode::None;
  if (TargetModeDim != nullptr) TargetModeDim->SetActive(off);
  if (TargetModeLock != nullptr) TargetModeLock->SetActive(false);
}

void MAIN_Stage::OnClick_Pause() {
  // Play is tested before the tutorial, so touches outside play never reach the tutorial check.
  if (!IsPlay() || TutoLocked({0})) return;
  m_Host->OnPause(true);
}

void MAIN_Stage::OnClick_Speed() {
  if (!IsPlay()) return;
  m_Host->ChangePlaySpeed();
  // The new grade is read back from the host, which alone decides what follows the current speed.
  Set_SpeedUI();
}

void MAIN_Stage::OnClick_TargetMode() {
  if (!IsPlay() || TutoLocked({2})) return;
  m_Host->SetTargetMode();
  Set_TargetModeUI();
  const bool grade = m_Host->SearchMode() == BattleScreenHost::ESearchTargetMode::Grade;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, grade ? kMsgTargetGrade : kMsgTargetNearest);
}

void MAIN_Stage::OnClick_ViewCards() {
  if (!IsPlay() || TutoLocked({3})) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  // Saved before the stop, so that closing the overview returns to the speed in use and not to a
  // fixed one.
  const float before = m_Host->GetTimeScale();
  m_Host->SetTimeScale(0.0f);
  // The callback owns this copy, so it restores the same battle even if the screen has since been
  // closed or given another host.
  std::shared_ptr<BattleScreenHost> host = m_Host;
  PopupBase* overview = ui->Set_Popup(
      PopupName::Battle_SelectCard, [host, before](int, PopupBase*) { host->SetTimeScale(before); },
      {host, host->GetPlayerStat(0)});
  // A missing overview must not leave the battle frozen.
  if (overview == nullptr) host->SetTimeScale(before);
}

void MAIN_Stage::OnClick_ActiveSkill(int slot) {
  // Only the tutorial listens to this touch; the skill itself is the slot's own button.
  if (!IsPlay()) return;
  TutoLocked({4, slot});
}

// The sign is dropped. 0.125 shows as 12.5 and -0.25 as 25, while values from 1 up are taken as
// plain amounts: 1.5 stays 1.5.
double MAIN_Stage::BuffShownValue(float value) {
  const double v = std::fabs(static_cast<double>(value));
  if (v >= 1.0) return v;
  return std::nearbyint(v * 100.0 * 100.0) / 100.0;  // two decimals, halves to even
}

void MAIN_Stage::OnClick_Buff(int pos) {
  if (!IsPlay()) return;
  const BattleInfo* info = BATTLEINFO();
  const ToolData* td = TDATA();
  if (info == nullptr || td == nullptr || info->Player.empty() || pos < 0) return;
  const std::vector<int>& buffs = info->Player[0].Buffs;
  // pos counts in the list SetUI drew the icons from, but the list is read afresh, so a place that
  // no longer holds a buff does nothing.
  if (static_cast<std::size_t>(pos) >= buffs.size()) return;
  const TBuffOptionInfoData* buff = td->Get_TBuffOptionInfo(buffs[static_cast<std::size_t>(pos)]);
  if (buff == nullptr) return;
  // The buff at place p uses its option set p; a place beyond the sets shows no value.
  float value = 0.0f;
  if (static_cast<std::size_t>(pos) < buff->Options.size() && !buff->Options[static_cast<std::size_t>(pos)].empty()) {
    value = buff->Options[static_cast<std::size_t>(pos)][0].Value;
  }
  if (UIMng* ui = POPUP()) {
    ui->Set_MsgBox(PopupName::Msg_DetailDesc, buff->GetName(*td), buff->GetDesc(*td, {BuffShownValue(value)}));
  }
}

void MAIN_Stage::OnClick_Elite() {
  if (!IsPlay()) return;
  // Closing by hand also ends the timer, and the zeroed id tells SetShowEliteInfo that nothing is
  // pending.
  if (_eliteCloseRoutine != 0) {
    StopRoutine(_eliteCloseRoutine);
    _eliteCloseRoutine = 0;
  }
  if (EliteActive != nullptr) EliteActive->SetActive(false);
}
