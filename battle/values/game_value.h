#pragma once
// The battle's fixed numbers and the small formulas every damage, chance and distance goes
// through. Pure functions over their arguments; the random draws take the battle's own
// generator so a battle replays exactly from its seed. GameValue is a namespace open in three
// places: the pieces that read the tables only (tables/game_value_base.h, included here), the
// battle's and the lobby's table look-ups (here), and the look-ups over the player's records
// (user/game_value_user_lookups.h).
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

#include "tables/game_value_base.h"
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
struct RewardInfo;
class FormatArg;

/// Colour of a player's name.
enum class ENicknameColor : int32_t { White = 0, Gold = 1, Silver = 2 };
template <>
struct EnumNames<ENicknameColor> {
  static constexpr EnumEntry<ENicknameColor> entries[] = {
      {ENicknameColor::White, "White"}, {ENicknameColor::Gold, "Gold"}, {ENicknameColor::Silver, "Silver"}};
};

/// Battle constants and formulas.
namespace GameValue {

inline constexpr float SLOW_MAX = 0.9f;
inline constexpr float ATKDOWN_MIN = 0.1f;
/// Seconds an attack-down applied again keeps at least.
inline constexpr float ATKDOWN_REFRESH_TIME = 1.0f;
inline constexpr float NUCKBACK_SPEED_MULTI = 3.0f;
/// Per-second decay of a knock-back velocity.
inline constexpr float NUCKBACK_DECAY = 5.0f;
inline constexpr float NUCKBACK_MIN_SPEED = 0.1f;
inline constexpr float NUCKBACK_MIN_TIME = 0.15f;
/// Push distance range in table units.
inline constexpr float PUSH_DIS_MIN = 1.5f;
inline constexpr float PUSH_DIS_MAX = 2.0f;
inline constexpr int RANK_VISIBLE_MAX_COUNT = 50;
inline constexpr int RANK_VALUE_MAX_COUNT = 9999;
/// Half size of the bunker's shield in map units.
inline constexpr float BUNKER_SHIELD_HSIZE = 4.0f;
inline constexpr float BUNKER_BASE_ATK_DIS = 4.0f;
/// Table distances to map units.
inline constexpr float REF_DIS_SCALE = 3.5f;
inline constexpr float DIS_ATK_MAX_DIS = 49.0f;
inline constexpr float NEAR_BUNKER_DIS_Y = 7.0f;
inline constexpr int ELITE_STAGE_START_CARD = 2;
inline constexpr int DUNGEON_CARD_CNT = 4;
inline constexpr int DUNGEON_CARD_PICK = 2;
inline constexpr int BOSS_CARD_AD_CNT = 1;
inline constexpr int DUNGEON_BUFF_ATKCNT = 3;
inline constexpr int DUNGEON_BUFF_KILLCNT = 15;
inline constexpr int DUNGEON_BUFF_HPKEEP_LV = 15;
inline constexpr float DUNGEON_BUFF_HPKEEP_RATIO = 0.5f;
inline constexpr int DUNGEON_BUFF_HPDOWN_STEP = 4;
inline constexpr int CARD_BUNKER_ADD = 1;
inline constexpr int CARD_BUNKER_ADD_PLUS = 4;
inline constexpr int STAGE_CARD_PROB_STAGE = 2;
inline constexpr float STAGE_CARD_PROB = 1.5f;
/// Attack number of damage that only last-damage bonuses apply to.
inline constexpr int ATKNO_LASTCHIP_ONLY = -2;
inline constexpr float BUNKER_UPGRADE_ATK_PER = 0.01f;
inline constexpr float BUNKER_SIDE_ATK_DMG = 0.5f;
/// Size of the bunker's side and split bullets: the single with bits 3F2AAAAA, one step below
/// the single nearest 2/3 (kept bit for bit, the battle's sizes were tuned with it).
extern const float BUNKER_SUB_BULLET_SCALE;
inline constexpr float BUNKER_REFLECTION_ATK_PER = 0.5f;
inline constexpr int DECK_CNT = 5;

inline constexpr int ItemHighestTier = 21;
inline constexpr int ITEM_EXP = 1;
inline constexpr int ITEM_COIN = 2;
inline constexpr int ITEM_FCASH = 3;
inline constexpr int ITEM_CASH = 4;
inline constexpr int ITEM_ENERGY = 5;
inline constexpr int ITEM_GACHA_NORMAL = 6;
inline constexpr int ITEM_GACHA_PREMIUM = 7;

/// bvalue × mulavalue + (bvalue × mulavalue) × per + add, in this order, in double.
double Calc_Atk(double bvalue, double mulavalue, double per, double add);
/// (bvalue × per + bvalue) + add, in this order, in double.
double Calc_Stat(double bvalue, double per, double add);
/// The chance roll: value is a fraction, unit the scale (callers pass 100). Values below the
/// smallest positive float fail without drawing; every other call draws once from [0, unit].
bool CheckProb(engine::Random& random, float value, int unit);
/// CheckProb with a debug-log line naming the roll (idx and name only label the line).
bool CheckProb_Log(engine::Random& random, float value, int unit, bool IsLog, int idx, const std::string& name);
/// A push distance in map units, 5.25 to 7.0.
float Get_PushDis(engine::Random& random);
/// Attack bonus at distance disy: +0.1 at 0 falling linearly to -0.1 at 49 and beyond.
float Get_Dis_AtkPer(float disy);
/// 8.0: the bound of random map positions.
inline float Get_Base_BunkerDis() { return BUNKER_SHIELD_HSIZE + BUNKER_BASE_ATK_DIS; }
/// 8.0: the radius within which enemies count as near the bunker.
inline float Get_Near_BunkerDis() { return BUNKER_SHIELD_HSIZE + BUNKER_BASE_ATK_DIS; }
/// True for every buff kind except knock-back.
inline bool IsDBuff(EBuffType type) { return type != EBuffType::NuckBack; }
/// 1.5 on normal stages up to STAGE_CARD_PROB_STAGE for cards of unit 0 or 1, else 1.
float Get_StageCardProb(const TStageInfoData* stage, int unit);
// GetOptionElement, ElementName and GetUnitName: tables/game_value_base.h.

// --- Item, equipment and text look-ups of the lobby --------------------------------------
/// Slot 1..6 to its screen content (3000..3005); 0 otherwise.
int GetContent(int Pos);
/// Screen content 3000..3005 to its slot; 0 otherwise.
int GetEquip(int content);
/// Image path of the slot's icon ("UI/Deck/Icon_Shield").
std::string GetEquipIcon(EEquipType equip);
/// UI text 100010.. of the slot; "???" for no slot.
std::string GetEquipName(const ToolData& td, EEquipType equip);
/// UI text grade + 21.
std::string GetItemGradeString(const ToolData& td, EGrade grade);
/// Image path of the grade's item frame ("UI/Item/frame_item_Rare").
std::string GetItemBG(EGrade grade);
/// UI text of a shop group's title; empty for other groups.
std::string GetShopGroupTypeName(const ToolData& td, EShopGroupType type);
/// "GoldNickname", "SilverNickname" or empty.
std::string GetNameGradientAsset(ENicknameColor color);
/// The player's name in its gradient tag. The name is outside text: its markup is
/// neutralised first so a name cannot close the tag or open others.
std::string GetColorName(std::string_view name, ENicknameColor color);
/// "now / max", in red while now < max.
std::string GetCnt(int64_t now, int64_t max);
/// A signed percentage with two decimals (0.05 -> "+5.00%").
std::string GetSkinOptionFormat(double value);
/// Image path of lobby map no ("UI/BG/Lobby_BG_03").
std::string GetLobbyMap(int no);
/// Image path of a horde tier icon ("UI/Dungeon/Horde/Horde_Tier_02").
std::string GetDungeonTierIcon(int tier);
/// UI text of the ranking title of a content; empty for others.
std::string GetRankTitle(const ToolData& td, EContentType stageType);
/// The grade's colour: UI text grade + 1 read as a colour (opaque black when unreadable).
Color GetItemGradeColor(const ToolData& td, EGrade grade);
/// Image path of the grade's item frame; the type is not read.
std::string GetIconBG(EItemType type, EGrade grade);
/// Image path of a price's currency: the advert mark (crossed out once adverts are removed),
/// the item's icon, or nothing.
std::optional<std::string> GetPriceIcon(const ToolData& td, EPriceType type, int idx, bool removeADs);
/// Texts of the three string tables, with "{0}" placeholders filled when values are given.
std::string GetUIString(const ToolData& td, int key);
std::string GetUIString(const ToolData& td, int key, const std::vector<FormatArg>& args);
std::string GetMsgString(const ToolData& td, int key);
std::string GetMsgString(const ToolData& td, int key, const std::vector<FormatArg>& args);
std::string GetSystemString(const ToolData& td, int key);
std::string GetSystemString(const ToolData& td, int key, const std::vector<FormatArg>& args);
/// Ranking is on when the server configuration's "RANK_ONOFF" is 1 (absent: off).
bool IsRankOn(const std::function<std::optional<std::string>(std::string_view)>& config);
/// The rewards of the server configuration's "LIKE_REWARDS", or nothing when absent.
std::optional<std::vector<RewardInfo>> GetRankLikeRewards(
    const std::function<std::optional<std::string>(std::string_view)>& config);

}  // namespace GameValue
