/*
 * Finds references between game tables that lead nowhere: ids, text keys and template files that
 * one table names and another lacks. CheckReferences builds a Checker, which loads the given texts
 * into a ToolData for lookups and indexes the string tables by language, then runs one method per
 * group of tables. Those methods walk a table through Lines, build the record of each line and
 * test its ids with small helpers that end in Missing. Missing takes the table and line from
 * shared members, so these must be set before any helper is called. ReportReferences prints the
 * findings and returns their number.
 */
#include "tools/bunker_pack/reference_check.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "tables/cell_readers.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "user/util/csv_result.h"

namespace fs = std::filesystem;

namespace bunker_pack {
namespace {

// A message-box text the game fills with a fixed number of values, by key. A text with fewer
// placeholders hides what the player is told (a code, a size, a stage), one with more shows a
// bare "{n}".
struct FilledText {
  ToolData::StringTable Table;
  int Key;
  // Must equal PlaceholderCount of the text, which goes by the highest number: a text holding just
  // "{1}" counts as 2.
  int Args;
};
// Entries are table, key and number of values. They have to be kept in step with the calls in the
// game that fill these texts.
constexpr FilledText kFilledTexts[] = {
    {ToolData::StringTable::MsgBox, 3, 1},      // opens after clearing stage {0}
    {ToolData::StringTable::MsgBox, 6, 1},      // opens at level {0}
    {ToolData::StringTable::MsgBox, 9, 1},      // download size
    {ToolData::StringTable::MsgBox, 10, 1},     // download progress
    {ToolData::StringTable::MsgBox, 13, 1},     // language name
    {ToolData::StringTable::MsgBox, 96, 2},     // space to free, space needed
    {ToolData::StringTable::MsgBox, 10000, 1},  // connection lost, with its code
    {ToolData::StringTable::MsgBox, 10001, 1},  // server status
    {ToolData::StringTable::MsgBox, 10002, 1},  // server error code
    {ToolData::StringTable::MsgBox, 10003, 1},  // refused request code
};

// Serves two purposes: with "_" added it is the prefix by which the constructor recognises string
// tables, and it names the table in messages.
const char* TextTableName(ToolData::StringTable table) {
  switch (table) {
    case ToolData::StringTable::UI: return "String_UI";
    case ToolData::StringTable::MsgBox: return "String_Msg";
    case ToolData::StringTable::System: return "String_System";
    default: return "String_?";
  }
}

// Highest placeholder number of a text plus one ("{1} of {0}" gives 2); 0 without placeholders.
int PlaceholderCount(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each brace is tried as a fresh start, so in "{{0}" the second one still counts.
    if (text[i] != '{') continue;
    size_t j = i + 1;
    int n = 0;
    bool digits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      n = n * 10 + (text[j] - '0');
      digits = true;
      ++j;
    }
    // Only digits closed directly by "}" count; "{}", "{x}" and "{0:00}" do not. Taking the
    // maximum makes repeated placeholders count once, so "{0} {0}" gives 1.
    if (digits && j < text.size() && text[j] == '}') count = std::max(count, n + 1);
  }
  return count;
}

// Holds the loaded tables, the string index and the findings of one check. m_Table and m_Line act
// as a cursor saying which line is being looked at. An instance is meant for a single Run, which
// moves the findings out.
class Checker {
public:
  Checker(const std::map<std::string, std::string>& tables, std::optional<std::string> templatesDir)
      : m_Tables(tables), m_Templates(std::move(templatesDir)) {
    std::map<std::string, std::string> byPath;
    // The source is keyed by path, so "ItemInfo" is entered as "Datas/ItemInfo".
    for (const auto& [name, text] : tables) byPath["Datas/" + name] = text;
    // The source is set before the load so that later lookups in m_Data answer from the texts
    // given here.
    m_Data.SetSource(MakeTextSource(byPath));
    m_Data.Init();
    m_Data.LoadDefaultTables(-1);
    for (const auto& [name, text] : tables) {
      for (auto table : {ToolData::StringTable::UI, ToolData::StringTable::MsgBox, ToolData::StringTable::System}) {
        // The trailing underscore separates table from language: "String_UI_EN" gives the UI table
        // and the language "EN".
        const std::string prefix = std::string(TextTableName(table)) + "_";
        if (!name.starts_with(prefix)) continue;
        // Taking the entry before reading any line registers the language even when its file is
        // empty, so Texts still reports the keys it lacks.
        auto& keys = m_Texts[table][name.substr(prefix.size())];
        CSV_Result csv(text);
        for (; csv.IS_Nextdata(); csv.next()) {
          const int key = detail::ParseInt32(csv.Get_Field(csv.GetLine(), 0));
          // emplace keeps the first line when a key occurs twice. GetLine counts from 0, hence the
          // added 1 for reports.
          keys.emplace(key, TextLine{std::string(csv.Get_Field(csv.GetLine(), 1)), csv.GetLine() + 1});
        }
      }
    }
  }

