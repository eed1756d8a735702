/*
 * Turns screen and layer identifiers into text and back, and derives a screen's asset folder,
 * template path and usual layer. Two constant tables hold the spellings, and each serves both
 * directions, so printing and parsing cannot drift apart. Folder and layer don't come from the
 * tables: they are worked out from the enumerator's number, which makes the numeric ranges part of
 * the contract. The template path joins both sources, folder from the number and file name from
 * the table. Nothing here keeps mutable state, so the functions can be called in any order.
 */
#include "core/managers/popup_name.h"

#include <array>
#include <utility>

#include "engine/services/name_table.h"

namespace {
// One row per enumerator, in the order of the enum, with the text spelled exactly like the member.
// The text also becomes the last part of the template path, so changing a spelling here changes
// which asset is looked up. Range markers such as START_Popup and MAX_MsgBox have rows too, so
// they print like real screens. A new enumerator needs its own row, since the compiler does not
// report a missing one.
constexpr std::pair<PopupName, std::string_view> kPopupNames[] = {
    {PopupName::NONE, "NONE"},
    {PopupName::MAIN_Logo, "MAIN_Logo"},
    {PopupName::MAIN_Title, "MAIN_Title"},
    {PopupName::MAIN_Play, "MAIN_Play"},
    {PopupName::MAIN_Stage, "MAIN_Stage"},
    {PopupName::MAX_Main, "MAX_Main"},
    {PopupName::START_TutoUI, "START_TutoUI"},
    {PopupName::TalkBox, "TalkBox"},
    {PopupName::TutoUI, "TutoUI"},
    {PopupName::TutoUI_CircleDrag, "TutoUI_CircleDrag"},
    {PopupName::START_Popup, "START_Popup"},
    {PopupName::Tap_To_Start, "Tap_To_Start"},
    {PopupName::Terms_of_Use, "Terms_of_Use"},
    {PopupName::Login, "Login"},
    {PopupName::Loading, "Loading"},
    {PopupName::Lobby_Battle_ClearReward, "Lobby_Battle_ClearReward"},
    {PopupName::Lobby_Battle_Patrol, "Lobby_Battle_Patrol"},
    {PopupName::Lobby_Battle_DailyMission, "Lobby_Battle_DailyMission"},
    {PopupName::Lobby_Battle_Premium, "Lobby_Battle_Premium"},
    {PopupName::Lobby_Battle_StepPkg, "Lobby_Battle_StepPkg"},
    {PopupName::Lobby_Battle_SeasonPass, "Lobby_Battle_SeasonPass"},
    {PopupName::Lobby_Unit, "Lobby_Unit"},
    {PopupName::Lobby_Unit_AllCardInfo, "Lobby_Unit_AllCardInfo"},
    {PopupName::Lobby_Deck_Upgrade, "Lobby_Deck_Upgrade"},
    {PopupName::Lobby_Deck_ChipEquip, "Lobby_Deck_ChipEquip"},
    {PopupName::Lobby_Deck_GearEquip, "Lobby_Deck_GearEquip"},
    {PopupName::Lobby_Deck_EquipDetail, "Lobby_Deck_EquipDetail"},
    {PopupName::Lobby_Deck_Mix, "Lobby_Deck_Mix"},
    {PopupName::Lobby_Deck_ChipOptionChange, "Lobby_Deck_ChipOptionChange"},
    {PopupName::Lobby_HQ_Shield, "Lobby_HQ_Shield"},
    {PopupName::Result_RewardList_Mix, "Result_RewardList_Mix"},
    {PopupName::Lobby_Deck_Training, "Lobby_Deck_Training"},
    {PopupName::Lobby_Setting, "Lobby_Setting"},
    {PopupName::Lobby_Setting_Language, "Lobby_Setting_Language"},
    {PopupName::Lobby_Setting_Account, "Lobby_Setting_Account"},
    {PopupName::Lobby_Setting_MailInfo, "Lobby_Setting_MailInfo"},
    {PopupName::Lobby_Setting_MailInfo_Coupang, "Lobby_Setting_MailInfo_Coupang"},
    {PopupName::Lobby_Skin_SkinSkill_Bunker, "Lobby_Skin_SkinSkill_Bunker"},
    {PopupName::Lobby_Skin_SkinSkill_Unit, "Lobby_Skin_SkinSkill_Unit"},
    {PopupName::Lobby_Profile, "Lobby_Profile"},
    {PopupName::Lobby_Profile_Custom, "Lobby_Profile_Custom"},
    {PopupName::Lobby_Rank, "Lobby_Rank"},
    {PopupName::Lobby_EnergyShop, "Lobby_EnergyShop"},
    {PopupName::Lobby_Event_LuckyDraw, "Lobby_Event_LuckyDraw"},
    {PopupName::LuckyDraw_Mission, "LuckyDraw_Mission"},
    {PopupName::LuckyDraw_Shop, "LuckyDraw_Shop"},
    {PopupName::LuckyDraw_Pass, "LuckyDraw_Pass"},
    {PopupName::Lobby_Event_NewUser7Days, "Lobby_Event_NewUser7Days"},
    {PopupName::Lobby_Timedeal_LimitPack, "Lobby_Timedeal_LimitPack"},
    {PopupName::Lobby_Timedeal_EquipPack, "Lobby_Timedeal_EquipPack"},
    {PopupName::Lobby_Timedeal_DiaPack, "Lobby_Timedeal_DiaPack"},
    {PopupName::Lobby_Dungeon, "Lobby_Dungeon"},
    {PopupName::Lobby_Dungeon_Horde, "Lobby_Dungeon_Horde"},
    {PopupName::Lobby_Rank_Horde, "Lobby_Rank_Horde"},
    {PopupName::Lobby_Dungeon_SeasonReward, "Lobby_Dungeon_SeasonReward"},
    {PopupName::Shop_Package_ClearPkg, "Shop_Package_ClearPkg"},
    {PopupName::Battle_LevelUp, "Battle_LevelUp"},
    {PopupName::Battle_Result, "Battle_Result"},
    {PopupName::Battle_SelectCard, "Battle_SelectCard"},
    {PopupName::Battle_Pause, "Battle_Pause"},
    {PopupName::Battle_Setting, "Battle_Setting"},
    {PopupName::Result_RewardList, "Result_RewardList"},
    {PopupName::Result_RewardList_Gacha, "Result_RewardList_Gacha"},
    {PopupName::Battle_Boss, "Battle_Boss"},
    {PopupName::Gacha_Effect, "Gacha_Effect"},
    {PopupName::LuckyDraw_Result, "LuckyDraw_Result"},
    {PopupName::MAX_Popup, "MAX_Popup"},
    {PopupName::Msg_None, "Msg_None"},
    {PopupName::Msg_OK, "Msg_OK"},
    {PopupName::Msg_YN, "Msg_YN"},
    {PopupName::Msg_NetStateError, "Msg_NetStateError"},
    {PopupName::Msg_Notice, "Msg_Notice"},
    {PopupName::Msg_Login_Guest, "Msg_Login_Guest"},
    {PopupName::Msg_Notice_Value_Change, "Msg_Notice_Value_Change"},
    {PopupName::Msg_Notice_Option_Change, "Msg_Notice_Option_Change"},
    {PopupName::Msg_Battle_MixInfo, "Msg_Battle_MixInfo"},
    {PopupName::Msg_LevelUp, "Msg_LevelUp"},
    {PopupName::Msg_LevelUp_UnitUnlock, "Msg_LevelUp_UnitUnlock"},
    {PopupName::Msg_ClearGuide, "Msg_ClearGuide"},
    {PopupName::Msg_Setting_Language_Check, "Msg_Setting_Language_Check"},
    {PopupName::Msg_Setting_Delete_Check, "Msg_Setting_Delete_Check"},
    {PopupName::Msg_Lobby_Battle_StageInfo, "Msg_Lobby_Battle_StageInfo"},
    {PopupName::Msg_Lobby_Deck_Filter, "Msg_Lobby_Deck_Filter"},
    {PopupName::Msg_Lobby_Deck_Filter_Dismantle, "Msg_Lobby_Deck_Filter_Dismantle"},
    {PopupName::Msg_Lobby_Deck_EquipOption_Prob, "Msg_Lobby_Deck_EquipOption_Prob"},
    {PopupName::Msg_Lobby_Deck_EquipEffect_Prob, "Msg_Lobby_Deck_EquipEffect_Prob"},
    {PopupName::Msg_Lobby_Deck_Effect_Prob, "Msg_Lobby_Deck_Effect_Prob"},
    {PopupName::Msg_Lobby_Deck_ChipStat, "Msg_Lobby_Deck_ChipStat"},
    {PopupName::Msg_Lobby_Deck_ChipOpChange_Prob, "Msg_Lobby_Deck_ChipOpChange_Prob"},
    {PopupName::Msg_Lobby_HQ_Status, "Msg_Lobby_HQ_Status"},
    {PopupName::Msg_Lobby_HQ_ShieldUpgrade, "Msg_Lobby_HQ_ShieldUpgrade"},
    {PopupName::Msg_ItemDetail_Info, "Msg_ItemDetail_Info"},
    {PopupName::Msg_Training_Upgrade_StatInfo, "Msg_Training_Upgrade_StatInfo"},
    {PopupName::Msg_DetailDesc, "Msg_DetailDesc"},
    {PopupName::Msg_Lobby_Skin_RankUp, "Msg_Lobby_Skin_RankUp"},
    {PopupName::Msg_Lobby_Skin_RankUp_Unit, "Msg_Lobby_Skin_RankUp_Unit"},
    {PopupName::Msg_Lobby_Skin_Status, "Msg_Lobby_Skin_Status"},
    {PopupName::Msg_Unlock_Card, "Msg_Unlock_Card"},
    {PopupName::Msg_Unit_CardInfo, "Msg_Unit_CardInfo"},
    {PopupName::Msg_Lobby_Profile_NameChange, "Msg_Lobby_Profile_NameChange"},
    {PopupName::Msg_CashShop, "Msg_CashShop"},
    {PopupName::Msg_GachaInfo, "Msg_GachaInfo"},
    {PopupName::Msg_GachaInfo_Chip, "Msg_GachaInfo_Chip"},
    {PopupName::Msg_Lobby_GuideMisson, "Msg_Lobby_GuideMisson"},
    {PopupName::Msg_Lobby_Dungeon_BuyCount, "Msg_Lobby_Dungeon_BuyCount"},
    {PopupName::Msg_Lobby_Dungeon_Buff, "Msg_Lobby_Dungeon_Buff"},
    {PopupName::Msg_Lobby_FirstPay, "Msg_Lobby_FirstPay"},
    {PopupName::Msg_ReviewerCode, "Msg_ReviewerCode"},
    {PopupName::Msg_AppUpdate, "Msg_AppUpdate"},
    {PopupName::Msg_ServerCheck, "Msg_ServerCheck"},
    {PopupName::Msg_LuckyDraw_CeilPick, "Msg_LuckyDraw_CeilPick"},
    {PopupName::Msg_LuckyDraw_Tuto, "Msg_LuckyDraw_Tuto"},
    {PopupName::Msg_LuckyDraw_Prob, "Msg_LuckyDraw_Prob"},
    {PopupName::Msg_LuckyDraw_Record, "Msg_LuckyDraw_Record"},
    {PopupName::Msg_LuckyDraw_Intro, "Msg_LuckyDraw_Intro"},
    {PopupName::MAX_MsgBox, "MAX_MsgBox"},
};
// Covers all six layers, including LOADING, TUTO and EXIT, which GetPopupPos never returns.
constexpr std::pair<PopupPos, std::string_view> kPopupPosNames[] = {
    {PopupPos::MAINUI, "MAINUI"},
    {PopupPos::POPUP, "POPUP"},
    {PopupPos::MSGBOX, "MSGBOX"},
    {PopupPos::LOADING, "LOADING"},
    {PopupPos::TUTO, "TUTO"},
    {PopupPos::EXIT, "EXIT"},
};
}  // namespace

