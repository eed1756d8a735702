// The settings popup and the mailbox's pieces on a game in the lobby without a server: the tabs
// shown in the lobby and in a battle, pages made once and kept, the post order, when receive-all
// can take something, and a post row's look (purchase posts without a count-down, packages shown
// by what they hold).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tests/ui/game_fixture.h"
#include "ui/setting/item_lobby_setting_mail.h"
#include "ui/setting/lobby_setting.h"
#include "user/records/u_post.h"

namespace {

// The trailing slash lets Shown and the taps append a path relative to the popup's own root.
const std::string kSetting = "UIMng/Popup/Lobby_Setting/";

// Only the id, the kind and the received flag are set. A test that needs rewards or text adds them
// to the result, and the kind is cast because the record keeps it as a plain int32_t.
UPost MakePost(int64_t uid, PostType type, bool got = false) {
  UPost p;
  p.UID = uid;
  p.Type = static_cast<int32_t>(type);
  p.IsGet = got;
  return p;
}

// Reduces a list to its ids in order, so a wrong sort fails with two short lists of numbers.
std::vector<int64_t> Uids(const std::vector<UPost>& posts) {
  std::vector<int64_t> out;
  for (const UPost& p : posts) out.push_back(p.UID);
  return out;
}

// MakePost sets no time, so within a kind the higher id stands for the newer post. The coupon
// reward (3) comes first, then the purchase (2), the partner post (4) and the ordinary posts 7, 5,
// 1.
TEST(MailboxRules, PostsSortByKindThenNewestFirst) {
  std::vector<UPost> posts = {MakePost(1, PostType::Normal), MakePost(2, PostType::ShopBuy), MakePost(3, PostType::CouponReward),
                              MakePost(4, PostType::Coupang), MakePost(5, PostType::Normal), MakePost(7, PostType::Normal)};
  Item_Lobby_Setting_Mail::SortPosts(posts);
  EXPECT_EQ(Uids(posts), (std::vector<int64_t>{3, 2, 4, 7, 5, 1}));
}

// Two conditions must hold together: at least one ordinary or purchase post is still unreceived,
// and no advert or partner post is. A received advert post no longer blocks, while a lone coupon
// post neither blocks nor counts as something to take.
TEST(MailboxRules, ReceiveAllTakesOrdinaryAndPurchasePostsOnlyWhileNoAdvertOrPartnerPostWaits) {
  struct Case {
    const char* name;
    std::vector<UPost> posts;
    bool can;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"one ordinary post waiting", {MakePost(1, PostType::Normal)}, true},
      {"one purchase post waiting", {MakePost(1, PostType::ShopBuy)}, true},
      {"everything received", {MakePost(1, PostType::Normal, true), MakePost(2, PostType::ShopBuy, true)}, false},
      {"a coupon post only", {MakePost(1, PostType::CouponReward)}, false},
      {"an advert post waits", {MakePost(1, PostType::Normal), MakePost(2, PostType::ADReward)}, false},
      {"a partner post waits", {MakePost(1, PostType::Normal), MakePost(2, PostType::Coupang)}, false},
      {"the advert post was received", {MakePost(1, PostType::Normal), MakePost(2, PostType::ADReward, true)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Item_Lobby_Setting_Mail::CanReceiveAll(c.posts), c.can);
  }
}

class SettingPopup : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    // The lobby screen drops popups opened before it has settled, so these frames must pass before
    // a test calls Open.
    game.StepFrames(2);
  }
  // Uses EXPECT because the ASSERT macros return nothing and cannot stand in a function with a
  // result. A failure is therefore recorded but the test runs on, and callers must check the
  // pointer themselves. Without arguments the popup picks its own first tab.
  Lobby_Setting* Open(PopupArgs args = {}) {
    auto* setting = dynamic_cast<Lobby_Setting*>(game.Ui().Set_Popup(PopupName::Lobby_Setting, {}, std::move(args)));
    EXPECT_NE(setting, nullptr);
    if (setting != nullptr) {
      EXPECT_TRUE(game.StepUntil([&] { return setting->IsStart(); }, 120));
    }
    return setting;
  }
  // Asks for the whole chain of parents to be active, so a control inside a hidden page counts as
  // not shown. A path that does not exist also gives false, so a false answer does not tell hidden
  // from absent.
  bool Shown(const std::string& path) {
    const engine::Object* o = game.engine.Find(kSetting + path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  bunker_test::GameFixture game;
};

TEST_F(SettingPopup, InTheLobbyEveryTabShowsAndEachPageIsMadeOnceAndKept) {
  Lobby_Setting* setting = Open();
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->State(), EContentType::Config);
  for (const char* tab : {"Frame/Tabs/Config", "Frame/Tabs/Mail", "Frame/Tabs/Notice"}) EXPECT_TRUE(Shown(tab)) << tab;
  // The Disable overlay lies over the tabs that are not selected, so its absence marks the current
  // one.
  EXPECT_FALSE(Shown("Frame/Tabs/Config/Disable")) << "the shown tab is lit";
  EXPECT_TRUE(Shown("Frame/Tabs/Mail/Disable"));
  EXPECT_TRUE(Shown("Frame/Pages/Item_Setting_Config"));
  // Kept to compare by address after switching away and back; a page made anew would normally have
  // another address.
  Item_Lobby_Setting_Base* config = setting->MenuItem(EContentType::Config);
  ASSERT_NE(config, nullptr);

  ASSERT_TRUE(game.ui->Click(kSetting + "Frame/Tabs/Notice"));
  game.StepFrames(2);
  EXPECT_EQ(setting->State(), EContentType::Notice);
  EXPECT_TRUE(Shown("Frame/Pages/Item_Setting_Notice"));
  EXPECT_FALSE(Shown("Frame/Pages/Item_Setting_Config"));
  EXPECT_TRUE(Shown("Frame/Tabs/Config/Disable"));
  EXPECT_FALSE(Shown("Frame/Tabs/Notice/Disable"));

  ASSERT_TRUE(game.ui->Click(kSetting + "Frame/Tabs/Config"));
  game.StepFrames(2);
  EXPECT_EQ(setting->MenuItem(EContentType::Config), config) << "the page is kept, not made again";
  EXPECT_TRUE(Shown("Frame/Pages/Item_Setting_Config"));
  EXPECT_FALSE(Shown("Frame/Pages/Item_Setting_Notice"));
  // Two pages, options and notices: the mailbox tab was never selected, so its page was not made.
  EXPECT_EQ(game.engine.Find(kSetting + "Frame/Pages")->Children().size(), 2u);
}

