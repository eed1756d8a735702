#include "core/battle/balance_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "core/battle/battle_bench.h"
#include "core/managers/main_mng.h"
#include "engine/crypto/sha256.h"
#include "tables/enemy_tables.h"
#include "tables/item_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tables/upgrade_tables.h"

namespace {

constexpr int kDeckSize = 5;
constexpr int kItemExp = 1;
constexpr const char* kFingerprintLabel = "Data fingerprint: ";

const std::vector<const TStageInfoData*>& StagesOf(const ToolData& td, EContentType content) {
  static const std::vector<const TStageInfoData*> kNone;
  const std::vector<const TStageInfoData*>* stages = td.Get_TStageInfos(content);
  return stages != nullptr ? *stages : kNone;
}

void Hold(std::map<int, int64_t>& items, const std::vector<RewardInfo>& rewards) {
  for (const RewardInfo& r : rewards)
    if (r.Type == ERewardType::Item) items[r.Idx] += r.Cnt;
}

/// Everything a first clear with every chest gives: the three chests and each wave's rewards.
void HoldClear(ToolData& td, const TStageInfoData& stage, std::map<int, int64_t>& items) {
  for (const TStageInfoData::ClearReward& chest : stage.Rewards) Hold(items, chest.Rewards);
  if (std::shared_ptr<const TRewardPattenGroup> waves = td.Get_TRewardPatten(stage.Pattens[1]))
    for (const TStage_Wave_RewardData* wave : waves->Get_StageWaves())
      if (wave != nullptr) Hold(items, wave->GetRewards());
}

BalanceCell Sum(const std::vector<BattleOutcome>& outcomes) {
  BalanceCell cell;
  for (const BattleOutcome& o : outcomes) {
    if (cell.plays == 0) cell.minLevelUps = cell.maxLevelUps = o.levelUps;
    ++cell.plays;
    cell.wins += o.win ? 1 : 0;
    cell.stars += o.stars;
    cell.bunker += o.bunker;
    cell.time += o.time;
    cell.kills += o.kills[0] + o.kills[1] + o.kills[2];
    cell.levelUps += o.levelUps;
    cell.minLevelUps = std::min(cell.minLevelUps, o.levelUps);
    cell.maxLevelUps = std::max(cell.maxLevelUps, o.levelUps);
  }
  return cell;
}

std::string StageLabel(EContentType content, int stageNo) {
  return fmt::format("{}{}", content == EContentType::Stage_Elite ? "E" : "N", stageNo);
}

}  // namespace

std::string BalanceDeck::Text() const {
  std::string out;
  for (const auto& [hero, lv] : heroes) out += fmt::format("{}{}:{}", out.empty() ? "" : ",", hero, lv);
  return out;
}

std::vector<int> StartingHeroes(const ToolData& td) {
  std::vector<int> heroes;
  for (const TUnitInfoData* unit : td.Get_TUnitInfos(ESkinType::Unit))
    if (unit != nullptr && unit->Unit > 0 && unit->OpenLV <= 1) heroes.push_back(unit->Unit);
  std::sort(heroes.begin(), heroes.end());
  return heroes;
}