std::string_view ToString(PopupName name) {
  return engine::detail::NameOf<PopupName>(kPopupNames, name);
}

// The optional keeps unknown text apart from NONE, which is a row of its own and so a valid
// result. The table holds full member names: "MAIN_Title" is a key, while the shortened "Title"
// used in template paths is not.
std::optional<PopupName> ParsePopupName(std::string_view text) {
  return engine::detail::ParseName<PopupName>(kPopupNames, text);
}

std::string_view ToString(PopupPos pos) { return engine::detail::NameOf<PopupPos>(kPopupPosNames, pos); }

std::optional<PopupPos> ParsePopupPos(std::string_view text) {
  return engine::detail::ParseName<PopupPos>(kPopupPosNames, text);
}

// Sorts by number alone, without consulting the name table, so it also answers for numbers that
// have no enumerator. The returned views point at string literals and stay valid for the whole
// run.
std::string_view GetPath(PopupName name) {
  const auto n = static_cast<int32_t>(name);
  // NONE is -1 and therefore lands here with the four main screens 0 to 3; the marker MAX_Main (4)
  // is already past the limit and gets "Popup".
  if (n <= 3) return "UI";
  // 11009 is LuckyDraw_Result, the last popup. A popup numbered above it would be looked up among
  // the message boxes unless this limit and the one in GetPopupPos move together.
  if (n > 11009) return "MsgBox";
  return "Popup";
}

