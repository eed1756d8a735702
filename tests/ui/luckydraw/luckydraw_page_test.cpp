// The lucky draws' page against the stand-in server, driven by taps: the lobby's icon opens it,
// a draw button plays the board's animation and opens the result, the result draws again, a
// tab change while a draw plays is refused, and the player holds what the server holds after
// every step; a board hidden mid-draw shows its owed result when the page returns; on the grid
// the ceiling is picked through the pick box, reached, refused while it waits and taken from the
// pick panel; a draw the currency does not cover is refused. Also the lobby icon's and the page's
// red marks, the orb's machine and animator draw, the result's marks and skipping, and the shop's
// exchange page with its kind tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/ui/rect_transform.h"
#include "server/player_store.h"
#include "server/rules/equipment_rules_state.h"
#include "tables/game_value_luckydraw.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_luckydraw_ceilpick.h"
#include "ui/boxes/msg_luckydraw_record.h"
#include "ui/items/item_info.h"
#include "ui/lobby/main_play.h"
#include "ui/luckydraw/item_luckydraw_kinds.h"
#include "ui/luckydraw/item_shop_menu_exchange.h"
#include "ui/luckydraw/lobby_event_luckydraw.h"
#include "ui/luckydraw/luckydraw_popups.h"
#include "ui/luckydraw/luckydraw_result.h"
#include "ui/shop/item_main_play_lobby_shop.h"
#include "ui/shop/item_shop_item.h"
#include "user/records/event_luckydraw.h"
#include "user/records/u_mission.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kGrid = 6001, kOrb = 6002, kRoulette = 6003;
constexpr int32_t kCoin = 7101, kSkinA = 6001;
const std::string kBattle = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";
const std::string kPage = "UIMng/Popup/Lobby_Event_LuckyDraw/Frame/";
const std::string kIcon = kBattle + "EventHud/Right/Icon_Hud_Right_Icon_LuckyDraw";
const std::string kResult = "UIMng/Popup/LuckyDraw_Result/Frame/";

class LuckyDrawPage : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), User().UserNo, 11); }));
  }
  void ServerGive(int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, idx, cnt); }));
    ReadAll();
  }
  Event_LuckyDraw* Draw(int64_t euid) { return dynamic_cast<Event_LuckyDraw*>(User().GetEvent(euid)); }
  bool Shown(const std::string& path) const {
    engine::Object* o = game_->engine.Find(path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  Lobby_Event_LuckyDraw* Page() {
    return dynamic_cast<Lobby_Event_LuckyDraw*>(game_->Ui().GetLastPopup(PopupName::Lobby_Event_LuckyDraw));
  }
  LuckyDraw_Result* Result() {
    auto* r = dynamic_cast<LuckyDraw_Result*>(game_->Ui().GetLastPopup(PopupName::LuckyDraw_Result));
    return r != nullptr && r->IsStart() && !r->IsClosing() ? r : nullptr;
  }
  Lobby_Event_LuckyDraw* OpenFromTheIcon() {
    EXPECT_TRUE(StepUntil([&] { return Shown(kIcon); }, 600)) << "the draws' icon at its HUD place";
    Tap(kIcon);
    EXPECT_TRUE(StepUntil([&] { return Page() != nullptr && Page()->IsStart(); }, 600));
    CloseGuide();
    return Page();
  }
  /// The guide of a draw's first visit: it opens once, and is closed.
  void CloseGuide() {
    ASSERT_TRUE(StepUntil([&] {
      MsgBoxBase* b = bunker_test::OpenBox(game_->Ui(), PopupName::Msg_LuckyDraw_Tuto);
      return b != nullptr && b->IsStart();
    }, 300)) << "the guide of a first visit";
    Tap("UIMng/MsgBox/Msg_LuckyDraw_Tuto/Frame/BtnOK");
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }, 300));
  }
  void ChooseTab(int tab, bool firstVisit) {
    Tap(kPage + "Tabs/Tab" + std::to_string(tab));
    if (firstVisit) CloseGuide();
  }
  /// The board's path of the event now chosen.
  std::string Board(const Event_LuckyDraw& evt) { return kPage + "Board/Item_LuckyDraw_" + evt.UIKey + "/"; }
  /// The draw's currency and the draw rows' purchases, on the server and on the client.
  std::string ServerState() {
    std::ostringstream out;
    EXPECT_TRUE(Store().Read([&] {
      for (int32_t idx : {kCoin, 7102, kSkinA, 6002}) out << idx << ":" << Store().ItemCount(User().UserNo, idx) << " ";
      return Store().Statement("SELECT shop_idx, total_cnt FROM shop_buys WHERE user_no = ?1 AND shop_idx BETWEEN 1301 AND 1306 ORDER BY shop_idx",
                               {User().UserNo}, [&](const bunker_server::SqlStatement& st) {
                                 out << "#" << st.Int(0) << "=" << st.Int(1) << " ";
                               });
    }));
    return out.str();
  }
  std::string ClientState() {
    std::ostringstream out;
    for (int32_t idx : {kCoin, 7102, kSkinA, 6002}) out << idx << ":" << User().GetItemCnt(idx) << " ";
    for (int32_t row = 1301; row <= 1306; ++row)
      if (User().GetBuyInfo(row).TotalCnt > 0) out << "#" << row << "=" << User().GetBuyInfo(row).TotalCnt << " ";
    return out.str();
  }
  /// Closes the notice an action opened and returns its text.
  std::string CloseNotice() {
    MsgBoxBase* box = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      box = bunker_test::OpenBox(game_->Ui(), PopupName::Msg_Notice);
      return box != nullptr && box->IsStart();
    }, 300));
    if (box == nullptr) return {};
    const std::string text = box->m_Msg != nullptr ? box->m_Msg->text : std::string();
    Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
    EXPECT_TRUE(StepUntil([&] { return bunker_test::OpenBox(game_->Ui(), PopupName::Msg_Notice) == nullptr; }, 300));
    return text;
  }
  void CloseResult() {
    Tap(kResult + "BtnClose");
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::LuckyDraw_Result) == nullptr; }, 300));
    ReadAll();
  }
  /// Every free and advert good of the draws' shops bought up to its limit today, as the server
  /// books it, and read back.
  void TakeEveryFreeGood() {
    const int64_t now = User().ServerTimeMs();
    ASSERT_TRUE(Store().Write([&] {
      for (const auto& [row, limit] : std::vector<std::pair<int64_t, int64_t>>{{1401, 1}, {1402, 3}, {1403, 1}, {1404, 3}, {1405, 1}, {1406, 3}})
        if (!Store().Statement("INSERT INTO shop_buys(user_no, shop_idx, cnt, btime, total_cnt) VALUES(?1, ?2, ?3, ?4, ?3)",
                               {User().UserNo, row, limit, now}, {}))
          return false;
      return true;
    }));
    ReadAll();
  }
  std::string Text(int idx, bool msg = false) {
    const ToolData& td = *game_->Main().GetToolData();
    return msg ? td.GetString(ToolData::StringTable::MsgBox, idx) : td.GetString(ToolData::StringTable::UI, idx);
  }
};

