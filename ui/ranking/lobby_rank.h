#pragma once
// The ranking page: the ranking the opener has just loaded, as a podium of the first three above
// a list of at most 50 rows and the player's own row. A podium's heart likes that player once a
// day; the like goes to the player shown there, found again by user number. The page never
// reloads the ranking: likes update the loaded record in place.
// The horde league's layout adds a countdown to the weekly settlement, the player's tier, the
// ranking split into reward bands, a rewards tab with every tier's band rewards and the player's
// daily scores.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_icons.h"
#include "ui/popup_base.h"
#include "ui/ranking/item_rank_podium.h"
#include "ui/ranking/item_rank_user_list.h"
#include "ui/scroll_view_item_controller.h"

class URank;

class Lobby_Rank : public PopupBase {
  BUNKER_COMPONENT(Lobby_Rank)
public:
  /// Message texts: this player was already liked today; the like was given.
  static constexpr int kMsgAlreadyLiked = 47;
  static constexpr int kMsgLiked = 48;
  /// UI text of the guide bubble.
  static constexpr int kUiGuide = 7035;
  /// UI texts of the horde league: countdown, tier, promotions, nobody ranked, not ranked, a
  /// day's line (day, to come, no score, score), band headers (least score, "from-to", "from
  /// on"); tier t's name is kUiTierName + t.
  static constexpr int kUiTimer = 160209;
  static constexpr int kUiTier = 160210;
  static constexpr int kUiPromote = 160211;
  static constexpr int kUiNobody = 160216;
  static constexpr int kUiUnranked = 160217;
  static constexpr int kUiDay = 160218;
  static constexpr int kUiDayAhead = 160219;
  static constexpr int kUiDayNoScore = 160220;
  static constexpr int kUiDayScore = 160221;
  static constexpr int kUiTierName = 160226;
  static constexpr int kUiBandScore = 160250;
  static constexpr int kUiBandRange = 160253;
  static constexpr int kUiBandFrom = 160254;

