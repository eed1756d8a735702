/*
 * Defines the numbers for contents, mission modes, mission types, profile positions and activation
 * conditions, and pairs each enumeration with an EnumNames specialization. The enumeration fixes
 * the stored number and the specialization lists the text belonging to it, so a new value needs a
 * line in both. The enumerations are scoped, which lets the same name carry different numbers:
 * Patrol is 2005 as a content and 16 as a mission type. The stage table uses the contents as map
 * keys and to choose how a stage name is formatted.
 */
#pragma once
// Contents, activation conditions, missions and profile places of the data tables.
// Their numbers are stored in table files and sent to the server, so they never change; each
// has a name table for reading table cells by name.
#include <cstdint>

#include "user/util/enum_names.h"

/// Every content of the game: stage modes, menus, lobby features, equipment slots.
enum class EContentType : int32_t {
  // Test contents are negative, so a std::map keyed by content, like those of the stage table,
  // visits them before None and the real stages.
  Enemy_Test = -4,
  Card_Test = -3,
  Stage_Test = -2,
  // A stage record that has not been read from a row holds this value.
  None = 0,
  Stage_Normal = 1,
  Stage_Elite = 2,
  // The one content whose stage number is split in two for its name, as number / 100 and number %
  // 100.
  Stage_Dungeon_Horde = 3,
  // One past the last stage mode, so the modes are the values above None and below this one. A new
  // mode would need this number or a place outside the run.
  Stage_End = 4,
  // From here on each family starts at its own round thousand, which leaves free numbers between
  // families for later values.
  Card = 1000,
  Menu_Battle = 2000,
  Menu_Unit = 2001,
  Menu_Deck = 2002,
  Menu_Shop = 2003,
  Menu_HQ = 2004,
  Patrol = 2005,
  Dungeon = 2006,
  Config = 2007,
  Mail = 2008,
  Notice = 2009,
  ClearReward = 2010,
  ClearReward_Normal = 2011,
  ClearReward_Elite = 2012,
  DailyMission = 2013,
  Rank = 2014,
  Premium = 2015,
  GoldPackage = 2016,
  SilverPackage = 2017,
  StoryMenu = 2018,
  StepPkg = 2019,
  SeasonPass = 2020,
  StageInfo = 2021,
  GuideMission = 2022,
  LimitPackage = 2023,
  EquipPackage = 2024,
  CashPackage = 2025,
  Event = 2026,
  FirstPay = 2027,
  Profile = 2028,
  // The six slots follow the order of EEquipType but not its numbers: Equip_Shield is 3000 here
  // and Shield is 1 there, so a plain cast does not convert one to the other.
  Equip_Shield = 3000,
  Equip_Radar = 3001,
  Equip_Mount = 3002,
  Equip_Weapon = 3003,
  Equip_Core = 3004,
  Equip_Booster = 3005,
  Bunker_Upgrade = 3006,
  Bunker_Traning = 3007,
  EquipChips = 3008,
  MyItem_Chip = 3009,
  MyItem_Equip = 3010,
  MyItem_Etc = 3011,
  MyItem_Sort = 3012,
  MyItem_Mix = 3013,
  Equip_Upgrade = 3014,
  Equip_Option = 3015,
  Equip_Dismantle = 3016,
  Equip_Ascend = 3017,
  Training_Upgrade = 3018,
  Training_WeaponSkin = 3019,
  Training_BunkerSkin = 3020,
  Unit_Upgrade = 4000,
  Unit_Skin = 4001,
  HQ_Shield_Upgrade = 5000,
  HQ_Shield_Skin = 5001,
  HQ_Dron_Craft = 5002,
  // One past the highest content and not a count, since the numbers have wide gaps. An array of
  // this size would be mostly unused and could not take the negative test contents.
  End = 5003,
};

/// Mission mode.
enum class EMissionMode : int32_t {
  // A zero-initialized mode is None, unlike EMissionType below, where zero is already a real type.
  None = 0,
  Day = 1,
  SevenDay = 2,
  SevenDay_Mileage = 3,
  Guide = 4,
  LuckyDraw = 5,
  LuckyDraw_Mileage = 6,
};

/// What a mission counts.
enum class EMissionType : int32_t {
  // There is no None here: a zeroed EMissionType means Login, so an unset type cannot be told from
  // a login mission by its value.
  Login = 0,
  UseItem = 1,
  Ads = 2,
  Play = 3,
  StoreBuy = 4,
  Select_Card = 5,
  Upgrade_Bunker = 6,
  Upgrade_Unit = 7,
  Play_Time = 8,
  Chip_Mix = 9,
  GetItem = 10,
  LVUP_User = 11,
  Mission_Clear = 12,
  Clear = 13,
  Gacha_Box = 14,
  GetChip = 15,
  Patrol = 16,
  Upgrade_Equip = 17,
  Equip_Option = 18,
  StageClear = 19,
  Equip_Chip = 20,
  Dungeon_Play = 21,
  Kill_Enemy = 22,
};

