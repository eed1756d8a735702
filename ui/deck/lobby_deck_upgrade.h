#pragma once
// The deck's upgrade popup: tabs of equipment contents (upgrade, option, dismantle, ascend), each a
// page made from "Item/Deck/Upgrade/Item_Lobby_Deck_<content>" on first use and kept for the
// popup's life. A page binds to the popup and redraws each time its tab is chosen.
#include <map>
#include <vector>

#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"

class Lobby_Deck_Upgrade;
class Item_TopHud_Controller;
class Item_Deck_Option_BaseItem;
struct UDeck;

/// The base of the upgrade popup's pages.
class Item_Lobby_Deck_UpgradeBase : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_Deck_UpgradeBase)
public:
  static void DescribeFields(auto&) {}

  void SetActive(bool active);
  /// Binds to the popup, takes the lobby's top bar, sets its entries and selects the shield.
  virtual void SetData(Lobby_Deck_Upgrade* popup);
  /// Resets the top bar; each page then shows its own entries.
  virtual void SetHudList();
  /// Selects a position; pages with position slots override it.
  virtual void OnClick_EquipItem(EEquipType type);
  EEquipType CurrentType() const { return _currentType; }

protected:
  /// The first steps of a position press: false when `type` is already selected; else the old
  /// slot's mark goes, the new one shows (through `mark`) and `_currentType` takes the position.
  template <typename Mark>
  bool MoveSelection(EEquipType type, Mark mark) {
    if (type == _currentType) return false;
    if (_currentType != EEquipType::None) mark(_currentType, false);
    _currentType = type;
    mark(type, true);
    return true;
  }

  /// The same with the slots of `slots`, each shown by its SelectActive.
  template <typename Slot>
  bool MoveSelection(EEquipType type, const std::map<EEquipType, Slot*>& slots) {
    return MoveSelection(type, [&slots](EEquipType p, bool on) {
      if (const auto it = slots.find(p); it != slots.end() && it->second != nullptr) it->second->SelectActive(on);
    });
  }
  /// Fills the piece slots of the positions (entry i: position i + 1) from the deck being edited,
  /// each press selecting its position; `bound` gets them by position. The deck, or none.
  UDeck* BindPieceSlots(const std::vector<Item_Deck_Option_BaseItem*>& slots,
                        std::map<EEquipType, Item_Deck_Option_BaseItem*>& bound);

  Item_TopHud_Controller* _hudController = nullptr;
  Lobby_Deck_Upgrade* _deckPopup = nullptr;
  EEquipType _currentType = EEquipType::None;
};

class Lobby_Deck_Upgrade : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_Upgrade)
public:
  static constexpr const char* kPageFolder = "Item/Deck/Upgrade/Item_Lobby_Deck_";

  engine::Object* rtfLoadPanel = nullptr;
  std::map<EContentType, Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("rtfLoadPanel", &Lobby_Deck_Upgrade::rtfLoadPanel);
    f.Field("Tab", &Lobby_Deck_Upgrade::Tab);
  }

  /// Arguments: [EContentType] (the starting tab; the upgrade when absent).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows a tab's page: nothing when the tab is locked (its message shown) or already shown.
  void StateChange(EContentType state);
  void SetMenuUI(EContentType state);
  EContentType GetState() const { return State; }
  Item_Lobby_Deck_UpgradeBase* GetPage(EContentType content) const;

private:
  std::map<EContentType, Item_Lobby_Deck_UpgradeBase*> MenuItems;
  EContentType State = EContentType::None;
};
