// The game clock: server offset, daily reset around the reset hour and day boundaries, weekday
// arithmetic and timer texts. The device clock is a fixed test clock throughout.
#include "user/util/utile_class_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "engine/data/settings.h"

namespace {

using namespace std::chrono;
using TimeStyle = Utile_Class_Time::TimeStyle;
constexpr int64_t kHour = Utile_Class_Time::ONEHOUR_MILLISEC;
constexpr int64_t kDay = Utile_Class_Time::ONEDAY_MILLISEC;

int64_t Ms(UtcDateTime t) { return t.time_since_epoch().count(); }
// Builds the moment directly in UTC, so expected values do not depend on the zone of the machine
// running the test.
int64_t At(year_month_day date, int hour, int minute = 0) {
  return Ms(UtcDateTime{sys_days{date}} + hours{hour} + minutes{minute});
}

/// A clock whose device time the test moves by hand.
struct ManualClock {
  int64_t now = 0;
  int32_t offset = 0;
  // The callbacks capture this object by pointer, so it must outlive the Utile_Class_Time built
  // from them and must not be copied or moved in between. In return, a later change to now or
  // offset is seen at the next call.
  DeviceClock Make() {
    DeviceClock clock;
    clock.utcNowMilli = [this] { return now; };
    // The moment passed in is ignored: the zone offset is the same for every date, without
    // daylight saving.
    clock.localOffsetSeconds = [this](int64_t) { return offset; };
    clock.baseOffsetSeconds = [this] { return offset; };
    return clock;
  }
};

// Only the difference between server and device time is stored. Server time is worked out on each
// call as device time plus that difference, so it keeps running between two server answers.
TEST(ServerClock, FollowsTheServerOffsetAcrossDeviceClockChanges) {
  ManualClock device;
  device.now = At(2024y / March / 1, 12);
  Utile_Class_Time time(device.Make());
  EXPECT_EQ(time.GetDiffTime(), 0);
  EXPECT_DOUBLE_EQ(time.Get_ServerTime_Milli(), static_cast<double>(device.now));

  const int64_t server = device.now + 90'000;  // the server runs 90 s ahead
  time.SetServerTime(static_cast<double>(server) + 0.7);  // the fraction is cut
  EXPECT_EQ(time.GetDiffTime(), 90'000);
  // The stored 90,000 ms stay as they are, so server time advances by the same 5,000 ms as the
  // device.
  device.now += 5'000;  // the device moves on (or the player changes its clock)
  EXPECT_DOUBLE_EQ(time.Get_ServerTime_Milli(), static_cast<double>(server + 5'000));
  EXPECT_DOUBLE_EQ(time.Get_ServerTime(), static_cast<double>(server + 5'000) / 1000.0);

  // A negative or NaN time must leave the last good offset in place instead of resetting it.
  time.SetServerTime(-1.0);  // ignored
  time.SetServerTime(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(time.GetDiffTime(), 90'000);
}

TEST(ServerClock, ReadsServerTimeTexts) {
  ManualClock device;
  device.now = At(2024y / January / 2, 3);
  Utile_Class_Time time(device.Make());
  time.SetServerTime(std::string_view("2024-01-02 03:04:05"));
  EXPECT_EQ(time.GetDiffTime(), 4 * 60'000 + 5'000);
  time.SetServerTime(std::string_view("2024-01-02 03:04:05.678"));
  EXPECT_EQ(time.GetDiffTime(), 4 * 60'000 + 5'678);
  // Neither an empty nor an unreadable text changes the offset.
  time.SetServerTime(std::string_view(""));
  time.SetServerTime(std::string_view("not a time"));
  EXPECT_EQ(time.GetDiffTime(), 4 * 60'000 + 5'678);
  // The log text shows server time, not device time: 03:00:00 plus the offset of 245,678 ms.
  EXPECT_NE(time.GetTimeStringLog().find("2024-01-02 03:04:05.678"), std::string::npos);
}

// A reset hour other than 0 is stored as hour - 24, counted back from the next midnight: 9 becomes
// -15, or -54,000,000 ms. Hour 0 stays 0. Code that reads the stored hour must expect a negative
// value.
TEST(DailyReset, StoresTheHourAsAnOffsetBeforeMidnight) {
  Utile_Class_Time time(DeviceClock::Fixed(0));
  time.Set_ServerResetTime(0);
  EXPECT_EQ(time.Get_ResetTIme_Millisec(), 0);
  time.Set_ServerResetTime(9);
  EXPECT_EQ(time.Get_ResetTime_Hour(), -15);
  EXPECT_EQ(time.Get_ResetTIme_Millisec(), -15 * kHour);
}

// The latest reset is the last one at or before now. With hour 9, 08:59 still belongs to
// yesterday's reset, while 09:00 sharp already starts the new one. The hours 0 and 23 test the
// same rule on both sides of midnight.
TEST(DailyReset, LatestResetAroundTheResetHourAndMidnight) {
  const auto today = 2024y / May / 10;
  const auto yesterday = 2024y / May / 9;
  struct Case {
    int resetHour;
    int64_t now;
    int64_t expected;
  } cases[] = {
      {9, At(today, 8, 59), At(yesterday, 9)},
      {9, At(today, 9, 0), At(today, 9)},
      {9, At(today, 23, 59), At(today, 9)},
      {9, At(today, 0, 0), At(yesterday, 9)},
      {0, At(today, 0, 0), At(today, 0)},
      {0, At(today, 23, 59), At(today, 0)},
      {0, At(today, 0, 0) - 1, At(yesterday, 0)},
      {23, At(today, 22, 59), At(yesterday, 23)},
      {23, At(today, 23, 0), At(today, 23)},
  };
  for (const auto& c : cases) {
    ManualClock device;
    device.now = c.now;
    Utile_Class_Time time(device.Make());
    time.Set_ServerResetTime(c.resetHour);
    // Passing -1 selects the hour stored by Set_ServerResetTime, so that call has to come first.
    EXPECT_DOUBLE_EQ(time.Get_ServerResetTime(-1), static_cast<double>(c.expected)) << c.resetHour << " " << c.now;
    // The variant that takes a moment must agree with the one that reads the clock when both are
    // given the same time.
    EXPECT_EQ(time.Get_ServerResetTime_FromTime(c.now), c.expected) << c.resetHour << " " << c.now;
    // A moment just after the latest reset has seen no reset since; one just before has.
    EXPECT_FALSE(time.IsDayReset(static_cast<double>(c.expected), -1));
    // One millisecond decides: a moment equal to the reset counts as after it, the millisecond
    // before does not.
    EXPECT_TRUE(time.IsDayReset(static_cast<double>(c.expected - 1), -1));
  }
}

// An explicit hour is placed on today's date without stepping back a day. At 06:00, hour 9
// therefore gives a moment still to come, where the stored hour read through -1 would give
// yesterday's 09:00.
TEST(DailyReset, AnExplicitHourLaterTodayGivesTheComingReset) {
  ManualClock device;
  device.now = At(2024y / May / 10, 6);
  Utile_Class_Time time(device.Make());
  EXPECT_DOUBLE_EQ(time.Get_ServerResetTime(9), static_cast<double>(At(2024y / May / 10, 9)));
  EXPECT_DOUBLE_EQ(time.Get_ServerResetTime(5), static_cast<double>(At(2024y / May / 10, 5)));
}

// Weekdays count from Sunday as 0 to Saturday as 6, and days begin at midnight UTC. The last
// millisecond before midnight already belongs to the previous day.
TEST(WholeDays, ZeroTimeSameDayAndWeekdays) {
  ManualClock device;
  device.now = At(2024y / May / 10, 13, 30);  // a Friday
  Utile_Class_Time time(device.Make());
  EXPECT_EQ(time.Get_ZeroTime(), At(2024y / May / 10, 0));
  EXPECT_EQ(Utile_Class_Time::Get_ZeroTime(At(2024y / May / 10, 23, 59)), At(2024y / May / 10, 0));
  EXPECT_TRUE(time.IsSameDay(At(2024y / May / 10, 0)));
  EXPECT_FALSE(time.IsSameDay(At(2024y / May / 10, 0) - 1));
  EXPECT_TRUE(time.IsSameDay(UtcDateTime{sys_days{2024y / May / 10}} + 23h));
  EXPECT_EQ(time.GetServerDayofWeek(), 5);
  EXPECT_EQ(Utile_Class_Time::DayOfWeekUtc(0), 4);  // 1970-01-01 was a Thursday
  // GetNeedDays counts forward from the given day and returns 0 for the same weekday. From Friday
  // (5) to Thursday (4) it is (4 - 5 + 7) % 7 = 6, and to Sunday (0) it is 2.
  EXPECT_EQ(Utile_Class_Time::GetNeedDays(device.now, 5), 0);
  EXPECT_EQ(Utile_Class_Time::GetNeedDays(device.now, 6), 1);
  EXPECT_EQ(Utile_Class_Time::GetNeedDays(device.now, 4), 6);
  EXPECT_EQ(Utile_Class_Time::GetNeedDays(device.now, 0), 2);
}

// Friday evening in UTC is already Saturday in UTC+9, so the server weekday and the local weekday
// must differ here.
TEST(WholeDays, LocalWeekdayUsesTheDeviceZone) {
  ManualClock device;
  device.now = At(2024y / May / 10, 20);  // Friday 20:00 UTC
  device.offset = 9 * 3600;                // Saturday 05:00 in UTC+9
  Utile_Class_Time time(device.Make());
  EXPECT_EQ(time.GetServerDayofWeek(), 5);
  EXPECT_EQ(time.GetDayofWeek(), 6);
  EXPECT_EQ(time.GetYesterDayofWeek(), 5);
  EXPECT_EQ(time.GetMonth(), 5);
  // Local time is returned as UTC milliseconds shifted by the zone offset, so it must not be
  // compared with server time directly.
  EXPECT_DOUBLE_EQ(time.Get_Time_Milli(), static_cast<double>(device.now + 9 * kHour));
  EXPECT_EQ(time.Get_TimeZone(), 9 * 3600);
  EXPECT_EQ(time.Get_TimeZone_String(), "09:00:00");
  EXPECT_TRUE(time.Set_ServerTimeZone("09:00:00"));
  // The gap is the server zone minus the device zone, in seconds, and is 0 when both are nine
  // hours ahead.
  EXPECT_EQ(time.Get_TimeZoneGap(), 0);
  EXPECT_TRUE(time.Set_ServerTimeZone("-05:30"));
  // -19,800 s for the server minus 32,400 s for the device gives -52,200 s.
  EXPECT_EQ(time.Get_TimeZoneGap(), -5 * 3600 - 1800 - 9 * 3600);
  EXPECT_FALSE(time.Set_ServerTimeZone("25:00"));
  EXPECT_FALSE(time.Set_ServerTimeZone("nine"));
  // The two refused texts left the zone set before them in force.
  EXPECT_EQ(time.Get_TimeZoneGap(), -5 * 3600 - 1800 - 9 * 3600);
}

// The result is in seconds and runs to the end of the named weekday, not to its start. Unlike
// GetNeedDays, today's own weekday means a full week ahead: from Friday noon, Friday gives 12 h
// plus 7 days.
TEST(WholeDays, RemainingTimeUntilTheEndOfTheNextWeekday) {
  ManualClock device;
  device.now = At(2024y / May / 10, 12);  // Friday noon
  Utile_Class_Time time(device.Make());
  // Until the end of Saturday: 12 h of Friday plus 24 h.
  EXPECT_DOUBLE_EQ(time.Get_RemainDayTime(6), 36.0 * 3600);
  // Friday itself counts as next week's Friday.
  EXPECT_DOUBLE_EQ(time.Get_RemainDayTime(5), (12.0 + 7 * 24) * 3600);
  // Monday: Sat, Sun, Mon after today's 12 h.
  EXPECT_DOUBLE_EQ(time.Get_RemainDayTime(1), (12.0 + 3 * 24) * 3600);
}

// Each style shows only its own fields, and larger units are dropped, not carried over: 3725 s is
// 1:02:05, which mm_ss shows as 02:05. A negative time counts as zero. These styles need no system
// texts, so an empty source will do.
TEST(TimeTexts, PatternStyles) {
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::mm_ss, 3725, {}), "02:05");
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::mm_ss, -5, {}), "00:00");
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::plus_mm_ss, 3725, {}), "+ 02:05");
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::hh_mm_ss, 3725, {}), "01:02:05");
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::hh_mm_ss, 86400 + 3725, {}), "01:02:05");
  // 93784 s is one day and 02:03:04. The day part appears only when it is not zero.
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::None, 93784, {}), "1.02:03:04");
  EXPECT_EQ(Utile_Class_Time::GetTimeString(TimeStyle::None, 0, {}), "00:00:00");
  // A value outside the enum falls back to the format of None.
  EXPECT_EQ(Utile_Class_Time::GetTimeString(static_cast<TimeStyle>(42), 61, {}), "00:01:01");
}

