// The horde dungeon's pages against the stand-in server run in-process, driven by taps from the
// lobby: the battle tab's dungeon button opens the entry page, its horde button reads the state
// and opens the horde page; the arrows cycle the themes (today's theme 1 of 3, the one before it
// is theme 3, opening two days after today's reset); a claim from a track icon is paid by the
// server and shown in the reward list; the challenge starts a horde battle whose try is spent on
// both sides; the ranking button shows each day's best the server kept, across a day change,
// under the fanfare.
// Also the page's pure rules: the theme distance, the track's bars, the boss fit.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "battle/values/game_value.h"
#include "user/records/u_post.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/render/particle_system_component.h"
#include "engine/ui/text.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/enemy_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/dungeon/dungeon_server_test.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/dungeon/lobby_dungeon.h"
#include "ui/dungeon/lobby_dungeon_horde.h"
#include "ui/dungeon/lobby_dungeon_season_reward.h"
#include "ui/dungeon/msg_lobby_dungeon_boxes.h"
#include "ui/dungeon/msg_lobby_first_pay.h"
#include "ui/lobby/main_play.h"
#include "ui/ranking/lobby_rank.h"
#include "tables/shop_tables.h"
#include "user/util/utile_class.h"
#include "engine/ui/selectable.h"
#include "user/records/u_rank.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

constexpr int kHorde = 3;
constexpr int64_t kDay = 86'400'000;
constexpr int64_t kHour = 3'600'000;
constexpr const char* kDungeonBtn = "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_Battle/Etc/Dungeon";
constexpr const char* kEntry = "UIMng/Popup/Lobby_Dungeon/Frame/";
constexpr const char* kHordePage = "UIMng/Popup/Lobby_Dungeon_Horde/Frame/";

TEST(DungeonHordeRules, AThemeBehindTodaysOpensInTheNextCycle) {
  struct Case {
    int view, theme, cnt;
    int64_t expect;  ///< from today's reset
  };
  const Case cases[] = {
      {2, 1, 3, 1 * kDay}, {3, 1, 3, 2 * kDay}, {1, 2, 3, 2 * kDay}, {1, 3, 3, 1 * kDay}, {2, 2, 3, 0}, {1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + " of " + std::to_string(c.cnt) + ", today " + std::to_string(c.theme));
    const int64_t reset = 10 * kDay;
    if (c.cnt == 0) {
      EXPECT_EQ(Lobby_Dungeon_Horde::ThemeOpenIn(c.view, c.theme, c.cnt, reset, reset + kHour), 0);
      continue;
    }
    EXPECT_EQ(Lobby_Dungeon_Horde::ThemeOpenIn(c.view, c.theme, c.cnt, reset, reset + kHour), c.expect - kHour);
  }
}

