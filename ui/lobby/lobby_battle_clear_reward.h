#pragma once
// The stage clear-reward page of the battle tab: the stages of one line (normal or elite) up to
// the one due next, each row with its clear-rate gauge and a chest per star. A tap on an earned
// chest claims it (one request takes every earned chest of that stage); any other chest shows
// what it holds. A shortcut scrolls to the first stage with a chest to take (or one not yet
// perfect), and a row's shortcut closes the page with that stage chosen for the battle page. The
// list takes no touch while the opening gauges fill.
#include <map>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class TStageInfoData;

class Lobby_Battle_ClearReward : public PopupBase {
  BUNKER_COMPONENT(Lobby_Battle_ClearReward)
public:
  /// UI texts of the shortcut ({0}: the stage number): a chest to take, a stage to perfect.
  static constexpr int kUiShortcutReward = 1011;
  static constexpr int kUiShortcutPerfect = 1012;
  static constexpr float _selectScale = 1.05f;
  static constexpr float _pressScale = 0.95f;
  static constexpr const char* TWEEN_SELECT = "SelectScale";
  static constexpr const char* TWEEN_DESELECT = "DeselectScale";

  // Layout (`_sUI`).
  std::map<EContentType, Item_Content*> Tab;  ///< by the line's tab key (ClearReward_Normal, _Elite)
  engine::Object* ShortcutObj = nullptr;
  engine::ui::Text* ShortcutText = nullptr;
  engine::Object* InfoBubble = nullptr;
  std::vector<Item_Info_Item*> Items;
  engine::Object* CancelBG = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  engine::ui::CanvasGroup* ScrollInteractImg = nullptr;  ///< the list's touches
  std::map<EContentType, std::string> RewardList;       ///< row template of each line
  float _bubbleOffset = 140.0f;
  float _animTime = 0.3f;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Tab", &Lobby_Battle_ClearReward::Tab);
    f.Field("ShortcutObj", &Lobby_Battle_ClearReward::ShortcutObj);
    f.Field("ShortcutText", &Lobby_Battle_ClearReward::ShortcutText);
    f.Field("InfoBubble", &Lobby_Battle_ClearReward::InfoBubble);
    f.Field("Items", &Lobby_Battle_ClearReward::Items);
    f.Field("CancelBG", &Lobby_Battle_ClearReward::CancelBG);
    f.Field("Scroll", &Lobby_Battle_ClearReward::Scroll);
    f.Field("ScrollInteractImg", &Lobby_Battle_ClearReward::ScrollInteractImg);
    f.Field("RewardList", &Lobby_Battle_ClearReward::RewardList);
    f.Field("_bubbleOffset", &Lobby_Battle_ClearReward::_bubbleOffset);
    f.Field("_animTime", &Lobby_Battle_ClearReward::_animTime);
    f.Method("OnClick_RewardMode", &Lobby_Battle_ClearReward::OnClick_RewardMode);
    f.Method("OnClick_Shortcut", &Lobby_Battle_ClearReward::OnClick_Shortcut);
    f.Method("OnClick_InfoBG", &Lobby_Battle_ClearReward::OnClick_InfoBG);
  }

  /// Argument 0: the line (Stage_Normal or Stage_Elite; anything else shows the normal line).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void Close(int result) override;
  void OnClick_RewardMode(int line);
  void OnClick_Shortcut();
  void OnClick_InfoBG();

  /// The stage a row's shortcut chose; the opener reads it after a positive close.
  const TStageInfoData* ListShortCutData = nullptr;

  EContentType Line() const { return _type; }
  const std::vector<const TStageInfoData*>& Stages() const { return _currentStages; }
  int ShortcutNo() const { return _shortcutNo; }
  bool IsClaiming() const { return _claiming; }
  bool IsOpeningGauges() const { return _openRoutine != 0 && IsRoutineRunning(_openRoutine); }
  /// The row now showing `stage`, or nothing.
  Item_Stage_RewardList* RowOf(const TStageInfoData* stage) const;
  /// The scale a row of `stage` is drawn at.
  float GetDataScale(const TStageInfoData* stage) const;

protected:
  void OnDisable() override;

private:
  void SetScroll();
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  engine::Routine ShortCutEndInit();
  engine::Routine ShortCutScroll();
  void ChestClickCB(Item_Stage_RewardList* row, int chest);
  void ShowChsetInfo(Item_Stage_RewardList* row, int chest);
  void ItemInfoCB(const RewardInfo& reward);
  void ListShortcutCB(const TStageInfoData* stage);
  void MoveScrollCB(Item_Stage_RewardList* row);
  void PlaySelectAnim(const TStageInfoData* stage);
  void ApplyScaleToVisibleItems();
  void ResetSelect();
  void Set_ContentBtnUI();
  void SetMenuUI(EContentType line, bool on);
  void OpenLine();
  bool TouchLocked(std::initializer_list<std::any> args) const;
  static EContentType TabKey(EContentType line);

  EContentType _type = EContentType::Stage_Normal;
  std::vector<const TStageInfoData*> _currentStages;
  const TStageInfoData* _clearStage = nullptr;
  int _shortcutNo = 0;
  const TStageInfoData* _selectData = nullptr;
  float _selectCurScale = 1.0f;
  const TStageInfoData* _deselectData = nullptr;
  float _deselectCurScale = 1.0f;
  std::string _boundTemplate;
  bool _claiming = false;
  bool _gaugesDone = false;
  engine::RoutineId _openRoutine = 0;
};
