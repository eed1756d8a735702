// The lobby against the stand-in server, through the real screens with taps: from the title into
// the lobby on the stage due next, the locked tab's notice, the arrows past the due stage (start
// disabled, nothing sent), too little energy (the energy shop asked for, nothing sent), then the
// start, the sortie stepped frame by frame into the battle, the battle given up and the lobby
// back on that stage; and the star chests claimed once, from the battle page and from the clear
// reward page, whatever the taps or the client's reward texts, kept by the server across a restart.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/battle/battle_base_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/web_mng.h"
#include "lobby_steps.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "tests/ui/server_game_fixture.h"
#include "server/player_store.h"
#include "ui/boxes/msg_box_base.h"
#include "engine/ui/rect_transform.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/lobby_battle_clear_reward.h"
#include "ui/lobby/item_sortie_run_transition.h"
#include "ui/lobby/item_top_hud.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

using State = MainMng::State;
const std::string kPage = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";

class LobbyPath : public bunker_test::ServerGameTest {
protected:
  // A fresh guest, by taps, into the lobby's battle page.
  Item_MAIN_Play_Lobby_Battle* IntoTheLobby() {
    FirstStartToTheTap();
    if (HasFatalFailure()) return nullptr;
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
    if (HasFatalFailure()) return nullptr;
    MAIN_Play* lobby = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
      const auto* play = dynamic_cast<PlayMng*>(game_->Main().GetSceneMng());
      return lobby != nullptr && lobby->IsStart() && play != nullptr && play->IsChainEnded() && game_->ui->IsInputEnabled();
    }));
    return lobby != nullptr ? dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle))
                            : nullptr;
  }
  /// Plays the first stage on the server to a two-star clear (a start, then an end after the last
  /// of its three waves).
  void TwoStarClearOfTheFirstStage() {
    UserInfo& user = User();
    WebMng& web = *game_->Main().GetWebMng();
    int32_t startCode = -2;
    std::string key;
    web.SEND_REQ_STAGE_START(user.UserNo, 1, 1001, 5, {}, [&](int32_t c, const std::string& k) {
      startCode = c;
      key = k;
    });
    ASSERT_TRUE(StepUntil([&] { return startCode != -2; }));
    ASSERT_EQ(startCode, 0);
    WebMng::StageEnd end;
    end.content = 1;
    end.stageIdx = 1001;
    end.stageKey = key;
    end.starCnt = 2;
    end.round = 3;  // the last of the stage's three waves
    end.rate = 0.85f;
    end.runTime = 95.0f;
    bool ended = false;
    web.SEND_REQ_STAGE_END(user.UserNo, end, [&](const std::vector<RewardInfo>&) { ended = true; });
    ASSERT_TRUE(StepUntil([&] { return ended; }));
  }
};


}  // namespace

