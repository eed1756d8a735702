#include "ui/luckydraw/register_luckydraw_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_gacha_info.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/boxes/msg_luckydraw_prob.h"
#include "ui/boxes/msg_luckydraw_record.h"

void RegisterLuckyDrawUiComponents(engine::Templates& templates) {
  templates.Register<Msg_GachaInfo>();
  templates.Register<Msg_GachaInfo_Chip>();
  templates.Register<Msg_LuckyDraw_Intro>();
  templates.Register<Msg_LuckyDraw_Prob>();
  templates.Register<Item_LuckyDraw_Prob_List>();
  templates.Register<Msg_LuckyDraw_Record>();
  templates.Register<Item_LuckyDraw_Record_List>();
}
