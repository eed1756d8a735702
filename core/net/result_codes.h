#pragma once
// The result codes of the server link: transport states, ban and return values of the answer
// envelope, and the client's common outcome codes (category byte * 65536 + low part).
#include <cstdint>

/// Transport states of one request (16-bit).
struct EStateError {
  static constexpr uint16_t SUCCESS = 200;               ///< an answer arrived and was decoded
  static constexpr uint16_t ERROR_NETERROR = 405;        ///< no network, connection error, unreadable answer
  static constexpr uint16_t ERROR_SERVER_EXCEPTION = 0;  ///< the server answered with an HTTP error status
  static constexpr uint16_t ERROR_DATA_PROCESS = 1;      ///< a download failed in processing
  static constexpr uint16_t ERROR_TIMEOUT = 504;         ///< no answer within the wait time
};

/// Values of the answer's "ban".
struct EBanResultCode {
  static constexpr uint16_t NORMAL = 0;
  static constexpr uint16_t SERVER_CHECK = 1;
  static constexpr uint16_t BLOCK = 2;
  static constexpr uint16_t REMOVE = 9;
};

/// Values of the answer's "retcd".
struct ERetcdResultCode {
  static constexpr uint16_t SUCCESS = 0;
  static constexpr uint16_t ERROR_DB = 1;
  static constexpr uint16_t ERROR_PARAM = 2;
  static constexpr uint16_t ERROR_API = 3;
  static constexpr uint16_t ERROR_NO_USER = 5;
  static constexpr uint16_t ERROR_ETC = 99;
  static constexpr uint16_t ERROR_RES_CNT = 1001;
};

namespace detail {
/// Result code `low` of category `category`.
constexpr int32_t MakeResultCode(int32_t category, int32_t low) { return category * 65536 + low; }
}  // namespace detail

/// Outcome codes handed to callbacks: 0 success, -1 unreadable answer, else a refusal.
struct EResultCode {

