// The colour of the player's own name on the profile page and in the player's own ranking row:
// gold once a lifetime gold membership was bought, unless its reward still waits in the mailbox;
// silver while a gold month runs; plain otherwise, a month that ran out included.
#include <gtest/gtest.h>

#include <string>

#include "battle/values/game_value.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "tests/ui/game_fixture.h"
#include "ui/popup_base.h"
#include "user/records/u_item.h"
#include "user/records/u_post.h"
#include "user/records/u_rank.h"
#include "user/user_info.h"
#include "user/util/msgpack_reader.h"

namespace {

constexpr int kForever = 50002;
constexpr int kForeverSale = 50006;
constexpr int kMonthItem = 19;

struct Case {
  const char* name;
  int bought;          // a lifetime good bought (0: none)
  bool rewardWaiting;  // its reward still waits in an unreceived post
  int monthDays;       // days of a gold month: > 0 running, < 0 run out, 0 none
  ENicknameColor expected;
};

class OwnNameColour : public ::testing::TestWithParam<Case> {};

TEST_P(OwnNameColour, OnTheProfileAndInTheOwnRankingRow) {
  const Case& c = GetParam();
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  user.Name = "Cao";
  if (c.bought != 0) user.GetBuyInfo(c.bought).Cnt = 1;
  if (c.rewardWaiting) {
    UPost post;
    post.UID = 77;
    RewardInfo reward;
    reward.Type = ERewardType::Package;
    reward.Idx = kMonthItem;
    reward.Cnt = 1;
    post.Rewards = {reward};
    user.Posts.push_back(post);
  }
  if (c.monthDays != 0) {
    UItem& month = user.AddItem(kMonthItem, 1);
    month._Cnt = static_cast<int64_t>(user.ServerTimeMs()) + static_cast<int64_t>(c.monthDays) * 86'400'000;
    ASSERT_NE(dynamic_cast<UItem_Time*>(&month), nullptr) << "the gold month is a timed item";
  }
  const std::string expected = GameValue::GetColorName("Cao", c.expected);

  PopupBase* page = game.Ui().Set_Popup(PopupName::Lobby_Profile);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return page->IsStart(); }, 600));
  const engine::Object* label = game.engine.Find("UIMng/Popup/Lobby_Profile/Frame/NickName");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->GetComponent<engine::ui::Text>(), nullptr);
  EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text, expected);

  // The own entry of a ranking carries the marks its row colours the name by.
  const auto bytes = MsgPackWriter::FromDescription(R"([[], [], [], [0, 0, 0], [0, []]])");
  ASSERT_TRUE(bytes.has_value());
  MsgPackDocument doc;
  ASSERT_TRUE(doc.DecodeFromBytes(std::span<const std::uint8_t>(*bytes)));
  ASSERT_TRUE(user.READ_RES_RANK_INFO(doc.Root(), EContentType::Stage_Normal));
  const RankInfo mine = user.GetRank(EContentType::Stage_Normal).MyRankInfo();
  EXPECT_EQ(mine.NickName, "Cao");
  EXPECT_EQ(mine.Membership_GoldForever, c.expected == ENicknameColor::Gold);
  EXPECT_EQ(mine.Membership_Gold, c.expected == ENicknameColor::Silver);
}

INSTANTIATE_TEST_SUITE_P(
    Profile, OwnNameColour,
    ::testing::Values(Case{"NoMembership", 0, false, 0, ENicknameColor::White},
                      Case{"LifetimeBought", kForever, false, 0, ENicknameColor::Gold},
                      Case{"LifetimeOnSaleBought", kForeverSale, false, 30, ENicknameColor::Gold},
                      Case{"LifetimeRewardStillInTheMailboxWithAMonth", kForeverSale, true, 30, ENicknameColor::Silver},
                      Case{"LifetimeRewardStillInTheMailbox", kForever, true, 0, ENicknameColor::White},
                      Case{"AMonthRunning", 0, false, 30, ENicknameColor::Silver},
                      Case{"AMonthRunOut", 0, false, -1, ENicknameColor::White}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
