#pragma once
// The rows of the new player's seven days: a day tab per event day, a mission row per mission of
// the chosen day, and a milestone of the mileage track with its free and premium rewards. The
// page owns the lists and the tabs' states; the rows only show and report.
#include <functional>
#include <string>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_info.h"

class UMission;

class Item_NewUser7Day_DayTab : public ObjMng {
  BUNKER_COMPONENT(Item_NewUser7Day_DayTab)
public:
  /// The page's state of one day.
  struct StateInfo {
    bool IsLock = false;   ///< no missions that day, or not open yet
    bool IsAlram = false;  ///< a mission of the day is complete and not all taken
  };

  engine::ui::Text* Label = nullptr;
  engine::Object* On = nullptr;
  engine::Object* Off = nullptr;
  engine::Object* Lock = nullptr;
  engine::Object* Alram = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Label", &Item_NewUser7Day_DayTab::Label);
    f.Field("On", &Item_NewUser7Day_DayTab::On);
    f.Field("Off", &Item_NewUser7Day_DayTab::Off);
    f.Field("Lock", &Item_NewUser7Day_DayTab::Lock);
    f.Field("Alram", &Item_NewUser7Day_DayTab::Alram);
    f.Method("OnClick", &Item_NewUser7Day_DayTab::OnClick);
  }

  /// Stores the four; the page then calls SetUI.
  void SetData(int day, bool select, const StateInfo* state, std::function<void(int)> cb);
  void SetUI();
  /// A locked tab ignores the touch.
  void OnClick();
  int GetDay() const { return Day; }

private:
  int Day = 0;
  bool IsSelect = false;
  const StateInfo* State = nullptr;
  std::function<void(int)> OnClickCB;
};

class Item_NewUser7Day_List : public ObjMng {
  BUNKER_COMPONENT(Item_NewUser7Day_List)
public:
  enum class Btn : int32_t { Get = 0, Move = 1 };

  Item_Info_Item* Icon = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Gauge = nullptr;
  engine::Object* Complete = nullptr;
  Item_Content* State = nullptr;
  Item_Content* Move = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_NewUser7Day_List::Icon);
    f.Field("Desc", &Item_NewUser7Day_List::Desc);
    f.Field("Cnt", &Item_NewUser7Day_List::Cnt);
    f.Field("BG", &Item_NewUser7Day_List::BG);
    f.Field("Gauge", &Item_NewUser7Day_List::Gauge);
    f.Field("Complete", &Item_NewUser7Day_List::Complete);
    f.Field("State", &Item_NewUser7Day_List::State);
    f.Field("Move", &Item_NewUser7Day_List::Move);
    f.Method("OnClick_State", &Item_NewUser7Day_List::OnClick_State);
    f.Method("OnClick_Move", &Item_NewUser7Day_List::OnClick_Move);
  }

  void SetData(const UMission& mission, std::function<void(const UMission&, Btn)> cb);
  void SetUI();
  void OnClick_State();
  void OnClick_Move();

private:
  const UMission* Info = nullptr;
  std::function<void(const UMission&, Btn)> OnClickCB;
};

class Item_NewUser7Day_Mileage : public ObjMng {
  BUNKER_COMPONENT(Item_NewUser7Day_Mileage)
public:
  Item_Info_7Day* Default = nullptr;
  Item_Info_7Day* Premium = nullptr;
  engine::ui::Text* Cnt = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Default", &Item_NewUser7Day_Mileage::Default);
    f.Field("Premium", &Item_NewUser7Day_Mileage::Premium);
    f.Field("Cnt", &Item_NewUser7Day_Mileage::Cnt);
  }

  /// `cb` gets (mission, reward number 1 free / 2 premium).
  void SetData(const UMission& mission, int premiumShopIdx, std::function<void(const UMission&, int)> cb);
  void OnClick_Reward(int reward);

private:
  const UMission* _mission = nullptr;
  std::function<void(const UMission&, int)> _cb;
};
