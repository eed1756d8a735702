/*
 * Gathers the names of the pictures that a content folder refers to. CollectPictureNames walks the
 * JSON templates and then the CSV tables, keeping the strings that IsPictureName accepts, and
 * afterwards adds names composed from table ids, along with fixed ones, without that test.
 * Everything goes into one ordered set, so a name used in many places appears once and the result
 * has a stable order.
 */
#include "tools/bunker_art/art_names.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "tools/bunker_art/art_book.h"

namespace bunker_art {
namespace {

// Recurses through arrays and objects. Iterating an object yields its values, so member keys are
// not tested as names.
void Walk(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    if (IsPictureName(node.get<std::string>())) out.insert(node.get<std::string>());
  } else if (node.is_structured()) {
    for (const auto& child : node) Walk(child, out);
  }
}

std::vector<std::string> Split(std::string_view line, std::string_view seps) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  // Runs one step past the end so the last cell is stored too: "a||b" split on "|" gives "a", ""
  // and "b", and an empty line gives one empty cell.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || seps.find(line[i]) != std::string_view::npos) {
      cells.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return cells;
}

// Cells are cut at every comma, with no handling of quotes. A file that cannot be opened gives no
// rows.
std::vector<std::vector<std::string>> ReadRows(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Without this, the last cell of a line ending in CRLF would carry a stray character and fail
    // the name test.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(Split(line, ","));
  }
  return rows;
}

// Digits only, so header rows and negative ids are passed over by the callers.
bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

bool IsPictureName(const std::string& text) {
  if (text == "Shadow") return true;
  static constexpr std::array<std::string_view, 7> kFolders{"UI/", "Skin/", "Eff/", "Map/", "Object/", "Enemy/", "Imgs/"};
  bool folder = false;
  for (const std::string_view f : kFolders) folder = folder || text.rfind(f, 0) == 0;
  // The folder test comes first and guarantees a non-empty text, which back() needs.
  if (!folder || text.size() > 120 || text.back() == '/') return false;
  // The set holds no dot, space or backslash, so "UI/Icon/Gold" passes while "UI/Icon/Gold.png"
  // does not.
  return text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_/") == std::string::npos &&
         text.find("//") == std::string::npos;
}

std::set<std::string> CollectPictureNames(const std::filesystem::path& content) {
  std::set<std::string> names;
  std::error_code ec;
  // The iterator reports through ec here, so a missing folder means an empty loop and the tables
  // are still read.
  for (std::filesystem::recursive_directory_iterator it(content / "templates", ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      engine::Log::Warn("[Art] {} is not JSON; skipped", it->path().string());
      continue;
    }
    Walk(doc, names);
  }
  for (std::filesystem::directory_iterator it(content / "tables", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".csv") continue;
    // A cell can hold several names joined by "|", so it is split once more and its parts are
    // tested one by one.
    for (const auto& row : ReadRows(it->path()))
      for (const std::string& cell : row)
        for (const std::string& part : Split(cell, "|"))
          if (IsPictureName(part)) names.insert(part);
  }
  // Names the code makes from table rows.
  for (const auto& row : ReadRows(content / "tables" / "EnemyInfo.csv"))
    if (!row.empty() && IsNumber(row[0])) names.insert(fmt::format("UI/Enemy/{}_Enemy", row[0]));
  // Id 7 becomes "UI/LD_Char/Char_07"; row 0 gets no illustration.
  for (const auto& row : ReadRows(content / "tables" / "UnitInfo.csv"))
    if (!row.empty() && IsNumber(row[0]) && row[0] != "0") names.insert(fmt::format("UI/LD_Char/Char_{:02}", std::stoi(row[0])));
  for (const auto& row : ReadRows(content / "tables" / "SkinInfo.csv")) {
    // The size is tested before columns 1 and 5 are read. A Bunker row with "03" in column 5 gives
    // "Object/Bunker/03_Bunker".
    if (row.size() > 5 && (row[1] == "Bunker" || row[1] == "Cannon") && !row[5].empty())
      names.insert(fmt::format("Object/Bunker/{}_{}", row[5], row[1]));
  }
  for (int map = 1; map <= 5; ++map) names.insert(fmt::format("UI/BG/Lobby_BG_{:02}", map));
  for (const char* fixed :
       {"UI/Icon/icon_ADs", "UI/Icon/icon_ADs_Delete", "Object/Bunker/00_Bunker", "Object/Bunker/00_Cannon", "Eff/Particle"})
    names.insert(fixed);
  for (const std::string& part : SkeletonParts()) names.insert("Skeleton/" + part);
  return names;
}

}  // namespace bunker_art
