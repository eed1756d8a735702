#pragma once
// Small list rows other screens fill: a player who cleared a stage with the heroes they used, a
// daily mission with its first reward, progress and claim or go button, and a guide row that
// names a place where something can be got and leads there.
#include <functional>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"

class PopupBase;
class UMissionView;
struct UClearUnitInfo;
struct UStage_ClearListInfo;

/// One hero place of a clear: the hero's icon, rank and upgrade marks, or the empty look.
class Item_ClearList_UnitInfo : public ObjMng {
  BUNKER_COMPONENT(Item_ClearList_UnitInfo)
public:
  engine::ui::Image* UnitImage = nullptr;
  engine::ui::Text* Rank = nullptr;
  std::vector<engine::Object*> SocketOn;
  engine::Object* Back = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("UnitImage", &Item_ClearList_UnitInfo::UnitImage);
    f.Field("Rank", &Item_ClearList_UnitInfo::Rank);
    f.Field("SocketOn", &Item_ClearList_UnitInfo::SocketOn);
    f.Field("Back", &Item_ClearList_UnitInfo::Back);
  }

  /// `hero` nothing or `empty`: only the empty look shows.
  void SetData(const UClearUnitInfo* hero, bool empty);
};

/// A player who cleared a stage: profile picture and frame, name, power and heroes.
class Item_ClearList : public ObjMng {
  BUNKER_COMPONENT(Item_ClearList)
public:
  engine::ui::Image* ProfileIcon = nullptr;
  engine::ui::Image* ProfileFrame = nullptr;
  engine::ui::Text* NickName = nullptr;
  engine::ui::Text* Power = nullptr;
  std::vector<Item_ClearList_UnitInfo*> Units;

  static void DescribeFields(auto& f) {
    f.Field("ProfileIcon", &Item_ClearList::ProfileIcon);
    f.Field("ProfileFrame", &Item_ClearList::ProfileFrame);
    f.Field("NickName", &Item_ClearList::NickName);
    f.Field("Power", &Item_ClearList::Power);
    f.Field("Units", &Item_ClearList::Units);
  }

  void SetData(const UStage_ClearListInfo& clear);
};

/// One daily mission: its text, first reward, progress and a claim (complete) or go button.
class Item_DailyMission_List : public ObjMng {
  BUNKER_COMPONENT(Item_DailyMission_List)
public:
  /// What the row asks of the list it sits in.
  struct Host {
    /// Asks the server for the mission's reward; the callback gets the result code.
    std::function<void(const UMissionView&, std::function<void(int)>)> ReceiveReward;
    /// Takes the row's mission off the list.
    std::function<void(const UMissionView&)> ListRemove;
    /// The go button's handler.
    std::function<void(const UMissionView&)> Go;
  };

  engine::ui::Text* Title = nullptr;
  Item_Info_Item* Icon = nullptr;
  engine::ui::Text* GaugeText = nullptr;
  engine::ui::Image* Gauge = nullptr;
  engine::ui::Image* BG = nullptr;
  Item_Content* MoveBtn = nullptr;
  Item_Content* ClaimBtn = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Title", &Item_DailyMission_List::Title);
    f.Field("Icon", &Item_DailyMission_List::Icon);
    f.Field("GaugeText", &Item_DailyMission_List::GaugeText);
    f.Field("Gauge", &Item_DailyMission_List::Gauge);
    f.Field("BG", &Item_DailyMission_List::BG);
    f.Field("MoveBtn", &Item_DailyMission_List::MoveBtn);
    f.Field("ClaimBtn", &Item_DailyMission_List::ClaimBtn);
    f.Method("OnClick_Get", &Item_DailyMission_List::OnClick_Get);
    f.Method("OnClick_Go", &Item_DailyMission_List::OnClick_Go);
  }

  /// The mission is kept by reference and must outlive the row's use of it; `popup` is closed
  /// after a jump from the reward's detail box.
  void SetData(const UMissionView& mission, PopupBase* popup, Host host);
  /// The reward's detail box; after a jump to another place the popup closes.
  void ItemDescCB(const RewardInfo& reward);
  /// Claims the reward; the row leaves the list only when the claim succeeded.
  void OnClick_Get();
  void OnClick_Go();
  void SetBtnIneract(bool interactable);

private:
  const UMissionView* _mission = nullptr;
  engine::Ref<PopupBase> _ui;
  Host _host;
};

/// A guide row: the name of a place where something can be got and a button that goes there.
class Item_GuideList : public ObjMng {
  BUNKER_COMPONENT(Item_GuideList)
public:
  Item_Content* Btn = nullptr;
  engine::ui::Text* Title = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Btn", &Item_GuideList::Btn);
    f.Field("Title", &Item_GuideList::Title);
  }

  /// `cb` closes the box: it gets the action to run after closing and the content.
  void SetData(EContentType content, std::function<void(std::function<void()>, EContentType)> cb);
  /// In the lobby the place's action (the lock notice while it is locked); elsewhere none.
  void OnClick_Move();
  EContentType Content() const { return _content; }

private:
  EContentType _content = EContentType::None;
  std::function<void()> _action;
  std::function<void(std::function<void()>, EContentType)> _cb;
};
