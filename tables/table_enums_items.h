/*
 * Defines the numbers for grades, items, rewards, reward display, skins and equipment, and gives
 * each enumeration an EnumNames specialization with the matching texts. Values enter the program
 * by name through these tables or as plain numbers, as the wave rewards do when they cast a
 * decoded number back to ERewardType. Both routes have to agree, so an enumerator and its entry
 * are changed together. Several enumerations share names but not numbers, which makes the type of
 * a value as important as the value.
 */
#pragma once
// Item, reward, skin and equipment kinds of the data tables.
// Their numbers are stored in table files and sent to the server, so they never change; each
// has a name table for reading table cells by name.
#include <cstdint>

#include "user/util/enum_names.h"

/// Grade of items, skins and equipment; END is the count.
enum class EGrade : int32_t {
  // Grades run from 0 without gaps, which is what makes END equal to their count and lets a grade
  // index an array of END elements.
  Normal = 0,
  Uncommon = 1,
  Rare = 2,
  Epic = 3,
  Legend = 4,
  Mystic = 5,
  Transcend = 6,
  END = 7,
};

/// Kind of an item.
enum class EItemType : int32_t {
  // Zero is a real kind here, so a zeroed EItemType reads as Etc and not as missing.
  Etc = 0,
  // Kinds and item indices differ for the same name: Coin is 1 here and 2 in EItemIdx, Exp is 5
  // here and 1 there. Casting between the two picks another item.
  Coin = 1,
  FreeCash = 2,
  Cash = 3,
  Energy = 4,
  Exp = 5,
  Gacha = 6,
  Random = 7,
  UnitUP = 8,
  SkinUP = 9,
  EquipUP = 10,
  Equip = 11,
  Chip = 12,
  GachaKey = 13,
  Profile = 14,
  ADs_Remove = 15,
  GameSpeed = 16,
  GameSpeedx3 = 17,
  EnergyMax = 18,
  AutoReward = 19,
  AutoRewardTime = 20,
  InfinityPatrol = 21,
  DailyGift = 22,
  EventItem = 23,
  ShieldUP = 24,
  Select = 25,
  END = 26,
};

/// Item indices with a fixed meaning.
enum class EItemIdx : int32_t {
  // Only some indices have a name; 11 and 12, for example, have none. The fixed int32_t base lets
  // the type hold such a number after a cast, so a switch over it needs a default.
  None = 0,
  Exp = 1,
  Coin = 2,
  FreeCash = 3,
  Cash = 4,
  Energy = 5,
  GachaKey_Normal = 6,
  GachaKey_Premium = 7,
  RandomKit = 8,
  RandomData = 9,
  ChipOptionChange = 10,
  ADs_Remove = 13,
  GameSpeed2x = 14,
  GameSpeed3x = 15,
  GoldPackage_Daily = 19,
  InfinityPatrol = 20,
  SilverPackage_Daily = 23,
  BaseKit = 1000,
  Equip_Shard = 2010,
  Equip_PromoteStone = 2011,
  // The three plates follow the order of EGrade from Uncommon to Epic: 4000, 4001 and 4002 stand
  // beside grades 1, 2 and 3.
  Plate_Uncommon = 4000,
  Plate_Rare = 4001,
  Plate_Epic = 4002,
  Random_Chip_Chest = 8100,
};

/// Item option set numbers; None marks no set.
enum class EItemOPIdx : int32_t {
  // None is -1 and not 0, so 0 stays usable as a set number and a zeroed value does not mean "no
  // set". Other set numbers are held by casting, as they have no enumerator.
  None = -1,
};

/// Kind of a reward.
enum class ERewardType : int32_t {
  // Wave rewards write this number into their JSON text and cast it back without a range check, so
  // a Gacha reward travels as 3 and an unknown number would pass through unchanged.
  None = 0,
  Item = 1,
  Shop = 2,
  Gacha = 3,
  Random = 4,
  Package = 5,
  Option = 6,
  END = 7,
};

/// How a reward with a change is shown: Change shows what it turned into.
enum class EViewChangeMode : int32_t {
  None = 0,
  Change = 1,
  Action = 2,
  IconClick = 3,
};

/// Skin kind.
enum class ESkinType : int32_t {
  // Zero is the bunker skin, so a zeroed ESkinType cannot stand for "no skin".
  Bunker = 0,
  Cannon = 1,
  Unit = 2,
};

