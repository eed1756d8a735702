#pragma once
// The daily missions page: the day's missions that still hold a reward, the complete ones first,
// each row with its claim or go button. The rows slide in from the right one after the other, and
// until the last has arrived the list is frozen and its buttons do nothing. A claimed mission
// leaves the list; go closes the page with the mission's index.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_mission.h"

class Item_DailyMission_List;

class Lobby_Battle_DailyMission : public PopupBase {
  BUNKER_COMPONENT(Lobby_Battle_DailyMission)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;  ///< the mission list
  std::string ItemTemplate = "Item/Lobby/Item_DailyMission_List";
  float _moveTime = 0.2f;   ///< seconds one row takes to slide in
  float _delayTime = 0.05f;  ///< seconds between the starts of two rows' slides

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Scroll", &Lobby_Battle_DailyMission::Scroll);
    f.Field("ItemTemplate", &Lobby_Battle_DailyMission::ItemTemplate);
    f.Field("_moveTime", &Lobby_Battle_DailyMission::_moveTime);
    f.Field("_delayTime", &Lobby_Battle_DailyMission::_delayTime);
  }

  /// Lists the player's daily missions as they stand; no arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// A row's go button: closes with the mission's index (not while the rows slide in).
  void ListGoBtn(const UMissionView& mission);
  /// A row's claim was granted: the mission leaves the list (not while the rows slide in).
  void ListRemove(const UMissionView& mission);

  /// The missions shown, in order (copies: the player's list may be read anew meanwhile).
  std::vector<const UMission*> List() const;
  bool IsAnim() const { return _isAnim; }

  /// The day's missions to list from `missions`: those with a reward left, complete first, in
  /// their order otherwise.
  static std::vector<const UMission*> Ordered(const std::vector<UMission*>& missions);

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  engine::Routine StartListAnim();
  static engine::Routine ListAnimRoutine(engine::Ref<engine::Object> row, float moveTime);

  std::vector<std::unique_ptr<UMission>> _list;
  bool _isAnim = false;
};
