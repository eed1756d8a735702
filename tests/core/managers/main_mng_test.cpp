// The top manager's background notices and its forced-update gate, on the real game.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/managers/local_push_mng.h"
#include "core/managers/main_mng.h"
#include "ui/boxes/msg_box_base.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "engine/services/device_stand_in.h"
#include "engine/services/local_notifications_stand_in.h"
#include "tests/ui/game_fixture.h"
#include "user/records/u_item.h"
#include "user/util/msgpack_reader.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

using bunker_test::GameFixture;
using Request = MainMng::LocalPushRequest;

// Times in these tests are plain seconds and are multiplied by 1000 where the clock, the energy
// timer or the patrol takes milliseconds.
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
constexpr int32_t kZone = 9 * 3600;  // the device's zone, east of UTC

// Local wall-clock seconds of 2026-01-10 at hh:mm.
int64_t LocalAt(int day, int hour, int minute) {
  using namespace std::chrono;
  // The date is counted as if the wall clock were UTC, so the result runs nine hours ahead of the
  // true instant. Set takes kZone off again before it feeds the clock, and ReservedLocal adds it
  // back, so expected and reserved times compare directly.
  const sys_days date = year{2026} / January / day;
  return date.time_since_epoch() / seconds(1) + hour * kHour + minute * 60;
}

