#pragma once
// The battle's fixed numbers and the small formulas every damage, chance and distance goes
// through. Pure functions over their arguments; the random draws take the battle's own
// generator so a battle replays exactly from its seed.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/table_enums_battle.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"
#include "tables/table_enums_shop.h"
#include "user/util/color.h"
#include "engine/core/random.h"
#include "user/util/enum_names.h"

class ToolData;
class TStageInfoData;
class TItemOptionInfoData;
class TItemInfoData;
class UItem;
class UItem_Equip;
class UserInfo;
struct UDeck;
struct RewardInfo;
class FormatArg;

/// Colour of a player's name.
enum class ENicknameColor : int32_t { White = 0, Gold = 1, Silver = 2 };
template <>
struct EnumNames<ENicknameColor> {
  static constexpr EnumEntry<ENicknameColor> entries[] = {
      {ENicknameColor::White, "White"}, {ENicknameColor::Gold, "Gold"}, {ENicknameColor::Silver, "Silver"}};
};

/// Summed options per attack number (-1 = every attack), then per stat key.
using OptionStats = std::map<int, std::map<EOptionType, float>>;

/// Battle constants and formulas; never instantiated.
class GameValue {
public:
  GameValue() = delete;

  static constexpr float SLOW_MAX = 0.9f;
  static constexpr float ATKDOWN_MIN = 0.1f;
  /// Seconds an attack-down applied again keeps at least.
  static constexpr float ATKDOWN_REFRESH_TIME = 1.0f;
  static constexpr float NUCKBACK_SPEED_MULTI = 3.0f;
  /// Per-second decay of a knock-back velocity.
  static constexpr float NUCKBACK_DECAY = 5.0f;
  static constexpr float NUCKBACK_MIN_SPEED = 0.1f;
  static constexpr float NUCKBACK_MIN_TIME = 0.15f;
  /// Push distance range in table units.
  static constexpr float PUSH_DIS_MIN = 1.5f;
  static constexpr float PUSH_DIS_MAX = 2.0f;
  static constexpr int RANK_VISIBLE_MAX_COUNT = 50;
  static constexpr int RANK_VALUE_MAX_COUNT = 9999;
  /// Half size of the bunker's shield in map units.
  static constexpr float BUNKER_SHIELD_HSIZE = 4.0f;
  static constexpr float BUNKER_BASE_ATK_DIS = 4.0f;
  /// Table distances to map units.
  static constexpr float REF_DIS_SCALE = 3.5f;
  static constexpr float DIS_ATK_MAX_DIS = 49.0f;
  static constexpr float NEAR_BUNKER_DIS_Y = 7.0f;
  static constexpr int ELITE_STAGE_START_CARD = 2;
  static constexpr int DUNGEON_CARD_CNT = 4;
  static constexpr int DUNGEON_CARD_PICK = 2;
  static constexpr int BOSS_CARD_AD_CNT = 1;
  static constexpr int DUNGEON_BUFF_ATKCNT = 3;
  static constexpr int DUNGEON_BUFF_KILLCNT = 15;
  static constexpr int DUNGEON_BUFF_HPKEEP_LV = 15;
  static constexpr float DUNGEON_BUFF_HPKEEP_RATIO = 0.5f;
  static constexpr int DUNGEON_BUFF_HPDOWN_STEP = 4;
  static constexpr int CARD_BUNKER_ADD = 1;
  static constexpr int CARD_BUNKER_ADD_PLUS = 4;
  static constexpr int STAGE_CARD_PROB_STAGE = 2;
  static constexpr float STAGE_CARD_PROB = 1.5f;
  /// Attack number of damage that only last-damage bonuses apply to.
  static constexpr int ATKNO_LASTCHIP_ONLY = -2;
  static constexpr int USER_BASE_POWER = 70;
  static constexpr float USER_BASE_CRI = 0.05f;
  static constexpr float USER_BASE_CRIDMG = 0.25f;
  static constexpr float BUNKER_UPGRADE_ATK_PER = 0.01f;
  static constexpr float BUNKER_SIDE_ATK_DMG = 0.5f;
  /// Size of the bunker's side and split bullets: the single with bits 3F2AAAAA, one step below
  /// the single nearest 2/3 (kept bit for bit, the battle's sizes were tuned with it).
  static const float BUNKER_SUB_BULLET_SCALE;
  static constexpr float BUNKER_REFLECTION_ATK_PER = 0.5f;
  static constexpr int DECK_CNT = 5;

