// Energy on the stand-in server recharges by the item table's rule, as the client counts it: one
// unit per interval up to the cap, the time run towards the next unit carried over, the state
// kept across a restart, and a stage start after a wait paying with the recharged energy.
#include <gtest/gtest.h>

#include <atomic>

#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "server/game_rules.h"
#include "tests/server/server_fixture.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

using server_test::Reply;

constexpr int64_t kEnergy = 5;
constexpr int64_t kMinute = 60'000;
// The shipped item table: a cap of 30, a unit every 5 minutes.
constexpr int64_t kUnit = 5 * kMinute;
constexpr int64_t kCap = 30;
constexpr const char* kFirstStage = "1001";  // costs 5
constexpr int64_t kT0 = 1'773'100'800'000;

class EnergyRecharge : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("energy");
    StartAt();
  }
  void StartAt() {
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
  }
  void Restart() {
    server_->Stop();
    server_.reset();
    StartAt();
  }
  void Wait(int64_t ms) { clock_ += ms; }
  int Start() { return static_cast<int>(Send("stage.php", "stagestart", {User(), "1", kFirstStage, {}}).Code()); }
  // The energy entry [index, serial, count, lock, time] of a full user read.
  std::pair<int64_t, int64_t> EnergyAndTime() {
    Reply r = Send("user.php", "playinfo", {User()});
    for (const MsgPackNode& item : r.Data().Item(10).AsArray())
      if (item.Item(0).AsInteger() == kEnergy) return {item.Item(2).AsInteger(), item.Item(4).AsInteger()};
    return {-1, -1};
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(EnergyRecharge, OneUnitPerIntervalUpToTheCapKeptAcrossARestart) {
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  EXPECT_EQ(EnergyAndTime(), std::make_pair(kCap, kT0));
  Wait(kMinute);
  ASSERT_EQ(Start(), 1);  // from a full stack: the next unit counts from now
  EXPECT_EQ(EnergyAndTime(), std::make_pair(kCap - 5, kT0 + kMinute));

  Wait(kUnit - 1);
  EXPECT_EQ(EnergyAndTime().first, kCap - 5);
  Wait(1);
  EXPECT_EQ(EnergyAndTime(), std::make_pair(kCap - 4, kT0 + kMinute + kUnit));

  // Two and a half intervals later, after a restart: two units, the half carried over.
  Restart();
  Wait(2 * kUnit + kUnit / 2);
  EXPECT_EQ(EnergyAndTime(), std::make_pair(kCap - 2, kT0 + kMinute + 3 * kUnit));
  Restart();
  Wait(kUnit / 2);
  EXPECT_EQ(EnergyAndTime().first, kCap - 1);

  // Never past the cap, however long the wait; at the cap the count waits from now.
  Wait(100 * kUnit);
  EXPECT_EQ(EnergyAndTime(), std::make_pair(kCap, clock_.load()));
}

TEST_F(EnergyRecharge, StageStartAfterAWaitPaysWithTheRechargedEnergy) {
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Start(), 4) << "no energy left";
  Wait(4 * kUnit);
  EXPECT_EQ(Start(), 4) << "four units are not the cost of five";
  Wait(kUnit);
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(EnergyAndTime(), std::make_pair(int64_t{0}, kT0 + 5 * kUnit));

  // The client's own rule, fed the server's answer and the same table, reads the same count.
  Wait(3 * kUnit + kMinute);
  Reply info = Send("user.php", "playinfo", {User()});
  ToolData tables;
  TItemInfoData energy;
  energy.Idx = static_cast<int>(kEnergy);
  energy.Type = EItemType::Energy;
  energy.Value = {30, 5, 0, 0};
  tables.ItemInfo.AllList.push_back(&energy);
  tables.ItemInfo.DIC_Idx[energy.Idx] = &energy;
  UserInfo user(&tables);
  const int64_t now = clock_.load();
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [now] { return now; };
  user.SetHooks(std::move(hooks));
  ASSERT_EQ(user.READ_RES_USER_INFO_ALL(info.Data()), 0);
  EXPECT_EQ(user.GetItemCnt(static_cast<int32_t>(kEnergy)), 3);
  EXPECT_EQ(EnergyAndTime().first, 3);
}

}  // namespace
