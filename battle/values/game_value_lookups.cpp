// The lobby's look-ups of GameValue over the tables: slots, equipment names, grade texts,
// colours and frames, counts, coloured names, image paths, the string tables and the ranking
// switches of the server configuration.
#include <cstdio>

#include "tables/item_tables.h"
#include "tables/reward_info.h"
#include "tables/tool_data.h"
#include "battle/values/game_value.h"
#include "user/util/enum_names.h"
#include "user/util/utile_class_text.h"
#include "user/util/utile_class_values.h"

// The offset is a fixed 2999, so slot 1 gives 3000 and slot 6 gives 3005. GetEquip subtracts the
// same offset, so the two must change together for a slot to survive the round trip.
int GameValue::GetContent(int Pos) { return Pos >= 1 && Pos <= 6 ? Pos + 2999 : 0; }

int GameValue::GetEquip(int content) { return content >= 3000 && content <= 3005 ? content - 2999 : 0; }

// The enum's text name becomes part of the path, so renaming an entry in its name table also
// changes which image is asked for.
std::string GameValue::GetEquipIcon(EEquipType equip) { return "UI/Deck/Icon_" + std::string(EnumToName(equip)); }

std::string GameValue::GetEquipName(const ToolData& td, EEquipType equip) {
  const int e = static_cast<int>(equip);
  // Checked before the key is built: slots 1 to 6 read texts 100010 to 100015, and a slot value of
  // 0 would otherwise read 100009.
  if (e < 1 || e > 6) return "???";
  return td.GetString(100009 + e);
}

std::string GameValue::GetItemGradeString(const ToolData& td, EGrade grade) {
  // The grade is not range-checked here; its number goes straight into the key. GetItemGradeColor
  // reads the same grade 20 keys lower.
  return td.GetString(static_cast<int>(grade) + 21);
}

// GetIconBG builds the same path on its own, so a change of the frame images has to be made in
// both.
std::string GameValue::GetItemBG(EGrade grade) { return "UI/Item/frame_item_" + std::string(EnumToName(grade)); }

std::string GameValue::GetShopGroupTypeName(const ToolData& td, EShopGroupType type) {
  switch (type) {
    case EShopGroupType::Cash: return td.GetString(500034);
    case EShopGroupType::Coin: return td.GetString(500036);
    case EShopGroupType::Gacha: return td.GetString(500022);
    case EShopGroupType::DayLimit: return td.GetString(500039);
    case EShopGroupType::WeekLimit: return td.GetString(500040);
    case EShopGroupType::MonthLimit: return td.GetString(500041);
    case EShopGroupType::Clear_Pkg: return td.GetString(500025);
    case EShopGroupType::BaseKit: return td.GetString(500035);
    // Other groups return an empty string without touching the table.
    default: return {};
  }
}

std::string GameValue::GetNameGradientAsset(ENicknameColor color) {
  switch (color) {
    case ENicknameColor::Gold: return "GoldNickname";
    case ENicknameColor::Silver: return "SilverNickname";
    default: return {};
  }
}

std::string GameValue::GetColorName(std::string_view name, ENicknameColor color) {
  // Names are typed by players: a name such as "</gradient><size=500>X" must not leave its tag.
  const std::string safe = Utile_Class_Text::NeutraliseMarkup(name);
  // White, or a value outside the enum, has no gradient asset, so it leaves here before a tag with
  // an empty asset name could be built. The plain result is still the neutralised name.
  if (color != ENicknameColor::Gold && color != ENicknameColor::Silver) return safe;
  return "<gradient=" + GetNameGradientAsset(color) + ">" + safe + "</gradient>";
}

std::string GameValue::GetCnt(int64_t now, int64_t max) {
  const std::string body = std::to_string(now) + " / " + std::to_string(max);
  // Reaching the maximum counts as enough: "4 / 5" is red while "5 / 5" and "6 / 5" are plain.
  return now < max ? "<color=red>" + body + "</color>" : body;
}

