#pragma once
// Elements, enemy kinds, hero names, level-up cards, buffs and shield skills of the data tables.
// Their numbers are stored in table files and sent to the server, so they never change; each
// has a name table for reading table cells by name.
#include <cstdint>

#include "user/util/enum_names.h"

/// Element of heroes, enemies and attacks; End is the count.
enum class EElement : int32_t {
  None = 0,
  Wood = 1,
  Earth = 2,
  Water = 3,
  Fire = 4,
  Metal = 5,
  End = 6,
};

/// Grade of an enemy kind.
enum class EEnemyGrade : int32_t {
  Normal = 0,
  Elite = 1,
  Boss = 2,
};

/// Where an enemy kind may appear.
enum class ESpawnType : int32_t {
  Top = 0,
  Top_Screen = 1,
  Bottom = 2,
  Left = 3,
  Right = 4,
};

/// How an enemy attacks.
enum class EAtkType : int32_t {
  Near = 0,
  Far = 1,
  Explosion = 2,
};

/// Whether an enemy walks or flies.
enum class EMoveType : int32_t {
  Land = 0,
  Sky = 1,
};

/// Path shape of an enemy.
enum class EEnemyMoveMode : int32_t {
  Normal = 0,
  Circle = 1,
  Spiral = 2,
};

/// Unit numbers: the bunker and the hero kinds; End is the count.
enum class EUnitName : int32_t {
  Bunker = 0,
  Dian_Wei = 1,
  Zhuge_Liang = 2,
  Zhao_Yun = 3,
  Zhang_Fei = 4,
  Guan_Yu = 5,
  Cao_Cao = 6,
  Lu_Bu = 7,
  Liu_Bei = 8,
  Sun_Shangxiang = 9,
  Xiahou_Dun = 10,
  Diao_Chan = 11,
  End = 12,
};

/// Kind of a level-up card.
enum class ECardType : int32_t {
  Normal = 0,
  Tree = 1,
  Mix = 2,
  RankUP = 3,
  ActiveSkill = 4,
  END = 5,
};

/// How a repeatedly picked card option grows.
enum class ECardOpStack : int32_t {
  Add = 0,
  Mul = 1,
  Div = 2,
};

/// Buff kinds; All stands for every kind.
enum class EBuffType : int32_t {
  All = -1,
  None = 0,
  NuckBack = 1,
  AtkDown = 2,
  Slow = 3,
  DefDown = 4,
  Stop = 5,
  Fire = 6,
  RecoveryDown = 7,
  Freezing = 8,
  EleDMG_None = 9,
  EleDMG_Wood = 10,
  EleDMG_Earth = 11,
  EleDMG_Water = 12,
  EleDMG_Fire = 13,
  EleDMG_Metal = 14,
};

/// Shield skills.
enum class EShieldSkillIdx : int32_t {
  None = 0,
  Mine = 1,
  FireField = 2,
  DefAmp = 3,
  Barrier = 4,
  BarrierDot = 5,
  Dodge = 6,
};

template <>
struct EnumNames<EElement> {
  static constexpr EnumEntry<EElement> entries[] = {
      {EElement::None, "None"},
      {EElement::Wood, "Wood"},
      {EElement::Earth, "Earth"},
      {EElement::Water, "Water"},
      {EElement::Fire, "Fire"},
      {EElement::Metal, "Metal"},
      {EElement::End, "End"},
  };
};

template <>
struct EnumNames<EEnemyGrade> {
  static constexpr EnumEntry<EEnemyGrade> entries[] = {
      {EEnemyGrade::Normal, "Normal"},
      {EEnemyGrade::Elite, "Elite"},
      {EEnemyGrade::Boss, "Boss"},
  };
};

template <>
struct EnumNames<ESpawnType> {
  static constexpr EnumEntry<ESpawnType> entries[] = {
      {ESpawnType::Top, "Top"},
      {ESpawnType::Top_Screen, "Top_Screen"},
      {ESpawnType::Bottom, "Bottom"},
      {ESpawnType::Left, "Left"},
      {ESpawnType::Right, "Right"},
  };
};

