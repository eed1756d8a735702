#pragma once
// The box after an equipment piece's options were rerolled: one row per line whose option or
// value changed, old against new. A line whose value rose shows both values and counts the new
// one up from the old in 0.5 s after 0.2 s, easing out quintic; a line whose value fell shows the
// names only.
#include <string>
#include <vector>

#include "ui/boxes/msg_box_base.h"

class Item_Before_AfterText;

class Msg_Notice_Option_Change : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Notice_Option_Change)
public:
  std::vector<Item_Before_AfterText*> List;

  static constexpr int kUiChangeColor = 9;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("List", &Msg_Notice_Option_Change::List);
  }

  /// Arguments: [UItem_Equip*] (the piece whose options changed).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// "name +<color=#c>value</color>" with the value cut to a whole number.
  std::string FormatAfter(const std::string& name, float value) const;
  /// Every counting row at its share `t` (0..1) of the way from the old value to the new.
  void OnUpdate(float t);
  /// How many rows count up.
  std::size_t CountingRows() const { return _anims.size(); }

private:
  struct AnimInfo {
    Item_Before_AfterText* Ui = nullptr;
    std::string Before;
    std::string AfterName;
    float From = 0.0F;
    float To = 0.0F;
  };
  std::vector<AnimInfo> _anims;
  std::string _changeColor;
};
