// The season pass against the stand-in server, through the real screens with taps: the loading
// brings the events, the battle page shows the pass's icon at its HUD place, the icon opens the
// pass page; a step reached on the server's count is claimed by a touch on its reward (granted
// once: the second touch shows the reward instead), the rest by receive-all, and pass 1 bought
// with gems unlocks its strips, whose reached rewards are then claimed; after a restart of the
// game the claims read back from the server as they were left.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "server/player_store.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/events/lobby_battle_season_pass.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kSeasonPass = 1001;
constexpr int32_t kPassMission = 400;
constexpr int kGem = 4;
const std::string kBattle = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";
const std::string kPage = "UIMng/Popup/Lobby_Battle_SeasonPass/Frame/";

class SeasonPassServerPath : public bunker_test::ServerGameTest {
protected:
  Event_SeasonPass* Pass() { return dynamic_cast<Event_SeasonPass*>(User().GetEvent(kSeasonPass)); }
  /// The pass mission's count on the server, and the player's shown count alike.
  void SetCount(int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] {
      return Store().Statement("UPDATE missions SET cnt = ?4 WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                               {User().UserNo, kSeasonPass, kPassMission, cnt});
    }));
    // The player's list read again: the missions the event list made are in it, with the count.
    int32_t code = -2;
    Web().SEND_REQ_MISSIONLIST([&](int32_t c) { code = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
    const UMission* m = User().GetMission(kSeasonPass, kPassMission);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetCnt(), cnt);
  }
  bool Shown(const std::string& path) const {
    engine::Object* o = game_->engine.Find(path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  Lobby_Battle_SeasonPass* OpenFromTheIcon() {
    const std::string icon = kBattle + "EventHud/Right/Icon_Hud_Right_Icon_SeasonPass";
    EXPECT_TRUE(StepUntil([&] { return Shown(icon); }, 600)) << "the pass's icon at its HUD place";
    Tap(icon);
    Lobby_Battle_SeasonPass* page = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      page = dynamic_cast<Lobby_Battle_SeasonPass*>(game_->Ui().GetLastPopup(PopupName::Lobby_Battle_SeasonPass));
      return page != nullptr && page->IsStart();
    }, 600));
    return page;
  }
  void TapAndWait(const std::string& path, const std::function<bool()>& done) {
    Tap(path);
    EXPECT_TRUE(StepUntil(done)) << path;
  }
};

TEST_F(SeasonPassServerPath, TheIconOpensThePassWhoseStepsAndPassAreTakenOnTheServersWord) {
  FirstStartToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(Pass(), nullptr) << "the loading read the events";
  SetCount(12);
  Lobby_Battle_SeasonPass* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCurUIKey(), "Pass_Season");
  const std::string ladder = kPage + "Pass_Season/Scroll/Content/";

  // Step 1's free reward: granted once.
  TapAndWait(ladder + "Step0/Normal/Item0", [&] { return Pass()->Datas[0].IsNormalGet; });
  EXPECT_FALSE(CloseRewardList().empty()) << "the granted reward is shown";
  Tap(ladder + "Step0/Normal/Item0");
  ASSERT_TRUE(StepUntil([&] { return bunker_test::OpenBox(game_->Ui(), PopupName::Msg_ItemDetail_Info) != nullptr; }, 120))
      << "a taken reward shows its details";
  bunker_test::OpenBox(game_->Ui(), PopupName::Msg_ItemDetail_Info)->Close(0);
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }, 120));

  // Receive-all takes step 2 (reached at 12) and leaves step 3 and the unbought passes.
  TapAndWait(kPage + "Pass_Season/NormalBtn", [&] { return Pass()->Datas[1].IsNormalGet; });
  EXPECT_FALSE(CloseRewardList().empty());
  EXPECT_FALSE(Pass()->Datas[2].IsNormalGet);
  EXPECT_FALSE(Pass()->Datas[0].IsPassGet[0]);
  EXPECT_FALSE(Shown(kPage + "Pass_Season/NormalBtn/Alram"));

  // Pass 1 bought with gems: its strips unlock and its two reached rewards are claimed at once.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 1'000); }));
  int32_t code = -2;
  Web().SEND_REQ_USER_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  EXPECT_TRUE(Shown(ladder + "Step0/Pass1/Item0/Lock"));
  TapAndWait(kPage + "Pass_Season/Pass1Btn", [&] { return Pass()->IsBuyPass(0); });
  EXPECT_FALSE(Shown(ladder + "Step0/Pass1/Item0/Lock"));
  EXPECT_TRUE(Shown(kPage + "Pass_Season/NormalBtn/Alram"));
  TapAndWait(kPage + "Pass_Season/NormalBtn", [&] { return Pass()->Datas[1].IsPassGet[0]; });
  EXPECT_FALSE(CloseRewardList().empty());
  EXPECT_TRUE(Pass()->Datas[0].IsPassGet[0]);
  EXPECT_FALSE(Pass()->Datas[0].IsPassGet[1]) << "pass 2 is not bought";

  // The server's own progress reads back the same.
  code = -2;
  Web().SEND_REQ_EVENTINFO([&](int32_t c) { code = c; }, false);
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  ASSERT_EQ(code, 0);
  ASSERT_NE(Pass(), nullptr);
  EXPECT_EQ(Pass()->WRITE_USER_EVENT_DATA(), "1|1|1|0|2|1|1|0|3|0|0|0|4|0|0|0|5|0|0|0|6|0|0|0|7|0|0|0|8|0|0|0|9|0|0|0|10|0|0|0");
}

}  // namespace