  // The order of the calls is the order of the report; no check relies on the result of another.
  std::vector<DanglingReference> Run() {
    Enemies();
    Stages();
    Cards();
    Items();
    Shop();
    Missions();
    Conditions();
    Skins();
    Dungeons();
    Others();
    Texts();
    return std::move(m_Found);
  }

private:
  struct TextLine {
    // Text as read from the table, together with the line it stands on, so that Texts can point at
    // it without reading the file again.
    std::string Text;
    int Line = 0;
  };

  // Every line of a table handed to `each` with its 1-based number; lines the record cannot
  // read are the line check's business and are passed over here.
  void Lines(const std::string& table, const std::function<void(CSV_Result&, int)>& each) {
    auto it = m_Tables.find(table);
    // A table absent from the folder is skipped without a finding, so checks of its own lines do
    // not run.
    if (it == m_Tables.end()) return;
    // Sets the cursor for Missing; the line number follows inside the loop, before the callback
    // runs.
    m_Table = table;
    CSV_Result csv(it->second);
    for (; csv.IS_Nextdata(); csv.next()) {
      const int line = csv.GetLine() + 1;
      m_Line = line;
      // An exception abandons the rest of that line only. Findings already recorded for it are
      // kept, and the walk goes on with the next line.
      try {
        each(csv, line);
      } catch (const std::exception&) {
      }
    }
  }

  // Stamps the finding with the cursor, so it has to run inside a Lines callback or after m_Table
  // and m_Line were set by hand, as Texts does. The suffix is ".csv" even when the table was read
  // from a stored file.
  void Missing(const std::string& message) { m_Found.push_back({m_Table + ".csv", m_Line, message}); }

  // The caller does the lookup and passes its outcome. A stage listing an unknown enemy 12 gives
  // "enemy kind (roster) 12 is not in EnemyInfo".
  void Need(bool found, const std::string& what, int key, const char* where) {
    if (!found) Missing(fmt::format("{} {} is not in {}", what, key, where));
  }

  // A text key of a record: present in the UI table of every language.
  void Text(int key, const char* what) {
    // Zero and negative keys stand for no text and are not reported.
    if (key <= 0) return;
    // One finding per language that lacks the key, so a key missing from three languages is
    // reported three times. Without any UI string table loaded there is nothing to compare with
    // and nothing is reported.
    for (const auto& [lang, keys] : m_Texts[ToolData::StringTable::UI])
      if (!keys.count(key)) Missing(fmt::format("{} text {} is not in String_UI_{}", what, key, lang));
  }

