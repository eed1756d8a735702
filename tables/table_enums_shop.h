/*
 * Declares seven scoped enums over int32_t and, for each, an EnumNames specialization whose
 * entries array pairs every enumerator with its text. Nothing here runs: code elsewhere picks the
 * array by the enum type, so the same text may stand in several arrays without a clash. An enum
 * and its array are two separate lists that have to be edited together. In all seven enums 0 is
 * None, so a value-initialized variable or field starts out as None.
 */
#pragma once
// Prices, shop groups and offers, reset timers and conditional offers of the data tables.
// Their numbers are stored in table files and sent to the server, so they never change; each
// has a name table for reading table cells by name.
#include <cstdint>

#include "user/util/enum_names.h"
#include "user/util/market_type.h"

/// Kind of a price.
enum class EPriceType : int32_t {
  None = 0,
  Item = 1,
  ADs = 2,
  // The jump from 2 to 100 means a value between None and IAP is not necessarily a price type: 3
  // to 99 name nothing, so compare with the enumerators rather than with a range.
  IAP = 100,
};

/// Shop group of an offer.
enum class EShopGroupType : int32_t {
  // The groups run from 0 to 15 without a gap; a new group takes the next free number, because
  // moving an existing one would change what stored numbers mean.
  None = 0,
  Cash = 1,
  Coin = 2,
  Gacha = 3,
  Package = 4,
  DayLimit = 5,
  WeekLimit = 6,
  MonthLimit = 7,
  MemberShip = 8,
  StepPackage = 9,
  Clear_Pkg = 10,
  BaseKit = 11,
  SeasonPass = 12,
  LuckyDraw_Gacha = 13,
  LuckyDraw_Coin = 14,
  LuckyDraw_Exchange = 15,
};

/// Shop offers with a fixed meaning.
enum class EShopIdx : int32_t {
  None = 0,
  // These numbers are sparse: 39 to 44, 51, 52, 64 to 66, then 50000 and 80601. They can't serve
  // as array indexes or be walked by counting up.
  FastPatrol = 39,
  FastPatrol_AD = 40,
  FastPatrol_SilverPakcage = 41,
  Energy_AD = 42,
  Energy_Cash = 43,
  NicknameChange_Cash = 44,
  Stage_Reward_2x_ADs = 51,
  Stage_CardReset_ADs = 52,
  Dungeon_BuffRefresh_ADs = 64,
  Stage_BossCard_ADs = 65,
  Dungeon_BuyCnt_Cash = 66,
  GoldPackage_OneMonth = 50000,
  FirstPay = 80601,
};

/// Kind of a reset timer.
enum class ETimeInitType : int32_t {
  None = 0,
  ServerResetTime = 1,
  BuyTime = 2,
  DayOfWeek = 3,
  DayOfMonth = 4,
};

/// Group of a conditional offer.
enum class EShopCondGroup : int32_t {
  None = 0,
  Limited = 1,
  Equip = 2,
  Refine = 3,
  RefineSpecial = 4,
  Break = 5,
};

/// Track of a conditional offer.
enum class EShopCondTrack : int32_t {
  None = 0,
  // Track and group share three names but not their numbers: Refine is 1 here and 3 in
  // EShopCondGroup. Casting the group's Refine (3) to a track would yield Break, so convert by
  // name or with an explicit switch.
  Refine = 1,
  RefineSpecial = 2,
  Break = 3,
};

/// Condition kind of a conditional offer.
enum class EShopCondType : int32_t {
  None = 0,
  StageFailCount = 1,
  EquipCycle = 2,
  RefineCount = 3,
  ShardOnLogin = 4,
  RefineEquip = 5,
  MaxOptionCount = 6,
  ShardBelow = 7,
  ShardUsedInSession = 8,
  EffectRefine = 9,
  BreakGetGrade = 10,
};

// The specialization has to be visible before EnumNames<EPriceType> is first used, which is why it
// sits in the same header as the enum.
template <>
struct EnumNames<EPriceType> {
  // The array takes its length from the initializers, so an enumerator added above without an
  // entry here still compiles and simply has no name. As a static constexpr member it is
  // implicitly inline, so many source files can include this header.
  static constexpr EnumEntry<EPriceType> entries[] = {
      {EPriceType::None, "None"},
      {EPriceType::Item, "Item"},
      {EPriceType::ADs, "ADs"},
      {EPriceType::IAP, "IAP"},
  };
};

