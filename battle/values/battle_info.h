#pragma once
// The battle about to start or running: its stage, records and patterns, a snapshot of the
// player's deck, equipment, chips, skins, bunker, shield and heroes taken when the stage is
// chosen (so changes to the player during the fight do not reach it), and the tallies.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "user/util/enum_names.h"

class ToolData;
class TStageInfoData;
class TWavePattenGroup;
class TRewardPattenGroup;
class TItemInfoData;
namespace engine {
class Settings;
}

/// Effect quality of the battle.
enum class EEffQuality : int32_t { Low = 0, Medium = 1, High = 2 };
template <>
struct EnumNames<EEffQuality> {
  static constexpr EnumEntry<EEffQuality> entries[] = {
      {EEffQuality::Low, "Low"}, {EEffQuality::Medium, "Medium"}, {EEffQuality::High, "High"}};
};

/// The player's state a battle is set up from, as plain values: the facts the battle reads of
/// the player, filled from the player's records above the battle (BattleSetupFromUser in
/// core/battle/battle_setup_from_user.h); copies, so the battle never shares them.
struct BattleSetupInput {
  /// A hero as the battle needs it.
  struct Unit {
    int Idx = 0;
    int LV = 0;
    int Rank = 0;
    int Skin = 0;
  };
  /// One equipment slot: the item index and its current (option, value) pairs.
  struct EquipSlot {
    EEquipType Slot = EEquipType::None;
    int ItemIdx = 0;
    std::vector<std::pair<int, int>> Options;
  };
  int64_t UserNo = 0;
  int LV = 0;
  /// Bunker level and skin.
  int BunkerLV = 0;
  int BunkerSkin = 0;
  int ShieldLV = 0;
  std::map<int, int> ShieldSkillLv;
  /// The lobby's headquarters shield content is open: its levels and skills count in battle.
  bool ShieldOpen = false;
  /// Chip indices per chip slot of the deck, in deck order.
  std::vector<std::vector<int>> ChipSlots;
  /// Equipment slots of the deck, in deck order.
  std::vector<EquipSlot> Equip;
  /// Owned skins: skin index -> level.
  std::map<int, int> OwnedSkins;
  std::array<int, 3> UnitSkinSkill{0, 0, 0};
  /// Buffs picked for the horde dungeon.
  std::vector<int> HordeBuffs;
  std::map<int, Unit> Units;
};

/// The battle set-up record; one for the whole game.
class BattleInfo {
public:
  /// Battle-wide (or one player's) tallies.
  struct BattlePlayData {
    std::map<int, int64_t> DMG;
    std::array<int, 3> KillCnt{0, 0, 0};
    int LV = 0;
    int64_t Score = 0;
    bool IsNewRecord = false;
    void Init() { *this = BattlePlayData{}; }
    void AddDmg(int unit, int dmg) { DMG[unit] += dmg; }
    int64_t GetTotalDMG(int unit) const;
  };
  /// Counters checked against missions after the battle.
  struct MissionCheckData {
    std::map<int, int> SelectCard;
    void Init() { SelectCard.clear(); }
    void SetSelectCard(int idx) { ++SelectCard[idx]; }
  };
  /// One player of the battle.
  struct PlayerInfo {
    int LV = 0;
    int BunkerLV = 0;
    int BunkerSkin = 0;
    int ShieldLV = 0;
    std::map<int, int> ShieldSkillLv;
    /// The shield content was open in the lobby when the battle was set up.
    bool ShieldOpen = false;
    std::vector<int> Chips;
    std::map<EEquipType, int> Equip;
    std::map<EEquipType, std::vector<std::pair<int, int>>> EquipOption;
    std::map<int, BattleSetupInput::Unit> Unit;
    std::vector<std::pair<int, int>> Skins;
    std::array<int, 3> UnitSkinSkill{0, 0, 0};
    std::vector<int> Buffs;
    BattlePlayData PlayData;

    /// The hero record; a missing one is created with that number.
    BattleSetupInput::Unit& GetUnit(int idx);
    /// The bunker's level for 0, else the hero's.
    int GetUnitLV(int idx);
    /// The slot's item, or its base item (9000 + 1000 × slot for Radar..Booster, else 10000).
    const TItemInfoData* GetEquipItems(const ToolData& td, EEquipType pos) const;
    /// The item index GetEquipItems looks up.
    int GetEquipItemIdx(EEquipType pos) const;
    /// The slot's options; empty for a slot without equipment.
    std::vector<std::pair<int, int>> GetEquipOptions(EEquipType pos) const;
  };

  static constexpr const char* EFF_QUALITY_KEY = "EffQuality";
  static constexpr const char* REMAIN_GUIDE_TIME = "GUIDE_TIME";
  static constexpr const char* DUNGEON_LV_KEY = "DungeonLV";

  /// Takes the snapshot of the player for a stage.
  void SetData(const ToolData& td, const BattleSetupInput& user, int64_t euid, int stage);
  /// Reads the display settings (settings may be null: defaults) and the stage's records;
  /// false when the stage cannot be played (no stage, no wave pattern or an empty one).
  bool Load(ToolData& td, const engine::Settings* settings);
  /// Counts one play of the content, then moves the game into the stage.
  void Start(const std::function<void(EContentType)>& countPlay, const std::function<void()>& toStage) const;
  /// Sets the effect quality and stores it under "{user}_EffQuality", saved at once.
  void SetEffQuality(EEffQuality quality, engine::Settings* settings);

  std::string StageKey;
  int StageIdx = 0;
  int WavePatten = -1;
  int RewardPatten = -1;
  std::vector<PlayerInfo> Player;
  MissionCheckData MissionCheck;
  EContentType Content = EContentType::None;
  int64_t EUID = 0;
  const TStageInfoData* TStage = nullptr;
  std::shared_ptr<const TWavePattenGroup> TWaveGroup;
  std::shared_ptr<const TRewardPattenGroup> TRewardGroup;
  bool IsViewDamage = true;
  EEffQuality EffQuality = EEffQuality::High;
  std::vector<int> StartCards;
  BattlePlayData PlayData;
  int GuideStageIdx = 0;
  int GuideStackCnt = 0;
  int64_t UserNo = 0;
  /// Seed of the battle's random sequence (0: derived from the stage).
  uint64_t Seed = 0;
};
