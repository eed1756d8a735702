#pragma once
// The recent winners of a lucky draw's kind: who drew which prize at which draw, and how long ago.
// The list is asked of the server when the box opens and filled when the answer comes, unless the
// box has closed by then. Nicknames are the players' own text, shown as plain text.
#include <cstdint>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"
#include "user/records/event_luckydraw.h"

/// One winner: nickname and level, draw count and time, the prize's icon and name.
class Item_LuckyDraw_Record_List : public ObjMng {
  BUNKER_COMPONENT(Item_LuckyDraw_Record_List)
public:
  engine::ui::Text* NickName = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* ItemName = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("NickName", &Item_LuckyDraw_Record_List::NickName);
    f.Field("Desc", &Item_LuckyDraw_Record_List::Desc);
    f.Field("Icon", &Item_LuckyDraw_Record_List::Icon);
    f.Field("ItemName", &Item_LuckyDraw_Record_List::ItemName);
  }

  /// `now` is the server time in milliseconds.
  void SetData(const Event_LuckyDraw::RecordData& record, int64_t now);
};

class Msg_LuckyDraw_Record : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LuckyDraw_Record)
public:
  engine::ui::Text* SubTitle = nullptr;
  /// Where the rows go, one per winner, made from "Item/LuckyDraw/Item_LuckyDraw_Record_List".
  engine::Object* Content = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("SubTitle", &Msg_LuckyDraw_Record::SubTitle);
    f.Field("Content", &Msg_LuckyDraw_Record::Content);
  }

  /// Arguments: [the event] (as the introduction box takes it).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Rebuilds the rows from the event's winners.
  void SetList();

  const std::vector<Item_LuckyDraw_Record_List*>& GetRows() const { return m_Rows; }

private:
  int64_t m_EUID = 0;
  std::vector<Item_LuckyDraw_Record_List*> m_Rows;
};