// Left styles round minutes up, so 61 s reads 2m and a running timer does not show 0m, while Ago
// styles cut down. Two_Largest_units counts a month as 30 days and a year as 365. It holds 1e12 s
// to 2,147,483,647 s, which is 68 such years.
TEST(TimeTexts, UnitStylesUseTheSystemTexts) {
  // The keys are system text numbers. Texts with {0} are filled with values, while those with
  // quoted letters, such as 4 to 6, are time span patterns.
  const std::map<int, std::string> texts = {
      {1, "{0}y"}, {2, "{0}mo"}, {3, "{0}d"}, {4, "hh'h 'mm'm'"}, {5, "mm'm 'ss's'"}, {6, "ss's'"},
      {8, "{0}d ago"}, {9, "{0}h ago"}, {10, "{0}m ago"}, {11, "{0}d left"}, {12, "{0}h left"},
      {13, "{0}m left"}, {14, "{0}:{1}:{2}"}, {15, "{0}d {1}h {2}m"},
  };
  Utile_Class_Time time(DeviceClock::Fixed(0));
  // The callback refers to the local map, so the map must live as long as the clock object uses
  // it. A number without an entry gives an empty text.
  time.SetSystemTexts([&](int n) {
    const auto it = texts.find(n);
    return it == texts.end() ? std::string() : it->second;
  });
  struct Case {
    TimeStyle style;
    double seconds;
    const char* expected;
  } cases[] = {
      {TimeStyle::Left_Largest_units, 0, "00:00:00"},
      {TimeStyle::Left_Largest_units, 1, "1m left"},
      {TimeStyle::Left_Largest_units, 61, "2m left"},
      {TimeStyle::Left_Largest_units, 3600, "1h left"},
      {TimeStyle::Left_Largest_units, 86400 * 2 + 5, "2d left"},
      {TimeStyle::Ago_Largest_units, 59, "59s"},
      {TimeStyle::Ago_Largest_units, 60, "1m ago"},
      {TimeStyle::Ago_Largest_units, 7300, "2h ago"},
      {TimeStyle::Ago_Largest_units, 86400, "1d ago"},
      {TimeStyle::Two_Largest_units, 59, "59s"},
      {TimeStyle::Two_Largest_units, 125, "02m 05s"},
      {TimeStyle::Two_Largest_units, 3725, "01h 02m"},
      {TimeStyle::Two_Largest_units, 86399, "23h 59m"},
      {TimeStyle::Two_Largest_units, 86400, "1d"},
      {TimeStyle::Two_Largest_units, 2592000, "1mo"},
      {TimeStyle::Two_Largest_units, 31536000, "1y"},
      {TimeStyle::Two_Largest_units, 1e12, "68y"},  // held to the 32-bit range
      {TimeStyle::Day_Hour_Min_Unit, 93784, "1d 2h 3m"},
      {TimeStyle::Hour_Min_Sec_Unit, 93784, "2:3:4"},
  };
  for (const auto& c : cases) EXPECT_EQ(time.GetTimeString(c.style, c.seconds), c.expected) << c.seconds;
}

