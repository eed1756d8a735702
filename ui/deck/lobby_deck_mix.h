#pragma once
// The chip mix: the chips the deck page gathered for mixing (whole fives per position and grade,
// a worn chip keeping one copy), listed best grade first, each open to inspection, all sent in
// one request on the mix button. The server draws one chip for every five; the draws are shown
// in the mix reward list and the popup closes with 1. A refused mix leaves the popup as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class TItemInfoData;
class UItem;

class Lobby_Deck_Mix : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_Mix)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string ItemTemplate = "Item/Item/Item_Info_Chip";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Scroll", &Lobby_Deck_Mix::Scroll);
    f.Field("ItemTemplate", &Lobby_Deck_Mix::ItemTemplate);
    f.Method("OnClick_Mix", &Lobby_Deck_Mix::OnClick_Mix);
    f.Method("OnClick_Close", &Lobby_Deck_Mix::OnClick_Close);
  }

  /// Arguments: [0] the chips (std::map<int32_t, int64_t>: item index to count), [1] the callback
  /// of the reward list's equip button (std::function<void(const UItem&)>, optional).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  /// An entry's press: the chip's detail box.
  void SelectCB(const TItemInfoData* record);
  void OnClick_Mix();
  void OnClick_Close() { Close(0); }

  const std::vector<std::pair<int32_t, int32_t>>& ItemList() const { return itemList; }
  bool IsSending() const { return _sending; }

private:
  std::vector<std::pair<int32_t, int32_t>> itemList;
  std::function<void(const UItem&)> _equipAction;
  bool _listBound = false;
  bool _sending = false;
};
