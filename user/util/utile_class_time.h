#pragma once
// The game's clock: server time kept as an offset from the device's clock (re-synchronised by
// every server answer), the server's daily reset moment, whole-day and weekday arithmetic and
// the time texts that timers show. Every game time is milliseconds since 1970-01-01 00:00 UTC.
//
// The device clock is read only through DeviceClock, so tests set "now" themselves; every
// function that depends on now also has a form that takes now as an argument.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "user/util/utile_class_values.h"

namespace engine {
class Settings;
}

/// Where the device's own clock and time zone are read.
struct DeviceClock {
  /// Device UTC now in milliseconds since the epoch.
  std::function<int64_t()> utcNowMilli;
  /// Offset of the device's local time from UTC, in seconds, at a given UTC time (summer time
  /// included).
  std::function<int32_t(int64_t utcMilli)> localOffsetSeconds;
  /// The device's base offset from UTC in seconds (standard time, without summer time).
  std::function<int32_t()> baseOffsetSeconds;

  /// The real device clock and zone.
  static DeviceClock System();
  /// A clock that always reads `utcMilli`, in a zone `offsetSeconds` east of UTC (tests).
  static DeviceClock Fixed(int64_t utcMilli, int32_t offsetSeconds = 0);
};

/// Clock members of `Utile_Class`.
class Utile_Class_Time {
public:
  /// Timer text styles of GetTimeString.
  enum class TimeStyle : int32_t {
    None = -1,
    mm_ss = 0,
    plus_mm_ss = 1,
    Two_Largest_units = 2,
    Ago_Largest_units = 3,
    Left_Largest_units = 4,
    hh_mm_ss = 5,
    Day_Hour_Min_Unit = 6,
    Hour_Min_Sec_Unit = 7,
  };
  /// Looks up entry `n` of the data tables' System text table (empty when missing).
  using SystemTextLookup = std::function<std::string(int n)>;

  static constexpr int64_t ONEDAY_MILLISEC = 86'400'000;
  static constexpr int64_t ONEHOUR_MILLISEC = 3'600'000;

  /// Starts synchronised to the device clock (offset 0), reset at UTC midnight.
  explicit Utile_Class_Time(DeviceClock clock = DeviceClock::System());

  /// The device clock in use.
  const DeviceClock& Clock() const { return m_Clock; }
  /// Replaces the device clock (tests).
  void SetClock(DeviceClock clock) { m_Clock = std::move(clock); }

  // --- Server clock ---------------------------------------------------------------------
  /// Synchronises to a server time in unix milliseconds; negative and non-finite values are ignored.
  void SetServerTime(double unixMilli);
  /// Synchronises to a server time text ("yyyy-MM-dd HH:mm:ss[.fff]", UTC); empty or
  /// unreadable texts change nothing.
  void SetServerTime(std::string_view text);
  /// Server now as a date-time: device UTC now plus the offset.
  UtcDateTime Get_ServerDateTime() const;
  /// Server now in milliseconds: the game's current time everywhere.
  double Get_ServerTime_Milli() const;
  /// Server now in seconds.
  double Get_ServerTime() const;
  /// Server time minus device time, in whole milliseconds.
  int64_t GetDiffTime() const { return diffTime; }
  /// A diagnostic text of the last synchronisation.
  std::string GetTimeStringLog() const;

  // --- Daily reset ----------------------------------------------------------------------
  /// Sets the server's daily reset hour (UTC); 0 resets at midnight, 9 is kept as -15 hours.
  void Set_ServerResetTime(int hour);
  /// The reset offset in hours from UTC midnight (0 or hour - 24).
  int32_t Get_ResetTime_Hour() const { return ResetTime_Hour; }
  /// The reset offset in milliseconds.
  int64_t Get_ResetTIme_Millisec() const { return ResetTime_Hour_Millisec; }
  /// The reset moment that governs the current server day; -1 uses the configured hour (the
  /// latest reset at or before now), a hour >= 0 that hour of the UTC day.
  double Get_ServerResetTime(int resettime_hour = -1) const;
  /// Get_ServerResetTime at a given server time in milliseconds.
  int64_t Get_ServerResetTime_At(int64_t nowMilli, int resettime_hour = -1) const;
  /// True when a daily reset has passed since `time_milli`.
  bool IsDayReset(double time_milli, int resettime_hour = -1) const;
  /// The reset moment at or before `checktime` (configured hour).
  int64_t Get_ServerResetTime_FromTime(int64_t checktime) const;
  /// The reset moment at or before `checktime` for a reset offset in milliseconds.
  static int64_t ResetAtOrBefore(int64_t checktime, int64_t resetHourMillisec);

