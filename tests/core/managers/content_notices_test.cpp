// Content locks, alarm badges and change notices of the top manager.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/managers/content_notices.h"

namespace {
using C = EContentType;

// Leaf alarms by a set of contents that alarm now.
struct Alarms {
  // Tests assign this set anew between checks, and the closure from Source() reads it on each
  // question, so a new set changes the next answer without another SetAlarmSource.
  std::set<C> on;
  AlarmSource Source() {
    // The closure keeps a pointer to this object, so an Alarms must stay in place and outlive the
    // questions put to the ContentNotices that holds its source.
    return [this](C c) { return on.count(c) > 0; };
  }
};
}  // namespace

TEST(ContentNotices, SummingMenusFollowTheirContents) {
  ContentNotices n;
  Alarms a;
  n.SetAlarmSource(a.Source());
  EXPECT_FALSE(n.IsAlramContent(C::Config));
  a.on = {C::Mail};
  EXPECT_TRUE(n.IsAlramContent(C::Config));
  // Notice never alarms, even when its source would say so.
  a.on = {C::Notice};
  EXPECT_FALSE(n.IsAlramContent(C::Config));
  // The deck menu through chips, equipment, the bunker upgrade (via Equip_Upgrade) and training.
  for (C leaf : {C::MyItem_Chip, C::MyItem_Equip, C::Equip_Upgrade, C::Training_BunkerSkin}) {
    // One leaf at a time, so that each path up to the deck menu is proved alone and one working
    // path cannot cover for a broken one.
    a.on = {leaf};
    EXPECT_TRUE(n.IsAlramContent(C::Menu_Deck)) << static_cast<int>(leaf);
  }
  // The six equipment slots never alarm on their own.
  a.on = {C::Equip_Shield, C::Equip_Booster};
  EXPECT_FALSE(n.IsAlramContent(C::Menu_Deck));
}

// The table goes one step up, not to the top: Equip_Upgrade gives Bunker_Upgrade, and not the
// Menu_Deck above that. A content with no menu over it gives None, which is where a climb ends.
TEST(ContentNotices, MainMenuTableMatchesTheMenus) {
  const std::vector<std::pair<C, C>> cases{
      {C::Mail, C::Config},           {C::ClearReward_Elite, C::ClearReward}, {C::SilverPackage, C::Premium},
      {C::Equip_Shield, C::Menu_Deck}, {C::Bunker_Traning, C::Menu_Deck},     {C::MyItem_Equip, C::Menu_Deck},
      {C::Equip_Upgrade, C::Bunker_Upgrade}, {C::Training_WeaponSkin, C::Bunker_Traning},
      {C::Unit_Skin, C::Menu_Unit},   {C::HQ_Shield_Upgrade, C::Menu_HQ},     {static_cast<C>(3008), C::None},
      {static_cast<C>(3011), C::None}, {C::Notice, C::None},                  {C::None, C::None},
  };
  for (const auto& [content, menu] : cases) {
    EXPECT_EQ(ContentNotices::GetAlramMainMenu(content), menu) << static_cast<int>(content);
  }
}

// A check of one leaf climbs to its top menu and then tells the listeners on the way down. The
// listeners are added leaf first here, so the order in `told` cannot come from the order of
// registration.
TEST(ContentNotices, CheckAlramTellsTheChainFromTheTopMenuDown) {
  ContentNotices n;
  Alarms a;
  a.on = {C::Equip_Upgrade};
  n.SetAlarmSource(a.Source());
  std::vector<std::pair<C, bool>> told;
  for (C c : {C::Equip_Upgrade, C::Bunker_Upgrade, C::Menu_Deck}) {
    n.Add_AlramAction(c, [&told, c](bool on) { told.emplace_back(c, on); });
  }
  n.Check_Alram(C::Equip_Upgrade);
  EXPECT_EQ(told, (std::vector<std::pair<C, bool>>{{C::Menu_Deck, true}, {C::Bunker_Upgrade, true}, {C::Equip_Upgrade, true}}));
  told.clear();
  a.on.clear();
  n.Check_Alram(C::Equip_Upgrade);
  // Listeners are told a false as well, since a dot that is lit goes out only when its listener
  // hears it.
  EXPECT_EQ(told.size(), 3u);
  for (const auto& [c, on] : told) EXPECT_FALSE(on);
  // None takes no listener: the id that comes back is 0.
  EXPECT_EQ(n.Add_AlramAction(C::None, [](bool) {}), 0);
}

TEST(ContentNotices, RemovedListenersAreNotToldAgain) {
  ContentNotices n;
  std::vector<int64_t> energy;
  // The listener gets the present amount, the maximum and a flag, which is false when
  // Call_ResChange is given no fourth argument.
  const int id = n.Add_ResChangeAction(5, [&](int64_t now, int64_t max, bool third) {
    energy.push_back(now);
    EXPECT_EQ(max, 30);
    EXPECT_FALSE(third);
  });
  n.Call_ResChange(5, 10, 30);
  n.Call_ResChange(6, 99, 30);  // another channel
  n.Remove_ResChangeAction(5, id);
  n.Call_ResChange(5, 11, 30);
  n.Remove_ResChangeAction(77, 1);  // no entry: nothing happens
  EXPECT_EQ(energy, (std::vector<int64_t>{10}));

  int locks = 0;
  const int lockId = n.Add_ContentCheck([&] { ++locks; });
  n.Call_ContentCheck();
  n.Remove_ContentCheck(lockId);
  n.Call_ContentCheck();
  EXPECT_EQ(locks, 1);
}

TEST(ContentNotices, NothingIsLockedBeforeTheFirstCheck) {
  ContentNotices n;
  int shown = 0;
  n.SetNoticeShower([&](const ActiveCondition&) { ++shown; });
  EXPECT_FALSE(n.IsLockContent(C::Menu_Unit, true));
  EXPECT_FALSE(n.IsLockContent(C::Card, true));
  EXPECT_EQ(shown, 0);
}
