// The texts the game asks for by a fixed number exist in the shipped string tables of both
// languages and take exactly the values their callers pass. Our own names (heroes, enemies,
// stages) live in ranges of their own; a name put on one of these numbers shows up here as a
// missing or mismatched placeholder, or as a key that reads something else. A scan of the code
// keeps the list of numbered texts from falling behind the callers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "battle/values/game_value.h"
#include "engine/data/assets.h"
#include "ui/battle/battle_pause.h"
#include "ui/battle/battle_result.h"
#include "ui/boxes/msg_battle_mixinfo.h"
#include "ui/boxes/msg_lobby_skin_rankup.h"
#include "ui/hero/item_lobby_hq_list.h"
#include "ui/hero/item_lobby_unit_skin.h"
#include "ui/hero/lobby_hq_shield.h"
#include "ui/hero/item_lobby_unit_upgrade.h"
#include "ui/hero/item_unit_card.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/items/item_icons.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/item_stage_reward_box.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/lobby_battle_clear_reward.h"
#include "ui/patrol/lobby_battle_patrol.h"
#include "ui/profile/lobby_profile.h"
#include "ui/profile/lobby_profile_custom.h"
#include "ui/profile/msg_lobby_profile_name_change.h"
#include "ui/dungeon/lobby_dungeon_horde.h"
#include "ui/dungeon/lobby_dungeon_season_reward.h"
#include "ui/ranking/lobby_rank.h"
#include "ui/boxes/msg_server_check.h"
#include "ui/setting/lobby_setting_account.h"
#include "ui/setting/item_lobby_setting_config.h"
#include "ui/title/terms_of_use.h"
#include "ui/tutorial/tuto_proc_start.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"
#include "tests/tables/shipped_tables_fixture.h"
#include "ui/boxes/msg_lobby_deck_equipoption_prob.h"
#include "ui/deck/item_lobby_deck_equip_dismantle.h"
#include "ui/deck/item_lobby_deck_equip_option.h"
#include "ui/deck/item_lobby_deck_training_upgrade.h"
#include "ui/deck/item_lobby_deck_equip_upgrade.h"
#include "ui/deck/lobby_deck_chipequip.h"
#include "ui/deck/lobby_deck_chipoptionchange.h"

