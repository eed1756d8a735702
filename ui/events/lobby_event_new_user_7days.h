#pragma once
// The new player's seven days: a tab per event day (locked until the day opens, badged while a
// mission waits), the missions of the chosen day, and the mileage track with its fill bar, a free
// and a premium reward per milestone; the premium column needs the event's premium offer.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/events/item_new_user_7day.h"
#include "ui/popup_base.h"
#include "ui/items/item_content.h"
#include "ui/items/item_price.h"

class Event_SevenDayMission;
class UMission;

class Lobby_Event_NewUser7Days : public PopupBase {
  BUNKER_COMPONENT(Lobby_Event_NewUser7Days)
public:
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Image* TopBG = nullptr;
  engine::ui::Image* MileageFill = nullptr;
  /// Share of the track's width before its first milestone (the track's left inset).
  float FillOffset = 0.0f;
  engine::Object* MileagePanel = nullptr;
  std::string MileageTemplate = "Item/Event/Item_NewUser7Day_Mileage";
  Item_Price* Premium = nullptr;
  Item_Content* PremiumBtn = nullptr;
  engine::Object* DayTabPanel = nullptr;
  std::string DayTabTemplate = "Item/Event/Item_NewUser7Day_DayTab";
  engine::Object* MissionPanel = nullptr;
  std::string MissionTemplate = "Item/Event/Item_NewUser7Day_List";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Title", &Lobby_Event_NewUser7Days::Title);
    f.Field("Desc", &Lobby_Event_NewUser7Days::Desc);
    f.Field("TopBG", &Lobby_Event_NewUser7Days::TopBG);
    f.Field("MileageFill", &Lobby_Event_NewUser7Days::MileageFill);
    f.Field("FillOffset", &Lobby_Event_NewUser7Days::FillOffset);
    f.Field("MileagePanel", &Lobby_Event_NewUser7Days::MileagePanel);
    f.Field("MileageTemplate", &Lobby_Event_NewUser7Days::MileageTemplate);
    f.Field("Premium", &Lobby_Event_NewUser7Days::Premium);
    f.Field("PremiumBtn", &Lobby_Event_NewUser7Days::PremiumBtn);
    f.Field("DayTabPanel", &Lobby_Event_NewUser7Days::DayTabPanel);
    f.Field("DayTabTemplate", &Lobby_Event_NewUser7Days::DayTabTemplate);
    f.Field("MissionPanel", &Lobby_Event_NewUser7Days::MissionPanel);
    f.Field("MissionTemplate", &Lobby_Event_NewUser7Days::MissionTemplate);
    f.Method("OnClick_PremiumBuy", &Lobby_Event_NewUser7Days::OnClick_PremiumBuy);
  }

  /// [0] the event (const SEvent_Base*).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void SetTabUI();
  void SelectTab(int day);
  void CheckTabState(int day);
  int GetTabPos() const;
  /// The highest table day among the player's missions of the event (0 without any).
  int GetOpenDay() const;
  /// The track's fill: by the last milestone's progress, its share and the left inset.
  static float GetFill(float per, std::size_t milestones, float offset);
  void TabCleckCB(int day);
  void Mission_CleckCB(const UMission& mission, Item_NewUser7Day_List::Btn button);
  void OnClick_MileageReward(const UMission& mission, int column);
  void OnClick_PremiumBuy();

  int GetCurrentTab() const { return CurrentTab; }
  const std::vector<int>& GetTabKeys() const { return TabKeys; }
  const std::vector<UMission*>& GetMileageMission() const { return MileageMission; }
  const Item_NewUser7Day_DayTab::StateInfo* GetTabState(int day) const;

private:
  void LoadMissions();
  void RefreshMileage();
  void RefreshTabs();
  bool IsPremiumBought() const;
  /// A redraw when the page is still open.
  std::function<void(int)> Redraw();
  const Event_SevenDayMission* TEvent = nullptr;
  std::map<int, Item_NewUser7Day_DayTab::StateInfo> TabState;
  std::map<int, std::vector<UMission*>> Missions;
  std::vector<UMission*> MileageMission;
  std::vector<int> TabKeys;
  int CurrentTab = -1;
};
