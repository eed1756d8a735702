/*
 * Keeps a server clock as the device's UTC clock plus an offset, and builds daily resets, weekday
 * arithmetic and timer texts on it. A synchronisation stores diffTime, and the server readings add
 * it back to the device's now. The local weekday, month and time skip that offset and add the
 * device's zone offset instead. Timer texts turn seconds into ticks, then go through a time-span
 * pattern or a System text. Reset hour, server zone and System texts must be set before the
 * methods that read them; until then they are midnight, zero and no lookup.
 */
#include "user/util/utile_class_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/data/settings.h"
#include "user/util/utile_class_text.h"

namespace {

// A tick is 100 ns, so 10,000 make a millisecond; the larger units build on the second.
constexpr int64_t kTicksPerMilli = 10'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// Rounds the quotient down where plain division rounds toward zero, so times before 1970 land in
// the right day: FloorDiv(-1, 86,400,000) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The C library works in whole seconds, hence the floor division. The offset includes summer time
// when it is in force at that moment; a failed conversion counts as UTC.
int32_t LocalOffsetAt(int64_t utcMilli) {
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMilli, 1000));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

// Gives the UTC date of the milliseconds. For a local date the caller adds the zone offset first,
// as GetMonth does.
std::chrono::year_month_day CivilDate(int64_t milli) {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{FloorDiv(milli, Utile_Class_Time::ONEDAY_MILLISEC)}}};
}

/// Ticks of a duration in seconds, rounded to whole milliseconds as timers count them.
int64_t SecondsToTicks(double seconds) {
  // Adding half a unit with the value's own sign makes the truncating cast below round to nearest:
  // 0.0016 s becomes 2.1, then 2 ms, or 20,000 ticks.
  const double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
  constexpr double kLimit = static_cast<double>(std::numeric_limits<int64_t>::max() / kTicksPerMilli);
  // Clamps before the cast and the multiplication, either of which could overflow. The negated
  // comparison also catches NaN, which takes the positive limit.
  if (!(std::fabs(millis) < kLimit)) return millis < 0 ? -static_cast<int64_t>(kLimit) * kTicksPerMilli
                                                       : static_cast<int64_t>(kLimit) * kTicksPerMilli;
  return static_cast<int64_t>(millis) * kTicksPerMilli;
}

// Longer numbers are kept whole, not cut. Callers pass magnitudes and write the sign themselves,
// because the zeros would go in front of a minus.
std::string Padded(int64_t value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

std::string Fill(const std::string& entry, const FormatArgs& args) { return Utile_Class_Text::StringFormat(entry, args); }

}  // namespace

// Each function reads the system again on every call, so changes to the device's clock show up at
// once.
DeviceClock DeviceClock::System() {
  DeviceClock clock;
  clock.utcNowMilli = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  };
  clock.localOffsetSeconds = LocalOffsetAt;
  // Summer time raises the offset, and January and July fall on opposite sides of it in both
  // hemispheres, so the smaller one is standard time: +1 h in January and +2 h in July give 3,600.
  clock.baseOffsetSeconds = [] {
    using namespace std::chrono;
    const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const auto date = CivilDate(now);
    const int64_t january = duration_cast<milliseconds>(sys_days{date.year() / January / 1}.time_since_epoch()).count();
    const int64_t july = duration_cast<milliseconds>(sys_days{date.year() / July / 1}.time_since_epoch()).count();
    return std::min(LocalOffsetAt(january), LocalOffsetAt(july));
  };
  return clock;
}

// The zone has no summer time here: the local offset ignores the moment asked for and equals the
// base offset.
DeviceClock DeviceClock::Fixed(int64_t utcMilli, int32_t offsetSeconds) {
  DeviceClock clock;
  clock.utcNowMilli = [utcMilli] { return utcMilli; };
  clock.localOffsetSeconds = [offsetSeconds](int64_t) { return offsetSeconds; };
  clock.baseOffsetSeconds = [offsetSeconds] { return offsetSeconds; };
  return clock;
}

