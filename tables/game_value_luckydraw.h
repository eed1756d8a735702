#pragma once
// The lucky draws' fixed numbers, texts and stored-setting keys: text numbers each paired with a
// built-in fallback used when the text table lacks the number, the per-player keys of the guide,
// the introduction and the skin-box pick, and when the skin pass opens.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/tool_data.h"

namespace GameValue {

inline constexpr int LUCKYDRAW_STR_REMAIN_TIME = 177000;
inline constexpr int LUCKYDRAW_STR_CEIL_REMAIN = 177001;
inline constexpr int LUCKYDRAW_STR_NOTICE = 177002;
inline constexpr int LUCKYDRAW_STR_RESULT_SUBTITLE = 177003;
inline constexpr int LUCKYDRAW_STR_PROB_ROW = 177004;
inline constexpr int LUCKYDRAW_STR_PICK_NONE = 177005;
inline constexpr int LUCKYDRAW_STR_PICK_MAX = 177006;
inline constexpr int LUCKYDRAW_STR_PICK_TITLE = 177007;
inline constexpr int LUCKYDRAW_STR_PICK_NEED = 177008;
inline constexpr int LUCKYDRAW_STR_RECORD_DESC = 177009;
inline constexpr int LUCKYDRAW_STR_RECORD_SUBTITLE = 177010;
inline constexpr int LUCKYDRAW_STR_MISSION_TITLE = 177011;
inline constexpr int LUCKYDRAW_STR_EXCHANGE_TITLE = 177022;
inline constexpr int LUCKYDRAW_STR_COINSHOP_TITLE = 177053;
/// Message-table texts: the event has ended; the ceiling reward waits.
inline constexpr int LUCKYDRAW_MSG_EVENT_END = 30700;
inline constexpr int LUCKYDRAW_MSG_CEIL_REWARD = 30701;
/// The exchange tab of the skin pass, and the normal stage that opens it.
inline constexpr int LUCKYDRAW_EXCHANGE_SKINPASS = 100;
inline constexpr int SKIN_PASS_OPEN_STAGE = 4;

inline constexpr std::string_view LUCKYDRAW_SKIP_KEY = "LuckyDrawSkip";
inline constexpr std::string_view SKIN_PASS_UIKEY = "Pass_SkinPass";
inline constexpr std::string_view DUNGEON_PASS_UIKEY = "Pass_Dungeon";
inline constexpr std::array<std::string_view, 2> LUCKYDRAW_PASS_UIKEYS{"Pass_LuckyDraw01", "Pass_LuckyDraw02"};

/// A text number with its fallback (-1: no table text, the fallback always).
struct LuckyDrawText {
  int idx;
  std::string_view fallback;
};

/// The guide's four pages.
inline constexpr std::array<LuckyDrawText, 4> LUCKYDRAW_STR_TUTO{{
    {177055, "다양한 보상을 획득!"},
    {177056, "{0}<#으로/로> 뽑기!"},
    {177057, "뽑기를 즐기며\n누적 횟수를 올리자!"},
    {177058, "{0}<#을/를> 모아\n풍성한 보상으로 교환!"},
}};

/// The kind names, kinds 1 to 10.
inline constexpr std::array<LuckyDrawText, 10> LUCKYDRAW_STR_KIND_NAME{{
    {177059, "천명 룰렛"},
    {177060, "철옹성 룰렛"},
    {177061, "목우 보급 작전"},
    {177062, "팔괘 캡슐 머신"},
    {-1, "발사 준비! 카운트 다운"},
    {-1, "코드: 오버라이드"},
    {-1, "짜릿! 가위바위보"},
    {-1, "프로젝트 : 감자"},
    {-1, "스페이스 아케이드"},
    {-1, "1억 축제 우주 만물상"},
}};

/// The mission titles' text numbers, kinds 1 to 10.
inline constexpr std::array<int, 10> LUCKYDRAW_STR_MISSION_KIND{177063, 177064, 177065, -1, -1, -1, -1, -1, -1, -1};

/// The table's text formatted with `args` when `idx` is above 0 and the table holds it; else the
/// fallback, formatted when there are arguments and as it stands when there are none.
std::string GetLuckyDrawTableString(const ToolData& td, ToolData::StringTable table, int idx, std::string_view fallback,
                                    const FormatArgs& args = {});
std::string GetLuckyDrawString(const ToolData& td, int idx, std::string_view fallback, const FormatArgs& args = {});
std::string GetLuckyDrawMsg(const ToolData& td, int idx, std::string_view fallback, const FormatArgs& args = {});
/// The name of kinds 1 to 10; the empty text for any other.
std::string GetLuckyDrawKindName(const ToolData& td, int kind);
/// The kind's own mission title, else the general one, else "럭키 미션".
std::string GetLuckyDrawMissionTitle(const ToolData& td, int kind);
/// The ended-event text of the message box.
std::string GetLuckyDrawEndMsg(const ToolData& td);

/// Stored-setting keys per player: "{user}_LuckyDrawTuto_{euid}", "{user}_LuckyDrawIntro_{euid}",
/// "{user}_SkinBoxPick_{shop row}".
std::string GetLuckyDrawTutoKey(int64_t userNo, int64_t euid);
std::string GetLuckyDrawIntroKey(int64_t userNo, int64_t euid);
std::string GetSkinBoxPickKey(int64_t userNo, int shopIdx);
/// The skin pass opens once normal stage 4 is cleared.
inline bool IsSkinPassOpen(int clearedNormalStage) { return clearedNormalStage >= SKIN_PASS_OPEN_STAGE; }

}  // namespace GameValue
