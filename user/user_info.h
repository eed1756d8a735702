#pragma once
// The player's state on the client: what the game server last sent plus what the client changed
// since (items spent, levels gained from rewards). The server link fills it through the
// READ_RES_ readers, each taking one node of a decoded answer; a missing or mistyped field keeps
// its old value and is logged, and the reader reports the failure. One instance lives for the
// whole run, owned by the manager locator (no global here).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_battle.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"
#include "tables/table_enums_shop.h"
#include "user/records/shop_buy_info.h"
#include "user/records/event_kinds.h"
#include "user/records/u_bunker.h"
#include "user/records/u_item.h"
#include "user/records/u_patrol.h"
#include "user/records/u_record_owner.h"
#include "user/records/u_shield.h"
#include "user/records/u_stage.h"
#include "user/records/u_time_deal_info.h"
#include "user/records/u_unit.h"
#include "user/user_info_hooks.h"
#include "user/user_info_state.h"
#include "user/util/msgpack_reader.h"

class ToolData;
class TItemOptionInfoData;
class TShopConditionData;
class TShopInfoData;
class UItem_Equip;
class TSkinInfoData;
class TStageInfoData;
class TProfileInfoData;
class Utile_Class_Files;

/// The player's state. Its plain values stand in UserInfoState, copied whole by a copy of the
/// player; UserInfo itself holds only the items and stage records, which a copy clones and binds
/// to itself (a new member of the player goes in UserInfoState). It owns the player's records
/// and answers what they ask of their owner (URecordOwner).
class UserInfo : public URecordOwner, public UserInfoState {
public:
  /// Result code of an equipment level-up the player cannot pay.
  static constexpr int ERROR_EQUIP_LV_ITEM = 16646141;
  /// Message-box text: nothing affordable.
  static constexpr int MSG_NOTHING_AFFORDABLE = 11;
  /// Message-box text: highest level reached.
  static constexpr int MSG_MAX_LEVEL = 12;
  /// Result code of a bunker option step the player cannot pay.
  static constexpr int ERROR_BUNKER_LV_ITEM = 16580606;
  /// Result code of a hero level-up the player cannot pay.
  static constexpr int ERROR_UNIT_LV_ITEM = 16515069;
  /// Result code of a skin unlock or level-up the player cannot pay.
  static constexpr int ERROR_SKIN_ITEM = 16318458;
  /// Result code of a shield or shield-skill level-up the player cannot pay.
  static constexpr int ERROR_SHIELD_LV_ITEM = 15532028;
  /// Message-box text: every step of the bunker level is bought.
  static constexpr int MSG_BUNKER_STEPS_DONE = 28;
  /// Message-box text: no free skin-skill slot.
  static constexpr int MSG_NO_SKINSKILL_SLOT = 33;
  /// Tutorials whose step 3 waits on a level-up here.
  static constexpr int TUTO_TRAINING = 5;
  static constexpr int TUTO_UNIT_UPGRADE = 6;

  /// A fresh player: level 1, no items. `tdata` (may be null) gives the tables and must outlive this.
  explicit UserInfo(const ToolData* tdata = nullptr);
  ~UserInfo();
  /// A deep copy (items are cloned): rewards can be tried on a copy of the player.
  UserInfo(const UserInfo& other);
  UserInfo& operator=(const UserInfo& other);

  /// Tables used by the rules.
  void SetToolData(const ToolData* tdata) { m_tdata = tdata; }
  /// Managers around the state (the server clock among them).
  void SetHooks(UserInfoHooks hooks);
  const UserInfoHooks& GetHooks() const { return m_hooks; }
  /// Server time in milliseconds (0 without a clock).
  int64_t ServerTimeMs() const override { return m_hooks.ServerTimeMs ? m_hooks.ServerTimeMs() : 0; }
  /// The daily reset governing the server's current day (UTC midnight without a hook).
  int64_t ServerResetTimeMs() const override;
  /// The daily reset's offset in milliseconds after UTC midnight (0 .. one day - 1).
  int64_t ServerResetMs() const override;
  /// Buy count of a shop entry: the shop hook when set, else the player's own buy records.
  int64_t GetShopBuyCnt(int shopIdx) const override { return m_hooks.GetBuyCnt ? m_hooks.GetBuyCnt(shopIdx) : GetBuyCnt(shopIdx); }
  /// The tables the rules read (may be null).
  const ToolData* GetToolData() const override { return m_tdata; }
  /// Whether a content is locked (never without the hook).
  bool IsLockContent(EContentType content) const override { return m_hooks.IsLockContent && m_hooks.IsLockContent(content); }
  /// Clears the level-up record.
  void Init() { LvupCheck.reset(); }

  // --- Player -----------------------------------------------------------------------------------

  /// The player level, for the records.
  int32_t GetUserLV() const override { return LV; }
  /// Money purchases counted so far.
  int32_t IAP_Count() const { return iap_count; }
  /// Adds purchases to the count.
  void Set_IAP_Count(int32_t cnt) { iap_count += cnt; }
  /// Experience: the count of item 1.
  int64_t Exp() const;
  /// Sets the count of item 1 and nothing else.
  void SetExp(int64_t value);
  /// The experience that completes the current level (0 without a table record).
  int64_t MaxExp() const;
  /// Adds experience and gains the levels it pays for.
  void AddExp(int64_t cnt);
  /// Fill of the experience bar, 0..1.
  float ExpAmount() const;
  /// Sets the profile entry of a position the profile holds (icon, frame); others are ignored.
  void SetProfile(EProfilePos pos, int32_t value) {
    if (const auto it = Info.find(pos); it != Info.end()) it->second = value;
  }
  /// Key of a setting stored on the device for this account: the account's UserNo in front, so
  /// two accounts on one device never share a stored setting.
  std::string LocalKey(std::string_view name) const;