  void Reward(const RewardInfo& r, const char* what) {
    // The type decides which table Idx points into; types that fall to the default are not looked
    // up anywhere.
    switch (r.Type) {
      case ERewardType::Item: Need(m_Data.Get_TItemInfo(r.Idx) != nullptr, fmt::format("{} item", what), r.Idx, "ItemInfo"); break;
      case ERewardType::Shop: Need(m_Data.GetShopInfo(r.Idx) != nullptr, fmt::format("{} offer", what), r.Idx, "ShopInfo"); break;
      case ERewardType::Gacha:
      // Both types name a draw group, so they share one lookup.
      case ERewardType::Random:
        Need(m_Data.Get_TGachaGroup(r.Idx) != nullptr, fmt::format("{} draw group", what), r.Idx, "Gacha");
        break;
      case ERewardType::Package:
        Need(m_Data.Get_TPackageInfo(r.Idx) != nullptr, fmt::format("{} package", what), r.Idx, "PackageInfo");
        break;
      case ERewardType::Option:
        Need(m_Data.GetItemOptionInfo(r.Idx) != nullptr, fmt::format("{} option set", what), r.Idx, "ItemOptionInfo");
        break;
      default: break;
    }
  }
  void Rewards(const std::vector<RewardInfo>& list, const char* what) {
    for (const RewardInfo& r : list) Reward(r, what);
  }
  void Price(const PriceInfo& p, const char* what) {
    // For an item price, Value is treated as an item index rather than an amount. Other price
    // types and values of zero or less carry no reference.
    if (p.Type == EPriceType::Item && p.Value > 0)
      Need(m_Data.Get_TItemInfo(p.Value) != nullptr, fmt::format("{} item", what), p.Value, "ItemInfo");
  }
  void Hero(int unit, const char* what) {
    // Only negative numbers mean every unit; 0 is looked up like any other hero.
    if (unit < 0) return;  // every unit
    Need(m_Data.Get_TUnitInfo(unit) != nullptr, what, unit, "UnitInfo");
  }
  void Enemy(int kind, const char* what) { Need(m_Data.Get_TEnemyInfo(kind) != nullptr, what, kind, "EnemyInfo"); }
  void Template(const std::string& path, const char* what) {
    // Without a templates folder the figure checks are left out rather than reported as missing.
    if (!m_Templates) return;
    std::error_code ec;
    // The path is relative to the templates folder and has no extension: "World/Enemy/12_Enemy" is
    // looked for as "World/Enemy/12_Enemy.json". The error code form makes an unreadable path
    // count as missing instead of throwing.
    if (!fs::is_regular_file(fs::path(*m_Templates) / (path + ".json"), ec))
      Missing(fmt::format("{} template {} is not in {}", what, path, *m_Templates));
  }
  void Condition(const ActiveCondition& c) {
    const auto& v = c.Value;
    // The place of the id in Value depends on the condition: cards, skins and items use slot 0,
    // rank and level conditions keep the hero in slot 1, and a stage needs both, content in slot 0
    // and stage in slot 1.
    switch (c.Condition) {
      case EConditionType::ActiveCard: Need(m_Data.Get_TCardInfo(v[0]) != nullptr, "condition card", v[0], "CardInfo"); break;
      case EConditionType::Rank:
      case EConditionType::UnitLV: Hero(v[1], "condition hero"); break;
      case EConditionType::StageClear:
        if (m_Data.Get_TStageInfo(static_cast<EContentType>(v[0]), v[1]) == nullptr)
          Missing(fmt::format("condition stage {} of content {} is not in StageInfo", v[1], v[0]));
        break;
      case EConditionType::Skin: Need(m_Data.Get_TSkinInfo(v[0]) != nullptr, "condition skin", v[0], "SkinInfo"); break;
      case EConditionType::Item: Need(m_Data.Get_TItemInfo(v[0]) != nullptr, "condition item", v[0], "ItemInfo"); break;
      default: break;
    }
  }

  void Enemies() {
    Lines("EnemyInfo", [&](CSV_Result& csv, int) {
      TEnemyInfoData e(csv);
      Text(e.Name, "enemy name");
      Text(e.Desc, "enemy description");
      // An enemy may list several option sets, each checked by itself.
      for (int op : e.Options) Need(m_Data.Get_TEnemyOption(op) != nullptr, "enemy option set", op, "EnemyOption");
      Template(fmt::format("World/Enemy/{}_Enemy", e.Idx), "enemy figure");
    });
    Lines("EnemyOption", [&](CSV_Result& csv, int) {
      TEnemyOptionData set(csv);
      for (const OptionInfo& op : set.Options) {
        // For Split and Summon the option value is really an enemy kind. Rounding matters because
        // a value stored slightly under 12 would be cut to 11 by a plain cast. For other option
        // types the number is computed but not used.
        const int kind = static_cast<int>(std::lround(op.Value));
        if (op.Type == EOptionType::Split) Enemy(kind, "enemy kind (split child)");
        if (op.Type == EOptionType::Summon) Enemy(kind, "enemy kind (summoned)");
      }
    });
  }

