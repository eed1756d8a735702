#pragma once
// Every value of the player's state that a copy of the player takes as it is: the player's
// own values, records and counters, the tables and the hooks. UserInfo stands on it, so a copy of
// the player (rewards are worked out on one) copies this whole with one defaulted assignment and
// a member added here is never left behind.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/table_enums_content.h"
#include "user/records/shop_buy_info.h"
#include "user/records/s_event_base.h"
#include "user/records/u_bunker.h"
#include "user/records/u_mission.h"
#include "user/records/u_post.h"
#include "user/records/u_rank.h"
#include "user/records/u_shield.h"
#include "user/records/u_stage.h"
#include "user/records/u_supply_energy.h"
#include "user/records/u_time_deal_info.h"
#include "user/records/u_unit.h"
#include "user/user_info_hooks.h"

class ToolData;

/// The plain values of the player's state; UserInfo adds the items and stage records, which a
/// copy clones and binds to itself.
struct UserInfoState {
  /// The level-up record the level-up display consumes.
  struct CheckLVAlram {
    /// Level before the first level gained since the record was last cleared.
    int32_t StartLV = 0;
    /// Experience count then, after the gain was added and before any level's cost was taken.
    int64_t StartExp = 0;
  };

  // --- Player -----------------------------------------------------------------------------------
  /// Account identifier; never assigned by the server, kept for the stored form only.
  int64_t UID = 0;
  /// Player level.
  int32_t LV = 1;
  /// Nickname.
  std::string Name;
  /// True when the nickname was already changed (a further change costs).
  bool IsNickChange = false;
  /// Money purchases as the server counts them.
  int32_t iap_count = 0;
  /// The player's number on the server; every request carries it.
  int64_t UserNo = 0;
  /// Account text of the login answer.
  std::string CSID;
  /// Profile icon and frame.
  std::map<EProfilePos, int32_t> Info{{EProfilePos::Icon, 0}, {EProfilePos::Frame, 0}};
  /// Profile pictures won and not looked at yet.
  std::vector<int32_t> NewProfile;
  /// Pending level-up record.
  std::optional<CheckLVAlram> LvupCheck;

  // --- Shield -----------------------------------------------------------------------------------
  /// The shield.
  UShield Shield;

  // --- Shop buy records -------------------------------------------------------------------------
  /// Buy records by shop row.
  std::map<int32_t, ShopBuyInfo> BuyInfo;
  /// Product ids by shop row, and the same in arrival order.
  std::map<int32_t, PIDInfo> PIDs_Idx;
  std::vector<PIDInfo> PIDs;
  /// Opening windows of shop groups; nothing fills them in this version.
  std::vector<ShopDayInfo> ShopDayInfos;
  /// A buy request is out: the next buy waits for its answer (a double tap buys once).
  bool ShopBuySending = false;

  // --- Time deals -------------------------------------------------------------------------------
  /// Every time-deal record in arrival order, also by the group of its condition.
  TimeDealPackages DIC_TimeDealPackages;
  /// Failed stages and equipment refines counted for the time deals.
  int64_t FailGameCount = 0;
  int64_t RefineGameCount = 0;
  /// Equipment shards spent on refines since the refine screen last opened or closed.
  int32_t RefineSessionShard = 0;
  /// The last normal or elite stage played was lost.
  bool TimeDealLastStageLose = false;
  /// Deals whose start request is out and not answered yet, with their track.
  std::map<int32_t, EShopCondTrack> m_StartingDeals;
  /// The login check of the time deals ran in this app run.
  bool m_TimeDealLoginChecked = false;
  /// An equipment-cycle request is out.
  bool m_EquipCycleSending = false;

  // --- Decks ------------------------------------------------------------------------------------
  /// Preset the server holds as active.
  int32_t DeckIdx = 0;
  /// Preset selected on the client.
  int32_t ChangeDeck = 0;
  /// Presets.
  std::map<int32_t, UDeck> Deck;
  /// Shop entry whose purchase opens each preset slot; 0 = open from the start.
  std::array<int32_t, 6> PresetOpenShopIdx{0, 0, 0, 1, 2, 3};

  // --- Records ----------------------------------------------------------------------------------
  /// The bunker.
  UBunker Bunker;
  /// Other players' clears by stage index.
  std::map<int32_t, std::vector<UStage_ClearListInfo>> DIC_ClearList;
  /// Skin levels by skin index.
  std::map<int32_t, int32_t> Skin;
  /// Heroes.
  DIC_Unit Units;
  /// Skin index worn in each hero skin-skill slot; 0 = empty.
  std::array<int32_t, 3> UnitSkinSkill{0, 0, 0};
  /// Defeats counted for the clear-package offer since the last reset, and since the last win.
  int32_t ClearPkg_TotalLoseCount = 0;
  int32_t ClearPkg_CurrentLoseCount = 0;

  // --- Patrol (user_info_patrol.cpp) ------------------------------------------------------------
  /// Server time in milliseconds when patrol time last started counting (0: never started).
  int64_t RecentPatrolTime = 0;
  /// Patrol hours carried over towards the next chip chest.
  int32_t PatrolChipStack = 0;

  // --- Rankings (user_info_rank.cpp) -------------------------------------------------------------
  /// The last ranking request succeeded.
  bool IsRankLoaded = false;
  /// Likes the player has given today, as the server counts them.
  int32_t CurrentLikedCount = 0;
  /// Rankings by content.
  std::map<int64_t, URank> DIC_RankInfos;

  // --- Energy shop (user_info_energy.cpp) -------------------------------------------------------
  /// Supplies ready to claim, in order of making.
  std::vector<USupplyEnergy> SupplyEnergyList;
  /// Server milliseconds at which the last supply was made (0 or less: none yet).
  int64_t SupplyEnergyLastCreateTime = 0;

  // --- Missions (user_info_mission.cpp) -----------------------------------------------------------
  /// The missions as the server last listed them, counted on since by the client (bound to the
  /// player that holds them; a copy binds its own).
  std::vector<UMission> Mission;

  // --- Events (user_info_event.cpp) -------------------------------------------------------------
  /// Every event, by kind number then EUID; the same records by kind in order of arrival, and by
  /// EUID. A copy of the player shares the records.
  std::vector<std::shared_ptr<SEvent_Base>> EventList;
  std::map<EventType, std::vector<std::shared_ptr<SEvent_Base>>> DIC_EventList;
  std::map<int64_t, std::shared_ptr<SEvent_Base>> DIC_EventList_EUID;

  // --- Mail (user_info_mail.cpp) ----------------------------------------------------------------
  /// The mailbox as the server last listed it.
  std::vector<UPost> Posts;

protected:
  /// Tables used by the rules (may be null) and the managers around the state.
  const ToolData* m_tdata = nullptr;
  UserInfoHooks m_hooks;
  /// The account the clear-package counters and the first lobby entry were last counted for.
  int64_t m_SessionUserNo = -1;
  int64_t m_FirstLobbyUserNo = -1;
  /// The pending clear-package chance in percent (-1: none).
  int m_ClearPkgLosePercent = -1;
};
