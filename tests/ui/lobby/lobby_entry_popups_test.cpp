// The lobby entry's popups against the stand-in server, each entry stepped frame by frame: the
// limited deal shown, held back for the clear side's turn and shown before the guide, the
// clear-package offer by its three reasons with its stored show counts, the clear guide once a
// day, the first purchase offer after three plays and 24 hours apart, and the horde dungeon's
// automatic rewards shown once. Every screen that opens is closed as the player would leave it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "battle/values/battle_info.h"
#include "core/managers/main_mng.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/records/s_event_base.h"
#include "user/util/utile_class.h"
#include "user/records/u_stage.h"
#include "user/records/u_time_deal_info.h"
#include "user/user_info.h"

namespace {

using Type = PlayMng::ClearPackageRecommendType;
using State = MainMng::State;

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kMinute = 60'000;
constexpr int32_t kLimited = 806;   // a limited deal
constexpr int32_t kClearPkg = 601;  // the clear package from normal stage 10

class LobbyEntryPopups : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void AdjustGame(bunker_test::FixtureOptions& o) override {
    // One device over restarts: the second run signs in with the guest the first one stored.
    o.dataDir = dir_ / "device";
    std::filesystem::create_directories(o.dataDir);
  }
  /// A fresh guest into the lobby, its first entry run to its end.
  void ToTheLobby() {
    FirstStartToTheLobby();
    ASSERT_TRUE(StepUntil([&] { return Play() != nullptr && Play()->IsChainEnded(); }));
  }

  PlayMng* Play() const { return dynamic_cast<PlayMng*>(game_->Main().GetSceneMng()); }
  engine::Settings& Settings() { return *game_->Main().GetSettings(); }
  BattleInfo& Battle() { return *game_->Main().GetBattleInfo(); }

  /// Opens a sale window of a deal on the server; true when it kept it.
  bool Window(int32_t idx, int64_t minutes) {
    int32_t code = -2;
    Web().SEND_REQ_TIMEDEAL_INFO(idx, clock_.load(), clock_.load() + minutes * kMinute, {}, [&](int32_t c) { code = c; });
    StepUntil([&] { return code != -2 || !Web().IsTimeDealSending(); });
    return code == 0;
  }
  /// Normal stages 1 to `stage` cleared on the client.
  void ClearUpTo(int stage) {
    for (int no = 1; no <= stage; ++no) User().SetClearStage(EContentType::Stage_Normal, 1000 + no, 3, 1.0f, 10, 60);
  }
  /// A lost normal stage 10 counted for the clear-package offer (the first one: a sure chance).
  void LoseAStage() {
    const TStageInfoData* stage = game_->Main().GetToolData()->Get_TStageInfo(EContentType::Stage_Normal, 10);
    ASSERT_NE(stage, nullptr);
    User().RecordClearPackageStageResult(stage, false, 0.0f, 9);
  }
  void SetShown(Type type, int count) {
    Settings().SetInt(Play()->GetClearPackageShowKey(kClearPkg, type), count);
  }