  // Layout (`UI`).
  engine::ui::Text* TitleLabel = nullptr;
  engine::ui::Button* BackButton = nullptr;
  engine::ui::Button* GuideBtn = nullptr;
  engine::Object* GuidePopup = nullptr;  ///< the guide's text bubble
  engine::ui::Text* GuideLabel = nullptr;
  std::vector<Item_Rank_Podium*> Top3Panels;
  Item_Rank_UserList* MyList = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  /// The fanfare: the particle systems on this object and below, played again with each ranking
  /// shown.
  engine::Object* PanpareParticle = nullptr;
  /// One entry row (an Item_Rank_UserList).
  std::string RowTemplate = "Item/Rank/Item_Rank_UserList";
  // Horde league only.
  engine::ui::Text* Timer = nullptr;
  engine::ui::Text* Tier = nullptr;
  engine::ui::Image* TierIcon = nullptr;
  /// Where the league's band headers and rows are made.
  engine::Object* HordeList = nullptr;
  engine::ui::Button* DailyScoreBtn = nullptr;
  engine::ui::Button* DailyScoreClose = nullptr;
  /// Tab 0: the ranking, tab 1: the rewards.
  std::vector<engine::ui::Button*> Tabs;
  /// Shown on the ranking tab only.
  std::vector<engine::Object*> PlayerObjs;
  /// The rewards tab.
  engine::Object* RewardActive = nullptr;
  std::vector<engine::ui::Button*> TierBtns;
  /// Grade slot i: its header row, RewardsPerGrade reward icons (slot after slot), the profile
  /// icon reward's slot and picture.
  std::vector<Item_Rank_UserList*> GradeRows;
  std::vector<Item_Item_Icon*> GradeRewards;
  int RewardsPerGrade = 3;
  std::vector<engine::Object*> GradeIconSlots;
  std::vector<engine::ui::Image*> GradeIcons;
  engine::Object* MyTierMark = nullptr;
  engine::Object* MyGradeMark = nullptr;
  std::vector<engine::Object*> TierSelects;
  engine::ui::ScrollRect* TierScroll = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TitleLabel", &Lobby_Rank::TitleLabel);
    f.Field("BackButton", &Lobby_Rank::BackButton);
    f.Field("GuideBtn", &Lobby_Rank::GuideBtn);
    f.Field("GuidePopup", &Lobby_Rank::GuidePopup);
    f.Field("GuideLabel", &Lobby_Rank::GuideLabel);
    f.Field("Top3Panels", &Lobby_Rank::Top3Panels);
    f.Field("MyList", &Lobby_Rank::MyList);
    f.Field("Scroll", &Lobby_Rank::Scroll);
    f.Field("PanpareParticle", &Lobby_Rank::PanpareParticle);
    f.Field("RowTemplate", &Lobby_Rank::RowTemplate);
    f.Field("Timer", &Lobby_Rank::Timer);
    f.Field("Tier", &Lobby_Rank::Tier);
    f.Field("TierIcon", &Lobby_Rank::TierIcon);
    f.Field("HordeList", &Lobby_Rank::HordeList);
    f.Field("DailyScoreBtn", &Lobby_Rank::DailyScoreBtn);
    f.Field("DailyScoreClose", &Lobby_Rank::DailyScoreClose);
    f.Field("Tabs", &Lobby_Rank::Tabs);
    f.Field("PlayerObjs", &Lobby_Rank::PlayerObjs);
    f.Field("RewardActive", &Lobby_Rank::RewardActive);
    f.Field("TierBtns", &Lobby_Rank::TierBtns);
    f.Field("GradeRows", &Lobby_Rank::GradeRows);
    f.Field("GradeRewards", &Lobby_Rank::GradeRewards);
    f.Field("RewardsPerGrade", &Lobby_Rank::RewardsPerGrade);
    f.Field("GradeIconSlots", &Lobby_Rank::GradeIconSlots);
    f.Field("GradeIcons", &Lobby_Rank::GradeIcons);
    f.Field("MyTierMark", &Lobby_Rank::MyTierMark);
    f.Field("MyGradeMark", &Lobby_Rank::MyGradeMark);
    f.Field("TierSelects", &Lobby_Rank::TierSelects);
    f.Field("TierScroll", &Lobby_Rank::TierScroll);
  }

  /// args[0]: the ranked content (normal stages when missing).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows the ranking of `type`.
  void SetTab(EContentType type);
  /// Fills the player's row and the podium.
  void SetUI() override;
  void HandleGuideButton();
  void HandleBackButton() { Close(0); }
  void Close(int result) override;
  /// A podium's heart: likes the player of that user number once.
  void HandleOnLikeAction(int64_t userNo);
  /// Horde league: the band headers and their rows.
  void SetHordeList();
  /// Horde league: 0 the ranking, 1 the rewards.
  void SetHordeTab(int tab);
  /// Horde league: the bands and rewards of tier `tier` on the rewards tab.
  void SetRewardTier(int tier);
  /// Horde league: the player's mark over the player's tier button, while it is in view.
  void SetMyTierMark();
  /// Horde league: the daily scores in the bubble (a second touch hides it).
  void HandleDailyScoreButton();
  /// The league's countdown, redrawn on a new whole second.
  void Update() override;

  bool IsHorde() const { return _CurrentTab == EContentType::Stage_Dungeon_Horde; }
  int HordeTab() const { return _hordeTab; }
  int RewardTierShown() const { return _rewardTier; }

  EContentType CurrentTab() const { return _CurrentTab; }
  /// The ranking record of the content shown.
  URank* GetRankInfo() const;
  /// Rows the list holds.
  int RowCount() const { return _rowCount; }

private:
  engine::Object* HandleScrollChange(engine::Object* view, int offset);
  /// Milliseconds to the next weekly settlement of the horde league.
  int64_t SettleRemainMs() const;
  void SetHordeUI(const URank& rank);
  /// Stops the fanfare and plays it from its start.
  void PlayFanfare();
  void BindHorde();
  /// The UI text `key`.
  std::string Ui(int key) const;

  EContentType _CurrentTab = EContentType::Stage_Normal;
  int _rowCount = 0;
  bool _listBound = false;
  bool _liking = false;
  int64_t _remainSec = -1;
  int _hordeTab = 0;
  int _rewardTier = 0;
};