namespace {
using Table = ToolData::StringTable;

// One expectation about the string tables: which table, which number, and how many values the call
// supplies. A number means nothing without its table, because the same number can stand in more
// than one of them: 8 is a colour in the UI table and the patch download title in the message-box
// table. Two tests below rest on these records: one compares them with the shipped texts, the
// other compares the numbers found in the code with them.
struct TextUse {
  Table table;
  int key;
  // The count fixes the exact set of placeholder numbers the text must hold, not just an upper
  // limit. The contact mail body has 5 here, so its text must use {0}, {1}, {2}, {3} and {4} in
  // every language, and a text that leaves one out fails as surely as one that adds {5}.
  int args;          // values the caller passes: {0} .. {args-1}
  // A bare pointer that owns nothing. The entries pass string literals, which live as long as the
  // program; a pointer into a temporary std::string would dangle, because the list is a static
  // that outlasts the call that builds it.
  const char* user;  // who asks for it
};

// Every text the code asks for by number, with the count of values the call passes.
// Add the line when a screen starts using a new number.
const std::vector<TextUse>& TextUses() {
  // A function-local static filled by a lambda that is called on the spot: the loops after the
  // literal entries can still append while the finished list is const. It is built once, on the
  // first call, and later calls hand out the same vector, so the tests can walk it repeatedly
  // without rebuilding it.
  static const std::vector<TextUse> uses = [] {
    // Where the caller has a named constant the entry uses it, so a renumbered constant takes its
    // check along; a bare number has to be changed here by hand. The same table and number may
    // appear more than once when several screens share a text, as UI 8, 42 and 43 do. Each entry
    // is checked separately against the one text, so entries that share a number must agree on the
    // count of values.
    std::vector<TextUse> u = {
        {Table::UI, 53, 0, "message-box title"},
        {Table::UI, Battle_Setting::kUiOn, 0, "settings: on"},
        {Table::UI, Battle_Setting::kUiOff, 0, "settings: off"},
        {Table::UI, 33, 0, "level-up cards: normal caption"},
        {Table::UI, 35, 0, "level-up cards: skill-tree caption"},
        {Table::UI, 3006, 2, "hero level title (name, level)"},
        {Table::UI, 2205, 1, "training stats: a card the bunker's level unlocked (card name)"},
        {Table::UI, 7034, 0, "stage ranking title"},
        {Table::UI, 160208, 0, "dungeon ranking title"},
        {Table::UI, Battle_Result::kUiDefeat, 0, "result: defeat"},
        {Table::UI, Battle_Result::kUiVictory, 0, "result: victory"},
        {Table::UI, Battle_Result::kUiHp, 1, "result: bunker HP share"},
        {Table::UI, Battle_Result::kUiHpFull, 0, "result: bunker untouched"},
        {Table::UI, Battle_Result::kUiAdRemain, 2, "result: adverts left (left, limit)"},
        {Table::UI, Battle_Result::kUiScore, 1, "result: score"},
        {Table::UI, 8006, 2, "level-up: re-deals (left, granted)"},
        {Table::UI, Item_Stage_RewardBox::kUiChest0, 1, "star chest 1 (HP share)"},
        {Table::UI, Item_Stage_RewardBox::kUiChest1, 1, "star chest 2 (HP share)"},
        {Table::UI, Item_MAIN_Play_Lobby_Battle::kUiCleared, 0, "battle page: cleared, star chest 3"},
        {Table::UI, Item_MAIN_Play_Lobby_Battle::kUiBestRate, 1, "battle page: best rate"},
        {Table::UI, Item_MAIN_Play_Lobby_Battle::kUiBestTime, 1, "battle page: best time (mm:ss)"},
        {Table::UI, 8011, 1, "battle: level"},
        {Table::UI, 160204, 0, "level-up: mark none"},
        {Table::UI, 160205, 0, "level-up: mark some"},
        {Table::UI, 160206, 0, "level-up: mark done"},
        {Table::UI, Terms_of_Use::TEXT_TERMS_URL, 0, "terms address"},
        {Table::UI, Terms_of_Use::TEXT_PRIVACY_URL, 0, "privacy address"},
        {Table::UI, Terms_of_Use::TEXT_AGREE_ALL, 0, "terms: agree to all"},
        {Table::UI, Terms_of_Use::TEXT_ALL_AGREED, 0, "terms: all agreed"},
        {Table::UI, 500022, 0, "shop group: gacha"},
        {Table::UI, 500025, 0, "shop group: clear packs"},
        {Table::UI, 500034, 0, "shop group: cash"},
        {Table::UI, 500035, 0, "shop group: base kits"},
        {Table::UI, 500036, 0, "shop group: coin"},
        {Table::UI, 500039, 0, "shop group: day limit"},
        {Table::UI, 500040, 0, "shop group: week limit"},
        {Table::UI, 500041, 0, "shop group: month limit"},
        {Table::UI, 500037, 0, "shop tab: normal goods"},
        {Table::UI, 500038, 0, "shop tab: limits"},
        {Table::UI, 172047, 0, "shop tab: exchange"},
        {Table::UI, 500042, 0, "shop: count-down lead"},
        {Table::UI, 500043, 2, "shop good: limit left of limit"},
        {Table::UI, 500044, 2, "shop good: purchases left of limit"},
        {Table::UI, 500046, 1, "shop good: sale figure"},
        {Table::System, 14, 3, "shop count-down: hours, minutes, seconds"},
        {Table::System, 15, 3, "shop count-down: days, hours, minutes"},
        {Table::UI, 8, 0, "colour: not enough"},
        {Table::UI, 9, 0, "colour: enough"},
        {Table::UI, 10, 0, "price: free offer"},
        {Table::UI, 11, 0, "price: nothing to pay"},
        {Table::UI, 43, 0, "price: sold out"},
        {Table::UI, 1006, 0, "source: patrol"},
        {Table::UI, 3015, 1, "equipment detail: extra stats it can get"},
        {Table::UI, 30000, 0, "equipment detail: base power"},
        {Table::UI, 90000, 1, "equipment tier"},
        {Table::UI, 100058, 1, "equipment position: power"},
        {Table::UI, Lobby_Battle_ClearReward::kUiShortcutReward, 1, "clear rewards: shortcut to a chest (stage number)"},
        {Table::UI, Lobby_Battle_ClearReward::kUiShortcutPerfect, 1, "clear rewards: shortcut to perfect (stage number)"},
        {Table::UI, Item_Stage_RewardList::kUiCleared, 0, "clear rewards: cleared whole"},
        {Table::UI, Item_Stage_RewardList::kUiBestRate, 1, "clear rewards: best rate"},
        {Table::System, Item_Item_Icon::kSysHours, 1, "reward icon: whole hours"},
        {Table::System, Item_Item_Icon::kSysMinutes, 1, "reward icon: whole minutes"},
        {Table::System, Item_Item_Icon::kSysSeconds, 1, "reward icon: seconds"},
        {Table::System, Item_Item_Icon::kSysHoursShort, 1, "reward icon: hours, short"},
        {Table::System, Item_Item_Icon::kSysMinutesShort, 1, "reward icon: minutes, short"},
        {Table::System, Item_Item_Icon::kSysSecondsShort, 1, "reward icon: seconds, short"},
        {Table::UI, 90001, 1, "equipment tier, full"},
        {Table::UI, 90002, 1, "item detail: count"},
        {Table::UI, 90003, 2, "item detail: held against needed"},
        {Table::UI, 90008, 0, "source: shop"},
        {Table::UI, 90009, 0, "source: clear rewards"},
        {Table::UI, 90010, 0, "source: normal stages"},
        {Table::UI, 90011, 0, "source: elite stages"},
        {Table::UI, 90012, 0, "source: none"},
        {Table::UI, 90013, 0, "source: events"},
        {Table::UI, 160200, 0, "source: endless dungeon"},
        {Table::UI, 500144, 0, "source: season pass"},
        {Table::UI, 800027, 0, "source: equipment upgrade"},
        {Table::UI, 2102, 0, "source: dismantle"},
        {Table::UI, 172051, 0, "source: training"},
        {Table::UI, 172052, 0, "source: hero upgrade"},
        {Table::MsgBox, Lobby_Deck_ChipEquip::kMsgSameGroup, 0, "chip popup: a same-group chip of an equal or higher grade is set"},
        {Table::MsgBox, Lobby_Deck_ChipOptionChange::kMsgNoItem, 0, "chip option change: too few change items"},
        {Table::MsgBox, Lobby_Deck_ChipOptionChange::kMsgInUse, 0, "chip option change: a preset's only copy"},
        {Table::MsgBox, Lobby_Deck_ChipOptionChange::kMsgLocked, 0, "chip option change: a locked chip"},
        {Table::UI, 2009, 1, "closed chip socket: its price"},
        {Table::UI, 2012, 1, "gear popup: a piece's power"},
        {Table::UI, Item_Lobby_Deck_Equip_Dismantle::kUiSelected, 2, "dismantle: ticked against listed"},
        {Table::MsgBox, Item_Lobby_Deck_Equip_Option::kMsgDescTitle, 0, "option page: help title"},
        {Table::UI, 170049, 1, "equipment effect odds: a star's title"},
        {Table::UI, Msg_Battle_MixInfo::kUiNotHeld, 0, "merge card box: card not held"},
        {Table::UI, Msg_Battle_MixInfo::kUiHeld, 0, "merge card box: card held"},
        {Table::UI, 170050, 0, "option odds: line count heading"},
        {Table::UI, Msg_Lobby_Deck_EquipOption_Prob::kUiLineCount, 1, "option odds: a line count"},
        {Table::UI, 170052, 0, "option odds: change rules heading"},
        {Table::UI, 170053, 0, "option odds: rule 1"},
        {Table::UI, 170054, 0, "option odds: rule 2"},
        {Table::UI, 170055, 0, "option odds: rule 3"},
        {Table::UI, 170056, 0, "option odds: rule 4"},
        {Table::UI, 170057, 0, "option odds: options heading"},
        {Table::UI, Msg_Lobby_Deck_EquipOption_Prob::kUiValueRise, 0, "option odds: value rise"},
        {Table::UI, Msg_Lobby_Deck_EquipOption_Prob::kUiValueRange, 2, "option odds: value range"},
        {Table::MsgBox, Item_Lobby_Deck_Equip_Option::kMsgDescText, 0, "option page: help text"},
        {Table::MsgBox, Item_Lobby_Deck_Equip_Ascend::kMsgDescTitle, 0, "ascend page: help title"},
        {Table::MsgBox, Item_Lobby_Deck_Equip_Ascend::kMsgDescText, 0, "ascend page: help text"},
        {Table::MsgBox, 19, 0, "source: place locked"},
        {Table::MsgBox, 1, 0, "exit prompt"},
        {Table::MsgBox, 2, 0, "content coming soon"},
        {Table::MsgBox, 3, 1, "content locked until a stage"},
        {Table::MsgBox, 6, 1, "content locked until a level"},
        {Table::MsgBox, 13, 1, "language change (language name)"},
        {Table::MsgBox, UserInfo::MSG_NOTHING_AFFORDABLE, 0, "nothing affordable"},
        {Table::MsgBox, UserInfo::MSG_MAX_LEVEL, 0, "highest level"},
        {Table::MsgBox, UserInfo::MSG_BUNKER_STEPS_DONE, 0, "level steps done"},
        {Table::MsgBox, UserInfo::MSG_NO_SKINSKILL_SLOT, 0, "no skill slot"},
        {Table::MsgBox, 21, 2, "deck: buy a preset (number, price)"},
        {Table::MsgBox, 26, 0, "server: chip mix count"},
        {Table::MsgBox, 44, 0, "server: name invalid"},
        {Table::MsgBox, 46, 0, "server: name taken"},
        {Table::MsgBox, 51, 0, "deck: purchase done"},
        {Table::MsgBox, 52, 0, "battle: give up"},
        {Table::MsgBox, 53, 0, "battle: target strongest"},
        {Table::MsgBox, 54, 0, "battle: target nearest"},
        {Table::MsgBox, 74, 1, "terms agreed (time)"},
        {Table::MsgBox, 75, 1, "privacy agreed (time)"},
        {Table::MsgBox, TutoProc_Start::kMsgLater, 1, "first battle: a battle button during the guide (stage)"},
        {Table::MsgBox, Terms_of_Use::MSG_NEED_AGREE, 0, "terms: agree first"},
        {Table::MsgBox, 79, 0, "log-out failed"},
        {Table::MsgBox, 81, 0, "sign-in refused"},
        {Table::MsgBox, 82, 0, "link refused"},
        {Table::MsgBox, Battle_Result::kMsgNoAdvert, 0, "no advert"},
        {Table::MsgBox, 85, 0, "effect quality lowered"},
        {Table::MsgBox, 89, 0, "account page: sign out?"},
        {Table::UI, 7068, 0, "guest sign-in box (its layout's text)"},
        {Table::MsgBox, 90, 0, "sign-in failed"},
        {Table::MsgBox, 97, 0, "stored sign-in unreadable"},
        {Table::MsgBox, 98, 0, "sign-in not saved"},
        {Table::MsgBox, 93, 0, "server day changed"},
        {Table::MsgBox, 8, 0, "patch download title"},
        {Table::MsgBox, 9, 1, "patch download question (size)"},
        {Table::MsgBox, 10, 1, "patch download progress (share)"},
        {Table::MsgBox, 96, 2, "patch needs storage (missing, needed)"},
        {Table::MsgBox, 10000, 1, "network lost (code)"},
        {Table::MsgBox, 10001, 1, "server state error (code)"},
        {Table::MsgBox, 10002, 1, "server answer error (code)"},
        {Table::MsgBox, 10003, 1, "request refused (code)"},
        {Table::MsgBox, 10005, 0, "account blocked"},
        {Table::MsgBox, UserInfo::MSG_BUY_LIMIT, 0, "no purchases left"},
        {Table::MsgBox, UserInfo::MSG_CASH_SHORT, 0, "too few gems"},
        {Table::UI, 8, 0, "warning colour"},
        {Table::UI, 7045, 1, "energy shop: purchases left (count)"},
        {Table::MsgBox, 20000, 0, "step package: nothing released today"},
        {Table::MsgBox, 94, 1, "step package: level needed (level)"},
        {Table::UI, 42, 0, "event claim button"},
        {Table::UI, 43, 0, "step package: all taken"},
        {Table::UI, 500120, 1, "seven days and step package: day (day)"},
        {Table::UI, 500130, 0, "step package: unavailable"},
        {Table::UI, 44, 0, "membership: claim the daily rewards"},
        {Table::UI, 500088, 1, "membership: the regular lifetime price (price)"},
        {Table::UI, 500113, 1, "membership: silver nickname (gradient)"},
        {Table::UI, 500114, 1, "membership: gold nickname (gradient)"},
        {Table::MsgBox, 100, 0, "a reward waits in the mailbox"},
        {Table::UI, 500140, 0, "pass or premium bought"},
        {Table::UI, 160255, 1, "season pass: count to the next step (count)"},
        {Table::UI, 87100, 0, "season pass: free column"},
        {Table::UI, 87101, 0, "season pass: pass column"},
        {Table::UI, 87102, 0, "season pass: second pass column"},
        {Table::UI, 87103, 0, "season pass: claim all"},
        {Table::UI, 87104, 0, "seven days: go to the mission"},
        {Table::UI, 87105, 0, "seven days and step package: taken"},
        {Table::UI, 87106, 0, "seven days: premium rewards"},
        {Table::UI, 7048, 2, "energy shop: supplies waiting (count, maximum)"},
        {Table::UI, 7049, 0, "energy supply being made"},
        {Table::UI, 7050, 1, "energy supply arrives (time)"},
        {Table::UI, 7051, 1, "energy supply expires (time)"},
        {Table::UI, 7052, 0, "energy supply ready"},
        {Table::UI, 7053, 0, "energy shop: claim all"},
        {Table::UI, 7054, 0, "energy shop: nothing to claim"},
        {Table::UI, 28, 0, "skin skill row: equip"},
        {Table::UI, 29, 0, "skin skill row: take off"},
        {Table::UI, 3003, 1, "skin skill and hero card: level"},
        {Table::UI, 3009, 1, "equipment type and skill card: level"},
        {Table::UI, Item_Unit_Card::kUiOpenLevel, 1, "hero card: opening level"},
        {Table::UI, Item_Lobby_Unit_Upgrade::kUiNextCriDmg, 1, "hero upgrade: next level's critical damage"},
        {Table::UI, Item_Lobby_Unit_Upgrade::kUiAtTop, 0, "hero upgrade: highest level"},
        {Table::UI, Item_Unit_CardInfo_CardList::kUiLockLevel, 1, "card face: opening level"},
        {Table::MsgBox, Item_Lobby_Unit_Upgrade::kMsgLevelUp, 0, "hero upgrade: done"},
        {Table::MsgBox, Item_Lobby_Deck_Training_Upgrade::kMsgRaised, 0, "bunker training: a step done (the hero upgrade's text too)"},
        {Table::MsgBox, Item_Lobby_Unit_Skin::kMsgUnlocked, 1, "hero skin: unlocked (skin)"},
        {Table::MsgBox, Item_Lobby_Unit_Skin::kMsgPutOn, 1, "hero skin: put on (skin)"},
        {Table::MsgBox, Item_Lobby_Unit_Skin::kMsgTakenOff, 1, "hero skin: taken off (skin)"},
        {Table::MsgBox, Msg_Lobby_Skin_RankUp::kMsgRankedUp, 1, "skin ranked up (skin)"},
        {Table::UI, Item_Lobby_HQ_Shield_Upgrade::kUiAtTop, 0, "shield: highest level"},
        {Table::UI, Item_Lobby_HQ_Shield_Upgrade::kUiUpgradeHp, 0, "shield: upgrade"},
        {Table::UI, Item_Lobby_HQ_Shield_Upgrade::kUiUpgradeDef, 0, "shield: reinforce defence"},
        {Table::UI, Item_Lobby_HQ_Shield_Upgrade::kUiSkillBonus, 1, "shield: skill bonus"},
        {Table::MsgBox, Item_Lobby_HQ_Shield_Upgrade::kMsgUpgraded, 0, "shield: upgraded"},
        {Table::MsgBox, Msg_Lobby_HQ_ShieldUpgrade::kMsgAtTop, 0, "shield skill: highest level"},
        {Table::MsgBox, Msg_Lobby_HQ_ShieldUpgrade::kMsgShort, 0, "shield skill: too few materials"},
        {Table::MsgBox, Item_Lobby_HQ_List_Base::kMsgComingSoon, 0, "headquarters: coming soon"},
        {Table::UI, 0, 0, "post: open its link"},
        {Table::UI, 42, 0, "post: receive"},
        {Table::UI, 174000, 0, "partner post: look at the product"},
        {Table::UI, 174001, 0, "partner post: see the product"},
        {Table::MsgBox, 30400, 0, "partner post: looked too briefly"},
        {Table::MsgBox, 30401, 0, "post: already received"},
        {Table::MsgBox, 30402, 1, "partner post: products not loaded (code)"},
        {Table::System, 11, 1, "post expiry: days left"},
        {Table::System, 12, 1, "post expiry: hours left"},
        {Table::System, 13, 1, "post expiry: minutes left"},
        {Table::UI, Lobby_Battle_Patrol::kUiPerHour, 1, "patrol: one hour's amount"},
        {Table::UI, Lobby_Battle_Patrol::kUiChipPerHours, 2, "patrol: chip chests (amount, hours)"},
        {Table::UI, Lobby_Battle_Patrol::kUiMaxHours, 1, "patrol: cap in hours"},
        {Table::UI, Lobby_Battle_Patrol::kUiFastLeft, 2, "patrol: fast patrols left (left, limit)"},
        {Table::UI, Lobby_Battle_Patrol::kUiFastAdLeft, 2, "patrol: advert fast patrols left (left, limit)"},
        {Table::UI, Lobby_Battle_Patrol::kUiEndlessLabel, 0, "patrol: endless patrol label"},
        {Table::UI, Lobby_Battle_Patrol::kUiEndlessDesc, 0, "patrol: endless patrol description"},
        {Table::MsgBox, Lobby_Battle_Patrol::kMsgFastLimit, 0, "patrol: no fast patrol left"},
        {Table::MsgBox, Msg_Lobby_Profile_NameChange::kMsgLength, 0, "name change: length"},
        {Table::MsgBox, Msg_Lobby_Profile_NameChange::kMsgChanged, 0, "name change: done"},
        {Table::UI, Msg_Lobby_Profile_NameChange::kUiFree, 0, "name change: free"},
        {Table::MsgBox, Lobby_Rank::kMsgAlreadyLiked, 0, "ranking: already liked"},
        {Table::MsgBox, Lobby_Rank::kMsgLiked, 0, "ranking: liked"},
        {Table::UI, Lobby_Rank::kUiGuide, 0, "ranking: guide"},
        {Table::MsgBox, Lobby_Setting_Account::kMsgLinked, 0, "account: already linked"},
        {Table::MsgBox, Msg_ServerCheck::kMsgMaintenance, 0, "server maintenance"},
        {Table::MsgBox, Item_Lobby_Setting_Config::kMsgCouponMail, 0, "options: a coupon's reward is in the mailbox"},
        {Table::UI, Item_Lobby_Setting_Config::kUiNoticeTitle, 0, "options: coupon notice title"},
        {Table::MsgBox, Lobby_Setting_Account::kMsgLogOut, 0, "account: sign out?"},
        {Table::MsgBox, Lobby_Setting_Account::kMsgDelete, 0, "account: delete?"},
        {Table::MsgBox, Lobby_Setting_Account::kMsgDeleting, 0, "account: deletion under way"},
        {Table::UI, Lobby_Setting_Account::kUiTitle, 0, "account: boxes' title"},
        {Table::UI, Lobby_Setting_Account::kUiDeleteYes, 0, "account: delete box's yes"},
        {Table::UI, Lobby_Setting_Account::kUiDeleteNo, 0, "account: delete box's no"},
        {Table::UI, Lobby_Rank::kUiTimer, 3, "horde league: countdown (hours, minutes, seconds)"},
        {Table::UI, Lobby_Rank::kUiTier, 1, "horde league: tier (tier name)"},
        {Table::UI, Lobby_Rank::kUiPromote, 1, "horde league: promotions (count)"},
        {Table::UI, Lobby_Rank::kUiNobody, 0, "horde league: nobody ranked"},
        {Table::UI, Lobby_Rank::kUiUnranked, 0, "horde league: no own score"},
        {Table::UI, Lobby_Rank::kUiDay, 1, "horde league: a day's line (day)"},
        {Table::UI, Lobby_Rank::kUiDayAhead, 0, "horde league: day to come"},
        {Table::UI, Lobby_Rank::kUiDayNoScore, 0, "horde league: day without a score"},
        {Table::UI, Lobby_Rank::kUiDayScore, 1, "horde league: a day's score (score)"},
        {Table::UI, Lobby_Rank::kUiTierName, 0, "horde league: no tier's name"},
        {Table::UI, Lobby_Rank::kUiTierName + 1, 0, "horde league: tier 1's name"},
        {Table::UI, Lobby_Rank::kUiTierName + 2, 0, "horde league: tier 2's name"},
        {Table::UI, Lobby_Rank::kUiTierName + 3, 0, "horde league: tier 3's name"},
        {Table::UI, Lobby_Rank::kUiBandScore, 1, "horde league: band's least score (score)"},
        {Table::UI, Lobby_Rank::kUiBandRange, 2, "horde league: band's places (first, last)"},
        {Table::UI, Lobby_Rank::kUiBandFrom, 1, "horde league: last band's places (first)"},
        {Table::UI, Lobby_Dungeon_Horde::kUiOpenTime, 2, "horde: another theme opens (days, hours)"},
        {Table::UI, Lobby_Dungeon_Horde::kUiBestScore, 1, "horde: best score"},
        {Table::UI, Lobby_Dungeon_Horde::kUiLevel, 1, "horde: level"},
        {Table::UI, Lobby_Dungeon_Horde::kUiChallenge, 0, "horde: challenge"},
        {Table::UI, Lobby_Dungeon_Horde::kUiTakeReward, 0, "horde: take the track's rewards"},
        {Table::UI, Lobby_Dungeon_Horde::kUiToToday, 0, "horde: back to today's theme"},
        {Table::UI, Lobby_Dungeon_Horde::kUiRuleTitle, 0, "horde: rules title"},
        {Table::UI, Lobby_Dungeon_Horde::kUiRuleBody, 0, "horde: rules"},
        {Table::MsgBox, Lobby_Dungeon_Horde::kMsgSettling, 0, "horde: the week is settled"},
        {Table::MsgBox, Lobby_Dungeon_Horde::kMsgNoWeekScore, 0, "horde: no score this week"},
        {Table::UI, Lobby_Dungeon_SeasonReward::kUiPromoted, 1, "horde season: promoted (tier name)"},
        {Table::UI, Lobby_Profile::kUiLevel, 1, "profile: level"},
        {Table::UI, Lobby_Profile::kUiMaxLevel, 0, "profile: highest level"},
        {Table::UI, Lobby_Profile::kUiNormalStage, 1, "profile: furthest normal stage"},
        {Table::UI, Lobby_Profile::kUiEliteStage, 1, "profile: furthest elite stage"},
        {Table::UI, Lobby_Profile::kUiNoStage, 0, "profile: nothing cleared"},
        {Table::MsgBox, Lobby_Profile::kMsgCodeCopied, 0, "profile: code copied"},
        {Table::MsgBox, Lobby_Profile_Custom::kMsgInUse, 0, "profile: already in use"},
        {Table::UI, Item_Lobby_Setting_Config::kUiOn, 0, "options: on"},
        {Table::UI, Item_Lobby_Setting_Config::kUiOff, 0, "options: off"},
        {Table::UI, Item_Lobby_Setting_Config::kUiTermsUrl, 0, "options: terms address"},
        {Table::UI, Item_Lobby_Setting_Config::kUiPrivacyUrl, 0, "options: privacy address"},
        {Table::MsgBox, Item_Lobby_Setting_Config::kMsgMailSubject, 0, "options: contact mail subject"},
        {Table::MsgBox, Item_Lobby_Setting_Config::kMsgMailBody, 5, "options: contact mail body"},
    };
    // Each grade brings two texts, its colour at grade + 1 and its name at grade + 21, so grade 0
    // asks for UI 1 and UI 21. The loop runs up to END, so a grade added to the enum is demanded
    // here without an edit. A grade of value 7 would give 8 and 28, numbers the entries above
    // already give to other uses.
    for (int grade = 0; grade < static_cast<int>(EGrade::END); ++grade) {
      u.push_back({Table::UI, grade + 1, 0, "grade colour"});
      u.push_back({Table::UI, grade + 21, 0, "grade name"});
    }
    // Element names follow the enum's own numbering from 40000, element 0 included and End left
    // out. Reordering the enum therefore moves every name to another number, while this check
    // still passes as long as the texts exist.
    for (int element = 0; element < static_cast<int>(EElement::End); ++element)
      u.push_back({Table::UI, 40000 + element, 0, "element name"});
    // Slots count from 1, not 0, so the six names are UI 100010 to 100015.
    for (int slot = 1; slot <= 6; ++slot) u.push_back({Table::UI, 100009 + slot, 0, "equipment slot name"});
    // Both ends belong to the range: six texts, 176000 to 176005, each without placeholders.
    for (int push = 176000; push <= 176005; ++push) u.push_back({Table::UI, push, 0, "local notice"});
    // Three neighbouring texts, the base number and the two after it. The scan of the code can see
    // the constant for the base but not the sums, so the other two are covered by this loop alone.
    for (int quality = 0; quality < 3; ++quality)
      u.push_back({Table::UI, Battle_Setting::kUiQualityBase + quality, 0, "effect quality"});
    return u;
  }();
  // Handing out a reference is sound because the static vector lives until the program ends;
  // callers only read it.
  return uses;
}

// The placeholder numbers of a text as the game's formatter reads them ("{0}", "{1:0%}",
// "{0,5}"); "{{" is a written brace.
std::set<int> Placeholders(const std::string& text) {
  // A set, because the callers of this function care which numbers occur and not how often or in
  // what order. A translation may turn "{0} Lv.{1}" round or repeat a value and still give {0, 1}.
  std::set<int> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    // The second brace has to be stepped over as well. Without the extra increment the loop would
    // take it for the start of a placeholder, and "{{0}}" would wrongly report 0.
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    // Collects the digits after the brace, leaving j on the first character that is not one. The
    // cast to unsigned char is needed because isdigit is undefined for negative values other than
    // EOF, and the bytes of Korean text in UTF-8 are negative wherever char is signed.
    std::size_t j = i + 1;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // Two shapes are dropped here: a brace with no digit after it, as in "{x}", where j has not
    // moved, and a text that ends inside the number, as in "{0", where j has reached the end. The
    // second test must come before text[j] is read below.
    if (j == i + 1 || j >= text.size()) continue;
    // The number counts when it is followed by the closing brace, a format or a width. For
    // "{1:0%}" at position 0, j is 2, so substr(1, 1) gives "1". What stands after the colon or
    // comma is not looked at: a changed format such as "{0:0%}" against "{0}" gives the same
    // result and has to be checked by eye.
    if (text[j] == '}' || text[j] == ':' || text[j] == ',') found.insert(std::stoi(text.substr(i + 1, j - i - 1)));
  }
  return found;
}