  /// Enters the lobby again as from a normal battle and steps the chain to its end, closing each
  /// screen once it has opened; answers the screens in the order they opened.
  std::vector<PopupName> Enter() {
    const engine::Ref<PlayMng> before(Play());
    Battle().Content = EContentType::Stage_Normal;
    Battle().StageIdx = 1001;
    game_->Main().Set_State(State::STAGE);
    game_->Main().StateChange(State::PLAY);
    return StepChain(before);
  }
  /// Starts the game again on this device and taps into the lobby: the first entry of a run.
  std::vector<PopupName> EnterNewRun() {
    RestartGame();
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
    return StepChain(engine::Ref<PlayMng>());
  }
  /// Steps until a new entry chain (not `before`'s) has ended, closing each screen it opens.
  std::vector<PopupName> StepChain(const engine::Ref<PlayMng>& before) {
    std::vector<PopupName> shown;
    const bool ended = StepUntil([&] {
      PlayMng* now = Play();
      if (before || now == nullptr) return false;  // the lobby scene has not started yet
      UIMng& ui = game_->Ui();
      PopupBase* top = ui.GetMsgBox() != nullptr ? ui.GetMsgBox() : ui.GetLastPopup();
      if (top != nullptr && top->IsStart() && !top->IsClosing()) {
        shown.push_back(top->GetPopupName());
        top->Close(0);
      }
      return now->IsChainEnded() && top == nullptr;
    });
    EXPECT_TRUE(ended) << "the entry chain did not end";
    return shown;
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(LobbyEntryPopups, TheLimitedDealShowsOrWaitsForTheClearSideByTheDeferTable) {
  ToTheLobby();
  struct Case {
    const char* name;
    bool deferred;
    bool newDeal;       ///< the limited deal not looked at yet
    bool lostLast;
    bool guideDue;      ///< two defeats on one stage: the clear guide's turn
    bool clearOffer;    ///< a clear package offered for a lost stage (a clear-side turn)
    std::vector<PopupName> want;
    bool deferAfter;
  };
  using P = PopupName;
  const std::vector<Case> cases{
      {"new deal, nothing else due: shown", false, true, false, false, false, {P::Lobby_Timedeal_LimitPack}, false},
      {"new deal while the guide is due: held back, shown just before the guide", false, true, false, true, false,
       {P::Lobby_Timedeal_LimitPack}, false},
      {"new deal while a lost-stage offer is due: held back past it", false, true, false, false, true,
       {P::Shop_Package_ClearPkg}, true},
      {"held back, new, last game lost: shown at its turn", true, true, true, false, false,
       {P::Lobby_Timedeal_LimitPack}, false},
      {"held back, new, lost, a lost-stage offer due: still held back", true, true, true, false, true,
       {P::Shop_Package_ClearPkg}, true},
      {"held back but looked at since: the mark is cleared", true, false, false, false, false, {}, false},
      {"nothing new, nothing held back", false, false, false, false, false, {}, false},
  };
  ASSERT_TRUE(Window(kLimited, 120));
  ClearUpTo(10);
  User().SetTimeDealEquipFirstDone();  // the equipment deal's first showing is the next test's
  Web().SetConfig(WebConfig::CLEARPKG_LOSE_PROB, "100");  // later defeats offer the package too
  SetShown(Type::NewOpen, 1);  // the stage-10 package's opening offer is behind the player
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UTimeDealInfo* deal = User().GetTimeDeal(kLimited);
    ASSERT_NE(deal, nullptr);
    if (c.newDeal)
      Settings().SetString(User().GetTimeDealSeenKey(kLimited), "");
    else
      User().SetTimeDealSeen(deal);
    ASSERT_EQ(User().HasNewTimeDeal({EShopCondGroup::Limited}), c.newDeal);
    User().SetTimeDealDefer(c.deferred);
    User().TimeDealLastStageLose = c.lostLast;
    Battle().GuideStackCnt = c.guideDue ? 2 : 0;
    Settings().SetString(Play()->GuideTimeKey(), "0");
    if (c.clearOffer) LoseAStage();
    std::vector<PopupName> shown = Enter();
    std::erase(shown, PopupName::Msg_ClearGuide);  // the guide itself is the next test's
    EXPECT_EQ(shown, c.want);
    EXPECT_EQ(User().IsTimeDealDefer(), c.deferAfter);
  }
}

TEST_F(LobbyEntryPopups, TheClearPackageIsOfferedOnceWhenItOpensThenForLostStagesOnly) {
  ToTheLobby();
  ClearUpTo(10);
  ASSERT_EQ(Play()->GetClearPackageShowKey(kClearPkg, Type::NewOpen),
            std::to_string(User().UserNo) + "_ClearPkg_NewOpen601");
  // Opened by stage 10: offered once as new, after the equipment deal's first showing (its cycle
  // begins past normal stage 8).
  EXPECT_EQ(Enter(), (std::vector<PopupName>{PopupName::Lobby_Timedeal_EquipPack, PopupName::Shop_Package_ClearPkg}));
  EXPECT_FALSE(User().IsTimeDealEquipFirstPopup());
  EXPECT_EQ(Play()->GetClearPackageShowCount(kClearPkg, Type::NewOpen), 1);
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "a package opens as new once";
  // A lost stage: offered at its chance (the first defeat: always), raising no count, and the
  // lost-stage mark of the deals cleared.
  LoseAStage();
  User().TimeDealLastStageLose = true;
  EXPECT_EQ(Enter(), std::vector<PopupName>{PopupName::Shop_Package_ClearPkg});
  EXPECT_EQ(Play()->ClearPkg_CurType, Type::Lose);
  EXPECT_EQ(Play()->GetClearPackageShowCount(kClearPkg, Type::Lose), 0);
  EXPECT_FALSE(User().TimeDealLastStageLose);
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "the chance is used up by the entry that read it";
  // Later defeats in a row offer it at the server's chance.
  for (const char* chance : {"0", "100"}) {
    SCOPED_TRACE(chance);
    Web().SetConfig(WebConfig::CLEARPKG_LOSE_PROB, chance);
    LoseAStage();
    LoseAStage();
    EXPECT_EQ(Enter().size(), std::string_view(chance) == "100" ? 1u : 0u);
  }
  // Stage 10 needs less than 60: never a far-behind offer.
  ClearUpTo(80);
  EXPECT_EQ(Play()->GetClearPackageTarget(Type::HighStage), nullptr);
}

TEST_F(LobbyEntryPopups, TheClearGuideShowsAfterTwoDefeatsOnceADay) {
  ToTheLobby();
  Battle().GuideStackCnt = 2;
  EXPECT_EQ(Enter(), std::vector<PopupName>{PopupName::Msg_ClearGuide});
  EXPECT_EQ(Battle().GuideStackCnt, 0) << "the count starts again";
  EXPECT_GT(Play()->GetGuideShowTime(), 0);
  EXPECT_TRUE(Play()->IsGuideShowToday());
  Battle().GuideStackCnt = 2;
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "not twice on one day";
  // Shown yesterday: due again.
  Play()->SaveGuideShowTime(Play()->GetGuideShowTime() - 86'400'000);
  EXPECT_EQ(Enter(), std::vector<PopupName>{PopupName::Msg_ClearGuide});
  // Unreadable stored times count as never shown.
  Settings().SetString(Play()->GuideTimeKey(), "soon");
  EXPECT_EQ(Play()->GetGuideShowTime(), 0);
  Battle().GuideStackCnt = 1;
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "one defeat is not enough";
}

TEST_F(LobbyEntryPopups, TheDungeonsAutomaticRewardsShowOnceInTheirList) {
  ToTheLobby();
  UStage_Dungeon& dungeon = User().GetDungeonStage();
  dungeon.AutoReward = "1|2|300|1|3|40";
  const int64_t sent = server_->RequestCount();
  EXPECT_EQ(Enter(), std::vector<PopupName>{PopupName::Result_RewardList});
  EXPECT_TRUE(dungeon.AutoReward.empty());
  EXPECT_GT(server_->RequestCount(), sent) << "the items are read again before the list";
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "taken once";
}

/// The stand-in's events with a loading place for the first step package and the first lucky
/// draw (ours place only the veteran step package there): the server reads a resource folder of
/// the test's own, the shipped one but for its events.
class LobbyLoadingEvents : public LobbyEntryPopups {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override {
    LobbyEntryPopups::AdjustServer(o);
    const std::filesystem::path shipped = o.tables;
    const std::filesystem::path own = dir_ / "res";
    std::filesystem::create_directories(own / "events");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      if (entry.path().filename() != "events") std::filesystem::create_directory_symlink(entry.path(), own / entry.path().filename());
    std::ifstream in(shipped / "events" / "Events.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"Left|Icon_StepPkg\"", "\"Left|Icon_StepPkg|Loading|Loading_StepPkg\""},
                                   {"\"uikey\": \"Grid\", \"hud\": \"Right|Icon_LuckyDraw\"",
                                    "\"uikey\": \"Grid\", \"hud\": \"Right|Icon_LuckyDraw|Loading|Loading_LuckyDraw\""}})
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    std::ofstream(own / "events" / "Events.json") << text;
    o.tables = own.string();
  }
};

