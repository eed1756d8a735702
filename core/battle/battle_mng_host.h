#pragma once
// The battle manager seen through the field's interface: what heroes, enemies, the bunker,
// effects and the map ask of the battle they run in, answered by the manager that owns this
// host and by the screens and the sound manager of the game around it.
#include "battle/field/battle_host.h"

class BattleBaseMng;

class BattleMngHost final : public BattleHost {
public:
  explicit BattleMngHost(BattleBaseMng& mng) : m_Mng(mng) {}

  bool IsPlayState() const override;
  bool IsEnd() const override;
  bool IsEnemyPlay() const override;
  float Runtime() const override;
  void EnterResult() override;
  bool IsGradeSearch() const override;
  std::optional<int> StageLV() const override;
  const ConditionFacts* Facts() const override;
  StatMng_Player* GetPlayerStat(int player) override;
  const StatMng_Enemy* GetEnemyStat(int idx) override;
  void SelectCard(int player, int cardIdx, bool rankCard) override;
  void SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) override;
  void UseChipOp(StatMng_Player& stat, int optionIdx) override;
  void AddExp(OEnemy* enemy) override;
  bool IsScreenPlayState() const override;
  void Notice(int msgText) override;
  void OpenBossWarning(OEnemy& boss) override;
  void PlayEffSound(int snd) override;
  int PlayEffLoopSound(int snd, bool mute) override;
  void StopEffSound(int channel) override;
  void SetEffSoundMute(int channel, bool mute) override;

private:
  BattleBaseMng& m_Mng;
};