// Builds the label that failures carry, for example "UI text 3006 (hero level title (name,
// level))". Both the table check and the code scan use it, so their messages name a text in the
// same way.
std::string Describe(const TextUse& use) {
  // Indexed with the enum's integer value, so the order of these names must follow the numbering
  // of the table enum. A further table needs a name here, or the index runs past the array.
  static const char* names[] = {"UI", "message-box", "system"};
  return std::string(names[static_cast<int>(use.table)]) + " text " + std::to_string(use.key) + " (" + use.user + ")";
}

// Parameterised by language: each TEST_P on this fixture runs once for every value given at the
// INSTANTIATE line below, with td_ loaded afresh by SetUp before each run.
class ShippedTextKeys : public ShippedTablesTest {
protected:
  // The base version has to be called by hand, since this override replaces it and the test
  // framework calls just the override.
  void SetUp() override {
    ShippedTablesTest::SetUp();
    // A fatal assertion in SetUp makes the framework skip the test body. Tables that fail to load
    // are thus reported once, rather than as hundreds of missing texts.
    ASSERT_TRUE(td_.LoadDefaultTables(-1).IsClean());
  }
};

// Goes through the list and compares the placeholders found in each text with the numbers 0 to
// args - 1. The expectations are non-fatal, so one run reports every faulty text of a language
// instead of stopping at the first.
TEST_P(ShippedTextKeys, EveryTextAskedForByNumberExistsWithThePlaceholdersItsCallerFills) {
  for (const TextUse& use : TextUses()) {
    // Attaches the description to each failure raised in this round of the loop. Without it a
    // message would give the two sets but not the number or the screen concerned.
    SCOPED_TRACE(Describe(use));
    const bool exists = td_.IsExistString(use.table, use.key);
    EXPECT_TRUE(exists) << "missing";
    // Nothing more can be learned from a missing text; going on would add an empty-text failure
    // and a placeholder failure for the same cause.
    if (!exists) continue;
    const std::string text = td_.GetString(use.table, use.key);
    EXPECT_FALSE(text.empty());
    // With args 0 the set stays empty, so a text whose caller passes nothing must have no
    // placeholder at all. With args 3, as for the shop count-down, it becomes {0, 1, 2}.
    std::set<int> expected;
    for (int i = 0; i < use.args; ++i) expected.insert(i);
    EXPECT_EQ(Placeholders(text), expected) << "\"" << text << "\"";
  }
}

