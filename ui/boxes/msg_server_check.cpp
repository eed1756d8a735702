/*
 * Shows a maintenance window and counts down to its end. SetData parses the end time and decides
 * once whether the countdown runs, SetUI writes the texts, and Update redraws the timer when the
 * whole second changes. The window's times arrive in UTC and are compared in UTC; the player's
 * zone is added only for display.
 */
#include "ui/boxes/msg_server_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

#include "tables/dungeon_tables.h"
#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

/// A configured time as "yyyy-MM-dd HH:mm" in the player's local time; the text itself when it
/// does not read.
std::string LocalText(const std::string& utc, int32_t zoneSec) {
  const std::optional<int64_t> ms = detail::ParseUtcDateTime(utc);
  if (!ms) return utc;
  using namespace std::chrono;
  // The zone is added before the split into day and time so that the date moves too: 20:00 UTC
  // with a zone of 32400 s becomes 05:00 of the next day.
  const sys_time<milliseconds> t{milliseconds{*ms + static_cast<int64_t>(zoneSec) * 1000}};
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<minutes> hm{floor<minutes>(t - day)};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long long>(hm.hours().count()), static_cast<long long>(hm.minutes().count()));
  return buf;
}

}  // namespace

int64_t Msg_ServerCheck::NowMs() {
  // A server time of 0 or less counts as not known, and the device clock steps in.
  if (const UserInfo* user = USER(); user != nullptr && user->ServerTimeMs() > 0) return user->ServerTimeMs();
  const Utile_Class* utile = UTILE();
  // The zone offset is taken off to make the device time comparable with the UTC end time.
  return utile != nullptr ? static_cast<int64_t>(utile->Get_Time_Milli()) - static_cast<int64_t>(utile->Get_TimeZone()) * 1000
                          : 0;
}

void Msg_ServerCheck::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const auto text = [&](std::size_t i) {
    // A missing argument or one of another type reads as an empty text.
    const std::string* s = i < aobjValue.size() ? std::any_cast<std::string>(&aobjValue[i]) : nullptr;
    return s != nullptr ? *s : std::string();
  };
  STime = text(0);
  ETime = text(1);
  const std::optional<int64_t> end = detail::ParseUtcDateTime(ETime);
  _endMs = end.value_or(0);
  // An end that equals the current time still counts as open.
  _isTimeCheck = end.has_value() && *end >= NowMs();
  // No real second count is -1, so the next Update draws the timer even if the time left is the
  // same as at an earlier opening.
  _shownSec = -1;
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_ServerCheck::SetUI() {
  const ToolData* td = TDATA();
  const std::string body = td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, kMsgMaintenance) : std::string();
  if (m_Msg != nullptr) {
    if (_isTimeCheck) {
      const Utile_Class* utile = UTILE();
      const int32_t zone = utile != nullptr ? utile->Get_TimeZone() : 0;
      m_Msg->text = "<b>" + LocalText(STime, zone) + " ~ " + LocalText(ETime, zone) + "</b>\n\n" + body;
    } else {
      m_Msg->text = body;
    }
  }
  if (Timer != nullptr) Timer->GetObject()->SetActive(_isTimeCheck);
  MsgBoxBase::SetUI();
  // Draws the time left at once, so the timer does not show its laid-out text first.
  Update();
}

void Msg_ServerCheck::Update() {
  if (!_isTimeCheck || Timer == nullptr) return;
  const int64_t left = _endMs - NowMs();
  // Rounds down to whole seconds: 1999 ms left is 1, and a passed end stays at 0.
  const int64_t sec = std::max<int64_t>(left, 0) / 1000;
  if (sec == _shownSec) return;
  _shownSec = sec;
  Timer->text = LeftText(left);
}

std::string Msg_ServerCheck::LeftText(int64_t ms) {
  // For 90061000 ms this is 90061 s, which prints as 25:01:01.
  const int64_t s = std::max<int64_t>(ms, 0) / 1000;
  char buf[40];
  // Whole hours: a window of more than a day does not wrap at 24.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buf;
}
