#pragma once
// One milestone of the lucky-draw board's draw-count gauge: its first reward and the draw count
// it needs; a press goes to the board.
#include <functional>

#include "core/managers/obj_mng.h"
#include "ui/items/item_info.h"
#include "engine/ui/text.h"

class UMission;

class Item_LuckyDraw_GaugeSlot : public ObjMng {
  BUNKER_COMPONENT(Item_LuckyDraw_GaugeSlot)
public:
  Item_Info_Item* Item = nullptr;
  engine::ui::Text* Score = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Item", &Item_LuckyDraw_GaugeSlot::Item);
    f.Field("Score", &Item_LuckyDraw_GaugeSlot::Score);
  }

  void SetData(const UMission& mission, std::function<void(const UMission&)> cb);
  void SetUI();
  void Onclick_GetReward();

private:
  const UMission* uMission = nullptr;
  std::function<void(const UMission&)> endCB;
};