/// Special effect kind of equipment.
enum class EEquipEffectType : int32_t {
  None = 0,
  Element_Two_Dmg = 1,
  Stage_Dmg = 2,
  Lv18_CoolDown = 3,
  Def_Element = 4,
  Def_Grade = 5,
  Def_AtkType = 6,
  Option_Mul = 7,
  LowHp_Heal = 8,
  Card_Extra = 9,
  Start_Shield = 10,
  Stage_Exp = 11,
  TopRank_CoolDown = 12,
};

/// Equipment slot.
enum class EEquipType : int32_t {
  // Slots start at 1. End is therefore 7 although there are six slots, and an array of End
  // elements indexed by slot leaves element 0 for None.
  None = 0,
  Shield = 1,
  Radar = 2,
  Mount = 3,
  Weapon = 4,
  Core = 5,
  Booster = 6,
  End = 7,
};

template <>
struct EnumNames<EGrade> {
  // END is listed as well, so a cell can yield 7, which is one past the last element of an array
  // sized by END.
  static constexpr EnumEntry<EGrade> entries[] = {
      {EGrade::Normal, "Normal"},
      {EGrade::Uncommon, "Uncommon"},
      {EGrade::Rare, "Rare"},
      {EGrade::Epic, "Epic"},
      {EGrade::Legend, "Legend"},
      {EGrade::Mystic, "Mystic"},
      {EGrade::Transcend, "Transcend"},
      {EGrade::END, "END"},
  };
};

template <>
struct EnumNames<EItemType> {
  // GameSpeed and GameSpeedx3 are separate kinds, while the matching indices in EItemIdx are
  // spelled GameSpeed2x and GameSpeed3x; the texts of the two tables are not interchangeable.
  static constexpr EnumEntry<EItemType> entries[] = {
      {EItemType::Etc, "Etc"},
      {EItemType::Coin, "Coin"},
      {EItemType::FreeCash, "FreeCash"},
      {EItemType::Cash, "Cash"},
      {EItemType::Energy, "Energy"},
      {EItemType::Exp, "Exp"},
      {EItemType::Gacha, "Gacha"},
      {EItemType::Random, "Random"},
      {EItemType::UnitUP, "UnitUP"},
      {EItemType::SkinUP, "SkinUP"},
      {EItemType::EquipUP, "EquipUP"},
      {EItemType::Equip, "Equip"},
      {EItemType::Chip, "Chip"},
      {EItemType::GachaKey, "GachaKey"},
      {EItemType::Profile, "Profile"},
      {EItemType::ADs_Remove, "ADs_Remove"},
      {EItemType::GameSpeed, "GameSpeed"},
      {EItemType::GameSpeedx3, "GameSpeedx3"},
      {EItemType::EnergyMax, "EnergyMax"},
      {EItemType::AutoReward, "AutoReward"},
      {EItemType::AutoRewardTime, "AutoRewardTime"},
      {EItemType::InfinityPatrol, "InfinityPatrol"},
      {EItemType::DailyGift, "DailyGift"},
      {EItemType::EventItem, "EventItem"},
      {EItemType::ShieldUP, "ShieldUP"},
      {EItemType::Select, "Select"},
      {EItemType::END, "END"},
  };
};

template <>
struct EnumNames<EItemIdx> {
  // Covers the named indices only. An item such as index 11 has no text here and has to be given
  // by number.
  static constexpr EnumEntry<EItemIdx> entries[] = {
      {EItemIdx::None, "None"},
      {EItemIdx::Exp, "Exp"},
      {EItemIdx::Coin, "Coin"},
      {EItemIdx::FreeCash, "FreeCash"},
      {EItemIdx::Cash, "Cash"},
      {EItemIdx::Energy, "Energy"},
      {EItemIdx::GachaKey_Normal, "GachaKey_Normal"},
      {EItemIdx::GachaKey_Premium, "GachaKey_Premium"},
      {EItemIdx::RandomKit, "RandomKit"},
      {EItemIdx::RandomData, "RandomData"},
      {EItemIdx::ChipOptionChange, "ChipOptionChange"},
      {EItemIdx::ADs_Remove, "ADs_Remove"},
      {EItemIdx::GameSpeed2x, "GameSpeed2x"},
      {EItemIdx::GameSpeed3x, "GameSpeed3x"},
      {EItemIdx::GoldPackage_Daily, "GoldPackage_Daily"},
      {EItemIdx::InfinityPatrol, "InfinityPatrol"},
      {EItemIdx::SilverPackage_Daily, "SilverPackage_Daily"},
      {EItemIdx::BaseKit, "BaseKit"},
      {EItemIdx::Equip_Shard, "Equip_Shard"},
      {EItemIdx::Equip_PromoteStone, "Equip_PromoteStone"},
      {EItemIdx::Plate_Uncommon, "Plate_Uncommon"},
      {EItemIdx::Plate_Rare, "Plate_Rare"},
      {EItemIdx::Plate_Epic, "Plate_Epic"},
      {EItemIdx::Random_Chip_Chest, "Random_Chip_Chest"},
  };
};