/// Profile position.
enum class EProfilePos : int32_t {
  None = 0,
  Icon = 1,
  Frame = 2,
};

/// Kind of an activation condition.
enum class EConditionType : int32_t {
  // Lies below None, so a condition kind has to be checked for a negative value before it serves
  // as an array index.
  CommingSoon = -1,
  None = 0,
  Rank = 1,
  ActiveCard = 2,
  UserLV = 3,
  UnitLV = 4,
  StageClear = 5,
  Skin = 6,
  Item = 7,
  DungeonTier = 8,
  // Counts the values from None to DungeonTier, 0 to 8. CommingSoon at -1 is not included.
  End = 9,
};

// The specialization has to be declared before any use that would instantiate the general
// EnumNames for this type, which is why it sits in the same header as the enumeration.
template <>
struct EnumNames<EContentType> {
  // The text is what a cell is matched by, so respelling an entry also means changing the cells
  // that use it. The enumerator can be renamed alone as long as its text stays.
  static constexpr EnumEntry<EContentType> entries[] = {
      {EContentType::Enemy_Test, "Enemy_Test"},
      {EContentType::Card_Test, "Card_Test"},
      {EContentType::Stage_Test, "Stage_Test"},
      {EContentType::None, "None"},
      {EContentType::Stage_Normal, "Stage_Normal"},
      {EContentType::Stage_Elite, "Stage_Elite"},
      {EContentType::Stage_Dungeon_Horde, "Stage_Dungeon_Horde"},
      {EContentType::Stage_End, "Stage_End"},
      {EContentType::Card, "Card"},
      {EContentType::Menu_Battle, "Menu_Battle"},
      {EContentType::Menu_Unit, "Menu_Unit"},
      {EContentType::Menu_Deck, "Menu_Deck"},
      {EContentType::Menu_Shop, "Menu_Shop"},
      {EContentType::Menu_HQ, "Menu_HQ"},
      {EContentType::Patrol, "Patrol"},
      {EContentType::Dungeon, "Dungeon"},
      {EContentType::Config, "Config"},
      {EContentType::Mail, "Mail"},
      {EContentType::Notice, "Notice"},
      {EContentType::ClearReward, "ClearReward"},
      {EContentType::ClearReward_Normal, "ClearReward_Normal"},
      {EContentType::ClearReward_Elite, "ClearReward_Elite"},
      {EContentType::DailyMission, "DailyMission"},
      {EContentType::Rank, "Rank"},
      {EContentType::Premium, "Premium"},
      {EContentType::GoldPackage, "GoldPackage"},
      {EContentType::SilverPackage, "SilverPackage"},
      {EContentType::StoryMenu, "StoryMenu"},
      {EContentType::StepPkg, "StepPkg"},
      {EContentType::SeasonPass, "SeasonPass"},
      {EContentType::StageInfo, "StageInfo"},
      {EContentType::GuideMission, "GuideMission"},
      {EContentType::LimitPackage, "LimitPackage"},
      {EContentType::EquipPackage, "EquipPackage"},
      {EContentType::CashPackage, "CashPackage"},
      {EContentType::Event, "Event"},
      {EContentType::FirstPay, "FirstPay"},
      {EContentType::Profile, "Profile"},
      {EContentType::Equip_Shield, "Equip_Shield"},
      {EContentType::Equip_Radar, "Equip_Radar"},
      {EContentType::Equip_Mount, "Equip_Mount"},
      {EContentType::Equip_Weapon, "Equip_Weapon"},
      {EContentType::Equip_Core, "Equip_Core"},
      {EContentType::Equip_Booster, "Equip_Booster"},
      {EContentType::Bunker_Upgrade, "Bunker_Upgrade"},
      {EContentType::Bunker_Traning, "Bunker_Traning"},
      {EContentType::EquipChips, "EquipChips"},
      {EContentType::MyItem_Chip, "MyItem_Chip"},
      {EContentType::MyItem_Equip, "MyItem_Equip"},
      {EContentType::MyItem_Etc, "MyItem_Etc"},
      {EContentType::MyItem_Sort, "MyItem_Sort"},
      {EContentType::MyItem_Mix, "MyItem_Mix"},
      {EContentType::Equip_Upgrade, "Equip_Upgrade"},
      {EContentType::Equip_Option, "Equip_Option"},
      {EContentType::Equip_Dismantle, "Equip_Dismantle"},
      {EContentType::Equip_Ascend, "Equip_Ascend"},
      {EContentType::Training_Upgrade, "Training_Upgrade"},
      {EContentType::Training_WeaponSkin, "Training_WeaponSkin"},
      {EContentType::Training_BunkerSkin, "Training_BunkerSkin"},
      {EContentType::Unit_Upgrade, "Unit_Upgrade"},
      {EContentType::Unit_Skin, "Unit_Skin"},
      {EContentType::HQ_Shield_Upgrade, "HQ_Shield_Upgrade"},
      {EContentType::HQ_Shield_Skin, "HQ_Shield_Skin"},
      {EContentType::HQ_Dron_Craft, "HQ_Dron_Craft"},
      {EContentType::End, "End"},
  };
};