  // Works in passes whose order matters: the pattern ids are collected first, then StageInfo is
  // checked against them while roster sizes are noted, and finally the wave patterns are read
  // again to test spawn places against those rosters.
  void Stages() {
    // Roster sizes of the stages that use each wave pattern, for the spawn groups' places.
    std::map<int, std::vector<std::pair<int, size_t>>> rosterByPattern;
    // Filled only from lines whose record could be read, so a stage using a pattern with nothing
    // but unreadable lines is reported as well.
    std::set<int> wavePatterns, rewardPatterns;
    Lines("Stage_Wave_Patten", [&](CSV_Result& csv, int) { wavePatterns.insert(TStage_Wave_PattenData(csv).Idx); });
    Lines("Stage_Wave_Reward", [&](CSV_Result& csv, int) {
      TStage_Wave_RewardData w(csv, {});
      rewardPatterns.insert(w.Idx);
      Rewards(w.GetRewards(), "wave reward");
    });
    Lines("StageInfo", [&](CSV_Result& csv, int) {
      TStageInfoData s(csv, EMarketType::Google);
      // Zero marks the end of a chain of stages; any other number has to exist.
      if (s.Next != 0) Need(m_Data.Get_TStageInfo(s.Next) != nullptr, "next stage", s.Next, "StageInfo");
      for (int kind : s.Enemys) Enemy(kind, "enemy kind (roster)");
      // Pattens holds the wave pattern in slot 0 and the reward pattern in slot 1, each referring
      // to its own table.
      Need(wavePatterns.count(s.Pattens[0]) > 0, "wave pattern", s.Pattens[0], "Stage_Wave_Patten");
      Need(rewardPatterns.count(s.Pattens[1]) > 0, "wave reward pattern", s.Pattens[1], "Stage_Wave_Reward");
      for (const auto& chest : s.Rewards) Rewards(chest.Rewards, "clear chest");
      Rewards(s.SkipRewards, "skip reward");
      Text(s.Name, "stage name");
      Text(s.Desc, "stage description");
      // Several stages can share one wave pattern, so every stage is stored with the length of its
      // own enemy list.
      rosterByPattern[s.Pattens[0]].emplace_back(s.Idx, s.Enemys.size());
    });
    Lines("Stage_Wave_Patten", [&](CSV_Result& csv, int) {
      TStage_Wave_PattenData w(csv);
      // Pos is a zero-based place in the roster: with 3 enemy kinds, 0 to 2 are valid and 3 is
      // reported, once for each stage whose roster is too short. A pattern no stage uses gets an
      // empty list and causes no finding.
      for (const auto& group : w.Create)
        for (const auto& [stage, roster] : rosterByPattern[w.Idx])
          if (group.Pos < 0 || static_cast<size_t>(group.Pos) >= roster)
            Missing(fmt::format("wave {} spawns roster place {}, but stage {} lists {} enemy kinds", w.Wave, group.Pos,
                                stage, roster));
    });
  }

  void Cards() {
    Lines("CardInfo", [&](CSV_Result& csv, int) {
      TCardInfoData c(csv);
      Hero(c.Unit, "card hero");
      // Options can be aimed at a hero other than the card's own, so each is checked separately;
      // negative numbers pass as every unit.
      for (const OptionInfo& op : c.Options) Hero(op.Unit, "card option hero");
      Text(c.Name, "card name");
      Text(c.Desc, "card description");
    });
    Lines("UnitInfo", [&](CSV_Result& csv, int) {
      TUnitInfoData u(csv);
      // Zero or less means the hero has no such card, here and for the active skill below.
      if (u.ActiveCard > 0) Need(m_Data.Get_TCardInfo(u.ActiveCard) != nullptr, "hero card", u.ActiveCard, "CardInfo");
      if (u.ActiveSkill.Card > 0)
        Need(m_Data.Get_TCardInfo(u.ActiveSkill.Card) != nullptr, "active skill card", u.ActiveSkill.Card, "CardInfo");
      Text(u.Name, "hero name");
      Text(u.Desc, "hero description");
      // Only rows of the Unit type with a positive number are expected to have a figure template;
      // other rows are left alone.
      if (u.Type == ESkinType::Unit && u.Unit > 0) Template(u.GetSkeletonPath(), "hero figure");
    });
    // Only the hero id in column 0 matters here, so no record is built.
    Lines("UnitStat", [&](CSV_Result& csv, int) { Hero(csv.Get_Int32(0), "stat sheet hero"); });
    Lines("BuffInfo", [&](CSV_Result& csv, int) {
      TBuffInfoData b(csv);
      Text(b.Name, "buff name");
    });
    Lines("BuffOptionInfo", [&](CSV_Result& csv, int) {
      TBuffOptionInfoData b(csv);
      // Options is a list of lists, one per grade, so a hero missing from several grades is
      // reported for each.
      for (const auto& grade : b.Options)
        for (const OptionInfo& op : grade) Hero(op.Unit, "buff option hero");
      Text(b.Name, "buff option name");
    });
  }

