// The buttons around the lobby's battle page on the real lobby screen: the right, left and
// bottom-left groups by the player's state, the time deals and the event icons through the links
// the page asks, the guide mission line, the patrol gauge and where a mission leads.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "lobby_steps.h"
#include "side_links_fixture.h"
#include "tables/mission_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"
#include "core/managers/ui_mng.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/popup_base.h"
#include "user/records/shop_buy_info.h"
#include "user/records/u_event_view.h"
#include "user/records/u_mission_view.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

using bunker_test::FakeEvent;
using bunker_test::FakeMission;
using bunker_test::GameFixture;
using bunker_test::ScriptedLinks;

namespace {
const std::string kPage = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";

struct Page {
  GameFixture game{std::map<std::string, std::string>{{"UI/Event/Icon_Hud_Left_Pass", bunker_test::kIconTemplate}}};
  MAIN_Play* lobby = nullptr;
  Item_MAIN_Play_Lobby_Battle* battle = nullptr;
  ScriptedLinks* links = nullptr;
  Page() {
    lobby = bunker_test::ReachLobbyScreen(game);
    if (lobby != nullptr) battle = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
    if (battle == nullptr) return;
    auto owned = std::make_unique<ScriptedLinks>();
    links = owned.get();
    battle->SetSideLinks(std::move(owned));
  }
  UserInfo& User() const { return *game.Main().GetUserInfo(); }
  bool Tap(const std::string& control) { return bunker_test::TapWhenReady(game, kPage + control); }
  bool Shown(const std::string& control) const {
    const engine::Object* o = game.engine.Find(kPage + control, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  void Plays(int normal, int elite) {
    User().GetStage(EContentType::Stage_Normal).TotalCnt = normal;
    User().GetStage(EContentType::Stage_Elite).TotalCnt = elite;
  }
};
}  // namespace

TEST(LobbySideButtons, FirstPurchaseShowsFromTheThirdPlayUntilItsRowIsSoldOut) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  struct Case {
    int normal, elite;
    bool soldOut, shown;
  };
  for (const Case c : {Case{0, 0, false, false}, Case{2, 0, false, false}, Case{1, 1, false, false},
                       Case{3, 0, false, true}, Case{2, 1, false, true}, Case{5, 0, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.normal << "+" << c.elite << (c.soldOut ? " sold out" : ""));
    page.Plays(c.normal, c.elite);
    ShopBuyInfo& buy = page.User().GetBuyInfo(static_cast<int32_t>(EShopIdx::FirstPay));
    buy.Cnt = c.soldOut ? 1 : 0;
    page.battle->SetUI();
    EXPECT_EQ(page.Shown("Left/FirstPay"), c.shown);
  }
  // The touch counts the same plays as the button: with three, the offer's box is asked for.
  page.Plays(2, 1);
  page.User().GetBuyInfo(static_cast<int32_t>(EShopIdx::FirstPay)).Cnt = 0;
  page.battle->SetUI();
  const std::size_t before = page.game.opened.size();
  ASSERT_TRUE(page.Tap("Left/FirstPay"));
  // The offer's box comes with the store's work; nothing else opens in its place.
  for (std::size_t i = before; i < page.game.opened.size(); ++i) EXPECT_EQ(page.game.opened[i].first, PopupName::Msg_Lobby_FirstPay);
  EXPECT_TRUE(page.Shown("Left/FirstPay"));
}

TEST(LobbySideButtons, RightAndLeftGroupsFollowLocksEventsAndTheRankingSwitch) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  WebMng& web = *page.game.Main().GetWebMng();
  web.SetConfig(WebConfig::RANK_ONOFF, "0");
  page.battle->SetUI();
  // Missions and premium have no lock: shown, not disabled.
  EXPECT_TRUE(page.Shown("Right/DailyMission"));
  EXPECT_TRUE(page.Shown("Right/Premium"));
  EXPECT_FALSE(page.Shown("Right/Premium/Lock"));
  EXPECT_FALSE(page.Shown("Right/Rank")) << "the server's switch is off";
  // No step package or season pass runs: both hidden.
  EXPECT_FALSE(page.Shown("Left/StepPkg"));
  EXPECT_FALSE(page.Shown("Left/SeasonPass"));

