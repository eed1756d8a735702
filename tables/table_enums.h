#pragma once
// Enumerations of the data tables. Their numbers are stored in table files and sent to the
// server, so they never change; each has a name table for reading table cells by name.
#include <cstdint>

#include "user/util/enum_names.h"
#include "user/util/market_type.h"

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

/// Grade of items, skins and equipment; END is the count.
enum class EGrade : int32_t {
  Normal = 0,
  Uncommon = 1,
  Rare = 2,
  Epic = 3,
  Legend = 4,
  Mystic = 5,
  Transcend = 6,
  END = 7,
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

/// Stat keys; the values are fixed because table files carry them.
enum class EOptionType : int32_t {
  Calc_Atk = -2,
  Calc_Area_Atk = -1,
  Value = 0,
  Active = 1,
  Use_Card = 2,
  Use_Sub = 3,
  CardReset = 4,
  StartSelectCard = 5,
  RankUPCard_Prob = 6,
  Mulavalue = 100,
  Mulavalue_Area = 101,
  StartBase = 102,
  Start = 103,
  Start_Per = 104,
  EndBase = 105,
  End = 106,
  End_Per = 107,
  HPBase = 108,
  HP = 109,
  HP_Per = 110,
  Def = 111,
  Def_Per = 112,
  PowerBase = 113,
  Power = 114,
  Power_Per = 115,
  ChipPowerBase = 116,
  ChipPower = 117,
  ChipPower_Per = 118,
  CoolTimeBase = 119,
  CoolTime = 120,
  CoolTime_Per = 121,
  Element = 122,
  Add = 123,
  Piercing = 124,
  Reflection = 125,
  ReFlection_DMG_Per = 126,
  Cri = 127,
  CriDMG = 128,
  CriDMG_Per = 129,
  IntervalBase = 130,
  Interval = 131,
  Interval_Per = 132,
  CastingBase = 133,
  Casting = 134,
  Casting_Per = 135,
  SpeedBase = 136,
  Speed = 137,
  Speed_Per = 138,
  Target_Speed = 139,
  Atk_Dis_Base = 140,
  Atk_Dis = 141,
  Atk_Dis_Per = 142,
  Atk = 143,
  Atk_Per = 144,
  Area_Atk = 145,
  Area_Atk_Per = 146,
  AreaBase = 147,
  Area = 148,
  Area_Per = 149,
  Size_Base = 150,
  Size = 151,
  Size_Per = 152,
  DMGLast = 153,
  DMGLast_Per = 154,
  PullBase = 155,
  Pull = 156,
  Pull_Per = 157,
  Move_Dis_Base = 158,
  Move_Dis = 159,
  Move_Dis_Per = 160,
  Element_None_Atk = 161,
  Element_None_Atk_Per = 162,
  Element_None_Chart = 163,
  Element_Wood_Atk = 164,
  Element_Wood_Atk_Per = 165,
  Element_Wood_Chart = 166,
  Element_Earth_Atk = 167,
  Element_Earth_Atk_Per = 168,
  Element_Earth_Chart = 169,
  Element_Water_Atk = 170,
  Element_Water_Atk_Per = 171,
  Element_Water_Chart = 172,
  Element_Fire_Atk = 173,
  Element_Fire_Atk_Per = 174,
  Element_Fire_Chart = 175,
  Element_Metal_Atk = 176,
  Element_Metal_Atk_Per = 177,
  Element_Metal_Chart = 178,
  Element_None_Power = 179,
  Element_None_Power_Per = 180,
  Element_Wood_Power = 181,
  Element_Wood_Power_Per = 182,
  Element_Earth_Power = 183,
  Element_Earth_Power_Per = 184,
  Element_Water_Power = 185,
  Element_Water_Power_Per = 186,
  Element_Fire_Power = 187,
  Element_Fire_Power_Per = 188,
  Element_Metal_Power = 189,
  Element_Metal_Power_Per = 190,
  CoolTime_Mul_Per = 191,
  CoolTime_Acc_Per = 192,
  Use_Buff = 200,
  DBuff_Time = 201,
  DBuff_Time_Per = 202,
  NuckBack_Prob = 203,
  NuckBack = 204,
  NuckBack_Per = 205,
  AtkDown_Prob = 206,
  AtkDown = 207,
  AtkDown_Per = 208,
  AtkDown_Time = 209,
  AtkDown_Time_Per = 210,
  Slow_Prob = 211,
  Slow = 212,
  Slow_Per = 213,
  Slow_Time = 214,
  Slow_Time_Per = 215,
  DefDown_Prob = 216,
  DefDown = 217,
  DefDown_Per = 218,
  DefDown_Time = 219,
  DefDown_Time_Per = 220,
  Stop_Prob = 221,
  Stop_Time = 222,
  Stop_Time_Per = 223,
  Fire_Prob = 224,
  Fire = 225,
  Fire_Per = 226,
  Fire_Time = 227,
  Fire_Time_Per = 228,
  RecoveryDown_Prob = 229,
  RecoveryDown = 230,
  RecoveryDown_Per = 231,
  RecoveryDown_Time = 232,
  RecoveryDown_Time_Per = 233,
  Freezing_Prob = 234,
  Freezing_Time = 235,
  Freezing_Time_Per = 236,
  EleDMG_None_Prob = 237,
  EleDMG_None = 238,
  EleDMG_None_Per = 239,
  EleDMG_None_Time = 240,
  EleDMG_None_Time_Per = 241,
  EleDMG_Wood_Prob = 242,
  EleDMG_Wood = 243,
  EleDMG_Wood_Per = 244,
  EleDMG_Wood_Time = 245,
  EleDMG_Wood_Time_Per = 246,
  EleDMG_Earth_Prob = 247,
  EleDMG_Earth = 248,
  EleDMG_Earth_Per = 249,
  EleDMG_Earth_Time = 250,
  EleDMG_Earth_Time_Per = 251,
  EleDMG_Water_Prob = 252,
  EleDMG_Water = 253,
  EleDMG_Water_Per = 254,
  EleDMG_Water_Time = 255,
  EleDMG_Water_Time_Per = 256,
  EleDMG_Fire_Prob = 257,
  EleDMG_Fire = 258,
  EleDMG_Fire_Per = 259,
  EleDMG_Fire_Time = 260,
  EleDMG_Fire_Time_Per = 261,
  EleDMG_Metal_Prob = 262,
  EleDMG_Metal = 263,
  EleDMG_Metal_Per = 264,
  EleDMG_Metal_Time = 265,
  EleDMG_Metal_Time_Per = 266,
  Fire_Time_Mul_Per = 300,
  Stop_Time_Mul_Per = 301,
  Slow_Time_Mul_Per = 302,
  CoolTime_Mul_Per_ElementAlone = 303,
  Atk_Per_ElementOverlap = 304,
  CoolTime_Mul_Per_Edge = 305,
  Atk_Per_Middle = 306,
  Atk_Per_OtherCard = 307,
  LVUPCard_SkipLV = 308,
  CoolTime_Mul_Per_RankUP = 309,
  Power_Per_BunkerHPDown = 310,
  UnitSlot = 311,
  TreeCard_Prob = 312,
  MixCard_Prob = 313,
  LeastUnitCard_Prob = 314,
  Atk_Per_AtkCnt = 315,
  Atk_Per_KillCnt = 316,
  Atk_Per_LVUP = 317,
  Atk_Per_BunkerHPKeep = 318,
  CoolTime_Buff_Mul_Per = 319,
  HP_Buff_Mul_Per = 320,
  Power_Buff_Mul_Per = 321,
  Split = 10000,
  ImmuneBuff = 10001,
  Shield = 10002,
  Shield_Time = 10003,
  Shield_CoolTime = 10004,
  StealthArea = 10005,
  StealthArea_Time = 10006,
  StealthArea_CoolTime = 10007,
  AreaHeal = 10008,
  AreaHeal_HP = 10009,
  AreaHeal_Start = 10010,
  AreaHeal_Casting = 10011,
  AreaHeal_CoolTime = 10012,
  Summon = 10013,
  Summon_CoolTime = 10014,
  BossHPLine = 10015,
};

/// Every content of the game: stage modes, menus, lobby features, equipment slots.
enum class EContentType : int32_t {
  Enemy_Test = -4,
  Card_Test = -3,
  Stage_Test = -2,
  None = 0,
  Stage_Normal = 1,
  Stage_Elite = 2,
  Stage_Dungeon_Horde = 3,
  Stage_End = 4,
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
  End = 5003,
};

/// Kind of an item.
enum class EItemType : int32_t {
  Etc = 0,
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
  Plate_Uncommon = 4000,
  Plate_Rare = 4001,
  Plate_Epic = 4002,
  Random_Chip_Chest = 8100,
};

/// Item option set numbers; None marks no set.
enum class EItemOPIdx : int32_t {
  None = -1,
};

/// Kind of a reward.
enum class ERewardType : int32_t {
  None = 0,
  Item = 1,
  Shop = 2,
  Gacha = 3,
  Random = 4,
  Package = 5,
  Option = 6,
  END = 7,
};

/// Kind of a price.
enum class EPriceType : int32_t {
  None = 0,
  Item = 1,
  ADs = 2,
  IAP = 100,
};

/// Shop group of an offer.
enum class EShopGroupType : int32_t {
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

/// Mission mode.
enum class EMissionMode : int32_t {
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

/// Skin kind.
enum class ESkinType : int32_t {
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
  None = 0,
  Shield = 1,
  Radar = 2,
  Mount = 3,
  Weapon = 4,
  Core = 5,
  Booster = 6,
  End = 7,
};

/// Kind of an activation condition.
enum class EConditionType : int32_t {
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
  End = 9,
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
struct EnumNames<EGrade> {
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
struct EnumNames<EOptionType> {
  static constexpr EnumEntry<EOptionType> entries[] = {
      {EOptionType::Calc_Atk, "Calc_Atk"},
      {EOptionType::Calc_Area_Atk, "Calc_Area_Atk"},
      {EOptionType::Value, "Value"},
      {EOptionType::Active, "Active"},
      {EOptionType::Use_Card, "Use_Card"},
      {EOptionType::Use_Sub, "Use_Sub"},
      {EOptionType::CardReset, "CardReset"},
      {EOptionType::StartSelectCard, "StartSelectCard"},
      {EOptionType::RankUPCard_Prob, "RankUPCard_Prob"},
      {EOptionType::Mulavalue, "Mulavalue"},
      {EOptionType::Mulavalue_Area, "Mulavalue_Area"},
      {EOptionType::StartBase, "StartBase"},
      {EOptionType::Start, "Start"},
      {EOptionType::Start_Per, "Start_Per"},
      {EOptionType::EndBase, "EndBase"},
      {EOptionType::End, "End"},
      {EOptionType::End_Per, "End_Per"},
      {EOptionType::HPBase, "HPBase"},
      {EOptionType::HP, "HP"},
      {EOptionType::HP_Per, "HP_Per"},
      {EOptionType::Def, "Def"},
      {EOptionType::Def_Per, "Def_Per"},
      {EOptionType::PowerBase, "PowerBase"},
      {EOptionType::Power, "Power"},
      {EOptionType::Power_Per, "Power_Per"},
      {EOptionType::ChipPowerBase, "ChipPowerBase"},
      {EOptionType::ChipPower, "ChipPower"},
      {EOptionType::ChipPower_Per, "ChipPower_Per"},
      {EOptionType::CoolTimeBase, "CoolTimeBase"},
      {EOptionType::CoolTime, "CoolTime"},
      {EOptionType::CoolTime_Per, "CoolTime_Per"},
      {EOptionType::Element, "Element"},
      {EOptionType::Add, "Add"},
      {EOptionType::Piercing, "Piercing"},
      {EOptionType::Reflection, "Reflection"},
      {EOptionType::ReFlection_DMG_Per, "ReFlection_DMG_Per"},
      {EOptionType::Cri, "Cri"},
      {EOptionType::CriDMG, "CriDMG"},
      {EOptionType::CriDMG_Per, "CriDMG_Per"},
      {EOptionType::IntervalBase, "IntervalBase"},
      {EOptionType::Interval, "Interval"},
      {EOptionType::Interval_Per, "Interval_Per"},
      {EOptionType::CastingBase, "CastingBase"},
      {EOptionType::Casting, "Casting"},
      {EOptionType::Casting_Per, "Casting_Per"},
      {EOptionType::SpeedBase, "SpeedBase"},
      {EOptionType::Speed, "Speed"},
      {EOptionType::Speed_Per, "Speed_Per"},
      {EOptionType::Target_Speed, "Target_Speed"},
      {EOptionType::Atk_Dis_Base, "Atk_Dis_Base"},
      {EOptionType::Atk_Dis, "Atk_Dis"},
      {EOptionType::Atk_Dis_Per, "Atk_Dis_Per"},
      {EOptionType::Atk, "Atk"},
      {EOptionType::Atk_Per, "Atk_Per"},
      {EOptionType::Area_Atk, "Area_Atk"},
      {EOptionType::Area_Atk_Per, "Area_Atk_Per"},
      {EOptionType::AreaBase, "AreaBase"},
      {EOptionType::Area, "Area"},
      {EOptionType::Area_Per, "Area_Per"},
      {EOptionType::Size_Base, "Size_Base"},
      {EOptionType::Size, "Size"},
      {EOptionType::Size_Per, "Size_Per"},
      {EOptionType::DMGLast, "DMGLast"},
      {EOptionType::DMGLast_Per, "DMGLast_Per"},
      {EOptionType::PullBase, "PullBase"},
      {EOptionType::Pull, "Pull"},
      {EOptionType::Pull_Per, "Pull_Per"},
      {EOptionType::Move_Dis_Base, "Move_Dis_Base"},
      {EOptionType::Move_Dis, "Move_Dis"},
      {EOptionType::Move_Dis_Per, "Move_Dis_Per"},
      {EOptionType::Element_None_Atk, "Element_None_Atk"},
      {EOptionType::Element_None_Atk_Per, "Element_None_Atk_Per"},
      {EOptionType::Element_None_Chart, "Element_None_Chart"},
      {EOptionType::Element_Wood_Atk, "Element_Wood_Atk"},
      {EOptionType::Element_Wood_Atk_Per, "Element_Wood_Atk_Per"},
      {EOptionType::Element_Wood_Chart, "Element_Wood_Chart"},
      {EOptionType::Element_Earth_Atk, "Element_Earth_Atk"},
      {EOptionType::Element_Earth_Atk_Per, "Element_Earth_Atk_Per"},
      {EOptionType::Element_Earth_Chart, "Element_Earth_Chart"},
      {EOptionType::Element_Water_Atk, "Element_Water_Atk"},
      {EOptionType::Element_Water_Atk_Per, "Element_Water_Atk_Per"},
      {EOptionType::Element_Water_Chart, "Element_Water_Chart"},
      {EOptionType::Element_Fire_Atk, "Element_Fire_Atk"},
      {EOptionType::Element_Fire_Atk_Per, "Element_Fire_Atk_Per"},
      {EOptionType::Element_Fire_Chart, "Element_Fire_Chart"},
      {EOptionType::Element_Metal_Atk, "Element_Metal_Atk"},
      {EOptionType::Element_Metal_Atk_Per, "Element_Metal_Atk_Per"},
      {EOptionType::Element_Metal_Chart, "Element_Metal_Chart"},
      {EOptionType::Element_None_Power, "Element_None_Power"},
      {EOptionType::Element_None_Power_Per, "Element_None_Power_Per"},
      {EOptionType::Element_Wood_Power, "Element_Wood_Power"},
      {EOptionType::Element_Wood_Power_Per, "Element_Wood_Power_Per"},
      {EOptionType::Element_Earth_Power, "Element_Earth_Power"},
      {EOptionType::Element_Earth_Power_Per, "Element_Earth_Power_Per"},
      {EOptionType::Element_Water_Power, "Element_Water_Power"},
      {EOptionType::Element_Water_Power_Per, "Element_Water_Power_Per"},
      {EOptionType::Element_Fire_Power, "Element_Fire_Power"},
      {EOptionType::Element_Fire_Power_Per, "Element_Fire_Power_Per"},
      {EOptionType::Element_Metal_Power, "Element_Metal_Power"},
      {EOptionType::Element_Metal_Power_Per, "Element_Metal_Power_Per"},
      {EOptionType::CoolTime_Mul_Per, "CoolTime_Mul_Per"},
      {EOptionType::CoolTime_Acc_Per, "CoolTime_Acc_Per"},
      {EOptionType::Use_Buff, "Use_Buff"},
      {EOptionType::DBuff_Time, "DBuff_Time"},
      {EOptionType::DBuff_Time_Per, "DBuff_Time_Per"},
      {EOptionType::NuckBack_Prob, "NuckBack_Prob"},
      {EOptionType::NuckBack, "NuckBack"},
      {EOptionType::NuckBack_Per, "NuckBack_Per"},
      {EOptionType::AtkDown_Prob, "AtkDown_Prob"},
      {EOptionType::AtkDown, "AtkDown"},
      {EOptionType::AtkDown_Per, "AtkDown_Per"},
      {EOptionType::AtkDown_Time, "AtkDown_Time"},
      {EOptionType::AtkDown_Time_Per, "AtkDown_Time_Per"},
      {EOptionType::Slow_Prob, "Slow_Prob"},
      {EOptionType::Slow, "Slow"},
      {EOptionType::Slow_Per, "Slow_Per"},
      {EOptionType::Slow_Time, "Slow_Time"},
      {EOptionType::Slow_Time_Per, "Slow_Time_Per"},
      {EOptionType::DefDown_Prob, "DefDown_Prob"},
      {EOptionType::DefDown, "DefDown"},
      {EOptionType::DefDown_Per, "DefDown_Per"},
      {EOptionType::DefDown_Time, "DefDown_Time"},
      {EOptionType::DefDown_Time_Per, "DefDown_Time_Per"},
      {EOptionType::Stop_Prob, "Stop_Prob"},
      {EOptionType::Stop_Time, "Stop_Time"},
      {EOptionType::Stop_Time_Per, "Stop_Time_Per"},
      {EOptionType::Fire_Prob, "Fire_Prob"},
      {EOptionType::Fire, "Fire"},
      {EOptionType::Fire_Per, "Fire_Per"},
      {EOptionType::Fire_Time, "Fire_Time"},
      {EOptionType::Fire_Time_Per, "Fire_Time_Per"},
      {EOptionType::RecoveryDown_Prob, "RecoveryDown_Prob"},
      {EOptionType::RecoveryDown, "RecoveryDown"},
      {EOptionType::RecoveryDown_Per, "RecoveryDown_Per"},
      {EOptionType::RecoveryDown_Time, "RecoveryDown_Time"},
      {EOptionType::RecoveryDown_Time_Per, "RecoveryDown_Time_Per"},
      {EOptionType::Freezing_Prob, "Freezing_Prob"},
      {EOptionType::Freezing_Time, "Freezing_Time"},
      {EOptionType::Freezing_Time_Per, "Freezing_Time_Per"},
      {EOptionType::EleDMG_None_Prob, "EleDMG_None_Prob"},
      {EOptionType::EleDMG_None, "EleDMG_None"},
      {EOptionType::EleDMG_None_Per, "EleDMG_None_Per"},
      {EOptionType::EleDMG_None_Time, "EleDMG_None_Time"},
      {EOptionType::EleDMG_None_Time_Per, "EleDMG_None_Time_Per"},
      {EOptionType::EleDMG_Wood_Prob, "EleDMG_Wood_Prob"},
      {EOptionType::EleDMG_Wood, "EleDMG_Wood"},
      {EOptionType::EleDMG_Wood_Per, "EleDMG_Wood_Per"},
      {EOptionType::EleDMG_Wood_Time, "EleDMG_Wood_Time"},
      {EOptionType::EleDMG_Wood_Time_Per, "EleDMG_Wood_Time_Per"},
      {EOptionType::EleDMG_Earth_Prob, "EleDMG_Earth_Prob"},
      {EOptionType::EleDMG_Earth, "EleDMG_Earth"},
      {EOptionType::EleDMG_Earth_Per, "EleDMG_Earth_Per"},
      {EOptionType::EleDMG_Earth_Time, "EleDMG_Earth_Time"},
      {EOptionType::EleDMG_Earth_Time_Per, "EleDMG_Earth_Time_Per"},
      {EOptionType::EleDMG_Water_Prob, "EleDMG_Water_Prob"},
      {EOptionType::EleDMG_Water, "EleDMG_Water"},
      {EOptionType::EleDMG_Water_Per, "EleDMG_Water_Per"},
      {EOptionType::EleDMG_Water_Time, "EleDMG_Water_Time"},
      {EOptionType::EleDMG_Water_Time_Per, "EleDMG_Water_Time_Per"},
      {EOptionType::EleDMG_Fire_Prob, "EleDMG_Fire_Prob"},
      {EOptionType::EleDMG_Fire, "EleDMG_Fire"},
      {EOptionType::EleDMG_Fire_Per, "EleDMG_Fire_Per"},
      {EOptionType::EleDMG_Fire_Time, "EleDMG_Fire_Time"},
      {EOptionType::EleDMG_Fire_Time_Per, "EleDMG_Fire_Time_Per"},
      {EOptionType::EleDMG_Metal_Prob, "EleDMG_Metal_Prob"},
      {EOptionType::EleDMG_Metal, "EleDMG_Metal"},
      {EOptionType::EleDMG_Metal_Per, "EleDMG_Metal_Per"},
      {EOptionType::EleDMG_Metal_Time, "EleDMG_Metal_Time"},
      {EOptionType::EleDMG_Metal_Time_Per, "EleDMG_Metal_Time_Per"},
      {EOptionType::Fire_Time_Mul_Per, "Fire_Time_Mul_Per"},
      {EOptionType::Stop_Time_Mul_Per, "Stop_Time_Mul_Per"},
      {EOptionType::Slow_Time_Mul_Per, "Slow_Time_Mul_Per"},
      {EOptionType::CoolTime_Mul_Per_ElementAlone, "CoolTime_Mul_Per_ElementAlone"},
      {EOptionType::Atk_Per_ElementOverlap, "Atk_Per_ElementOverlap"},
      {EOptionType::CoolTime_Mul_Per_Edge, "CoolTime_Mul_Per_Edge"},
      {EOptionType::Atk_Per_Middle, "Atk_Per_Middle"},
      {EOptionType::Atk_Per_OtherCard, "Atk_Per_OtherCard"},
      {EOptionType::LVUPCard_SkipLV, "LVUPCard_SkipLV"},
      {EOptionType::CoolTime_Mul_Per_RankUP, "CoolTime_Mul_Per_RankUP"},
      {EOptionType::Power_Per_BunkerHPDown, "Power_Per_BunkerHPDown"},
      {EOptionType::UnitSlot, "UnitSlot"},
      {EOptionType::TreeCard_Prob, "TreeCard_Prob"},
      {EOptionType::MixCard_Prob, "MixCard_Prob"},
      {EOptionType::LeastUnitCard_Prob, "LeastUnitCard_Prob"},
      {EOptionType::Atk_Per_AtkCnt, "Atk_Per_AtkCnt"},
      {EOptionType::Atk_Per_KillCnt, "Atk_Per_KillCnt"},
      {EOptionType::Atk_Per_LVUP, "Atk_Per_LVUP"},
      {EOptionType::Atk_Per_BunkerHPKeep, "Atk_Per_BunkerHPKeep"},
      {EOptionType::CoolTime_Buff_Mul_Per, "CoolTime_Buff_Mul_Per"},
      {EOptionType::HP_Buff_Mul_Per, "HP_Buff_Mul_Per"},
      {EOptionType::Power_Buff_Mul_Per, "Power_Buff_Mul_Per"},
      {EOptionType::Split, "Split"},
      {EOptionType::ImmuneBuff, "ImmuneBuff"},
      {EOptionType::Shield, "Shield"},
      {EOptionType::Shield_Time, "Shield_Time"},
      {EOptionType::Shield_CoolTime, "Shield_CoolTime"},
      {EOptionType::StealthArea, "StealthArea"},
      {EOptionType::StealthArea_Time, "StealthArea_Time"},
      {EOptionType::StealthArea_CoolTime, "StealthArea_CoolTime"},
      {EOptionType::AreaHeal, "AreaHeal"},
      {EOptionType::AreaHeal_HP, "AreaHeal_HP"},
      {EOptionType::AreaHeal_Start, "AreaHeal_Start"},
      {EOptionType::AreaHeal_Casting, "AreaHeal_Casting"},
      {EOptionType::AreaHeal_CoolTime, "AreaHeal_CoolTime"},
      {EOptionType::Summon, "Summon"},
      {EOptionType::Summon_CoolTime, "Summon_CoolTime"},
      {EOptionType::BossHPLine, "BossHPLine"},
  };
};

template <>
struct EnumNames<EContentType> {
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

template <>
struct EnumNames<EItemType> {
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
  static constexpr EnumEntry<EItemOPIdx> entries[] = {
      {EItemOPIdx::None, "None"},
  };
};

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
struct EnumNames<EPriceType> {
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
  static constexpr EnumEntry<EProfilePos> entries[] = {
      {EProfilePos::None, "None"},
      {EProfilePos::Icon, "Icon"},
      {EProfilePos::Frame, "Frame"},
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

template <>
struct EnumNames<EConditionType> {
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
