#pragma once
// Readers for the composite cells of the tables ("|"-separated lists, reward triples, the
// per-store entries) on top of the CSV reader's typed readers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "user/util/enum_names.h"
#include "tables/option_info.h"
#include "tables/reward_info.h"
#include "user/util/market_type.h"
#include "user/util/csv_result.h"

/// Thrown by a row handler for a line that cannot be read as a record; the loader skips the
/// line and logs file and line number. Any other exception ends the load with an error.
class TableLineError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace detail {
/// Integer by the table rules (surrounding blanks, a sign, digits only); 0 when unreadable.
int32_t ParseInt32(std::string_view text);
/// Float by the table rules (en-US: ".", thousands ",", exponent); 0 when unreadable.
float ParseFloat(std::string_view text);
/// True when the text is an integer by the table rules.
bool IsInt32(std::string_view text);
/// The text split at "|"; an empty text gives an empty list.
std::vector<std::string_view> SplitBar(std::string_view text);
}  // namespace detail

/// Reads a list-of-int cell ("|"-separated; an empty part reads 0; an empty cell is empty).
std::vector<int32_t> ReadIntList(CSV_Result& csv);

/// Reads a list-of-enumeration cell.
template <typename E>
std::vector<E> ReadEnumList(CSV_Result& csv) {
  std::vector<E> out;
  std::string_view cell = csv.Get_StringView();
  for (std::string_view part : detail::SplitBar(cell)) out.push_back(EnumParse<E>(part));
  return out;
}

/// Reads the cells that aim an option, in their table order: unit, attack, stat key. The value
/// and the stacking are the table's own (cells after these, or fixed).
OptionInfo ReadOptionTarget(CSV_Result& csv);

/// Reads a reward-list cell of (type, index, count) triples.
std::vector<RewardInfo> ReadRewardList(CSV_Result& csv);

/// Picks the current store's entry of a "|"-separated per-store cell (Apple first, Google
/// second, OneStore third); empty when the cell has no entry for the store.
std::string PickMarketEntry(std::string_view cell, EMarketType market);

/// True when the line's first cell is an integer (the key of most tables).
bool FirstCellIsInt(CSV_Result& csv);

/// True when the line's first cell names a member of E.
template <typename E>
bool FirstCellIsEnum(CSV_Result& csv) {
  return EnumTryParse<E>(csv.Get_String(0)).has_value();
}
