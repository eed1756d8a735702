#pragma once
// The deck's training popup: tabs of the bunker upgrade, the cannon skins and the bunker skins,
// each a page made from "Item/Deck/Training/Item_Lobby_Deck_<content>" on first use and kept for
// the popup's life. A page binds to the popup and redraws each time its tab is chosen; the
// popup's tutorial anchor 0 follows the shown page.
#include <map>
#include <string>

#include "tables/table_enums_items.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"

class Lobby_Deck_Training;
class Item_TopHud_Controller;
class TSkinInfoData;

namespace TrainingImages {
/// The image of a bunker or cannon skin (its costume).
std::string Of(const TSkinInfoData& skin);
/// The image of the worn skin of a kind, or the bunker's own bunker or cannon.
std::string Worn(ESkinType kind);
}  // namespace TrainingImages

/// The base of the training popup's pages.
class Item_Lobby_Deck_TrainingBase : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_Deck_TrainingBase)
public:
  /// The page's tutorial anchors.
  std::map<int, engine::Object*> TutoUI;

  static void DescribeFields(auto& f) { f.Field("TutoUI", &Item_Lobby_Deck_TrainingBase::TutoUI); }

  void SetActive(bool active);
  /// Binds to the popup, takes the lobby's top bar and sets its entries.
  virtual void SetData(Lobby_Deck_Training* popup);
  /// The anchor stored under `pos`, or none.
  engine::Object* GetTutoUI(int pos) const;
  Lobby_Deck_Training* GetPopup() const { return _deckPopup; }

protected:
  /// Resets the top bar; each page then shows its own entries.
  virtual void SetHudList();

  Item_TopHud_Controller* _hudController = nullptr;
  Lobby_Deck_Training* _deckPopup = nullptr;
};

class Lobby_Deck_Training : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_Training)
public:
  static constexpr const char* kPageFolder = "Item/Deck/Training/Item_Lobby_Deck_";

  engine::Object* rtfLoadPanel = nullptr;
  std::map<EContentType, Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("rtfLoadPanel", &Lobby_Deck_Training::rtfLoadPanel);
    f.Field("Tab", &Lobby_Deck_Training::Tab);
  }

  /// Arguments: [EContentType] (the starting tab; the bunker upgrade when absent).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// A tab press.
  void OnClick_Tab(EContentType state);
  /// Shows a tab's page: nothing when the tab is locked (its message shown) or already shown.
  void StateChange(EContentType state);
  void SetMenuUI(EContentType state);
  void Close(int result) override;
  EContentType GetState() const { return State; }
  Item_Lobby_Deck_TrainingBase* GetPage(EContentType content) const;

private:
  std::map<EContentType, Item_Lobby_Deck_TrainingBase*> MenuItems;
  EContentType State = EContentType::None;
};