TEST_F(SettingPopup, DuringABattleOnlyTheMailboxTabShowsWhateverTabWasAskedFor) {
  // Set before Open, so that the popup starts up with the battle state already in place.
  game.Main().Set_State(MainMng::State::STAGE);
  Lobby_Setting* setting = Open({EContentType::Config});
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->State(), EContentType::Mail);
  EXPECT_TRUE(Shown("Frame/Tabs/Mail"));
  EXPECT_FALSE(Shown("Frame/Tabs/Config"));
  EXPECT_FALSE(Shown("Frame/Tabs/Notice"));
  EXPECT_TRUE(Shown("Frame/Pages/Item_Setting_Mail"));
  // The options page was asked for by argument, yet it was not even made in the background.
  EXPECT_EQ(setting->MenuItem(EContentType::Config), nullptr);
  // Puts the state back before the fixture tears the game down.
  game.Main().Set_State(MainMng::State::PLAY);
}

// The row is loaded straight from its template, without the settings popup or a mailbox page
// around it, and filled by hand through SetData.
TEST_F(SettingPopup, APostRowShowsPackagesByWhatTheyHoldAndNoCountDownForAPurchasePost) {
  engine::Object* holder = game.engine.Find("UIMng");
  ASSERT_NE(holder, nullptr);
  engine::Object* made = game.templates->Load("Item/Setting/Item_Setting_Mail_List", holder);
  ASSERT_NE(made, nullptr);
  auto* row = made->GetComponent<Item_Setting_Mail_List>();
  ASSERT_NE(row, nullptr);
  game.StepFrames(1);
  struct Case {
    const char* name;
    PostType type;
    std::vector<RewardInfo> rewards;
    std::size_t shown;  ///< reward entries shown
    bool time;
  };
  // One piece of package 1 must show as its three items, not as a single entry.
  RewardInfo package;
  package.Type = ERewardType::Package;
  package.Idx = 1;  // three items
  package.Cnt = 1;
  RewardInfo coins;
  coins.Type = ERewardType::Item;
  coins.Idx = 2;
  coins.Cnt = 100;
  const Case cases[] = {
      {"an ordinary post with one reward", PostType::Normal, {coins}, 1, true},
      {"a package and its three items", PostType::Normal, {package}, 3, true},
      {"a purchase post", PostType::ShopBuy, {coins}, 1, false},
      {"nothing attached", PostType::Normal, {}, 0, true},
  };
  // The same row serves all the cases in turn, so SetData must also hide what the case before left
  // behind: the entries go from three after the package to one, then to none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UPost post = MakePost(9, c.type);
    post.Rewards = c.rewards;
    // The body comes first and the title second, which is why the title check below expects the
    // second string.
    post.Msg[LanguageCode::EN] = {"body", "title"};
    row->SetData(post, {}, nullptr);
    game.StepFrames(1);
    std::size_t shown = 0;
    // Empty slots in the row are skipped, and only entries switched on themselves are counted.
    for (const Item_Info_Item* item : row->Items) shown += item != nullptr && item->GetObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(row->Time->GetObject()->ActiveSelf(), c.time);
    EXPECT_EQ(row->Title->text, "title");
    // Every post here is unreceived, since MakePost leaves the flag false by default, so the dot
    // shows in each case.
    EXPECT_TRUE(row->Dot->ActiveSelf());
  }
}

}  // namespace