  // --- Items ------------------------------------------------------------------------------------
  /// The stack item of an index; created on first use.
  UItem& GetItem_Idx(int32_t idx);
  /// The individual item of an index and serial; created on first use.
  UItem& GetItem_SEQ(int32_t idx, int64_t seq);
  /// GetItem_Idx for seq <= 0, else GetItem_SEQ.
  UItem& GetItem(int32_t idx, int64_t seq = 0) { return seq <= 0 ? GetItem_Idx(idx) : GetItem_SEQ(idx, seq); }
  /// The item of an index (serial <= 0: the stack item) without creating it, or null.
  const UItem* FindItem(int32_t idx, int64_t seq = 0) const override;
  /// Count of a stack item without creating it.
  int64_t GetItemCnt(int32_t idx) const override;
  /// A new item of the kind the item table names, not yet stored.
  std::unique_ptr<UItem> CreateItem(int32_t idx, int64_t seq) const;
  /// Every item in order of creation.
  const std::vector<std::unique_ptr<UItem>>& GetMyItems() const { return Items; }
  /// One copy of each item, kinds kept; changes to the copies never reach the player.
  std::vector<std::unique_ptr<UItem>> Get_Item_virtualData() const;
  /// Coins (item 2).
  int64_t Coin() const { return GetItemCnt(static_cast<int32_t>(EItemIdx::Coin)); }
  /// Gems (item 4).
  int64_t Cash() const { return GetItemCnt(static_cast<int32_t>(EItemIdx::Cash)); }
  /// Adds `cnt` of an item (experience also gains levels); the item.
  UItem& AddItem(int32_t idx, int64_t cnt, int64_t seq = 0);
  /// Spends `cnt` of an item; null (and nothing changed) for cnt <= 0 or more than is held.
  UItem* UseItem(int32_t idx, int64_t cnt, int64_t seq = 0);
  /// The energy (item 5) as its recharging kind, or null when the tables make it a plain item.
  UItem_Interval* GetEnergy();
  /// Points the energy at every cap-raising item the tables name.
  void RefreshEnergyMax();
  /// Whether the player holds the price.
  bool CheckPrice(const PriceInfo& price) const;
  /// Adds the server's rewards in one step and re-evaluates the alarms they touch, once each.
  void SetRewards(const std::vector<RewardInfo>& list);

  // --- Item red dots and chip mixing --------------------------------------------------------------
  /// A daily package is running (its timed item has time left) and its daily shop row is not at
  /// its buy limit.
  bool IsPremiumAlram(EItemIdx dailyItem, int32_t dailyShopIdx) const;
  /// Some held chip would improve its position in the current deck.
  bool IsChipAlram();
  /// Some held equipment piece would improve on the piece the current deck wears.
  bool IsEquipAlram();
  /// Some position has chips to mix in groups of five.
  bool IsMixAlram() const;
  /// The distinct chips plugged into any deck: every position for None, else that position's.
  std::vector<int32_t> Get_EquipOptionList(EEquipType pos) const;
  /// Adds to `outvalue` (item index -> count) the chips of a position to mix in groups of
  /// `divCount`, keeping one of each chip in use.
  void Get_Dic_EquipOption_Item(EEquipType pos, int divCount, std::map<int32_t, int64_t>& outvalue) const;

  // --- Equipment positions ----------------------------------------------------------------------
  /// The position's record (created when missing).
  UEquip& GetEquip(EEquipType pos);
  /// The position's level without creating its record (0 when missing).
  int32_t GetEquipLV(EEquipType pos) const override;
  /// Whether the mix-all action covers the position.
  static bool IsAllRemakeSlot(EEquipType pos) {
    return static_cast<int>(pos) >= 1 && static_cast<int>(pos) <= 6;
  }
  /// Checks the price of one level and sends it.
  void Equip_LVUP(EEquipType pos, std::function<void(int)> CB);
  /// Plans and sends the upgrade-all action.
  void Equip_LVUP_All(std::function<void(int)> CB);
  /// The upgrade-all plan on copies: new levels, counts, material per position and coins in total.
  /// Coins are one budget and so is each material item, however many positions use it.
  void Equip_Check_LVUP_ALL(std::map<EEquipType, int>& sendLV, std::map<EEquipType, int>& SendCnt,
                            std::map<EEquipType, int64_t>& SendExp, int64_t& SendGold) const;
  /// Whether one simulated level can be paid.
  static bool Check_Virtual_LVUP(const PriceInfo* gold, const PriceInfo* mat, int now, int checklv, int max,
                                 int64_t expcnt, int64_t goldcnt, bool IsEnd);
  /// Some position's next level is affordable.
  bool IsEquipLvUpAlram() const;
  /// Applies a successful upgrade-all answer: spends the plan and sets the levels.
  void ApplyEquipLvUpAll(const std::map<EEquipType, int>& sendLV, const std::map<EEquipType, int64_t>& SendExp,
                         int64_t SendGold);
  /// Applies a successful single level-up answer.
  void ApplyEquipLvUp(EEquipType pos);