TEST_F(LuckyDrawPage, DrawsOnceAndTenTimesThroughTheBoardAndTheResult) {
  ServerGive(kCoin, 200);
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  // The roulette and the grid run and are open, by kind; the orb opens later in the game.
  ASSERT_EQ(page->GetTabs(), (std::vector<int64_t>{kRoulette, kGrid}));
  EXPECT_EQ(page->GetEvent()->EUID, kRoulette);
  EXPECT_TRUE(Shown(kPage + "Tabs/Tab1"));
  ChooseTab(1, true);
  ASSERT_EQ(page->GetEvent()->EUID, kGrid);
  ChooseTab(0, false);
  EXPECT_EQ(game_->Ui().GetMsgBox(), nullptr) << "the guide shows once per event";
  ASSERT_EQ(page->GetEvent()->EUID, kRoulette);
  auto* board = dynamic_cast<Item_LuckyDraw_RouletteType*>(page->GetBoard());
  ASSERT_NE(board, nullptr) << "the roulette's board";
  const std::string path = Board(*Draw(kRoulette));
  EXPECT_EQ(page->GetHudItemIdx(0), kCoin);

  // One draw: the wheel turns, a tab press meanwhile changes nothing, then the result.
  Tap(path + "Draw0");
  ASSERT_TRUE(StepUntil([&] { return board->IsPlaying(); }, 300));
  game_->StepFrames(5);
  EXPECT_TRUE(Shown("UIMng/Popup/Lobby_Event_LuckyDraw/Block")) << "input is blocked while the wheel turns";
  page->SelectTab(kGrid);
  page->Close(0);
  EXPECT_EQ(page->GetEvent()->EUID, kRoulette) << "no tab change while a draw plays";
  EXPECT_FALSE(page->IsClosing()) << "no closing while a draw plays";
  ASSERT_NE(board->CenterAnim, nullptr);
  EXPECT_EQ(board->CenterAnim->animator.GetCurrentStateInfo(0).name, "Hidden") << "the centre piece hides while the wheel turns";
  game_->StepFrames(20);
  for (Item_Info_Item* slot : board->Slots)
    EXPECT_FLOAT_EQ(slot->GetObject()->LocalRotation(), -board->Wheel->LocalRotation()) << "the prizes stay upright";
  // The won slot is marked a moment before the result opens.
  int marked = -1;
  ASSERT_TRUE(StepUntil([&] {
    for (std::size_t i = 0; i < board->Slots.size(); ++i)
      if (board->Slots[i]->Select != nullptr && board->Slots[i]->Select->ActiveSelf()) marked = static_cast<int>(i);
    return Result() != nullptr;
  }, 3000));
  EXPECT_EQ(marked, board->GetArrowSlot()) << "the slot under the arrow was marked";
  EXPECT_EQ(board->CenterAnim->animator.GetCurrentStateInfo(0).name, "Shown");
  EXPECT_FALSE(board->IsPlaying());
  EXPECT_EQ(Result()->GetRewards().size(), 1u);
  EXPECT_EQ(board->GetArrowSlot(), board->GetSlotRewards().empty() ? -1 : board->GetArrowSlot());
  {
    const std::optional<RewardInfo>& under = board->GetSlotRewards()[static_cast<std::size_t>(board->GetArrowSlot())];
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ(under->Idx, Result()->GetRewards()[0].Idx) << "the wheel stops on the prize won";
  }
  Settle();
  EXPECT_EQ(ClientState(), ServerState());

  // Ten more from the result: it closes, the board plays, a new result lists ten.
  Tap(kResult + "BtnTen");
  ASSERT_TRUE(StepUntil([&] { return board->IsPlaying(); }, 300)) << "the board plays the next draw";
  EXPECT_EQ(board->GetPlayCount(), 10);
  ASSERT_TRUE(StepUntil([&] { return Result() != nullptr && !board->IsPlaying(); }, 4000));
  EXPECT_EQ(Result()->GetRewards().size(), 10u);
  Settle();
  EXPECT_EQ(ClientState(), ServerState());
  CloseResult();
  EXPECT_EQ(ClientState(), ServerState());

  // The winners button opens the winners of the kind.
  Tap(path + "BtnRecord");
  ASSERT_TRUE(StepUntil([&] { return bunker_test::OpenBox(game_->Ui(), PopupName::Msg_LuckyDraw_Record) != nullptr; }, 300));
}

