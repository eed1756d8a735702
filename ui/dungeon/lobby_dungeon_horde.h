#pragma once
// The horde dungeon's page: the theme shown (today's or another, by the arrows), its boss, the
// player's best score and level there, the reward track of the theme's stage, the tries left,
// the time to the weekly settlement and the tier, with the challenge, buy-tries, buff, pass,
// ranking, enemy and rules buttons. It redraws at each new second of the settlement timer only,
// reads the dungeon's state again once when a new day begins, opens the buff box by itself
// once a day per player (not while the week is settled), and shows a waiting season reward
// first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/active_condition.h"
#include "tables/reward_info.h"
#include "ui/battle/battle_items.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/popup_base.h"

namespace engine::anim {
class SkeletonGraphic;
}
namespace engine::ui {
class RectTransform;
}
class UStage_Dungeon;
class TStageInfoData;

/// One step of the reward track: its reward, the bar of its two levels and the taken mark.
class Item_Dungeon_RewardSlot : public ObjMng {
  BUNKER_COMPONENT(Item_Dungeon_RewardSlot)
public:
  Item_Item_Icon* Item = nullptr;
  Gauge_Sprite* Bar = nullptr;
  engine::Object* Check = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Item", &Item_Dungeon_RewardSlot::Item);
    f.Field("Bar", &Item_Dungeon_RewardSlot::Bar);
    f.Field("Check", &Item_Dungeon_RewardSlot::Check);
  }
};

class Lobby_Dungeon_Horde : public PopupBase {
  BUNKER_COMPONENT(Lobby_Dungeon_Horde)
public:
  /// UI texts: the settlement timer ({0} hours, {1} minutes, {2} seconds); a tier's name
  /// (first tier + tier); another theme's opening ({0} days, {1} hours); best score ({0});
  /// level ({0}); the challenge button (challenge, take the reward, go to today's theme); the
  /// rules' title and body.
  static constexpr int kUiTimer = 160209;
  static constexpr int kUiTierName = 160226;
  static constexpr int kUiOpenTime = 160243;
  static constexpr int kUiBestScore = 160244;
  static constexpr int kUiLevel = 160245;
  static constexpr int kUiChallenge = 160246;
  static constexpr int kUiTakeReward = 160247;
  static constexpr int kUiToToday = 160248;
  static constexpr int kUiRuleTitle = 160256;
  static constexpr int kUiRuleBody = 160257;
  /// Message texts: the week is being settled; no score this week.
  static constexpr int kMsgSettling = 30900;
  static constexpr int kMsgNoWeekScore = 30901;
  /// The stored-setting name of the buff box's last opening by itself.
  static constexpr const char* BUFF_OPEN_TIME_KEY = "DungeonBuffOpenTime";
  /// Tint of a theme that is not open today.
  static constexpr engine::ui::Color kCloseThemeColor{0.35f, 0.35f, 0.35f, 1.0f};

