// The whole-data check: the shipped tables hold no reference that lands on nothing, and each
// kind of dangling reference, put into a copy of them, is named with its table, line and key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bunker_pack/pack_commands.h"
#include "tools/bunker_pack/reference_check.h"

namespace fs = std::filesystem;

namespace {
// Built from a path set at compile time, so the tests find the content whatever folder they are
// run from.
const fs::path kContent = fs::path(BUNKER_SOURCE_DIR) / "content";

// Reads the tables into a map from file name without extension to text. It is returned by value,
// so each case can damage a copy of its own without touching the files or the next case.
std::map<std::string, std::string> ShippedTables() {
  std::map<std::string, std::string> tables;
  for (const auto& entry : fs::directory_iterator(kContent / "tables")) {
    if (entry.path().extension() != ".csv") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    tables[entry.path().stem().string()] = text.str();
  }
  return tables;
}

// Blank lines are not counted, because the line numbers in the reports skip them too: "a", a blank
// line and "b" make 2.
int LineCount(const std::string& text) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line != "\r") ++n;
  return n;
}

// Appends a line to a table and gives its line number.
int Append(std::map<std::string, std::string>& tables, const std::string& table, const std::string& line) {
  // A misspelt table name throws here, where operator[] would quietly add a new table and leave
  // the fault in a place nobody reads.
  std::string& text = tables.at(table);
  // Without this a table that does not end in a line break would have the new line glued to its
  // last one.
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += line + "\r\n";
  return LineCount(text);
}

// The first line of a table with some fields replaced (fields by position; no quoted commas).
std::string FirstLineWith(const std::map<std::string, std::string>& tables, const std::string& table,
                          const std::map<int, std::string>& fields) {
  const std::string& text = tables.at(table);
  // If there is no CR LF, find gives npos and substr takes the whole text, so a table of one
  // unfinished line works too.
  std::string line = text.substr(0, text.find("\r\n"));
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  // getline gives no last cell after a trailing comma: "a,b," splits into a and b. Adding the
  // empty cell keeps the field count of the copied line as it was.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  // A position past the end of the line throws instead of being ignored, so a case cannot pass or
  // fail on an unchanged line.
  for (const auto& [pos, value] : fields) cells.at(static_cast<size_t>(pos)) = value;
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
  return out;
}

// Replaces the line of a text table that holds a key and gives its line number.
int ReplaceText(std::map<std::string, std::string>& tables, const std::string& table, int key, const std::string& text) {
  // Writes the table anew line by line. Blank lines are left out and not numbered, which keeps the
  // result in step with LineCount. Gives 0 if the key is not there, and the last match if it
  // appears twice.
  std::string& all = tables.at(table);
  std::istringstream in(all);
  std::string out;
  int number = 0, found = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++number;
    // The comma belongs to the prefix: with "10000," the line of key 100001 does not match.
    if (line.rfind(std::to_string(key) + ",", 0) == 0) {
      line = std::to_string(key) + "," + text;
      found = number;
    }
    out += line + "\r\n";
  }
  all = out;
  return found;
}

std::string Describe(const std::vector<bunker_pack::DanglingReference>& found) {
  std::ostringstream s;
  bunker_pack::ReportReferences(found, s);
  return s.str();
}

TEST(ReferenceCheck, ShippedTablesAndTemplatesHaveNoDanglingReference) {
  // Works on the unchanged tables, so the cases below can take any fault they see as their own
  // doing.
  const auto found = bunker_pack::CheckReferences(ShippedTables(), (kContent / "templates").string());
  EXPECT_TRUE(found.empty()) << Describe(found);
  // The folder form the maintainer runs (bunker-pack check content/tables) finds the templates
  // beside the tables by itself.
  std::ostringstream report;
  EXPECT_EQ(bunker_pack::CheckFolderReferences(BuildSettings::Builtin(), (kContent / "tables").string(), "", report), 0)
      << report.str();
}

// One fault to plant. The message is only a part of the expected text, while table and line must
// match exactly.
struct DanglingCase {
  const char* name;
  // Puts the fault into the tables; gives the table and line where it must be named.
  std::function<std::pair<std::string, int>(std::map<std::string, std::string>&)> inject;
  const char* message;
};

