#pragma once
// The profile chooser: every picture (or every frame) of the profile table, locked while its
// condition is not met, with the selected and the used one marked. Equip sends the choice to the
// server; a picture already in use is not sent again. Looking at a new picture clears its mark.
#include <vector>

#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class TProfileInfoData;

class Lobby_Profile_Custom : public PopupBase {
  BUNKER_COMPONENT(Lobby_Profile_Custom)
public:
  /// Message text: the choice is the one already in use (46 is the server's "name taken").
  static constexpr int kMsgInUse = 41;

  // Layout (`_sUI`).
  ScrollRect_ViewItemController* Scroll = nullptr;
  engine::ui::Text* Desc = nullptr;
  Item_Content* EquipBtn = nullptr;
  Item_Content* IconBtn = nullptr;
  Item_Content* FrameBtn = nullptr;
  /// One entry (an Item_Profile_Frame).
  std::string ItemTemplate = "Item/Item/Item_Profile_Frame";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Scroll", &Lobby_Profile_Custom::Scroll);
    f.Field("Desc", &Lobby_Profile_Custom::Desc);
    f.Field("EquipBtn", &Lobby_Profile_Custom::EquipBtn);
    f.Field("IconBtn", &Lobby_Profile_Custom::IconBtn);
    f.Field("FrameBtn", &Lobby_Profile_Custom::FrameBtn);
    f.Field("ItemTemplate", &Lobby_Profile_Custom::ItemTemplate);
    f.Method("OnClick_Equip", &Lobby_Profile_Custom::OnClick_Equip);
    f.Method("OnClick_Change", &Lobby_Profile_Custom::OnClick_Change);
  }

  /// Opens on the pictures; no arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Lists the entries of `pos`, the player's current one selected.
  void SetScroll(EProfilePos pos);
  /// The equip button and the condition text of the selection.
  void SetUI() override;
  /// An entry was touched: it becomes the selection.
  void ProfileClickCB(const TProfileInfoData& data);
  void OnClick_Equip();
  /// The pictures (1) or the frames (2) tab.
  void OnClick_Change(int pos);

  EProfilePos Pos() const { return _pos; }
  int SelectedIdx() const { return _currentSelectIdx; }
  /// Entries listed.
  std::size_t Count() const { return _datas.size(); }
  /// Whether an equip is in flight.
  bool IsSending() const { return _sending; }
  /// Whether a change was made (the page closes with 1 then).
  bool Changed() const { return _changed; }

  void Close(int result) override;

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  int CurrentIdx(EProfilePos pos) const;
  void SetTabs();

  std::vector<const TProfileInfoData*> _datas;
  EProfilePos _pos = EProfilePos::Icon;
  int _currentSelectIdx = 0;
  bool _listBound = false;
  bool _sending = false;
  bool _changed = false;
};