class DungeonPages : public bunker_test::DungeonServerTest {
protected:
  void SetUp() override {
    clock_ = kT0 + kHour / 2;
    DungeonServerTest::SetUp();
    // The buff box has opened by itself today already.
    game_->Main().GetSettings()->SetString(Lobby_Dungeon_Horde::BuffOpenKey(User().UserNo), std::to_string(kT0));
    Read();
  }
  void Read() { ASSERT_EQ(ReadDungeon(), 0); }
  Lobby_Dungeon_Horde* OpenHorde() {
    Tap(kDungeonBtn);
    EXPECT_TRUE(StepUntil([&] {
      auto* page = dynamic_cast<Lobby_Dungeon*>(game_->Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    }));
    Tap(std::string(kEntry) + "HordeBtn");
    Lobby_Dungeon_Horde* page = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      page = dynamic_cast<Lobby_Dungeon_Horde*>(game_->Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    }));
    return page;
  }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(kHordePage + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bool Shown(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(kHordePage + path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string Ui(int key, const FormatArgs& args = {}) const { return game_->Main().GetToolData()->GetString(key, args); }
  int ServerPlays() {
    int plays = 0;
    Store().Read([&] {
      return Store().Statement("SELECT play_cnt FROM dungeon_players WHERE user_no = ?1", {User().UserNo},
                               [&](const auto& st) { plays = static_cast<int>(st.Int(0)); });
    });
    return plays;
  }
};

TEST_F(DungeonPages, TheArrowsCycleTheThemesAndAnotherThemeShowsWhenItOpens) {
  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  const UStage_Dungeon& d = User().GetDungeonStage();
  ASSERT_EQ(d.Theme, 1);
  EXPECT_EQ(page->ViewTheme(), 1);
  EXPECT_TRUE(Shown("BestScore"));
  EXPECT_FALSE(Shown("OpenTime"));
  EXPECT_TRUE(Shown("CountBtn"));
  EXPECT_EQ(Text("CountBtn/Label"), "2/2");
  EXPECT_EQ(Text("ChallengeBtn/Label"), Ui(Lobby_Dungeon_Horde::kUiChallenge));
  EXPECT_EQ(Text("Level"), Ui(Lobby_Dungeon_Horde::kUiLevel, {1}));
  EXPECT_EQ(Text("BestScore"), Ui(Lobby_Dungeon_Horde::kUiBestScore, {"0"}));
  // The stage's boss is named; its figure has a skeleton: it plays "idle" in place of the still
  // portrait, fitted to stand on the holder's floor as tall as the holder.
  const ToolData& td = *game_->Main().GetToolData();
  ASSERT_EQ(page->BossIdx(), 90001);
  EXPECT_EQ(td.Get_TEnemyInfo(page->BossIdx())->Grade, EEnemyGrade::Boss);
  EXPECT_EQ(Text("BossName"), td.Get_TEnemyInfo(page->BossIdx())->GetName(td));
  ASSERT_TRUE(page->HasBossGraphic());
  EXPECT_FALSE(Shown("Boss/BossImg"));
  const engine::anim::SkeletonGraphic* boss = page->BossGraphic();
  ASSERT_NE(boss->GetCurrent(0), nullptr);
  EXPECT_EQ(boss->GetCurrent(0)->Animation().name, "idle");
  EXPECT_TRUE(boss->GetCurrent(0)->loop);
  EXPECT_EQ(boss->GetColor().r, 1.0f) << "today's theme: untinted";

  // Back from theme 1: the last theme, opening (themes - 1) days after today's reset
  // (midnight; now is half past noon, so whole hours read 11).
  const int themes = d.TData()->ThemeCnt;
  ASSERT_GE(themes, 2);
  Tap(std::string(kHordePage) + "Prev");
  EXPECT_EQ(page->ViewTheme(), themes);
  EXPECT_TRUE(Shown("OpenTime"));
  EXPECT_FALSE(Shown("BestScore"));
  EXPECT_FALSE(Shown("CountBtn"));
  EXPECT_EQ(Text("OpenTime"), Ui(Lobby_Dungeon_Horde::kUiOpenTime, {themes - 2, 11}));
  EXPECT_EQ(Text("ChallengeBtn/Label"), Ui(Lobby_Dungeon_Horde::kUiToToday));
  // The same boss leads that theme's first level: its animation is kept, dimmed.
  EXPECT_EQ(page->BossGraphic(), boss);
  EXPECT_FLOAT_EQ(boss->GetColor().r, Lobby_Dungeon_Horde::kCloseThemeColor.r);
  // Forward past the last theme comes round to the first, then the second opens tomorrow.
  Tap(std::string(kHordePage) + "Next");
  EXPECT_EQ(page->ViewTheme(), 1);
  Tap(std::string(kHordePage) + "Next");
  EXPECT_EQ(page->ViewTheme(), 2);
  EXPECT_EQ(Text("OpenTime"), Ui(Lobby_Dungeon_Horde::kUiOpenTime, {0, 11}));
  // The challenge button first leads back to today's theme; nothing is sent.
  Tap(std::string(kHordePage) + "ChallengeBtn");
  EXPECT_EQ(page->ViewTheme(), 1);
  EXPECT_EQ(ServerPlays(), 0);
  EXPECT_EQ(game_->Main().GetState(), MainMng::State::PLAY);
}

TEST_F(DungeonPages, ABossWhoseFigureHasNoSkeletonShowsItsStillPortrait) {
  // Today's theme at its second level, whose boss has a figure without a skeleton.
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("INSERT INTO dungeon_themes(user_no, theme, level) VALUES(?1, 1, 2)", {User().UserNo});
  }));
  Read();
  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->BossIdx(), 90002);
  EXPECT_FALSE(page->HasBossGraphic());
  EXPECT_TRUE(Shown("Boss/BossImg"));
  EXPECT_EQ(game_->engine.Find(std::string(kHordePage) + "Boss/BossAnim")->ChildCount(), 0u) << "the figure is not kept";
}

