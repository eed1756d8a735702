#pragma once
// One active buff of a battle object (knock-back, slow, stop, fire ...). An object keeps at most
// one record per kind; re-applying a kind changes that record in place.
#include <any>
#include <functional>
#include <vector>

#include "tables/table_enums_battle.h"
#include "engine/core/ref.h"

class BattleObjBase;

/// An active buff. The owner's step ticks it (UpdateTime) and removes it once IsEnd.
struct BuffInfo {
  /// Called at each tick with the owner and the buff.
  using TicCallback = std::function<void(BattleObjBase*, BuffInfo*)>;

  int UnitNo = -1;          ///< hero number of the attacker that applied or last refreshed it
  bool UseTimer = false;    ///< the buff runs out; false keeps it until removed
  EBuffType Type = EBuffType::None;
  float Time = 0.0f;        ///< seconds left
  float Tic = 0.0f;         ///< tick period in seconds; 0: no ticks
  float TicCheck = 0.0f;    ///< the Time at which the next tick falls
  float Value = 0.0f;       ///< strength; its meaning depends on the kind
  float Stack = 1.0f;       ///< stacked applications
  /// Per-kind data. NuckBack: [Vec3 velocity, float elapsed, Vec3 start position];
  /// Fire: [float valuebase, float Value[1], float Value[2]].
  std::vector<std::any> Args;
  TicCallback TicCall;
  /// The effect shown while the buff lasts (the stop mark); removed with the buff.
  engine::Ref<BattleObjBase> Eff;

  /// Timed and out of time (below the smallest positive float).
  bool IsEnd() const;
  /// Counts dt off the time; true when a tick is due (at most one per call).
  bool UpdateTime(float deltatime);
};