  static constexpr int32_t SUCCESS = 0;
  static constexpr int32_t ERROR_DATAPARSE = -1;
  // general
  static constexpr int32_t ERROR_ETC = detail::MakeResultCode(0xFF, 0xFFFF);
  static constexpr int32_t ERROR_PARAMETER = detail::MakeResultCode(0xFF, 0xFFFE);
  static constexpr int32_t ERROR_ENERGY = detail::MakeResultCode(0xFF, 0xFFFD);
  static constexpr int32_t ERROR_RES_CNT = detail::MakeResultCode(0xFF, 0xFFFC);
  static constexpr int32_t ERROR_BAN_SERVER_CHECK = detail::MakeResultCode(0xFF, 0xFFFB);
  static constexpr int32_t ERROR_BAN_USER_BLOCK = detail::MakeResultCode(0xFF, 0xFFFA);
  static constexpr int32_t ERROR_BAN_REMOVE_USER = detail::MakeResultCode(0xFF, 0xFFF9);
  static constexpr int32_t ERROR_RETCD_ERROR = detail::MakeResultCode(0xFF, 0xFFF8);
  // stage
  static constexpr int32_t ERROR_STAGE_ETC = detail::MakeResultCode(0xFE, 0xFFFF);
  static constexpr int32_t ERROR_STAGE_LIMIT = detail::MakeResultCode(0xFE, 0xFFFE);
  static constexpr int32_t ERROR_STAGE_KEY = detail::MakeResultCode(0xFE, 0xFFFD);
  static constexpr int32_t ERROR_STAGE_OVERLAP = detail::MakeResultCode(0xFE, 0xFFFC);
  static constexpr int32_t ERROR_STAGE_REWARD_GET = detail::MakeResultCode(0xFE, 0xFFFB);
  static constexpr int32_t ERROR_STAGE_NEED_CLEAR = detail::MakeResultCode(0xFE, 0xFFFA);
  // equipment
  static constexpr int32_t ERROR_EQUIP_ETC = detail::MakeResultCode(0xFD, 0xFFFF);
  static constexpr int32_t ERROR_EQUIP_LV = detail::MakeResultCode(0xFD, 0xFFFE);
  static constexpr int32_t ERROR_EQUIP_LV_ITEM = detail::MakeResultCode(0xFD, 0xFFFD);
  // bunker
  static constexpr int32_t ERROR_BUNKER_LV = detail::MakeResultCode(0xFC, 0xFFFF);
  static constexpr int32_t ERROR_BUNKER_LV_ITEM = detail::MakeResultCode(0xFC, 0xFFFE);
  // unit
  static constexpr int32_t ERROR_UNIT_ETC = detail::MakeResultCode(0xFB, 0xFFFF);
  static constexpr int32_t ERROR_UNIT_LV = detail::MakeResultCode(0xFB, 0xFFFE);
  static constexpr int32_t ERROR_UNIT_LV_ITEM = detail::MakeResultCode(0xFB, 0xFFFD);
  static constexpr int32_t ERROR_UNIT_NOHAS = detail::MakeResultCode(0xFB, 0xFFFC);
  // skin
  static constexpr int32_t ERROR_SKIN_ITEM = detail::MakeResultCode(0xF8, 0xFFFA);
  // user
  static constexpr int32_t ERROR_USER_ETC = detail::MakeResultCode(0xF7, 0xFFFF);
  static constexpr int32_t ERROR_USER_LVUP = detail::MakeResultCode(0xF7, 0xFFFE);
  static constexpr int32_t ERROR_USER_NOTFOUND = detail::MakeResultCode(0xF7, 0xFFFD);
  static constexpr int32_t ERROR_USER_NOTFOUND_CSID = detail::MakeResultCode(0xF7, 0xFFFD);
  static constexpr int32_t ERROR_USER_CREATED = detail::MakeResultCode(0xF7, 0xFFFC);
  static constexpr int32_t ERROR_USER_NICKNAME_NOITEM = detail::MakeResultCode(0xF7, 0xFFFB);
  static constexpr int32_t ERROR_USER_NICKNAME_INVALID = detail::MakeResultCode(0xF7, 0xFFFA);
  static constexpr int32_t ERROR_USER_NICKNAME_ALREADY = detail::MakeResultCode(0xF7, 0xFFF9);
  // item
  static constexpr int32_t ERROR_ITEM_ETC = detail::MakeResultCode(0xF6, 0xFFFF);
  static constexpr int32_t ERROR_CHIPMIX_CNT = detail::MakeResultCode(0xF6, 0xFFFE);
  // patrol
  static constexpr int32_t ERROR_PATROL_LV = detail::MakeResultCode(0xF5, 0xFFFD);
  // chip change
  static constexpr int32_t ERROR_CHANGECHIP_ITEM = detail::MakeResultCode(0xED, 0xFFFC);
  // shield
  static constexpr int32_t ERROR_SHIELD_MAX_LV = detail::MakeResultCode(0xEC, 0xFFFD);
  static constexpr int32_t ERROR_SHIELD_LV_ITEM = detail::MakeResultCode(0xEC, 0xFFFC);
  // shop and energy shop
  static constexpr int32_t ERROR_SHOP_ETC = detail::MakeResultCode(0xF9, 0xFFFF);
  static constexpr int32_t ERROR_ENERGYSHOP_NOTARGET = detail::MakeResultCode(0xF2, 0xFFFF);
  static constexpr int32_t ERROR_ENERGYSHOP_REQ = detail::MakeResultCode(0xF2, 0xFFFE);
  // dungeon
  static constexpr int32_t ERROR_DUNGEON_ETC = detail::MakeResultCode(0xEB, 0xFFFF);
  static constexpr int32_t ERROR_DUNGEON_LOCK = detail::MakeResultCode(0xEB, 0xFFFE);
  static constexpr int32_t ERROR_DUNGEON_THEME = detail::MakeResultCode(0xEB, 0xFFFD);
  static constexpr int32_t ERROR_DUNGEON_DIFFICULTY = detail::MakeResultCode(0xEB, 0xFFFC);
  static constexpr int32_t ERROR_DUNGEON_BUFF = detail::MakeResultCode(0xEB, 0xFFFB);
};
static_assert(EResultCode::ERROR_STAGE_KEY == 16711677);
static_assert(EResultCode::ERROR_ENERGYSHOP_NOTARGET == 15925247);
static_assert(EResultCode::ERROR_BAN_SERVER_CHECK == 16777211);
