#pragma once
// The upgrade popup's option page: the extra option lines of the piece a position wears, each
// lockable; a refine pays shards (more per locked line) and the server rolls the unlocked lines.
// The result shows old against new until the check button plays the gauges and goes back.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "tables/reward_info.h"
#include "ui/deck/lobby_deck_upgrade.h"
#include "ui/hero/item_deck_equip_option_list.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_price.h"
#include "ui/scroll_view_item_controller.h"

struct UDeck;
class UItem_Equip;
class TItemInfoData;
class TEquipTierData;

class Item_Lobby_Deck_Equip_Option : public Item_Lobby_Deck_UpgradeBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Equip_Option)
public:
  static constexpr int kMsgDescTitle = 22;
  static constexpr int kMsgDescText = 23;

  Item_Deck_Option_BaseItem* SelectItem = nullptr;
  Item_Price* ScrapPrice = nullptr;
  Item_Content* RefineBtn = nullptr;
  Item_Content* CheckBtn = nullptr;
  engine::Object* OptionProbBtn = nullptr;
  engine::Object* EffectObj = nullptr;
  Item_Price* CashPrice = nullptr;
  std::vector<Item_Deck_Option_BaseItem*> Equip;  ///< entry i: position i + 1
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/Deck/Item_Deck_Equip_Option_List";
  float _gaugeAnimTime = 0.15F;

  static void DescribeFields(auto& f) {
    f.Field("SelectItem", &Item_Lobby_Deck_Equip_Option::SelectItem);
    f.Field("ScrapPrice", &Item_Lobby_Deck_Equip_Option::ScrapPrice);
    f.Field("RefineBtn", &Item_Lobby_Deck_Equip_Option::RefineBtn);
    f.Field("CheckBtn", &Item_Lobby_Deck_Equip_Option::CheckBtn);
    f.Field("OptionProbBtn", &Item_Lobby_Deck_Equip_Option::OptionProbBtn);
    f.Field("EffectObj", &Item_Lobby_Deck_Equip_Option::EffectObj);
    f.Field("CashPrice", &Item_Lobby_Deck_Equip_Option::CashPrice);
    f.Field("Equip", &Item_Lobby_Deck_Equip_Option::Equip);
    f.Field("Scroll", &Item_Lobby_Deck_Equip_Option::Scroll);
    f.Field("Prefab", &Item_Lobby_Deck_Equip_Option::Prefab);
    f.Field("_gaugeAnimTime", &Item_Lobby_Deck_Equip_Option::_gaugeAnimTime);
    f.Method("OnClick_Refine", &Item_Lobby_Deck_Equip_Option::OnClick_Refine);
    f.Method("OnClick_Check", &Item_Lobby_Deck_Equip_Option::OnClick_Check);
    f.Method("OnClick_Prob", &Item_Lobby_Deck_Equip_Option::OnClick_Prob);
    f.Method("OnClick_EffectProb", &Item_Lobby_Deck_Equip_Option::OnClick_EffectProb);
    f.Method("OnClick_Desc", &Item_Lobby_Deck_Equip_Option::OnClick_Desc);
  }

  void SetData(Lobby_Deck_Upgrade* popup) override;
  void SetHudList() override;
  void OnClick_EquipItem(EEquipType type) override;
  void SetUI();
  void ChangeSetUI();
  void OptionListCB(Item_Deck_Equip_Option_List& row, int line);
  void OnClick_Refine();
  void OnClick_Check();
  void OnClick_Prob();
  void OnClick_EffectProb();
  void OnClick_Desc();

  /// Shards of one refine: the tier's price plus its per-lock price for each locked line.
  static int64_t RefinePrice(const TEquipTierData& tier, std::size_t locks);
  /// Whether a refine can change anything: some line is unlocked or below its maximum (none
  /// when the piece has no lines).
  static bool CanChange(const ToolData& td, const UItem_Equip& item, const std::set<int>& locks);

  const std::set<int>& Locks() const { return _lockIdx; }
  const PriceInfo& Price() const { return _priceInfo; }
  bool CanDefine() const { return _canDefine; }
  bool IsChangeState() const { return _canCheck; }
  bool IsAnim() const { return _isAnim; }
  const UItem_Equip* Piece() const { return _item; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void ShowPrice();
  const TItemInfoData* PieceRecord() const;
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  engine::Routine ScrollSet();
  engine::Routine GaugeAnimRoutine();
  std::vector<Item_Deck_Equip_Option_List*> ShownRows() const;

  std::map<EEquipType, Item_Deck_Option_BaseItem*> _equipDictionary;
  UDeck* _deck = nullptr;
  /// The piece is found again by its key on each redraw: a reload of the items replaces the records.
  const UItem_Equip* FindPiece();
  std::pair<int32_t, int64_t> _itemKey{0, 0};
  const UItem_Equip* _item = nullptr;
  std::set<int> _lockIdx;
  PriceInfo _priceInfo;
  bool _canDefine = false;
  bool _canCheck = false;
  bool _isAnim = false;
  bool _sending = false;
  bool _listBound = false;
  engine::RoutineId _animRoutine = 0;
  engine::RoutineId _scrollSetRoutine = 0;
};