  void Items() {
    Lines("ItemInfo", [&](CSV_Result& csv, int) {
      TItemInfoData i(csv);
      Text(i.Name, "item name");
      Text(i.Desc, "item description");
      // The change is optional, and the test also guards the dereference. It is checked like any
      // reward, by its type.
      if (i.Change) Reward(*i.Change, "change");
      // For chips, slot 1 of Value names an option set. The lookup returns a collection, so an
      // empty one is what counts as missing.
      if (i.Type == EItemType::Chip)
        Need(!m_Data.GetItemOptions(i.Value[1]).empty(), "chip option set", i.Value[1], "ItemOptionInfo");
    });
    Lines("ItemOptionInfo", [&](CSV_Result& csv, int) {
      TItemOptionInfoData o(csv);
      Text(o.Desc, "option text");
    });
  }

  void Shop() {
    Lines("ShopInfo", [&](CSV_Result& csv, int) {
      TShopInfoData s(csv, EMarketType::All);
      // Offers can be chained; zero or less means there is no following offer.
      if (s.m_NextIdx > 0) Need(m_Data.GetShopInfo(s.m_NextIdx) != nullptr, "next offer", s.m_NextIdx, "ShopInfo");
      Price(s.m_Price, "price");
      Reward(s.Reward, "offer");
      Text(s.m_Name, "offer name");
      Text(s.m_Desc, "offer description");
    });
    Lines("ShopCondition", [&](CSV_Result& csv, int) {
      TShopConditionData c(csv);
      // The offer itself must exist, whereas the two indices after it are optional and are checked
      // only above zero.
      Need(m_Data.GetShopInfo(c.m_ShopIdx) != nullptr, "conditional offer", c.m_ShopIdx, "ShopInfo");
      if (c.m_LvIgnoreIdx > 0) Need(m_Data.GetShopInfo(c.m_LvIgnoreIdx) != nullptr, "lifting offer", c.m_LvIgnoreIdx, "ShopInfo");
      if (c.m_ResetIdx > 0) Need(m_Data.GetShopInfo(c.m_ResetIdx) != nullptr, "reset offer", c.m_ResetIdx, "ShopInfo");
    });
    Lines("PackageInfo", [&](CSV_Result& csv, int) { Reward(TPackageInfoData(csv).Reward, "package"); });
    Lines("Gacha", [&](CSV_Result& csv, int) {
      TGachaData g(csv);
      // A prize is a reward of its own and may point to another draw group, which Reward looks up
      // in turn without following it further.
      Reward(g.m_Info, "prize");
      Text(g.m_Name, "prize name");
    });
  }

  void Missions() {
    Lines("MissionInfo", [&](CSV_Result& csv, int) {
      TMissionInfoData m(csv);
      if (m.m_Next > 0) Need(m_Data.Get_TMissionInfo(m.m_Next) != nullptr, "next mission", m.m_Next, "MissionInfo");
      // The stage sits in slot 1 of the values and is looked up by index alone, unlike in
      // Condition, where the content is passed as well.
      if (m.m_Type == EMissionType::StageClear)
        Need(m_Data.Get_TStageInfo(m.m_Values[1]) != nullptr, "mission stage", m.m_Values[1], "StageInfo");
      Rewards(m.Rewards, "mission");
      Text(m.m_Name, "mission name");
      Text(m.m_Desc, "mission description");
      // The description is filled with the progress and the target, nothing more.
      for (const auto& [lang, keys] : m_Texts[ToolData::StringTable::UI]) {
        // A description that is absent here was already reported by Text, so it is skipped.
        auto it = keys.find(m.m_Desc);
        // Fewer than two placeholders are fine: "{0}/{1}" counts as 2 and passes, while a text
        // with "{2}" counts as 3 and is reported.
        if (it != keys.end() && PlaceholderCount(it->second.Text) > 2)
          Missing(fmt::format("mission description {} in String_UI_{} asks for {} values; the game fills 2", m.m_Desc,
                              lang, PlaceholderCount(it->second.Text)));
      }
    });
    Lines("UserLVInfo", [&](CSV_Result& csv, int) { Rewards(TUserLVInfoData(csv).Reward, "level"); });
  }