TEST_F(LobbyPath, FromTheTitleIntoABattleByTheSortieAndBackOntoThatStage) {
  Item_MAIN_Play_Lobby_Battle* page = IntoTheLobby();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSelectMode(), EContentType::Stage_Normal);
  EXPECT_EQ(page->GetStageIdx(), 1001) << "the normal stage due next";

  // A locked tab only shows its notice.
  Tap(std::string(bunker_test::kLobby) + "Bottom/HQ");
  ASSERT_TRUE(game_->Ui().IS_MsgUI());
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));

  // Past the due stage the start is disabled and sends nothing.
  Tap(kPage + "Stage/Next");
  EXPECT_TRUE(page->IsStartDisable());
  int64_t sent = server_->RequestCount();
  Tap(kPage + "Start");
  game_->StepFrames(5);
  EXPECT_EQ(server_->RequestCount(), sent);
  Tap(kPage + "Stage/Prev");
  ASSERT_EQ(page->GetStageIdx(), 1001);

  // Too little energy: the supplies are asked for and the energy shop opens; no stage start.
  const int64_t energy = User().GetItemCnt(5);
  ASSERT_GE(energy, 5);
  User().GetItem(5)._Cnt = 4;
  sent = server_->RequestCount();
  Tap(kPage + "Start");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Lobby_EnergyShop); }));
  EXPECT_EQ(server_->RequestCount(), sent + 1) << "the supply list, and nothing else";
  EXPECT_FALSE(page->IsSending());
  EXPECT_EQ(Store().ItemCount(User().UserNo, 5), energy) << "nothing spent on the server";
  User().GetItem(5)._Cnt = energy;
  Tap("UIMng/Popup/Lobby_EnergyShop/Frame/BtnClose");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI() && game_->ui->IsInputEnabled(); }));

  // The start: "stagestart" once, a second tap in flight sends nothing more; the stage record
  // counts one play, as the server does.
  sent = server_->RequestCount();
  const int32_t playsBefore = User().GetStage(EContentType::Stage_Normal).GetTotalPlayCnt();
  ASSERT_TRUE(game_->ui->Click(kPage + "Start"));
  ASSERT_TRUE(game_->ui->Click(kPage + "Start"));
  Item_Sortie_RunTransition* run = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    run = game_->Ui().GetObject()->GetComponentInChildren<Item_Sortie_RunTransition>();
    return run != nullptr;
  })) << "the sortie never started";
  EXPECT_EQ(server_->RequestCount(), sent + 1) << "one stage start";
  EXPECT_EQ(User().GetStage(EContentType::Stage_Normal).GetTotalPlayCnt(), playsBefore + 1);
  EXPECT_EQ(User().GetItemCnt(5), energy - 5);
  EXPECT_EQ(Store().ItemCount(User().UserNo, 5), energy - 5);

  // The sortie, frame by frame: clear from 0.15 s to 1.15 s, black at 1.4 s, when the battle's
  // state is asked for exactly once.
  const std::size_t statesBefore = game_->states.size();
  const engine::Ref<Item_Sortie_RunTransition> alive(run);
  float blackAt = -1.0f;
  for (int frame = 0; frame < 200 && alive; ++frame) {
    const float t = alive->Clock();
    const float alpha = alive->Alpha();
    if (t > 0.16f && t < 1.14f) {
      EXPECT_FLOAT_EQ(alpha, 0.0f) << "t " << t;
    }
    if (blackAt < 0 && game_->states.size() > statesBefore) blackAt = t;
    game_->Step();
  }
  ASSERT_GE(blackAt, 1.4f - 1e-4f);
  EXPECT_LT(blackAt, 1.4f + 2 * bunker_test::GameFixture::kFrame);
  ASSERT_EQ(game_->states.size(), statesBefore + 1);
  EXPECT_EQ(game_->states.back(), State::STAGE);
  ASSERT_TRUE(StepUntil([&] { return !alive && game_->Ui().IS_PopupUI() == false && game_->Ui().GetMainUI() != nullptr &&
                                     game_->Ui().GetMainUI()->GetPopupName() == PopupName::MAIN_Stage; }))
      << "the battle screen never came";

  // Give the battle up and go back.
  ASSERT_TRUE(StepUntil([&] {
    const BattleBaseMng* battle = game_->Main().GetBattleMng();
    return battle != nullptr && battle->IsPlay();
  })) << "the battle never began";
  Tap("UIMng/Main/Stage/Buttons/BtnPause");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Battle_Pause); }));
  Tap("UIMng/Popup/Battle_Pause/Bottom/BtnExit");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnYes");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Battle_Result); }, 20000)) << [&] {
    std::string seen;
    for (const auto& [name, pos] : game_->opened) seen += std::to_string(static_cast<int>(name)) + " ";
    const MsgBoxBase* box = game_->Ui().GetMsgBox();
    return seen + " state " + std::string(ToString(game_->Main().GetState())) + (box != nullptr ? " box: " + box->GetMsgText() : "");
  }();
  Tap("UIMng/Popup/Battle_Result/Buttons/BtnClose");
  MAIN_Play* lobby = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
    return game_->Main().IS_State(State::PLAY) && lobby != nullptr && lobby->IsStart();
  }));
  auto* again = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetSelectMode(), EContentType::Stage_Normal);
  EXPECT_EQ(again->GetStageIdx(), 1001) << "back on the stage just played";
}