// Reads the clock at once, so utcNowMilli must already be set; calling an empty std::function
// throws.
Utile_Class_Time::Utile_Class_Time(DeviceClock clock) : m_Clock(std::move(clock)) {
  SetServerTime(static_cast<double>(m_Clock.utcNowMilli()));
}

// --- Server clock -----------------------------------------------------------------------------

void Utile_Class_Time::SetServerTime(double unixMilli) {
  // The comparison is negated so that NaN fails it too; infinity needs the second test.
  if (!(unixMilli >= 0) || !std::isfinite(unixMilli)) return;
  syncTimeMilli = unixMilli;
  // With the device at 1,000,000 and the server at 1,005,000 this stores 5,000, which
  // Get_ServerDateTime adds to each later device reading.
  diffTime = static_cast<int64_t>(unixMilli - static_cast<double>(m_Clock.utcNowMilli()));
}

void Utile_Class_Time::SetServerTime(std::string_view text) {
  if (text.empty()) return;
  UtcDateTime parsed{};
  if (!Utile_Class_Values::TryParse_Datetime(text, parsed)) return;
  // Kept for GetTimeStringLog, and only once the text has parsed. Synchronising by number leaves
  // the previous text in place.
  servertimestring = std::string(text);
  SetServerTime(static_cast<double>(parsed.time_since_epoch().count()));
}

UtcDateTime Utile_Class_Time::Get_ServerDateTime() const {
  return UtcDateTime{std::chrono::milliseconds{m_Clock.utcNowMilli() + diffTime}};
}

double Utile_Class_Time::Get_ServerTime_Milli() const {
  return static_cast<double>(Get_ServerDateTime().time_since_epoch().count());
}

double Utile_Class_Time::Get_ServerTime() const { return Get_ServerTime_Milli() / 1000.0; }

