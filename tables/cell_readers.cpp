/*
 * Converts table cells to numbers, lists and options without reporting errors: a number that
 * cannot be read in full becomes 0, and IsInt32 tells such a cell from a real 0. Numbers are
 * parsed with from_chars, so the result does not depend on the locale. Lists are split at bars,
 * and positions are kept even where a part is empty.
 */
#include "tables/cell_readers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace detail {
namespace {
std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
  return t;
}
}  // namespace

bool IsInt32(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number beyond 32 bits, such as 2147483648, is refused as well.
  return ec == std::errc() && end == text.data() + text.size();
}

int32_t ParseInt32(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return v;
}

float ParseFloat(std::string_view text) {
  text = Trim(text);
  std::string plain;
  plain.reserve(text.size());
  // Commas are dropped as thousands separators: "1,250.5" reads as 1250.5.
  for (char c : text)
    if (c != ',') plain.push_back(c);
  if (plain.empty()) return 0.0f;
  const char* begin = plain.c_str();
  if (*begin == '+') ++begin;
  float v = 0.0f;
  auto [end, ec] = std::from_chars(begin, plain.c_str() + plain.size(), v);
  // from_chars also accepts "inf" and "nan"; the finite test turns those into 0 so they cannot
  // spread through later sums.
  if (ec != std::errc() || end != plain.c_str() + plain.size() || !std::isfinite(v)) return 0.0f;
  return v;
}

// The parts are views into `text`, which must outlive them. Empty text gives no parts, but "a||b"
// gives three and "a|" gives two.
std::vector<std::string_view> SplitBar(std::string_view text) {
  std::vector<std::string_view> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return out;
}
}  // namespace detail

std::vector<int32_t> ReadIntList(CSV_Result& csv) {
  std::vector<int32_t> out;
  // Kept in a local because the parts point into it during the loop. A part that is no number adds
  // a 0, so later entries keep their positions.
  std::string cell = csv.Get_String();
  for (std::string_view part : detail::SplitBar(cell)) out.push_back(detail::ParseInt32(part));
  return out;
}

OptionInfo ReadOptionTarget(CSV_Result& csv) {
  // Value and Stack are left to the caller, as the tables differ in the cells that follow.
  OptionInfo op;
  op.Unit = csv.Get_Int32();
  op.Atk = csv.Get_Int32();
  op.Type = csv.Get_Enum<EOptionType>();
  return op;
}

std::vector<RewardInfo> ReadRewardList(CSV_Result& csv) { return RewardInfo::Create(csv.Get_String()); }

std::string PickMarketEntry(std::string_view cell, EMarketType market) {
  // Market 1 takes the first entry. Market 0 gives -1 and, like a market beyond the last entry, an
  // empty string.
  int index = static_cast<int>(market) - 1;
  if (index < 0) return {};
  std::vector<std::string_view> parts = detail::SplitBar(cell);
  if (index >= static_cast<int>(parts.size())) return {};
  return std::string(parts[static_cast<size_t>(index)]);
}

bool FirstCellIsInt(CSV_Result& csv) {
  return detail::IsInt32(csv.Get_String(0));
}
