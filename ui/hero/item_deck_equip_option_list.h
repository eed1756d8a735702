#pragma once
// One extra option line of an equipment piece on the option screen: its name, a gauge of its value
// against the tier's maximum with the value, a star at the maximum and a lock mark. After an
// option change it shows the line before and after: both names when the option changed, a second
// gauge and the new value coloured when the value rose, the old value when it fell.
#include <functional>
#include <string>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class UItem_Equip;

class Item_Deck_Equip_Option_List : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_Equip_Option_List)
public:
  engine::ui::Button* Btn = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* Lock = nullptr;
  engine::Object* StarOn = nullptr;
  engine::ui::Text* Value = nullptr;
  engine::ui::Image* Gauge = nullptr;
  engine::ui::Image* ChangeGauge = nullptr;
  std::string _open = "UI/Common/Icon_Unlock";
  std::string _openBg = "UI/Common/Bg_Option_Open";
  std::string _lock = "UI/Common/Icon_Lock";
  std::string _lockBg = "UI/Common/Bg_Option_Lock";

  static constexpr int kUiChangeColor = 9;

  static void DescribeFields(auto& f) {
    f.Field("Btn", &Item_Deck_Equip_Option_List::Btn);
    f.Field("Title", &Item_Deck_Equip_Option_List::Title);
    f.Field("Bg", &Item_Deck_Equip_Option_List::Bg);
    f.Field("Lock", &Item_Deck_Equip_Option_List::Lock);
    f.Field("StarOn", &Item_Deck_Equip_Option_List::StarOn);
    f.Field("Value", &Item_Deck_Equip_Option_List::Value);
    f.Field("Gauge", &Item_Deck_Equip_Option_List::Gauge);
    f.Field("ChangeGauge", &Item_Deck_Equip_Option_List::ChangeGauge);
    f.Field("_open", &Item_Deck_Equip_Option_List::_open);
    f.Field("_openBg", &Item_Deck_Equip_Option_List::_openBg);
    f.Field("_lock", &Item_Deck_Equip_Option_List::_lock);
    f.Field("_lockBg", &Item_Deck_Equip_Option_List::_lockBg);
    f.Method("OnClick", &Item_Deck_Equip_Option_List::OnClick);
  }

  using ClickCB = std::function<void(Item_Deck_Equip_Option_List&, int)>;
  /// Keeps the piece (which must outlive the row), its line and the callback; the change look in
  /// change mode, else the plain look.
  void SetData(const UItem_Equip& item, int optionIdx, bool isChangeMode, ClickCB cb = {});
  void SetUI();
  void SetChangeUI();
  void SetLock(bool isLock);
  void SetName();
  /// One step of the change animation: the gauge moves from its start toward the new value.
  void SetGauge(float per);
  void OnClick();
  int GetIdx() const { return _idx; }
  float GetFrom() const { return _from; }

private:
  const UItem_Equip* _item = nullptr;
  int _idx = 0;
  ClickCB _CB;
  float _from = 0.0F;
};
