#pragma once
// The picked-card overview: the cards received so far in this battle, grouped by the hero (or
// the bunker) they belong to. A row of hero slots selects whose cards are listed; a card
// received three times is listed three times; cards that bring a new hero are never listed.
// Built once when opened (the battle stands still meanwhile).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/battle/battle_screen_host.h"
#include "ui/battle/levelup_cards.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class StatMng_Player;

class Battle_SelectCard : public PopupBase {
  BUNKER_COMPONENT(Battle_SelectCard)
public:
  std::vector<Item_LevelUpCard_Mini*> Units;
  ScrollRect_ViewItemController* Scroll = nullptr;  ///< the received cards, one view per visible entry
  std::string ItemTemplate = "Item/Battle/Item_Battle_CardList";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Units", &Battle_SelectCard::Units);
    f.Field("Scroll", &Battle_SelectCard::Scroll);
    f.Field("ItemTemplate", &Battle_SelectCard::ItemTemplate);
    f.Method("OnClick", &Battle_SelectCard::OnClick);
    f.Method("OnClick_Close", &Battle_SelectCard::OnClick_Close);
  }

  /// Arguments: [battle host, StatMng_Player*].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// A hero slot: lists that unit's cards.
  void OnClick(int slot);
  void OnClick_Close() { Close(0); }
  void SetScroll(int unit);
  /// Binds a list view to entry `index` of the listed cards (below 0: hidden).
  engine::Object* Scroll_ItemChange(ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view, int index);
  void OnClick_Card(const TCardInfoData* card);

  /// The card indices listed, one per time received.
  const std::vector<int>& ListedCards() const { return _selectUnitCards; }
  int SelectedUnit() const { return m_Selected; }

private:
  std::shared_ptr<BattleScreenHost> _mng;
  StatMng_Player* _stat = nullptr;
  std::vector<int> _units;
  std::map<int, std::vector<std::pair<int, int>>> _unitCards;  ///< unit -> (card, times) in card order
  std::vector<int> _selectUnitCards;
  int m_Selected = -1;
};