// Most cases append a copy of a table's first line with a new id and one bad field, so the rest of
// the row stays plausible and the fault has a line number of its own.
TEST(ReferenceCheck, EachKindOfDanglingReferenceIsNamedWithItsTableLineAndKey) {
  const std::vector<DanglingCase> cases = {
      {"split child of a missing kind",
       [](auto& t) { return std::pair{std::string("EnemyOption"), Append(t, "EnemyOption", "7,Split,77")}; },
       "enemy kind (split child) 77 is not in EnemyInfo"},
      {"summon of a missing kind",
       [](auto& t) { return std::pair{std::string("EnemyOption"), Append(t, "EnemyOption", "8,Summon,78")}; },
       "enemy kind (summoned) 78 is not in EnemyInfo"},
      {"enemy option set that is not there",
       [](auto& t) {
         // Field 16 holds the option set. The new id 1099 keeps the copy from repeating an enemy
         // kind that is already there.
         return std::pair{std::string("EnemyInfo"), Append(t, "EnemyInfo", FirstLineWith(t, "EnemyInfo", {{0, "1099"}, {16, "99"}}))};
       },
       "enemy option set 99 is not in EnemyOption"},
      {"stage roster with a missing kind",
       [](auto& t) {
         // Field 16 is the roster, a list split at "|". Only kind 2 is missing, so each entry has
         // to be looked up, not just the first.
         return std::pair{std::string("StageInfo"),
                          Append(t, "StageInfo", FirstLineWith(t, "StageInfo", {{0, "1999"}, {1, "0"}, {16, "1001|2"}}))};
       },
       "enemy kind (roster) 2 is not in EnemyInfo"},
      {"stage with a missing wave pattern",
       [](auto& t) {
         return std::pair{std::string("StageInfo"),
                          Append(t, "StageInfo", FirstLineWith(t, "StageInfo", {{0, "1998"}, {1, "0"}, {15, "777"}}))};
       },
       "wave pattern 777 is not in Stage_Wave_Patten"},
      {"next stage that is not there",
       [](auto& t) {
         // Field 1 is the next stage; the other stage cases set it to 0 so that they do not test
         // this reference as well.
         return std::pair{std::string("StageInfo"),
                          Append(t, "StageInfo", FirstLineWith(t, "StageInfo", {{0, "1997"}, {1, "1996"}}))};
       },
       "next stage 1996 is not in StageInfo"},
      {"wave spawning past the stage's roster",
       [](auto& t) {
         // The fault shows only when tables are joined: the wave asks for place 5, while the stage
         // that uses the pattern has a roster of 2. It is named at the wave's line. The message
         // depends on the shipped roster of stage 1001 and changes with it.
         return std::pair{std::string("Stage_Wave_Patten"), Append(t, "Stage_Wave_Patten", "1001,9,3,5|4|0.0|3.5")};
       },
       "wave 9 spawns roster place 5, but stage 1001 lists 2 enemy kinds"},
      {"card of a missing hero",
       [](auto& t) {
         return std::pair{std::string("CardInfo"), Append(t, "CardInfo", FirstLineWith(t, "CardInfo", {{0, "4201"}, {5, "42"}}))};
       },
       "card hero 42 is not in UnitInfo"},
      {"card text key that is not there",
       [](auto& t) {
         return std::pair{std::string("CardInfo"), Append(t, "CardInfo", FirstLineWith(t, "CardInfo", {{0, "4202"}, {2, "123456"}}))};
       },
       "card name text 123456 is not in String_UI_en"},
      {"hero whose skill card is missing",
       [](auto& t) {
         return std::pair{std::string("UnitInfo"), Append(t, "UnitInfo", FirstLineWith(t, "UnitInfo", {{0, "0"}, {8, "4242"}}))};
       },
       "active skill card 4242 is not in CardInfo"},
      {"package reward of a missing item",
       [](auto& t) { return std::pair{std::string("PackageInfo"), Append(t, "PackageInfo", "999,1,Item,99999,1")}; },
       "package item 99999 is not in ItemInfo"},
      {"prize of a missing package",
       [](auto& t) { return std::pair{std::string("Gacha"), Append(t, "Gacha", "999,Package,555,1,10,0,0,")}; },
       "prize package 555 is not in PackageInfo"},
      {"offer condition of a missing offer",
       [](auto& t) {
         // The id of a condition is itself the reference to an offer, so a new id is all it takes.
         return std::pair{std::string("ShopCondition"), Append(t, "ShopCondition", FirstLineWith(t, "ShopCondition", {{0, "4444"}}))};
       },
       "conditional offer 4444 is not in ShopInfo"},
      {"lock on a stage that is not there",
       [](auto& t) {
         // The condition names a content and a stage within it, 1 and 999, and both have to appear
         // in the message.
         return std::pair{std::string("ActiveCondition_Content"),
                          Append(t, "ActiveCondition_Content", "Patrol,0,UI/Lock/Patrol,92000,3,StageClear,1,999")};
       },
       "condition stage 999 of content 1 is not in StageInfo"},
      {"profile unlocked by a missing item",
       [](auto& t) {
         return std::pair{std::string("ProfileInfo"),
                          Append(t, "ProfileInfo", "9,91006,91506,UI/Profile/Frame_9,Frame,#ffffff,Item,31999,0,1")};
       },
       "condition item 31999 is not in ItemInfo"},
      {"mission leading to a missing mission",
       [](auto& t) {
         return std::pair{std::string("MissionInfo"), Append(t, "MissionInfo", FirstLineWith(t, "MissionInfo", {{0, "199"}, {7, "9999"}}))};
       },
       "next mission 9999 is not in MissionInfo"},
      {"text of one language only",
       [](auto& t) { return std::pair{std::string("String_UI_en"), Append(t, "String_UI_en", "999999,English only")}; },
       "text 999999 is not in String_UI_ko"},
      {"placeholders that differ between languages",
       [](auto& t) {
         // The key is added in Korean as well, so that the text is not simply missing there. The
         // two lines then differ only in their placeholders, 1 against 0, and the fault is named
         // at the English one.
         Append(t, "String_UI_ko", "999998,없음");
         return std::pair{std::string("String_UI_en"), Append(t, "String_UI_en", "999998,{0} left")};
       },
       "text 999998 has 1 placeholders, 0 in String_UI_ko"},
      {"message the game fills with a code but that shows none",
       [](auto& t) {
         // Both languages lose the placeholder, so their counts still agree and only the
         // comparison with what the game fills in can find the fault. The line is replaced in
         // place, since the key already exists.
         ReplaceText(t, "String_Msg_ko", 10000, "네트워크 연결이 끊어졌습니다.");
         return std::pair{std::string("String_Msg_en"), ReplaceText(t, "String_Msg_en", 10000, "The connection was lost.")};
       },
       "text 10000 asks for 0 values; the game fills 1"},
  };
  for (const DanglingCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto tables = ShippedTables();
    // The fault has to be planted before the check below reads the tables, and the same call tells
    // where it should be reported.
    const auto [table, line] = c.inject(tables);
    // Templates are left out, because an invented kind such as 1099 has none and would add
    // findings that the next test deals with.
    const auto found = bunker_pack::CheckReferences(tables, std::nullopt);
    bool named = false;
    // One matching entry is enough. Further findings are allowed, as a planted row can break more
    // than one rule.
    for (const auto& d : found)
      named |= d.Table == table + ".csv" && d.Line == line && d.Message.find(c.message) != std::string::npos;
    EXPECT_TRUE(named) << "expected " << table << ".csv:" << line << ": " << c.message << "\nfound:\n" << Describe(found);
  }
}

// The new kind is a copy of the first enemy with only its id changed, so its other references
// still hold.
TEST(ReferenceCheck, AFigureTheGameLoadsByNumberMustHaveItsTemplate) {
  auto tables = ShippedTables();
  const int line = Append(tables, "EnemyInfo", FirstLineWith(tables, "EnemyInfo", {{0, "1099"}}));
  const auto found = bunker_pack::CheckReferences(tables, (kContent / "templates").string());
  // Exactly one finding is expected, which also shows that the copied row causes no other fault;
  // the check guards the indexing below.
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  EXPECT_EQ(found[0].Table, "EnemyInfo.csv");
  EXPECT_EQ(found[0].Line, line);
  // The template path is made from the id, so a new row in EnemyInfo needs a template file of that
  // name beside it.
  EXPECT_NE(found[0].Message.find("World/Enemy/1099_Enemy"), std::string::npos) << found[0].Message;
}
}  // namespace