  // --- Bunker options and skin skills ---------------------------------------------------------
  /// Skin-skill slots: group -> option index per slot.
  using DIC_SkinSkill = std::map<int, std::vector<int32_t>>;
  /// Level of a skin, 0 when not owned.
  int32_t GetSkinLV(int32_t idx) const override;
  /// Some option of the current bunker level has steps left and its price is held.
  bool IsBunkerUpgradeAlram() const;
  /// Some skin of the kind can take its next level with the items held.
  bool IsBunkerSkinAlram(ESkinType type) const;
  /// Sum of the matching option values: completed levels below `lv` fully, the bunker's own
  /// current level by the steps bought.
  float Get_Bunker_OptionValue(int lv, int pos, EOptionType type) const;
  /// Checks and sends one option step; CB gets (result, whether the bunker level rose).
  void Bunker_Option_LVUP(int idx, std::function<void(int, bool)> CB);
  /// Applies a successful option step: spends the level's price, takes the new level and steps.
  /// True when the bunker level rose.
  bool ApplyBunkerOptionLvUp(int32_t newLV, const std::array<int32_t, 3>& steps);
  /// Puts a skin-skill option on (the hero's group, else the first free group) or takes it off.
  void Bunker_SkinSkill_Change(const TItemOptionInfoData& data, std::function<void(int)> CB);
  /// Group and slot holding option `idx` (> 0).
  static bool Bunker_SkinSkill_FindEquipped(const DIC_SkinSkill& dic, int idx, int& pos, int& posIdx);
  /// First group whose first slot holds an option of the hero.
  std::optional<std::pair<int, std::vector<int32_t>>> Bunker_SkinSkill_FindSameUnitGroup(const DIC_SkinSkill& dic,
                                                                                         int unitIdx) const;
  /// First group whose first slot is free (slot 0).
  static bool Bunker_SkinSkill_FindEmptyGroup(const DIC_SkinSkill& dic, int& pos, int& posIdx);

  // --- Heroes -----------------------------------------------------------------------------------
  /// The hero's level; 0 without a table record or while the player is below its unlock level.
  int32_t GetUnitLV(int32_t idx);
  /// Checks the price of the hero's next level and sends it.
  void Unit_LVUP(int32_t unitIdx, std::function<void(int)> CB);
  /// Whether a skin (> 0) stands in one of the hero skin-skill slots.
  bool IsEquipUnitSkinSkill(int32_t skinIdx) const;
  /// Takes an equipped skin off, or puts it in the first free slot with option `data`.
  void Unit_SkinSkill_Change(const TSkinInfoData& skinData, const TItemOptionInfoData& data,
                             std::function<void(int)> CB);
  /// The first skin-skill option of the skin in a hero skin-skill slot (0..2), or null.
  const TItemOptionInfoData* GetUnitSkinSkill_Option(int slotIdx) const;
  /// Some hero of the player can pay its next level.
  bool IsUnitUpgradeAlram() const;
  /// Some hero of the player has a skin that can take its next level.
  bool IsUnitSkinAlram() const;

  /// Of the profiles `shutBefore` (shut before some change), marks those now open as new.
  void SetNewProfile(const std::vector<const TProfileInfoData*>& shutBefore);
  /// True when the profile picture `idx` was won and not looked at yet.
  bool IsNewProfile(int32_t idx) const { return std::find(NewProfile.begin(), NewProfile.end(), idx) != NewProfile.end(); }

  // --- Skins ------------------------------------------------------------------------------------
  /// Skin 0 (the base look) or a skin in Skin.
  bool IsOpenSkin(int32_t idx) const;
  /// Raises a skin's level by 1; a skin not owned yet gets level 1.
  void AddSkinLv(int32_t idx);
  /// Checks the price and sends the unlock (skin not owned) or the level-up.
  void Skin_LVUP(int32_t idx, std::function<void(int)> CB);

  // --- Shield -----------------------------------------------------------------------------------
  /// The shield's next level can be paid (false while locked or at the top level).
  bool IsShieldUpgradeAlram() const;
  /// Some shield skill's next level can be paid (false while locked).
  bool IsShieldSkillAlram() const;
  /// The skill is open at the shield's level and its next level can be paid.
  bool IsShieldSkillAlram(int32_t idx) const;
  /// Checks the price of the next shield level and sends it.
  void Shield_LVUP(std::function<void(int)> CB);
  /// Checks the price of the skill's next level and sends it.
  void Shield_Skill_LVUP(int32_t idx, std::function<void(int)> CB);

  // --- Shop buy records -------------------------------------------------------------------------
  /// The buy record of a row; created with no buys when missing.
  ShopBuyInfo& GetBuyInfo(int32_t shopIdx);
  /// The buy record of the row that a product id belongs to.
  ShopBuyInfo& GetBuyInfo(std::string_view pid) { return GetBuyInfo(GetPID_ShopIdx(pid)); }
  /// Counted buys of a row now, without creating a record (0 when none).
  int32_t GetBuyCnt(int32_t shopIdx) const override;
  /// The product id of a row; empty when the row has none.
  std::string GetPID(int32_t shopIdx) const override;
  /// Row of the first product record with that id; 0 when none.
  int32_t GetPID_ShopIdx(std::string_view pid) const;
  /// Every distinct product id in arrival order.
  std::vector<std::string> GetPID_All() const;
  /// The first opening window of a group and group value, or null; by shop row or index, the
  /// window of the row's group and group value.
  const ShopDayInfo* GetShopDayInfo(EShopGroupType group, int32_t groupValue) const;
  const ShopDayInfo* GetShopDayInfo(const TShopInfoData& row) const;
  const ShopDayInfo* GetShopDayInfo(int32_t shopIdx) const;
  /// Opening windows come from nowhere in this version: these read nothing.
  bool READ_RES_SHOPDAYINFO_DATA(const MsgPackNode& res) { (void)res; return true; }
  void Init_ShopInfo_DayInfo() {}
  /// A money-priced row without a product id is closed; else its window decides, open without one.
  bool IsOpen_ShopItem(const TShopInfoData& row) const;
  bool IsOpen_ShopItem(int32_t shopIdx) const;
  /// The open rows of the day, week and month limits, gems and coins, in table order.
  std::vector<const TShopInfoData*> GetShopItems() const;
  /// The shop badge: not locked, and some row of GetShopItems is free and not sold out.
  bool IsShopAlram() const;