template <>
struct EnumNames<EShopGroupType> {
  static constexpr EnumEntry<EShopGroupType> entries[] = {
      {EShopGroupType::None, "None"},
      {EShopGroupType::Cash, "Cash"},
      {EShopGroupType::Coin, "Coin"},
      {EShopGroupType::Gacha, "Gacha"},
      {EShopGroupType::Package, "Package"},
      {EShopGroupType::DayLimit, "DayLimit"},
      {EShopGroupType::WeekLimit, "WeekLimit"},
      {EShopGroupType::MonthLimit, "MonthLimit"},
      {EShopGroupType::MemberShip, "MemberShip"},
      {EShopGroupType::StepPackage, "StepPackage"},
      {EShopGroupType::Clear_Pkg, "Clear_Pkg"},
      {EShopGroupType::BaseKit, "BaseKit"},
      {EShopGroupType::SeasonPass, "SeasonPass"},
      {EShopGroupType::LuckyDraw_Gacha, "LuckyDraw_Gacha"},
      {EShopGroupType::LuckyDraw_Coin, "LuckyDraw_Coin"},
      {EShopGroupType::LuckyDraw_Exchange, "LuckyDraw_Exchange"},
  };
};

template <>
struct EnumNames<EShopIdx> {
  // An entry's position is unrelated to its number: FastPatrol is the second entry but has the
  // value 39. Search the entries; don't index them by value.
  static constexpr EnumEntry<EShopIdx> entries[] = {
      {EShopIdx::None, "None"},
      {EShopIdx::FastPatrol, "FastPatrol"},
      {EShopIdx::FastPatrol_AD, "FastPatrol_AD"},
      {EShopIdx::FastPatrol_SilverPakcage, "FastPatrol_SilverPakcage"},
      {EShopIdx::Energy_AD, "Energy_AD"},
      {EShopIdx::Energy_Cash, "Energy_Cash"},
      {EShopIdx::NicknameChange_Cash, "NicknameChange_Cash"},
      {EShopIdx::Stage_Reward_2x_ADs, "Stage_Reward_2x_ADs"},
      {EShopIdx::Stage_CardReset_ADs, "Stage_CardReset_ADs"},
      {EShopIdx::Dungeon_BuffRefresh_ADs, "Dungeon_BuffRefresh_ADs"},
      {EShopIdx::Stage_BossCard_ADs, "Stage_BossCard_ADs"},
      {EShopIdx::Dungeon_BuyCnt_Cash, "Dungeon_BuyCnt_Cash"},
      {EShopIdx::GoldPackage_OneMonth, "GoldPackage_OneMonth"},
      {EShopIdx::FirstPay, "FirstPay"},
  };
};

template <>
struct EnumNames<ETimeInitType> {
  static constexpr EnumEntry<ETimeInitType> entries[] = {
      {ETimeInitType::None, "None"},
      {ETimeInitType::ServerResetTime, "ServerResetTime"},
      {ETimeInitType::BuyTime, "BuyTime"},
      {ETimeInitType::DayOfWeek, "DayOfWeek"},
      {ETimeInitType::DayOfMonth, "DayOfMonth"},
  };
};

template <>
struct EnumNames<EShopCondGroup> {
  static constexpr EnumEntry<EShopCondGroup> entries[] = {
      {EShopCondGroup::None, "None"},
      {EShopCondGroup::Limited, "Limited"},
      {EShopCondGroup::Equip, "Equip"},
      {EShopCondGroup::Refine, "Refine"},
      {EShopCondGroup::RefineSpecial, "RefineSpecial"},
      {EShopCondGroup::Break, "Break"},
  };
};

template <>
struct EnumNames<EShopCondTrack> {
  // The text "Refine" gives 1 through this array and 3 through the one of EShopCondGroup, so the
  // cell's enum type must be chosen correctly before its text is read.
  static constexpr EnumEntry<EShopCondTrack> entries[] = {
      {EShopCondTrack::None, "None"},
      {EShopCondTrack::Refine, "Refine"},
      {EShopCondTrack::RefineSpecial, "RefineSpecial"},
      {EShopCondTrack::Break, "Break"},
  };
};

template <>
struct EnumNames<EShopCondType> {
  static constexpr EnumEntry<EShopCondType> entries[] = {
      {EShopCondType::None, "None"},
      {EShopCondType::StageFailCount, "StageFailCount"},
      {EShopCondType::EquipCycle, "EquipCycle"},
      {EShopCondType::RefineCount, "RefineCount"},
      {EShopCondType::ShardOnLogin, "ShardOnLogin"},
      {EShopCondType::RefineEquip, "RefineEquip"},
      {EShopCondType::MaxOptionCount, "MaxOptionCount"},
      {EShopCondType::ShardBelow, "ShardBelow"},
      {EShopCondType::ShardUsedInSession, "ShardUsedInSession"},
      {EShopCondType::EffectRefine, "EffectRefine"},
      {EShopCondType::BreakGetGrade, "BreakGetGrade"},
  };
};