TEST_F(LobbyPath, StarChestsAreClaimedOnceFromTheBattlePageWhateverTheTaps) {
  Item_MAIN_Play_Lobby_Battle* page = IntoTheLobby();
  ASSERT_NE(page, nullptr);
  UserInfo& user = User();
  // A two-star clear of the first stage, as the server records it from a stage end.
  TwoStarClearOfTheFirstStage();
  if (HasFatalFailure()) return;
  page->SetSelectStage(EContentType::Stage_Normal, 1001);
  page->Set_StageUI();
  EXPECT_STREQ(page->Rewards[0]->Look(), "CanOpen");
  EXPECT_STREQ(page->Rewards[1]->Look(), "CanOpen");
  EXPECT_STREQ(page->Rewards[2]->Look(), "Close");

  // A double tap: one claim, for both earned chests.
  auto* gems = dynamic_cast<Item_TopHud_Item*>(game_->Main().GetUIMng() != nullptr
                                                   ? dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI())
                                                         ->GetTopHudController()
                                                         ->GetHud(ETopHud::ITEM_CASH)
                                                   : nullptr);
  ASSERT_NE(gems, nullptr);
  const int64_t gemsBefore = user.GetItemCnt(4) + user.GetItemCnt(3);
  const int64_t sent = server_->RequestCount();
  ASSERT_TRUE(game_->ui->Click(kPage + "Rate/Chests/Chest1"));
  ASSERT_TRUE(game_->ui->Click(kPage + "Rate/Chests/Chest1"));
  ASSERT_TRUE(StepUntil([&] { return !page->IsSending(); }));
  game_->StepFrames(30);
  EXPECT_EQ(server_->RequestCount(), sent + 1) << "one claim";
  EXPECT_STREQ(page->Rewards[0]->Look(), "Open");
  EXPECT_STREQ(page->Rewards[1]->Look(), "Open");
  EXPECT_STREQ(page->Rewards[2]->Look(), "Close");
  const std::optional<bunker_server::StageClear> stored = Store().GetClear(user.UserNo, 1, 1001);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->got[0], 1);
  EXPECT_EQ(stored->got[1], 1);
  EXPECT_EQ(stored->got[2], 0);
  const int64_t gemsAfter = user.GetItemCnt(4) + user.GetItemCnt(3);
  EXPECT_GT(gemsAfter, gemsBefore) << "the chests' gems arrived";
  EXPECT_FALSE(CloseRewardList().empty()) << "the chests' rewards are shown";

  // Tapping a taken chest shows what it held and sends nothing.
  Tap(kPage + "Rate/Chests/Chest0");
  EXPECT_EQ(server_->RequestCount(), sent + 1);
  EXPECT_TRUE(page->CancelBG->ActiveSelf());
}