std::string Utile_Class_Time::GetTimeStringLog() const {
  // Shows the moment of the last synchronisation, not the running server time.
  const UtcDateTime sync{std::chrono::milliseconds{static_cast<int64_t>(syncTimeMilli)}};
  const auto date = CivilDate(sync.time_since_epoch().count());
  const int64_t msOfDay = sync.time_since_epoch().count() - FloorDiv(sync.time_since_epoch().count(), ONEDAY_MILLISEC) * ONEDAY_MILLISEC;
  const std::string syncText = Padded(static_cast<int>(date.year()), 4) + "-" +
                               Padded(static_cast<unsigned>(date.month()), 2) + "-" +
                               Padded(static_cast<unsigned>(date.day()), 2) + " " + Padded(msOfDay / 3'600'000, 2) + ":" +
                               Padded(msOfDay / 60'000 % 60, 2) + ":" + Padded(msOfDay / 1000 % 60, 2) + "." +
                               Padded(msOfDay % 1000, 3);
  return Utile_Class_Text::FillPlaceholders("\ntime string : {0}\ntime DateTime : {1}\ndiffTime : {2}",
                                            {servertimestring, syncText, diffTime});
}

// --- Daily reset ------------------------------------------------------------------------------

void Utile_Class_Time::Set_ServerResetTime(int hour) {
  // A reset hour from 1 to 23 is moved to the day before, so the offset is never positive and the
  // reset arithmetic can count forward from a base at or before now.
  ResetTime_Hour = hour == 0 ? 0 : hour - 24;
  ResetTime_Hour_Millisec = static_cast<int64_t>(ResetTime_Hour) * ONEHOUR_MILLISEC;
}

int64_t Utile_Class_Time::Get_ServerResetTime_At(int64_t now, int resettime_hour) const {
  const int64_t offset =
      resettime_hour >= 0 ? static_cast<int64_t>(resettime_hour) * ONEHOUR_MILLISEC : ResetTime_Hour_Millisec;
  // With hour 9 (offset -15 h) and now at 10:00, base is 09:00 yesterday, now - base is 25 h, the
  // remainder 1 h, and the result 09:00 today. An explicit hour stays positive: 12 at 10:00 leaves
  // a remainder of -2 h and gives 12:00 today, which is still ahead.
  const int64_t base = now - now % ONEDAY_MILLISEC + offset;
  return now - (now - base) % ONEDAY_MILLISEC;
}

double Utile_Class_Time::Get_ServerResetTime(int resettime_hour) const {
  return static_cast<double>(Get_ServerResetTime_At(static_cast<int64_t>(Get_ServerTime_Milli()), resettime_hour));
}

bool Utile_Class_Time::IsDayReset(double time_milli, int resettime_hour) const {
  // The comparison is strict, so a time exactly on the reset moment already belongs to the new
  // period.
  return Get_ServerResetTime(resettime_hour) > time_milli;
}

int64_t Utile_Class_Time::ResetAtOrBefore(int64_t checktime, int64_t resetHourMillisec) {
  // Expects the offset as Set_ServerResetTime stores it, zero or negative, so that the remainder
  // cannot be negative for times since 1970. At 08:00 with -15 h it is 23 h, which leads back to
  // 09:00 yesterday.
  return checktime - (checktime % ONEDAY_MILLISEC - resetHourMillisec) % ONEDAY_MILLISEC;
}

int64_t Utile_Class_Time::Get_ServerResetTime_FromTime(int64_t checktime) const {
  return ResetAtOrBefore(checktime, ResetTime_Hour_Millisec);
}

// --- Whole days and weekdays ----------------------------------------------------------------------

int64_t Utile_Class_Time::Get_ZeroTime() const { return Get_ZeroTime(static_cast<int64_t>(Get_ServerTime_Milli())); }

int64_t Utile_Class_Time::Get_ZeroTime(int64_t time) { return time / ONEDAY_MILLISEC * ONEDAY_MILLISEC; }

bool Utile_Class_Time::IsSameDay(UtcDateTime date) const {
  return CivilDate(Get_ServerDateTime().time_since_epoch().count()) == CivilDate(date.time_since_epoch().count());
}

bool Utile_Class_Time::IsSameDay(int64_t timeMilli) const {
  return timeMilli / ONEDAY_MILLISEC == static_cast<int32_t>(Get_ServerTime_Milli() / 86'400'000.0);
}

int Utile_Class_Time::DayOfWeekUtc(int64_t milli) {
  const int64_t days = FloorDiv(milli, ONEDAY_MILLISEC);
  // Adding 4 puts day 0 on Thursday. The second + 7 lifts the negative remainders of days before
  // 1970: day -5 gives -1, then 6, a Saturday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

int Utile_Class_Time::GetServerDayofWeek() const {
  return DayOfWeekUtc(Get_ServerDateTime().time_since_epoch().count());
}

int Utile_Class_Time::GetDayofWeek() const {
  const int64_t now = m_Clock.utcNowMilli();
  // Shifting by the zone offset first lets the UTC weekday arithmetic give the local weekday.
  return DayOfWeekUtc(now + static_cast<int64_t>(m_Clock.localOffsetSeconds(now)) * 1000);
}

int Utile_Class_Time::GetYesterDayofWeek() const {
  const int64_t now = m_Clock.utcNowMilli();
  // The day is taken off after the zone shift and the offset is not looked up again, so this is
  // the previous local date even when summer time changed overnight.
  return DayOfWeekUtc(now + static_cast<int64_t>(m_Clock.localOffsetSeconds(now)) * 1000 - ONEDAY_MILLISEC);
}

int Utile_Class_Time::GetMonth() const {
  const int64_t now = m_Clock.utcNowMilli();
  return static_cast<int>(
      static_cast<unsigned>(CivilDate(now + static_cast<int64_t>(m_Clock.localOffsetSeconds(now)) * 1000).month()));
}

int Utile_Class_Time::GetNeedDays(int64_t millisectime, int dow) {
  // From Friday (5) to Monday (1) this is (1 - 5 + 7) % 7 = 3. The outer step keeps the result
  // within 0 to 6 for a dow outside the week.
  return ((dow - DayOfWeekUtc(millisectime) + 7) % 7 + 7) % 7;
}

double Utile_Class_Time::Get_RemainDayTime(int day, double time) const {
  if (time <= 0) time = Get_ServerTime_Milli();
  const int today = GetServerDayofWeek();
  // When today is the wanted weekday this gives 7, so the target is next week's. On Wednesday (3)
  // at 18:00 with day 5, k is 2: 6 h remain today plus 48 h, 194,400 seconds in all.
  const int k = today < day ? day - today : day + 7 - today;
  // The end is counted from the server's current midnight even when the caller passes another
  // time.
  return (static_cast<double>(Get_ZeroTime()) - time + static_cast<double>(ONEDAY_MILLISEC) +
          static_cast<double>(k) * static_cast<double>(ONEDAY_MILLISEC)) *
         0.001;
}

// --- Device clock and conversions ---------------------------------------------------------------

double Utile_Class_Time::Get_Time_Milli() const {
  const int64_t now = m_Clock.utcNowMilli();
  return static_cast<double>(now + static_cast<int64_t>(m_Clock.localOffsetSeconds(now)) * 1000);
}

double Utile_Class_Time::Get_Time() const { return Get_Time_Milli() / 1000.0; }

double Utile_Class_Time::Get_Time_Day() const { return Get_Time_Milli() / static_cast<double>(ONEDAY_MILLISEC); }

double Utile_Class_Time::Get_UnixTime(UtcDateTime date) { return Get_UnixTime_Milli(date) / 1000.0; }

double Utile_Class_Time::Get_UnixTime_Milli(UtcDateTime date) {
  return static_cast<double>(date.time_since_epoch().count());
}

UtcDateTime Utile_Class_Time::GetDateTime(int64_t unixMilli) { return UtcDateTime{std::chrono::milliseconds{unixMilli}}; }

// Standard time only, so this and Get_TimeZoneGap do not move with summer time, while
// Get_Time_Milli does.
int32_t Utile_Class_Time::Get_TimeZone() const { return m_Clock.baseOffsetSeconds(); }

std::string Utile_Class_Time::Get_TimeZone_String() const {
  const int32_t offset = Get_TimeZone();
  // The sign is split off because division and remainder of a negative offset would give negative
  // parts: -19,800 becomes -05:30:00.
  const int32_t magnitude = offset < 0 ? -offset : offset;
  return std::string(offset < 0 ? "-" : "") + Padded(magnitude / 3600, 2) + ":" + Padded(magnitude / 60 % 60, 2) + ":" +
         Padded(magnitude % 60, 2);
}

// Consumes the text from the front and writes m_Server_Timezone only after every check has passed,
// so a refused text leaves the old offset.
bool Utile_Class_Time::Set_ServerTimeZone(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Takes the leading digits off the text and needs at least one. The cap keeps the running
  // number, and the total built from it, far from overflowing.
  auto readNumber = [&](int64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    out = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
      out = out * 10 + (text.front() - '0');
      if (out > 10'675'199) return false;
      text.remove_prefix(1);
    }
    return true;
  };
  int64_t first = 0;
  if (!readNumber(first)) return false;
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
  if (text.empty()) {
    // A number on its own means days, so "1" is 86,400 seconds; a colon after it makes it hours
    // and a dot makes it days.
    days = first;
  } else {
    if (text.front() == '.') {
      days = first;
      text.remove_prefix(1);
      if (!readNumber(hours)) return false;
    } else {
      hours = first;
    }
    if (text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    if (!readNumber(minutes)) return false;
    if (!text.empty() && text.front() == ':') {
      text.remove_prefix(1);
      if (!readNumber(seconds)) return false;
      if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        // The fraction must be readable but is then dropped, since the offset is held in whole
        // seconds.
        int64_t fraction = 0;
        if (!readNumber(fraction)) return false;
      }
    }
    // Also refuses anything left over after the last part. Hours stop at 23, so a full day has to
    // be written as days.
    if (!text.empty() || hours > 23 || minutes > 59 || seconds > 59) return false;
  }
  const int64_t total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
  // Checked on the magnitude, so the negated value fits 32 bits as well.
  if (total > std::numeric_limits<int32_t>::max()) return false;
  m_Server_Timezone = static_cast<int32_t>(negative ? -total : total);
  return true;
}

int32_t Utile_Class_Time::Get_TimeZoneGap() const { return m_Server_Timezone - Get_TimeZone(); }

// --- Texts and numbers ---------------------------------------------------------------------------

std::string Utile_Class_Time::FormatTimeSpan(int64_t ticks, std::string_view pattern) {
  const bool negative = ticks < 0;
  // Negates in unsigned arithmetic, because the smallest 64-bit value has no positive signed
  // counterpart.
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  // Each part is what remains below the next larger unit: 90,061.5 seconds split into 1 day, 1
  // hour, 1 minute, 1 second and a fraction of 5,000,000 ticks.
  const auto days = static_cast<int64_t>(magnitude / kTicksPerDay);
  const auto hours = static_cast<int64_t>(magnitude / kTicksPerHour % 24);
  const auto minutes = static_cast<int64_t>(magnitude / kTicksPerMinute % 60);
  const auto seconds = static_cast<int64_t>(magnitude / kTicksPerSecond % 60);
  const auto fraction = static_cast<int64_t>(magnitude % kTicksPerSecond);

  // This form alone writes the sign; a custom pattern shows the magnitude. The parts above would
  // read 1.01:01:01.5000000.
  if (pattern.empty()) {
    std::string out = negative ? "-" : "";
    if (days > 0) out += std::to_string(days) + ".";
    out += Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
    if (fraction > 0) out += "." + Padded(fraction, 7);
    return out;
  }

  std::string out;
  // The loop header does not advance i, so each case must move it past what it used, or the loop
  // would not end.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd':
        // The run length is a minimum width; a longer day count is still written in full.
        out += Padded(days, static_cast<int>(std::min<std::size_t>(run, 8)));
        i += run;
        break;
      case 'h':
        out += Padded(hours, run >= 2 ? 2 : 1);
        i += run;
        break;
      case 'm':
        out += Padded(minutes, run >= 2 ? 2 : 1);
        i += run;
        break;
      case 's':
        out += Padded(seconds, run >= 2 ? 2 : 1);
        i += run;
        break;
      case 'f':
      case 'F': {
        const std::size_t count = std::min<std::size_t>(run, 7);
        // Digits are cut, not rounded. Half a second gives 500 for "fff" and 5 for "FFF", which
        // drops trailing zeros.
        std::string digits = Padded(fraction, 7).substr(0, count);
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
        }
        out += digits;
        i += run;
        break;
      }
      case '\'':
      case '"': {
        const std::size_t close = pattern.find(c, i + 1);
        // A quote that is never closed takes the rest of the pattern as literal text.
        const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
        out.append(pattern.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? pattern.size() : close + 1;
        break;
      }
      case '\\':
        // The next character is written as it stands; a backslash at the very end writes nothing.
        if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
        i += 2;
        break;
      case '%':
        ++i;  // "%d" is "d" on its own
        break;
      default:
        // Strictly a literal must be quoted; a plain one is written as it stands.
        out.push_back(c);
        ++i;
        break;
    }
  }
  return out;
}