  static constexpr int ItemHighestTier = 21;
  static constexpr int ITEM_EXP = 1;
  static constexpr int ITEM_COIN = 2;
  static constexpr int ITEM_FCASH = 3;
  static constexpr int ITEM_CASH = 4;
  static constexpr int ITEM_ENERGY = 5;
  static constexpr int ITEM_GACHA_NORMAL = 6;
  static constexpr int ITEM_GACHA_PREMIUM = 7;

  /// bvalue × mulavalue + (bvalue × mulavalue) × per + add, in this order, in double.
  static double Calc_Atk(double bvalue, double mulavalue, double per, double add);
  /// (bvalue × per + bvalue) + add, in this order, in double.
  static double Calc_Stat(double bvalue, double per, double add);
  /// The chance roll: value is a fraction, unit the scale (callers pass 100). Values below the
  /// smallest positive float fail without drawing; every other call draws once from [0, unit].
  static bool CheckProb(engine::Random& random, float value, int unit);
  /// CheckProb with a debug-log line naming the roll (idx and name only label the line).
  static bool CheckProb_Log(engine::Random& random, float value, int unit, bool IsLog, int idx,
                            const std::string& name);
  /// A push distance in map units, 5.25 to 7.0.
  static float Get_PushDis(engine::Random& random);
  /// Attack bonus at distance disy: +0.1 at 0 falling linearly to -0.1 at 49 and beyond.
  static float Get_Dis_AtkPer(float disy);
  /// 8.0: the bound of random map positions.
  static float Get_Base_BunkerDis() { return BUNKER_SHIELD_HSIZE + BUNKER_BASE_ATK_DIS; }
  /// 8.0: the radius within which enemies count as near the bunker.
  static float Get_Near_BunkerDis() { return BUNKER_SHIELD_HSIZE + BUNKER_BASE_ATK_DIS; }
  /// True for every buff kind except knock-back.
  static bool IsDBuff(EBuffType type) { return type != EBuffType::NuckBack; }
  /// 1.5 on normal stages up to STAGE_CARD_PROB_STAGE for cards of unit 0 or 1, else 1.
  static float Get_StageCardProb(const TStageInfoData* stage, int unit);
  /// The element an element-bound attack option belongs to; End for every other type.
  static EElement GetOptionElement(EOptionType type);
  /// UI text 40000 + element.
  static std::string ElementName(const ToolData& td, EElement element);
  /// The hero's name from the hero table; empty for an unknown hero.
  static std::string GetUnitName(const ToolData& td, int unit);
  /// The plain stats an element-bound option stands for when the element matches, else the
  /// type itself; never empty.
  static std::vector<EOptionType> ConvertItemOption(EOptionType type, EElement element);
  /// Adds the options of one item-option record for `unit` into `stats`; the four level-bound
  /// chip options (10 to 13) also add their capped level power as ChipPowerBase.
  static void ItemOpToStat(const ToolData& td, OptionStats& stats, int unit, const TItemOptionInfoData& data,
                           EElement element, int userLV);