BalanceDeck DeckForStage(ToolData& td, EContentType content, int stageNo) {
  // The clears before the stage, in the order a player makes them.
  const int lastNormal = content == EContentType::Stage_Elite ? stageNo : stageNo - 1;
  std::vector<const TStageInfoData*> clears;
  for (const TStageInfoData* stage : StagesOf(td, EContentType::Stage_Normal))
    if (stage != nullptr && stage->StageNo <= lastNormal) clears.push_back(stage);
  if (content == EContentType::Stage_Elite)
    for (const TStageInfoData* stage : StagesOf(td, EContentType::Stage_Elite))
      if (stage != nullptr && stage->StageNo < stageNo) clears.push_back(stage);

  std::map<int, int64_t> items;
  std::map<int, int> levels;  // every owned hero keeps its level, in the deck or not
  BalanceDeck deck;
  int64_t exp = 0;
  auto settle = [&] {
    exp += std::exchange(items[kItemExp], 0);
    while (deck.playerLV < td.Get_UserMaxLV()) {
      const TUserLVInfoData* lv = td.Get_TUserLVInfo(deck.playerLV);
      if (lv == nullptr || lv->Exp <= 0 || exp < lv->Exp) break;
      exp -= lv->Exp;
      ++deck.playerLV;
    }
    // The heroes open at that level; the five opened last make the deck.
    std::vector<const TUnitInfoData*> open;
    for (const TUnitInfoData* unit : td.Get_TUnitInfos(ESkinType::Unit))
      if (unit != nullptr && unit->Unit > 0 && unit->OpenLV <= deck.playerLV) open.push_back(unit);
    std::stable_sort(open.begin(), open.end(), [](const TUnitInfoData* a, const TUnitInfoData* b) {
      return a->OpenLV != b->OpenLV ? a->OpenLV > b->OpenLV : a->Unit > b->Unit;
    });
    deck.heroes.clear();
    for (std::size_t i = 0; i < open.size() && i < static_cast<std::size_t>(kDeckSize); ++i) {
      const int hero = open[i]->Unit;
      deck.heroes[hero] = levels.emplace(hero, 1).first->second;
    }
    // Level-ups, the lowest hero of the deck first, while one can be paid.
    for (bool raised = true; raised;) {
      raised = false;
      std::vector<std::pair<int, int>> order(deck.heroes.begin(), deck.heroes.end());
      std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
      for (const auto& [hero, lv] : order) {
        if (lv >= td.Get_MaxLV_Unit()) continue;
        const TUpgrade_UnitData* next = td.Get_TUpgrade_Unit(lv);
        if (next == nullptr) continue;
        const std::vector<PriceInfo> prices = next->GetPrices(td, hero);
        const bool paid = std::all_of(prices.begin(), prices.end(), [&](const PriceInfo& p) { return items[p.Value] >= p.Cnt; });
        if (!paid) continue;
        for (const PriceInfo& p : prices) items[p.Value] -= p.Cnt;
        levels[hero] = ++deck.heroes[hero];
        raised = true;
        break;
      }
    }
  };
  settle();
  for (const TStageInfoData* stage : clears) {
    HoldClear(td, *stage, items);
    settle();
  }
  return deck;
}

namespace {

/// One battle on a bench of its own; false (with `error`) when it could not be played.
bool PlayOne(const BalanceOptions& options, const BalanceRow& row, const BalanceDeck& deck, std::uint64_t seed, int run,
             BattleOutcome& out, std::string& error) {
  BattleBenchOptions bench;
  bench.resourceDir = options.resourceDir;
  bench.dataDir = (options.scratch / fmt::format("{}-{}-{}", StageLabel(row.content, row.stageNo), seed, run)).string();
  bench.stage = row.stageIdx;
  bench.seed = seed;
  bench.pick = EBenchPick::Random;
  BattleBench battle(bench);
  if (!battle.Init()) {
    error = battle.Error();
    return false;
  }
  BattleSetupInput player;
  player.UserNo = 1;
  player.LV = deck.playerLV;
  player.BunkerLV = 1;
  for (const auto& [hero, lv] : deck.heroes) player.Units[hero] = BattleSetupInput::Unit{hero, lv, 0, 0};
  if (!battle.SetUp(player) || !battle.Enter() || !battle.RunToEnd(4000000)) {
    error = fmt::format("{} seed {}: {}", StageLabel(row.content, row.stageNo), seed,
                        battle.Error().empty() ? "did not finish" : battle.Error());
    return false;
  }
  out = battle.Outcome();
  return true;
}

}  // namespace

