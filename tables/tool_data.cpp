/*
 * Fills the tables from their files and answers look-ups by number or key. Tables load either at
 * once or through a queue of tasks for a background job; both ways read into a fresh object that
 * then replaces the live content. The two wave pattern tables differ: they are read in place when
 * a pattern is first asked for. Most look-ups go through the Find helpers and return pointers or
 * references into the tables, so results should be fetched again after a reload. The context must
 * be set before loading, since rows are read with it.
 */
#include "tables/tool_data.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "tables/table_load_job.h"
#include "engine/core/log.h"

namespace {
// One shared empty list per element type. Being static, it outlives the call, which lets a look-up
// that finds nothing still return a reference.
template <typename T>
const std::vector<T>& Empty() {
  static const std::vector<T> kEmpty;
  return kEmpty;
}

// Takes maps whose values are pointers, owning or raw, and returns the plain pointer, or nullptr
// for an unknown key. The stored pointer is dereferenced on a hit, so a map must not hold null
// entries. The record stays owned by its table.
template <typename Map, typename Key>
auto Find(const Map& map, const Key& key) -> decltype(&*map.begin()->second) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it->second;
}

// Returns the list inside the map without copying it. Both branches must be references to the same
// vector type: if they differed, the conditional would build a temporary and the returned
// reference would dangle.
template <typename Map, typename Key, typename V = typename Map::mapped_type>
const V& FindList(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? Empty<typename V::value_type>() : it->second;
}

/// A record filed under an outer and an inner key; nullptr when either key is missing.
template <typename Map, typename Key, typename InnerKey>
auto Find(const Map& map, const Key& key, const InnerKey& inner) -> decltype(Find(map.begin()->second, inner)) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : Find(it->second, inner);
}

/// A list filed under an outer and an inner key; empty when either key is missing.
template <typename Map, typename Key, typename InnerKey>
const auto& FindList(const Map& map, const Key& key, const InnerKey& inner) {
  using List = typename Map::mapped_type::mapped_type;
  // Two steps with find, never operator[], so a miss adds no entry and the map can stay const.
  auto it = map.find(key);
  return it == map.end() ? Empty<typename List::value_type>() : FindList(it->second, inner);
}

// Indexed by the value of StringTable (UI 0, MsgBox 1, System 2), so the order here must follow
// the enum. The language code is appended: with "en", entry 0 becomes "Datas/String_UI_en".
const char* const kStringPaths[3] = {"Datas/String_UI_", "Datas/String_Msg_", "Datas/String_System_"};
}  // namespace

ToolData::ToolData() = default;
ToolData::~ToolData() = default;

// Passes the context on to the 36 tables of the load list and to the two wave pattern tables,
// which are not in that list. Text tables are absent because CreateStringTables gives them the
// stored context when it makes them. A new table has to be entered both here and in BuildLoadList.
void ToolData::SetContext(const TableContext& context) {
  m_Context = context;
  for (ToolFile* t : std::initializer_list<ToolFile*>{
           &ActiveCondition, &BuffInfo,   &BuffOptionInfo, &CardInfo,    &DungeonInfo,     &DungeonReward,
           &DungeonTierReward, &EleCart,  &EnemyInfo,      &EnemyOption, &EquipEffect,     &EquipEffectStar,
           &EquipGradeInfo,  &EquipTierInfo, &Gadha,       &ItemInfo,    &ItemOption,      &Mission,
           &NameFilter,      &PackageInfo, &ProfileInfo,   &ShieldSkill, &ShieldSkillUP,   &ShieldUP,
           &ShopCondition,   &ShopInfo,   &SkinInfo,       &StageInfo,   &WavePatten,      &RewardPatten,
           &Talk,            &UnitInfo,   &UnitStat,       &BunkerUP,    &EquipUP,         &SkinUP,
           &UnitUP,          &UserLVInfo})
    t->SetContext(context);
}

// The text load's report is not returned from here, but LoadString has already merged it into
// m_Report.
void ToolData::Init() {
  BuildLoadList();
  LoadString();
}

