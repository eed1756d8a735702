#pragma once
// A small battlefield for hero scenarios: the real map with its pools and queries, the real hero,
// enemy and effect templates and skeletons from content/, table texts held in memory, a stand-in
// bunker, a recording battle-screen slot, and a frame loop with a fixed step and seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/tables/table_fixture.h"
#include "battle/enemies/enemy_battle_hooks.h"
#include "battle/effects/o_eff.h"
#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "battle/units/o_unit.h"
#include "battle/units/o_unit_battle_hooks.h"
#include "battle/values/stat_mng.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"

namespace hero_test {

/// The bunker of the scenarios: a body of 2 × 2 at the origin.
class HeroTestBunker : public BattleObjBase {
  BUNKER_COMPONENT(HeroTestBunker)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
};

/// The hero's slot in the battle screen, recording what it is shown.
class RecordingSlot : public UnitSlotView {
public:
  OUnit* unit = nullptr;
  float gauge = -1.0f;
  float activeGauge = -1.0f;
  int activeState = -1;
  std::vector<int> activeStates;  ///< every mark change, in order
  void SetData(OUnit* u) override { unit = u; }
  void SetGauge(float amount) override { gauge = amount; }
  void SetActiveGauge(float amount) override { activeGauge = amount; }
  void SetActiveSkillState(int mode) override {
    activeState = mode;
    activeStates.push_back(mode);
  }
};

/// The battlefield.
class HeroField {
public:
  static constexpr float kDt = 1.0f / 60.0f;

  /// Tables by path ("Datas/EnemyInfo"); the element chart is the shipped one unless given.
  explicit HeroField(std::map<std::string, std::string> tables, std::uint64_t seed = 7);
  ~HeroField();

  /// Loads hero `idx` in the next slot, binds the recording slot and starts it.
  OUnit* AddHero(int idx);
  /// Loads an enemy of `kind` at `at`, starts it and lets it take its first step (so it takes hits).
  OEnemy* Spawn(int kind, engine::Vec3 at);
  /// Runs frames with the fixed step.
  void Step(int frames = 1);
  /// Runs frames until done() holds or maxFrames passed; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  float Now() const { return m_Run; }

  engine::Engine engine;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::Templates> templates;
  std::unique_ptr<ToolData> td;
  engine::Random random;
  std::unique_ptr<StatMng_Player> stat;
  OMap* map = nullptr;
  EnemyBattleHooks* enemyHooks = nullptr;
  UnitBattleHooks* unitHooks = nullptr;
  HeroTestBunker* bunker = nullptr;
  RecordingSlot slot;
  std::vector<int> pickedCards;  ///< cards the heroes asked to pick
  TStageInfoData::EnemyRoundOP round;

private:
  std::filesystem::path m_DataDir;
  float m_Run = 0.0f;
};

/// Hand-workable stats for hero `unit`: power 100 and an area multiplier of 1 on the main attack,
/// one weapon per volley at speed 30, fields of diameter 2 living 1 s and striking every 0.3 s,
/// cool time 1 s. Critical hits stay as they are: each scenario says where it turns them off.
void SetPlainStats(StatMng_Player& s, int unit);

/// Lines of a shipped table file.
std::string ShippedLines(const std::string& name);

/// The effects of that name playing now (as T).
template <typename T = OEff>
std::vector<T*> LiveEffects(HeroField& f, EEffName name) {
  std::vector<T*> out;
  for (T* e : f.engine.FindObjectsOfType<T>()) {
    if (e->IsPlay && e->EffName == name) out.push_back(e);
  }
  return out;
}

}  // namespace hero_test