TEST_F(DungeonPages, ATrackIconTakesTheOpenSlotsAndTheRewardListShowsWhatTheServerPaid) {
  // A run of today's stage reached level 5 on the server: two slots are open, the third half.
  const int32_t stage = User().GetDungeonStage().GetThemeStage(1)->Idx;
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("INSERT INTO dungeon_records(user_no, stage, max_lv) VALUES(?1, ?2, 5)", {User().UserNo, stage});
  }));
  Read();
  ASSERT_TRUE(User().GetDungeonStage().IsCanReward());
  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text("ChallengeBtn/Label"), Ui(Lobby_Dungeon_Horde::kUiTakeReward));
  const float bars[] = {1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(page->Slots[static_cast<std::size_t>(i)]->Bar->GetAmount(), bars[i]);
    EXPECT_FALSE(Shown("Track/Slot" + std::to_string(i) + "/Check"));
  }
  const int64_t coins = User().Coin();
  Tap(std::string(kHordePage) + "Track/Slot1/Icon/Item");
  const auto shown = CloseRewardList();
  ASSERT_EQ(shown.size(), 1u) << "the two slots' coins merged";
  EXPECT_EQ(shown[0], std::make_pair(2, 150 + 250));
  EXPECT_EQ(User().Coin(), coins + 400);
  EXPECT_EQ(Store().ItemCount(User().UserNo, 2), User().Coin());
  ASSERT_TRUE(StepUntil([&] { return Shown("Track/Slot1/Check"); }));
  EXPECT_TRUE(Shown("Track/Slot0/Check"));
  EXPECT_FALSE(Shown("Track/Slot2/Check"));
  EXPECT_EQ(Text("ChallengeBtn/Label"), Ui(Lobby_Dungeon_Horde::kUiChallenge));
  // Now a track icon opens its information box instead.
  Tap(std::string(kHordePage) + "Track/Slot3/Icon/Item");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_ItemDetail_Info);
}

TEST_F(DungeonPages, TheChallengeStartsAHordeBattleAndSpendsATryOnBothSides) {
  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(User().GetDungeonStage().GetRemainCnt(), 2);
  Tap(std::string(kHordePage) + "ChallengeBtn");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().GetState() == MainMng::State::STAGE; }));
  EXPECT_EQ(User().GetDungeonStage().GetRemainCnt(), 1) << "on the client";
  EXPECT_EQ(ServerPlays(), 1) << "on the server";
  const BattleInfo* info = game_->Main().GetBattleInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(static_cast<int>(info->Content), kHorde);
}

TEST_F(DungeonPages, AWeekLaterTheSeasonRewardOpensFirstHoldsThroughItsPromotionAndIsClaimedOnce) {
  const int32_t stage = User().GetDungeonStage().GetPlayStage()->Idx;
  const std::string key = StartRun();
  ASSERT_FALSE(key.empty());
  EndRun(stage, key, 5);
  clock_ += 7 * kDay;  // the next Monday: last week is settled, the player promoted
  Read();
  const UStage_Dungeon& d = User().GetDungeonStage();
  ASSERT_TRUE(d.IsSeasonReward);
  ASSERT_LT(d.SeasonTier, d.Tier);

  Tap(kDungeonBtn);
  Tap(std::string(kEntry) + "HordeBtn");
  Lobby_Dungeon_SeasonReward* reward = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (reward = dynamic_cast<Lobby_Dungeon_SeasonReward*>(game_->Ui().GetLastPopup())) != nullptr; }));
  const std::string root = "UIMng/Popup/Lobby_Dungeon_SeasonReward/Frame/";
  const auto shown = [&](const std::string& path) {
    const engine::Object* o = game_->engine.Find(root + path);
    return o != nullptr && o->ActiveInHierarchy();
  };
  EXPECT_TRUE(shown("Promote"));
  EXPECT_TRUE(shown("PromoteIcon"));
  EXPECT_EQ(reward->Podiums[0]->GetRankInfo()->UserNo, User().UserNo) << "the only player ranked";
  EXPECT_FALSE(reward->Podiums[1]->GetRankInfo().has_value()) << "an empty place";
  EXPECT_FALSE(reward->Podiums[2]->GetRankInfo().has_value());
  // Tier 1's first grade: 110 free gems and a key, with a profile picture.
  ASSERT_EQ(reward->ShownRewards().size(), 2u);
  EXPECT_TRUE(shown("Preview0/IconSlot"));
  EXPECT_FALSE(User().IsNewProfile(5));
  EXPECT_TRUE(shown("Preview1/R0/Item"));
  EXPECT_TRUE(shown("Preview1/R1/Item"));
  EXPECT_FALSE(shown("Preview1/R2/Item"));

  // While the promotion plays, neither close nor receive does anything.
  ASSERT_TRUE(reward->IsPromotePlaying());
  game_->ui->Click(root + "BtnClose");
  game_->ui->Click(root + "ReceiveBtn");
  game_->StepFrames(2);
  EXPECT_FALSE(reward->IsClosing());
  EXPECT_TRUE(User().GetDungeonStage().IsSeasonReward) << "nothing claimed";
  ASSERT_TRUE(StepUntil([&] { return !reward->IsPromotePlaying(); }));

  const int64_t gems = User().GetItemCnt(3);
  Tap(root + "ReceiveBtn");
  const auto paid = CloseRewardList();
  EXPECT_EQ(paid, (std::vector<std::pair<int, int>>{{3, 110}, {7, 1}}));
  EXPECT_EQ(User().GetItemCnt(3), gems + 110);
  EXPECT_EQ(Store().ItemCount(User().UserNo, 3), User().GetItemCnt(3));
  EXPECT_FALSE(User().GetDungeonStage().IsSeasonReward);
  // The tier's profile picture opens with the reward and is marked new; the others are not.
  EXPECT_TRUE(User().IsNewProfile(5));
  EXPECT_FALSE(User().IsNewProfile(3));
  ASSERT_TRUE(StepUntil([&] { return dynamic_cast<Lobby_Dungeon_Horde*>(game_->Ui().GetLastPopup()) != nullptr; }));
}

