#pragma once
// The shield status box: where the bunker's hit points and defence come from, a row each for the
// bunker's own, the shield's levels, its skills, the chips of the deck in use and their sum (hit
// points first, defence second in each row).
#include "ui/boxes/msg_box_base.h"
#include "ui/hero/item_option_rows.h"

class Msg_Lobby_HQ_Status : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_HQ_Status)
public:
  Item_Before_AfterText* Default = nullptr;
  Item_Before_AfterText* Upgrade = nullptr;
  Item_Before_AfterText* Skill = nullptr;
  Item_Before_AfterText* Chip = nullptr;
  Item_Before_AfterText* Sum = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Default", &Msg_Lobby_HQ_Status::Default);
    f.Field("Upgrade", &Msg_Lobby_HQ_Status::Upgrade);
    f.Field("Skill", &Msg_Lobby_HQ_Status::Skill);
    f.Field("Chip", &Msg_Lobby_HQ_Status::Chip);
    f.Field("Sum", &Msg_Lobby_HQ_Status::Sum);
  }

  /// No arguments.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
};
