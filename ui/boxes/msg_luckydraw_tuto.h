#pragma once
// The guide of a lucky draw: four steps, each a picture and a text naming the draw's currencies,
// and a way to its drop rates.
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"

class Msg_LuckyDraw_Tuto : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LuckyDraw_Tuto)
public:
  std::vector<engine::ui::Image*> Imgs;
  std::vector<engine::ui::Text*> Texts;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Imgs", &Msg_LuckyDraw_Tuto::Imgs);
    f.Field("Texts", &Msg_LuckyDraw_Tuto::Texts);
    f.Method("OnClick_Prob", &Msg_LuckyDraw_Tuto::OnClick_Prob);
  }

  /// [0] the event.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnClick_Prob();

private:
  int64_t m_EUID = 0;
};
