// The guide mission line of the battle page against the stand-in server: the loading brings the
// guide event and its missions, the line shows the event's first mission not yet taken with its
// count; a touch while it is under way claims nothing (it opens the guide-mission box), and once
// the server counts it complete the line lights and a touch claims it on the server's word, shows
// the reward and moves the line on to the next mission.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "server/game_server.h"
#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/sql.h"
#include "tables/mission_tables.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_mission.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kGuideEvent = 5001;    // the guide event the shipped events run
constexpr int32_t kFirstGuide = 301;     // clear stage 1003 (30 gems)
constexpr int32_t kSecondGuide = 302;    // clear stage 1006
constexpr int kGem = 3;
const std::string kBattle = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";

class GuideMissionPath : public bunker_test::ServerGameTest {
protected:
  Item_MAIN_Play_Lobby_Battle* Battle() {
    auto* lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
    return lobby != nullptr ? dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle))
                            : nullptr;
  }
  bool Shown(const std::string& path) const {
    engine::Object* o = game_->engine.Find(path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
  /// The line's text for a mission at `cnt` of its target.
  std::string LineText(int32_t idx, int64_t cnt) {
    const UMission* m = User().GetMission(kGuideEvent, idx);
    if (m == nullptr || m->TData() == nullptr) return "(no mission " + std::to_string(idx) + ")";
    const int target = m->TData()->m_Cnt;
    return m->GetDesc() + "\n<color=#" + (cnt >= target ? "519181" : "FF4444") + ">" + std::to_string(cnt) +
           "</color>/<color=#519181>" + std::to_string(target) + "</color>";
  }
};

TEST_F(GuideMissionPath, TheLineShowsTheEventsCurrentMissionAndClaimsItOnceTheServerCountsIt) {
  FirstStartToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  Item_MAIN_Play_Lobby_Battle* battle = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    battle = Battle();
    return battle != nullptr && game_->ui->IsInputEnabled();
  })) << "the battle page";
  ASSERT_NE(User().GetMission(kGuideEvent, kFirstGuide), nullptr) << "the loading read the guide event's missions";
  battle->SetGuideMission();
  ASSERT_TRUE(Shown(kBattle + "Guide"));
  ASSERT_NE(battle->GuideInfo, nullptr);
  EXPECT_EQ(battle->GuideInfo->text, LineText(kFirstGuide, 0));
  EXPECT_FALSE(Shown(kBattle + "Guide/Alram"));

  // Under way: a touch claims nothing.
  const int64_t asked = server_->RequestCount();
  Tap(kBattle + "Guide");
  Settle();
  EXPECT_EQ(server_->RequestCount(), asked);
  // It opened the guide-mission box instead; closed, the lobby is as it was.
  ASSERT_NE(game_->Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Lobby_GuideMisson);
  Tap("UIMng/MsgBox/Msg_Lobby_GuideMisson/Frame/BtnClose");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));

  // The server counts it complete; the list read again, the line lights.
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("UPDATE missions SET cnt = 1 WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                             {User().UserNo, kGuideEvent, kFirstGuide});
  }));
  int32_t code = -2;
  Web().SEND_REQ_MISSIONLIST([&](int32_t c) { code = c; }, false);
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  ASSERT_EQ(code, 0);
  battle->SetGuideMission();
  EXPECT_EQ(battle->GuideInfo->text, LineText(kFirstGuide, 1));
  EXPECT_TRUE(Shown(kBattle + "Guide/Alram"));

  // Claimed by a touch: granted on the server under the guide event, shown, and the line moves on.
  const int64_t gems = ServerHeld(kGem);
  Tap(kBattle + "Guide");
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kGem, 30}})) << "the mission's reward is shown";
  Settle();
  EXPECT_EQ(ServerHeld(kGem), gems + 30);
  EXPECT_EQ(User().GetItemCnt(kGem), ServerHeld(kGem));
  ASSERT_NE(User().GetMission(kGuideEvent, kFirstGuide), nullptr);
  EXPECT_TRUE(User().GetMission(kGuideEvent, kFirstGuide)->IsEnd());
  EXPECT_EQ(battle->GuideInfo->text, LineText(kSecondGuide, 0));
  EXPECT_FALSE(Shown(kBattle + "Guide/Alram"));
  bool rewarded = false;
  ASSERT_TRUE(Store().Read([&] {
    return Store().Statement("SELECT state FROM missions WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                             {User().UserNo, kGuideEvent, kFirstGuide},
                             [&](const bunker_server::SqlStatement& st) { rewarded = st.Int(0) == 2; });
  }));
  EXPECT_TRUE(rewarded);
}

}  // namespace
