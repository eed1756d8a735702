#pragma once
// The clear guide: after defeats on one stage, the lobby suggests where the player can grow
// stronger, a row per place that applies now (elite stages and clear rewards always, the
// equipment, bunker and hero upgrades while they have something to raise; nothing locked). A
// row's button closes the box with its content and then goes there.
#include <functional>
#include <map>

#include "tables/table_enums_content.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_list_rows.h"

class Msg_ClearGuide : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_ClearGuide)
public:
  /// The guide rows the layout holds, by the content each leads to.
  std::map<EContentType, Item_GuideList*> DIC_ClearList;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("_listDictionary", &Msg_ClearGuide::DIC_ClearList);
  }

  /// Shows the rows that apply; no arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Whether the row of a content applies: never while the content is locked.
  static bool GuideActive(EContentType content);
  /// A row's move: closes with the content, then runs the action (the shortcut) when given.
  void CloseCB(std::function<void()> action, EContentType content);
};