  // --- Shop buying (user_info_shop.cpp) --------------------------------------------------------
  /// Result codes of buying.
  static constexpr int ERROR_RES_CNT = 0xFFFFFC;
  static constexpr int ERROR_SHOP_BUYINFO = 0xF9FFFE;
  static constexpr int ERROR_SHOP_PRICE = 0xF9FFFD;
  static constexpr int ERROR_SHOP_AD = 0xF9FFFA;
  /// Message-box texts: no such good; an advert that could not be shown.
  static constexpr int MSG_SHOP_NO_ROW = 11;
  static constexpr int MSG_AD_FAIL = 84;
  /// Answer codes of the advert manager.
  static constexpr int AD_SUCCESS = 1, AD_REMOVE_USER = 2, AD_HIDDEN = 4;
  static constexpr int AD_FAIL_SHOW = 65535, AD_FAIL_LOAD = 65533, AD_FAIL_INIT = 65532;
  /// A draw buy: the draw row and its count per entry, in order.
  using GachaBuy = std::vector<std::pair<const TShopInfoData*, int32_t>>;
  using GachaCB = std::function<void(int, const std::vector<RewardInfo>&)>;

  /// Pays `cnt` more buys of the record's row at `price` (item prices only; the price grows
  /// with the counted buys).
  void Calc_Price(const ShopBuyInfo& info, const PriceInfo& price, int32_t cnt);
  /// Books a confirmed buy of `cnt`: pays when `pay`, counts (down for the gem-energy row), stamps
  /// the server time, counts the mission, sends the row's attribution event, re-checks the badge.
  void Buy(ShopBuyInfo& info, bool pay, int32_t cnt);
  /// Whether some running one-plus-one event can still grant its bonus for the row.
  bool IsOnePlusOne(const ShopBuyInfo& info) const;
  /// Counts `cnt` buys of the row on the first running one-plus-one event that can still grant.
  void CountOnePlusOne(const ShopBuyInfo& info, int32_t cnt);
  /// Whether the player holds `cnt` times the price of one more buy; otherwise shows the gem
  /// shop (gems short, shop open, a gem row on sale) or notice 50.
  bool CheckPrice(const ShopBuyInfo& info, const PriceInfo& price, int32_t cnt);
  /// The whole buy of one row: a missing row shows notice 11; a store row, a row at its limit or
  /// waiting does nothing; an advert row runs the advert first.
  void BuyItem(ShopBuyInfo& info, std::function<void(int)> EndCB, int32_t pick = 0);
  void BuyItem(int32_t idx, std::function<void(int)> EndCB) { BuyItem(GetBuyInfo(idx), std::move(EndCB), 0); }
  /// A rewarded advert: `success` on a payout (or with the advert removal), `fail` otherwise;
  /// the three failures show notice 84 first.
  void StartADProc(const ShopBuyInfo& info, std::function<void()> success, std::function<void()> fail);
  /// Price check and buy request of one row.
  void StartBuyProc(ShopBuyInfo& info, bool viewConframe, std::function<void(int)> EndCB, int32_t pick = 0);
  /// A draw buy of one or several draw rows.
  void BuyItem_Gacha(const GachaBuy& items, GachaCB EndCB);
  /// Sends the multi-buy.
  void StartBuyProc_Gacha(const GachaBuy& items, GachaCB EndCB);
  /// Advert buys start without a question.
  bool IsViewAdBuy(int32_t shopIdx) const { (void)shopIdx; return false; }

  // --- Time deals -------------------------------------------------------------------------------
  /// The record of a shop row, or null.
  UTimeDealInfo* GetTimeDeal(int32_t shopIdx) { return DIC_TimeDealPackages.Find(shopIdx); }
  const UTimeDealInfo* GetTimeDeal(int32_t shopIdx) const { return DIC_TimeDealPackages.Find(shopIdx); }
  /// The records of a group in arrival order, or null when the group has none.
  const std::vector<UTimeDealInfo*>* GetTimeDeals(EShopCondGroup group) const { return DIC_TimeDealPackages.Group(group); }
  /// Stores a record (replacing the one of its row) and files it under its condition's group.
  UTimeDealInfo& AddTimeDealInfo(UTimeDealInfo record);
  /// A time-deal answer: finds or adds the record, sets the window, clears the local marks and
  /// takes the values (none given empties them).
  UTimeDealInfo& UpdateTimeDealInfo(int32_t shopIdx, int64_t start, int64_t end,
                                    const std::vector<int32_t>* values = nullptr);
  /// Whether the server switches a group's deals on (groups without a switch always are).
  bool IsTimeDealEnable(EShopCondGroup group) const override;
  /// A configured number of minutes in milliseconds.
  int64_t GetTimeDealConfigTime(std::string_view key) const;
  /// The row exists and its group rests after a failed reopen (Refine, RefineSpecial, Break).
  static bool IsRestGroup(const TShopConditionData* row);
  /// Sink of the time-deal decision lines; keeps nothing.
  void TimeDealLog(std::string_view text) const { (void)text; }
  /// A server time as local wall-clock text "HH:mm:ss".
  static std::string TimeDealLogTime(int64_t ms);
  /// Test overrides of the deal timings: the values as given.
  static int64_t GetTestRefineSellTime(int64_t t) { return t; }
  static int64_t GetTestLimitSellTime(int64_t t) { return t; }
  static int64_t GetTestRefineRestTime(int64_t t) { return t; }
  static int GetTestRefineReopenProb(int p) { return p; }

