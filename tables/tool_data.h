#pragma once
// The one in-memory store of the game's design data: every table, loaded once at start (at
// once or in the background) and read-only afterwards, the three text tables of the current
// language, and every look-up by number or key.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tables/active_condition.h"
#include "tables/card_tables.h"
#include "tables/dungeon_tables.h"
#include "tables/enemy_tables.h"
#include "tables/item_tables.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/skin_tables.h"
#include "tables/stage_tables.h"
#include "tables/table_enums_content.h"
#include "tables/text_tables.h"
#include "tables/tool_file.h"
#include "tables/unit_tables.h"
#include "tables/upgrade_tables.h"
#include "user/util/utile_class_text.h"

class TableLoadJob;

class ToolData {
public:
  /// The text tables.
  enum class StringTable : int32_t { UI = 0, MsgBox = 1, System = 2, Max = 3 };
  /// Number of tables in the load list.
  static constexpr int LOAD_LIST_COUNT = 36;
  /// Rows after which the loader's worker pauses 1 ms so the main thread gets the core.
  static constexpr int64_t LINE_SLIP_CNT = 1000;

  /// Creates every table object, empty, with its paths.
  ToolData();
  ~ToolData();
  ToolData(const ToolData&) = delete;
  ToolData& operator=(const ToolData&) = delete;

  // --- Set-up ------------------------------------------------------------------------------
  /// Where the table files come from and how they are deciphered.
  void SetSource(TableSource source) { m_Source = std::move(source); }
  const TableSource& GetSource() const { return m_Source; }
  /// The store and the in-memory encoding the rows are read with.
  void SetContext(const TableContext& context);
  const TableContext& GetContext() const { return m_Context; }
  /// Language code of the text tables ("ko", "en").
  void SetLanguage(std::string code) { m_Language = std::move(code); }
  const std::string& GetLanguage() const { return m_Language; }
  /// Called after the text tables were (re)loaded, to refresh every text on screen.
  void SetLocalize(std::function<void()> callback) { m_Localize = std::move(callback); }
  /// Called after every table was loaded (the card trees are built there).
  void SetAfterLoad(std::function<void(ToolData&)> callback) { m_AfterLoad = std::move(callback); }
  /// Background loads made from now on run in lockstep with their steps (see
  /// TableLoadJob::SetLockstep): for tests that count frames.
  void SetLoadsInLockstep(bool on) { m_LoadsInLockstep = on; }

  // --- Loading -----------------------------------------------------------------------------
  /// Builds the load list and loads the texts of the current language.
  void Init();
  /// Loads the three text tables of the current language at once.
  TableLoadReport LoadString();
  /// Loads the text tables in the background; step the job once per frame.
  std::unique_ptr<TableLoadJob> LoadStringAsync(std::function<void(const std::string&, int64_t)> FileChange = {},
                                                std::function<void(int64_t)> Proc = {});
  /// Loads at once: loadlv < 0 everything, 0 the texts and the item table, > 0 that table only.
  TableLoadReport LoadDefaultTables(int loadlv);
  /// Loads everything in the background (texts first when AllLoad); StartCB gets the file
  /// count (39 with the texts, 36 without). Step the job once per frame until it is done; the
  /// job must not outlive this store.
  std::unique_ptr<TableLoadJob> LoadAllTablesAsync(bool AllLoad, std::function<void(int)> StartCB = {},
                                                   std::function<void(const std::string&, int64_t)> FileChange = {},
                                                   std::function<void(int64_t)> Proc = {});
  /// The table at a place of the load list (null outside 0..35 or before Init).
  ToolFile* GetLoadListTable(int index) const;
  /// What the loads so far saw (missing files, skipped lines).
  const TableLoadReport& GetReport() const { return m_Report; }
  /// Adds a load's report (the background loader calls it).
  void AddReport(const TableLoadReport& report) { m_Report.Merge(report); }
  /// Installs a filled text table under its kind (the background loader calls it).
  void InstallString(StringTable table, std::unique_ptr<TStringTable> filled);
  /// Runs the after-load callback.
  void RunAfterLoad();
  /// Refreshes texts on screen.
  void RunLocalize() const;
  /// Fresh text tables of the current language, in the order UI, MsgBox, System.
  std::array<std::unique_ptr<TStringTable>, 3> CreateStringTables() const;

  // --- Diagnostics -------------------------------------------------------------------------
  /// Writes "[Tables] <text>" to the log at information, warning and error level.
  static void DebugLog(std::string_view text);
  static void DebugLogWarning(std::string_view text);
  static void DebugLogError(std::string_view text);