  // --- Whole days and weekdays ------------------------------------------------------------
  /// Server now cut to its UTC midnight.
  int64_t Get_ZeroTime() const;
  /// `time` cut to its UTC midnight.
  static int64_t Get_ZeroTime(int64_t time);
  /// Whether `date` falls on the server's current UTC date.
  bool IsSameDay(UtcDateTime date) const;
  /// Whether a time in milliseconds falls on the server's current UTC day.
  bool IsSameDay(int64_t timeMilli) const;
  /// Server weekday now (0 Sunday ... 6 Saturday).
  int GetServerDayofWeek() const;
  /// Device local weekday now, yesterday's local weekday, and the local month (1-12).
  int GetDayofWeek() const;
  int GetYesterDayofWeek() const;
  int GetMonth() const;
  /// Weekday (0 Sunday) of a UTC time in milliseconds.
  static int DayOfWeekUtc(int64_t milli);
  /// Days from the UTC date of `millisectime` until the next weekday `dow` (0 on that day).
  static int GetNeedDays(int64_t millisectime, int dow);
  /// Seconds from `time` (server now when <= 0) until the end of the next weekday `day` that is
  /// not today.
  double Get_RemainDayTime(int day, double time = 0) const;

  // --- Device clock and conversions -------------------------------------------------------
  /// The device's LOCAL wall-clock now counted from the epoch (the zone offset is included):
  /// seconds, milliseconds and days.
  double Get_Time() const;
  double Get_Time_Milli() const;
  double Get_Time_Day() const;
  double Get_Time_Milli_static() const { return Get_Time_Milli(); }
  /// A date-time in seconds and milliseconds since the epoch.
  static double Get_UnixTime(UtcDateTime date);
  static double Get_UnixTime_Milli(UtcDateTime date);
  /// The date-time of unix milliseconds.
  static UtcDateTime GetDateTime(int64_t unixMilli);
  /// The device's base UTC offset in seconds, and as "hh:mm:ss" (negative offsets "-hh:mm:ss").
  int32_t Get_TimeZone() const;
  std::string Get_TimeZone_String() const;
  /// Sets the server's UTC offset from a time-span text ("09:00:00", "-05:30", "1.00:00:00");
  /// false (nothing changed) when it cannot be read.
  bool Set_ServerTimeZone(std::string_view text);
  /// The server's UTC offset in seconds minus the device's.
  int32_t Get_TimeZoneGap() const;

  // --- Texts and numbers -----------------------------------------------------------------
  /// Sets where GetTimeString finds the System texts.
  void SetSystemTexts(SystemTextLookup lookup) { m_SystemText = std::move(lookup); }
  /// A timer text of `sectime` seconds in the given style (negative times count as 0).
  std::string GetTimeString(TimeStyle style, double sectime) const;
  /// The same with an explicit System text lookup.
  static std::string GetTimeString(TimeStyle style, double sectime, const SystemTextLookup& systemText);
  /// A duration of 100 ns ticks written with a custom time-span pattern ("mm':'ss",
  /// "hh'h 'mm'm'", "%d"); the empty pattern gives the constant form [-][d.]hh:mm:ss[.fffffff].
  static std::string FormatTimeSpan(int64_t ticks, std::string_view pattern);
  /// The start-up seed of the game's random generator: the low 32 bits of the device's local
  /// now counted in 100 ns ticks from 0001-01-01.
  uint32_t StartupRandomSeed() const;
  /// Next local sequence number: reads "UniqeNo" (default 0), adds one, stores and flushes it.
  static int64_t GetUniqeID(engine::Settings& settings);

private:
  DeviceClock m_Clock;
  SystemTextLookup m_SystemText;
  int64_t diffTime = 0;
  double syncTimeMilli = 0;
  std::string servertimestring;
  int32_t ResetTime_Hour = 0;
  int64_t ResetTime_Hour_Millisec = 0;
  int32_t m_Server_Timezone = 0;  // seconds
};