  FakeEvent steps, pass, luckyPass, otherSteps;
  steps.type = otherSteps.type = EventType::StepPackage;
  steps.uiKey = "StepPackage01";
  otherSteps.uiKey = "StepPackage02";
  otherSteps.ready = true;  // a step package of another key lights nothing here
  pass.uiKey = "Pass_Normal";
  luckyPass.uiKey = "Pass_LuckyDraw01";
  luckyPass.ready = true;
  page.links->events = {&otherSteps, &luckyPass};
  page.battle->SetUI();
  EXPECT_FALSE(page.Shown("Left/StepPkg"));
  EXPECT_FALSE(page.Shown("Left/SeasonPass")) << "a lucky draw's pass shows on its own page";

  page.links->events = {&steps, &pass, &otherSteps, &luckyPass};
  page.battle->SetUI();
  EXPECT_TRUE(page.Shown("Left/StepPkg"));
  EXPECT_TRUE(page.Shown("Left/SeasonPass"));
  EXPECT_FALSE(page.Shown("Left/StepPkg/Alram"));
  EXPECT_FALSE(page.Shown("Left/SeasonPass/Alram"));
  steps.ready = pass.ready = true;
  page.battle->SetUI();
  EXPECT_TRUE(page.Shown("Left/StepPkg/Alram"));
  EXPECT_TRUE(page.Shown("Left/SeasonPass/Alram"));
  pass.active = false;
  page.battle->SetUI();
  EXPECT_FALSE(page.Shown("Left/SeasonPass")) << "a pass the player may not take part in";

  // The ranking and mission pages load their lists first, then open whatever the answer.
  web.SetConfig(WebConfig::RANK_ONOFF, "1");
  page.battle->SetUI();
  ASSERT_TRUE(page.Tap("Right/Rank"));
  EXPECT_EQ(page.links->rankLoads, 1);
  // The ranking page opened over the lobby: closed before the next button.
  if (PopupBase* rank = page.game.Ui().GetLastPopup()) rank->Close(0);
  ASSERT_TRUE(page.game.StepUntil([&] { return page.game.Ui().GetLastPopup() == nullptr; }));
  ASSERT_TRUE(page.Tap("Right/DailyMission"));
  EXPECT_EQ(page.links->missionLoads, 1);
}

TEST(LobbySideButtons, TimeDealsLightEachRealSecondAndATouchOpensOnlyItsDeal) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  page.battle->SetUI();
  for (const char* deal : {"LeftBottom/LimitPackage", "LeftBottom/EquipPackage", "LeftBottom/CashPackage"}) {
    EXPECT_FALSE(page.Shown(deal)) << deal;
  }
  page.links->lit[EContentType::EquipPackage] = true;
  const int checks = page.links->dealChecks;
  // Nothing changes before a whole second of real time; then the lit deal shows.
  page.game.StepFrames(30);
  EXPECT_FALSE(page.Shown("LeftBottom/EquipPackage"));
  page.game.StepFrames(40);
  EXPECT_TRUE(page.Shown("LeftBottom/EquipPackage"));
  EXPECT_FALSE(page.Shown("LeftBottom/LimitPackage"));
  EXPECT_GT(page.links->dealChecks, checks) << "ended deals are retired before the buttons are lit";

  ASSERT_TRUE(page.Tap("LeftBottom/EquipPackage"));
  EXPECT_EQ(page.links->dealOpened, std::vector<EContentType>{EContentType::EquipPackage});
  // No screen opened for it: the buttons are refreshed at once.
  // The deal ended meanwhile: the refresh after the touch hides it.
  page.links->lit[EContentType::EquipPackage] = false;
  ASSERT_TRUE(page.Tap("LeftBottom/EquipPackage"));
  EXPECT_FALSE(page.Shown("LeftBottom/EquipPackage"));
  EXPECT_EQ(page.links->dealOpened.size(), 2u);
}

