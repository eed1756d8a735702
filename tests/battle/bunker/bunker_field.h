#pragma once
// A battlefield for bunker scenarios: the real map template with the real bunker and its effect
// templates from content/, table texts held in memory, a battle snapshot of the player, small
// target enemies that record every hit, the device stand-in, and a frame loop with a fixed step
// and seed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/bunker/o_bunker.h"
#include "battle/map/map_scene.h"
#include "battle/map/o_map.h"
#include "battle/values/battle_info.h"
#include "battle/values/stat_mng.h"
#include "engine/services/device_stand_in.h"

class ToolData;

namespace bunker_scene {

/// One hit a target took.
struct TargetHit {
  float time = 0.0f;
  int atkno = 0;
  float damage = 0.0f;  ///< after the bunker's last step
  bool cri = false;
  BattleObjBase* hitter = nullptr;
};

/// An enemy of a table kind that stands still, takes the bunker's last step on every hit and
/// records it.
class TargetEnemy : public BattleObjBase {
  BUNKER_COMPONENT(TargetEnemy)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
  int kind = 1001;
  float* clock = nullptr;
  std::vector<TargetHit> hits;
  int GetUnitIdx() const override { return kind; }
  bool OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri,
                bool UseHitEff) override;
  bool OnDamage(BattleObjBase* atk, int atkno, float damage, bool isCri, bool UseHitEff) override {
    return OnDamage(atk, nullptr, atkno, damage, isCri, UseHitEff);
  }
  bool OnDamage(BattleObjBase* atk, EElement ele, int atkno, float damage, bool isCri, bool UseHitEff) override {
    (void)ele;
    return OnDamage(atk, nullptr, atkno, damage, isCri, UseHitEff);
  }
  using BattleObjBase::OnDamage;
  /// Hits of one attack number.
  std::vector<TargetHit> HitsOf(int atkno) const;
};

/// The battlefield.
class BunkerField : public MapScene {
public:
  static constexpr float kDt = kFrame;

  /// Tables by path (merged over a small default set); `player` is the battle snapshot.
  BunkerField(std::map<std::string, std::string> tables, BattleInfo::PlayerInfo player, std::uint64_t seed = 11,
              const std::function<void(StatMng_Player&)>& beforeSetup = {});
  ~BunkerField();

  /// A target of `kind` at `at` with `hp` and a circle body of diameter `size`.
  TargetEnemy* Spawn(engine::Vec3 at, float hp = 1e9f, int kind = 1001, float size = 1.0f);
  /// Runs frames of the fixed step.
  void Step(int frames = 1);
  /// Effects of a kind playing now.
  int LiveEffs(EEffName name);

  std::unique_ptr<ToolData> td;
  BattleInfo info;
  std::unique_ptr<StatMng_Player> stat;
  engine::services::DeviceStandIn device;
  OBunker* bunker = nullptr;
  bool playing = true;
  int deaths = 0;
};

/// Default tables: a bunker of 1000 HP, defence 5, power 70, cool time 0.5 s, range 30, bullet
/// speed 30, cannon turning 360 degrees per second; enemy kinds 1001 (normal), 1002 (elite) and
/// 90001 (boss).
std::map<std::string, std::string> DefaultTables();

}  // namespace bunker_scene