TEST_F(DungeonPages, TheRankingShowsEachDaysBestTheServerKeptAcrossADayChange) {
  // Day 1: a run of the first theme at level 5 (102580). Day 2: one of the second theme at
  // level 7 (103580); the day keeps its best, the week the higher.
  int32_t stage = User().GetDungeonStage().GetPlayStage()->Idx;
  std::string key = StartRun();
  ASSERT_FALSE(key.empty());
  EndRun(stage, key, 5);
  clock_ += kDay;
  Read();
  stage = User().GetDungeonStage().GetPlayStage()->Idx;
  ASSERT_EQ(stage, 30101) << "the second theme is open on day 2";
  key = StartRun();
  ASSERT_FALSE(key.empty());
  EndRun(stage, key, 7);
  // Today's buff box has been shown.
  game_->Main().GetSettings()->SetString(Lobby_Dungeon_Horde::BuffOpenKey(User().UserNo), std::to_string(clock_.load()));

  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  Tap(std::string(kHordePage) + "RankBtn");
  const std::string rank = "UIMng/Popup/Lobby_Rank_Horde/Frame/";
  ASSERT_TRUE(StepUntil([&] {
    PopupBase* top = game_->Ui().GetLastPopup();
    return top != nullptr && top->GetPopupName() == PopupName::Lobby_Rank_Horde && top->IsStart();
  }));
  EXPECT_EQ(User().GetRank(EContentType::Stage_Dungeon_Horde).DailyScores, (std::vector<int64_t>{102580, 103580}));
  // The fanfare bursts over the podium, and bursts again when the ranking is shown again.
  const engine::Object* fanfareAt = game_->engine.Find(rank + "RankObjs/Podium/Fanfare");
  ASSERT_NE(fanfareAt, nullptr);
  auto* fanfare = fanfareAt->GetComponent<engine::render::ParticleSystemComponent>();
  ASSERT_NE(fanfare, nullptr);
  const auto particles = [&] {
    int n = 0;
    for (const auto* system : engine::render::ParticleSystemComponent::AllSystems(*fanfareAt)) n += system->system.ParticleCount();
    return n;
  };
  game_->StepFrames(1);
  EXPECT_EQ(particles(), 66) << "three bursts of 22";
  ASSERT_TRUE(StepUntil([&] { return !fanfare->IsAlive(); }));
  auto* ranking = dynamic_cast<Lobby_Rank*>(game_->Ui().GetLastPopup());
  ASSERT_NE(ranking, nullptr);
  ranking->SetTab(EContentType::Stage_Dungeon_Horde);
  game_->StepFrames(1);
  EXPECT_TRUE(fanfare->IsAlive());
  EXPECT_EQ(particles(), 66);
  Tap(rank + "RankObjs/BtnDaily");
  const engine::Object* label = game_->engine.Find(rank + "GuideBubble/Label");
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->ActiveInHierarchy());
  std::string lines = Ui(160218, {1}) + Ui(160221, {"102,580"}) + "\n" + Ui(160218, {2}) + Ui(160221, {"103,580"});
  for (int d = 3; d <= 7; ++d) lines += "\n" + Ui(160218, {d}) + Ui(160219);
  EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text, lines);
}