  // --- Time-deal conditions (user_info_timedeal.cpp) ----------------------------------------------
  static constexpr int FAILGAME_STAGE_MIN = 5;
  static constexpr int FAILGAME_STAGE_MAX = 100;
  static constexpr int FAILGAME_EXIT_WAVE = 9;
  /// Stage progress, level window, equipment blocks and (refine and break groups) Epic equipment.
  bool CheckShopCommonCondition(const TShopConditionData* row) const;
  /// The offer can open now: not bought, not starting, and its record (if any) idle.
  bool CheckShopProductState(const TShopConditionData* row);
  /// One condition type of a row against the trigger's value and equipment.
  bool CheckShopCondition(const TShopConditionData* row, EShopCondType type, int64_t value, const UItem_Equip* equip) const;
  /// The stage-fail mark of a deal (0 without a record) and its refine count (the account's
  /// refines without a record).
  int32_t GetStageFailCount(int32_t shopIdx) const;
  int64_t GetRefineCount(int32_t shopIdx) const;
  /// The piece has an item row of at least the row's grade and tier.
  bool IsEquipThreshold(const TShopConditionData* row, const UItem_Equip* equip) const;
  /// Some owned equipment piece is of at least `grade`.
  bool HasEquipGrade(EGrade grade) const;
  /// Pieces of the current deck at or above the row's block grade and tier.
  int32_t GetBlockEquipCount(const TShopConditionData* row) const;
  void ResetRefineSessionShard() { RefineSessionShard = 0; }
  int32_t AddRefineSessionShard(int32_t cnt);
  /// A lost normal or elite stage 5 to 100 that ended with the bunker down or past wave 8.
  static bool IsFailGame(const TStageInfoData* stage, bool isWin, float hpShare, int32_t wave);
  /// A counted stage failure: ends passed windows, counts it and checks the stage-fail deals.
  void AddFailGameCount();
  void SetTimeDealStageResult(EContentType content, bool isWin);
  void ClearTimeDealLastStageLose() { TimeDealLastStageLose = false; }

  // --- Time-deal scheduling (user_info_timedeal.cpp) ----------------------------------------------
  void CheckTimeDealOnLogin();
  void CheckTimeDealOnLobbyEnter();
  void CheckTimeDealOnRefine(const UItem_Equip* equip, int32_t shards);
  void CheckTimeDeal(EShopCondType type, int64_t value, const UItem_Equip* equip);
  void CheckTimeDeal(const std::vector<EShopCondType>& types, int64_t value, const UItem_Equip* equip);
  /// Ends the windows that passed and refills their tracks.
  void CheckTimeDealExpired();
  void AddRefineCount(const UItem_Equip* equip);
  /// The reopen roll of a rest-group deal opened before; a failed roll starts its rest.
  bool CheckReopen(const TShopConditionData* row);
  void OpenTrack(EShopCondTrack track, const std::vector<const TShopConditionData*>& rows);
  void StartTimeDeal(const TShopConditionData* row, bool waiting);
  void StartTrackWaiting(EShopCondTrack track);
  void StartTimeDealRest(const TShopConditionData* row);
  void EndTimeDeal(UTimeDealInfo& deal);
  void SeenTimeDeal(int32_t shopIdx);
  void BuyTimeDeal(int32_t shopIdx);
  void ResetTimeDeal(int32_t shopIdx);
  bool IsTrackActive(EShopCondTrack track);
  bool IsTrackStarting(EShopCondTrack track);
  const UTimeDealInfo* GetTrackActiveDeal(EShopCondTrack track) const;
  const TShopConditionData* GetTrackWaitingBest(EShopCondTrack track) const;
  bool IsDealStarting(int32_t shopIdx);
  void RefreshStartingDeals();

  // --- Equipment cycle (user_info_timedeal.cpp) ---------------------------------------------------
  static constexpr int EQUIPPKG_START_STAGE = 8;
  const TShopConditionData* GetEquipCycleTarget() const;
  int64_t GetEquipCycleAnchor() const;
  void CheckEquipCycle();
  void SelectEquipCycle(const TShopConditionData* target, int64_t windowStart, int64_t sellMs);
  void StartEquipCycle();
  void CheckEquipCycleOnStageStart(const TStageInfoData* stage);

  // --- Cash package and device marks (user_info_timedeal.cpp) -------------------------------------
  static constexpr int GEMPKG_FIRST_OPEN_DAY = 7;
  const TShopInfoData* GetCashPackageTarget() const;
  bool IsCashPackageInWindow() const;
  bool IsCashPackageActive() const;
  int64_t GetCashPackageEndTime() const;
  int32_t GetTimeDealGemProb() const;
  void OpenCashPackage(std::function<void()> show);
  void CheckCashPackageOnShopClose(std::function<void()> show);
  void CheckCashPackageOnSevenDayClose(int32_t day, std::function<void()> show);
  bool IsCashPackageFirstOpenUsed() const;
  void SetCashPackageFirstOpenUsed();
  std::string GetTimeDealSeenKey(int32_t shopIdx) const;
  bool IsNewTimeDeal(const UTimeDealInfo* deal) const;
  bool HasNewTimeDeal(const std::vector<EShopCondGroup>& groups) const;
  void SetTimeDealSeen(const UTimeDealInfo* deal);
  bool IsTimeDealDefer() const;
  void SetTimeDealDefer(bool on);
  bool IsTimeDealEquipFirstPopup() const;
  void SetTimeDealEquipFirstDone();
  bool IsTimeDealGroupActive(EShopCondGroup group) const;
  /// The lobby's time-deal buttons (LimitPackage, EquipPackage, CashPackage).
  bool IsTimeDealBtnActive(EContentType content) const;