// Joins folder and file name with a slash. Popups and message boxes keep their full member name,
// so Msg_OK (20001) gives "MsgBox/Msg_OK", while MAIN_Play (2) loses its prefix and gives
// "UI/Play". A number without a name leaves the file part empty: 5000 gives "Popup/".
std::string GetTemplatePath(PopupName name) {
  // An owned copy is needed because the prefix is cut off in place below, and the table's text is
  // constant.
  std::string member(ToString(name));
  // Main screens live with the other scene layouts under "UI/" without their "MAIN_" prefix.
  constexpr std::string_view kMainPrefix = "MAIN_";
  // Both tests matter. NONE passes the number test but has no prefix; erasing five characters
  // regardless would empty its four-letter name, whereas now it yields "UI/NONE". The number test
  // confines the cut to the "UI" folder.
  if (static_cast<int32_t>(name) <= 3 && member.starts_with(kMainPrefix)) member.erase(0, kMainPrefix.size());
  return std::string(GetPath(name)) + "/" + member;
}

// Uses the same borders as GetPath, written as exclusive limits: below 4 matches "UI", 4 to 11009
// matches "Popup", and 11010 upward matches "MsgBox". Keep the two in step, or a screen would load
// from one group's folder and open in another group's layer.
PopupPos GetPopupPos(PopupName name) {
  const auto n = static_cast<int32_t>(name);
  if (n < 4) return PopupPos::MAINUI;
  // The tutorial pieces from 9000 and Loading (10004) fall in this range as well, so they get
  // POPUP here and not TUTO or LOADING. A caller wanting those layers has to choose them itself.
  if (n < 11010) return PopupPos::POPUP;
  return PopupPos::MSGBOX;
}