std::vector<BalanceRow> PlayBalance(const BalanceOptions& options, std::string& error) {
  error.clear();
  std::vector<BalanceRow> rows;
  BalanceDeck starting;
  // Everything the table needs of the tables is read first, on a bench of its own: a bench owns
  // the game's managers, so the next one replaces them and nothing read here may be held across.
  {
    BattleBenchOptions probeOptions;
    probeOptions.resourceDir = options.resourceDir;
    probeOptions.dataDir = (options.scratch / "tables").string();
    BattleBench probe(probeOptions);
    if (!probe.Init()) {
      error = probe.Error();
      return rows;
    }
    ToolData& td = *probe.Main()->GetToolData();
    std::vector<std::pair<EContentType, int>> wanted = options.stages;
    if (wanted.empty())
      for (EContentType content : {EContentType::Stage_Normal, EContentType::Stage_Elite})
        for (const TStageInfoData* stage : StagesOf(td, content))
          if (stage != nullptr) wanted.emplace_back(content, stage->StageNo);
    for (const auto& [content, stageNo] : wanted) {
      const TStageInfoData* stage = nullptr;
      for (const TStageInfoData* s : StagesOf(td, content))
        if (s != nullptr && s->StageNo == stageNo) stage = s;
      if (stage == nullptr) {
        error = fmt::format("{} is not in the stage table", StageLabel(content, stageNo));
        return {};
      }
      BalanceRow row;
      row.content = content;
      row.stageNo = stageNo;
      row.stageIdx = stage->Idx;
      for (int enemy : stage->Enemys)
        if (const TEnemyInfoData* e = td.Get_TEnemyInfo(enemy)) {
          row.boss = row.boss || e->Grade == EEnemyGrade::Boss;
          row.elites += e->Grade == EEnemyGrade::Elite ? 1 : 0;
        }
      row.deck = DeckForStage(td, content, stageNo);
      rows.push_back(row);
    }
    for (int hero : StartingHeroes(td)) starting.heroes[hero] = 1;
    BalanceDeck raised = starting;
    for (auto& [hero, lv] : raised.heroes) lv = std::min(lv + options.raise, td.Get_MaxLV_Unit());
    for (BalanceRow& row : rows) row.raisedDeck = raised;
  }
  for (BalanceRow& row : rows) {
    const BalanceDeck* decks[3] = {&row.deck, &starting, &row.raisedDeck};
    BalanceCell* cells[3] = {&row.owned, &row.starting, &row.raised};
    for (int d = 0; d < 3; ++d) {
      std::vector<BattleOutcome> outcomes;
      for (std::uint64_t seed : options.seeds) {
        BattleOutcome outcome;
        if (!PlayOne(options, row, *decks[d], seed, d, outcome, error)) return {};
        outcomes.push_back(outcome);
      }
      *cells[d] = Sum(outcomes);
    }
  }
  return rows;
}

std::string TablesFingerprint(const std::filesystem::path& tablesDir) {
  // The tables a stage's battles and the owned deck are made from; shop, event and text tables
  // change nothing in the table.
  static constexpr const char* kBattleTables[] = {
      "ActiveCondition_Card", "BuffInfo", "CardInfo", "ElementChart", "EnemyInfo", "EnemyOption",
      "StageInfo", "Stage_Wave_Patten", "Stage_Wave_Reward", "UnitInfo", "UnitStat", "Upgrade_Bunker",
      "Upgrade_Unit", "UserLVInfo"};
  std::vector<std::filesystem::path> files;
  for (const char* name : kBattleTables) {
    const std::filesystem::path file = tablesDir / (std::string(name) + ".csv");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) files.push_back(file);
  }
  if (files.empty()) return {};
  std::sort(files.begin(), files.end());
  // Each file's name and bytes in name order, hashed once.
  std::string all;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    all += file.filename().string();
    all += '\0';
    all += std::to_string(bytes.size());
    all += '\0';
    all += bytes;
  }
  const engine::crypto::Sha256::Digest digest = engine::crypto::Sha256::Hash(std::string_view(all));
  std::string hex;
  for (std::uint8_t byte : digest) hex += fmt::format("{:02x}", byte);
  return hex;
}

namespace {

std::string Wins(const BalanceCell& c) { return fmt::format("{}/{}", c.wins, c.plays); }
double Avg(double sum, int n) { return n > 0 ? sum / n : 0.0; }

}  // namespace

namespace {

constexpr int kGroup = 5;            // normal stages are judged five at a time
constexpr double kLastGroupShare = 0.5;
constexpr double kFewestLevelUps = 2.0;
constexpr double kMostLevelUps = 8.0;

double Share(const BalanceCell& c) { return c.plays > 0 ? static_cast<double>(c.wins) / c.plays : 0.0; }

/// Harder: the starting deck wins a smaller share; as often: the owned deck takes fewer stars.
bool Harder(const BalanceRow& a, const BalanceRow& b) {
  if (a.starting.wins * b.starting.plays != b.starting.wins * a.starting.plays)
    return Share(a.starting) < Share(b.starting);
  return Avg(a.owned.stars, a.owned.plays) < Avg(b.owned.stars, b.owned.plays);
}

const BalanceRow* FindRow(const std::vector<BalanceRow>& rows, EContentType content, int stageNo) {
  for (const BalanceRow& r : rows)
    if (r.content == content && r.stageNo == stageNo) return &r;
  return nullptr;
}

}  // namespace