TEST_F(LobbyLoadingEvents, OpenOncePerServerDayAndLuckyDrawsOnEveryEntry) {
  // The lobby's first show: the new lucky draw's introduction, then the step packages' page (in
  // the order of the player's event list).
  FirstStartToTheLobby();
  EXPECT_EQ(StepChain(engine::Ref<PlayMng>()),
            (std::vector<PopupName>{PopupName::Msg_LuckyDraw_Intro, PopupName::Lobby_Battle_StepPkg}));
  EXPECT_EQ(Play()->GetOpenedLoadingEvents(), (std::vector<EventType>{EventType::LuckyDraw, EventType::StepPackage}));
  EXPECT_FALSE(Play()->m_TimeDealRefineOnly) << "an opened step package counts as a first-access window";
  ASSERT_NE(User().GetEvent(3001), nullptr);
  const std::vector<const SEvent_Base*> steps{User().GetEvent(3001)};
  const std::string key = Play()->GetAutoOpenEventKey(steps);
  EXPECT_EQ(key, std::to_string(User().UserNo) + "_EventOpenTime_Loading_StepPkg");
  // The same day: the step packages wait; the lucky draw is asked again, but its introduction
  // showed once and nothing else opens, so nothing is recorded.
  EXPECT_EQ(Enter(), std::vector<PopupName>{});
  EXPECT_EQ(Play()->GetOpenedLoadingEvents(), std::vector<EventType>{});
  // Opened before the day's reset: due again.
  const int64_t reset = static_cast<int64_t>(game_->Main().GetUtile()->Get_ServerResetTime());
  Settings().SetString(key, std::to_string(reset - 1));
  EXPECT_EQ(Enter(), std::vector<PopupName>{PopupName::Lobby_Battle_StepPkg});
  Settings().SetString(key, "yesterday");
  EXPECT_TRUE(Play()->CanAutoOpenEvent(steps)) << "an unreadable time counts as never opened";
}