TEST_F(LuckyDrawPage, ABoardHiddenMidDrawShowsItsResultOnItsReturn) {
  ServerGive(kCoin, 200);
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  auto* board = dynamic_cast<Item_LuckyDraw_RouletteType*>(page->GetBoard());
  ASSERT_NE(board, nullptr);
  const engine::Ref<Item_LuckyDraw_Base> alive(board);
  Tap(Board(*Draw(kRoulette)) + "Draw0");
  ASSERT_TRUE(StepUntil([&] { return board->IsPlaying(); }, 300));
  game_->StepFrames(5);
  Settle();
  const std::string drawn = ServerState();
  EXPECT_EQ(ClientState(), drawn) << "the draw is charged and granted before the wheel stops";

  // Another screen opens over the page mid-draw: the page and its board are hidden.
  PopupBase* over = game_->Ui().Set_Popup(PopupName::Lobby_EnergyShop);
  ASSERT_NE(over, nullptr);
  ASSERT_TRUE(StepUntil([&] { return over->IsStart(); }, 300));
  EXPECT_FALSE(board->GetObject()->ActiveInHierarchy());
  EXPECT_FALSE(board->IsPlaying()) << "a hidden board stops its draw";
  game_->StepFrames(600);  // longer than the wheel turns
  EXPECT_EQ(game_->Ui().GetLastPopup(PopupName::LuckyDraw_Result), nullptr) << "no result over the other screen";
  EXPECT_TRUE(game_->ui->IsInputEnabled()) << "the other screen takes touches";

  // Back on the page: the board shows the result it owes, once.
  over->Close(0);
  ASSERT_TRUE(StepUntil([&] { return Result() != nullptr; }, 600)) << "the owed result";
  ASSERT_TRUE(alive.IsValid());
  EXPECT_FALSE(board->IsPlaying());
  ASSERT_EQ(Result()->GetRewards().size(), 1u);
  EXPECT_EQ(ClientState(), drawn) << "showing it sends nothing";
  CloseResult();
  EXPECT_EQ(ClientState(), ServerState());
  over = game_->Ui().Set_Popup(PopupName::Lobby_EnergyShop);
  ASSERT_NE(over, nullptr);
  ASSERT_TRUE(StepUntil([&] { return over->IsStart(); }, 300));
  over->Close(0);
  game_->StepFrames(60);
  EXPECT_EQ(game_->Ui().GetLastPopup(PopupName::LuckyDraw_Result), nullptr) << "the owed result shows once";
}

TEST_F(LuckyDrawPage, SideButtonsAndTabsMarkFreeGoodsUntilTheyAreTaken) {
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  // Each draw's shop has a free good and an advert good; the exchange sells only for its ticket.
  EXPECT_TRUE(Shown(kPage + "Side/LuckyShop/Alram"));
  EXPECT_FALSE(Shown(kPage + "Side/ChangeShop/Alram")) << "no free exchange good";
  EXPECT_TRUE(Shown(kPage + "Tabs/Tab0/Alram"));
  EXPECT_TRUE(Shown(kPage + "Tabs/Tab1/Alram"));
  // Every free and advert good taken today, as the server books it: the marks go.
  TakeEveryFreeGood();
  page->SetUI();
  game_->StepFrames(2);
  EXPECT_FALSE(Shown(kPage + "Side/LuckyShop/Alram"));
  EXPECT_FALSE(Shown(kPage + "Tabs/Tab0/Alram")) << "nothing else of the draw waits";
  EXPECT_FALSE(Shown(kPage + "Tabs/Tab1/Alram"));
}