// The position in this list is the number that LoadDefaultTables and GetLoadListTable take, so
// reordering it changes what those numbers load. ItemInfo has to stay first, because load level 0
// reads entry 0 as the item table. Assigning the whole list keeps a second call from doubling it.
void ToolData::BuildLoadList() {
  m_LoadList = {&ItemInfo,      &ItemOption,     &ShopInfo,    &Gadha,         &PackageInfo,       &ShopCondition,
                &Mission,       &UnitInfo,       &SkinInfo,    &CardInfo,      &EnemyInfo,         &EnemyOption,
                &StageInfo,     &DungeonInfo,    &DungeonReward, &DungeonTierReward, &BuffOptionInfo, &UserLVInfo,
                &BunkerUP,      &EquipUP,        &SkinUP,      &UnitUP,        &UnitStat,          &EquipGradeInfo,
                &EquipTierInfo, &EquipEffect,    &EquipEffectStar, &ShieldUP,  &ShieldSkill,       &ShieldSkillUP,
                &NameFilter,    &ActiveCondition, &ProfileInfo, &BuffInfo,     &EleCart,           &Talk};
}

// Valid places run from 0 to size - 1. Before the list is built its size is 0, so even index 0
// gives null.
ToolFile* ToolData::GetLoadListTable(int index) const {
  if (index < 0 || index >= static_cast<int>(m_LoadList.size())) return nullptr;
  return m_LoadList[static_cast<size_t>(index)];
}

// Makes unfilled tables and leaves m_Strings alone, so the current texts stay in use until the
// caller installs the new ones. The language is fixed at this moment; a later SetLanguage does not
// alter tables already created.
std::array<std::unique_ptr<TStringTable>, 3> ToolData::CreateStringTables() const {
  std::array<std::unique_ptr<TStringTable>, 3> out;
  for (int i = 0; i < 3; ++i) {
    out[static_cast<size_t>(i)] = std::make_unique<TStringTable>(kStringPaths[i] + m_Language);
    out[static_cast<size_t>(i)]->SetContext(m_Context);
  }
  return out;
}

// Takes ownership; a table already held under this kind is destroyed by the assignment.
void ToolData::InstallString(StringTable table, std::unique_ptr<TStringTable> filled) {
  m_Strings[table] = std::move(filled);
}

void ToolData::RunAfterLoad() {
  if (m_AfterLoad) m_AfterLoad(*this);
}

void ToolData::RunLocalize() const {
  if (m_Localize) m_Localize();
}

// Loads one table and merges its report into m_Report as well as returning it, so callers must not
// add the returned report to m_Report again.
TableLoadReport ToolData::LoadOne(ToolFile& table) {
  // Filled into a fresh object and taken over when complete, so that a failing row handler
  // leaves the table as it was.
  std::unique_ptr<ToolFile> fresh = table.CreateEmpty();
  TableLoadReport report;
  try {
    // If the read throws, this assignment never happens and the report stays empty, so the catch
    // block adds just the name of the broken file.
    report = LoadTableFile(*fresh, m_Source);
    table.TakeFrom(std::move(*fresh));
  } catch (const std::exception& e) {
    engine::Log::Error("[Tables] {}.bytes: {}; table left as it was", fresh->m_NowPath, e.what());
    report.BrokenFiles.push_back(fresh->m_NowPath + ".bytes");
  }
  m_Report.Merge(report);
  return report;
}

// Reads the three files first and swaps the texts afterwards. Unlike LoadOne, a failure does not
// keep the old content: the broken table is installed empty, so texts of the former language
// cannot linger beside the new ones.
TableLoadReport ToolData::LoadString() {
  TableLoadReport report;
  auto tables = CreateStringTables();
  for (int i = 2; i >= 0; --i) {
    auto& t = tables[static_cast<size_t>(i)];
    try {
      report.Merge(LoadTableFile(*t, m_Source));
    } catch (const std::exception& e) {
      engine::Log::Error("[Tables] {}.bytes: {}; texts left empty", t->m_NowPath, e.what());
      report.BrokenFiles.push_back(t->m_NowPath + ".bytes");
      // Drops the rows read before the exception, so the table is installed empty rather than half
      // filled.
      t->DataInit();
    }
  }
  m_Strings.clear();
  for (int i = 0; i < 3; ++i) m_Strings[static_cast<StringTable>(i)] = std::move(tables[static_cast<size_t>(i)]);
  m_Report.Merge(report);
  // Must follow the installation above, because the callback refreshes texts on screen and would
  // otherwise still find the old ones. It runs even when a file was broken.
  RunLocalize();
  return report;
}