// Warnings written while it lives.
class LogCapture {
public:
  // The sink keeps the last 64 lines and is shared with the default logger, so only what is logged
  // after this point can be found.
  LogCapture() : m_Sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    spdlog::default_logger()->sinks().push_back(m_Sink);
  }
  // The default logger outlives the test, so the sink has to be taken out again or it would go on
  // collecting lines for later tests.
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, m_Sink);
  }
  bool Contains(const std::string& text) const {
    for (const std::string& line : m_Sink->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_Sink;
};

// Grants permission and finds a channel for any id, so nothing turns a reservation away before it
// reaches Schedule, which throws.
class ThrowingNotifications final : public engine::services::ILocalNotifications {
public:
  bool HasPermission(const std::string&) const override { return true; }
  void RequestPermission(const std::string&) override {}
  bool RegisterChannel(const engine::services::NotificationChannel&) override { return true; }
  std::optional<engine::services::NotificationChannel> GetChannel(const std::string& id) const override {
    return engine::services::NotificationChannel{id, "", "", 4};
  }
  std::optional<int> Schedule(const engine::services::LocalNotification&) override {
    throw std::runtime_error("notification service gone");
  }
  void CancelAll() override {}
};

// Runs the real game with a recording notification service in place of the device's. A test sets
// clock and energy with Set, drives OnPause, then reads the result with ReservedLocal.
class LocalPush : public ::testing::Test {
protected:
  void SetUp() override {
    // To the lobby, where the item tables (energy among them) are loaded.
    ASSERT_TRUE(game.ReachLobby());
    // The fixture keeps its own reference, so a test can read the calls and reservations the
    // manager made. A fatal failure above skips this and the test body.
    service = std::make_shared<engine::services::LocalNotificationsStandIn>();
    game.Main().SetLocalNotifications(service);
  }

  // The device clock reads `local` (wall-clock seconds) in a zone 9 hours east of UTC; energy
  // is full in `fullIn` seconds (0: full now).
  void Set(int64_t local, int64_t fullIn) {
    // The clock takes the true instant in milliseconds plus the zone: local 12:00 is handed over
    // as 03:00 UTC with an offset of 32,400 s.
    game.Main().GetUtile()->SetClock(DeviceClock::Fixed((local - kZone) * 1000, kZone));
    UItem_Interval* energy = game.Main().GetUserInfo()->GetEnergy();
    ASSERT_NE(energy, nullptr);
    // One unit short of the cap, the unit coming back after `fullIn` seconds.
    energy->SetTimeData(fullIn > 0 ? fullIn * 1000 : 1000, 5, 0);
    // Nothing has elapsed yet, so the whole interval is still to run. A count of 4 out of 5 leaves
    // one unit to wait for; a count of 5 leaves none, whatever the interval.
    energy->_Time = 0;
    energy->_Cnt = fullIn > 0 ? 4 : 5;
    // Confirms the setup itself, so that a wrong notice time later points to the reservation and
    // not to the energy. The tolerance covers the floating-point result.
    ASSERT_NEAR(energy->GetMaxRemainTime(), static_cast<double>(fullIn), 0.001);
  }

  // Reserved notices as local wall-clock seconds, in the order reserved.
  std::vector<int64_t> ReservedLocal() const {
    // Fire times are true instants; adding the zone turns them back into the wall-clock seconds
    // LocalAt gives. The order is left as reserved, since the tests check that too.
    std::vector<int64_t> times;
    for (const auto& s : service->ScheduledNotifications())
      times.push_back(s.notification.fire_time.time_since_epoch() / std::chrono::seconds(1) + kZone);
    return times;
  }

  GameFixture game;
  std::shared_ptr<engine::services::LocalNotificationsStandIn> service;
};

// Pins both edges of the night. 20:59 stays and 21:00 moves to 08:00 of the next day, while 00:00
// to 07:59 move to 08:00 of the same day; 08:00 itself is unchanged.
TEST(LocalPushNight, ShiftsNightTimesToEightInTheMorning) {
  struct Case {
    int hour, minute;
    int64_t expected;
  } cases[] = {
      {20, 59, LocalAt(10, 20, 59)}, {21, 0, LocalAt(11, 8, 0)}, {23, 59, LocalAt(11, 8, 0)},
      {0, 0, LocalAt(10, 8, 0)},     {7, 59, LocalAt(10, 8, 0)}, {8, 0, LocalAt(10, 8, 0)},
      {12, 30, LocalAt(10, 12, 30)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainMng::AdjustLocalPushNight(LocalAt(10, c.hour, c.minute)), c.expected) << c.hour << ":" << c.minute;
}

// Calls the builder directly with made-up facts, without a game. The spacing between notices is
// not applied at this stage: two requests for the same minute both stay in the list.
TEST(LocalPushRequests, PatrolAndEnergyInTheNightSortByPriority) {
  MainMng::LocalPushFacts facts;
  facts.now = LocalAt(10, 22, 30);
  facts.serverMilli = 1'000'000;
  // Full at 01:30 in the night, so this notice moves to 08:00 on the 11th.
  facts.energyFullSeconds = 3 * kHour;
  facts.patrolLocked = false;
  // Equal to the server's now, so the patrol has just begun and has its full four hours left. It
  // would end at 02:30 and also moves to 08:00 on the 11th.
  facts.recentPatrolTime = 1'000'000;
  facts.patrolMaxTime = 4 * kHour * 1000;
  // Puts the text id into the text, so the checks below show which id each title and body came
  // from.
  facts.text = [](int id) { return "t" + std::to_string(id); };
  const std::vector<Request> list = MainMng::BuildLocalPushRequests(facts);
  ASSERT_EQ(list.size(), 3u);
  // The first two requests share one time, so only the priority settles their order. The third is
  // the reminder a day after now: 22:30 on the 11th, moved to 08:00 on the 12th.
  EXPECT_EQ(list[0].Time, LocalAt(11, 8, 0));
  EXPECT_EQ(list[0].Priority, 0);
  EXPECT_EQ(list[0].Title, "t176000");
  EXPECT_EQ(list[0].Body, "t176001");
  EXPECT_EQ(list[1].Time, LocalAt(11, 8, 0));
  EXPECT_EQ(list[1].Priority, 1);
  EXPECT_EQ(list[1].Title, "t176002");
  EXPECT_EQ(list[2].Time, LocalAt(12, 8, 0));
  EXPECT_EQ(list[2].Priority, 2);

  // A locked patrol, one never started or one already over makes no patrol notice.
  for (auto change : {+[](MainMng::LocalPushFacts& f) { f.patrolLocked = true; },
                      +[](MainMng::LocalPushFacts& f) { f.recentPatrolTime = 0; },
                      +[](MainMng::LocalPushFacts& f) { f.serverMilli = 1e12; }}) {
    // Each change works on a fresh copy, so exactly one reason is tested at a time. The energy
    // notice and the reminder remain, which makes two.
    MainMng::LocalPushFacts other = facts;
    change(other);
    EXPECT_EQ(MainMng::BuildLocalPushRequests(other).size(), 2u);
  }
}

// Each row sets the clock and the energy, pauses, compares the reserved times and resumes. With no
// patrol running, at most two notices come out: energy full, and the reminder 24 hours after the
// pause.
TEST_F(LocalPush, PauseReservesNoticesInOrderWithSpacingAndResumeCancels) {
  struct Case {
    const char* name;
    int64_t now;
    int64_t fullIn;
    std::vector<int64_t> expected;
  } cases[] = {
      // 22:30, full in 3 h: both land in the night and move to 08:00.
      {"night", LocalAt(10, 22, 30), 3 * kHour, {LocalAt(11, 8, 0), LocalAt(12, 8, 0)}},
      // Full within a minute: no energy notice.
      {"energy below a minute", LocalAt(10, 12, 0), 59, {LocalAt(11, 12, 0)}},
      {"energy full", LocalAt(10, 12, 0), 0, {LocalAt(11, 12, 0)}},
      // Energy 30 s before the return reminder: the reminder is skipped.
      {"within a minute", LocalAt(10, 12, 0), kDay - 30, {LocalAt(11, 11, 59) + 30}},
      // Exactly a minute apart: both.
      {"a minute apart", LocalAt(10, 12, 0), kDay - 60, {LocalAt(11, 11, 59), LocalAt(11, 12, 0)}},
      {"daytime", LocalAt(10, 10, 0), 2 * kHour, {LocalAt(10, 12, 0), LocalAt(11, 10, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.now, c.fullIn);
    game.Main().OnPause(true);
    EXPECT_EQ(ReservedLocal(), c.expected);
    game.Main().OnPause(false);
    // Also keeps the rows apart, since they all share one game and one service.
    EXPECT_TRUE(service->ScheduledNotifications().empty());
  }
  // Every pause and every resume cancels first.
  EXPECT_EQ(service->Calls().Count("CancelAll()"), 2 * std::size(cases));
}

// Pauses twice with no resume between. If the second pause did not cancel first, four notices
// would be reserved instead of two.
TEST_F(LocalPush, PauseAgainReplacesTheReservedNotices) {
  Set(LocalAt(10, 10, 0), 2 * kHour);
  game.Main().OnPause(true);
  game.Main().OnPause(true);
  EXPECT_EQ(ReservedLocal(), (std::vector<int64_t>{LocalAt(10, 12, 0), LocalAt(11, 10, 0)}));
  EXPECT_EQ(service->ScheduledNotifications()[0].notification.title, "Energy is full");
}

TEST_F(LocalPush, APatrolRunningWhenTheGameGoesToTheBackgroundGetsItsNotice) {
  // The patrol's start as the patrol-info answer gives it, `ago` seconds before the server's now.
  auto startPatrol = [&](int64_t ago) {
    const auto server = static_cast<int64_t>(game.Main().GetUtile()->Get_ServerTime_Milli());
    const auto bytes = MsgPackWriter::FromDescription("[" + std::to_string(server - ago * 1000) + ", 2]");
    ASSERT_TRUE(bytes.has_value());
    MsgPackDocument doc;
    ASSERT_TRUE(doc.DecodeFromBytes(std::span<const std::uint8_t>(*bytes)));
    ASSERT_TRUE(game.Main().GetUserInfo()->READ_RES_PATROLINFO(doc.Root()));
  };
  Set(LocalAt(10, 12, 0), 0);  // energy full: no energy notice

  startPatrol(3 * kHour);  // eight hours in all: over at 17:00
  game.Main().OnPause(true);
  EXPECT_EQ(ReservedLocal(), (std::vector<int64_t>{LocalAt(10, 17, 0), LocalAt(11, 12, 0)}));
  // The size is checked fatally because the next lines index into the list.
  ASSERT_EQ(service->ScheduledNotifications().size(), 2u);
  EXPECT_EQ(service->ScheduledNotifications()[0].notification.title, "Patrol complete");
  EXPECT_EQ(service->ScheduledNotifications()[0].notification.body, "Your patrol is over. Come and collect its finds!");
  game.Main().OnPause(false);
  EXPECT_TRUE(service->ScheduledNotifications().empty());

  startPatrol(6 * kHour);  // over at 14:00, during the day
  game.Main().OnPause(true);
  EXPECT_EQ(ReservedLocal(), (std::vector<int64_t>{LocalAt(10, 14, 0), LocalAt(11, 12, 0)}));
  game.Main().OnPause(false);

  startPatrol(8 * kHour);  // the patrol is full already: nothing to tell
  game.Main().OnPause(true);
  EXPECT_EQ(ReservedLocal(), (std::vector<int64_t>{LocalAt(11, 12, 0)}));
  game.Main().OnPause(false);

  // Two of the eight hours are gone, so six remain. The reminder falls at 20:00 the next day,
  // before the night begins, and keeps its time.
  Set(LocalAt(10, 20, 0), 0);  // over at 02:00: moved to the morning
  startPatrol(2 * kHour);
  game.Main().OnPause(true);
  EXPECT_EQ(ReservedLocal(), (std::vector<int64_t>{LocalAt(11, 8, 0), LocalAt(11, 20, 0)}));
  game.Main().OnPause(false);
}

TEST_F(LocalPush, NoticesSwitchedOffReserveNothingAndTheChoiceIsKept) {
  Set(LocalAt(10, 20, 30), 2 * kHour);
  game.Main().GetLocalPush()->SetLocalPushUse(false);
  game.Main().OnPause(true);
  EXPECT_TRUE(service->ScheduledNotifications().empty());
  EXPECT_EQ(service->Calls().Count("CancelAll()"), 1u) << "cancelled whatever the choice";
  // The fallback of 1 differs from the expected 0, so this passes only if the choice was really
  // stored.
  EXPECT_EQ(game.Main().GetSettings()->GetInt(LocalPushMng::USE_LOCALPUSH_KEY, 1), 0);
  game.Main().OnPause(false);
  game.Main().GetLocalPush()->SetLocalPushUse(true);
  game.Main().OnPause(true);
  // Energy would be full at 22:30 and moves to the morning; the reminder at 20:30 is still outside
  // the night.
  EXPECT_EQ(ReservedLocal(), (std::vector<int64_t>{LocalAt(11, 8, 0), LocalAt(11, 20, 30)}));
}

// The service turns down each reservation without throwing. Both Schedule calls must still be
// counted, which shows that the first refusal does not end the loop.
TEST_F(LocalPush, RefusedReservationIsLoggedAndTheRestGoOn) {
  Set(LocalAt(10, 10, 0), 2 * kHour);
  service->schedules_succeed = false;
  LogCapture log;
  EXPECT_NO_THROW(game.Main().OnPause(true));
  EXPECT_TRUE(log.Contains("로컬 푸시 예약 실패: 65535"));
  EXPECT_EQ(service->Calls().Count("Schedule(Energy is full,default)"), 1u);
  EXPECT_EQ(service->Calls().Count("Schedule(The bunker needs you,default)"), 1u);
}

TEST_F(LocalPush, ThrowingServiceIsLoggedAndDoesNotEscape) {
  game.Main().SetLocalNotifications(std::make_shared<ThrowingNotifications>());
  Set(LocalAt(10, 10, 0), 2 * kHour);
  LogCapture log;
  EXPECT_NO_THROW(game.Main().OnPause(true));
  // The logged line carries the exception's own text, so the pause got as far as Schedule and the
  // exception was caught on the way out.
  EXPECT_TRUE(log.Contains("로컬 푸시 연동 실패: notification service gone"));
  EXPECT_NO_THROW(game.Main().OnPause(false));
}

// --- forced update ---------------------------------------------------------------------------

constexpr const char* kUpdateButton = "UIMng/MsgBox/Msg_AppUpdate/Frame/BtnOK";
constexpr const char* kStoreUrl = "https://play.example.invalid/store/apps/details?id=com.example.bunker";

// Searches the fixture's list by popup name alone and ignores the position stored beside it.
bool Opened(const GameFixture& game, PopupName name) {
  for (const auto& [popup, pos] : game.opened)
    if (popup == name) return true;
  return false;
}

// A required code of 5 stops the client and 1 does not. A code of 0, one that is not a number and
// a missing one all count as no requirement, and each market reads only its own key.
TEST(UpdateGate, OnlyAppleAndGoogleClientsBelowTheRequiredCodeAreStopped) {
  struct Case {
    EMarketType market;
    const char* key;
    const char* code;  // nullptr: not in the configuration
    bool stopped;
  } cases[] = {
      {EMarketType::Google, "GOOGLE_CODE", "5", true},  {EMarketType::Google, "GOOGLE_CODE", "1", false},
      {EMarketType::Google, "GOOGLE_CODE", "0", false}, {EMarketType::Google, "GOOGLE_CODE", nullptr, false},
      {EMarketType::Google, "GOOGLE_CODE", "x", false}, {EMarketType::Google, "IOS_CODE", "5", false},
      {EMarketType::Apple, "IOS_CODE", "5", true},      {EMarketType::Apple, "GOOGLE_CODE", "5", false},
      {EMarketType::OneStore, "GOOGLE_CODE", "5", false}, {EMarketType::All, "IOS_CODE", "5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + (c.code ? c.code : "-") + " market " +
                 std::to_string(static_cast<int>(c.market)));
    // A game for each row, so that a box, an error flag or a configured code from one row cannot
    // decide the next.
    GameFixture game;
    MainMng& main = game.Main();
    main.GetUtile()->Market = c.market;
    if (c.code != nullptr) main.GetWebMng()->WEB_CONFIG[c.key] = c.code;
    // The result, the error-popup flag and the update box must agree in each row, so a client that
    // may go on sees no trace of the check.
    EXPECT_EQ(main.CheckUpdate(), c.stopped);
    EXPECT_EQ(main.CheckState(), c.stopped);
    EXPECT_EQ(main.GetWebMng()->IsNetErrorPopup(), c.stopped);
    const MsgBoxBase* box = game.Ui().GetMsgBox();
    EXPECT_EQ(box != nullptr && box->GetPopupName() == PopupName::Msg_AppUpdate, c.stopped);
  }
}

TEST(UpdateGate, OutdatedClientStopsAtTheTitleWithTheUpdateBox) {
  GameFixture game;
  WebMng* web = game.Main().GetWebMng();
  // Set before the first frame is stepped, so the start-up finds the codes when it reaches the
  // check.
  web->WEB_CONFIG["GOOGLE_CODE"] = "5";
  web->WEB_CONFIG["GOOGLE_MARKET_URL"] = kStoreUrl;
  ASSERT_TRUE(game.StepUntil([&] { return game.engine.Find(kUpdateButton) != nullptr; }));
  // Gives the start-up two more seconds' worth of frames at 60 a second, enough to show itself if
  // it went on behind the box.
  game.StepFrames(120);
  EXPECT_TRUE(game.Main().IS_State(MainMng::State::TITLE));
  EXPECT_FALSE(Opened(game, PopupName::Tap_To_Start));
  EXPECT_FALSE(Opened(game, PopupName::Login));

  // The back key leaves it open.
  game.ui->PressBack();
  game.StepFrames(30);
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_AppUpdate);

  // Its button opens the store, and the game stays behind the box.
  ASSERT_TRUE(game.StepUntil([&] {
    // The box is fetched anew on each step and may be null. The click waits until input is enabled
    // and the box reports its start, since the button's object exists before that.
    const MsgBoxBase* box = game.Ui().GetMsgBox();
    return game.ui->IsInputEnabled() && box != nullptr && box->IsStart();
  }));
  ASSERT_TRUE(game.ui->Click(kUpdateButton));
  game.StepFrames(60);
  // Compares the whole list, so a second opening from one click would fail too.
  EXPECT_EQ(game.Main().GetDevice()->OpenedUrls(), std::vector<std::string>{kStoreUrl});
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_AppUpdate);
  EXPECT_FALSE(Opened(game, PopupName::Tap_To_Start));
}

// The counterpart of the test above: a required code the client already meets lets the start-up
// reach the tap without an update box or an error flag.
TEST(UpdateGate, CurrentClientGoesOnToTheTap) {
  GameFixture game;
  game.Main().GetWebMng()->WEB_CONFIG["GOOGLE_CODE"] = "1";
  ASSERT_TRUE(game.StepUntil([&] { return Opened(game, PopupName::Tap_To_Start); }));
  EXPECT_FALSE(Opened(game, PopupName::Msg_AppUpdate));
  EXPECT_FALSE(game.Main().GetWebMng()->IsNetErrorPopup());
}

}  // namespace