// Looks for mix-ups between record names and screen texts from two sides: first one real title is
// put together from a hero's name and a level, then the text numbers held by the records are
// compared with the numbers the screens claim.
TEST_P(ShippedTextKeys, ScreensReadTheirOwnTextsNotOurNames) {
  // The hero level title reads name and level, whatever hero is named.
  const TUnitInfoData* hero = td_.Get_TUnitInfo(1);
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(hero, nullptr);
  const std::string name = hero->GetName(td_);
  // Fatal as well: find with an empty string succeeds at position 0, so an empty name would let
  // the title check below pass without proving anything.
  ASSERT_FALSE(name.empty());
  // Fills the title with the hero's name and level 7. The result is searched for both values and
  // not compared with a fixed sentence, so the check holds whatever wording or order a language
  // uses.
  const std::string title = td_.GetString(3006, {FormatArg(name), FormatArg(7)});
  EXPECT_NE(title.find(name), std::string::npos) << title;
  EXPECT_NE(title.find('7'), std::string::npos) << title;

  // No hero, enemy or stage record names its text with a number the screens use.
  std::set<int> screenKeys;
  // Restricted to the UI table, because the other two tables number their texts separately and an
  // equal number there is no clash.
  for (const TextUse& use : TextUses())
    if (use.table == Table::UI) screenKeys.insert(use.key);
  // These two blocks are reserved whole, both ends included, and not just the numbers the list
  // names. A record that takes 1007 or 3004 is therefore reported even if no entry mentions that
  // number.
  for (int key = 1000; key <= 1023; ++key) screenKeys.insert(key);
  for (int key = 3001; key <= 3015; ++key) screenKeys.insert(key);
  std::vector<std::string> clashes;
  // Gathers clashes instead of failing on each one. A block of names put on the wrong range would
  // otherwise flood the output; this way a single failure gives the total and the first example,
  // such as "hero 1 name uses 3006".
  auto check = [&](int key, const std::string& what) {
    if (screenKeys.count(key) != 0) clashes.push_back(what + " uses " + std::to_string(key));
  };
  for (const TUnitInfoData* u : td_.Get_TUnitInfos(ESkinType::Unit)) {
    check(u->Name, "hero " + std::to_string(u->Unit) + " name");
    check(u->Desc, "hero " + std::to_string(u->Unit) + " text");
  }
  for (const auto& [idx, e] : td_.EnemyInfo.DIC_Idx) {
    check(e->Name, "enemy " + std::to_string(idx) + " name");
    check(e->Desc, "enemy " + std::to_string(idx) + " text");
  }
  for (const TStageInfoData* st : td_.StageInfo.AllList) {
    check(st->Name, "stage " + std::to_string(st->Idx) + " name");
    check(st->Desc, "stage " + std::to_string(st->Idx) + " text");
  }
  // Talk records are compared by the number of the speaker's name; the loop looks at no other
  // number of theirs.
  for (const auto& [no, t] : td_.Talk.DIC_No) check(t->Name, "talk " + std::to_string(no) + " speaker");
  // The streamed part is evaluated only when the expectation fails, which means the vector holds
  // something by then. Moving clashes.front() out of this statement would call it on an empty
  // vector in every passing run.
  EXPECT_TRUE(clashes.empty()) << clashes.size() << " clashes, first: " << clashes.front();
}