TEST_F(LuckyDrawPage, TheLobbyIconMarksAWaitingMissionOrFreeGood) {
  const std::string dot = kIcon + "/Alram";
  // The page opened from the icon and closed again: the lobby redraws its icons on the way back.
  const auto visit = [&](bool firstVisit) {
    ASSERT_TRUE(StepUntil([&] { return Shown(kIcon); }, 600));
    Tap(kIcon);
    ASSERT_TRUE(StepUntil([&] { return Page() != nullptr && Page()->IsStart(); }, 600));
    if (firstVisit) CloseGuide();
    Tap(kPage + "BtnClose");
    ASSERT_TRUE(StepUntil([&] { return Page() == nullptr; }, 600));
    game_->StepFrames(2);
  };
  ASSERT_TRUE(StepUntil([&] { return Shown(kIcon); }, 600));
  EXPECT_TRUE(Shown(dot)) << "each draw's shop has a free good";
  TakeEveryFreeGood();
  visit(true);
  ASSERT_FALSE(Shown(dot)) << "nothing of the draws waits";

  // A mission of a draw reached on the server lights the icon until its reward is taken.
  const auto readMissions = [&] {
    int32_t done = -12345;
    Web().SEND_REQ_MISSIONLIST([&](int32_t c) { done = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return done != -12345; }));
    ASSERT_EQ(done, 0);
  };
  readMissions();
  visit(false);
  EXPECT_TRUE(Shown(dot)) << "the day's login missions, counted by the server";
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("UPDATE missions SET state = 2 WHERE user_no = ?1 AND eid BETWEEN ?2 AND ?3 AND cnt > 0",
                             {User().UserNo, kGrid, kRoulette}, {});
  }));
  readMissions();
  visit(false);
  ASSERT_FALSE(Shown(dot)) << "their rewards taken";
  struct Case {
    int64_t euid;
    EMissionMode mode;
  };
  for (const Case& c : {Case{kRoulette, EMissionMode::LuckyDraw}, Case{kGrid, EMissionMode::LuckyDraw_Mileage}}) {
    SCOPED_TRACE(testing::Message() << c.euid << " " << EnumToName(c.mode));
    const std::vector<UMission*> missions = User().GetMissions(c.euid, c.mode);
    const auto open = std::find_if(missions.begin(), missions.end(), [](const UMission* m) { return !m->IsEnd(); });
    ASSERT_NE(open, missions.end()) << "the server made the draw's missions";
    const int64_t idx = (*open)->Idx;
    const int64_t target = (*open)->TData()->m_Cnt;
    const auto setOnServer = [&](const char* column, int64_t value) {
      ASSERT_TRUE(Store().Write([&] {
        return Store().Statement(std::string("UPDATE missions SET ") + column + " = ?4 WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                                 {User().UserNo, c.euid, idx, value}, {});
      }));
      readMissions();
    };
    setOnServer("cnt", target);
    visit(false);
    EXPECT_TRUE(Shown(dot)) << "a reached mission waits";
    setOnServer("state", 2);
    visit(false);
    EXPECT_FALSE(Shown(dot)) << "its reward taken";
  }
}