TEST_F(LobbyPath, TheClearRewardPageClaimsAStagesEarnedChestsOnceAndTheServerKeepsThem) {
  Item_MAIN_Play_Lobby_Battle* page = IntoTheLobby();
  ASSERT_NE(page, nullptr);
  UserInfo& user = User();
  WebMng& web = *game_->Main().GetWebMng();
  // A two-star clear of the first stage, as the server records it from a stage end.
  TwoStarClearOfTheFirstStage();
  if (HasFatalFailure()) return;

  // The client's own text of the second chest is forged to a fortune; the server pays its own.
  auto* stage = const_cast<TStageInfoData*>(game_->Main().GetToolData()->Get_TStageInfo(1001));
  ASSERT_NE(stage, nullptr);
  ASSERT_FALSE(stage->Rewards[1].Rewards.empty());
  stage->Rewards[1].Rewards[0].Cnt = 99999;
  const int64_t coinsBefore = Store().ItemCount(user.UserNo, 2);
  const int64_t gemsBefore = Store().ItemCount(user.UserNo, 3);

  Tap(kPage + "Etc/ClearReward");
  Lobby_Battle_ClearReward* rewards = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    rewards = dynamic_cast<Lobby_Battle_ClearReward*>(game_->Ui().GetLastPopup());
    return rewards != nullptr && rewards->IsStart() && !rewards->IsOpeningGauges();
  }));
  Item_Stage_RewardList* row = rewards->RowOf(stage);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->Chests[0]->Look(), "CanOpen");
  EXPECT_STREQ(row->Chests[1]->Look(), "CanOpen");
  EXPECT_STREQ(row->Chests[2]->Look(), "Close");
  EXPECT_EQ(rewards->ShortcutNo(), 1) << "a chest to take on stage 1";

  // A double tap on the second chest: one claim, for both earned chests.
  auto* hud = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI())->GetTopHudController();
  // Coins (item 2) stand on the battle page's top bar.
  auto* coins = dynamic_cast<Item_TopHud_Item*>(hud->GetHud(ETopHud::ITEM_COIN));
  ASSERT_NE(coins, nullptr);
  const std::string coinsShown = coins->Cnt->text;
  const int64_t sent = server_->RequestCount();
  game_->ui->RefreshCanvases();
  const engine::Vec2 at = row->Chests[1]->GetObject()->GetComponent<engine::ui::RectTransform>()->WorldCenter().XY();
  game_->ui->Click(at);
  game_->ui->Click(at);
  game_->Step();  // the touches are dispatched in the frame
  ASSERT_TRUE(rewards->IsClaiming());
  ASSERT_TRUE(StepUntil([&] { return !rewards->IsClaiming(); }));
  EXPECT_EQ(server_->RequestCount(), sent + 1) << "one claim";
  // The top bar rolls up to the new count rather than jumping to it.
  std::set<std::string> shown{coinsShown};
  for (int frame = 0; frame < 30; ++frame) {
    shown.insert(coins->Cnt->text);
    game_->Step();
  }
  EXPECT_EQ(coins->Cnt->text, std::to_string(user.GetItemCnt(2)));
  EXPECT_GT(shown.size(), 2u) << "counts between the old and the new one were shown";

  row = rewards->RowOf(stage);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->Chests[0]->Look(), "Open");
  EXPECT_STREQ(row->Chests[1]->Look(), "Open");
  EXPECT_STREQ(row->Chests[2]->Look(), "Close");
  EXPECT_EQ(Store().ItemCount(user.UserNo, 3), gemsBefore + 6) << "the server's own chest, not the forged text";
  EXPECT_EQ(Store().ItemCount(user.UserNo, 2), coinsBefore + 120);
  EXPECT_EQ(user.GetItemCnt(3), Store().ItemCount(user.UserNo, 3));
  EXPECT_EQ(user.GetItemCnt(2), Store().ItemCount(user.UserNo, 2));

  // A retried claim and a tap on a taken chest grant nothing more.
  int32_t again = -2;
  web.SEND_REQ_STAGE_STAR_REWARD(user.UserNo, 1, 1001, 1, 2, {false, false, false}, {{}, {}, {}},
                                 [&](int32_t c, const std::vector<RewardInfo>&) { again = c; });
  ASSERT_TRUE(StepUntil([&] { return again != -2; }));
  EXPECT_NE(again, 0);
  while (game_->Ui().IS_MsgUI()) {
    game_->Ui().GetMsgBox()->Close(0);
    game_->StepFrames(30);
  }
  rewards->OnClick_InfoBG();
  const int64_t sentAfter = server_->RequestCount();
  row = rewards->RowOf(stage);
  ASSERT_NE(row, nullptr);
  row->OnClick_Chest(0);
  EXPECT_EQ(server_->RequestCount(), sentAfter);
  EXPECT_TRUE(rewards->InfoBubble->ActiveSelf()) << "a taken chest shows what it held";

  // After a restart the server still holds both chests as taken and the same counts.
  const int64_t gemsKept = Store().ItemCount(user.UserNo, 3);
  bunker_server::ServerOptions o;
  o.db = (dir_ / "players.db").string();
  o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
  o.keep_alive_seconds = 1;
  server_->Stop();
  server_.reset();
  std::string error;
  server_ = bunker_server::GameServer::Create(o, &error);
  ASSERT_NE(server_, nullptr) << error;
  const std::optional<bunker_server::StageClear> stored = Store().GetClear(user.UserNo, 1, 1001);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->got[0], 1);
  EXPECT_EQ(stored->got[1], 1);
  EXPECT_EQ(stored->got[2], 0);
  EXPECT_EQ(Store().ItemCount(user.UserNo, 3), gemsKept);
}

TEST_F(LobbyPath, TheTopBarsEnergyAsksForTheSuppliesOnceAndOpensTheShopOnTheAnswer) {
  ASSERT_NE(IntoTheLobby(), nullptr);
  const std::string energy = std::string(bunker_test::kLobby) + "Top/Huds/Energy";
  ASSERT_TRUE(StepUntil([&] { return game_->ui->IsInputEnabled() && game_->engine.Find(energy) != nullptr; }));
  const int64_t sent = server_->RequestCount();
  ASSERT_TRUE(game_->ui->Click(energy));
  ASSERT_TRUE(game_->ui->Click(energy));
  game_->Step();
  EXPECT_FALSE(game_->Ui().IS_PopupUI(PopupName::Lobby_EnergyShop)) << "not before the answer";
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Lobby_EnergyShop); }));
  EXPECT_EQ(server_->RequestCount(), sent + 1) << "one supply read for a double tap";
}