TEST(TimeTexts, CustomTimeSpanPatterns) {
  // A tick is 100 ns, so one second is 10,000,000 ticks. The value is one day, 02:03:04 and a half
  // second.
  const int64_t ticks = (((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 10'000'000 + 5'000'000;
  // The percent sign marks a single letter as a custom pattern.
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(ticks, "%d"), "1");
  // The point and the colon are literals here and need a backslash.
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(ticks, "dd\\.hh\\:mm"), "01.02:03");
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(ticks, "h'h' m'm' s's'"), "2h 3m 4s");
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(ticks, "ss\\.ff"), "04.50");
  // Capital F drops trailing zeros, so .50 becomes .5, while small f keeps them.
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(ticks, "ss\\.FF"), "04.5");
  // An empty pattern gives the full form, with all seven fraction digits when there is a fraction.
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(ticks, ""), "1.02:03:04.5000000");
  // A negative span gets one sign in front, and its fields stay positive.
  EXPECT_EQ(Utile_Class_Time::FormatTimeSpan(-ticks, ""), "-1.02:03:04.5000000");
}

TEST(ServerClock, StartupSeedIsTheLowWordOfLocalTicks) {
  EXPECT_EQ(Utile_Class_Time(DeviceClock::Fixed(0)).StartupRandomSeed(), 4155867136u);
  // One second east adds 10,000,000 ticks to local time, which is exactly the difference between
  // the two seeds. The seed therefore follows the device zone too.
  EXPECT_EQ(Utile_Class_Time(DeviceClock::Fixed(0, 1)).StartupRandomSeed(), 4165867136u);  // one second east
}

TEST(UniqueId, CountsUpFromAFreshInstallAndSurvivesARestart) {
  // The process id in the name keeps test runs at the same time from sharing a settings file.
  const auto dir = std::filesystem::temp_directory_path() / ("uniqe_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The first settings object is gone at the end of its block. The second one can continue at 4
    // only if the counter reached the file.
    engine::Settings settings(dir / "settings.json");
    EXPECT_EQ(Utile_Class_Time::GetUniqeID(settings), 1);
    EXPECT_EQ(Utile_Class_Time::GetUniqeID(settings), 2);
    EXPECT_EQ(Utile_Class_Time::GetUniqeID(settings), 3);
  }
  {
    engine::Settings settings(dir / "settings.json");
    EXPECT_EQ(Utile_Class_Time::GetUniqeID(settings), 4);
    settings.SetString("UniqeNo", "garbage");  // unreadable counts as never set
    // After an unreadable counter, numbering starts over at 1, so ids handed out earlier can come
    // up again.
    EXPECT_EQ(Utile_Class_Time::GetUniqeID(settings), 1);
  }
  // The checks above do not stop the test when they fail, so the folder is removed in that case
  // too.
  std::filesystem::remove_all(dir);
}

}  // namespace
