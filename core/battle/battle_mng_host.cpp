/*
 * Answers a battle's questions and carries out its orders by forwarding them to the battle manager
 * in m_Mng, or to the screen and sound managers. Those two are looked up through ManagerLocator at
 * each call, and when one is absent the call is skipped or gives a default, so a battle can run
 * without screens or sound.
 */
#include "core/battle/battle_mng_host.h"

#include "tables/active_condition.h"
#include "battle/enemies/o_enemy_boss_base.h"
#include "core/battle/battle_base_mng.h"
#include "core/managers/popup_name.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"

bool BattleMngHost::IsPlayState() const { return m_Mng.IsState(BattleBaseMng::EState::Play); }

bool BattleMngHost::IsEnd() const { return m_Mng.IsEnd(); }

bool BattleMngHost::IsEnemyPlay() const { return m_Mng.IsEnemyPlay(); }

float BattleMngHost::Runtime() const { return m_Mng.GetRuntime(); }

void BattleMngHost::EnterResult() { m_Mng.StateChange(BattleBaseMng::EState::Result); }

bool BattleMngHost::IsGradeSearch() const {
  // True for the Grade mode alone; any other search mode gives false.
  return m_Mng.GetSearchMode() == BattleBaseMng::ESearchTargetMode::Grade;
}

std::optional<int> BattleMngHost::StageLV() const { return m_Mng.GetStageLV(); }

// Only a battle manager that also implements ConditionFacts yields facts. For other kinds the cast
// gives null, so callers must check the result.
const ConditionFacts* BattleMngHost::Facts() const { return dynamic_cast<const ConditionFacts*>(&m_Mng); }

StatMng_Player* BattleMngHost::GetPlayerStat(int player) { return m_Mng.GetPlayerStat(player); }

const StatMng_Enemy* BattleMngHost::GetEnemyStat(int idx) { return m_Mng.GetEnemyStat(idx); }

void BattleMngHost::SelectCard(int player, int cardIdx, bool rankCard) { m_Mng.SelectCard(player, cardIdx, rankCard); }

void BattleMngHost::SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) {
  m_Mng.SetOp(&stat, unit, atk, type, value);
}

void BattleMngHost::UseChipOp(StatMng_Player& stat, int optionIdx) { m_Mng.UseChipOp(&stat, optionIdx); }

void BattleMngHost::AddExp(OEnemy* enemy) { m_Mng.AddExp(enemy); }

bool BattleMngHost::IsScreenPlayState() const {
  const UIMng* ui = ManagerLocator::POPUP();
  // Without a screen manager the answer is true, so that a battle without screens is not held up
  // waiting for one.
  return ui == nullptr || ui->IsBattlePlayState();
}

void BattleMngHost::Notice(int msgText) {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, msgText);
}

void BattleMngHost::OpenBossWarning(OEnemy& boss) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr) return;
  // The warning knows a boss of the field by its own kind; an enemy of another kind gets none.
  auto* bossBase = dynamic_cast<OEnemy_BossBase*>(&boss);
  if (bossBase == nullptr) return;
  ui->Set_Popup(PopupName::Battle_Boss, {}, PopupArgs{bossBase});
}

void BattleMngHost::PlayEffSound(int snd) {
  if (SoundMng* sound = ManagerLocator::SND()) sound->PlayEffSound(snd);
}

int BattleMngHost::PlayEffLoopSound(int snd, bool mute) {
  SoundMng* sound = ManagerLocator::SND();
  // The channel comes back as a plain number for StopEffSound and SetEffSoundMute; -1 means there
  // is no sound manager and nothing plays.
  return sound != nullptr ? static_cast<int>(sound->PlayEffLoopSound(snd, false, mute)) : -1;
}

void BattleMngHost::StopEffSound(int channel) {
  // The number is cast straight back to a channel without a range check, so pass one that
  // PlayEffLoopSound returned, not its -1.
  if (SoundMng* sound = ManagerLocator::SND()) sound->StopEffSound(static_cast<SoundMng::SndChannel>(channel));
}

void BattleMngHost::SetEffSoundMute(int channel, bool mute) {
  if (SoundMng* sound = ManagerLocator::SND()) sound->SetEffSoundMute(static_cast<SoundMng::SndChannel>(channel), mute);
}