namespace {
// Queues the three text tables, System first and UI last as in LoadString, and then the screen
// refresh. A task carries either a fresh table with an install step, or just an action.
void AddStringTasks(ToolData& td, std::vector<TableLoadJob::Task>& tasks) {
  auto tables = td.CreateStringTables();
  for (int i = 2; i >= 0; --i) {
    TableLoadJob::Task task;
    task.fresh = std::move(tables[static_cast<size_t>(i)]);
    ToolData::StringTable kind = static_cast<ToolData::StringTable>(i);
    task.install = [&td, kind](std::unique_ptr<ToolFile> filled) {
      // The downcast holds because task.fresh was made from a TStringTable above. release gives up
      // the base pointer so that the new unique_ptr becomes the sole owner.
      td.InstallString(kind, std::unique_ptr<TStringTable>(static_cast<TStringTable*>(filled.release())));
    };
    tasks.push_back(std::move(task));
  }
  // Queued behind the three tables so that the refresh comes after their install steps in the
  // queue.
  TableLoadJob::Task refresh;
  refresh.action = [&td] { td.RunLocalize(); };
  tasks.push_back(std::move(refresh));
}
}  // namespace

// Only prepares the job; the texts change when its install steps run. The tasks and the report
// callback keep a pointer to this store, so the store has to stay alive and in place while the job
// exists.
std::unique_ptr<TableLoadJob> ToolData::LoadStringAsync(std::function<void(const std::string&, int64_t)> FileChange,
                                                        std::function<void(int64_t)> Proc) {
  std::vector<TableLoadJob::Task> tasks;
  AddStringTasks(*this, tasks);
  auto job = std::make_unique<TableLoadJob>(std::move(tasks), m_Source, std::move(FileChange), std::move(Proc),
                                            [this](const TableLoadReport& r) { AddReport(r); });
  job->SetLockstep(m_LoadsInLockstep);
  return job;
}

std::unique_ptr<TableLoadJob> ToolData::LoadAllTablesAsync(bool AllLoad, std::function<void(int)> StartCB,
                                                           std::function<void(const std::string&, int64_t)> FileChange,
                                                           std::function<void(int64_t)> Proc) {
  // Lets this be called without Init; otherwise the loop below would queue no tables.
  if (m_LoadList.empty()) BuildLoadList();
  // Counts files, not tasks: the text refresh and the after-load step are queued too but left out.
  // With 36 tables this gives 36, or 39 with the texts.
  int count = static_cast<int>(m_LoadList.size()) + (AllLoad ? 3 : 0);
  if (StartCB) StartCB(count);
  std::vector<TableLoadJob::Task> tasks;
  if (AllLoad) AddStringTasks(*this, tasks);
  // The raw table pointer captured by install points to a member of this store, so it stays valid
  // as long as the store does. The live table is untouched until TakeFrom runs.
  for (ToolFile* table : m_LoadList) {
    TableLoadJob::Task task;
    task.fresh = table->CreateEmpty();
    task.install = [table](std::unique_ptr<ToolFile> filled) { table->TakeFrom(std::move(*filled)); };
    tasks.push_back(std::move(task));
  }
  // Comes last because the after-load callback works on the loaded tables, and must find the new
  // content of the whole list.
  TableLoadJob::Task after;
  after.action = [this] { RunAfterLoad(); };
  tasks.push_back(std::move(after));
  auto job = std::make_unique<TableLoadJob>(std::move(tasks), m_Source, std::move(FileChange), std::move(Proc),
                                            [this](const TableLoadReport& r) { AddReport(r); });
  job->SetLockstep(m_LoadsInLockstep);
  return job;
}

// The report is only collected for the caller here; LoadString and LoadOne have already merged
// their parts into m_Report. The after-load callback runs only for a negative level.
TableLoadReport ToolData::LoadDefaultTables(int loadlv) {
  if (m_LoadList.empty()) BuildLoadList();
  TableLoadReport report;
  if (loadlv < 0) {
    report.Merge(LoadString());
    for (ToolFile* table : m_LoadList) report.Merge(LoadOne(*table));
    RunAfterLoad();
  } else if (loadlv == 0) {
    report.Merge(LoadString());
    report.Merge(LoadOne(*m_LoadList[0]));
  } else if (ToolFile* table = GetLoadListTable(loadlv)) {
    report.Merge(LoadOne(*table));
  }
  return report;
}

void ToolData::DebugLog(std::string_view text) { engine::Log::Info("[Tables] {}", text); }
void ToolData::DebugLogWarning(std::string_view text) { engine::Log::Warn("[Tables] {}", text); }
void ToolData::DebugLogError(std::string_view text) { engine::Log::Error("[Tables] {}", text); }

