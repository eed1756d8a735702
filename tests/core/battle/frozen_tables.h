#pragma once
// The frozen copy of the shipped tables (frozen_tables/ beside this file): battles that test how
// the game plays, not how hard our data is, run on it so that tuning the data moves nothing.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/battle/battle_bench.h"
#include "core/managers/main_mng.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"

namespace frozen_tables {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Every frozen table by its path ("Datas/EnemyInfo").
inline std::map<std::string, std::string> Texts() {
  std::map<std::string, std::string> texts;
  const std::filesystem::path dir = std::filesystem::path(BUNKER_SOURCE_DIR) / "tests/core/battle/frozen_tables";
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".csv") texts["Datas/" + entry.path().stem().string()] = ReadFile(entry.path());
  return texts;
}

/// Loads the frozen tables into an initialised bench's game in place of the built-in ones; the
/// names of tables that did not load, if any.
inline std::size_t Load(BattleBench& bench) {
  ToolData* td = bench.Main()->GetToolData();
  td->SetSource(MakeTextSource(Texts()));
  return td->LoadDefaultTables(-1).MissingFiles.size();
}

}  // namespace frozen_tables