  // --- Decks ------------------------------------------------------------------------------------
  /// Preset idx (created when missing); -1 means the selected one.
  UDeck& GetDeckInfo(int32_t idx);
  /// Selects a preset and sends the switch when needed.
  void SelectDeck(int32_t idx, std::function<void(int)> CB);
  /// Sends the switch when the selection differs from the active preset.
  void CheckDeckChange(std::function<void(int)> CB);
  /// Whether a preset slot is open.
  bool IsOpenPreset(int slot) const;
  /// Open preset slots.
  int GetOpenPresetCnt() const;
  /// Number of preset slots.
  static constexpr int GetMaxPresetCnt() { return 6; }
  /// Preset using a chip (another open preset first), or -1.
  int IsUseChip(int32_t chipIdx);
  /// Preset wearing an equipment piece (another open preset first), or -1.
  int IsUseEquip(int32_t equipIdx, int64_t equipUid);

  // --- Records ----------------------------------------------------------------------------------
  /// Stage progress per content; the horde dungeon's is a UStage_Dungeon.
  std::map<EContentType, std::unique_ptr<UStage>> Stages;
  /// The content's record (created when missing, bound to this player).
  UStage& GetStage(EContentType content);
  /// The horde dungeon's record.
  UStage_Dungeon& GetDungeonStage();
  /// A hero's record (created when missing).
  UUnit& GetUnit(int32_t idx);
  /// Records a stage the server accepted as played: stars, best rate, round and time (seconds).
  void SetClearStage(EContentType content, int32_t idx, int32_t StarCnt, float rate, int32_t round, int32_t time);
  /// Marks star steps 0 .. `star` - 1 of a stage claimed.
  void SetStarRewardsClaimed(EContentType content, int32_t idx, int32_t star);
  /// Every finished battle: counts it for the clear-package offer.
  void SetStageResult(const TStageInfoData* TData, EContentType content, int32_t idx, int32_t StarCnt, float rate,
                      int32_t round, int32_t time, bool isWin);
  /// A won battle: the first clear of the content's play stage reports the stage's attribution
  /// event. The rewards are left as they are.
  void CheckFirstStageClear(EContentType content, int32_t idx, std::vector<RewardInfo>& rewards);
  /// A star reward of the content waits to be taken.
  bool IsClearRewardAlram(EContentType content);
  /// Re-evaluates the clear-reward red dot of a stage content.
  void SetClearRewardAlram(EContentType content);
  /// The clear list of a stage (created empty when missing).
  std::vector<UStage_ClearListInfo>& GetClearList_Idx(int32_t idx);
  /// The player's base power for an element: base power plus the current deck's equipment and
  /// chip power.
  int64_t GetDefaultPower(EElement element);
  /// A stat of one attack kind, added as 0 when missing.
  static float GetStat(std::map<EOptionType, float>& stats, EOptionType type);
  /// Dungeon red dot: open, unlocked, and plays or a record reward left.
  bool IsDungeonAlram();

  /// Resets the clear-package counters when another account plays.
  void CheckSessionAccount();
  /// Counts a finished normal or elite stage (stage numbers 1 to 100) for the clear-package offer.
  void RecordClearPackageStageResult(const TStageInfoData* stage, bool isWin, float rate, int32_t round);
  /// The pending clear-package chance in percent (-1 for none); consumed by the call.
  int ConsumeClearPackageLoseChance();
  /// True once per account: the first lobby entry.
  bool UseFirstLobby();

  // --- Patrol (user_info_patrol.cpp) -----------------------------------------------------------
  /// The patrol-info answer [start time, chip hours]: both 0, then each entry that is present.
  /// False (values kept) when it is not an array or an entry does not read.
  bool READ_RES_PATROLINFO(const MsgPackNode& res);
  /// Milliseconds since RecentPatrolTime on the server clock.
  int64_t GetPatrolTime() const;
  /// The patrol cap in milliseconds: 8 hours, more while patrol-time boosts run.
  int64_t GetPatrolMaxTime() const;
  /// The cap in whole hours.
  int GetPatrolMaxStack() const;
  /// `miliTime` in whole hours, from 0 up to the cap.
  int GetPatrolStack(int64_t miliTime) const;
  /// Whether the patrol content is still locked.
  bool IsPatrolLocked() const;
  /// Whether the gathered hours reached the cap and the patrol is open.
  bool IsPatrolAlram() const;
  /// The collected patrol's rewards for the whole hours gathered: coins and kits by the stage
  /// progress (coins and random kits raised by the bonus items held), base kits, and the chip
  /// boxes of the hours and the carried chip hours, half of them from the elite stages once one is
  /// cleared. Empty below one hour.
  std::vector<RewardInfo> GetPatrolReward();
  /// `cnt` boxes of the content's play stage that open into `itemType` (`Chip` or `Equip`); the
  /// item index is 0 when the stage's skip rewards name none.
  RewardInfo GetPatrolGachaReward(EContentType type, EItemType itemType, int32_t cnt);
  /// One reward per fast patrol item, in order, at its one-hour amount.
  std::vector<RewardInfo> GetFastPatrolReward();
  /// The shop row the next fast patrol uses: row 39, its next row once 39 is used up, row 41
  /// while the endless patrol runs.
  ShopBuyInfo& GetPatrolBuyInfo();

