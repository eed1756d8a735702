#pragma once
// The training popup's bunker upgrade page: the bunker's level marks and the next level's, a bar
// of this level's raises, and one card per stat option with its raises done and the price of the
// next. A raise goes to the server; when the last raise of a level lifts the bunker a level, the
// cards show complete, the bar fills in 0.5 s, and after a 0.5 s pause the "LevelUp" animation
// plays, whose events redraw the marks and then open the new level's cards.
#include <any>
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator_component.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/table_enums_options.h"
#include "ui/deck/lobby_deck_training.h"
#include "ui/items/item_price.h"

class TUpgrade_BunkerData;

/// A level's marks: badge, name and the name's number.
class Item_Deck_Traning_GradeUI : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_Traning_GradeUI)
public:
  engine::ui::Image* GradeImage = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* GradeText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("GradeImage", &Item_Deck_Traning_GradeUI::GradeImage);
    f.Field("Title", &Item_Deck_Traning_GradeUI::Title);
    f.Field("GradeText", &Item_Deck_Traning_GradeUI::GradeText);
  }
  /// Shows or hides the three marks.
  void Show(bool active);
};

/// One stat option of the bunker's level: raises done of the allowed, the gain of one raise and
/// its price; a full option shows complete.
class Item_Deck_Traning_UpgradeCard : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_Traning_UpgradeCard)
public:
  engine::ui::Image* Bg = nullptr;
  engine::Object* BgEffect = nullptr;  ///< glow of an affordable card
  engine::ui::Text* CurrnetProgress = nullptr;
  engine::ui::Text* StatName = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* UpValue = nullptr;
  std::vector<Item_Price*> Prices;
  engine::Object* PriceLayout = nullptr;
  std::string _completeSprite = "UI/Common/Card_Complete";
  std::string _defaultSprite = "UI/Common/Card_Default";

  static constexpr int kUiComplete = 2209;

  static void DescribeFields(auto& f) {
    f.Field("Bg", &Item_Deck_Traning_UpgradeCard::Bg);
    f.Field("BgEffect", &Item_Deck_Traning_UpgradeCard::BgEffect);
    f.Field("CurrnetProgress", &Item_Deck_Traning_UpgradeCard::CurrnetProgress);
    f.Field("StatName", &Item_Deck_Traning_UpgradeCard::StatName);
    f.Field("Icon", &Item_Deck_Traning_UpgradeCard::Icon);
    f.Field("UpValue", &Item_Deck_Traning_UpgradeCard::UpValue);
    f.Field("Prices", &Item_Deck_Traning_UpgradeCard::Prices);
    f.Field("PriceLayout", &Item_Deck_Traning_UpgradeCard::PriceLayout);
    f.Field("_completeSprite", &Item_Deck_Traning_UpgradeCard::_completeSprite);
    f.Field("_defaultSprite", &Item_Deck_Traning_UpgradeCard::_defaultSprite);
    f.Method("OnClick", &Item_Deck_Traning_UpgradeCard::OnClick);
  }

  void SetData(const TUpgrade_BunkerData& row, int idx, std::function<void(int)> cb);
  void SetUI();
  /// The completed look of a level just finished; presses are ignored until the next SetData.
  void SetComplete(const TUpgrade_BunkerData& row);
  void OnClick();
  bool IsComplete() const { return _isCompleteState; }
  /// The icon of a training option, or empty: by attack number (0 or 1), then option.
  static std::string IconPath(int atk, EOptionType type);
  /// One raise's gain as a signed percentage with at most one decimal.
  static std::string FormatGain(float value);

private:
  const TUpgrade_BunkerData* _data = nullptr;
  int _idx = 0;
  std::function<void(int)> _CB;
  bool _isCompleteState = false;
};

