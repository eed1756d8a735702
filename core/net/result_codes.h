/*
 * Holds the separate number spaces an answer passes through: a transport state first, then the
 * server's ban and retcd values, and last the 32-bit outcome code that handlers work with. Only a
 * transport state of SUCCESS leads on to the envelope, whose values RES_BASE::Get_BaseResultCode
 * turns into an outcome code. The spaces overlap in value, so a number must be compared only with
 * constants of its own struct: 0 is success as an outcome but a server error as a transport state.
 * All of it is fixed at compile time, and the assertions at the end pin three of the composed
 * values.
 */
#pragma once
// The result codes of the server link: transport states, ban and return values of the answer
// envelope, and the client's common outcome codes (category byte * 65536 + low part).
#include <cstdint>

/// Transport states of one request (16-bit).
struct EStateError {
  // Says only that the envelope could be read; whether the server granted the request is decided
  // afterwards in WebMng::CheckRes.
  static constexpr uint16_t SUCCESS = 200;               ///< an answer arrived and was decoded
  // Shares message text 10000 with ERROR_TIMEOUT, so the number shown, 405 or 504, is what tells
  // the two apart.
  static constexpr uint16_t ERROR_NETERROR = 405;        ///< no network, connection error, unreadable answer
  // Zero is a failure here, so a state must not be tested for success by comparing it with 0.
  static constexpr uint16_t ERROR_SERVER_EXCEPTION = 0;  ///< the server answered with an HTTP error status
  // WebMng::DataCheck has no case for this state: it opens no message and calls no handler.
  static constexpr uint16_t ERROR_DATA_PROCESS = 1;      ///< a download failed in processing
  // Raised by WebMng::Step itself when its own deadline passes, not taken from an HTTP status.
  static constexpr uint16_t ERROR_TIMEOUT = 504;         ///< no answer within the wait time
};

/// Values of the answer's "ban".
struct EBanResultCode {
  // Also what an answer without "ban", or with nil there, decodes to.
  static constexpr uint16_t NORMAL = 0;
  // Becomes ERROR_BAN_SERVER_CHECK, whatever "retcd" says, since the ban is looked at first.
  static constexpr uint16_t SERVER_CHECK = 1;
  static constexpr uint16_t BLOCK = 2;
  // The values between BLOCK and this one have no case in Get_BaseResultCode, so the return code
  // decides for them.
  static constexpr uint16_t REMOVE = 9;
};

/// Values of the answer's "retcd".
struct ERetcdResultCode {
  // Also the value read when "retcd" is absent or nil.
  static constexpr uint16_t SUCCESS = 0;
  // Get_BaseResultCode does not tell the nonzero values apart: each becomes ERROR_RETCD_ERROR, and
  // the number itself remains only in RES_BASE, from where it goes into the message.
  static constexpr uint16_t ERROR_DB = 1;
  static constexpr uint16_t ERROR_PARAM = 2;
  static constexpr uint16_t ERROR_API = 3;
  static constexpr uint16_t ERROR_NO_USER = 5;
  static constexpr uint16_t ERROR_ETC = 99;
  // Not the same number as EResultCode::ERROR_RES_CNT, which is 16777212; nothing converts one
  // into the other.
  static constexpr uint16_t ERROR_RES_CNT = 1001;
};

namespace detail {
/// Result code `low` of category `category`.
constexpr int32_t MakeResultCode(int32_t category, int32_t low) { return category * 65536 + low; }
}  // namespace detail