std::string Utile_Class_Time::GetTimeString(TimeStyle style, double sectime, const SystemTextLookup& systemText) {
  // Written as a negation so that NaN becomes 0 as well.
  if (!(sectime > 0)) sectime = 0;
  const auto text = [&](int n) { return systemText ? systemText(n) : std::string(); };
  const int64_t ticks = SecondsToTicks(sectime);
  // Taken from the rounded ticks, so the chosen unit agrees with the printed digits: 59.9996
  // seconds count as 60.
  const int64_t s = ticks / kTicksPerSecond;
  const int64_t days = s / 86'400;
  const int64_t hours = s / 3'600;
  switch (style) {
    case TimeStyle::mm_ss:
      // Minutes are those within the hour, so 3,725 seconds read 02:05.
      return FormatTimeSpan(ticks, "mm':'ss");
    case TimeStyle::plus_mm_ss:
      return FormatTimeSpan(ticks, "'+ 'mm':'ss");
    case TimeStyle::hh_mm_ss:
      return FormatTimeSpan(ticks, "hh':'mm':'ss");
    case TimeStyle::Two_Largest_units: {
      const int64_t s32 = std::min<int64_t>(s, std::numeric_limits<int32_t>::max());
      // A year counts as 365 days and a month as 30, and the rest is dropped: 364 days give 12 in
      // entry 2.
      if (s32 > 31'535'999) return Fill(text(1), {s32 / 31'536'000});
      if (s32 > 2'591'999) return Fill(text(2), {s32 / 2'592'000});
      if (s32 > 86'399) return Fill(text(3), {s32 / 86'400});
      // Entries 4 to 6 are time-span patterns, unlike the placeholder texts 1 to 3. An empty one
      // makes FormatTimeSpan use its constant form.
      if (s32 >= 3'600) return FormatTimeSpan(ticks, text(4));
      if (s32 >= 60) return FormatTimeSpan(ticks, text(5));
      return FormatTimeSpan(ticks, text(6));
    }
    case TimeStyle::Ago_Largest_units: {
      if (days > 0) return Fill(text(8), {days});
      if (hours > 0) return Fill(text(9), {hours});
      const int64_t minutes = s / 60;
      if (minutes > 0) return Fill(text(10), {minutes});
      return FormatTimeSpan(ticks, text(6));
    }
    case TimeStyle::Left_Largest_units: {
      if (days > 0) return Fill(text(11), {days});
      if (hours > 0) return Fill(text(12), {hours});
      if (s == 0) return FormatTimeSpan(ticks, "");
      // Remaining minutes are rounded up, so 61 seconds give 2 and the last second still gives 1;
      // the Ago style rounds down.
      return Fill(text(13), {(s + 59) / 60});
    }
    case TimeStyle::Day_Hour_Min_Unit:
      return Fill(text(15), {days, s % 86'400 / 3'600, s % 3'600 / 60});
    case TimeStyle::Hour_Min_Sec_Unit:
      return Fill(text(14), {s % 86'400 / 3'600, s % 3'600 / 60, s % 60});
    case TimeStyle::None:
    default:
      return FormatTimeSpan(ticks, "");
  }
}

std::string Utile_Class_Time::GetTimeString(TimeStyle style, double sectime) const {
  return GetTimeString(style, sectime, m_SystemText);
}

uint32_t Utile_Class_Time::StartupRandomSeed() const {
  constexpr uint64_t kTicksAtEpoch = 621'355'968'000'000'000ULL;  // 0001-01-01 to 1970-01-01
  const auto localMilli = static_cast<uint64_t>(static_cast<int64_t>(Get_Time_Milli()));
  // The cast keeps the low 32 bits. The clock counts milliseconds, so the seed moves in steps of
  // 10,000 ticks.
  return static_cast<uint32_t>(kTicksAtEpoch + localMilli * static_cast<uint64_t>(kTicksPerMilli));
}

int64_t Utile_Class_Time::GetUniqeID(engine::Settings& settings) {
  // A stored value that cannot be read counts as never set.
  const int64_t next = Utile_Class_Values::Get_Int64(settings.GetString("UniqeNo", "0")) + 1;
  settings.SetString("UniqeNo", std::to_string(next));
  // Flushed before the number is handed out, so that it is stored by the time a caller uses it.
  // The first number is 1.
  settings.Flush();
  return next;
}