// The orb's machine, frame by frame: a single draw turns its own lever, the capsules bounce, the
// cover closes and a drop falls, and everything is back at rest with the result; a ten-draw turns
// the other lever. A template naming a draw state plays only that state and goes back to idle, and
// skipping ends it at once.
TEST_F(LuckyDrawPage, TheOrbPlaysItsMachineOrItsAnimatorsDrawState) {
  // The orb opens at level 3 after the first normal stage.
  bunker_server::StageClear clear;
  clear.content = static_cast<int64_t>(EContentType::Stage_Normal);
  clear.idx = 1001;
  clear.star = 3;
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("UPDATE users SET lv = 3 WHERE user_no = ?1", {User().UserNo}, {}) && Store().RecordClear(clear, User().UserNo);
  }));
  ServerGive(kCoin, 200);
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetTabs(), (std::vector<int64_t>{kRoulette, kGrid, kOrb}));
  // Three draws and one tab in the layout: two copies of it, each placed first among its siblings,
  // the row laid out from the last child so the tabs read in the draws' order.
  ASSERT_EQ(page->Tabs.size(), 3u);
  std::vector<std::string> order;
  for (engine::Object* child : game_->engine.Find(kPage + "Tabs", true)->Children()) order.push_back(child->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Tab2", "Tab1", "Tab0"}));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page->Tabs[i]->GetObject()->Name(), "Tab" + std::to_string(i));
    EXPECT_EQ(page->Tabs[i]->Label->text, Draw(page->GetTabs()[i])->GetName());
    if (i > 0) {
      EXPECT_GT(page->Tabs[i]->GetObject()->Position().x, page->Tabs[i - 1]->GetObject()->Position().x);
      EXPECT_EQ(engine::ui::GetRectTransform(page->Tabs[i]->GetObject())->sizeDelta.x,
                engine::ui::GetRectTransform(page->Tabs[0]->GetObject())->sizeDelta.x);
    }
  }
  ChooseTab(2, true);
  auto* orb = dynamic_cast<Item_LuckyDraw_OrbType*>(page->GetBoard());
  ASSERT_NE(orb, nullptr) << "the orb's board";
  ASSERT_NE(orb->Anim, nullptr);
  ASSERT_EQ(orb->Capsules.size(), 5u);
  ASSERT_NE(orb->LeverOne, nullptr);
  ASSERT_NE(orb->Cover, nullptr);
  ASSERT_NE(orb->Drop, nullptr);
  const auto state = [&] { return orb->Anim->animator.GetCurrentStateInfo(0).name; };
  EXPECT_EQ(state(), "Idle") << "at rest after SetData";
  const std::string path = Board(*Draw(kOrb));
  const engine::Vec3 capsuleRest = orb->Capsules[0]->LocalPosition();
  const float coverRest = orb->Cover->LocalScale().y;

  // The machine: what moved during the draw, frame by frame.
  struct Seen {
    float leverOne = 0.f, leverTen = 0.f, capsuleRise = 0.f, coverLow = 1.e9f;
    bool dropShown = false;
    int frames = 0;
  };
  const auto watch = [&](const std::string& button) {
    Seen seen;
    Tap(path + button);
    EXPECT_TRUE(StepUntil([&] { return orb->IsPlaying(); }, 300));
    while (orb->IsPlaying() && seen.frames < 600) {
      game_->StepFrames(1);
      ++seen.frames;
      seen.leverOne = std::max(seen.leverOne, std::abs(orb->LeverOne->LocalRotation()));
      seen.leverTen = std::max(seen.leverTen, std::abs(orb->LeverTen->LocalRotation()));
      seen.capsuleRise = std::max(seen.capsuleRise, orb->Capsules[0]->LocalPosition().y - capsuleRest.y);
      seen.coverLow = std::min(seen.coverLow, orb->Cover->LocalScale().y);
      seen.dropShown = seen.dropShown || orb->Drop->GetObject()->ActiveSelf();
    }
    EXPECT_TRUE(StepUntil([&] { return Result() != nullptr; }, 600));
    // Back at rest with the result.
    EXPECT_FLOAT_EQ(orb->LeverOne->LocalRotation(), 0.f);
    EXPECT_FLOAT_EQ(orb->LeverTen->LocalRotation(), 0.f);
    EXPECT_FLOAT_EQ(orb->Capsules[0]->LocalPosition().y, capsuleRest.y);
    EXPECT_FLOAT_EQ(orb->Cover->LocalScale().y, coverRest);
    EXPECT_FALSE(orb->Drop->GetObject()->ActiveSelf());
    CloseResult();
    return seen;
  };
  const Seen one = watch("Draw0");
  EXPECT_GT(one.leverOne, 300.f) << "the single draw's lever turns";
  EXPECT_FLOAT_EQ(one.leverTen, 0.f);
  EXPECT_GT(one.capsuleRise, 10.f) << "the capsules bounce";
  EXPECT_LT(one.coverLow, coverRest * 0.2f) << "the cover closes";
  EXPECT_TRUE(one.dropShown);
  EXPECT_EQ(state(), "Idle");
  const Seen ten = watch("Draw1");
  EXPECT_GT(ten.leverTen, 300.f) << "a ten-draw turns the other lever";
  EXPECT_FLOAT_EQ(ten.leverOne, 0.f);

  // A template naming a draw state: only the animator plays, for its clip's 1.2 seconds.
  orb->playAniName = "Play";
  const Seen animated = watch("Draw0");
  EXPECT_FLOAT_EQ(animated.leverOne, 0.f);
  EXPECT_FLOAT_EQ(animated.capsuleRise, 0.f);
  EXPECT_FLOAT_EQ(animated.coverLow, coverRest);
  EXPECT_FALSE(animated.dropShown);
  EXPECT_NEAR(animated.frames, 72, 4) << "the state's length in frames";
  EXPECT_EQ(state(), "Idle") << "back to idle after the draw state";

  // Skipping switched on mid-state ends the draw at the next frame.
  Tap(path + "Draw0");
  ASSERT_TRUE(StepUntil([&] { return orb->IsPlaying(); }, 300));
  game_->StepFrames(10);
  ASSERT_EQ(state(), "Play");
  Tap(orb->Skip->GetObject()->Path());
  ASSERT_TRUE(orb->IsSkipRequested());
  EXPECT_TRUE(StepUntil([&] { return !orb->IsPlaying(); }, 3));
  EXPECT_EQ(state(), "Idle");
  EXPECT_TRUE(StepUntil([&] { return Result() != nullptr; }, 600));
  CloseResult();
  Settle();
  EXPECT_EQ(ClientState(), ServerState());
}