/// Outcome codes handed to callbacks: 0 success, -1 unreadable answer, else a refusal.
struct EResultCode {
  // Cannot collide with a composed code, since those run from 15400957 to 16777215 and fit easily
  // in an int32_t.
  static constexpr int32_t SUCCESS = 0;
  // Negative, and so outside the range of the composed codes as well.
  static constexpr int32_t ERROR_DATAPARSE = -1;
  // general
  static constexpr int32_t ERROR_ETC = detail::MakeResultCode(0xFF, 0xFFFF);
  // Low parts count down from 0xFFFF within a category, so this one is 255 * 65536 + 65534 =
  // 16777214.
  static constexpr int32_t ERROR_PARAMETER = detail::MakeResultCode(0xFF, 0xFFFE);
  // WebMng::StartResultCodeMsg answers this code by opening the energy shop in place of a message.
  static constexpr int32_t ERROR_ENERGY = detail::MakeResultCode(0xFF, 0xFFFD);
  static constexpr int32_t ERROR_RES_CNT = detail::MakeResultCode(0xFF, 0xFFFC);
  // This and the next three codes are dealt with in WebMng::CheckRes, so a request's handler is
  // not called with them.
  static constexpr int32_t ERROR_BAN_SERVER_CHECK = detail::MakeResultCode(0xFF, 0xFFFB);
  // Comes from ban 2: the player sees a message, and closing it leads to the title.
  static constexpr int32_t ERROR_BAN_USER_BLOCK = detail::MakeResultCode(0xFF, 0xFFFA);
  // Comes from ban 9: the link goes to the title at once, without a message.
  static constexpr int32_t ERROR_BAN_REMOVE_USER = detail::MakeResultCode(0xFF, 0xFFF9);
  // Stands for a nonzero "retcd" and also for a "ban" with bits beyond the low 16 that matches no
  // ban case.
  static constexpr int32_t ERROR_RETCD_ERROR = detail::MakeResultCode(0xFF, 0xFFF8);
  // stage
  static constexpr int32_t ERROR_STAGE_ETC = detail::MakeResultCode(0xFE, 0xFFFF);
  // The stage codes have no text of their own in StartResultCodeMsg; they show text 10003 with the
  // number, here 16711678.
  static constexpr int32_t ERROR_STAGE_LIMIT = detail::MakeResultCode(0xFE, 0xFFFE);
  static constexpr int32_t ERROR_STAGE_KEY = detail::MakeResultCode(0xFE, 0xFFFD);
  static constexpr int32_t ERROR_STAGE_OVERLAP = detail::MakeResultCode(0xFE, 0xFFFC);
  static constexpr int32_t ERROR_STAGE_REWARD_GET = detail::MakeResultCode(0xFE, 0xFFFB);
  static constexpr int32_t ERROR_STAGE_NEED_CLEAR = detail::MakeResultCode(0xFE, 0xFFFA);
  // equipment
  static constexpr int32_t ERROR_EQUIP_ETC = detail::MakeResultCode(0xFD, 0xFFFF);
  static constexpr int32_t ERROR_EQUIP_LV = detail::MakeResultCode(0xFD, 0xFFFE);
  // One of the codes that share message text 11, together with the other _LV_ITEM codes,
  // ERROR_SKIN_ITEM and ERROR_CHANGECHIP_ITEM.
  static constexpr int32_t ERROR_EQUIP_LV_ITEM = detail::MakeResultCode(0xFD, 0xFFFD);
  // bunker
  static constexpr int32_t ERROR_BUNKER_LV = detail::MakeResultCode(0xFC, 0xFFFF);
  // This category has no general code, so a low part of 0xFFFF does not by itself mean "other
  // error"; here it is ERROR_BUNKER_LV.
  static constexpr int32_t ERROR_BUNKER_LV_ITEM = detail::MakeResultCode(0xFC, 0xFFFE);
  // unit
  static constexpr int32_t ERROR_UNIT_ETC = detail::MakeResultCode(0xFB, 0xFFFF);
  // Shares message text 28 with ERROR_BUNKER_LV and ERROR_SHIELD_MAX_LV.
  static constexpr int32_t ERROR_UNIT_LV = detail::MakeResultCode(0xFB, 0xFFFE);
  static constexpr int32_t ERROR_UNIT_LV_ITEM = detail::MakeResultCode(0xFB, 0xFFFD);
  static constexpr int32_t ERROR_UNIT_NOHAS = detail::MakeResultCode(0xFB, 0xFFFC);
  // friend
  static constexpr int32_t ERROR_FRIEND_ETC = detail::MakeResultCode(0xFA, 0xFFFF);
  // Friend codes also show as text 10003 with their number, 16449534 for this one.
  static constexpr int32_t ERROR_FRIEND_MAX = detail::MakeResultCode(0xFA, 0xFFFE);
  static constexpr int32_t ERROR_FRIEND_SEND_MAX = detail::MakeResultCode(0xFA, 0xFFFD);
  static constexpr int32_t ERROR_FRIEND_TARGET_MAX = detail::MakeResultCode(0xFA, 0xFFFC);
  static constexpr int32_t ERROR_FRIEND = detail::MakeResultCode(0xFA, 0xFFFB);
  static constexpr int32_t ERROR_FRIEND_GIVED = detail::MakeResultCode(0xFA, 0xFFFA);
  static constexpr int32_t ERROR_FRIEND_GETED = detail::MakeResultCode(0xFA, 0xFFF9);
  static constexpr int32_t ERROR_FRIEND_NO_RES = detail::MakeResultCode(0xFA, 0xFFF8);
  // shop
  static constexpr int32_t ERROR_SHOP_ETC = detail::MakeResultCode(0xF9, 0xFFFF);
  static constexpr int32_t ERROR_SHOP_BUYINFO = detail::MakeResultCode(0xF9, 0xFFFE);
  static constexpr int32_t ERROR_SHOP_PRICE = detail::MakeResultCode(0xF9, 0xFFFD);
  // The low parts 0xFFFC and 0xFFFB are skipped, so a code cannot be worked out from its place in
  // the list.
  static constexpr int32_t ERROR_SHOP_AD = detail::MakeResultCode(0xF9, 0xFFFA);
  // skin
  static constexpr int32_t ERROR_SKIN_ETC = detail::MakeResultCode(0xF8, 0xFFFF);
  static constexpr int32_t ERROR_SKIN_NOSKIN = detail::MakeResultCode(0xF8, 0xFFFE);
  static constexpr int32_t ERROR_SKIN_NOHASSKIN = detail::MakeResultCode(0xF8, 0xFFFD);
  // Follows a gap as well: 0xFFFC has no code in this category.
  static constexpr int32_t ERROR_SKIN_LV = detail::MakeResultCode(0xF8, 0xFFFB);
  static constexpr int32_t ERROR_SKIN_ITEM = detail::MakeResultCode(0xF8, 0xFFFA);
  static constexpr int32_t ERROR_SKIN_WRONG = detail::MakeResultCode(0xF8, 0xFFF9);
  static constexpr int32_t ERROR_SKINSKILL_SLOT = detail::MakeResultCode(0xF8, 0xFFF8);
  static constexpr int32_t ERROR_SKINSKILL_NOINFO = detail::MakeResultCode(0xF8, 0xFFF7);
  static constexpr int32_t ERROR_SKINSKILL_NOSKILL = detail::MakeResultCode(0xF8, 0xFFF6);
  // user
  static constexpr int32_t ERROR_USER_ETC = detail::MakeResultCode(0xF7, 0xFFFF);
  static constexpr int32_t ERROR_USER_LVUP = detail::MakeResultCode(0xF7, 0xFFFE);
  static constexpr int32_t ERROR_USER_NOTFOUND = detail::MakeResultCode(0xF7, 0xFFFD);
  // Equal to ERROR_USER_NOTFOUND, both 16252925: a switch can label only one of them, and a logged
  // number does not tell which was meant.
  static constexpr int32_t ERROR_USER_NOTFOUND_CSID = detail::MakeResultCode(0xF7, 0xFFFD);
  static constexpr int32_t ERROR_USER_CREATED = detail::MakeResultCode(0xF7, 0xFFFC);
  static constexpr int32_t ERROR_USER_NICKNAME_NOITEM = detail::MakeResultCode(0xF7, 0xFFFB);
  // Has a message text of its own, 44, as the next code has 46; the other user codes show their
  // number.
  static constexpr int32_t ERROR_USER_NICKNAME_INVALID = detail::MakeResultCode(0xF7, 0xFFFA);
  static constexpr int32_t ERROR_USER_NICKNAME_ALREADY = detail::MakeResultCode(0xF7, 0xFFF9);
  // item
  static constexpr int32_t ERROR_ITEM_ETC = detail::MakeResultCode(0xF6, 0xFFFF);
  // Shows message text 26 without a number.
  static constexpr int32_t ERROR_CHIPMIX_CNT = detail::MakeResultCode(0xF6, 0xFFFE);
  // patrol
  static constexpr int32_t ERROR_PATROL_TIME = detail::MakeResultCode(0xF5, 0xFFFF);
  static constexpr int32_t ERROR_PATROL_LIMIT = detail::MakeResultCode(0xF5, 0xFFFE);
  static constexpr int32_t ERROR_PATROL_LV = detail::MakeResultCode(0xF5, 0xFFFD);
  // The general code comes last in this category, with low part 0xFFFC instead of 0xFFFF.
  static constexpr int32_t ERROR_PATROL_ETC = detail::MakeResultCode(0xF5, 0xFFFC);
  // mission
  static constexpr int32_t ERROR_MISSION_ETC = detail::MakeResultCode(0xF4, 0xFFFF);
  static constexpr int32_t ERROR_MISSION_CLEAR = detail::MakeResultCode(0xF4, 0xFFFE);
  // rank
  static constexpr int32_t ERROR_RANK_ETC = detail::MakeResultCode(0xF3, 0xFFFF);
  static constexpr int32_t ERROR_RANK_SYSTEM = detail::MakeResultCode(0xF3, 0xFFFE);
  static constexpr int32_t ERROR_RANK_LIMIT = detail::MakeResultCode(0xF3, 0xFFFD);
  static constexpr int32_t ERROR_RANK_OVERLAP = detail::MakeResultCode(0xF3, 0xFFFC);
  static constexpr int32_t ERROR_RANK_USER_NOTFOUND = detail::MakeResultCode(0xF3, 0xFFFB);
  static constexpr int32_t ERROR_RANK_USER_SELFLIKE = detail::MakeResultCode(0xF3, 0xFFFA);
  static constexpr int32_t ERROR_RANK_NODATA = detail::MakeResultCode(0xF3, 0xFFF9);
  // energy shop
  static constexpr int32_t ERROR_ENERGYSHOP_NOTARGET = detail::MakeResultCode(0xF2, 0xFFFF);
  static constexpr int32_t ERROR_ENERGYSHOP_REQ = detail::MakeResultCode(0xF2, 0xFFFE);
  // Here too the general code is not 0xFFFF, which belongs to ERROR_ENERGYSHOP_NOTARGET.
  static constexpr int32_t ERROR_ENERGYSHOP_ETC = detail::MakeResultCode(0xF2, 0xFFFD);
  // 0xF1 holds no codes
  // event
  static constexpr int32_t ERROR_EVENT_ETC = detail::MakeResultCode(0xF0, 0xFFFF);
  // With 0xF1 left out, the event codes lie two categories below the energy shop's, from 15794175
  // downward.
  static constexpr int32_t ERROR_EVENT_INFO = detail::MakeResultCode(0xF0, 0xFFFE);
  static constexpr int32_t ERROR_EVENT_PASS_REWARD = detail::MakeResultCode(0xF0, 0xFFFD);
  static constexpr int32_t ERROR_EVENT_PASS_MISSIONINFO = detail::MakeResultCode(0xF0, 0xFFFC);
  static constexpr int32_t ERROR_EVENT_NONE_REWARD = detail::MakeResultCode(0xF0, 0xFFFB);
  static constexpr int32_t ERROR_EVENT_MISSION_CNT = detail::MakeResultCode(0xF0, 0xFFFA);
  static constexpr int32_t ERROR_EVENT_LOCK = detail::MakeResultCode(0xF0, 0xFFF9);
  static constexpr int32_t ERROR_EVENT_CEIL_REWARD = detail::MakeResultCode(0xF0, 0xFFF8);
  static constexpr int32_t ERROR_EVENT_CEIL_PICK = detail::MakeResultCode(0xF0, 0xFFF7);
  // equipment refining
  static constexpr int32_t ERROR_EQIUPREFINE_NOTARGET = detail::MakeResultCode(0xEF, 0xFFFF);
  static constexpr int32_t ERROR_EQIUPREFINE_NORES = detail::MakeResultCode(0xEF, 0xFFFE);
  static constexpr int32_t ERROR_EQIUPREFINE_EQUIP = detail::MakeResultCode(0xEF, 0xFFFD);
  static constexpr int32_t ERROR_EQIUPREFINE_SERVER = detail::MakeResultCode(0xEF, 0xFFFC);
  // The general code of this category, at its lowest low part.
  static constexpr int32_t ERROR_EQIUPREFINE_ETC = detail::MakeResultCode(0xEF, 0xFFFB);
  // equipment dismantling
  static constexpr int32_t ERROR_EQIUPDISMATLE_REQ = detail::MakeResultCode(0xEE, 0xFFFF);
  static constexpr int32_t ERROR_EQIUPDISMATLE_NOHAS = detail::MakeResultCode(0xEE, 0xFFFE);
  static constexpr int32_t ERROR_EQIUPDISMATLE_NOTARGET = detail::MakeResultCode(0xEE, 0xFFFD);
  static constexpr int32_t ERROR_EQIUPDISMATLE_LOCK = detail::MakeResultCode(0xEE, 0xFFFC);
  static constexpr int32_t ERROR_EQIUPDISMATLE_EQUIP = detail::MakeResultCode(0xEE, 0xFFFB);
  static constexpr int32_t ERROR_EQIUPDISMATLE_COUNT = detail::MakeResultCode(0xEE, 0xFFFA);
  // chip change
  static constexpr int32_t ERROR_CHANGECHIP_NOHAS = detail::MakeResultCode(0xED, 0xFFFF);
  static constexpr int32_t ERROR_CHANGECHIP_TYPE = detail::MakeResultCode(0xED, 0xFFFE);
  static constexpr int32_t ERROR_CHANGECHIP_GRADE = detail::MakeResultCode(0xED, 0xFFFD);
  static constexpr int32_t ERROR_CHANGECHIP_ITEM = detail::MakeResultCode(0xED, 0xFFFC);
  // shield
  static constexpr int32_t ERROR_SHIELD_LOCK = detail::MakeResultCode(0xEC, 0xFFFF);
  static constexpr int32_t ERROR_SHIELD_LV_MISMATCH = detail::MakeResultCode(0xEC, 0xFFFE);
  static constexpr int32_t ERROR_SHIELD_MAX_LV = detail::MakeResultCode(0xEC, 0xFFFD);
  // Shows text 11, while ERROR_SHIELD_MAX_LV shows 28 and the other two shield codes show their
  // number.
  static constexpr int32_t ERROR_SHIELD_LV_ITEM = detail::MakeResultCode(0xEC, 0xFFFC);
  // dungeon
  static constexpr int32_t ERROR_DUNGEON_ETC = detail::MakeResultCode(0xEB, 0xFFFF);
  static constexpr int32_t ERROR_DUNGEON_LOCK = detail::MakeResultCode(0xEB, 0xFFFE);
  static constexpr int32_t ERROR_DUNGEON_THEME = detail::MakeResultCode(0xEB, 0xFFFD);
  static constexpr int32_t ERROR_DUNGEON_DIFFICULTY = detail::MakeResultCode(0xEB, 0xFFFC);
  static constexpr int32_t ERROR_DUNGEON_BUFF = detail::MakeResultCode(0xEB, 0xFFFB);
  static constexpr int32_t ERROR_DUNGEON_NO_SLOT = detail::MakeResultCode(0xEB, 0xFFFA);
  static constexpr int32_t ERROR_DUNGEON_RUNKEY = detail::MakeResultCode(0xEB, 0xFFF9);
  static constexpr int32_t ERROR_DUNGEON_NO_SEASONREWARD = detail::MakeResultCode(0xEB, 0xFFF8);
  // time deal
  static constexpr int32_t ERROR_TIMEDEAL_ETC = detail::MakeResultCode(0xEA, 0xFFFF);
  static constexpr int32_t ERROR_TIMEDEAL_NODATA = detail::MakeResultCode(0xEA, 0xFFFE);
  // The lowest composed code: 234 * 65536 + 65533 = 15400957.
  static constexpr int32_t ERROR_TIMEDEAL_FAIL = detail::MakeResultCode(0xEA, 0xFFFD);
};
// 254 * 65536 + 65533. A changed category or a shifted low part stops the build here.
static_assert(EResultCode::ERROR_STAGE_KEY == 16711677);
// 242 * 65536 + 65535, the top of its category.
static_assert(EResultCode::ERROR_ENERGYSHOP_NOTARGET == 15925247);
// 255 * 65536 + 65531, in the highest category.
static_assert(EResultCode::ERROR_BAN_SERVER_CHECK == 16777211);