  // --- Texts -------------------------------------------------------------------------------
  bool IsExistString(StringTable table, int idx) const;
  /// The text, or an empty text when the table or the key is missing.
  std::string GetString(StringTable table, int idx) const;
  std::string GetString(int idx) const { return GetString(StringTable::UI, idx); }
  /// The text formatted with the arguments; a text with more placeholders than arguments comes
  /// back with the unfilled placeholders as they stand.
  std::string GetString(StringTable table, int idx, const FormatArgs& args) const;
  std::string GetString(int idx, const FormatArgs& args) const { return GetString(StringTable::UI, idx, args); }
  /// The formatted text with every CR LF removed.
  std::string GetStringRemoveEnter(StringTable table, int idx, const FormatArgs& args) const;
  std::string GetStringRemoveEnter(int idx, const FormatArgs& args) const {
    return GetStringRemoveEnter(StringTable::UI, idx, args);
  }
  std::string GetStringRemoveEnter(int idx) const { return GetStringRemoveEnter(StringTable::UI, idx, {}); }

  // --- Cards and buffs -------------------------------------------------------------------------
  const TCardInfoData* Get_TCardInfo(int idx) const;
  /// The hero's cards; without active-skill cards unless asked (a fresh list then).
  std::vector<const TCardInfoData*> Get_TCardInfos(int unit, bool useactiveskill) const;
  std::vector<const TCardInfoData*> Get_TCardInfos(bool useactiveskill) const;
  std::vector<const TCardInfoData*> Get_TCardInfos_Rank(int unit, int rank, bool useactiveskill) const;
  std::vector<const TCardInfoData*> Get_TCardInfos_LV(int unit, int lv, bool useactiveskill) const;
  int Get_UnitCardMaxRank(int unit) const;
  const TBuffInfoData* Get_TBuffInfo(int idx) const;
  const TBuffOptionInfoData* Get_TBuffOptionInfo(int idx) const;

  // --- Conditions ------------------------------------------------------------------------------
  const TActiveConditionGroupData* GetActiveCondition(EContentType contentType, int value) const;
  const std::vector<const TActiveConditionData*>& GetActiveCondition_BaseDatas(EContentType contentType) const;
  std::vector<const TActiveConditionData*> GetActiveCondition_BaseDatas(EConditionType contype, int value1, int value2,
                                                                        bool ImgCheck) const;

  // --- Dungeons, elements, enemies -------------------------------------------------------------
  const TDungeonInfoData* Get_TDungeonInfo(EContentType content) const;
  const std::array<std::vector<RewardInfo>, 10>* Get_TDungeonRewards(int stageidx) const;
  const TDungeonTierRewardData* Get_TDungeonTierReward(int tier, int grade) const;
  /// Damage factor of an attacking against a defending element; 1 when the chart lacks it.
  float Get_AtkElementValue(EElement atk, EElement def) const;
  const TEnemyInfoData* Get_TEnemyInfo(int idx) const;
  const TEnemyOptionData* Get_TEnemyOption(int idx) const;

  // --- Equipment -------------------------------------------------------------------------------
  const TEquipEffectData* Get_TEquipEffect(int idx) const;
  const std::vector<const TEquipEffectData*>& Get_TEquipEffects(EEquipEffectType type) const;
  const TEquipEffectStarData* Get_TEquipEffectStar(int idx, int star) const;
  const std::vector<const TEquipEffectStarData*>& Get_TEquipEffectStars(int star) const;
  int Get_MaxEquipEffectStar() const { return EquipEffectStar.MaxStar; }
  int Get_EquipEffectStarTotalProb(int star) const;
  /// One effect of that star drawn by weight, or null when the star has no positive weight.
  const TEquipEffectStarData* Get_RandomEquipEffectStar(int star, std::mt19937& random) const;
  const TEquipGradeData* Get_TEquipGradeInfo(EGrade grade) const;
  const TEquipTierData* Get_TEquipTierInfo(int tier) const;