TEST_F(DungeonPages, TheSeasonRewardsOwnRowColoursThePlayersNameByTheMembership) {
  UStage_Dungeon& d = User().GetDungeonStage();
  d.IsSeasonReward = true;
  d.SeasonTier = 1;
  d.SeasonGrade = 0;
  d.SeasonRank = 4;
  d.SeasonScore = 120'000;
  auto* reward = dynamic_cast<Lobby_Dungeon_SeasonReward*>(game_->Ui().Set_Popup(PopupName::Lobby_Dungeon_SeasonReward));
  ASSERT_NE(reward, nullptr);
  const auto name = [&] {
    const engine::Object* o = game_->engine.Find("UIMng/Popup/Lobby_Dungeon_SeasonReward/Frame/MyBox/Row/NickName");
    return o != nullptr ? o->GetComponent<engine::ui::Text>()->text : std::string("<none>");
  };
  const std::string plain = User().Name;
  const std::string silver = GameValue::GetColorName(plain, ENicknameColor::Silver);
  const std::string gold = GameValue::GetColorName(plain, ENicknameColor::Gold);
  const TShopInfoData* forever = game_->Main().GetToolData()->GetShopInfo(50002);
  ASSERT_NE(forever, nullptr);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string expect;
  };
  const Step steps[] = {
      {"no membership", [] {}, plain},
      {"the daily gold item runs", [&] { User().AddItem(static_cast<int>(EItemIdx::GoldPackage_Daily), 30); }, silver},
      {"the lifetime membership bought", [&] { User().GetBuyInfo(50002).Cnt = 1; }, gold},
      {"its reward still in the mailbox",
       [&] {
         UPost post;
         post.UID = 77;
         post.Rewards = {forever->Reward};
         User().Posts.push_back(post);
       },
       silver},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    reward->SetUI();
    EXPECT_EQ(name(), step.expect);
  }
}

TEST_F(DungeonPages, TheBuffBoxShowsACardPerBuffAndHidesItsRefreshOnceUsedUp) {
  // The last run took three buffs.
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("UPDATE dungeon_players SET buffs = '1,2,3' WHERE user_no = ?1", {User().UserNo});
  }));
  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  const std::string box = "UIMng/MsgBox/Msg_Lobby_Dungeon_Buff/Frame/";
  const auto shown = [&](const std::string& path) {
    const engine::Object* o = game_->engine.Find(box + path);
    return o != nullptr && o->ActiveInHierarchy();
  };
  Tap(std::string(kHordePage) + "BuffBtn");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->IsStart(); }));
  EXPECT_TRUE(shown("Cards/Card0/Item"));
  EXPECT_TRUE(shown("Cards/Card2/Item"));
  EXPECT_FALSE(shown("Cards/Card3/Item")) << "three buffs, four cards";
  EXPECT_TRUE(shown("RefreshBtn"));
  Tap(box + "BtnClose");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));

  // The advert refresh used up for today: the button is gone.
  ShopBuyInfo& refresh = User().GetBuyInfo(static_cast<int32_t>(EShopIdx::Dungeon_BuffRefresh_ADs));
  refresh.Cnt = 3;
  refresh.BTime = static_cast<int64_t>(game_->Main().GetUtile()->Get_ServerTime_Milli());
  Tap(std::string(kHordePage) + "BuffBtn");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->IsStart(); }));
  EXPECT_FALSE(shown("RefreshBtn"));
}