// Compares text numbers first and the texts themselves afterwards. The number check catches an
// enemy pointing at a stage's description; the text checks catch a description that is empty or
// merely repeats the enemy's name.
TEST_P(ShippedTextKeys, EnemiesHaveTextsOfTheirOwn) {
  // An elite's warning shows its description: it must not be a stage's.
  std::set<int> stageTexts;
  // Several stages may share one description number; the set folds them together, since just
  // membership matters below.
  for (const TStageInfoData* st : td_.StageInfo.AllList) stageTexts.insert(st->Desc);
  for (const auto& [idx, e] : td_.EnemyInfo.DIC_Idx) {
    SCOPED_TRACE("enemy " + std::to_string(idx));
    // Numbers are compared here, not wording: two different numbers that happen to hold the same
    // sentence pass.
    EXPECT_EQ(stageTexts.count(e->Desc), 0u);
    EXPECT_FALSE(e->GetDesc(td_).empty());
    EXPECT_NE(e->GetDesc(td_), e->GetName(td_));
  }
}

// Another language added to this list is put through all three parameterised tests. The scan and
// placeholder tests further down are plain tests and run once, whatever the list holds.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedTextKeys, ::testing::Values("ko", "en"));

// The plain ways the code names a text by number. Numbers built at run time (grade + 21) and
// constants of other shapes are listed above by hand.
struct CodeTextUse {
  // What the scan can tell about a call: the table, the number and the place. The count of values
  // is not worked out from the code, so it has to be supplied by whoever adds the entry to
  // TextUses.
  Table table;
  int key;
  std::string where;
};

