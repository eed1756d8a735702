#pragma once
// The table sources of the game and of the tools: the stored files through the utility
// class's data look-up (data folder, packs, built-in resources), a folder of stored files, or
// table texts held in memory (tests and the checker).
#include <cstdint>
#include <map>
#include <string>

#include "tables/tool_file.h"

class Utile_Class_Files;

/// Largest stored table file read: eight times the largest table the game ships (under 64 KB
/// stored: the texts of every hero's cards). A larger file is treated as damaged (its table stays
/// empty) and reported.
inline constexpr std::uint64_t kLargestShippedTableBytes = 64 * 1024;
inline constexpr std::uint64_t kMaxTableFileBytes = 8 * kLargestShippedTableBytes;

/// Stored table files through `files.GetData` (data folder, packs, built-in resources),
/// deciphered with the data-file key; a file over kMaxTableFileBytes is not read and counts as
/// damaged. `files` must outlive the source.
TableSource MakeTableSource(const Utile_Class_Files& files);
/// The in-memory encoding of the wave rewards with the data-file transforms of `files`.
TableContext MakeTableContext(const Utile_Class_Files& files, EMarketType market);
/// Stored files named "<folder>/<path><extension>" as they are (not disguised), deciphered with
/// the data-file key of `files`.
TableSource MakeFolderSource(std::string folder, const Utile_Class_Files& files);
/// Plain table texts in memory by path without extension ("Datas/ItemInfo"); nothing to decipher.
TableSource MakeTextSource(std::map<std::string, std::string> texts);
