#pragma once
// The two test benches: a bench for hero cards, chips and options against a steady supply of
// enemies, and a bench for enemies alone. Everything they are given comes from values set on
// them before their scene starts; enemies respawn for as long as play lasts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/option_info.h"
#include "tables/stage_tables.h"
#include "battle/values/battle_info.h"
#include "core/battle/battle_base_mng.h"
#include "engine/core/vec.h"
#include "engine/window/debug_buttons.h"

/// One kept enemy of a bench: respawned `CoolTime` seconds after its death.
struct BenchEnemyInfo {
  std::optional<engine::Vec3> StartPos;  ///< card bench only; missing: a random place
  int Idx = 0;                           ///< enemy table index
  bool IsRandomPosition = false;         ///< card bench only
  bool IsActive = true;                  ///< spawned once at the start
  float CoolTime = 1.0f;                 ///< seconds from a death to the respawn
  float CheckTime = 0.0f;                ///< seconds left before the respawn

  /// Counts down; true when the countdown ran out in this call.
  bool CheckCoolTime(float time);
  /// The enemy died: the countdown starts.
  void Die() { CheckTime = CoolTime; }
};

/// Base of both benches: the shared set-up, map, respawn and play loop.
class TestBattleMngBase : public BattleBaseMng {
public:
  std::vector<BenchEnemyInfo> Enemys;
  TStageInfoData::EnemyRoundOP TEnemyRoundOp;
  bool UseBunkerPlay = true;
  BattleInfo::PlayerInfo Player;
  int MapNo = 1;                          ///< "World/Map/{MapNo}_Map"

  /// Starts the respawn routine.
  void StartCreateEnemy();
  /// Enemies spawned so far.
  int GetSpawnCount() const { return m_Spawned; }
  void LoadMap() override;

protected:
  /// Creation: default tables, the test player, the content, then Loading.
  void Setup(EContentType content);
  engine::Routine IE_Proc_Start() override;
  engine::Routine IE_Proc_Play() override;
  engine::Routine IE_EnemyCreateTimer();
  void Spawn(std::size_t entry);
  /// Where an entry's enemy appears (none: the map chooses).
  virtual std::optional<engine::Vec3> GetStartPosition(const BenchEnemyInfo& info);

private:
  int m_Spawned = 0;
};

/// The card bench: heroes, cards, chips and options set up at loading; enemies stand still.
class CardTestMng : public TestBattleMngBase {
  BUNKER_COMPONENT(CardTestMng)
public:
  std::vector<int> StartCards;
  std::vector<OptionInfo> AddOptions;
  std::vector<int> UseAllUnitCard;
  std::vector<int> UseChips;
  bool IsUseAllItemOps = false;
  std::vector<int> UseItemOPs;

  static void DescribeFields(auto& f) { BattleBaseMng::DescribeFields(f); }

  /// The debug buttons the bench draws its skill buttons on, every frame (none: no buttons).
  engine::window::DebugButtons* DebugGUI = nullptr;

  bool IsEnemyPlay() const override { return false; }
  void ActiveCard(int playerpos, int idx) override;
  using BattleBaseMng::ActiveCard;
  /// The hero limit UseAllUnitCard asks for: its entries, less one for a 0 (the bunker), at least 4.
  static int UnitLimitFor(const std::vector<int>& heroes);

  /// A texture of `width` by `height` pixels filled with one RGBA colour (0..1 each).
  struct BoxTex {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 4>> pixels;  ///< rows from the top, left to right
  };
  static BoxTex GUI_MakeBoxTex(int width, int height, std::array<float, 4> color);
  /// The skill buttons at `y`: one 60 by 60 button at (10, y + 10) for every hero of the first
  /// player whose active skill is ready and whose skill screen is not on top; a click sets the
  /// battle's time scale to 0 and opens the hero's skill screen, whose close restores the scale
  /// and, on result 1, starts the skill.
  void GUI_Btn(float y);

protected:
  void OnCreate() override;
  void Update() override;
  engine::Routine IE_Proc_Loading() override;
  std::optional<engine::Vec3> GetStartPosition(const BenchEnemyInfo& info) override;

private:
  std::optional<engine::window::DebugButtons::Style> myButtonStyle;
};

/// The enemy bench: enemies alone, the map choosing their places.
class EnemyTestMng : public TestBattleMngBase {
  BUNKER_COMPONENT(EnemyTestMng)
public:
  static void DescribeFields(auto& f) { BattleBaseMng::DescribeFields(f); }
  bool IsEnemyPlay() const override { return true; }

protected:
  void OnCreate() override;
  engine::Routine IE_Proc_Loading() override;
};
