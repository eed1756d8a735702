// The player's own count of mission events: which missions an event counts (kind and values, the
// grade threshold of chips, the period, Login once a day, a step waiting on its predecessor's
// reward but in guide mode, one event's missions, nothing once complete or while signed out), and
// the list read from the server with its rewarded missions marked; what gained items count; the orders of mission lists
// and mileage tracks.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/user/records/user_fixture.h"
#include "user/game_value_user_lookups.h"

namespace {

constexpr int64_t kNow = 1'773'230'400'000;  // 12:00 UTC
constexpr int64_t kEvent = 9;

struct Event {
  EMissionType type;
  int64_t value1 = 0;
  int64_t add = 1;
  int64_t euid = 0;
};

struct Case {
  const char* what;
  int64_t userNo;
  std::vector<Event> events;
  std::map<int, int> counts;  ///< mission index -> count expected (the others 0)
};

class UserMissions : public ::testing::TestWithParam<Case> {
protected:
  void SetUp() override {
    // idx, mode, kind, value 1, target, next
    Row(1, EMissionMode::Day, EMissionType::Login, 0, 5, 0);
    Row(2, EMissionMode::Day, EMissionType::GetChip, 3, 5, 0);
    Row(3, EMissionMode::Day, EMissionType::Play, 0, 2, 4);
    Row(4, EMissionMode::Day, EMissionType::Play, 0, 2, 0);
    Row(5, EMissionMode::Guide, EMissionType::Play, 0, 2, 6);
    Row(6, EMissionMode::Guide, EMissionType::Play, 0, 2, 0);
    Row(7, EMissionMode::SevenDay, EMissionType::Play, 0, 1, 0);
    user = std::make_unique<UserInfo>(&tables.td);
    UserInfoHooks hooks;
    hooks.ServerTimeMs = [] { return kNow; };
    user->SetHooks(hooks);
    for (int idx = 1; idx <= 7; ++idx) {
      UMission m;
      m.Bind(user.get());
      m.Idx = idx;
      m.EID = idx == 7 ? kEvent : 0;
      user->Mission.push_back(m);
    }
  }
  void Row(int idx, EMissionMode mode, EMissionType type, int value1, int cnt, int next) {
    auto rec = std::make_unique<TMissionInfoData>();
    rec->m_Idx = idx;
    rec->m_Mode = mode;
    rec->m_Type = type;
    rec->m_Values = {value1, 0, 0};
    rec->m_Cnt = cnt;
    rec->m_Next = next;
    RewardInfo reward;
    reward.Type = ERewardType::Item;
    reward.Idx = 3;
    reward.Cnt = 10;
    rec->Rewards = {reward};
    auto& t = tables.td.Mission;
    t.DIC_Idx[idx] = rec.get();
    t.DIC_Mode[mode].push_back(rec.get());
    if (next > 0) t.DIC_Befor[next] = idx;
    t.m_Store.push_back(std::move(rec));
  }
  user_test::Tables tables;
  std::unique_ptr<UserInfo> user;
};

TEST_P(UserMissions, CountsWhatTheEventMatches) {
  const Case& c = GetParam();
  user->UserNo = c.userNo;
  for (const Event& e : c.events) user->CheckMission(e.type, e.value1, 0, 0, e.add, e.euid);
  for (int idx = 1; idx <= 7; ++idx) {
    SCOPED_TRACE(idx);
    const auto it = c.counts.find(idx);
    EXPECT_EQ(user->GetMission(idx == 7 ? kEvent : 0, idx)->GetCnt(), it == c.counts.end() ? 0 : it->second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserMissions,
    ::testing::Values(
        Case{"signed out", 0, {{EMissionType::Play}, {EMissionType::Login}}, {}},
        Case{"login twice a day counts once", 1, {{EMissionType::Login}, {EMissionType::Login}}, {{1, 1}}},
        Case{"chips at the grade or above", 1,
             {{EMissionType::GetChip, 3}, {EMissionType::GetChip, 2}, {EMissionType::GetChip, 5, 2}}, {{2, 3}}},
        Case{"a step waits on its predecessor's reward, a guide step does not", 1, {{EMissionType::Play}},
             {{3, 1}, {5, 1}, {6, 1}, {7, 1}}},
        Case{"one event's missions", 1, {{EMissionType::Play, 0, 1, kEvent}}, {{7, 1}}},
        Case{"complete missions stop counting", 1,
             {{EMissionType::Play}, {EMissionType::Play}, {EMissionType::Play}}, {{3, 2}, {5, 2}, {6, 2}, {7, 1}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char ch : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

TEST_F(UserMissions, TheListMarksRewardedMissionsAndTheNextStepCountsOnceItsPredecessorIsTaken) {
  user->UserNo = 1;
  // [idx, cnt, stime, etime, state, utime, eid]; a row the table lacks is left out.
  const user_test::Answer res("[[3, 2, 0, 0, 2, 0, 0], [4, 0, 0, 0, 0, 0, 0], [99, 1, 0, 0, 0, 0, 0]]");
  ASSERT_TRUE(user->READ_RES_MISSIONINFO(res.Root()));
  ASSERT_EQ(user->Mission.size(), 2u);
  EXPECT_TRUE(user->GetMission(0, 3)->IsReceived(0));
  EXPECT_TRUE(user->GetMission(0, 3)->IsEnd());
  EXPECT_FALSE(user->IsMissionAlarm(0));
  user->CheckMission(EMissionType::Play, 0, 0, 0, 2);
  EXPECT_EQ(user->GetMission(0, 4)->GetCnt(), 2);
  EXPECT_TRUE(user->IsMissionAlarm(0, EMissionMode::Day));
  // A list that does not read leaves the missions as they were.
  const user_test::Answer bad("[[4, \"x\"]]");
  EXPECT_FALSE(user->READ_RES_MISSIONINFO(bad.Root()));
  EXPECT_EQ(user->Mission.size(), 2u);
  // A mission that ended at the day's reset (midnight) is dropped.
  user->GetMission(0, 4)->ETime = kNow - 43'200'000;
  user->Check_Mission();
  EXPECT_EQ(user->GetMission(0, 4), nullptr);
}

TEST_F(UserMissions, ListsPutMissionsToTakeFirstAndTheFinishedLastAndTracksGoByTarget) {
  // idx -> (count, first reward taken); targets: 1, 2 of 5; 3 .. 6 of 2; 7 of 1.
  const std::map<int, std::pair<int, bool>> states = {{1, {5, true}},  {2, {5, false}}, {3, {0, false}},
                                                      {4, {2, false}}, {5, {1, false}}, {6, {0, true}},
                                                      {7, {1, false}}};
  const std::map<int, int> rank = {{1, 1000}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 1000}, {7, 0}};
  std::vector<UMission*> list;
  for (const int idx : {6, 1, 7, 3, 5, 4, 2}) {
    UMission* m = user->GetMission(idx == 7 ? kEvent : 0, idx);
    ASSERT_NE(m, nullptr);
    m->Cnt = states.at(idx).first;
    m->IsReward[0] = states.at(idx).second;
    EXPECT_EQ(GameValue::Mission_GetSortValue(*m), rank.at(idx)) << idx;
    list.push_back(m);
  }
  const auto order = [](const std::vector<UMission*>& missions) {
    std::vector<int> out;
    for (const UMission* m : missions) out.push_back(m != nullptr ? m->Idx : -1);
    return out;
  };
  std::vector<UMission*> missions = list;
  missions.insert(missions.begin() + 2, nullptr);
  GameValue::MissionListSort(missions);
  EXPECT_EQ(order(missions), (std::vector<int>{2, 4, 7, 3, 5, 1, 6, -1}));

  UMission unknown;  // no table row: counts as a target of 0
  unknown.Bind(user.get());
  unknown.Idx = 99;
  std::vector<UMission*> track = list;
  track.push_back(&unknown);
  track.insert(track.begin(), nullptr);
  GameValue::MileageListSort(track);
  EXPECT_EQ(order(track), (std::vector<int>{99, 7, 3, 4, 5, 6, 1, 2, -1}));
}

TEST_F(UserMissions, GainedItemsCountTheirItemAndChipsTheirGrade) {
  user->UserNo = 1;
  tables.Item(30, EItemType::Chip, 2, EGrade::Epic);
  tables.Item(31, EItemType::Chip, 2, EGrade::Rare);
  tables.Item(40, EItemType::GameSpeed);
  tables.Item(41, EItemType::Exp);
  // idx, mode, kind, value 1 (the item), target, next; mission 2 counts chips of grade 3 or more.
  Row(8, EMissionMode::Day, EMissionType::GetItem, 30, 100, 0);
  Row(9, EMissionMode::Day, EMissionType::GetItem, 40, 100, 0);
  Row(10, EMissionMode::Day, EMissionType::GetItem, 41, 100, 0);
  for (const int idx : {8, 9, 10}) {
    UMission m;
    m.Bind(user.get());
    m.Idx = idx;
    user->Mission.push_back(m);
  }
  struct Gain {
    const char* what;
    int32_t item;
    int32_t cnt;
    std::map<int, int> counts;  ///< mission index -> count after the gain
  };
  const Gain gains[] = {
      {"two chips of the grade", 30, 2, {{2, 2}, {8, 2}}},
      {"a chip below the grade counts as an item only", 31, 3, {{2, 2}, {8, 2}}},
      {"three days of a timed pass are one gain", 40, 3, {{2, 2}, {8, 2}, {9, 1}}},
      {"experience is no item", 41, 50, {{2, 2}, {8, 2}, {9, 1}}},
  };
  for (const Gain& g : gains) {
    SCOPED_TRACE(g.what);
    RewardInfo r;
    r.Type = ERewardType::Item;
    r.Idx = g.item;
    r.Cnt = g.cnt;
    user->SetRewards({r});
    for (const int idx : {2, 8, 9, 10}) {
      const auto it = g.counts.find(idx);
      EXPECT_EQ(user->GetMission(0, idx)->GetCnt(), it == g.counts.end() ? 0 : it->second) << idx;
    }
  }
}

}  // namespace