  void Conditions() {
    // Both files share one record layout, so a single callback serves them and m_Table tells them
    // apart in the report.
    for (const char* file : {"ActiveCondition_Card", "ActiveCondition_Content"}) {
      Lines(file, [&](CSV_Result& csv, int) {
        TActiveConditionData c(csv);
        // The locked content is looked up only when it is a card; the condition that unlocks it is
        // checked in either case.
        if (c.Content.Content == EContentType::Card)
          Need(m_Data.Get_TCardInfo(c.Content.Value) != nullptr, "locked card", c.Content.Value, "CardInfo");
        Condition(c.Condition);
        Text(c.Name, "lock name");
      });
    }
    Lines("ProfileInfo", [&](CSV_Result& csv, int) {
      TProfileInfoData p(csv);
      Condition(p.Condition);
      Text(p.Name, "profile name");
      Text(p.ErrorMsg, "profile lock message");
    });
  }

  void Skins() {
    Lines("SkinInfo", [&](CSV_Result& csv, int) {
      TSkinInfoData k(csv);
      // Group is a hero number only for skins of the Unit type, so other types are not looked up
      // in UnitInfo.
      if (k.Type == ESkinType::Unit) Hero(k.Group, "skin hero");
      // The three lists all name sets in ItemOptionInfo. Looping over their addresses avoids
      // copying them.
      for (const auto* list : {&k.Unit_Options, &k.Options, &k.Set_Options})
        for (int op : *list) Need(m_Data.GetItemOptionInfo(op) != nullptr, "skin option set", op, "ItemOptionInfo");
      if (k.UpgradeItem > 0) Need(m_Data.Get_TItemInfo(k.UpgradeItem) != nullptr, "skin piece", k.UpgradeItem, "ItemInfo");
      Text(k.Name, "skin name");
      Text(k.Desc, "skin description");
    });
    Lines("ShieldSkill", [&](CSV_Result& csv, int) {
      TShieldSkillData k(csv);
      Text(k.Name, "shield skill name");
      Text(k.Desc, "shield skill description");
    });
    Lines("ShieldUpgrade", [&](CSV_Result& csv, int) {
      TShieldUpgradeData u(csv);
      Price(u.Price, "shield level price");
    });
    Lines("Upgrade_Bunker", [&](CSV_Result& csv, int) {
      // Price is a data member, so binding the loop to it keeps the temporary record alive until
      // the loop ends. A getter returning a reference would not do so before C++23.
      for (const PriceInfo& p : TUpgrade_BunkerData(csv).Price) Price(p, "bunker level price");
    });
    Lines("Upgrade_Equip", [&](CSV_Result& csv, int) {
      for (const PriceInfo& p : TUpgrade_EquipData(csv).Price) Price(p, "equipment level price");
    });
  }

  void Dungeons() {
    Lines("DungeonInfo", [&](CSV_Result& csv, int) {
      TDungeonInfoData d(csv);
      // Themes and levels both count from 1 up to and including their limits, so 3 themes of 10
      // levels need 30 stages.
      for (int t = 1; t <= d.ThemeCnt; ++t)
        for (int l = 1; l <= d.LevelCnt; ++l)
          Need(m_Data.Get_TStageInfo(d.GetStageIdx(t, l)) != nullptr, "dungeon stage", d.GetStageIdx(t, l), "StageInfo");
    });
    Lines("DungeonReward", [&](CSV_Result& csv, int) {
      TDungeonRewardData d(csv);
      // The index of a reward row is itself a stage index, which is why it is looked up in
      // StageInfo.
      Need(m_Data.Get_TStageInfo(d.Idx) != nullptr, "dungeon reward stage", d.Idx, "StageInfo");
      // Rewards come as several lists, and each one is checked in full.
      for (const auto& list : d.Rewards) Rewards(list, "dungeon");
    });
    Lines("DungeonTierReward", [&](CSV_Result& csv, int) { Rewards(TDungeonTierRewardData(csv).Reward, "tier"); });
  }