  // --- Items, shop, draws ------------------------------------------------------------------------
  const TGachaGroupData* Get_TGachaGroup(int _idx) const;
  const TItemInfoData* Get_TItemInfo(int idx) const;
  const TItemInfoData* Get_TItemInfo(EItemIdx idx) const { return Get_TItemInfo(static_cast<int>(idx)); }
  const TItemInfoData* Get_TItemInfo_Upgrade(EItemType type, int value) const;
  const std::vector<const TItemInfoData*>& Get_TItemInfos(EItemType type) const;
  const std::vector<const TItemInfoData*>& Get_TItemInfos() const { return ItemInfo.AllList; }
  const std::vector<OptionInfo>& GetItemOptions(int op) const;
  const std::vector<const TItemOptionInfoData*>& GetItemOptions() const { return ItemOption.AllList; }
  const TItemOptionInfoData* GetItemOptionInfo(int idx) const;
  const TItemOptionInfoData* GetItemOptionInfo(EItemOPIdx idx) const { return GetItemOptionInfo(static_cast<int>(idx)); }
  const TPackageGroupData* Get_TPackageInfo(int idx) const;
  const TShopConditionData* GetShopCondition(int shopidx) const;
  const std::vector<const TShopConditionData*>& GetShopConditionGroup(EShopCondGroup group) const;
  const std::vector<const TShopConditionData*>& GetShopConditionCondType(EShopCondType type) const;
  const std::vector<const TShopConditionData*>& GetAllShopConditions() const { return ShopCondition.AllList; }
  const TShopInfoData* GetShopInfo(int idx) const;
  const TShopInfoData* GetShopInfo(EShopIdx idx) const { return GetShopInfo(static_cast<int>(idx)); }
  const std::vector<const TShopInfoData*>& GetShopGroupInfos(EShopGroupType type) const;
  /// The group's offers without those another offer of the group names as its next.
  std::vector<const TShopInfoData*> GetShopGroupInfos_CheckNext(EShopGroupType type) const;
  std::vector<const TShopInfoData*> GetAllShopInfos(const std::vector<EShopGroupType>& list) const;
  const std::vector<const TShopInfoData*>& GetAllShopInfos() const { return ShopInfo.AllList; }

  // --- Missions, names, profiles ------------------------------------------------------------------
  const TMissionInfoData* Get_TMissionInfo(int idx) const;
  const std::vector<const TMissionInfoData*>& Get_TMissionInfos(EMissionMode mode) const;
  const std::vector<const TMissionInfoData*>& Get_TMissionInfos(EMissionMode mode, int group) const;
  int Get_BeforMissionIdx(int idx) const;
  /// True when the name must be refused (empty, or holding a listed word).
  bool CheckNameFilter(const std::string& name) const;
  const TProfileInfoData* Get_TProfileInfo(EProfilePos pos, int idx) const;
  /// Null for a position without profiles.
  const std::vector<const TProfileInfoData*>* Get_TProfileInfos(EProfilePos pos) const;
  const std::vector<const TProfileInfoData*>& Get_TProfileInfos() const { return ProfileInfo.AllList; }

  // --- Shield and skins --------------------------------------------------------------------------
  const TShieldSkillData* Get_TShieldSkill(int idx) const;
  const std::vector<const TShieldSkillData*>& Get_TShieldSkills() const { return ShieldSkill.Datas; }
  const std::vector<const TShieldSkillData*>& Get_TShieldSkills_SortOpenLV() const { return ShieldSkill.SortOpenLV; }
  const TShieldSkillUpgradeData* Get_TShieldSkillUpgrade(int LV) const;
  int Get_MaxLV_ShieldSkill() const { return ShieldSkillUP.MaxLV; }
  const TShieldUpgradeData* Get_TShieldUpgrade(int LV) const;
  int Get_MaxLV_Shield() const { return ShieldUP.MaxLV; }
  int Get_Sum_ShieldUpgrade(int LV, EOptionType type) const;
  const TSkinInfoData* Get_TSkinInfo(int idx) const;
  /// Null when the kind has no skins.
  const std::vector<const TSkinInfoData*>* Get_TSkinInfos(ESkinType type) const;
  /// Null when the hero has no skins.
  const std::vector<const TSkinInfoData*>* Get_TSkinInfos_UnitGruop(int group) const;
  const std::vector<const TSkinInfoData*>& Get_TSkinInfos_All() const { return SkinInfo.AllList; }
  /// The bunker or cannon skin of a set; null for any other kind.
  const TSkinInfoData* Get_BunkerOrCannonSkin(int group, ESkinType type) const;

