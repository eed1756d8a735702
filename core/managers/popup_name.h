#pragma once
// Names of every screen piece (the asset file name too) and the layers they open in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Layer a screen piece opens in; each has its own parent panel under the interface manager.
enum class PopupPos : int32_t { MAINUI = 0, POPUP = 1, MSGBOX = 2, LOADING = 3, TUTO = 4, EXIT = 5 };

/// Every screen piece. Numbers run on inside each range.
enum class PopupName : int32_t {
  NONE = -1,
  MAIN_Logo = 0,
  MAIN_Title = 1,
  MAIN_Play = 2,
  MAIN_Stage = 3,
  MAX_Main = 4,
  START_TutoUI = 9000,
  TalkBox = 9001,
  TutoUI = 9002,
  TutoUI_CircleDrag = 9003,
  START_Popup = 10000,
  Tap_To_Start = 10001,
  Terms_of_Use = 10002,
  Login = 10003,
  Loading = 10004,
  Lobby_Battle_ClearReward = 10005,
  Lobby_Battle_Patrol = 10006,
  Lobby_Battle_DailyMission = 10007,
  Lobby_Battle_Premium = 10008,
  Lobby_Battle_StepPkg = 10009,
  Lobby_Battle_SeasonPass = 10010,
  Lobby_Unit = 10011,
  Lobby_Unit_AllCardInfo = 10012,
  Lobby_Deck_Upgrade = 10013,
  Lobby_Deck_ChipEquip = 10014,
  Lobby_Deck_GearEquip = 10015,
  Lobby_Deck_EquipDetail = 10016,
  Lobby_Deck_Mix = 10017,
  Lobby_Deck_ChipOptionChange = 10018,
  Lobby_HQ_Shield = 10019,
  Result_RewardList_Mix = 10020,
  Lobby_Deck_Training = 10021,
  Lobby_Setting = 10022,
  Lobby_Setting_Language = 10023,
  Lobby_Setting_Account = 10024,
  Lobby_Setting_MailInfo = 10025,
  Lobby_Setting_MailInfo_Coupang = 10026,
  Lobby_Skin_SkinSkill_Bunker = 10027,
  Lobby_Skin_SkinSkill_Unit = 10028,
  Lobby_Profile = 10029,
  Lobby_Profile_Custom = 10030,
  Lobby_Rank = 10031,
  Lobby_EnergyShop = 10032,
  Lobby_Event_LuckyDraw = 10033,
  LuckyDraw_Mission = 10034,
  LuckyDraw_Shop = 10035,
  LuckyDraw_Pass = 10036,
  Lobby_Event_NewUser7Days = 10037,
  Lobby_Timedeal_LimitPack = 10038,
  Lobby_Timedeal_EquipPack = 10039,
  Lobby_Timedeal_DiaPack = 10040,
  Lobby_Dungeon = 10041,
  Lobby_Dungeon_Horde = 10042,
  Lobby_Rank_Horde = 10043,
  Lobby_Dungeon_SeasonReward = 10044,
  Shop_Package_ClearPkg = 10045,
  Battle_LevelUp = 11000,
  Battle_Result = 11001,
  Battle_SelectCard = 11002,
  Battle_Pause = 11003,
  Battle_Setting = 11004,
  Result_RewardList = 11005,
  Result_RewardList_Gacha = 11006,
  Battle_Boss = 11007,
  Gacha_Effect = 11008,
  LuckyDraw_Result = 11009,
  MAX_Popup = 11010,
  Msg_None = 20000,
  Msg_OK = 20001,
  Msg_YN = 20002,
  Msg_NetStateError = 20003,
  Msg_Notice = 20004,
  Msg_Login_Guest = 20005,
  Msg_Notice_Value_Change = 20006,
  Msg_Notice_Option_Change = 20007,
  Msg_Battle_MixInfo = 20008,
  Msg_LevelUp = 20009,
  Msg_LevelUp_UnitUnlock = 20010,
  Msg_ClearGuide = 20011,
  Msg_Setting_Language_Check = 20012,
  Msg_Setting_Delete_Check = 20013,
  Msg_Lobby_Battle_StageInfo = 20014,
  Msg_Lobby_Deck_Filter = 20015,
  Msg_Lobby_Deck_Filter_Dismantle = 20016,
  Msg_Lobby_Deck_EquipOption_Prob = 20017,
  Msg_Lobby_Deck_EquipEffect_Prob = 20018,
  Msg_Lobby_Deck_Effect_Prob = 20019,
  Msg_Lobby_Deck_ChipStat = 20020,
  Msg_Lobby_Deck_ChipOpChange_Prob = 20021,
  Msg_Lobby_HQ_Status = 20022,
  Msg_Lobby_HQ_ShieldUpgrade = 20023,
  Msg_ItemDetail_Info = 20024,
  Msg_Training_Upgrade_StatInfo = 20025,
  Msg_DetailDesc = 20026,
  Msg_Lobby_Skin_RankUp = 20027,
  Msg_Lobby_Skin_RankUp_Unit = 20028,
  Msg_Lobby_Skin_Status = 20029,
  Msg_Unlock_Card = 20030,
  Msg_Unit_CardInfo = 20031,
  Msg_Lobby_Profile_NameChange = 20032,
  Msg_CashShop = 20033,
  Msg_GachaInfo = 20034,
  Msg_GachaInfo_Chip = 20035,
  Msg_Lobby_GuideMisson = 20036,
  Msg_Lobby_Dungeon_BuyCount = 20037,
  Msg_Lobby_Dungeon_Buff = 20038,
  Msg_Lobby_FirstPay = 20039,
  Msg_ReviewerCode = 20040,
  Msg_AppUpdate = 20041,
  Msg_ServerCheck = 20042,
  Msg_LuckyDraw_CeilPick = 20043,
  Msg_LuckyDraw_Tuto = 20044,
  Msg_LuckyDraw_Prob = 20045,
  Msg_LuckyDraw_Record = 20046,
  Msg_LuckyDraw_Intro = 20047,
  MAX_MsgBox = 20048,
};

/// Member name of a screen ("Msg_YN"); "" for a number without a name.
std::string_view ToString(PopupName name);
/// Parses a member name case-insensitively.
std::optional<PopupName> ParsePopupName(std::string_view text);
/// Name of a layer ("POPUP").
std::string_view ToString(PopupPos pos);
/// Parses a layer name case-insensitively.
std::optional<PopupPos> ParsePopupPos(std::string_view text);
/// Asset folder of a screen: main screens "UI", message boxes "MsgBox", the rest "Popup".
std::string_view GetPath(PopupName name);
/// Template path of a screen: "UI/Title", "Popup/Loading", "MsgBox/Msg_YN".
std::string GetTemplatePath(PopupName name);
/// Usual layer of a screen by its number range.
PopupPos GetPopupPos(PopupName name);