TEST_F(DungeonPages, WithoutTriesTheChallengeOffersATryForGemsThatTheServerSells) {
  const std::string box = "UIMng/MsgBox/Msg_Lobby_Dungeon_BuyCount/Frame/";
  const auto Dimmed = [&] {
    const auto* buy = dynamic_cast<const Msg_Lobby_Dungeon_BuyCount*>(game_->Ui().GetMsgBox());
    return buy != nullptr && buy->BuyBtn != nullptr && buy->BuyBtn->Disable != nullptr && buy->BuyBtn->Disable->ActiveSelf();
  };
  for (int i = 0; i < 2; ++i) {
    const int32_t stage = User().GetDungeonStage().GetPlayStage()->Idx;
    const std::string key = StartRun();
    ASSERT_FALSE(key.empty());
    EndRun(stage, key, 1);
  }
  Read();
  ASSERT_EQ(User().GetDungeonStage().GetRemainCnt(), 0);
  Lobby_Dungeon_Horde* page = OpenHorde();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text("CountBtn/Label"), "0/2");
  // Too few gems: the buy button is dimmed.
  Tap(std::string(kHordePage) + "ChallengeBtn");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->IsStart(); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Lobby_Dungeon_BuyCount);
  EXPECT_TRUE(Dimmed());
  Tap(box + "BtnClose");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));

  // Gems from the server; the player's items read again, then the dungeon as the loading does.
  ASSERT_TRUE(Store().AddItem(User().UserNo, 4, 500));
  ReadAll();
  Read();
  Tap(std::string(kHordePage) + "CountBtn");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->IsStart(); }));
  ASSERT_EQ(game_->Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Lobby_Dungeon_BuyCount);
  EXPECT_FALSE(Dimmed());
  Tap(box + "BuyBtn");
  ASSERT_TRUE(StepUntil([&] {
    const MsgBoxBase* top = game_->Ui().GetMsgBox();
    return top != nullptr && top->GetPopupName() == PopupName::Msg_Notice;
  }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(),
            game_->Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, Msg_Lobby_Dungeon_BuyCount::kMsgBought));
  EXPECT_EQ(User().GetItemCnt(4), 400) << "the first try costs 100";
  EXPECT_EQ(Store().ItemCount(User().UserNo, 4), 400);
  EXPECT_EQ(User().GetDungeonStage().GetRemainCnt(), 1);
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return Text("CountBtn/Label") == "1/2"; }));
  Read();
  EXPECT_EQ(User().GetDungeonStage().GetRemainCnt(), 1) << "on the server";
}

TEST_F(DungeonPages, TheFirstPaymentGiftNeedsAStorePurchaseAndIsTakenOnce) {
  const TShopInfoData* row = game_->Main().GetToolData()->GetShopInfo(EShopIdx::FirstPay);
  ASSERT_NE(row, nullptr);
  const std::string box = "UIMng/MsgBox/Msg_Lobby_FirstPay/Frame/";
  const auto open = [&] {
    ASSERT_NE(game_->Ui().Set_MsgBox(PopupName::Msg_Lobby_FirstPay, {}, {row}), nullptr);
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->IsStart(); }));
  };
  const auto shown = [&](const std::string& path) {
    const engine::Object* o = game_->engine.Find(box + path);
    return o != nullptr && o->ActiveInHierarchy();
  };
  auto* lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
  ASSERT_NE(lobby, nullptr);
  // No store purchase yet: only the way to the shop, which it takes.
  open();
  EXPECT_TRUE(shown("Btn"));
  EXPECT_FALSE(shown("ReceiveBtn"));
  EXPECT_TRUE(shown("Reward/Item"));
  Tap(box + "Btn");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  EXPECT_TRUE(StepUntil([&] { return lobby->GetState() == MAIN_Play::MenuItem::Shop; }));

  // A store purchase counted by the server: the gift is taken once.
  ASSERT_TRUE(Store().Write([&] { return Store().Statement("UPDATE users SET iap_count = 1 WHERE user_no = ?1", {User().UserNo}); }));
  ReadAll();
  ASSERT_EQ(User().iap_count, 1);
  open();
  EXPECT_FALSE(shown("Btn"));
  EXPECT_TRUE(shown("ReceiveBtn"));
  Tap(box + "ReceiveBtn");
  const auto paid = CloseRewardList();
  EXPECT_FALSE(paid.empty());
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  EXPECT_TRUE(User().GetBuyInfo(row->m_Idx).IsSoldOut(User()));

  // Again: the claim is off and closes the box, nothing is sent.
  open();
  const auto* receive = game_->engine.Find(box + "ReceiveBtn")->GetComponent<engine::ui::Button>();
  ASSERT_NE(receive, nullptr);
  EXPECT_FALSE(receive->interactable);
  dynamic_cast<Msg_Lobby_FirstPay*>(game_->Ui().GetMsgBox())->OnClick_Receive();
  EXPECT_FALSE(Web().IsNetConnect());
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
}

}  // namespace