  void Others() {
    Lines("TalkInfo", [&](CSV_Result& csv, int) {
      TTalkInfoData t(csv);
      Text(t.Name, "speaker");
      Text(t.Talk, "talk");
      Text(t.StoryTitle, "story title");
    });
  }

  // Every text key in every language, with the same placeholders in each; the texts the game
  // fills with a fixed number of values ask for exactly that many.
  void Texts() {
    for (const auto& [table, langs] : m_Texts) {
      for (const auto& [lang, keys] : langs) {
        // The string tables are read from the index rather than through Lines, so this method
        // moves the cursor itself.
        m_Table = fmt::format("{}_{}", TextTableName(table), lang);
        // Compares each language with all the others in both directions, so a key is found missing
        // whichever side lacks it. With a single language there is nothing to compare.
        for (const auto& [otherLang, otherKeys] : langs) {
          if (otherLang == lang) continue;
          for (const auto& [key, line] : keys) {
            m_Line = line.Line;
            auto it = otherKeys.find(key);
            if (it == otherKeys.end()) {
              Missing(fmt::format("text {} is not in {}_{}", key, TextTableName(table), otherLang));
            } else if (lang < otherLang && PlaceholderCount(line.Text) != PlaceholderCount(it->second.Text)) {
              // The order test on the names limits this to one report per pair of languages: for
              // "EN" and "KO" a mismatch appears under EN only. A missing key needs no such limit,
              // since just the side that has the key reports it.
              Missing(fmt::format("text {} has {} placeholders, {} in {}_{}", key, PlaceholderCount(line.Text),
                                  PlaceholderCount(it->second.Text), TextTableName(table), otherLang));
            }
          }
        }
        for (const FilledText& f : kFilledTexts) {
          if (f.Table != table) continue;
          auto it = keys.find(f.Key);
          if (it == keys.end()) {
            // There is no line to point at when the text is absent, so 0 is reported in place of a
            // line number.
            m_Line = 0;
            Missing(fmt::format("text {} (filled with {} values by the game) is missing", f.Key, f.Args));
          } else if (PlaceholderCount(it->second.Text) != f.Args) {
            // The cursor still stands on the last key compared above, so it is moved to the line
            // of this text first.
            m_Line = it->second.Line;
            Missing(fmt::format("text {} asks for {} values; the game fills {}", f.Key, PlaceholderCount(it->second.Text),
                                f.Args));
          }
        }
      }
    }
  }

  // A reference, not a copy: the caller's map has to outlive the Checker.
  const std::map<std::string, std::string>& m_Tables;
  // No value means templates are not checked at all.
  std::optional<std::string> m_Templates;
  ToolData m_Data;
  // Text table -> language -> key -> text and line.
  std::map<ToolData::StringTable, std::map<std::string, std::map<int, TextLine>>> m_Texts;
  // Together with m_Line this is the position that Missing writes into a finding.
  std::string m_Table;
  int m_Line = 0;
  std::vector<DanglingReference> m_Found;
};

}  // namespace

std::vector<DanglingReference> CheckReferences(const std::map<std::string, std::string>& tables,
                                               const std::optional<std::string>& templatesDir) {
  // The Checker lives only for this expression, so its reference to `tables` cannot outlast the
  // argument.
  return Checker(tables, templatesDir).Run();
}

// Prints lines such as "StageInfo.csv:12: next stage 99 is not in StageInfo". The returned count
// is what CheckFolderReferences hands on as its number of problems.
int ReportReferences(const std::vector<DanglingReference>& found, std::ostream& report) {
  for (const DanglingReference& d : found) report << d.Table << ":" << d.Line << ": " << d.Message << "\n";
  return static_cast<int>(found.size());
}

}  // namespace bunker_pack
