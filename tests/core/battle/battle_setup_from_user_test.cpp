// What a battle takes of the lobby's player when it is set up.
#include <gtest/gtest.h>

#include "core/battle/battle_setup_from_user.h"
#include "user/user_info.h"

namespace {

TEST(BattleSetupFromUser, TheShieldCountsInTheBattleOnlyWhileTheLobbyHasItsContentOpen) {
  for (const bool locked : {true, false}) {
    UserInfo user;
    user.Shield.LV = 5;
    UserInfoHooks hooks;
    hooks.IsLockContent = [locked](EContentType content) { return locked && content == EContentType::HQ_Shield_Upgrade; };
    user.SetHooks(std::move(hooks));
    const BattleSetupInput in = BattleSetupFromUser(user);
    EXPECT_EQ(in.ShieldLV, 5);
    EXPECT_EQ(in.ShieldOpen, !locked) << (locked ? "locked" : "open");
  }
}

}  // namespace