std::vector<std::string> BalanceGoalsMissed(const std::vector<BalanceRow>& rows) {
  std::vector<std::string> missed;
  const BalanceRow* first = FindRow(rows, EContentType::Stage_Normal, 1);
  if (first == nullptr || first->starting.plays == 0 || first->starting.wins != first->starting.plays)
    missed.push_back("the starting deck does not win N1 on every seed");

  // Normal stages five at a time (only whole groups): the starting deck's share never rises.
  double before = -1.0;
  int lastGroup = -1;
  for (int g = 0;; ++g) {
    BalanceCell sum;
    bool whole = true;
    for (int no = g * kGroup + 1; no <= (g + 1) * kGroup; ++no) {
      const BalanceRow* r = FindRow(rows, EContentType::Stage_Normal, no);
      if (r == nullptr) {
        whole = false;
        break;
      }
      sum.wins += r->starting.wins;
      sum.plays += r->starting.plays;
    }
    if (!whole || sum.plays == 0) break;
    const double share = Share(sum);
    if (before >= 0.0 && share > before)
      missed.push_back(fmt::format("the starting deck wins {:.2f} of N{}-N{}, more than {:.2f} of the five before", share,
                                   g * kGroup + 1, (g + 1) * kGroup, before));
    before = share;
    lastGroup = g;
  }
  if (lastGroup < 0)
    missed.push_back("no five normal stages in a row to judge");
  else if (before >= kLastGroupShare)
    missed.push_back(fmt::format("the starting deck wins {:.2f} of the last five normal stages (N{}-N{}), not under {:.2f}",
                                 before, lastGroup * kGroup + 1, (lastGroup + 1) * kGroup, kLastGroupShare));

  const bool raisedWinsALostStage = std::any_of(rows.begin(), rows.end(), [](const BalanceRow& r) {
    return r.starting.plays > 0 && r.starting.wins == 0 && r.raised.wins > 0;
  });
  if (!raisedWinsALostStage)
    missed.push_back("the raised deck wins no stage that the starting deck loses on every seed");

  for (const BalanceRow& r : rows) {
    if (!r.boss) continue;
    // A normal boss stage against the normal stages on either side; an elite stage against the
    // normal stage of its number, which opens it.
    std::vector<const BalanceRow*> around;
    if (r.content == EContentType::Stage_Normal) {
      around = {FindRow(rows, r.content, r.stageNo - 1), FindRow(rows, r.content, r.stageNo + 1)};
    } else {
      around = {FindRow(rows, EContentType::Stage_Normal, r.stageNo)};
    }
    for (const BalanceRow* other : around)
      if (other != nullptr && !Harder(r, *other))
        missed.push_back(fmt::format("boss stage {} is not harder than {}", StageLabel(r.content, r.stageNo),
                                     StageLabel(other->content, other->stageNo)));
  }

  for (const BalanceRow& r : rows) {
    const double levelUps = Avg(r.owned.levelUps, r.owned.plays);
    if (r.owned.plays > 0 && (levelUps < kFewestLevelUps || levelUps > kMostLevelUps))
      missed.push_back(fmt::format("{}: {:.1f} level-ups a battle, not between {:.0f} and {:.0f}",
                                   StageLabel(r.content, r.stageNo), levelUps, kFewestLevelUps, kMostLevelUps));
  }
  return missed;
}

std::string BalanceMarkdown(const std::vector<BalanceRow>& rows, const std::string& fingerprint, std::size_t seeds) {
  std::ostringstream out;
  out << "# Balance table\n\n"
      << "Made by `bunker balance` (the game's own battles on the headless battle bench, cards picked at\n"
      << "random by the seed); do not edit by hand: run `bunker balance --tables content/tables --out\n"
      << "content/tables/BALANCE.md` after changing the data. A slow test holds this table to the data.\n\n"
      << "How a stage is played: " << seeds << " seeds each, and three decks.\n\n"
      << "- **owned**: the deck a player owns on reaching the stage. Every normal stage before it (for an elite\n"
      << "  stage: the normal stages up to its number, then the elite stages before it) was cleared once, in\n"
      << "  order, with all three chests. After each clear its chest and wave rewards are held, experience\n"
      << "  raises the player level, the heroes open at that level are owned and the five opened last make\n"
      << "  the deck, and coins and each hero's manuals raise the lowest hero of the deck first, one level at\n"
      << "  a time, while a level-up can be paid (a hero keeps its levels out of the deck). The bunker stays at\n"
      << "  level 1 without equipment.\n"
      << "- **start**: the starting heroes (open at player level 1) at level 1.\n"
      << "- **start+5**: the starting heroes five levels higher.\n\n"
      << "Columns: wins over plays; then for the owned deck the average stars, bunker health left, play time\n"
      << "in battle seconds, kills, and the level-ups (least-most, average).\n\n"
      << kFingerprintLabel << fingerprint << "\n\n"
      << "| stage | kind | owned deck (player level; hero:level) | owned | stars | bunker | time | kills | level-ups | start | start+5 |\n"
      << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const BalanceRow& r : rows) {
    const BalanceCell& c = r.owned;
    const std::string kind = r.boss ? "boss" : r.elites > 0 ? fmt::format("{} elite", r.elites) : "normal";
    out << fmt::format("| {} | {} | {}; {} | {} | {:.1f} | {:.2f} | {:.0f} | {:.0f} | {}-{} ({:.1f}) | {} | {} |\n",
                       StageLabel(r.content, r.stageNo), kind, r.deck.playerLV, r.deck.Text(), Wins(c),
                       Avg(c.stars, c.plays), Avg(c.bunker, c.plays), Avg(c.time, c.plays), Avg(c.kills, c.plays),
                       c.minLevelUps, c.maxLevelUps, Avg(c.levelUps, c.plays), Wins(r.starting), Wins(r.raised));
  }
  out << "\n## Goals\n\n"
      << "The data is tuned so that the starting deck wins N1 on every seed; over the normal stages taken\n"
      << "five at a time its share of wins is never higher than over the five before, and under one half\n"
      << "over the last five; the raised deck wins at least one stage the starting deck loses on every\n"
      << "seed; every boss stage is harder than the normal stages on either side of it (an elite stage:\n"
      << "than the normal stage of its number), harder meaning the starting deck wins less often, or as\n"
      << "often with fewer stars for the owned deck; and the owned deck levels up 2 to 8 times a battle.\n\n";
  const std::vector<std::string> missed = BalanceGoalsMissed(rows);
  if (missed.empty()) out << "This table meets every goal.\n";
  for (const std::string& m : missed) out << "- Missed: " << m << "\n";
  return out.str();
}