// Reads the sources line by line and returns one record per match, repeats included. A call is
// recognised only when its name and its number stand on the same line; one that is broken before
// the number needs its entry in TextUses made by hand. Text inside comments is matched like any
// other.
std::vector<CodeTextUse> ScanCodeForTextNumbers() {
  struct Pattern {
    std::regex re;
    std::optional<Table> table;  // empty: named in the call, UI when not
  };
  // In each pattern group 1 is the table name and group 2 the number. The patterns with a fixed
  // table carry an empty group "()" so that the number stays in group 2 and one loop can read them
  // all. The two constexpr patterns go by the constant's name: a literal int called kUi... or
  // TEXT_... counts as a UI number, and one called kMsg... or MSG_... as a message-box number,
  // whatever it is used for.
  const std::vector<Pattern> patterns = {
      {std::regex(R"re(GetString(?:RemoveEnter)?\(\s*(?:ToolData::StringTable::(UI|MsgBox|System)\s*,\s*)?)re"
                  R"re((\d+)\s*[,)])re"),
       {}},
      {std::regex(R"re(Set_MsgBox\(\s*PopupName::\w+\s*,\s*()(\d+)\s*[,)])re"), Table::MsgBox},
      {std::regex(R"re(WebMngMessage\{\s*WebMngPopup::\w+\s*,\s*()(\d+)\s*,)re"), Table::MsgBox},
      {std::regex(R"re(StartMessageBox\(\s*()(\d+)\s*,)re"), Table::MsgBox},
      {std::regex(R"re(\bMsgText\(\s*()(\d+)\s*,)re"), Table::MsgBox},
      {std::regex(R"re(\bUiText\(\s*()(\d+)\s*,)re"), Table::UI},
      {std::regex(R"re(constexpr\s+(?:int|int32_t)\s+(?:k(?:Ui|UI)\w*|TEXT_\w+)\s*=\s*()(\d+)\s*;)re"), Table::UI},
      {std::regex(R"re(constexpr\s+(?:int|int32_t)\s+(?:kMsg\w*|MSG_\w+)\s*=\s*()(\d+)\s*;)re"), Table::MsgBox},
  };
  // A cheap substring test that spares most lines the regular expressions. Each pattern needs a
  // word here that occurs in everything it matches; a pattern added without one is tried only on
  // lines that contain some other trigger, and misses the rest without any error.
  const char* triggers[] = {"GetString", "Set_MsgBox", "WebMngMessage{", "StartMessageBox", "MsgText(", "UiText(",
                            "constexpr"};
  std::vector<CodeTextUse> found;
  // Callers outside these four folders are not seen. The directory iterator throws when a folder
  // does not exist, so renaming one breaks the test openly instead of quietly shrinking the scan.
  for (const char* folder : {"battle", "core", "ui", "user"}) {
    const std::filesystem::path root = std::filesystem::path(BUNKER_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      // Counts from 1, as editors do, so that the place in the failure message can be opened
      // directly.
      for (int no = 1; std::getline(in, line); ++no) {
        bool candidate = false;
        for (const char* t : triggers) candidate = candidate || line.find(t) != std::string::npos;
        if (!candidate) continue;
        // A line that holds any trigger is tried against every pattern, not just the one belonging
        // to that trigger, so a line with two kinds of call yields both.
        for (const Pattern& p : patterns) {
          // Steps through all matches in the line, so two GetString calls side by side give two
          // records. The iterator keeps references into both the line and the pattern, which is
          // why neither may be a temporary or change inside this loop.
          for (std::sregex_iterator it(line.begin(), line.end(), p.re), end; it != end; ++it) {
            const int key = std::stoi((*it)[2].str());
            // Zero is dropped before it reaches the comparison. The entry for UI 0 in TextUses is
            // therefore kept by hand: the scan would not notice if it were removed.
            if (key == 0) continue;  // no text
            Table table = p.table.value_or(Table::UI);
            // Reached by the GetString pattern alone, the one without a fixed table.
            // "GetString(ToolData::StringTable::MsgBox, 19)" gives MsgBox, while "GetString(3006,
            // ...)" leaves group 1 unmatched and keeps UI from the line above.
            if (!p.table && (*it)[1].matched && (*it)[1].length() > 0)
              table = (*it)[1] == "MsgBox" ? Table::MsgBox : ((*it)[1] == "System" ? Table::System : Table::UI);
            // The path is made relative to the source root, so the message reads like
            // "ui/battle/x.cpp:120" and does not depend on where the sources are checked out.
            found.push_back({table, key, std::filesystem::relative(entry.path(), BUNKER_SOURCE_DIR).string() + ":" +
                                             std::to_string(no)});
          }
        }
      }
    }
  }
  return found;
}

