#pragma once
// The deck page's filter box: which equipment types and which heroes the item list shows. A set
// is {-1} for "all" or the chosen members; the box works on copies of the page's sets and the
// page copies them back only when the box closes with yes. Switching one row on leaves "all";
// switching the last row off returns to it; an "all" toggle that is on cannot be pressed.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"

class ScrollRect_ViewItemController;
class TUnitInfoData;

/// One row of the box: a toggle with an icon and a label, reporting (value, on).
class Item_Deck_Fillter_List : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_Fillter_List)
public:
  engine::ui::Toggle* Toggle = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Label = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Toggle", &Item_Deck_Fillter_List::Toggle);
    f.Field("Icon", &Item_Deck_Fillter_List::Icon);
    f.Field("Label", &Item_Deck_Fillter_List::Label);
  }

  /// The row's value, look and change callback.
  void SetData(int value, const std::string& icon, const std::string& label, std::function<void(int, bool)> cb);
  /// Shows the state without calling back.
  void SetOn(bool on);
  /// Whether the row can be pressed.
  void SetInteract(bool active);
  bool IsOn() const;
  int Value() const { return m_Value; }

protected:
  void Awake() override;

private:
  int m_Value = 0;
  std::function<void(int, bool)> m_CB;
};

class Msg_Lobby_Deck_Filter : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Deck_Filter)
public:
  engine::ui::Toggle* EquipAllFillter = nullptr;
  std::vector<Item_Deck_Fillter_List*> EquipList;  ///< row i: equipment type i + 1
  engine::ui::Toggle* UnitAllFillter = nullptr;
  ScrollRect_ViewItemController* UnitScroll = nullptr;
  std::string UnitTemplate = "Item/Deck/Item_Deck_Fillter_List";

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("EquipAllFillter", &Msg_Lobby_Deck_Filter::EquipAllFillter);
    f.Field("EquipList", &Msg_Lobby_Deck_Filter::EquipList);
    f.Field("UnitAllFillter", &Msg_Lobby_Deck_Filter::UnitAllFillter);
    f.Field("UnitScroll", &Msg_Lobby_Deck_Filter::UnitScroll);
    f.Field("UnitTemplate", &Msg_Lobby_Deck_Filter::UnitTemplate);
    f.Method("OnClick_Reset", &Msg_Lobby_Deck_Filter::OnClick_Reset);
  }

  /// Arguments: [equipment-type set, hero set] (std::set<int>).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  static bool IsAll(const std::set<int>& set) { return set.contains(-1); }
  /// The shared toggle rule of both sets.
  static void ToggleFilter(std::set<int>& set, engine::ui::Toggle* all, int value, bool on);
  static void ResetFilterToAll(std::set<int>& set, engine::ui::Toggle* all);
  void EquipToggle(int type, bool on) { ToggleFilter(equipFillter, EquipAllFillter, type, on); }
  void UnitToggle(int unit, bool on) { ToggleFilter(unitFillter, UnitAllFillter, unit, on); }
  void OnClick_AllEquip();
  void OnClick_AllUnit();
  void OnClick_Reset();

  std::set<int> equipFillter{-1};
  std::set<int> unitFillter{-1};
  const std::vector<const TUnitInfoData*>& UnitDatas() const { return _unitDatas; }

protected:
  void Awake() override;

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  std::vector<const TUnitInfoData*> _unitDatas;
};
