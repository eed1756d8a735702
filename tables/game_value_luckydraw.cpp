/*
 * Resolves the lucky draw texts and builds the keys of its stored settings. The text getters end
 * in GetLuckyDrawTableString, which prefers the table's text and otherwise uses the fallback it
 * was given; they differ in the table they ask and in how they choose number and fallback.
 */
#include "tables/game_value_luckydraw.h"

#include <fmt/format.h>

#include "user/util/utile_class_text.h"

namespace GameValue {

std::string GetLuckyDrawTableString(const ToolData& td, ToolData::StringTable table, int idx, std::string_view fallback,
                                    const FormatArgs& args) {
  // The test for idx above 0 sends the -1 entries straight to the fallback without asking the
  // table.
  if (idx > 0 && td.IsExistString(table, idx)) return td.GetString(table, idx, args);
  if (!args.empty()) return Utile_Class_Text::StringFormat(fallback, args);
  return std::string(fallback);
}

std::string GetLuckyDrawString(const ToolData& td, int idx, std::string_view fallback, const FormatArgs& args) {
  return GetLuckyDrawTableString(td, ToolData::StringTable::UI, idx, fallback, args);
}

std::string GetLuckyDrawMsg(const ToolData& td, int idx, std::string_view fallback, const FormatArgs& args) {
  return GetLuckyDrawTableString(td, ToolData::StringTable::MsgBox, idx, fallback, args);
}

std::string GetLuckyDrawKindName(const ToolData& td, int kind) {
  // Kinds count from 1 and the array from 0, so kind 1 reads entry 0. Kind 5 has number -1 and
  // shows its built-in name.
  if (kind < 1 || kind > static_cast<int>(LUCKYDRAW_STR_KIND_NAME.size())) return {};
  const LuckyDrawText& t = LUCKYDRAW_STR_KIND_NAME[static_cast<std::size_t>(kind - 1)];
  return GetLuckyDrawString(td, t.idx, t.fallback);
}

// The general title is resolved first because it serves as the fallback: kind 1 asks for text
// 177063, while kind 4 has -1 and gets the general title.
std::string GetLuckyDrawMissionTitle(const ToolData& td, int kind) {
  const int idx = kind >= 1 && kind <= static_cast<int>(LUCKYDRAW_STR_MISSION_KIND.size())
                      ? LUCKYDRAW_STR_MISSION_KIND[static_cast<std::size_t>(kind - 1)]
                      : -1;
  const std::string general = GetLuckyDrawString(td, LUCKYDRAW_STR_MISSION_TITLE, "럭키 미션");
  return GetLuckyDrawString(td, idx, general);
}

std::string GetLuckyDrawEndMsg(const ToolData& td) {
  return GetLuckyDrawMsg(td, LUCKYDRAW_MSG_EVENT_END, "종료된 이벤트입니다");
}

// The keys name stored settings, so changing a pattern makes values saved under the earlier key
// unreachable. The user number keeps players apart, and euid or the shop row keeps their entries
// apart.
std::string GetLuckyDrawTutoKey(int64_t userNo, int64_t euid) { return fmt::format("{}_LuckyDrawTuto_{}", userNo, euid); }
std::string GetLuckyDrawIntroKey(int64_t userNo, int64_t euid) { return fmt::format("{}_LuckyDrawIntro_{}", userNo, euid); }
std::string GetSkinBoxPickKey(int64_t userNo, int shopIdx) { return fmt::format("{}_SkinBoxPick_{}", userNo, shopIdx); }

}  // namespace GameValue