template <>
struct EnumNames<EAtkType> {
  static constexpr EnumEntry<EAtkType> entries[] = {
      {EAtkType::Near, "Near"},
      {EAtkType::Far, "Far"},
      {EAtkType::Explosion, "Explosion"},
  };
};

template <>
struct EnumNames<EMoveType> {
  static constexpr EnumEntry<EMoveType> entries[] = {
      {EMoveType::Land, "Land"},
      {EMoveType::Sky, "Sky"},
  };
};

template <>
struct EnumNames<EEnemyMoveMode> {
  static constexpr EnumEntry<EEnemyMoveMode> entries[] = {
      {EEnemyMoveMode::Normal, "Normal"},
      {EEnemyMoveMode::Circle, "Circle"},
      {EEnemyMoveMode::Spiral, "Spiral"},
  };
};

template <>
struct EnumNames<EUnitName> {
  static constexpr EnumEntry<EUnitName> entries[] = {
      {EUnitName::Bunker, "Bunker"},
      {EUnitName::Dian_Wei, "Dian_Wei"},
      {EUnitName::Zhuge_Liang, "Zhuge_Liang"},
      {EUnitName::Zhao_Yun, "Zhao_Yun"},
      {EUnitName::Zhang_Fei, "Zhang_Fei"},
      {EUnitName::Guan_Yu, "Guan_Yu"},
      {EUnitName::Cao_Cao, "Cao_Cao"},
      {EUnitName::Lu_Bu, "Lu_Bu"},
      {EUnitName::Liu_Bei, "Liu_Bei"},
      {EUnitName::Sun_Shangxiang, "Sun_Shangxiang"},
      {EUnitName::Xiahou_Dun, "Xiahou_Dun"},
      {EUnitName::Diao_Chan, "Diao_Chan"},
      {EUnitName::End, "End"},
  };
};

template <>
struct EnumNames<ECardType> {
  static constexpr EnumEntry<ECardType> entries[] = {
      {ECardType::Normal, "Normal"},
      {ECardType::Tree, "Tree"},
      {ECardType::Mix, "Mix"},
      {ECardType::RankUP, "RankUP"},
      {ECardType::ActiveSkill, "ActiveSkill"},
      {ECardType::END, "END"},
  };
};

template <>
struct EnumNames<ECardOpStack> {
  static constexpr EnumEntry<ECardOpStack> entries[] = {
      {ECardOpStack::Add, "Add"},
      {ECardOpStack::Mul, "Mul"},
      {ECardOpStack::Div, "Div"},
  };
};

template <>
struct EnumNames<EBuffType> {
  static constexpr EnumEntry<EBuffType> entries[] = {
      {EBuffType::All, "All"},
      {EBuffType::None, "None"},
      {EBuffType::NuckBack, "NuckBack"},
      {EBuffType::AtkDown, "AtkDown"},
      {EBuffType::Slow, "Slow"},
      {EBuffType::DefDown, "DefDown"},
      {EBuffType::Stop, "Stop"},
      {EBuffType::Fire, "Fire"},
      {EBuffType::RecoveryDown, "RecoveryDown"},
      {EBuffType::Freezing, "Freezing"},
      {EBuffType::EleDMG_None, "EleDMG_None"},
      {EBuffType::EleDMG_Wood, "EleDMG_Wood"},
      {EBuffType::EleDMG_Earth, "EleDMG_Earth"},
      {EBuffType::EleDMG_Water, "EleDMG_Water"},
      {EBuffType::EleDMG_Fire, "EleDMG_Fire"},
      {EBuffType::EleDMG_Metal, "EleDMG_Metal"},
  };
};

template <>
struct EnumNames<EShieldSkillIdx> {
  static constexpr EnumEntry<EShieldSkillIdx> entries[] = {
      {EShieldSkillIdx::None, "None"},
      {EShieldSkillIdx::Mine, "Mine"},
      {EShieldSkillIdx::FireField, "FireField"},
      {EShieldSkillIdx::DefAmp, "DefAmp"},
      {EShieldSkillIdx::Barrier, "Barrier"},
      {EShieldSkillIdx::BarrierDot, "BarrierDot"},
      {EShieldSkillIdx::Dodge, "Dodge"},
  };
};
