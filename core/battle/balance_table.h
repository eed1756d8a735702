#pragma once
// The balance table: every normal and elite stage played over a set of seeds on the battle bench
// with the deck a player can own on reaching it, and with two fixed decks beside it (the starting
// heroes at level 1, and the same heroes five levels higher), summed per stage. The table is
// written as Markdown with a fingerprint of the data tables it was made from, so a check can tell
// when the data changed and the table was not made again.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tables/table_enums_content.h"

class ToolData;

/// The heroes (by number, with their levels) a player brings to a stage.
struct BalanceDeck {
  int playerLV = 1;
  std::map<int, int> heroes;  ///< hero -> level
  /// "1:3,2:3,..." (hero:level).
  std::string Text() const;
};

/// One deck's results on one stage over every seed.
struct BalanceCell {
  int plays = 0;
  int wins = 0;
  int stars = 0;        ///< summed
  double bunker = 0.0;  ///< summed health share left
  double time = 0.0;    ///< summed seconds
  int kills = 0;        ///< summed, every grade
  int levelUps = 0;     ///< summed
  int minLevelUps = 0;
  int maxLevelUps = 0;
};

struct BalanceRow {
  EContentType content = EContentType::Stage_Normal;
  int stageNo = 0;
  int stageIdx = 0;
  bool boss = false;       ///< a boss walks in this stage
  int elites = 0;          ///< elite enemies in the roster
  BalanceDeck deck;        ///< the deck a player owns on reaching the stage
  BalanceCell owned;       ///< with that deck
  BalanceCell starting;    ///< the starting heroes at level 1
  BalanceCell raised;      ///< the starting heroes five levels higher
  BalanceDeck raisedDeck;  ///< those raised heroes
};

struct BalanceOptions {
  std::string resourceDir;       ///< built-in resources (packed tables, templates)
  std::filesystem::path scratch; ///< a folder of the run's own for the benches' data folders
  std::vector<std::uint64_t> seeds{1, 2, 3, 4, 5};
  /// Stages to play as (content, stage number); empty: every normal and elite stage.
  std::vector<std::pair<EContentType, int>> stages;
  int raise = 5;                 ///< levels added to the starting heroes for the raised deck
};

/// The starting heroes: those open at player level 1.
std::vector<int> StartingHeroes(const ToolData& td);
/// The deck of a player who reaches `stageNo` of `content` having cleared, in order and once with
/// every chest, each normal stage before it (an elite stage: the normal stages up to its number,
/// then the elite stages before it). After each clear the chests' and waves' rewards are held,
/// experience raises the player level, the heroes open at that level are owned (the five opened
/// last go in the deck) and coins and manuals raise the lowest deck hero first while a level-up
/// can be paid; a hero keeps its levels out of the deck.
BalanceDeck DeckForStage(ToolData& td, EContentType content, int stageNo);

/// Plays the table. Error text in `error` (empty on success).
std::vector<BalanceRow> PlayBalance(const BalanceOptions& options, std::string& error);

/// A fingerprint of the battle tables in `tablesDir` (stages, waves, enemies, cards, heroes and
/// their upgrades, player levels), hex SHA-256; empty when there are none.
std::string TablesFingerprint(const std::filesystem::path& tablesDir);

/// The table as Markdown (rule, fingerprint line, one row per stage).
std::string BalanceMarkdown(const std::vector<BalanceRow>& rows, const std::string& fingerprint, std::size_t seeds);
/// The fingerprint written in a table made by BalanceMarkdown, or empty.
std::string FingerprintOf(const std::string& markdown);
/// The table's line of one stage ("| N12 |..." / "| E3 |..."), or empty.
std::string RowLine(const std::string& markdown, EContentType content, int stageNo);

/// The rows of a table written by BalanceMarkdown, as far as its columns tell them: stage, kind,
/// the three decks' wins and plays, the owned deck's stars and level-ups. Lines that do not read
/// as a stage row are passed over.
std::vector<BalanceRow> ReadBalanceRows(const std::string& markdown);

/// The difficulty the data is tuned to (the rules are written in the table), checked on played
/// or read-back rows: one sentence per goal the rows miss; empty when every goal is met.
std::vector<std::string> BalanceGoalsMissed(const std::vector<BalanceRow>& rows);