TEST(LobbySideButtons, EventIconsGroupByHudKeyAndATouchOpensTheEventsRunningThen) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  FakeEvent first, second, lucky, missing;
  first.type = EventType::StepPackage;
  first.hud[EventHudPos::Left] = "Pass";
  second.type = EventType::SeasonPass;
  second.hud[EventHudPos::Left] = "Pass";
  second.ready = true;  // a season pass's badge, but the first event's kind decides
  lucky.uiKey = "Pass_LuckyDraw02";
  lucky.hud[EventHudPos::Left] = "Lucky";
  missing.hud[EventHudPos::Right] = "NoSuchIcon";
  page.links->events = {&first, &second, &lucky, &missing};
  page.battle->SetEventHud();

  Item_Content* icon = page.battle->GetEventHudItem("Pass");
  ASSERT_NE(icon, nullptr) << "two events of one key share one icon";
  EXPECT_EQ(page.battle->GetEventHudItem("Lucky"), nullptr) << "lucky-draw passes have no icon here";
  EXPECT_EQ(page.battle->GetEventHudItem("NoSuchIcon"), nullptr) << "a missing icon resource skips its group";
  EXPECT_TRUE(icon->GetObject()->ActiveInHierarchy());
  EXPECT_FALSE(icon->Alram->ActiveSelf()) << "a step package with nothing to take";
  first.ready = true;
  page.battle->SetEventHud();
  EXPECT_TRUE(icon->Alram->ActiveSelf());
  EXPECT_EQ(page.battle->GetEventHudItem("Pass"), icon) << "made once per key";

  // The events change after the icon was drawn: the touch hands over those running now.
  FakeEvent third;
  third.type = EventType::SevenDayMission;
  third.hud[EventHudPos::Left] = "Pass";
  page.links->events = {&third};
  ASSERT_TRUE(page.Tap("EventHud/Left/Icon_Hud_Left_Pass"));
  ASSERT_EQ(page.links->eventOpened.size(), 1u);
  EXPECT_EQ(page.links->eventOpened[0], std::vector<const UEventView*>{&third});

  // Its events ended: the icon hides, and a touch that still comes opens nothing.
  page.links->events = {};
  page.battle->OnClick_EventHud(EventHudPos::Left, "Pass");
  EXPECT_EQ(page.links->eventOpened.size(), 1u);
  EXPECT_FALSE(icon->GetObject()->ActiveInHierarchy());
  // An event the player may not take part in keeps its icon hidden.
  first.active = false;
  page.links->events = {&first};
  page.battle->SetEventHud();
  EXPECT_FALSE(icon->GetObject()->ActiveInHierarchy());
}

TEST(LobbySideButtons, TheGuideMissionLineClaimsOnceOrOpensItsBox) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  page.battle->SetGuideMission();
  EXPECT_FALSE(page.Shown("Guide")) << "no guide-mission event runs";

  FakeEvent guideEvent;
  guideEvent.type = EventType::GuideMission;
  FakeMission mission;
  mission.record = page.game.Main().GetToolData()->Get_TMissionInfo(101);
  ASSERT_NE(mission.record, nullptr);
  mission.cnt = 1;
  page.links->events = {&guideEvent};
  page.links->guide = &mission;
  page.battle->SetGuideMission();
  ASSERT_TRUE(page.Shown("Guide"));
  const std::string target = std::to_string(mission.record->m_Cnt);
  EXPECT_EQ(page.battle->GuideInfo->text,
            "Clear stages\n<color=#FF4444>1</color>/<color=#519181>" + target + "</color>");
  EXPECT_FALSE(page.Shown("Guide/Alram"));
  // Not yet receivable: the touch opens the mission's box and claims nothing.
  ASSERT_TRUE(page.Tap("Guide"));
  EXPECT_TRUE(page.links->claims.empty());
  MsgBoxBase* box = page.game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_Lobby_GuideMisson);
  box->Close(0);
  ASSERT_TRUE(page.game.StepUntil([&] { return page.game.Ui().GetMsgBox() == nullptr; }));

  mission.cnt = mission.record->m_Cnt;
  mission.receivable = true;
  page.battle->SetGuideMission();
  EXPECT_EQ(page.battle->GuideInfo->text,
            "Clear stages\n<color=#519181>" + target + "</color>/<color=#519181>" + target + "</color>");
  EXPECT_TRUE(page.Shown("Guide/Alram"));
  ASSERT_TRUE(page.Tap("Guide"));
  ASSERT_TRUE(page.Tap("Guide"));
  ASSERT_EQ(page.links->claims.size(), 1u) << "a second touch while the claim is out sends nothing";
  // The answer: the mission was taken, and no guide mission is left.
  page.links->guide = nullptr;
  page.links->claims[0](0);
  EXPECT_FALSE(page.Shown("Guide"));
}

