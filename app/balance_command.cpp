/*
 * Turns the command's options into a list of seeds and stages, has PlayBalance play them, and
 * renders the rows as Markdown. The table is then printed, written to a file, or compared row by
 * row with a committed one. Cheap checks come first: the stage list, the tables' fingerprint and
 * the committed file are all settled before a scratch folder is made or a battle played. Messages
 * go to the error stream, so standard output carries nothing but the table.
 */
#include "app/balance_command.h"

#include <fmt/format.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/data_folder.h"
#include "app/number_option.h"
#include "core/battle/balance_table.h"

namespace {

// "N1,E2" -> {(Stage_Normal, 1), (Stage_Elite, 2)}; "" on success, else the sentence refusing it.
std::string ParseStages(const std::string& text, std::vector<std::pair<EContentType, int>>& out) {
  out.clear();
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    // Stray commas are harmless: "N1,,E2" gives two stages, and an empty text gives an empty list,
    // which is a success.
    if (item.empty()) continue;
    const char kind = item[0];
    if (kind != 'N' && kind != 'E')
      return fmt::format("--stages takes N<number> (normal) or E<number> (elite) items, not '{}'", item);
    long long no = 0;
    // The INT_MAX bound keeps the narrowing cast below lossless.
    const std::string error = ParseWholeNumber("a stage number in --stages", item.substr(1), 1, INT_MAX, &no);
    if (!error.empty()) return error;
    out.emplace_back(kind == 'N' ? EContentType::Stage_Normal : EContentType::Stage_Elite, static_cast<int>(no));
  }
  return {};
}

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// CLI11 keeps pointers into `options` and fills them while parsing, so the struct must outlive the
// parse.
CLI::App* AddBalanceCommand(CLI::App& app, BalanceCommandOptions& options) {
  CLI::App* cmd = app.add_subcommand("balance", "Play every stage over several seeds and print the balance table");
  AddWholeNumber(*cmd, "--seeds", &options.seeds, 1, 1000, "Seeds 1..N per stage and deck (default 5)");
  cmd->add_option("--stages", options.stages, "Only these stages, e.g. N1,N10,E2 (with --check: the rows played again)");
  cmd->add_option("--out", options.out, "Write the table to this file (default: standard output)");
  cmd->add_option("--check", options.check, "Check this committed table against the data instead of writing one");
  cmd->add_option("--tables", options.tables, "The data tables' folder (CSV files) whose fingerprint the table carries")
      ->required();
  return cmd;
}

int RunBalanceCommand(const BalanceCommandOptions& options, const std::string& resourceDir) {
  BalanceOptions balance;
  balance.resourceDir = resourceDir;
  // The list ends up as exactly 1..N, whatever a new BalanceOptions holds: 3 gives {1, 2, 3}. Its
  // size is also the seed count handed to BalanceMarkdown.
  balance.seeds.clear();
  for (int seed = 1; seed <= options.seeds; ++seed) balance.seeds.push_back(static_cast<std::uint64_t>(seed));
  if (const std::string error = ParseStages(options.stages, balance.stages); !error.empty()) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return 2;
  }
  const std::string fingerprint = TablesFingerprint(options.tables);
  if (fingerprint.empty()) {
    std::fprintf(stderr, "balance: no data tables (CSV files) in %s\n", options.tables.c_str());
    return 2;
  }
  std::string committed;
  if (!options.check.empty() && !ReadWhole(options.check, committed)) {
    std::fprintf(stderr, "balance: cannot read %s\n", options.check.c_str());
    return 2;
  }
  if (!options.check.empty()) {
    // Rows made from other data cannot be compared fairly, so a differing fingerprint ends the
    // check before anything is played.
    if (FingerprintOf(committed) != fingerprint) {
      std::fprintf(stderr, "balance: %s was made from other data (fingerprint %s, the tables now %s): make it again\n",
                   options.check.c_str(), FingerprintOf(committed).c_str(), fingerprint.c_str());
      return 1;
    }
    // An empty list means every stage to PlayBalance, so without this return a plain --check would
    // play them all; here the matching fingerprint is the whole check.
    if (balance.stages.empty()) return 0;
  }

  // Declared at function level so that the folder outlasts PlayBalance and is removed on every
  // return below.
  ScratchFolder scratch;
  if (const std::string error = scratch.Make("bunker-balance-"); !error.empty()) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return 1;
  }
  balance.scratch = scratch.Path();
  std::string error;
  const std::vector<BalanceRow> rows = PlayBalance(balance, error);
  if (!error.empty()) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return 1;
  }
  const std::string table = BalanceMarkdown(rows, fingerprint, balance.seeds.size());
  if (!options.check.empty()) {
    int failed = 0;
    // Only the rows just played are compared, and the loop goes on after a difference so that one
    // run reports them all.
    for (const BalanceRow& row : rows) {
      const std::string want = RowLine(committed, row.content, row.stageNo);
      const std::string got = RowLine(table, row.content, row.stageNo);
      if (want != got) {
        std::fprintf(stderr, "balance: the committed row\n  %s\nis now\n  %s\n", want.c_str(), got.c_str());
        ++failed;
      }
    }
    return failed == 0 ? 0 : 1;
  }
  if (options.out.empty()) {
    std::fputs(table.c_str(), stdout);
    return 0;
  }
  std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
  out << table;
  // Closing flushes the buffer, so a failure such as a full disk shows in the stream state tested
  // next.
  out.close();
  if (!out) {
    std::fprintf(stderr, "balance: cannot write %s\n", options.out.c_str());
    return 1;
  }
  std::fprintf(stderr, "balance: wrote %s (%zu stages)\n", options.out.c_str(), rows.size());
  return 0;
}
