#pragma once
// `bunker balance`: the balance table of the data set (every stage over several seeds with the
// deck a player owns on reaching it), written as Markdown, or checked against a committed one.
#include <CLI/CLI.hpp>

#include <string>

struct BalanceCommandOptions {
  int seeds = 5;            ///< seeds 1..seeds
  std::string stages;       ///< "N1,N10,E2" (empty: every normal and elite stage)
  std::string out;          ///< write the table here (empty: standard output)
  std::string check;        ///< a committed table to check instead of writing one
  std::string tables;       ///< the data tables' folder (CSV) the fingerprint is taken of
};

CLI::App* AddBalanceCommand(CLI::App& app, BalanceCommandOptions& options);
/// 0 when the table was written, or when the checked table matches the data (its fingerprint, and
/// the rows of the stages named by --stages played again); 1 when it does not; 2 on bad options.
int RunBalanceCommand(const BalanceCommandOptions& options, const std::string& resourceDir);
