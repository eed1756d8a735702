#pragma once
// The upgrade popup's dismantle page: the spare equipment pieces (unlocked, a copy left after the
// presets), filtered by grade and tier, ticked one by one or all at once, with the shards and
// stones the ticked pieces yield; the ticked pieces go to the server to be broken down.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/deck/lobby_deck_upgrade.h"
#include "ui/items/item_info.h"
#include "ui/scroll_view_item_controller.h"

struct UDeck;
class UItem;

/// One piece of the dismantle list: frame, icon, tier, count and a tick.
class Item_Info_Equip_Dismantle : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Equip_Dismantle)
public:
  static constexpr int kUiTier = 90000;
  static constexpr int kUiTierFull = 90001;

  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::ui::Text* Grade = nullptr;
  engine::ui::Toggle* Toggle = nullptr;
  engine::Object* Check = nullptr;
  engine::Object* Star = nullptr;  ///< may be absent

  static void DescribeFields(auto& f) {
    f.Field("BG", &Item_Info_Equip_Dismantle::BG);
    f.Field("Icon", &Item_Info_Equip_Dismantle::Icon);
    f.Field("Cnt", &Item_Info_Equip_Dismantle::Cnt);
    f.Field("Grade", &Item_Info_Equip_Dismantle::Grade);
    f.Field("Toggle", &Item_Info_Equip_Dismantle::Toggle);
    f.Field("Check", &Item_Info_Equip_Dismantle::Check);
    f.Field("Star", &Item_Info_Equip_Dismantle::Star);
  }

  using SelectCB = std::function<void(bool, const UItem&)>;
  void SetData(const UItem& item, bool showCnt, bool fullGradeStr, SelectCB cb = {});
  void SetUI(const UItem& item, bool showCnt, bool fullGradeStr);
  /// Sets the tick without telling the page.
  void SetToggle(bool on);
  void SetStar(bool on);
  const UItem* GetCurrentItem() const { return Item; }

private:
  const UItem* Item = nullptr;
  int _valueListener = 0;
};

class Item_Lobby_Deck_Equip_Dismantle : public Item_Lobby_Deck_UpgradeBase {
  BUNKER_COMPONENT(Item_Lobby_Deck_Equip_Dismantle)
public:
  static constexpr int kUiSelected = 2108;
  static constexpr int kUiTickColor = 9;
  static constexpr int FILTER_ALL = -1;
  using Key = std::pair<int32_t, int64_t>;

  Item_Info_Icon* ScrapIcon = nullptr;
  Item_Info_Icon* BreakIcon = nullptr;
  engine::ui::Text* ScrapText = nullptr;
  engine::ui::Text* BreakText = nullptr;
  engine::ui::Text* SelectText = nullptr;
  engine::Object* NoEquipText = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/Deck/Upgrade/Item_Info_Equip_Dismantle";

  static void DescribeFields(auto& f) {
    f.Field("ScrapIcon", &Item_Lobby_Deck_Equip_Dismantle::ScrapIcon);
    f.Field("BreakIcon", &Item_Lobby_Deck_Equip_Dismantle::BreakIcon);
    f.Field("ScrapText", &Item_Lobby_Deck_Equip_Dismantle::ScrapText);
    f.Field("BreakText", &Item_Lobby_Deck_Equip_Dismantle::BreakText);
    f.Field("SelectText", &Item_Lobby_Deck_Equip_Dismantle::SelectText);
    f.Field("NoEquipText", &Item_Lobby_Deck_Equip_Dismantle::NoEquipText);
    f.Field("Scroll", &Item_Lobby_Deck_Equip_Dismantle::Scroll);
    f.Field("Prefab", &Item_Lobby_Deck_Equip_Dismantle::Prefab);
    f.Method("OnClick_FastSelect", &Item_Lobby_Deck_Equip_Dismantle::OnClick_FastSelect);
    f.Method("OnClick_Dismantle", &Item_Lobby_Deck_Equip_Dismantle::OnClick_Dismantle);
    f.Method("OnClick_Fillter", &Item_Lobby_Deck_Equip_Dismantle::OnClick_Fillter);
  }

  void SetData(Lobby_Deck_Upgrade* popup) override;
  void SetHudList() override;
  void ItemScrollSetData();
  /// Equipment, unlocked, a copy left after the presets, in the grade and tier filters.
  bool IsTabItem(const UItem& item) const;
  static bool IsTabItem(const UItem& item, int64_t freeCnt, const std::set<int>& grades, int tierRow);
  void SetUI();
  void ItemSelect(bool ticked, const UItem& item);
  void OnClick_FastSelect();
  void OnClick_Dismantle();
  void OnClick_Fillter();
  void ItemDescCB(const UItem& item);

  const std::vector<UItem*>& Items() const { return _itemList; }
  const std::set<Key>& Selected() const { return _selectKey; }
  int64_t Reward(int32_t item) const;
  static Key GetKey(const UItem& item);

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  void AddYield(const UItem& item, int sign);

  std::vector<UItem*> _itemList;
  std::set<Key> _selectKey;
  std::set<int> _gradeFillter{FILTER_ALL};
  int _tierFillter = FILTER_ALL;
  std::map<int32_t, int64_t> _currentRewards;
  bool _listBound = false;
  bool _sending = false;
};
