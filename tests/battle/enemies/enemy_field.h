#pragma once
// A small battlefield for enemy scenarios: the real map with its pools and queries, the real
// enemy templates and skeletons from content/, table texts held in memory, a stand-in bunker that
// records every hit, and a frame loop with a fixed step and seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/tables/table_fixture.h"
#include "battle/enemies/enemy_battle_hooks.h"
#include "battle/enemies/o_enemy.h"
#include "battle/map/map_scene.h"
#include "battle/map/o_map.h"

namespace enemy_test {

/// One hit the bunker took.
struct BunkerHit {
  float time = 0.0f;        ///< battle time of the hit
  float damage = 0.0f;
  BattleObjBase* attacker = nullptr;
  BattleObjBase* hitting = nullptr;  ///< the enemy itself, or its projectile
};

/// The bunker of the scenarios: a body of 2 × 2 at the origin that records hits.
class TestBunker : public BattleObjBase {
  BUNKER_COMPONENT(TestBunker)
public:
  std::vector<BunkerHit> Hits;
  float Now = 0.0f;  ///< battle time, kept by the field
  bool OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri,
                bool UseHitEff) override;
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
};

/// An attacker of a given element (a hero's shot stand-in).
class TestAttacker : public BattleObjBase {
  BUNKER_COMPONENT(TestAttacker)
public:
  EElement Ele = EElement::None;
  EElement GetElement() const override { return Ele; }
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
};

/// The battlefield.
class EnemyField : public MapScene {
public:
  static constexpr float kDt = kFrame;

  /// Tables by path ("Datas/EnemyInfo"); the element chart is the shipped one unless given.
  /// templates: path -> JSON text laid over the shipped templates.
  explicit EnemyField(std::map<std::string, std::string> tables, std::uint64_t seed = 7,
                      std::map<std::string, std::string> templates = {});
  ~EnemyField();

  /// Loads an enemy of `kind` at `at` and starts it.
  OEnemy* Spawn(int kind, engine::Vec3 at);
  /// Runs frames with the fixed step.
  void Step(int frames = 1);
  /// Runs frames until done() holds or maxFrames passed; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  /// Battle time so far.
  float Now() const { return run; }
  /// Enemies on the map now.
  std::vector<OEnemy*> Enemies() const { return map->EnemyList<OEnemy>(); }

  std::unique_ptr<ToolData> td;
  EnemyBattleHooks* hooks = nullptr;
  TestBunker* bunker = nullptr;
  TestAttacker* hero = nullptr;
  std::vector<OEnemy*> kills;  ///< every kill reported for experience, in order
  TStageInfoData::EnemyRoundOP round;
};

/// The shipped element chart's lines.
std::string ElementChartLines();

}  // namespace enemy_test