// The result screen: only the first of a skin's new pieces is marked new, a converted reward gets
// its band, the pick-up gets its band on top and the flash its colour, and the opening is skipped
// (by the board's mode or the stored setting) only when no pick-up was drawn.
TEST_F(LuckyDrawPage, TheResultMarksNewPiecesConversionsAndThePickup) {
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  ChooseTab(1, true);  // the grid, whose draw has a pick-up
  const engine::Ref<Item_LuckyDraw_Base> board(page->GetBoard());
  ASSERT_TRUE(board);
  const Event_LuckyDraw* evt = board->GetEvent();
  ASSERT_NE(evt, nullptr);
  ASSERT_GE(evt->GetPickupPos(), 0);
  const RewardInfo pickup = evt->GetItemList()[static_cast<std::size_t>(evt->GetPickupPos())];
  RewardInfo piece;
  piece.Type = ERewardType::Item;
  piece.Idx = kSkinA;
  piece.Cnt = 1;
  RewardInfo converted = piece;
  converted.Idx = 6002;
  converted.Change = std::make_shared<RewardInfo>(RewardInfo{ERewardType::Item, 2, 100, 0, nullptr, {}});
  ASSERT_EQ(User().GetItemCnt(kSkinA), 0);

  struct Case {
    const char* what;
    std::vector<RewardInfo> rewards;
    bool withBoard, forceSkip;
    int stored;
    bool skipped;
    std::vector<bool> isNew;
    std::vector<std::vector<std::string>> bands;  ///< the shown bands of each slot, in drawing order
  };
  const Case cases[] = {
      {"no board: two pieces of one skin and a converted piece", {piece, piece, converted}, false, false, 0, false,
       {true, false, false}, {{"New"}, {}, {"Change"}}},
      {"the board's skip mode without a pick-up", {piece}, true, true, 0, true, {true}, {{"New"}}},
      {"the stored skip without a pick-up", {piece}, true, false, 1, true, {true}, {{"New"}}},
      {"a pick-up plays in full", {piece, pickup}, true, true, 1, false, {true, false}, {{"New"}, {"Pickup"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_->Main().GetSettings()->SetInt(GameValue::LUCKYDRAW_SKIP_KEY, c.stored);
    const PopupArgs args = c.withBoard ? PopupArgs{c.rewards, board, c.forceSkip} : PopupArgs{c.rewards};
    ASSERT_NE(game_->Ui().Set_Popup(PopupName::LuckyDraw_Result, {}, args), nullptr);
    LuckyDraw_Result* result = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (result = Result()) != nullptr; }, 300));
    game_->StepFrames(2);
    EXPECT_EQ(result->IsOpeningSkipped(), c.skipped);
    EXPECT_EQ(result->GetNewFlags(), c.isNew);
    const bool anyChange = std::any_of(c.rewards.begin(), c.rewards.end(), [](const RewardInfo& r) { return r.Change != nullptr; });
    EXPECT_EQ(Shown(kResult + "Change"), anyChange) << "shown when some reward was converted";
    EXPECT_EQ(Shown(kResult + "BtnOne/Price"), c.withBoard) << "prices only with a board";
    const bool pickedUp = c.rewards.back().Idx == pickup.Idx && c.withBoard;
    const engine::ui::Color flash = result->Flash->color;
    if (pickedUp) {
      EXPECT_FLOAT_EQ(flash.g, result->PickupFlashColor.g);
      EXPECT_FLOAT_EQ(flash.b, result->PickupFlashColor.b);
    }
    std::vector<std::vector<std::string>> bands;
    for (engine::Object* slot : game_->engine.Find(kResult + "Rewards/ViewItemPanel", true)->Children()) {
      if (!slot->ActiveSelf()) continue;
      std::vector<std::string> shown;
      for (engine::Object* band : slot->Children())
        if ((band->Name() == "New" || band->Name() == "Change" || band->Name() == "Pickup") && band->ActiveSelf()) shown.push_back(band->Name());
      bands.push_back(shown);
    }
    EXPECT_EQ(bands, c.bands);
    CloseResult();
  }
  game_->Main().GetSettings()->SetInt(GameValue::LUCKYDRAW_SKIP_KEY, 0);
}