class Item_Lobby_Deck_Training_Upgrade : public Item_Lobby_Deck_TrainingBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Training_Upgrade)
public:
  std::vector<std::string> _iconSprites;  ///< the six level badges
  engine::anim::AnimatorComponent* _anim = nullptr;
  Item_Deck_Traning_GradeUI* TitleGrade = nullptr;
  Item_Deck_Traning_GradeUI* BarGrade = nullptr;
  engine::ui::Image* CannonImage = nullptr;
  engine::ui::Image* BunkerImage = nullptr;
  engine::ui::Text* BarCurrentValue = nullptr;
  engine::ui::Text* BarNextValue = nullptr;
  engine::Object* BarNextObj = nullptr;
  engine::Object* BarParent = nullptr;
  engine::Object* BarProgress = nullptr;
  std::vector<Item_Deck_Traning_UpgradeCard*> StatCards;

  static constexpr int kRaiseNotEnough = 16580606;
  static constexpr int kMsgRaised = 27;
  static constexpr int kUiNoticeTitle = 53;
  static constexpr float kOpenBarTime = 0.25F;
  static constexpr float kRaiseBarTime = 0.5F;
  static constexpr float kLevelUpPause = 0.5F;

  static void DescribeFields(auto& f) {
    Item_Lobby_Deck_TrainingBase::DescribeFields(f);
    f.Field("_iconSprites", &Item_Lobby_Deck_Training_Upgrade::_iconSprites);
    f.Field("_anim", &Item_Lobby_Deck_Training_Upgrade::_anim);
    f.Field("TitleGrade", &Item_Lobby_Deck_Training_Upgrade::TitleGrade);
    f.Field("BarGrade", &Item_Lobby_Deck_Training_Upgrade::BarGrade);
    f.Field("CannonImage", &Item_Lobby_Deck_Training_Upgrade::CannonImage);
    f.Field("BunkerImage", &Item_Lobby_Deck_Training_Upgrade::BunkerImage);
    f.Field("BarCurrentValue", &Item_Lobby_Deck_Training_Upgrade::BarCurrentValue);
    f.Field("BarNextValue", &Item_Lobby_Deck_Training_Upgrade::BarNextValue);
    f.Field("BarNextObj", &Item_Lobby_Deck_Training_Upgrade::BarNextObj);
    f.Field("BarParent", &Item_Lobby_Deck_Training_Upgrade::BarParent);
    f.Field("BarProgress", &Item_Lobby_Deck_Training_Upgrade::BarProgress);
    f.Field("StatCards", &Item_Lobby_Deck_Training_Upgrade::StatCards);
    f.Method("OnClick_Status", &Item_Lobby_Deck_Training_Upgrade::OnClick_Status);
    f.Method("OnClick_CardInfo", &Item_Lobby_Deck_Training_Upgrade::OnClick_CardInfo);
  }

  void SetData(Lobby_Deck_Training* popup) override;
  void SetUI(bool setProgress);
  void ClickUpgrade(int idx);
  void ActionEndCB(int result, bool isBunkerLV);
  void OnClick_Status();
  void OnClick_CardInfo();
  /// Events of the "LevelUp" animation: the marks, then the new level's cards.
  void AnimUISetCB();
  void AnimCompleteCB();

  /// The share of this level's raises done (0 when the level allows none).
  float GetProgress() const;
  float GetDrawnProgress() const { return _beforeAnimProegress; }
  /// Badge position of a level: 0 up to 4, 1 for 5-8, 2 for 9-12, 3 for 13-16, 4 for 17-19, 5 above.
  static int BadgeFor(int lv);
  /// The first run of digits in a level name, or empty.
  static std::string GradeDigits(const std::string& title);
  /// (v - lo) / (hi - lo) clamped to 0..1; 0 when hi = lo.
  static float Progress(int lo, int hi, int v);

protected:
  void Awake() override;
  void SetHudList() override;

private:
  /// The marks and values of the bunker's level; `activateNext` shows the next-level block.
  void SetLevelUI(bool activateNext);
  void SetGrade(Item_Deck_Traning_GradeUI* marks, const TUpgrade_BunkerData& row);
  void SetBar(float p);
  int RaisesBelow() const;
  int RaisesDone() const;
  void BindCards(const TUpgrade_BunkerData& row);
  engine::Routine BarAnim(float before, float target, float time, float delay, bool thenLevelUp);
  /// The guided tutorial swallows this touch (arguments: the control, then its option).
  bool TutoLocked(std::initializer_list<std::any> args) const;

  const TUpgrade_BunkerData* _currentData = nullptr;
  float _beforeAnimProegress = 0.0F;
  engine::RoutineId _progressRoutine = 0;
};