std::vector<BalanceRow> ReadBalanceRows(const std::string& markdown) {
  std::vector<BalanceRow> rows;
  std::istringstream in(markdown);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| N", 0) != 0 && line.rfind("| E", 0) != 0) continue;
    std::vector<std::string> cells;
    for (std::size_t at = 1; at < line.size();) {
      const std::size_t end = line.find('|', at);
      if (end == std::string::npos) break;
      std::string cell = line.substr(at, end - at);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
      at = end + 1;
    }
    if (cells.size() != 11) continue;
    BalanceRow r;
    r.content = cells[0][0] == 'E' ? EContentType::Stage_Elite : EContentType::Stage_Normal;
    double stars = 0, bunker = 0, time = 0, kills = 0, levelUps = 0;
    int elites = 0;
    char tail = 0;
    const bool read =
        std::sscanf(cells[0].c_str() + 1, "%d%c", &r.stageNo, &tail) == 1 &&
        std::sscanf(cells[3].c_str(), "%d/%d", &r.owned.wins, &r.owned.plays) == 2 &&
        std::sscanf(cells[4].c_str(), "%lf", &stars) == 1 && std::sscanf(cells[5].c_str(), "%lf", &bunker) == 1 &&
        std::sscanf(cells[6].c_str(), "%lf", &time) == 1 && std::sscanf(cells[7].c_str(), "%lf", &kills) == 1 &&
        std::sscanf(cells[8].c_str(), "%d-%d (%lf)", &r.owned.minLevelUps, &r.owned.maxLevelUps, &levelUps) == 3 &&
        std::sscanf(cells[9].c_str(), "%d/%d", &r.starting.wins, &r.starting.plays) == 2 &&
        std::sscanf(cells[10].c_str(), "%d/%d", &r.raised.wins, &r.raised.plays) == 2;
    if (!read) continue;
    r.boss = cells[1] == "boss";
    if (std::sscanf(cells[1].c_str(), "%d elite", &elites) == 1) r.elites = elites;
    // The table shows averages; the sums come back to the shown precision.
    const int n = r.owned.plays;
    r.owned.stars = static_cast<int>(std::lround(stars * n));
    r.owned.bunker = bunker * n;
    r.owned.time = time * n;
    r.owned.kills = static_cast<int>(std::lround(kills * n));
    r.owned.levelUps = static_cast<int>(std::lround(levelUps * n));
    rows.push_back(r);
  }
  return rows;
}

std::string FingerprintOf(const std::string& markdown) {
  const std::size_t at = markdown.find(kFingerprintLabel);
  if (at == std::string::npos) return {};
  const std::size_t from = at + std::string(kFingerprintLabel).size();
  const std::size_t end = markdown.find('\n', from);
  return markdown.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string RowLine(const std::string& markdown, EContentType content, int stageNo) {
  const std::string head = "| " + StageLabel(content, stageNo) + " |";
  std::istringstream in(markdown);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(head, 0) == 0) return line;
  return {};
}