// The shop's exchange page: a tab per kind the draws offer (the running draws open to the player,
// then an ended draw's while its currency is held), the first laid-out tab copied for more, the
// chosen kind's goods and currency, the time left of the draw that sells it; a second press on the
// chosen tab does nothing, and a kind no longer offered gives way to the first on the next showing.
TEST_F(LuckyDrawPage, TheShopsExchangeOffersEachDrawsKindAndAnEndedOnesWhileItsCurrencyIsHeld) {
  using ShopTab = Item_MAIN_Play_Lobby_Shop::TabName;
  Tap(std::string(bunker_test::kLobby) + "Bottom/Shop");
  game_->StepFrames(3);
  auto* lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
  ASSERT_NE(lobby, nullptr);
  auto* shop = dynamic_cast<Item_MAIN_Play_Lobby_Shop*>(lobby->GetTabItem(MAIN_Play::MenuItem::Shop));
  ASSERT_NE(shop, nullptr);
  const auto showExchange = [&] {
    Tap(shop->Tab.at(0)->GetObject()->Path());
    game_->StepFrames(3);
    Tap(shop->Tab.at(2)->GetObject()->Path());
    game_->StepFrames(3);
  };
  showExchange();
  auto* exchange = dynamic_cast<Item_Shop_Menu_Exchange*>(shop->GetMenu(ShopTab::Exchange));
  ASSERT_NE(exchange, nullptr);
  const auto goods = [&] {
    std::vector<int32_t> out;
    for (const TShopInfoData* row : exchange->GetShopList()) out.push_back(row->m_Idx);
    return out;
  };
  const auto shownTabs = [&] {
    std::vector<std::string> out;
    for (Item_Content* tab : exchange->KindTabs)
      if (tab->GetObject()->ActiveInHierarchy()) out.push_back(tab->Label->text);
    return out;
  };
  const ToolData& td = *game_->Main().GetToolData();
  const auto kindName = [&](int32_t kind) { return GameValue::GetLuckyDrawKindName(td, kind); };

  // The grid (kind 1) and the roulette (3) run; the orb's kind is not open to the player yet, the
  // ended draw's (4) currency is not held.
  EXPECT_EQ(exchange->GetTabValues(), (std::vector<int32_t>{1, 3}));
  ASSERT_EQ(exchange->KindTabs.size(), 2u) << "one copy of the laid-out tab";
  EXPECT_EQ(shownTabs(), (std::vector<std::string>{kindName(1), kindName(3)}));
  EXPECT_FALSE(exchange->SkinPassTab->GetObject()->ActiveSelf());
  EXPECT_EQ(exchange->GetSelectValue(), 1);
  EXPECT_EQ(goods(), (std::vector<int32_t>{1501, 1502}));
  EXPECT_TRUE(exchange->Hud->GetObject()->ActiveSelf());
  {
    // The time left is the draw's end less the server's time when it is asked: between the time
    // left just before and just after (the clock runs on between the reads).
    const int64_t before = Draw(kGrid)->ETime - User().ServerTimeMs();
    const int64_t left = exchange->Func_ExchangeTimer();
    const int64_t after = Draw(kGrid)->ETime - User().ServerTimeMs();
    EXPECT_GT(after, 0);
    EXPECT_LE(left, before);
    EXPECT_GE(left, after);
  }

  Tap(exchange->KindTabs[1]->GetObject()->Path());
  game_->StepFrames(2);
  EXPECT_EQ(exchange->GetSelectValue(), 3);
  EXPECT_EQ(goods(), (std::vector<int32_t>{1504}));
  const Item_Shop_Item_Base* first = exchange->List->Children().front()->GetComponent<Item_Shop_Item_Base>();
  Tap(exchange->KindTabs[1]->GetObject()->Path());
  game_->StepFrames(2);
  EXPECT_EQ(exchange->List->Children().front()->GetComponent<Item_Shop_Item_Base>(), first) << "a second press does nothing";

  // The ended draw's currency held: its kind joins after the running ones, on a second copy; it
  // has no time left.
  ServerGive(7103, 5);
  showExchange();
  EXPECT_EQ(exchange->GetTabValues(), (std::vector<int32_t>{1, 3, 4}));
  ASSERT_EQ(exchange->KindTabs.size(), 3u);
  EXPECT_EQ(exchange->GetSelectValue(), 3) << "the chosen kind stays while offered";
  Tap(exchange->KindTabs[2]->GetObject()->Path());
  game_->StepFrames(2);
  EXPECT_EQ(goods(), (std::vector<int32_t>{1505}));
  EXPECT_EQ(exchange->Func_ExchangeTimer(), 0);
  EXPECT_TRUE(exchange->Hud->GetObject()->ActiveSelf());

  // Spent: the kind goes, its copy is hidden, the first kind is chosen.
  ServerGive(7103, -5);
  showExchange();
  EXPECT_EQ(exchange->GetTabValues(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(exchange->KindTabs.size(), 3u) << "copies once made stay";
  EXPECT_EQ(shownTabs().size(), 2u);
  EXPECT_EQ(exchange->GetSelectValue(), 1);
  EXPECT_EQ(goods(), (std::vector<int32_t>{1501, 1502}));
}

TEST_F(LuckyDrawPage, TheCeilingIsPickedReachedRefusedAndTaken) {
  ServerGive(kCoin, 1000);
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  ChooseTab(1, true);
  Event_LuckyDraw* grid = Draw(kGrid);
  ASSERT_NE(grid, nullptr);
  auto* board = dynamic_cast<Item_LuckyDraw_GridType*>(page->GetBoard());
  ASSERT_NE(board, nullptr) << "the grid's board";
  const std::string path = Board(*grid);
  ASSERT_NE(board->PickHint, nullptr);
  EXPECT_TRUE(board->PickHint->ActiveInHierarchy()) << "the hint while nothing is picked";
  EXPECT_EQ(board->PickHint->Parent(), board->Slots[0]->GetObject()) << "on the pick-up slot";
  EXPECT_TRUE(Shown(path + "Pick/Icon")) << "the candidates cycle in the pick panel";

  // A draw before the pick: the notice, then the pick box.
  Tap(path + "Draw0");
  EXPECT_EQ(CloseNotice(), Text(GameValue::LUCKYDRAW_STR_PICK_NEED));
  ASSERT_TRUE(StepUntil([&] {
    MsgBoxBase* b = bunker_test::OpenBox(game_->Ui(), PopupName::Msg_LuckyDraw_CeilPick);
    return b != nullptr && b->IsStart();
  }, 300));
  auto* pick = dynamic_cast<Msg_LuckyDraw_CeilPick*>(game_->Ui().GetMsgBox());
  ASSERT_NE(pick, nullptr);
  ASSERT_FALSE(pick->GetRows().empty());
  EXPECT_EQ(pick->GetRows()[0]->GetState(), Text(GameValue::LUCKYDRAW_STR_PICK_NONE)) << "a skin not owned";
  Tap("UIMng/MsgBox/Msg_LuckyDraw_CeilPick/Frame/Scroll/Content/Row0");
  EXPECT_EQ(pick->Select(), kSkinA);
  Tap("UIMng/MsgBox/Msg_LuckyDraw_CeilPick/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }, 600));
  EXPECT_EQ(grid->CeilPickIdx, kSkinA);
  EXPECT_FALSE(board->PickHint->ActiveInHierarchy());

  // Skipping on: the ceiling's 50 draws go by five ten-draws without their animation.
  Tap(path + "Skip");
  ASSERT_TRUE(board->IsSkipRequested());
  for (int i = 0; i < 5; ++i) {
    Tap(path + "Draw1");
    ASSERT_TRUE(StepUntil([&] { return Result() != nullptr; }, 600)) << i;
    CloseResult();
  }
  ASSERT_TRUE(grid->IsCeilReady);
  EXPECT_TRUE(Shown(path + "CeilReady"));
  EXPECT_EQ(ClientState(), ServerState());

  // A draw now is refused with the ceiling's notice, and sends nothing.
  const std::string before = ServerState();
  Tap(path + "Draw0");
  EXPECT_EQ(CloseNotice(), Text(GameValue::LUCKYDRAW_MSG_CEIL_REWARD, true));
  EXPECT_EQ(ServerState(), before);

  // The pick panel takes the picked skin; the counter is back at its full count.
  const int64_t skins = User().GetItemCnt(kSkinA);
  Tap(path + "Pick");
  ASSERT_TRUE(StepUntil([&] { return !grid->IsCeilReady; }, 600));
  Settle();
  const std::vector<std::pair<int, int>> shown = CloseRewardList();
  ASSERT_EQ(shown.size(), 1u) << "the ceiling's reward is shown";
  EXPECT_EQ(shown[0].first, kSkinA);
  EXPECT_GT(User().GetItemCnt(kSkinA), skins);
  EXPECT_EQ(grid->GetCeilRemain(), grid->GetCeilMax());
  EXPECT_TRUE(Shown(path + "Ceil"));
  ReadAll();
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(LuckyDrawPage, ADrawTheCurrencyDoesNotCoverSendsNothing) {
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  const std::string path = Board(*Draw(kRoulette));
  const std::string before = ServerState();
  Tap(path + "Draw0");
  game_->StepFrames(30);
  EXPECT_FALSE(page->GetBoard()->IsPlaying());
  EXPECT_EQ(game_->Ui().GetLastPopup(PopupName::LuckyDraw_Result), nullptr);
  EXPECT_EQ(ServerState(), before);
  EXPECT_EQ(ClientState(), ServerState());
}

}  // namespace

namespace {

TEST_F(LuckyDrawPage, TheExchangeSellsForTheDrawsTicketOnTheServersWord) {
  ServerGive(7102, 25);
  Lobby_Event_LuckyDraw* page = OpenFromTheIcon();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetEvent()->EUID, kRoulette);
  Tap(kPage + "Side/ChangeShop");
  LuckyDraw_Shop* shop = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    shop = dynamic_cast<LuckyDraw_Shop*>(game_->Ui().GetLastPopup(PopupName::LuckyDraw_Shop));
    return shop != nullptr && shop->IsStart();
  }, 300));
  ASSERT_EQ(shop->GetShopList().size(), 1u) << "the roulette's one exchange good";
  EXPECT_TRUE(Shown("UIMng/Popup/LuckyDraw_Shop/Frame/Exchange"));
  EXPECT_FALSE(Shown("UIMng/Popup/LuckyDraw_Shop/Frame/Coin"));
  const int64_t kits = User().GetItemCnt(3);
  Tap("UIMng/Popup/LuckyDraw_Shop/Frame/Exchange/Scroll/Content/Good0/Price");
  ASSERT_TRUE(StepUntil([&] { return User().GetItemCnt(7102) == 15; }, 600)) << "ten tickets paid";
  Settle();
  EXPECT_EQ(User().GetItemCnt(3), kits + 50);
  EXPECT_TRUE(Store().Read([&] {
    EXPECT_EQ(Store().ItemCount(User().UserNo, 7102), 15);
    EXPECT_EQ(Store().ItemCount(User().UserNo, 3), User().GetItemCnt(3));
    return true;
  }));
}

}  // namespace
