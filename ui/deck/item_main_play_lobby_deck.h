#pragma once
// The lobby's deck page: the bunker over the lobby background, its six equipment positions with
// their chip sockets, the current deck's power, the preset buttons (the open presets and one
// locked one to buy), the inventory in three tabs (chips, equipment, other items) with its
// equipment and hero filters, and the buttons to the upgrade, training, dismantle, chip-stat,
// filter and chip-mix screens. Equipping flies the item's icon from the list into its slot in
// 0.6 s while the later list views close the gap. Entering the page shows the chip tab with both
// filters cleared and takes the power as shown; only a change made on the page (an equip, a
// detail change, a preset) announces the new power.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/scroll_view_item_controller.h"

class Item_Bunker_EquipSlot;
class Item_Content;
class Item_Info_Chip;
class Item_Info_Equip_Inven;
class TItemInfoData;
class UItem;
struct UDeck;

class Item_MAIN_Play_Lobby_Deck : public Item_MAIN_Play_Lobby {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby_Deck)
public:
  /// Seconds of every tween of the equip flight.
  static constexpr float kEquipAnimSeconds = 0.6F;
  /// Start scale of an icon that leaves from the list (1.35 squared) and from the page.
  static constexpr float kEquipAnimListScale = 1.8225F;
  static constexpr float kEquipAnimPageScale = 1.35F;
  /// End scale and opacity of the flying icon.
  static constexpr float kEquipAnimEnd = 0.2F;

  // --- layout references ----------------------------------------------------------------------
  engine::ui::Image* MapBG = nullptr;
  engine::ui::Image* MapBunker = nullptr;
  engine::ui::Image* MapCannon = nullptr;
  engine::ui::Text* TotalPower = nullptr;
  std::map<EEquipType, Item_Bunker_EquipSlot*> Equip;     ///< the six positions
  std::map<EContentType, Item_Content*> ContentBtn;        ///< lock and badge only
  std::map<EContentType, Item_Content*> Tab;               ///< the three inventory tabs
  std::map<EContentType, std::string> Prefab{{EContentType::MyItem_Chip, "Item/Item/Item_Info_Chip"},
                                             {EContentType::MyItem_Equip, "Item/Item/Item_Info_Equip_Inven"},
                                             {EContentType::MyItem_Etc, "Item/Item/Item_Info_Item"}};
  ScrollRect_ViewItemController* Scroll = nullptr;         ///< the inventory list
  std::map<EContentType, Item_Content*> Etc;               ///< the buttons under the list
  ScrollRect_ViewItemController* PresetScroll = nullptr;   ///< the preset buttons
  std::string PresetPrefab = "Item/Deck/Item_Deck_Preset";  ///< one preset button (an Item_Content)
  engine::Object* AnimLayer = nullptr;                     ///< where flying icons are made (the page when unset)

  static void DescribeFields(auto& f) {
    Item_MAIN_Play_Lobby::DescribeFields(f);
    f.Field("MapBG", &Item_MAIN_Play_Lobby_Deck::MapBG);
    f.Field("MapBunker", &Item_MAIN_Play_Lobby_Deck::MapBunker);
    f.Field("MapCannon", &Item_MAIN_Play_Lobby_Deck::MapCannon);
    f.Field("TotalPower", &Item_MAIN_Play_Lobby_Deck::TotalPower);
    f.Field("Equip", &Item_MAIN_Play_Lobby_Deck::Equip);
    f.Field("ContentBtn", &Item_MAIN_Play_Lobby_Deck::ContentBtn);
    f.Field("Tab", &Item_MAIN_Play_Lobby_Deck::Tab);
    f.Field("Prefab", &Item_MAIN_Play_Lobby_Deck::Prefab);
    f.Field("Scroll", &Item_MAIN_Play_Lobby_Deck::Scroll);
    f.Field("Etc", &Item_MAIN_Play_Lobby_Deck::Etc);
    f.Field("PresetScroll", &Item_MAIN_Play_Lobby_Deck::PresetScroll);
    f.Field("PresetPrefab", &Item_MAIN_Play_Lobby_Deck::PresetPrefab);
    f.Field("AnimLayer", &Item_MAIN_Play_Lobby_Deck::AnimLayer);
    f.Method("OnClick_Tab_Chip", &Item_MAIN_Play_Lobby_Deck::OnClick_Tab_Chip);
    f.Method("OnClick_Tab_Equip", &Item_MAIN_Play_Lobby_Deck::OnClick_Tab_Equip);
    f.Method("OnClick_Tab_Etc", &Item_MAIN_Play_Lobby_Deck::OnClick_Tab_Etc);
    f.Method("OnClick_Equip_Shield", &Item_MAIN_Play_Lobby_Deck::OnClick_Equip_Shield);
    f.Method("OnClick_Equip_Radar", &Item_MAIN_Play_Lobby_Deck::OnClick_Equip_Radar);
    f.Method("OnClick_Equip_Mount", &Item_MAIN_Play_Lobby_Deck::OnClick_Equip_Mount);
    f.Method("OnClick_Equip_Weapon", &Item_MAIN_Play_Lobby_Deck::OnClick_Equip_Weapon);
    f.Method("OnClick_Equip_Core", &Item_MAIN_Play_Lobby_Deck::OnClick_Equip_Core);
    f.Method("OnClick_Equip_Booster", &Item_MAIN_Play_Lobby_Deck::OnClick_Equip_Booster);
    f.Method("OnClick_Upgrade", &Item_MAIN_Play_Lobby_Deck::OnClick_Upgrade);
    f.Method("OnClick_Traning", &Item_MAIN_Play_Lobby_Deck::OnClick_Traning);
    f.Method("OnClick_EquipChipInfos", &Item_MAIN_Play_Lobby_Deck::OnClick_EquipChipInfos);
    f.Method("OnClick_Sort", &Item_MAIN_Play_Lobby_Deck::OnClick_Sort);
    f.Method("OnClick_Mix", &Item_MAIN_Play_Lobby_Deck::OnClick_Mix);
    f.Method("OnClick_Dismantle", &Item_MAIN_Play_Lobby_Deck::OnClick_Dismantle);
  }

  // --- the page ---------------------------------------------------------------------------------
  /// Enters the page: chip tab, filters {-1}, the power taken as shown; a start content opens
  /// the upgrade, training or dismantle screen at once.
  void SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) override;
  void SetHudList() override;
  /// Bunker, positions, power, inventory and presets.
  void SetUI() override;
  void SetBunkerImg();
  /// Power (announced when it changed) and positions; with `updateTab` the inventory tab too.
  void SetDeck(bool updateTab);
  /// An upgrade, training or dismantle screen closed: the power is taken without a box.
  void SetUpgradeUIClose();

  // --- buttons ----------------------------------------------------------------------------------
  void OnClick_Equip(EContentType content);
  void OnClick_Preset(int index);
  void OnClick_Upgrade();
  void OnClick_Traning();
  void OnClick_EquipChipInfos();
  void OnClick_Sort();
  void OnClick_Mix();
  void OnClick_Dismantle();
  void OnClick_ItemListChange(EContentType content);
  void OnClick_Tab_Chip() { OnClick_ItemListChange(EContentType::MyItem_Chip); }
  void OnClick_Tab_Equip() { OnClick_ItemListChange(EContentType::MyItem_Equip); }
  void OnClick_Tab_Etc() { OnClick_ItemListChange(EContentType::MyItem_Etc); }
  void OnClick_Equip_Shield() { OnClick_Equip(EContentType::Equip_Shield); }
  void OnClick_Equip_Radar() { OnClick_Equip(EContentType::Equip_Radar); }
  void OnClick_Equip_Mount() { OnClick_Equip(EContentType::Equip_Mount); }
  void OnClick_Equip_Weapon() { OnClick_Equip(EContentType::Equip_Weapon); }
  void OnClick_Equip_Core() { OnClick_Equip(EContentType::Equip_Core); }
  void OnClick_Equip_Booster() { OnClick_Equip(EContentType::Equip_Booster); }

  // --- the inventory ----------------------------------------------------------------------------
  /// Switches to a tab of the deck (the current one for null).
  void SetItemList(EContentType content, UDeck* deck = nullptr);
  /// The buttons under the list, then the list rebuilt from its start.
  void SetMyItemList(UDeck& deck);
  /// Recomputes the tab's items and hands them to the list.
  void ItemScrollSetData();
  /// Whether an item belongs in the list: held outside the deck, of the tab, through the filters.
  bool IsTabItem(const UItem& item, const UDeck& deck) const;
  /// The same rule for any tab and filters.
  static bool IsTabItem(const ToolData& td, const UItem& item, const UDeck& deck, EContentType tab,
                        const std::set<int>& equipFilter, const std::set<int>& unitFilter);
  const std::vector<UItem*>& GetTabItems() const { return TabItems; }
  /// The inventory tab of an item: the one its record names, else the tab of its kind
  /// (chips, equipment, materials; None for currencies and other kinds).
  static EContentType InventoryTab(const TItemInfoData& record);
  /// Refreshes the list's views where they are.
  void ScrollRefresh();
  /// Opens the chip-equip screen for a chip, from the list or from the page.
  void ShowChipEquip(const UItem& chip, bool fromList);
  /// The chip-equip screen paged to another chip: that chip's view is highlighted.
  void SelectChipChange(const UItem& chip);
  /// Starts the flight of an equipped chip into socket `socket` of its position.
  void ChipEquip(const UItem& chip, int socket, bool fromList);
  /// Starts the flight of an equipped piece into its position.
  void GearEquip(const UItem& equip);
  /// A flying icon left from an interrupted flight stops and hides.
  void EquipAnimInit();

  // --- state for the screens that call back and for tests ---------------------------------------
  EContentType GetSelectTab() const { return SelectTab; }
  int64_t GetShowPower() const { return ShowPower; }
  const std::set<int>& EquipFilter() const { return _equipFillter; }
  const std::set<int>& UnitFilter() const { return _unitFillter; }
  /// Replaces the filters (an empty set falls back to {-1}) and refills the list.
  void SetFilters(std::set<int> equipFilter, std::set<int> unitFilter);
  /// The flying icon (none before the first flight) and whether it flies.
  engine::Object* AnimIcon() const { return _animIcon.Get(); }
  bool IsEquipAnimating() const;
  Item_Info_Chip* SelectedChipView() const { return _currentSelectItem.Get(); }
  /// Item index of the chip last handed to the chip-equip screen (0: none).
  int32_t SelectedChipIdx() const { return _currentSelectChipIdx; }

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  engine::Object* Scroll_ItemChange_Preset(engine::Object* view, int offset);
  void Item_Select(const UItem& item);
  void ClearSelect();
  bool TutoLock(std::vector<std::any> args) const;
  bool IsLock(EContentType content, bool viewMsg) const;
  void OpenUpgrade(EContentType tab);
  engine::Object* MakeAnimIcon(EContentType tab);
  void ItemEquipAnim(const UItem& item, engine::Object* target, engine::Object* icon, bool fromList,
                     std::function<void()> callback);
  void OnCompleteEquipAnim(engine::Object* icon, const std::function<void()>& callback);
  /// The view showing list entry `index`, or none.
  engine::Object* ViewOf(int index) const;

  engine::Ref<Item_Info_Chip> _currentSelectItem;
  int32_t _currentSelectChipIdx = 0;
  engine::Ref<engine::Object> _animIcon;
  engine::Ref<engine::Object> _chipAnimIcon;
  engine::Ref<engine::Object> _equipAnimIcon;
  EContentType _startAnimTab = EContentType::None;
  int64_t ShowPower = 0;
  std::vector<UItem*> TabItems;
  EContentType SelectTab = EContentType::MyItem_Chip;
  std::set<int> _equipFillter{-1};
  std::set<int> _unitFillter{-1};
  std::map<const engine::Object*, int> m_ViewIndex;  // list entry each bound view shows
};