TEST(LobbySideButtons, ThePatrolGaugeFillsByStoredHoursAndFlashesOnlyWhatGrew) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  UserInfo& user = page.User();
  ASSERT_EQ(page.battle->PatrolFills.size(), 6u);
  const auto filled = [&] {
    int n = 0;
    for (engine::Object* fill : page.battle->PatrolFills) n += fill->ActiveSelf() ? 1 : 0;
    return n;
  };
  const int64_t hour = 3600000;
  const int64_t now = user.ServerTimeMs();
  // A new player: the patrol is locked and the gauge empty, whatever the hours.
  user.RecentPatrolTime = now - 8 * hour;
  page.battle->SetPatrolGauge();
  EXPECT_EQ(filled(), 0);
  EXPECT_FALSE(page.battle->IsPatrolFull());

  user.LV = 5;
  AlarmTable::CheckContentLock();
  ASSERT_EQ(user.GetPatrolMaxStack(), 8);
  struct Case {
    int64_t hours;
    int fills;
    bool full;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 0, false}, Case{3, 2, false}, Case{7, 5, false}, Case{8, 6, true},
                       Case{30, 6, true}}) {
    SCOPED_TRACE(c.hours);
    user.RecentPatrolTime = now - c.hours * hour;
    page.battle->SetPatrolGauge();
    EXPECT_EQ(filled(), c.fills);
    EXPECT_EQ(page.battle->IsPatrolFull(), c.full);
    EXPECT_EQ(page.battle->PatrolBadge->animator.GetBool("Full"), c.full);
  }

  // Growth after the first draw flashes the new segments only, fading within a quarter second.
  user.RecentPatrolTime = now - 3 * hour;
  page.battle->SetPatrolGauge();
  for (engine::ui::Image* flash : page.battle->PatrolFlashes) flash->color.a = 0.0f;
  user.RecentPatrolTime = now - 6 * hour;
  page.battle->SetPatrolGauge();
  page.game.StepFrames(1);
  EXPECT_EQ(page.battle->PatrolFlashes[1]->color.a, 0.0f) << "segment 2 was full before";
  EXPECT_GT(page.battle->PatrolFlashes[2]->color.a, 0.5f);
  EXPECT_GT(page.battle->PatrolFlashes[3]->color.a, 0.5f);
  EXPECT_EQ(page.battle->PatrolFlashes[5]->color.a, 0.0f) << "only 4 of 6 for 6 of 8 hours";
  page.game.StepFrames(20);
  EXPECT_EQ(page.battle->PatrolFlashes[2]->color.a, 0.0f);
}

TEST(LobbySideButtons, AMissionLeadsToThePageOfItsTarget) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  // Every page a mission can lead to, found among the game's missions.
  const ToolData& td = *page.game.Main().GetToolData();
  std::map<EContentType, int> missionOf;
  for (EMissionMode mode : {EMissionMode::Day, EMissionMode::SevenDay, EMissionMode::Guide}) {
    for (const TMissionInfoData* m : td.Get_TMissionInfos(mode)) missionOf.emplace(m->GoMoveContent(), m->m_Idx);
  }
  // The heroes' page opens with the second stage and level 3.
  page.User().LV = 3;
  page.User().GetStage(EContentType::Stage_Normal).Clear = 1002;
  AlarmTable::CheckContentLock();
  const std::map<EContentType, MAIN_Play::MenuItem> expected{{EContentType::Menu_Shop, MAIN_Play::MenuItem::Shop},
                                                             {EContentType::Menu_Deck, MAIN_Play::MenuItem::Deck},
                                                             {EContentType::Menu_Unit, MAIN_Play::MenuItem::Unit},
                                                             {EContentType::Menu_Battle, MAIN_Play::MenuItem::Battle},
                                                             {EContentType::None, MAIN_Play::MenuItem::Battle}};
  for (const auto& [target, tab] : expected) {
    SCOPED_TRACE(static_cast<int>(target));
    const auto it = missionOf.find(target);
    ASSERT_NE(it, missionOf.end());
    page.battle->MissionMoveCB(it->second);
    EXPECT_TRUE(page.game.StepUntil([&] { return page.lobby->GetState() == tab; }, 300));
    page.lobby->StateChange(MAIN_Play::MenuItem::Battle);
    page.game.StepUntil([&] { return page.lobby->GetState() == MAIN_Play::MenuItem::Battle; }, 300);
  }
  // Nothing for no mission or one the tables lack.
  page.battle->MissionMoveCB(0);
  page.battle->MissionMoveCB(999999);
  EXPECT_EQ(page.lobby->GetState(), MAIN_Play::MenuItem::Battle);
}