template <>
struct EnumNames<EItemOPIdx> {
  // The single entry means that None is the one value with a name; a set number such as 5 has
  // none.
  static constexpr EnumEntry<EItemOPIdx> entries[] = {
      {EItemOPIdx::None, "None"},
  };
};

// These names serve cells that spell the kind out. The encoded wave rewards do not use them, as
// they store the number.
template <>
struct EnumNames<ERewardType> {
  static constexpr EnumEntry<ERewardType> entries[] = {
      {ERewardType::None, "None"},
      {ERewardType::Item, "Item"},
      {ERewardType::Shop, "Shop"},
      {ERewardType::Gacha, "Gacha"},
      {ERewardType::Random, "Random"},
      {ERewardType::Package, "Package"},
      {ERewardType::Option, "Option"},
      {ERewardType::END, "END"},
  };
};

template <>
struct EnumNames<EViewChangeMode> {
  static constexpr EnumEntry<EViewChangeMode> entries[] = {
      {EViewChangeMode::None, "None"},
      {EViewChangeMode::Change, "Change"},
      {EViewChangeMode::Action, "Action"},
      {EViewChangeMode::IconClick, "IconClick"},
  };
};

template <>
struct EnumNames<ESkinType> {
  static constexpr EnumEntry<ESkinType> entries[] = {
      {ESkinType::Bunker, "Bunker"},
      {ESkinType::Cannon, "Cannon"},
      {ESkinType::Unit, "Unit"},
  };
};

template <>
struct EnumNames<EEquipEffectType> {
  // An effect is matched by its whole text, including digits and underscores, so Lv18_CoolDown and
  // TopRank_CoolDown stay distinct entries with the numbers 3 and 12.
  static constexpr EnumEntry<EEquipEffectType> entries[] = {
      {EEquipEffectType::None, "None"},
      {EEquipEffectType::Element_Two_Dmg, "Element_Two_Dmg"},
      {EEquipEffectType::Stage_Dmg, "Stage_Dmg"},
      {EEquipEffectType::Lv18_CoolDown, "Lv18_CoolDown"},
      {EEquipEffectType::Def_Element, "Def_Element"},
      {EEquipEffectType::Def_Grade, "Def_Grade"},
      {EEquipEffectType::Def_AtkType, "Def_AtkType"},
      {EEquipEffectType::Option_Mul, "Option_Mul"},
      {EEquipEffectType::LowHp_Heal, "LowHp_Heal"},
      {EEquipEffectType::Card_Extra, "Card_Extra"},
      {EEquipEffectType::Start_Shield, "Start_Shield"},
      {EEquipEffectType::Stage_Exp, "Stage_Exp"},
      {EEquipEffectType::TopRank_CoolDown, "TopRank_CoolDown"},
  };
};

template <>
struct EnumNames<EEquipType> {
  // The texts are the bare slot names. The contents for the same slots carry a prefix, so Shield
  // belongs to this table and Equip_Shield to that of EContentType.
  static constexpr EnumEntry<EEquipType> entries[] = {
      {EEquipType::None, "None"},
      {EEquipType::Shield, "Shield"},
      {EEquipType::Radar, "Radar"},
      {EEquipType::Mount, "Mount"},
      {EEquipType::Weapon, "Weapon"},
      {EEquipType::Core, "Core"},
      {EEquipType::Booster, "Booster"},
      {EEquipType::End, "End"},
  };
};