// A mileage mode has its own entry beside its base mode, so SevenDay gives 2 and SevenDay_Mileage
// gives 3; one does not imply the other.
template <>
struct EnumNames<EMissionMode> {
  static constexpr EnumEntry<EMissionMode> entries[] = {
      {EMissionMode::None, "None"},
      {EMissionMode::Day, "Day"},
      {EMissionMode::SevenDay, "SevenDay"},
      {EMissionMode::SevenDay_Mileage, "SevenDay_Mileage"},
      {EMissionMode::Guide, "Guide"},
      {EMissionMode::LuckyDraw, "LuckyDraw"},
      {EMissionMode::LuckyDraw_Mileage, "LuckyDraw_Mileage"},
  };
};

template <>
struct EnumNames<EMissionType> {
  // Some texts also appear in other tables with other numbers: Equip_Option is 18 here and 3015 as
  // a content. The enumeration asked for decides which one a cell means.
  static constexpr EnumEntry<EMissionType> entries[] = {
      {EMissionType::Login, "Login"},
      {EMissionType::UseItem, "UseItem"},
      {EMissionType::Ads, "Ads"},
      {EMissionType::Play, "Play"},
      {EMissionType::StoreBuy, "StoreBuy"},
      {EMissionType::Select_Card, "Select_Card"},
      {EMissionType::Upgrade_Bunker, "Upgrade_Bunker"},
      {EMissionType::Upgrade_Unit, "Upgrade_Unit"},
      {EMissionType::Play_Time, "Play_Time"},
      {EMissionType::Chip_Mix, "Chip_Mix"},
      {EMissionType::GetItem, "GetItem"},
      {EMissionType::LVUP_User, "LVUP_User"},
      {EMissionType::Mission_Clear, "Mission_Clear"},
      {EMissionType::Clear, "Clear"},
      {EMissionType::Gacha_Box, "Gacha_Box"},
      {EMissionType::GetChip, "GetChip"},
      {EMissionType::Patrol, "Patrol"},
      {EMissionType::Upgrade_Equip, "Upgrade_Equip"},
      {EMissionType::Equip_Option, "Equip_Option"},
      {EMissionType::StageClear, "StageClear"},
      {EMissionType::Equip_Chip, "Equip_Chip"},
      {EMissionType::Dungeon_Play, "Dungeon_Play"},
      {EMissionType::Kill_Enemy, "Kill_Enemy"},
  };
};

template <>
struct EnumNames<EProfilePos> {
  // Icon and Frame are the real positions; None is listed so that a cell can name the absence of
  // one.
  static constexpr EnumEntry<EProfilePos> entries[] = {
      {EProfilePos::None, "None"},
      {EProfilePos::Icon, "Icon"},
      {EProfilePos::Frame, "Frame"},
  };
};

// StageClear is 5 here and 19 in EMissionType, so a number taken from one enumeration must not be
// cast to the other.
template <>
struct EnumNames<EConditionType> {
  // Both special values are listed, so a cell can yield -1 or 9 as well as an ordinary kind.
  static constexpr EnumEntry<EConditionType> entries[] = {
      {EConditionType::CommingSoon, "CommingSoon"},
      {EConditionType::None, "None"},
      {EConditionType::Rank, "Rank"},
      {EConditionType::ActiveCard, "ActiveCard"},
      {EConditionType::UserLV, "UserLV"},
      {EConditionType::UnitLV, "UnitLV"},
      {EConditionType::StageClear, "StageClear"},
      {EConditionType::Skin, "Skin"},
      {EConditionType::Item, "Item"},
      {EConditionType::DungeonTier, "DungeonTier"},
      {EConditionType::End, "End"},
  };
};