std::string GameValue::GetSkinOptionFormat(double value) {
  char buf[64];
  const double pct = value * 100.0;
  // The sign is written separately and the number printed as a magnitude, so -0.05 gives "-5.00%"
  // without a doubled minus, and 0 gives "+0.00%".
  std::snprintf(buf, sizeof buf, "%s%.2f%%", pct < 0 ? "-" : "+", pct < 0 ? -pct : pct);
  return buf;
}

std::string GameValue::GetLobbyMap(int no) {
  char buf[48];
  // Padding is a minimum of two digits, not a limit: 3 gives "03", 12 gives "12" and 120 gives
  // "120".
  std::snprintf(buf, sizeof buf, "UI/BG/Lobby_BG_%02d", no);
  return buf;
}

std::string GameValue::GetDungeonTierIcon(int tier) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "UI/Dungeon/Horde/Horde_Tier_%02d", tier);
  return buf;
}

std::string GameValue::GetRankTitle(const ToolData& td, EContentType stageType) {
  if (stageType == EContentType::Stage_Dungeon_Horde) return td.GetString(160208);
  if (stageType == EContentType::Stage_Normal) return td.GetString(7034);
  return {};
}

Color GameValue::GetItemGradeColor(const ToolData& td, EGrade grade) {
  // The colour is stored as text in the string table, so it is changed in the data and not here.
  return Utile_Class_Color::GetColor(td.GetString(static_cast<int>(grade) + 1));
}

std::string GameValue::GetIconBG(EItemType /*type*/, EGrade grade) {
  return "UI/Item/frame_item_" + std::string(EnumToName(grade));
}

std::optional<std::string> GameValue::GetPriceIcon(const ToolData& td, EPriceType type, int idx, bool removeADs) {
  switch (type) {
    // An advert price does not read idx; only the removeADs flag chooses the image.
    case EPriceType::ADs: return std::string(removeADs ? "UI/Icon/icon_ADs_Delete" : "UI/Icon/icon_ADs");
    case EPriceType::Item: {
      const TItemInfoData* item = td.Get_TItemInfo(idx);
      // A missing item and an item with an empty icon both give nothing, so a path returned for an
      // item price is never empty.
      if (item == nullptr || item->Icon.empty()) return std::nullopt;
      return item->Icon;
    }
    default: return std::nullopt;
  }
}

// The table is passed explicitly in this family of calls, so the same key sent through
// GetMsgString or GetSystemString is looked up in another table.
std::string GameValue::GetUIString(const ToolData& td, int key) { return td.GetString(ToolData::StringTable::UI, key); }
std::string GameValue::GetUIString(const ToolData& td, int key, const std::vector<FormatArg>& args) {
  return td.GetString(ToolData::StringTable::UI, key, args);
}
std::string GameValue::GetMsgString(const ToolData& td, int key) {
  return td.GetString(ToolData::StringTable::MsgBox, key);
}
std::string GameValue::GetMsgString(const ToolData& td, int key, const std::vector<FormatArg>& args) {
  return td.GetString(ToolData::StringTable::MsgBox, key, args);
}
std::string GameValue::GetSystemString(const ToolData& td, int key) {
  return td.GetString(ToolData::StringTable::System, key);
}
std::string GameValue::GetSystemString(const ToolData& td, int key, const std::vector<FormatArg>& args) {
  return td.GetString(ToolData::StringTable::System, key, args);
}

bool GameValue::IsRankOn(const std::function<std::optional<std::string>(std::string_view)>& config) {
  // Calling an empty std::function would throw, so a missing reader is treated like a key that is
  // not configured.
  const std::optional<std::string> value = config ? config("RANK_ONOFF") : std::nullopt;
  // Only a value that parses to exactly 1 switches ranking on; 0 and 2 both leave it off.
  return value && Utile_Class_Values::Get_Int32(*value) == 1;
}

std::optional<std::vector<RewardInfo>> GameValue::GetRankLikeRewards(
    const std::function<std::optional<std::string>(std::string_view)>& config) {
  const std::optional<std::string> value = config ? config("LIKE_REWARDS") : std::nullopt;
  // Nothing means the key is not configured. A value that is present, even an empty one, goes on
  // to RewardInfo::Create, so the caller can tell the two cases apart.
  if (!value) return std::nullopt;
  return RewardInfo::Create(*value);
}
