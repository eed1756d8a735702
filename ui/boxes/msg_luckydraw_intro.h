#pragma once
// The introduction of a lucky draw the player has not seen: its name, its picture, the ceiling
// reward (or the rewards to choose it from) and its description in one or two parts.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "ui/boxes/msg_box_base.h"

class Event_LuckyDraw;

class Msg_LuckyDraw_Intro : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LuckyDraw_Intro)
public:
  /// The event's picture, "UI/LuckyDraw/<UIKey>_Intro"; kept as laid out when there is none.
  engine::ui::Image* Img = nullptr;
  /// Picture slots of the rewards; slots past them are hidden.
  std::vector<engine::ui::Image*> Skins;
  /// The description's second part (after its first line feed); hidden without one.
  engine::ui::Text* Msg2 = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Img", &Msg_LuckyDraw_Intro::Img);
    f.Field("Skins", &Msg_LuckyDraw_Intro::Skins);
    f.Field("Msg2", &Msg_LuckyDraw_Intro::Msg2);
  }

  /// Arguments: [the event] (an Event_LuckyDraw or SEvent_Base pointer, const or not).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;

  /// The event a box argument names; null for anything else.
  static const Event_LuckyDraw* EventArg(const PopupArgs& args);
};