// --- Texts -----------------------------------------------------------------------------------

bool ToolData::IsExistString(StringTable table, int idx) const {
  auto it = m_Strings.find(table);
  return it != m_Strings.end() && it->second && it->second->DIC_Idx.count(idx) > 0;
}

// Returns a copy, so the caller's text survives a language change that replaces the tables.
std::string ToolData::GetString(StringTable table, int idx) const {
  auto it = m_Strings.find(table);
  if (it == m_Strings.end() || !it->second) return {};
  auto text = it->second->DIC_Idx.find(idx);
  return text == it->second->DIC_Idx.end() ? std::string() : text->second;
}

std::string ToolData::GetString(StringTable table, int idx, const FormatArgs& args) const {
  std::string text = GetString(table, idx);
  try {
    return Utile_Class_Text::StringFormat(text, args);
  } catch (const std::exception& e) {
    // One bad translation line must not take down the screen that asked for it.
    engine::Log::Warn("[Tables] text {} of table {} cannot be formatted ({}); shown unformatted", idx,
                      static_cast<int>(table), e.what());
    return text;
  }
}

// Strips after formatting, so a CR LF brought in by an argument goes too. Only the pair is
// removed, with nothing put in its place: "a\r\nb" becomes "ab", while a lone CR or LF stays.
std::string ToolData::GetStringRemoveEnter(StringTable table, int idx, const FormatArgs& args) const {
  std::string text = GetString(table, idx, args);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// --- Cards and buffs -----------------------------------------------------------------------------

const TCardInfoData* ToolData::Get_TCardInfo(int idx) const { return Find(CardInfo.DIC_Idx, idx); }

namespace {
// Always returns a new vector in the order of the input; the cards it points to still belong to
// the table.
std::vector<const TCardInfoData*> WithoutActive(const std::vector<const TCardInfoData*>& list, bool useactiveskill) {
  if (useactiveskill) return list;
  std::vector<const TCardInfoData*> out;
  for (const TCardInfoData* c : list)
    if (c->Type != ECardType::ActiveSkill) out.push_back(c);
  return out;
}
}  // namespace

std::vector<const TCardInfoData*> ToolData::Get_TCardInfos(int unit, bool useactiveskill) const {
  return WithoutActive(FindList(CardInfo.DIC_Unit, unit), useactiveskill);
}

std::vector<const TCardInfoData*> ToolData::Get_TCardInfos(bool useactiveskill) const {
  return WithoutActive(CardInfo.AllList, useactiveskill);
}

// An unknown hero, or a rank the hero has no cards for, gives an empty list.
std::vector<const TCardInfoData*> ToolData::Get_TCardInfos_Rank(int unit, int rank, bool useactiveskill) const {
  return WithoutActive(FindList(CardInfo.DIC_UnitRank, unit, rank), useactiveskill);
}

std::vector<const TCardInfoData*> ToolData::Get_TCardInfos_LV(int unit, int lv, bool useactiveskill) const {
  return WithoutActive(FindList(CardInfo.DIC_UnitLv, unit, lv), useactiveskill);
}

// 0 means that the hero has no entry.
int ToolData::Get_UnitCardMaxRank(int unit) const {
  auto it = CardInfo.MaxRank.find(unit);
  return it == CardInfo.MaxRank.end() ? 0 : it->second;
}

const TBuffInfoData* ToolData::Get_TBuffInfo(int idx) const { return Find(BuffInfo.DIC_Idx, idx); }
const TBuffOptionInfoData* ToolData::Get_TBuffOptionInfo(int idx) const { return Find(BuffOptionInfo.DIC_Idx, idx); }

// --- Conditions ------------------------------------------------------------------------------------

const TActiveConditionGroupData* ToolData::GetActiveCondition(EContentType contentType, int value) const {
  return Find(ActiveCondition.DIC_Content, contentType, value);
}

const std::vector<const TActiveConditionData*>& ToolData::GetActiveCondition_BaseDatas(EContentType contentType) const {
  return FindList(ActiveCondition.DIC_ContentInfo, contentType);
}

// Scans the whole table and keeps its order, since this search has no index of its own. Just the
// first two condition values are compared. With ImgCheck, entries without an icon are left out.
std::vector<const TActiveConditionData*> ToolData::GetActiveCondition_BaseDatas(EConditionType contype, int value1,
                                                                                int value2, bool ImgCheck) const {
  std::vector<const TActiveConditionData*> out;
  for (const TActiveConditionData* d : ActiveCondition.AllInfo) {
    if (d->Condition.Condition != contype || d->Condition.Value[0] != value1 || d->Condition.Value[1] != value2) continue;
    if (ImgCheck && d->Icon.empty()) continue;
    out.push_back(d);
  }
  return out;
}

// --- Dungeons, elements, enemies -----------------------------------------------------------------------

const TDungeonInfoData* ToolData::Get_TDungeonInfo(EContentType content) const {
  return Find(DungeonInfo.DIC_Content, content);
}

// Points at the reward array inside the stage's record; null when the stage has no record, which
// differs from a record whose lists are empty.
const std::array<std::vector<RewardInfo>, 10>* ToolData::Get_TDungeonRewards(int stageidx) const {
  const TDungeonRewardData* r = Find(DungeonReward.DIC_Idx, stageidx);
  return r ? &r->Rewards : nullptr;
}

const TDungeonTierRewardData* ToolData::Get_TDungeonTierReward(int tier, int grade) const {
  return Find(DungeonTierReward.DIC_Tier, tier, grade);
}

// Written out instead of using Find, because the inner map holds plain floats and Find
// dereferences what it finds. A missing attacker row and a missing defender entry both give the
// neutral factor 1.
float ToolData::Get_AtkElementValue(EElement atk, EElement def) const {
  auto it = EleCart.DIC_Atk.find(atk);
  if (it == EleCart.DIC_Atk.end()) return 1.0f;
  auto v = it->second.find(def);
  return v == it->second.end() ? 1.0f : v->second;
}

const TEnemyInfoData* ToolData::Get_TEnemyInfo(int idx) const { return Find(EnemyInfo.DIC_Idx, idx); }
const TEnemyOptionData* ToolData::Get_TEnemyOption(int idx) const { return Find(EnemyOption.DIC_Idx, idx); }

// --- Equipment ---------------------------------------------------------------------------------------------

const TEquipEffectData* ToolData::Get_TEquipEffect(int idx) const { return Find(EquipEffect.DIC_Idx, idx); }

const std::vector<const TEquipEffectData*>& ToolData::Get_TEquipEffects(EEquipEffectType type) const {
  return FindList(EquipEffect.DIC_Type, type);
}

const TEquipEffectStarData* ToolData::Get_TEquipEffectStar(int idx, int star) const {
  return Find(EquipEffectStar.DIC_Idx, idx, star);
}

const std::vector<const TEquipEffectStarData*>& ToolData::Get_TEquipEffectStars(int star) const {
  return FindList(EquipEffectStar.DIC_Star, star);
}

// Negative weights count as 0, so weights 30, -5 and 20 add up to 50. Get_RandomEquipEffectStar
// relies on this sum and must skip the same entries.
int ToolData::Get_EquipEffectStarTotalProb(int star) const {
  int total = 0;
  for (const TEquipEffectStarData* d : Get_TEquipEffectStars(star)) total += std::max(0, d->Prob);
  return total;
}

// Weighted draw. With weights 20, 0 and 30 the total is 50 and r lies in 0 to 49: values 0 to 19
// pick the first effect, 20 to 49 the third. For r = 25, subtracting 20 leaves 5, the zero weight
// is skipped, and subtracting 30 gives -25, so the third is returned.
const TEquipEffectStarData* ToolData::Get_RandomEquipEffectStar(int star, std::mt19937& random) const {
  int total = Get_EquipEffectStarTotalProb(star);
  // Needed before the draw: a distribution from 0 to -1 would break the rule that the lower bound
  // may not exceed the upper.
  if (total <= 0) return nullptr;
  int r = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (const TEquipEffectStarData* d : Get_TEquipEffectStars(star)) {
    if (d->Prob <= 0) continue;
    r -= d->Prob;
    if (r < 0) return d;
  }
  // Not reached in a normal draw: r starts below the total, and the loop subtracts the same
  // positive weights that make up that total.
  return nullptr;
}

const TEquipGradeData* ToolData::Get_TEquipGradeInfo(EGrade grade) const { return Find(EquipGradeInfo.DIC_Grade, grade); }
const TEquipTierData* ToolData::Get_TEquipTierInfo(int tier) const { return Find(EquipTierInfo.DIC_Tier, tier); }

// --- Items, shop, draws ---------------------------------------------------------------------------------------

const TGachaGroupData* ToolData::Get_TGachaGroup(int _idx) const { return Find(Gadha.DIC_Idx, _idx); }
const TItemInfoData* ToolData::Get_TItemInfo(int idx) const { return Find(ItemInfo.DIC_Idx, idx); }

const TItemInfoData* ToolData::Get_TItemInfo_Upgrade(EItemType type, int value) const {
  return Find(ItemInfo.DIC_UpItem, type, value);
}

const std::vector<const TItemInfoData*>& ToolData::Get_TItemInfos(EItemType type) const {
  return FindList(ItemInfo.DIC_Type, type);
}

// An unknown option set yields the shared empty list, so callers can loop over the result without
// a null check.
const std::vector<OptionInfo>& ToolData::GetItemOptions(int op) const {
  const TItemOptionInfoData* set = GetItemOptionInfo(op);
  return set ? set->Options : Empty<OptionInfo>();
}

const TItemOptionInfoData* ToolData::GetItemOptionInfo(int idx) const { return Find(ItemOption.DIC_Idx, idx); }
const TPackageGroupData* ToolData::Get_TPackageInfo(int idx) const { return Find(PackageInfo.DIC_Idx, idx); }
const TShopConditionData* ToolData::GetShopCondition(int shopidx) const { return Find(ShopCondition.DIC_Idx, shopidx); }

const std::vector<const TShopConditionData*>& ToolData::GetShopConditionGroup(EShopCondGroup group) const {
  return FindList(ShopCondition.DIC_Group, group);
}

const std::vector<const TShopConditionData*>& ToolData::GetShopConditionCondType(EShopCondType type) const {
  return FindList(ShopCondition.DIC_CondType, type);
}

const TShopInfoData* ToolData::GetShopInfo(int idx) const { return Find(ShopInfo.DIC_Idx, idx); }

const std::vector<const TShopInfoData*>& ToolData::GetShopGroupInfos(EShopGroupType type) const {
  return FindList(ShopInfo.DIC_Group, type);
}

// Leaves the starting offers of each chain. If A names B as next and B names C, only A is
// returned. An offer that names itself is kept, because it is not compared with itself. Each offer
// is checked against the whole group, so the work grows with the square of the group size.
std::vector<const TShopInfoData*> ToolData::GetShopGroupInfos_CheckNext(EShopGroupType type) const {
  const auto& group = GetShopGroupInfos(type);
  std::vector<const TShopInfoData*> out;
  for (const TShopInfoData* offer : group) {
    bool named = std::any_of(group.begin(), group.end(),
                             [&](const TShopInfoData* other) { return other->m_NextIdx == offer->m_Idx && other != offer; });
    if (!named) out.push_back(offer);
  }
  return out;
}

// Results follow the table's order, not the order of the given groups, and a group listed twice
// does not repeat its offers. An empty list of groups gives no offers.
std::vector<const TShopInfoData*> ToolData::GetAllShopInfos(const std::vector<EShopGroupType>& list) const {
  std::vector<const TShopInfoData*> out;
  for (const TShopInfoData* offer : ShopInfo.AllList)
    if (std::find(list.begin(), list.end(), offer->m_Group) != list.end()) out.push_back(offer);
  return out;
}

// --- Missions, names, profiles -------------------------------------------------------------------------------------

const TMissionInfoData* ToolData::Get_TMissionInfo(int idx) const { return Find(Mission.DIC_Idx, idx); }

const std::vector<const TMissionInfoData*>& ToolData::Get_TMissionInfos(EMissionMode mode) const {
  return FindList(Mission.DIC_Mode, mode);
}

const std::vector<const TMissionInfoData*>& ToolData::Get_TMissionInfos(EMissionMode mode, int group) const {
  return FindList(Mission.DIC_Mode_Group, mode, group);
}

// Reports a missing entry as -1, not as 0 like the rank, level and stage look-ups here.
int ToolData::Get_BeforMissionIdx(int idx) const {
  auto it = Mission.DIC_Befor.find(idx);
  return it == Mission.DIC_Befor.end() ? -1 : it->second;
}

// Matches anywhere inside the name, so a listed word also refuses longer names that contain it.
// Just the name is lowered here, so a word has to be in lower case to match.
bool ToolData::CheckNameFilter(const std::string& name) const {
  if (name.empty()) return true;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string& word : NameFilter.AllList)
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

const TProfileInfoData* ToolData::Get_TProfileInfo(EProfilePos pos, int idx) const {
  return Find(ProfileInfo.DIC_Idx, pos, idx);
}

// Gives null on a miss where the FindList look-ups give an empty list, so the caller has to check
// before looping.
const std::vector<const TProfileInfoData*>* ToolData::Get_TProfileInfos(EProfilePos pos) const {
  auto it = ProfileInfo.DIC_Pos.find(pos);
  return it == ProfileInfo.DIC_Pos.end() ? nullptr : &it->second;
}

// --- Shield and skins -----------------------------------------------------------------------------------------------

const TShieldSkillData* ToolData::Get_TShieldSkill(int idx) const { return Find(ShieldSkill.DIC_Idx, idx); }
const TShieldSkillUpgradeData* ToolData::Get_TShieldSkillUpgrade(int LV) const { return Find(ShieldSkillUP.DIC_LV, LV); }
const TShieldUpgradeData* ToolData::Get_TShieldUpgrade(int LV) const { return Find(ShieldUP.DIC_LV, LV); }

// Adds up levels 1 to LV, with LV included, counting only rows of the asked type. For LV 3 with
// values 5, 7 and 4, where level 2 has another type, the sum is 9. Levels without a row add
// nothing, and LV below 1 gives 0.
int ToolData::Get_Sum_ShieldUpgrade(int LV, EOptionType type) const {
  int sum = 0;
  for (int lv = 1; lv <= LV; ++lv)
    if (const TShieldUpgradeData* d = Get_TShieldUpgrade(lv); d && d->Type == type) sum += d->Value;
  return sum;
}

const TSkinInfoData* ToolData::Get_TSkinInfo(int idx) const { return Find(SkinInfo.DIC_Idx, idx); }

const std::vector<const TSkinInfoData*>* ToolData::Get_TSkinInfos(ESkinType type) const {
  auto it = SkinInfo.DIC_Type.find(type);
  return it == SkinInfo.DIC_Type.end() ? nullptr : &it->second;
}

const std::vector<const TSkinInfoData*>* ToolData::Get_TSkinInfos_UnitGruop(int group) const {
  auto it = SkinInfo.DIC_UnitGruop.find(group);
  return it == SkinInfo.DIC_UnitGruop.end() ? nullptr : &it->second;
}

// Turns other kinds away before the look-up, so the answer for them does not depend on what the
// table holds.
const TSkinInfoData* ToolData::Get_BunkerOrCannonSkin(int group, ESkinType type) const {
  if (type != ESkinType::Bunker && type != ESkinType::Cannon) return nullptr;
  return Find(SkinInfo.DIC_CannonAndBunker, group, type);
}

// --- Stages and waves -------------------------------------------------------------------------------------------------

const TStageInfoData* ToolData::Get_TStageInfo(int idx) const { return Find(StageInfo.DIC_Idx, idx); }

const TStageInfoData* ToolData::Get_TStageInfo(EContentType content, int stageNo) const {
  return Find(StageInfo.DIC_StageNo, content, stageNo);
}

const std::vector<const TStageInfoData*>* ToolData::Get_TStageInfos(EContentType content) const {
  auto it = StageInfo.DIC_Content.find(content);
  return it == StageInfo.DIC_Content.end() ? nullptr : &it->second;
}

// Keeps the content's list order and includes stageNo itself: of stages 1, 2 and 3, stageNo 2
// gives 1 and 2. A content that exists but has no stage that low gives an empty list, not nullopt.
std::optional<std::vector<const TStageInfoData*>> ToolData::Get_TStageInfos(EContentType content, int stageNo) const {
  const auto* list = Get_TStageInfos(content);
  if (!list) return std::nullopt;
  std::vector<const TStageInfoData*> out;
  for (const TStageInfoData* s : *list)
    if (s->StageNo <= stageNo) out.push_back(s);
  return out;
}

// 0 means that the content has no first stage on record; MaxStageIdx answers the same way for the
// last one.
int ToolData::FirstStageIdx(EContentType type) const {
  auto it = StageInfo.DIC_FirstIdx.find(type);
  return it == StageInfo.DIC_FirstIdx.end() ? 0 : it->second;
}

int ToolData::MaxStageIdx(EContentType type) const {
  auto it = StageInfo.DIC_LastIdx.find(type);
  return it == StageInfo.DIC_LastIdx.end() ? 0 : it->second;
}

// Not const, because a request for a different pattern reads a file and adds to m_Report. Only one
// pattern is held at a time, so switching back and forth between two reads a file at each switch.
std::shared_ptr<const TWavePattenGroup> ToolData::Get_TWavePatten(int idx) {
  if (WavePatten.Idx != idx) {
    // Set before loading, as the loader is given only the table and the source, and the table
    // carries the number of the wanted pattern.
    WavePatten.Idx = idx;
    try {
      m_Report.Merge(LoadTableFile(WavePatten, m_Source));
    } catch (const std::exception& e) {
      engine::Log::Error("[Tables] wave pattern {}: {}", idx, e.what());
      // The read goes straight into the live table, so after an exception it is reset here;
      // LoadOne needs no such step, as it discards its fresh object.
      WavePatten.DataInit();
    }
  }
  return WavePatten.Group;
}

// Keeps its own current number, apart from the wave patterns, so asking for one kind does not make
// the other load again.
std::shared_ptr<const TRewardPattenGroup> ToolData::Get_TRewardPatten(int idx) {
  if (RewardPatten.Idx != idx) {
    RewardPatten.Idx = idx;
    try {
      m_Report.Merge(LoadTableFile(RewardPatten, m_Source));
    } catch (const std::exception& e) {
      engine::Log::Error("[Tables] wave reward pattern {}: {}", idx, e.what());
      RewardPatten.DataInit();
    }
  }
  return RewardPatten.Group;
}

// --- Talk, heroes, upgrades, player levels -----------------------------------------------------------------------------

const TTalkInfoData* ToolData::Get_TTalkData(int no) const { return Find(Talk.DIC_No, no); }
const TUnitInfoData* ToolData::Get_TUnitInfo(int Unit) const { return Find(UnitInfo.DIC_Unit, Unit); }

// Walks the whole hero list and keeps its order; a type without heroes gives an empty list.
std::vector<const TUnitInfoData*> ToolData::Get_TUnitInfos(ESkinType type) const {
  std::vector<const TUnitInfoData*> out;
  for (const TUnitInfoData* u : UnitInfo.AllList)
    if (u->Type == type) out.push_back(u);
  return out;
}

const TUnitStatData* ToolData::Get_TUnitStat(int Unit) const { return Find(UnitStat.DIC_Unit, Unit); }
const TUpgrade_BunkerData* ToolData::Get_TUpgrade_Bunker(int LV) const { return Find(BunkerUP.DIC_LV, LV); }

// Counts the levels below Lv, not Lv itself, unlike Get_Sum_ShieldUpgrade. If level 1 has counts 1
// and 2 and level 2 has 0 and 1, Lv 3 gives 4 and Lv 1 gives 0.
int ToolData::Get_Sum_BunkerOptionCnt(int Lv) const {
  int sum = 0;
  for (int lv = 1; lv < Lv; ++lv)
    if (const TUpgrade_BunkerData* d = Get_TUpgrade_Bunker(lv))
      for (int c : d->Cnt) sum += c;
  return sum;
}

const TUpgrade_EquipData* ToolData::Get_TUpgrade_Equip(EEquipType equip, int LV) const {
  return Find(EquipUP.DIC_Type_LV, equip, LV);
}

// 0 means that no upgrade row exists for this equipment type, so a caller can take it as having no
// levels.
int ToolData::Get_MaxLV_Equip(EEquipType equip) const {
  auto it = EquipUP.DIC_Type_MaxLV.find(equip);
  return it == EquipUP.DIC_Type_MaxLV.end() ? 0 : it->second;
}

const TUpgrade_SkinData* ToolData::Get_TUpgrade_Skin(EGrade grade, int LV) const {
  return Find(SkinUP.DIC_Grade_LV, grade, LV);
}

int ToolData::Get_MaxLV_Skin(EGrade grade) const {
  auto it = SkinUP.DIC_Grade_MaxLV.find(grade);
  return it == SkinUP.DIC_Grade_MaxLV.end() ? 0 : it->second;
}

const TUpgrade_UnitData* ToolData::Get_TUpgrade_Unit(int LV) const { return Find(UnitUP.DIC_LV, LV); }

// A level above the highest gets the highest level's row: with a maximum of 50, level 60 reads row
// 50. There is no lower limit, so a level below the first row gives null.
const TUserLVInfoData* ToolData::Get_TUserLVInfo(int _LV) const {
  return Find(UserLVInfo.DIC_LV, std::min(_LV, Get_UserMaxLV()));
}
