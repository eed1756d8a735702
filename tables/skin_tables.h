#pragma once
// Skins of the bunker, its cannon and the heroes, and the shield's levels and skills.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/option_info.h"
#include "tables/reward_info.h"
#include "tables/tool_file.h"
#include "user/util/utile_class_text.h"

class ToolData;
class TItemOptionInfoData;

/// One skin ("Datas/SkinInfo").
class TSkinInfoData {
public:
  explicit TSkinInfoData(CSV_Result& csv);
  TSkinInfoData() = default;

  int Idx = 0;
  ESkinType Type = ESkinType::Bunker;
  int Name = 0;
  int Desc = 0;
  /// Hero number of a hero skin; the set of a bunker or cannon skin.
  int Group = 0;
  std::string Costume;
  int MaxLevel = 0;
  std::vector<int> Unit_Options;
  std::vector<int> Options;
  std::vector<int> Set_Options;
  int UpgradeItem = 0;
  EGrade Grade = EGrade::Normal;

  std::string GetName(const ToolData& td) const;
  /// The option sets named in Options that exist, in order.
  std::vector<const TItemOptionInfoData*> GetItemOption_Option(const ToolData& td) const;
  /// The option sets of the skin skill that exist, in order.
  std::vector<const TItemOptionInfoData*> GetItemOption_SkinSkill(const ToolData& td) const;
  /// op.Value x the upgrade row's OptionMul for the skin's grade at level max(rank, 1); the
  /// plain value when the row is missing.
  float GetOptionValue(const ToolData& td, const OptionInfo& op, int rank) const;
  /// The same with OptionMul_Slot.
  float GetSlotOptionValue(const ToolData& td, const OptionInfo& op, int rank) const;
  /// The level-up card the skin skill grants, or 0.
  int GetSkinSkillCard(const ToolData& td) const;
  /// The skin skill's text at a rank: UI 173044 (hero) or 173045 (hero, share) without a card,
  /// 173046 (card) or 173047 (card, hero, share) with one; the share is the set's first option
  /// other than the card, at the rank's slot factor, as a percentage ("0.##").
  std::string GetSkinSkillDesc(const ToolData& td, const TItemOptionInfoData& data, int rank) const;
  /// The text of one option set of the skin at a rank: a hero skin's skill set gives the skin
  /// skill's text; any other set its own text with the element of its first option (hero
  /// skins), the hero of its first option (bunker skins) or nothing (cannon skins).
  std::string GetOptionDesc(const ToolData& td, const TItemOptionInfoData& data, int rank) const;
};

/// Skins by index, kind, set and hero; use flag.
class TSkinInfoTable : public TableFile<TSkinInfoTable> {
public:
  TSkinInfoTable() : TableFile("Datas/SkinInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TSkinInfoData*> DIC_Idx;
  std::map<ESkinType, std::vector<const TSkinInfoData*>> DIC_Type;
  std::map<int, std::map<ESkinType, const TSkinInfoData*>> DIC_CannonAndBunker;
  std::map<int, std::vector<const TSkinInfoData*>> DIC_UnitGruop;
  std::vector<const TSkinInfoData*> AllList;
  std::vector<std::unique_ptr<TSkinInfoData>> m_Store;
};

/// One shield skill ("Datas/ShieldSkill").
class TShieldSkillData {
public:
  explicit TShieldSkillData(CSV_Result& csv);
  TShieldSkillData() = default;

  int Idx = 0;
  int Name = 0;
  int Desc = 0;
  int OpenLV = 0;
  float ValueBase = 0;
  float ValueAdd = 0;
  std::array<float, 4> Values{0, 0, 0, 0};

  /// 0 for a level of 0 or less, else ValueBase + ValueAdd x (level - 1).
  float GetValue(int skillLV) const { return skillLV <= 0 ? 0.0f : ValueBase + ValueAdd * static_cast<float>(skillLV - 1); }
  /// True when the shield level opens the skill.
  bool IsOpen(int shieldLV) const { return shieldLV >= OpenLV; }
  std::string GetName(const ToolData& td) const;
  /// The description with its one placeholder filled with GetValue (no tag processing).
  std::string GetDesc(const ToolData& td, int skillLV) const;
};

/// Shield skills in file order and by opening level.
class TShieldSkillTable : public TableFile<TShieldSkillTable> {
public:
  TShieldSkillTable() : TableFile("Datas/ShieldSkill") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TShieldSkillData*> DIC_Idx;
  std::vector<const TShieldSkillData*> Datas;
  std::vector<const TShieldSkillData*> SortOpenLV;
  std::vector<std::unique_ptr<TShieldSkillData>> m_Store;
};

/// Price of a shield-skill level ("Datas/ShieldSkillUpgrade").
class TShieldSkillUpgradeData {
public:
  /// The item every shield-skill level is paid in (Plate_Rare).
  static constexpr int PRICE_ITEM_IDX = 4001;
  explicit TShieldSkillUpgradeData(CSV_Result& csv);
  TShieldSkillUpgradeData() = default;

  int LV = 0;
  PriceInfo Price;
};

/// Shield-skill levels; first line wins.
class TShieldSkillUpgradeTable : public TableFile<TShieldSkillUpgradeTable> {
public:
  TShieldSkillUpgradeTable() : TableFile("Datas/ShieldSkillUpgrade") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, const TShieldSkillUpgradeData*> DIC_LV;
  int MaxLV = 0;
  std::vector<std::unique_ptr<TShieldSkillUpgradeData>> m_Store;
};

/// Bonus and price of a shield level ("Datas/ShieldUpgrade").
class TShieldUpgradeData {
public:
  explicit TShieldUpgradeData(CSV_Result& csv);
  TShieldUpgradeData() = default;

  int LV = 0;
  EOptionType Type = EOptionType::HP;
  int Value = 0;
  PriceInfo Price;
};

/// Shield levels; first line wins.
class TShieldUpgradeTable : public TableFile<TShieldUpgradeTable> {
public:
  TShieldUpgradeTable() : TableFile("Datas/ShieldUpgrade") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, const TShieldUpgradeData*> DIC_LV;
  int MaxLV = 0;
  std::vector<std::unique_ptr<TShieldUpgradeData>> m_Store;
};
