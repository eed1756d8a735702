#pragma once
// What the objects of the field (heroes, enemies, the bunker, effects, the map) ask of the battle
// they run in, as one small interface: its phase, the target search mode, the stage level, the
// players' and enemy kinds' statistics, cards and options, kills, the notice box, the boss
// warning and the sound manager's effect sounds. Layers: battle/ declares it, core/battle fills it
// (the battle manager owns one), and the field reaches it through the manager locator,
// `ManagerLocator::BATTLEHOST()`, never the manager's own class. Outside a battle (tests, bench)
// the locator gives nothing and each object keeps its own fallback (its hooks, or the values of
// a battle that plays on without a manager).
#include <optional>

#include "tables/table_enums_options.h"

class ConditionFacts;
class OEnemy;
class StatMng_Enemy;
class StatMng_Player;

/// The running battle, as the objects of its field see it.
class BattleHost {
public:
  virtual ~BattleHost() = default;

  // --- phase --------------------------------------------------------------------------------------
  /// The battle is in its play phase (heroes, enemies and the bunker act only then).
  virtual bool IsPlayState() const = 0;
  /// The battle has ended.
  virtual bool IsEnd() const = 0;
  /// Enemies may run their routines now.
  virtual bool IsEnemyPlay() const = 0;
  /// Seconds of the current phase (game time).
  virtual float Runtime() const = 0;
  /// The player's bunker fell: the battle enters its result phase.
  virtual void EnterResult() = 0;

  // --- the battle's choices -----------------------------------------------------------------------
  /// Heroes and chasing effects prefer the highest enemy grade present.
  virtual bool IsGradeSearch() const = 0;
  /// The stage's level, or nothing when the battle plays no stage.
  virtual std::optional<int> StageLV() const = 0;
  /// The battle's answers to content conditions, or nothing when it gives none.
  virtual const ConditionFacts* Facts() const = 0;

  // --- statistics, cards and options --------------------------------------------------------------
  /// The player's statistics (made on first use).
  virtual StatMng_Player* GetPlayerStat(int player) = 0;
  /// The enemy kind's statistics (made from the tables on first use), or nothing.
  virtual const StatMng_Enemy* GetEnemyStat(int idx) = 0;
  /// Applies a card to the player and counts it.
  virtual void SelectCard(int player, int cardIdx, bool rankCard) = 0;
  /// One option into a statistics object, through the battle's option dispatcher.
  virtual void SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) = 0;
  /// An item option record (a chip's or equipment's option set) into a statistics object.
  virtual void UseChipOp(StatMng_Player& stat, int optionIdx) = 0;
  /// A kill that counts, for experience.
  virtual void AddExp(OEnemy* enemy) = 0;

  // --- screens and sound --------------------------------------------------------------------------
  /// The screens leave the battle playing (no stopping popup or message box is open).
  virtual bool IsScreenPlayState() const = 0;
  /// A notice box with a message-box text number.
  virtual void Notice(int msgText) = 0;
  /// The boss warning for a boss entering the field.
  virtual void OpenBossWarning(OEnemy& boss) = 0;
  /// An effect sound by number.
  virtual void PlayEffSound(int snd) = 0;
  /// A looping effect sound by number, muted from the start when `mute`; its channel (> 0), or
  /// -1 when none could be started.
  virtual int PlayEffLoopSound(int snd, bool mute) = 0;
  /// Stops a looping effect sound started by PlayEffLoopSound.
  virtual void StopEffSound(int channel) = 0;
  /// Mutes or unmutes a looping effect sound.
  virtual void SetEffSoundMute(int channel, bool mute) = 0;
};