  // --- Item, equipment and text look-ups of the lobby --------------------------------------
  /// Slot 1..6 to its screen content (3000..3005); 0 otherwise.
  static int GetContent(int Pos);
  /// Screen content 3000..3005 to its slot; 0 otherwise.
  static int GetEquip(int content);
  /// Item number of the slot's basic equipment: 9000 + 1000 × slot for 2..6, else 10000.
  static int GetBaseEquipItemIdx(int equip);
  /// Image path of the slot's icon ("UI/Deck/Icon_Shield").
  static std::string GetEquipIcon(EEquipType equip);
  /// UI text 100010.. of the slot; "???" for no slot.
  static std::string GetEquipName(const ToolData& td, EEquipType equip);
  /// UI text grade + 21.
  static std::string GetItemGradeString(const ToolData& td, EGrade grade);
  /// Image path of the grade's item frame ("UI/Item/frame_item_Rare").
  static std::string GetItemBG(EGrade grade);
  /// UI text of a shop group's title; empty for other groups.
  static std::string GetShopGroupTypeName(const ToolData& td, EShopGroupType type);
  /// "GoldNickname", "SilverNickname" or empty.
  static std::string GetNameGradientAsset(ENicknameColor color);
  /// The player's name in its gradient tag. The name is outside text: its markup is
  /// neutralised first so a name cannot close the tag or open others.
  static std::string GetColorName(std::string_view name, ENicknameColor color);
  /// "now / max", in red while now < max.
  static std::string GetCnt(int64_t now, int64_t max);
  /// A signed percentage with two decimals (0.05 -> "+5.00%").
  static std::string GetSkinOptionFormat(double value);
  /// Image path of lobby map no ("UI/BG/Lobby_BG_03").
  static std::string GetLobbyMap(int no);
  /// Image path of a horde tier icon ("UI/Dungeon/Horde/Horde_Tier_02").
  static std::string GetDungeonTierIcon(int tier);
  /// UI text of the ranking title of a content; empty for others.
  static std::string GetRankTitle(const ToolData& td, EContentType stageType);
  /// The grade's colour: UI text grade + 1 read as a colour (opaque black when unreadable).
  static Color GetItemGradeColor(const ToolData& td, EGrade grade);
  /// Image path of the grade's item frame; the type is not read.
  static std::string GetIconBG(EItemType type, EGrade grade);
  /// Image path of a price's currency: the advert mark (crossed out once adverts are removed),
  /// the item's icon, or nothing.
  static std::optional<std::string> GetPriceIcon(const ToolData& td, EPriceType type, int idx, bool removeADs);
  /// Texts of the three string tables, with "{0}" placeholders filled when values are given.
  static std::string GetUIString(const ToolData& td, int key);
  static std::string GetUIString(const ToolData& td, int key, const std::vector<FormatArg>& args);
  static std::string GetMsgString(const ToolData& td, int key);
  static std::string GetMsgString(const ToolData& td, int key, const std::vector<FormatArg>& args);
  static std::string GetSystemString(const ToolData& td, int key);
  static std::string GetSystemString(const ToolData& td, int key, const std::vector<FormatArg>& args);
  /// Ranking is on when the server configuration's "RANK_ONOFF" is 1 (absent: off).
  static bool IsRankOn(const std::function<std::optional<std::string>(std::string_view)>& config);
  /// The rewards of the server configuration's "LIKE_REWARDS", or nothing when absent.
  static std::optional<std::vector<RewardInfo>> GetRankLikeRewards(
      const std::function<std::optional<std::string>(std::string_view)>& config);
  /// (an equal or better chip of its group sits in the slot, the chip would improve the slot:
  /// a lower one of its group is there or an opened socket is free); (false, false) for items
  /// that are not chips. `isOpenChip` tells whether a socket of the slot is opened.
  static std::pair<bool, bool> GetChipIconState(const ToolData& td, const TItemInfoData& data, UDeck& deck,
                                                const std::function<bool(int socket)>& isOpenChip);
  /// Whether the equipment would improve on the piece the deck has in its slot.
  static bool GetEquipIconState(const ToolData& td, const TItemInfoData& data, const UDeck& deck);
  /// Sorts the player's items for a tab: chips and equipment by grade (then slot, then tier),
  /// everything else by item kind.
  static void ItemSort(const ToolData& td, std::vector<UItem*>& item, int SelectTab);
  /// The item's count that can be given up: one less when a deck preset uses the piece.
  static int64_t GetCnt_CheckAllPreset(const UserInfo& user, const UItem& item);
  /// What dismantling an equipment piece yields: (shards, count) then (promote stones, count).
  static std::vector<std::pair<int, int64_t>> CalcDismantleReward(const ToolData& td, const UserInfo& user,
                                                                  const UItem_Equip& item);
};