  // --- Rankings (user_info_rank.cpp) ----------------------------------------------------------
  /// The ranking of `content`, made (with its content set) on first use.
  URank& GetRank(EContentType content);
  /// The ranking answer of `content` [others, skins, likes, own entry, [liked count, liked]]:
  /// false (the ranking as it was) when it does not read; a content without a ranking reads
  /// nothing and gives true.
  bool READ_RES_RANK_INFO(const MsgPackNode& rankData, EContentType content);
  /// A like given to `userNo` in the ranking of `content`: remembered, and counted as given.
  void AddLikeTarget(EContentType content, int64_t userNo);

  // --- Energy shop (user_info_energy.cpp) -----------------------------------------------------
  /// Result code of a claim with no supply to claim.
  static constexpr int ERROR_ENERGYSHOP_NOTARGET = 15925247;
  /// Result code of a purchase that did not go through.
  static constexpr int ERROR_SHOP_ETC = 0xF9FFFF;
  /// Message-box texts: no purchases left; too few gems.
  static constexpr int MSG_BUY_LIMIT = 49;
  static constexpr int MSG_CASH_SHORT = 50;
  /// Most supplies held at once (`ENERGY_SUPPLY_MAX`), energy per supply (`ENERGY_SUPPLY_QTY`).
  int32_t MaxSupplyEnergy() const;
  int32_t SupplyEnergyAmount() const;
  /// Milliseconds between supplies (`ENERGY_SUPPLY_INTERVAL`) and of a supply's life (`ENERGY_SUPPLY_EXPIRE`).
  int64_t SupplyEnergyCreateTime() const;
  int64_t SupplyEnergyDeleteTime() const;
  /// Gem purchases of energy left: the count the buy record of the gem-energy row holds.
  int32_t CashEnergyCnt();
  /// The energy-shop answer [status, now, next making time, [[key, expiry, energy]...]], read
  /// into a copy and taken whole: a broken answer leaves the list and the clock as they were.
  bool READ_RES_ENERGYSHOP(const MsgPackNode& res);
  /// Makes the supplies due by `now` (server milliseconds) up to the maximum, drops the expired.
  void SupplyEnergyUpdate(int64_t now);
  /// The supply being made (not stored): due one interval after the last made.
  USupplyEnergy GetMakingSupplyEnergy() const;
  /// Claims supply `idx`, or every ready one; with nothing to claim CB(ERROR_ENERGYSHOP_NOTARGET)
  /// at once and nothing is sent.
  void GetSupplyEnergy(int idx, std::function<void(int)> CB);
  void GetAllSupplyEnergy(std::function<void(int)> CB);
  /// Buys energy with gems when purchases are left and the gems suffice; otherwise notice 49 or 50
  /// (CB is not called then).
  void CashEnergyBuy(std::function<void(int)> CB);
  /// Whether the advert removal runs: its timed item has time left at the server time.
  bool IsRemoveADs() const;

  // --- Readers of server answers: true when the node was read whole ---------------------------
  /// The whole user-info answer (an array of the groups in order); 0, or -1 when a group failed.
  int READ_RES_USER_INFO_ALL(const MsgPackNode& res);
  /// Player: level, nickname, name-change flag, profile, purchases.
  bool READ_RES_USERINFO(const MsgPackNode& res);
  /// Bunker level, steps, skins.
  bool READ_RES_BUNKERINFO(const MsgPackNode& res);
  /// Shield [level, skill 1 level, skill 2 level, ...].
  bool READ_RES_SHIELDINFO(const MsgPackNode& res);
  /// Heroes [index, level, skin].
  bool READ_RES_UNITINFO(const MsgPackNode& res);
  /// Skins [index, level] (replaces all).
  bool READ_RES_SKININFO(const MsgPackNode& res);
  /// Hero skin-skill slots [kind, slot, skin].
  bool READ_RES_SKINSKILLINFO(const MsgPackNode& res);
  /// Equipment position levels "equip_1".."equip_6".
  bool READ_RES_EQUIPINFO(const MsgPackNode& res);
  /// Deck presets (replaces all).
  bool READ_RES_DECKINFO(const MsgPackNode& res);
  /// Stage contents [content, clear, ltime, etime, cnt, totalcnt] (replaces all).
  bool READ_RES_STAGEINFO(const MsgPackNode& res);
  /// Stage clear records, appended to their contents.
  bool READ_RES_STAGE_REWARDINFO(const MsgPackNode& res);
  /// Other players' clears [idx, nickname, icon, power, [[hero, rank, upgrades]...]]; a stage the
  /// answer names gets its list replaced.
  bool READ_RES_STAGE_CLEARLIST(const MsgPackNode& res);
  /// The horde dungeon's state into its stage record; an empty answer changes nothing.
  bool READ_RES_DUNGEONINFO(const MsgPackNode& res);
  /// Items [idx, seq, cnt, lock, time, options, shards...]; IsAll empties the items first.
  bool READ_RES_ITEMINFO(const MsgPackNode& res, bool IsAll);
  /// Buy records [idx, cnt, btime, total, (gacha total)] (replaces all).
  bool READ_RES_BUYINFO_DATA(const MsgPackNode& res);
  /// Product ids [pid, -, idx]; the first record of a row wins.
  bool READ_RES_PIDINFO_DATA(const MsgPackNode& res);
  /// Time deals [fail count, refine count, [[shop, start, end, [values]], ...]] (replaces all).
  bool READ_RES_TIMEDEAL_DATA(const MsgPackNode& res);