  // Layout (`_sUI`).
  engine::Object* TopBG = nullptr;
  engine::Object* FullBG = nullptr;
  engine::ui::Text* Timer = nullptr;
  Item_Content* TierBtn = nullptr;
  Item_Content* BuffBtn = nullptr;
  Item_Content* PassBtn = nullptr;
  engine::ui::Text* BossName = nullptr;  ///< the boss's name (empty without a boss)
  engine::ui::Image* BossImg = nullptr;
  engine::Object* BossAnim = nullptr;
  engine::ui::Text* ThemeLabel = nullptr;  ///< the stage's name
  engine::ui::Text* OpenTime = nullptr;
  engine::ui::Text* BestScore = nullptr;
  engine::ui::Text* Level = nullptr;
  Item_Content* ChallengeBtn = nullptr;
  Item_Content* CountBtn = nullptr;
  std::vector<Item_Dungeon_RewardSlot*> Slots;
  Item_Item_Icon* ClearItem = nullptr;
  engine::Object* ClearCheck = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TopBG", &Lobby_Dungeon_Horde::TopBG);
    f.Field("FullBG", &Lobby_Dungeon_Horde::FullBG);
    f.Field("Timer", &Lobby_Dungeon_Horde::Timer);
    f.Field("TierBtn", &Lobby_Dungeon_Horde::TierBtn);
    f.Field("BuffBtn", &Lobby_Dungeon_Horde::BuffBtn);
    f.Field("PassBtn", &Lobby_Dungeon_Horde::PassBtn);
    f.Field("BossName", &Lobby_Dungeon_Horde::BossName);
    f.Field("BossImg", &Lobby_Dungeon_Horde::BossImg);
    f.Field("BossAnim", &Lobby_Dungeon_Horde::BossAnim);
    f.Field("ThemeLabel", &Lobby_Dungeon_Horde::ThemeLabel);
    f.Field("OpenTime", &Lobby_Dungeon_Horde::OpenTime);
    f.Field("BestScore", &Lobby_Dungeon_Horde::BestScore);
    f.Field("Level", &Lobby_Dungeon_Horde::Level);
    f.Field("ChallengeBtn", &Lobby_Dungeon_Horde::ChallengeBtn);
    f.Field("CountBtn", &Lobby_Dungeon_Horde::CountBtn);
    f.Field("Slots", &Lobby_Dungeon_Horde::Slots);
    f.Field("ClearItem", &Lobby_Dungeon_Horde::ClearItem);
    f.Field("ClearCheck", &Lobby_Dungeon_Horde::ClearCheck);
    f.Method("OnClick_Challenge", &Lobby_Dungeon_Horde::OnClick_Challenge);
    f.Method("OnClick_Prev", &Lobby_Dungeon_Horde::OnClick_Prev);
    f.Method("OnClick_Next", &Lobby_Dungeon_Horde::OnClick_Next);
    f.Method("OnClick_BuyCount", &Lobby_Dungeon_Horde::OnClick_BuyCount);
    f.Method("OnClick_Buff", &Lobby_Dungeon_Horde::OnClick_Buff);
    f.Method("OnClick_Rank", &Lobby_Dungeon_Horde::OnClick_Rank);
    f.Method("OnClick_Pass", &Lobby_Dungeon_Horde::OnClick_Pass);
    f.Method("OnClick_EnemyInfo", &Lobby_Dungeon_Horde::OnClick_EnemyInfo);
    f.Method("OnClick_Rule", &Lobby_Dungeon_Horde::OnClick_Rule);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void ResetUI() override { SetUI(); }
  /// Opens the buff box when it has not opened by itself since today's reset (not while the
  /// week is settled); the opening time is stored first.
  void CheckBuffPopup();
  void OnClick_Buff();
  /// Today's theme when another is shown; else takes the track's open rewards; else the
  /// buy-tries box without a try; else starts a run of the theme's stage.
  void OnClick_Challenge();
  /// Shows the theme before or after, cycling.
  void OnClick_Arrow(int direction);
  void OnClick_Prev() { OnClick_Arrow(-1); }
  void OnClick_Next() { OnClick_Arrow(1); }
  void OnClick_BuyCount();
  void OnClick_Rank();
  void OnClick_Pass();
  void OnClick_EnemyInfo();
  void OnClick_Rule();
  /// A track reward: claims when today's theme is shown and a reward waits, else its
  /// information box.
  void ItemInfoCB(const RewardInfo& reward);

  /// The theme shown, 1-based.
  int ViewTheme() const { return _viewTheme; }
  /// Enemy index of the boss shown, -1 for none.
  int BossIdx() const { return _bossIdx; }
  /// Whether the boss is drawn by its animation (else by the still picture).
  bool HasBossGraphic() const { return _bossGraphic != nullptr; }
  /// The boss's animation, or nothing.
  const engine::anim::SkeletonGraphic* BossGraphic() const { return _bossGraphic; }
  /// Seconds to the settlement last drawn.
  int64_t RemainSec() const { return _remainSec; }
  /// The stored-setting key of the buff box's opening for player `userNo`.
  static std::string BuffOpenKey(int64_t userNo);
  /// Fits a boss animation into the boss holder `holder`: false when it has no skeleton, a
  /// mesh scale of 0 or less, or bounds without height.
  static bool FitUnit(engine::anim::SkeletonGraphic& graphic, engine::ui::RectTransform& rt, float holderHeight);
  /// Milliseconds from `now` until theme `view` opens, today's theme being `theme` of `themeCnt`
  /// and today's reset at `resetMs` (a true modulo: a theme behind today's opens in the next cycle).
  static int64_t ThemeOpenIn(int view, int theme, int themeCnt, int64_t resetMs, int64_t now);

protected:
  void Update() override;

private:
  engine::Routine IE_CheckBuffPopup();
  void SetBoss(const TStageInfoData* stage);
  void ReadAgain(bool toToday);
  void StartRun();
  bool IsCurrent() const;
  UStage_Dungeon* Stage() const;
  int64_t Now() const;
  int64_t TodayReset() const;

  int _viewTheme = 1;
  int _bossIdx = -1;
  engine::anim::SkeletonGraphic* _bossGraphic = nullptr;
  TimeInitInfo _settleTime;
  int64_t _remainSec = -1;
  int64_t _resetTime = 0;
  bool _sending = false;
  std::vector<RewardInfo> _shown;  ///< the first reward of each of the ten lists, as drawn
};
