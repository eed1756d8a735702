// The deck page's inventory with a few thousand pieces: each run filters the player's items
// for a tab through the page's own rule (held outside the deck, of the tab, through the type
// and hero filters) and sorts them as the page does. Reported per rebuild of the list; the
// scrolling of a list this long is measured by bench_recycling_list.
//   cmake --preset release && cmake --build --preset release -j 2 --target bench_inventory_list
//   BUNKER_RES_DIR=<a build's res> build/release/bench/bench_inventory_list --benchmark_repetitions=3
// The resources are found next to the binary (../res) or in BUNKER_RES_DIR.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "tables/item_tables.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

std::filesystem::path ResDir() {
  if (const char* env = std::getenv("BUNKER_RES_DIR")) return env;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res";
}

/// The shipped tables and a player holding `pieces` equipment pieces (each its own serial) and
/// as many chips, a few of them worn by the deck in use.
struct Inventory {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("bunker_bench_inv_" + std::to_string(::getpid()));
  engine::Assets assets{engine::AssetsConfig{data, ResDir()}};
  Utile_Class_Files files{data.string(), BuildSettings::Builtin(), &assets};
  ToolData td;
  std::unique_ptr<UserInfo> user;
  bool ok = false;

  explicit Inventory(int pieces) {
    engine::Log::SetLevel(engine::LogLevel::Warn);
    td.SetSource(MakeTableSource(files));
    td.SetContext(MakeTableContext(files, EMarketType::Google));
    td.SetLanguage("en");
    ok = td.LoadDefaultTables(-1).IsClean();
    user = std::make_unique<UserInfo>(&td);
    const auto& equips = td.Get_TItemInfos(EItemType::Equip);
    const auto& chips = td.Get_TItemInfos(EItemType::Chip);
    if (equips.empty() || chips.empty()) ok = false;
    if (!ok) return;
    for (int i = 0; i < pieces; ++i) {
      user->AddItem(equips[static_cast<std::size_t>(i) % equips.size()]->Idx, 1, i + 1);
      user->AddItem(chips[static_cast<std::size_t>(i) % chips.size()]->Idx, 1);
    }
    UDeck& deck = user->GetDeckInfo(-1);
    deck.Equip[EEquipType::Shield] = {equips.front()->Idx, 1};
    deck.GetChips(EEquipType::Shield)[0] = chips.front()->Idx;
  }
  ~Inventory() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  /// The page's list rebuild: filter, then sort.
  std::size_t Rebuild(EContentType tab, const std::set<int>& equip, const std::set<int>& unit) const {
    std::vector<UItem*> list;
    const UDeck& deck = user->GetDeckInfo(-1);
    for (const std::unique_ptr<UItem>& item : user->GetMyItems())
      if (item != nullptr && Item_MAIN_Play_Lobby_Deck::IsTabItem(td, *item, deck, tab, equip, unit)) list.push_back(item.get());
    GameValue::ItemSort(td, list, static_cast<int>(tab));
    return list.size();
  }
};

void Run(benchmark::State& state, EContentType tab, std::set<int> equip, std::set<int> unit) {
  const Inventory inv(static_cast<int>(state.range(0)));
  if (!inv.ok) {
    state.SkipWithError("the tables did not load (set BUNKER_RES_DIR to a build's res)");
    return;
  }
  std::size_t listed = 0;
  for (auto _ : state) {
    listed = inv.Rebuild(tab, equip, unit);
    benchmark::DoNotOptimize(listed);
  }
  state.counters["listed"] = static_cast<double>(listed);
  state.counters["held"] = static_cast<double>(inv.user->GetMyItems().size());
}

void BM_Inventory_Equipment_All(benchmark::State& state) { Run(state, EContentType::MyItem_Equip, {-1}, {-1}); }
void BM_Inventory_Equipment_OneType(benchmark::State& state) { Run(state, EContentType::MyItem_Equip, {1}, {-1}); }
void BM_Inventory_Chips_All(benchmark::State& state) { Run(state, EContentType::MyItem_Chip, {-1}, {-1}); }
void BM_Inventory_Chips_OneHero(benchmark::State& state) { Run(state, EContentType::MyItem_Chip, {-1}, {1}); }

/// An anchor measured in the same run: sorting as many plain integers, to read the figures above
/// against the machine's speed at that moment.
void BM_Anchor_SortInts(benchmark::State& state) {
  std::vector<int> base(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < base.size(); ++i) base[i] = static_cast<int>((i * 2654435761u) % 100003u);
  for (auto _ : state) {
    std::vector<int> v = base;
    std::stable_sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}

BENCHMARK(BM_Anchor_SortInts)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inventory_Equipment_All)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inventory_Equipment_OneType)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inventory_Chips_All)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inventory_Chips_OneHero)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
