#pragma once
// The upgrade popup's level page (raise one position a level, or every position as far as the
// materials go; the power change shown after, the first short material's detail box after a
// refusal for lacking materials) and its ascend page (the piece of a position and whether it
// qualifies: Legend or above, tier 6 or above).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/text.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/deck/lobby_deck_upgrade.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_price.h"

struct UDeck;
class TItemInfoData;

class Item_Lobby_Deck_Equip_Upgrade : public Item_Lobby_Deck_UpgradeBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Equip_Upgrade)
public:
  static constexpr int kUiLevel = 3009;
  static constexpr int kUiPower = 100058;

  Item_Deck_Upgrade_BaseItem* SelectItem = nullptr;
  std::vector<Item_Before_AfterText*> UpgradeInfo;  ///< row 0: level, row 1: power
  std::vector<Item_Price*> PriceInfo;               ///< one per material
  std::map<EEquipType, Item_Deck_Upgrade_BaseItem*> Equip;

  static void DescribeFields(auto& f) {
    f.Field("SelectItem", &Item_Lobby_Deck_Equip_Upgrade::SelectItem);
    f.Field("UpgradeInfo", &Item_Lobby_Deck_Equip_Upgrade::UpgradeInfo);
    f.Field("PriceInfo", &Item_Lobby_Deck_Equip_Upgrade::PriceInfo);
    f.Field("Equip", &Item_Lobby_Deck_Equip_Upgrade::Equip);
    f.Method("OnClick_Upgrade", &Item_Lobby_Deck_Equip_Upgrade::OnClick_Upgrade);
    f.Method("OnClick_AllUpgrade", &Item_Lobby_Deck_Equip_Upgrade::OnClick_AllUpgrade);
  }

  void SetData(Lobby_Deck_Upgrade* popup) override;
  void SetHudList() override;
  void OnClick_EquipItem(EEquipType type) override;
  void SetUI();
  void OnClick_Upgrade();
  void OnClick_AllUpgrade();
  void ActionEndCB(int result);
  int64_t BeforePower() const { return _beforePower; }

private:
  int64_t DeckPower() const;
  int64_t _beforePower = 0;
};

class Item_Lobby_Deck_Equip_Ascend : public Item_Lobby_Deck_UpgradeBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Equip_Ascend)
public:
  static constexpr int kMsgDescTitle = 24;
  static constexpr int kMsgDescText = 25;

  engine::ui::Text* SelectTitle = nullptr;
  Item_Bunker_EquipSlot* SelectItem = nullptr;
  Item_Content* AscendBtn = nullptr;
  std::vector<Item_Deck_Option_BaseItem*> Equip;  ///< entry i: position i + 1

  static void DescribeFields(auto& f) {
    f.Field("SelectTitle", &Item_Lobby_Deck_Equip_Ascend::SelectTitle);
    f.Field("SelectItem", &Item_Lobby_Deck_Equip_Ascend::SelectItem);
    f.Field("AscendBtn", &Item_Lobby_Deck_Equip_Ascend::AscendBtn);
    f.Field("Equip", &Item_Lobby_Deck_Equip_Ascend::Equip);
    f.Method("OnClick_Desc", &Item_Lobby_Deck_Equip_Ascend::OnClick_Desc);
    f.Method("OnClick_Ascend", &Item_Lobby_Deck_Equip_Ascend::OnClick_Ascend);
  }

  void SetData(Lobby_Deck_Upgrade* popup) override;
  void OnClick_EquipItem(EEquipType type) override;
  void SetUI();
  void OnClick_Desc();
  /// Ascension is not offered yet: the button only shows whether the piece qualifies.
  void OnClick_Ascend() {}
  /// Legend or above, tier 6 or above.
  static bool CanAscend(const TItemInfoData& record);

private:
  std::map<EEquipType, Item_Deck_Option_BaseItem*> _equipDictionary;
  UDeck* _deck = nullptr;
};
