#pragma once
// A game in the lobby with a battle set up for the battle screens: the battle's record points at
// a stage of our tables, and a scripted battle host stands for the battle manager (its state,
// speed grades, time scale, heroes, card offers and adverts are under test control).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "tables/card_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "battle/values/stat_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/popup_base.h"

namespace bunker_test {

/// The battle as the screens see it, scripted.
class FakeBattle : public BattleScreenHost {
public:
  explicit FakeBattle(engine::Engine& engine, const ToolData* td) : engine_(engine), stat(0, td) {}

private:
  engine::Engine& engine_;

public:
  EState state = EState::Play;
  int speedGrade = 1;
  int maxSpeedGrade = 4;
  ESearchTargetMode searchMode = ESearchTargetMode::None;
  std::vector<int> heroes;
  std::map<int, std::pair<int, int>> ranks;
  float bunkerHp = 1.0f;
  float runtime = 60.0f;
  int round = 0;
  StatMng_Player stat;
  std::vector<int> selected;                     ///< cards applied, in order
  std::deque<std::vector<const TCardInfoData*>> offers;  ///< answers of GetCanSelectCard, in order
  std::vector<const TCardInfoData*> pool;        ///< drawn from (front first) when `offers` is empty
  std::deque<float> randoms;                     ///< draws; 0.99 when empty
  int pauses = 0;
  int lobby = 0;
  std::vector<int> shopBuys;                     ///< entries asked for
  std::function<void(int, std::function<void(int)>)> buy = [](int, std::function<void(int)> done) { done(0); };
  std::map<int, std::pair<int, int>> shopInfo;
  std::vector<int> countedBuys;
  std::vector<std::pair<EMissionType, int64_t>> countedMissions;  ///< (kind, count)
  int advertResult = 1;
  std::vector<RewardInfo> againRewards;
  int againSent = 0;
  bool removeAds = false;
  std::vector<std::pair<PopupName, PopupArgs>> reserved;

  bool IsState(EState s) const override { return state == s; }
  void OnPause(bool pause) override { if (pause) ++pauses; }
  int GetPlaySpeedGrade() const override { return speedGrade; }
  void ChangePlaySpeed() override { speedGrade = speedGrade >= maxSpeedGrade ? 1 : speedGrade + 1; }
  ESearchTargetMode SearchMode() const override { return searchMode; }
  void SetTargetMode() override {
    searchMode = searchMode == ESearchTargetMode::None ? ESearchTargetMode::Grade : ESearchTargetMode::None;
  }
  float GetTimeScale() const override { return engine_.GetTime().TimeScale(); }
  void SetTimeScale(float scale) override { engine_.GetTime().SetTimeScale(scale); }
  void AddReservationPopup(PopupName popup, PopupArgs args, PopupEndCB) override { reserved.emplace_back(popup, std::move(args)); }
  std::vector<int> GetAllUnitIdx(int) const override { return heroes; }
  std::pair<int, int> GetUnitRank(int, int unit) const override {
    const auto it = ranks.find(unit);
    return it != ranks.end() ? it->second : std::pair<int, int>{1, 0};
  }
  float GetBunkerHPRatio(int) const override { return bunkerHp; }
  float Runtime() const override { return runtime; }
  int GetCurrentRound() const override { return round; }
  StatMng_Player* GetPlayerStat(int) override { return &stat; }
  void SelectCard(int, int cardIdx, bool) override {
    selected.push_back(cardIdx);
    stat.SetCardCnt(cardIdx);
  }
  std::vector<const TCardInfoData*> GetCanSelectCard(int, int count) override {
    if (!offers.empty()) {
      auto o = offers.front();
      offers.pop_front();
      return o;
    }
    std::vector<const TCardInfoData*> out;
    for (std::size_t i = 0; i < pool.size() && static_cast<int>(out.size()) < count; ++i) {
      if (std::find(selected.begin(), selected.end(), pool[i]->Idx) == selected.end()) out.push_back(pool[i]);
    }
    return out;
  }
  float RandomValue() override {
    if (randoms.empty()) return 0.99f;
    const float r = randoms.front();
    randoms.pop_front();
    return r;
  }
  void GoLobby() override { ++lobby; }
  void BuyShopItem(int shopIdx, std::function<void(int)> done) override {
    shopBuys.push_back(shopIdx);
    buy(shopIdx, std::move(done));
  }
  std::pair<int, int> GetShopBuyInfo(int shopIdx) const override {
    const auto it = shopInfo.find(shopIdx);
    return it != shopInfo.end() ? it->second : std::pair<int, int>{0, 0};
  }
  void CountShopBuy(int shopIdx) override { countedBuys.push_back(shopIdx); }
  void CountMission(EMissionType type, int64_t, int64_t count) override { countedMissions.emplace_back(type, count); }
  void ShowRewardAD(std::function<void(int)> done) override { done(advertResult); }
  void SendStageEndAgain(const std::vector<RewardInfo>&, std::function<void(std::vector<RewardInfo>)> done) override {
    ++againSent;
    done(againRewards);
  }
  bool IsRemoveADs() const override { return removeAds; }
};

/// The lobby with nothing open, a battle of stage 1010 set up and a scripted battle.
class BattleScreens : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// The table's card of an index (must exist).
  const TCardInfoData* Card(int idx) const;
  /// The object at a path below the interface manager, or nullptr.
  engine::Object* Find(const std::string& path) const;
  /// The text shown at a path ("" when none).
  std::string TextAt(const std::string& path) const;
  /// Whether the object at a path is shown.
  bool Shown(const std::string& path) const;
  /// Clicks a path and steps one frame; false when nothing is there.
  bool Tap(const std::string& path);
  /// Steps until the top popup has finished opening.
  bool WaitOpened(PopupBase* popup);
  /// Steps for `seconds` of frames.
  void StepSeconds(float seconds) { game.StepFrames(static_cast<int>(seconds / GameFixture::kFrame + 0.5f)); }
  /// The scripted battle as the screens take it.
  std::shared_ptr<BattleScreenHost> Host() const { return battle; }
  /// Replaces the stage record the screens read (a copy the test may change).
  TStageInfoData& EditStage();

  GameFixture game;
  ToolData* td = nullptr;
  BattleInfo* info = nullptr;
  std::shared_ptr<FakeBattle> battle;
  std::unique_ptr<TStageInfoData> stageCopy;
  const TStageInfoData* savedStage = nullptr;
};

}  // namespace bunker_test