  // --- Stages and waves ----------------------------------------------------------------------------
  const TStageInfoData* Get_TStageInfo(int idx) const;
  const TStageInfoData* Get_TStageInfo(EContentType content, int stageNo) const;
  /// Null when the content has no stages.
  const std::vector<const TStageInfoData*>* Get_TStageInfos(EContentType content) const;
  /// The content's stages up to a stage number (fresh); nullopt when the content has none.
  std::optional<std::vector<const TStageInfoData*>> Get_TStageInfos(EContentType content, int stageNo) const;
  int FirstStageIdx(EContentType type) const;
  int MaxStageIdx(EContentType type) const;
  /// The waves of a pattern; the file is read again only when another pattern is asked for.
  std::shared_ptr<const TWavePattenGroup> Get_TWavePatten(int idx);
  /// The rewards of a wave reward pattern, read like Get_TWavePatten.
  std::shared_ptr<const TRewardPattenGroup> Get_TRewardPatten(int idx);

  // --- Talk, heroes, upgrades, player levels --------------------------------------------------------
  const TTalkInfoData* Get_TTalkData(int no) const;
  const TUnitInfoData* Get_TUnitInfo(int Unit) const;
  std::vector<const TUnitInfoData*> Get_TUnitInfos(ESkinType type) const;
  const std::vector<const TUnitInfoData*>& Get_TUnitInfos() const { return UnitInfo.AllList; }
  const TUnitStatData* Get_TUnitStat(int Unit) const;
  const TUpgrade_BunkerData* Get_TUpgrade_Bunker(int LV) const;
  int Get_Sum_BunkerOptionCnt(int Lv) const;
  int Get_MaxLV_Bunker() const { return BunkerUP.MaxLV; }
  const TUpgrade_EquipData* Get_TUpgrade_Equip(EEquipType equip, int LV) const;
  int Get_MaxLV_Equip(EEquipType equip) const;
  const TUpgrade_SkinData* Get_TUpgrade_Skin(EGrade grade, int LV) const;
  int Get_MaxLV_Skin(EGrade grade) const;
  const TUpgrade_UnitData* Get_TUpgrade_Unit(int LV) const;
  int Get_MaxLV_Unit() const { return UnitUP.MaxLV; }
  const TUserLVInfoData* Get_TUserLVInfo(int _LV) const;
  int Get_UserMaxLV() const { return UserLVInfo.MaxLV; }

  // --- Tables (in declaration order) ----------------------------------------------------------------
  TActiveConditionTable ActiveCondition;
  TBuffInfoTable BuffInfo;
  TBuffOptionInfoTable BuffOptionInfo;
  TCardInfoTable CardInfo;
  TDungeonInfoTable DungeonInfo;
  TDungeonRewardTable DungeonReward;
  TDungeonTierRewardTable DungeonTierReward;
  TElementChartTable EleCart;
  TEnemyInfoTable EnemyInfo;
  TEnemyOptionTable EnemyOption;
  TEquipEffectTable EquipEffect;
  TEquipEffectStarTable EquipEffectStar;
  TEquipGradeTable EquipGradeInfo;
  TEquipTierTable EquipTierInfo;
  TGachaTable Gadha;
  TItemInfoTable ItemInfo;
  TItemOptionInfoTable ItemOption;
  TMissionInfoTable Mission;
  TNameFilterTable NameFilter;
  TPackageInfoDataTable PackageInfo;
  TProfileInfoTable ProfileInfo;
  TShieldSkillTable ShieldSkill;
  TShieldSkillUpgradeTable ShieldSkillUP;
  TShieldUpgradeTable ShieldUP;
  TShopConditionTable ShopCondition;
  TShopInfoDataTable ShopInfo;
  TSkinInfoTable SkinInfo;
  TStageInfoTable StageInfo;
  TStage_Wave_PattenTable WavePatten;
  TStage_Wave_RewardTable RewardPatten;
  std::map<StringTable, std::unique_ptr<TStringTable>> m_Strings;
  TTalkInfoTable Talk;
  TUnitInfoTable UnitInfo;
  TUnitStatTable UnitStat;
  TUpgrade_BunkerTable BunkerUP;
  TUpgrade_EquipTable EquipUP;
  TUpgrade_SkinTable SkinUP;
  TUpgrade_UnitTable UnitUP;
  TUserLVInfoTable UserLVInfo;
  /// The 36 tables in load order (set by Init).
  std::vector<ToolFile*> m_LoadList;

private:
  void BuildLoadList();
  TableLoadReport LoadOne(ToolFile& table);

  TableSource m_Source;
  TableContext m_Context;
  std::string m_Language = "en";
  std::function<void()> m_Localize;
  std::function<void(ToolData&)> m_AfterLoad;
  bool m_LoadsInLockstep = false;
  TableLoadReport m_Report;
};
