#pragma once
// What the stage battle asks of its main battle screen: the level bar, the gauges of the bunker
// and of every spawned enemy, the elite notice and the hero slots. The battle screen implements
// it; a headless battle runs without one.
class OBunker;
class OEnemy;
class OUnit;

class IStageMainUI {
public:
  virtual ~IStageMainUI() = default;
  /// A new battle is loading: every slot and gauge back to empty.
  virtual void InitStage() = 0;
  /// The level bar: experience toward the next level, the requirement, the level.
  virtual void SetLV(int exp, int expMax, int lv) = 0;
  /// The player's bunker, for its life gauge.
  virtual void SetBunkerGauge(OBunker* bunker) = 0;
  /// A freshly spawned enemy, for its life gauge.
  virtual void SetHPGauge(OEnemy* enemy) = 0;
  /// The elite of a wave has arrived.
  virtual void SetShowEliteInfo() = 0;
  /// Whether hero slot `index` (0-based) exists on the screen.
  virtual bool HasUnitSlot(int index) const = 0;
  /// Binds a hero that joined the field to slot `index`.
  virtual void SetUnitSlot(int index, OUnit* unit) = 0;
};
