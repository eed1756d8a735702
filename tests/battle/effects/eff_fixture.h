#pragma once
// The real battle map ("World/Map/1_Map") on a headless engine for effect tests: the shipped
// effect templates, a main camera whose play area is x and y in [-10, 10], the bunker at the
// origin (its body spans x -2..2, y -0.6..1.8), and stand-in enemies (a circle body on the
// "Object" layer) that record what hit them. Stepping runs the map's frame with a fixed step,
// then the engine's (late update syncs shapes and sorts enemies).
#include <map>
#include <string>
#include <vector>

#include "battle/effects/o_eff.h"
#include "battle/map/map_scene.h"
#include "battle/map/o_map.h"

namespace bunker_test {

/// A stand-in enemy: a live battle object with a round body that counts hits.
class StandInEnemy : public BattleObjBase {
  BUNKER_COMPONENT(StandInEnemy)
public:
  int hits = 0;
};

class EffFixture : public MapScene {
public:
  /// extraTemplates: path -> JSON text laid over the shipped templates (kinds without a shipped
  /// effect of their own).
  explicit EffFixture(std::map<std::string, std::string> extraTemplates = {});

  /// Steps until done holds or maxFrames ran; true when it held.
  template <typename Fn>
  bool StepUntil(Fn done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  /// A live stand-in enemy of body radius r at pos, listed on the map.
  StandInEnemy* AddEnemy(engine::Vec3 pos, float r = 0.5f);
  /// Loads an effect kind from the map's pool and places it.
  OEff* Load(EEffName name, engine::Vec3 pos = {});
  template <typename T>
  T* LoadAs(EEffName name, engine::Vec3 pos = {}) {
    return dynamic_cast<T*>(Load(name, pos));
  }

  BattleObjBase* bunker = nullptr;
};

}  // namespace bunker_test