  // --- Missions (user_info_mission.cpp) -----------------------------------------------------------
  /// The mission list [[idx, cnt, stime, etime, state, utime, eid], ...] (replaces all; read into
  /// a new list, taken whole); rows the table lacks, and shop missions while the shop is locked,
  /// are left out.
  bool READ_RES_MISSIONINFO(const MsgPackNode& res);
  /// Whether missions of a kind are hidden (shop kinds while the shop is locked).
  bool IsLockMission(EMissionType type) const;
  /// Counts an event on every mission it matches (in period, Login once a day, not complete, not
  /// waiting on its predecessor but in guide and lucky-draw modes, of event `euid` unless 0).
  /// Nothing while signed out.
  void CheckMission(EMissionType type, int64_t value1, int64_t value2, int64_t value3, int64_t addcnt, int64_t euid = 0);
  /// A dungeon challenge has begun (its stage start answered 0): the dungeon page calls this once
  /// per challenge, before the battle starts, so the dungeon missions count it.
  void CountDungeonPlay() { CheckMission(EMissionType::Dungeon_Play, 0, 0, 0, 1); }
  std::vector<UMission*> GetMissions(EMissionMode mode);
  std::vector<UMission*> GetMissions(int64_t eid);
  std::vector<UMission*> GetMissions(int64_t eid, EMissionMode mode);
  /// The first mission of an event and index; null for idx 0 or less.
  UMission* GetMission(int64_t eid, int32_t idx);
  /// Some mission of the event (and of a mode related to `mode`) has a reward to take.
  bool IsMissionAlarm(int64_t euid) const;
  bool IsMissionAlarm(int64_t euid, EMissionMode mode) const;
  void Init_Mission() { Mission.clear(); }
  /// Drops every mission that ended before the current daily reset.
  void Check_Mission();
  int32_t GetPlayStageNo(EContentType content) const override;

  // --- Events (user_info_event.cpp) -------------------------------------------------------------
  /// The event list [entry, ...]: read into new collections and taken only when all read, so a
  /// list that does not read leaves the old events as they were. A repeated EUID reads into its
  /// first record.
  bool READ_RES_EVENT_DATA(const MsgPackNode& res);
  /// The player's progress [[euid, "fields"], ...]; entries of events the player lacks are skipped.
  bool READ_RES_USER_EVENT_DATA(const MsgPackNode& res);
  /// The events and the player's progress in them as saved text (JSON), and their reading back
  /// through the answer readers; false (the events as they were) when the text does not read.
  std::string SaveEventsText() const;
  bool LoadEventsText(std::string_view text);
  SEvent_Base* GetEvent(int64_t euid) const;
  /// The running events: of a kind, all, or shown at a place with a key there (none for None).
  std::vector<SEvent_Base*> GetPlayEvent(EventType type) const;
  std::vector<SEvent_Base*> GetPlayEvent() const;
  std::vector<SEvent_Base*> GetPlayEvent(EventHudPos pos) const;
  /// The seven-day event's mileage flags applied to its missions, matched by mission Idx.
  void MileageState_Sync(const Event_SevenDayMission& evt);
  /// A granted event claim marked on the event: a season pass's step slot (1 normal, 2 and 3 the
  /// passes) or, for (0, 0), every takeable step's normal and bought passes' rewards; a step
  /// package's released steps; a seven-day mileage mission's slot (1 normal, 2 premium).
  void MarkEventReward(int64_t euid, int64_t value1, int64_t value2);
  int64_t GetBuyTime(int32_t shopIdx) const override;
  int64_t GetEventMissionCnt(int64_t euid) const override;
  bool HasReadyEventMission(int64_t euid, EMissionMode mode) const override;

  // --- Mail (user_info_mail.cpp) ----------------------------------------------------------------
  /// The post list [post, ...] (replaces all; read into a new list, taken whole); only the newest
  /// partner and advert posts are kept. Re-checks the mail badge.
  bool READ_RES_POSTINFOS(const MsgPackNode& res);
  /// Some post's rewards are still to be taken.
  bool IsMailAlram() const;
  /// The post of a UID, or null.
  UPost* GetPost(int64_t uid);
  /// Some post not yet taken holds a reward of that type and index.
  bool IsContainRewPost(const RewardInfo& rew) const;

  // --- Saved state ------------------------------------------------------------------------------
  /// File name and extension of the saved state.
  static constexpr std::string_view SAVE_NAME = "UserData";
  static constexpr std::string_view SAVE_EXT = ".sv";
  /// The stored JSON text of the state.
  std::string ToSaveText() const;
  /// Reads a stored JSON text; false (state unchanged) when it is not one.
  bool FromSaveText(std::string_view text);
  /// Writes the saved state enciphered by atomic replace; false (logged) on failure.
  bool Save_UserInfo(const Utile_Class_Files& files) const;
  /// Reads the saved state; false (fresh state kept) when there is none or it does not read.
  bool Load_UserInfo(const Utile_Class_Files& files);

private:
  void CopyFrom(const UserInfo& other);
  /// The events of `other` cloned and bound to this player, in the same collections.
  void CopyEventsFrom(const UserInfoState& other);
  UItem& StoreItem(std::unique_ptr<UItem> item);
  UStage& StoreStage(std::unique_ptr<UStage> stage);
  void Notice(int32_t key, int64_t value, int64_t max) const {
    if (m_hooks.ResChange) m_hooks.ResChange(key, value, max);
  }

  // UserInfo's own members are only those a copy clones and binds to itself (with Stages above);
  // CopyFrom names each of them, and user_info.cpp stops the build when one is added unnamed.
  // The server clock the timed items read; the holder is shared with them.
  std::shared_ptr<std::function<int64_t()>> m_clock = std::make_shared<std::function<int64_t()>>();
  // Every item in order of creation; the maps point into it.
  std::vector<std::unique_ptr<UItem>> Items;
  std::map<int32_t, UItem*> DIC_Item;
  std::map<int32_t, std::map<int64_t, UItem*>> DIC_Item_SEQ;
};