TEST_F(LobbyEntryPopups, TheFirstPurchaseIsOfferedOnARunsFirstEntryAfterThreePlaysAndADayApart) {
  ToTheLobby();
  const auto play = [&](int n) {
    ASSERT_TRUE(Store().Write([&] {
      for (int i = 0; i < n; ++i)
        if (!Store().AddPlay(User().UserNo, static_cast<int64_t>(EContentType::Stage_Normal))) return false;
      return true;
    }));
  };
  const std::vector<PopupName> offer{PopupName::Msg_Lobby_FirstPay};
  play(2);
  EXPECT_EQ(EnterNewRun(), std::vector<PopupName>{}) << "two plays";
  play(1);
  EXPECT_EQ(EnterNewRun(), offer);
  EXPECT_FALSE(Play()->m_TimeDealRefineOnly) << "the offer counts as a first-access window";
  const std::string key = Play()->GetFirstPayKey();
  const int64_t shown = std::stoll(Settings().GetString(key));
  EXPECT_GT(shown, 0);
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "only on a run's first entry";
  EXPECT_EQ(EnterNewRun(), std::vector<PopupName>{}) << "within a day";
  Settings().SetString(key, std::to_string(shown - 86'400'000 - kMinute));
  ASSERT_TRUE(Settings().Flush());
  EXPECT_EQ(EnterNewRun(), offer) << "a day later";
  Settings().SetString(key, "not a time");
  ASSERT_TRUE(Settings().Flush());
  EXPECT_EQ(EnterNewRun(), offer) << "an unreadable time counts as never shown";
}

TEST_F(LobbyEntryPopups, TheFirstEntryOfARunOffersTheRefineDealWhichIsBoughtByTaps) {
  // A refine deal on sale when the game starts again: the first entry of the run, with no
  // first-access window, offers the refine deals only.
  ToTheLobby();
  ASSERT_TRUE(Window(803, 180));
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, 4, 5'000); }));
  const int64_t gems = Store().ItemCount(User().UserNo, 4);
  RestartGame();
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Lobby_Timedeal_LimitPack); }));
  ASSERT_NE(Play(), nullptr);
  EXPECT_TRUE(Play()->m_TimeDealRefineOnly);
  EXPECT_FALSE(Play()->IsChainEnded()) << "the chain waits for the deal screen";
  Tap("UIMng/Popup/Lobby_Timedeal_LimitPack/Frame/BtnBuy");
  ASSERT_TRUE(StepUntil([&] { return User().GetBuyCnt(803) == 1; }, 1200));
  EXPECT_LT(Store().ItemCount(User().UserNo, 4), gems) << "paid on the server";
  EXPECT_EQ(User().Cash(), Store().ItemCount(User().UserNo, 4));
  // The only deal bought, the screen closes and the chain ends with nothing more.
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Lobby_Timedeal_LimitPack); }, 600));
  ASSERT_TRUE(StepUntil([&] { return Play()->IsChainEnded(); }));
  EXPECT_FALSE(CloseRewardList().empty()) << "the deal's contents are shown";
  EXPECT_FALSE(game_->Ui().IS_PopupUI());
  EXPECT_FALSE(User().IsTimeDealDefer());
}

}  // namespace

namespace {

TEST_F(LobbyEntryPopups, TheShippedVeteranStepPackageOpensAtTheLoadingOnceADayFromItsLevel) {
  // A new player: the veteran package asks for level 15, so nothing opens at the loading.
  ToTheLobby();
  EXPECT_EQ(Play()->GetOpenedLoadingEvents(), std::vector<EventType>{});
  ASSERT_TRUE(Store().Write([&] { return Store().SetLevel(User().UserNo, 14); }));
  ReadAll();
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "a level short";
  ASSERT_TRUE(Store().Write([&] { return Store().SetLevel(User().UserNo, 15); }));
  ReadAll();
  ASSERT_EQ(User().LV, 15);
  const std::vector<PopupName> page{PopupName::Lobby_Battle_StepPkg};
  EXPECT_EQ(Enter(), page) << "the shipped events place the veteran package at the loading";
  EXPECT_EQ(Play()->GetOpenedLoadingEvents(), std::vector<EventType>{EventType::StepPackage});
  EXPECT_EQ(Enter(), std::vector<PopupName>{}) << "once a server day";
  clock_ += 24 * 60 * kMinute;
  EXPECT_EQ(EnterNewRun(), page) << "the next server day";
}

}  // namespace