// Works in one direction: a number found in the code must be in the list. An entry the scan does
// not find is no failure, because numbers built at run time are listed by hand. The test needs no
// tables, since the existence of the texts and their placeholders is checked by the parameterised
// test above.
TEST(CodeTextNumbers, EveryNumberTheCodeNamesIsInTheListAboveSoItsTextIsChecked) {
  const std::vector<CodeTextUse> found = ScanCodeForTextNumbers();
  // The scan sees the well-known callers; a scan that finds nothing has lost its way.
  ASSERT_GT(found.size(), 20u);
  // Keyed by table and number together, so an entry for message box 8 does not cover a call that
  // asks for UI 8. Entries that share both fold into one, which is why the count below is either 0
  // or 1.
  std::set<std::pair<int, int>> listed;
  for (const TextUse& use : TextUses()) listed.insert({static_cast<int>(use.table), use.key});
  for (const CodeTextUse& use : found) {
    // Non-fatal, so all unlisted numbers show up in one run. The record built for the message is a
    // stopgap: its count of 0 is not printed, and "?" fills the place of the unknown user.
    EXPECT_EQ(listed.count({static_cast<int>(use.table), use.key}), 1u)
        << use.where << " asks for " << Describe({use.table, use.key, 0, "?"})
        << ": add it to TextUses with the count of values it passes, and its text to the tables";
  }
}

// Checks the reader that the table test relies on. If it overlooked a form of placeholder, that
// test would report correct texts as mismatched or let wrong ones through.
TEST(TextPlaceholders, AreReadAsTheFormatterReadsThem) {
  struct Case {
    const char* text;
    std::set<int> found;
  };
  // Each row covers one branch: no brace at all, plain numbers, a format after a colon, a width
  // after a comma with the numbers out of order, an escaped brace, and finally a brace without
  // digits together with a number that is never closed. A new form accepted by Placeholders should
  // get its row here.
  const Case cases[] = {
      {"plain", {}},
      {"{0} Lv.{1}", {0, 1}},
      {"Bunker HP {0:0%}", {0}},
      {"{1,5} of {0}", {0, 1}},
      {"{{0}} is written", {}},
      {"{x} {0", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Placeholders(c.text), c.found) << c.text;
}
}  // namespace
