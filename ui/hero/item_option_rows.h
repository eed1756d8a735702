#pragma once
// Small rows of the skin, skin-skill and equipment screens: a before/after text pair, a skin
// skill's icon and its list row, one star level of the effect odds box, and one equipment type
// of the upgrade screen with its level and an affordable-upgrade dot.
#include <functional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/table_enums_items.h"
#include "user/records/u_bunker.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_widgets.h"

class TItemOptionInfoData;
class TSkinInfoData;

/// A value before and after a change; the second text may carry a colour.
class Item_Before_AfterText : public ObjMng {
  BUNKER_COMPONENT(Item_Before_AfterText)
public:
  engine::ui::Text* _before = nullptr;
  engine::ui::Text* _after = nullptr;  ///< may be absent

  static void DescribeFields(auto& f) {
    f.Field("_before", &Item_Before_AfterText::_before);
    f.Field("_after", &Item_Before_AfterText::_after);
  }

  /// `afterColor` is a colour code without "#"; empty: the after text as it stands.
  void SetData(const std::string& before, const std::string& after, const std::string& afterColor = {});
  /// The after text's smallest automatic size and its wrapping.
  void SetAfterStyle(int minSize, bool wrap);
};

/// The same pair under the name the deck's upgrade templates place.
class Item_Deck_Upgrade_List : public Item_Before_AfterText {
  BUNKER_COMPONENT(Item_Deck_Upgrade_List)
public:
  static void DescribeFields(auto& f) { Item_Before_AfterText::DescribeFields(f); }
};

/// A skin skill's icon with its level and a mark while it is equipped.
class Item_SkinSkill_Icon : public ObjMng {
  BUNKER_COMPONENT(Item_SkinSkill_Icon)
public:
  engine::Object* Equip = nullptr;  ///< may be absent
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Lv = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Equip", &Item_SkinSkill_Icon::Equip);
    f.Field("Icon", &Item_SkinSkill_Icon::Icon);
    f.Field("Lv", &Item_SkinSkill_Icon::Lv);
    f.Method("OnClick", &Item_SkinSkill_Icon::OnClick);
  }

  /// Keeps the skill and the callback; the icon, and UI text 3003 with the level.
  void SetData(const TItemOptionInfoData& record, const std::string& icon, int lv,
               std::function<void(const TItemOptionInfoData&)> cb = {});
  void ActiveEquip(bool active);
  void OnClick();
  const TItemOptionInfoData* GetData() const { return _data; }

private:
  const TItemOptionInfoData* _data = nullptr;
  std::function<void(const TItemOptionInfoData&)> _cb;
};

/// One skin skill in a skin-skill list: icon, text and an equip or take-off button.
class Item_SkinSkill_List : public ObjMng {
  BUNKER_COMPONENT(Item_SkinSkill_List)
public:
  Item_SkinSkill_Icon* Icon = nullptr;
  engine::ui::Text* Desc = nullptr;
  Item_Content* Btn = nullptr;
  std::string _equipImage = "UI/Common/Btn_Blue";    ///< the button while it will equip
  std::string _unEquipImage = "UI/Common/Btn_Red";   ///< the button while it will take off

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_SkinSkill_List::Icon);
    f.Field("Desc", &Item_SkinSkill_List::Desc);
    f.Field("Btn", &Item_SkinSkill_List::Btn);
    f.Field("_equipImage", &Item_SkinSkill_List::_equipImage);
    f.Field("_unEquipImage", &Item_SkinSkill_List::_unEquipImage);
    f.Method("OnClick", &Item_SkinSkill_List::OnClick);
  }

  using ClickCB = std::function<void(const TItemOptionInfoData&, Item_SkinSkill_List&)>;
  /// The skill of `skin` at `lv`: its icon, and its text at that level.
  void SetData(const TSkinInfoData& skin, const TItemOptionInfoData& record, const std::string& icon, int lv,
               ClickCB cb = {});
  /// True: the button will equip (UI text 28); false: it will take off (UI text 29).
  void SetBtnState(bool isEquip);
  void SetCurrentEquip(bool isEquip);
  void OnClick();
  const TItemOptionInfoData* GetData() const { return _data; }

private:
  const TItemOptionInfoData* _data = nullptr;
  ClickCB _cb;
};

/// One star level of the equipment effect odds box.
class Item_Deck_EffectStar_Prob : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_EffectStar_Prob)
public:
  Item_Star* _star = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("_star", &Item_Deck_EffectStar_Prob::_star);
    f.Method("OnClick", &Item_Deck_EffectStar_Prob::OnClick);
  }

  /// max(star, 1) stars with the first `star` lit.
  void SetData(int star, std::function<void(int)> cb = {});
  void OnClick();
  int GetStar() const { return _starCnt; }

private:
  int _starCnt = 0;
  std::function<void(int)> _cb;
};

/// One equipment piece of the ascend and option screens: the piece a deck wears in a position,
/// its name and its chip sockets, selectable.
class Item_Deck_Option_BaseItem : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_Option_BaseItem)
public:
  Item_Info_Equip_Inven* Item = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::Object* Select = nullptr;  ///< may be absent
  engine::Object* Dot = nullptr;
  std::vector<Item_Bunker_EquipSlot_Chip*> Chips;

  static void DescribeFields(auto& f) {
    f.Field("Item", &Item_Deck_Option_BaseItem::Item);
    f.Field("Name", &Item_Deck_Option_BaseItem::Name);
    f.Field("Select", &Item_Deck_Option_BaseItem::Select);
    f.Field("Dot", &Item_Deck_Option_BaseItem::Dot);
    f.Field("Chips", &Item_Deck_Option_BaseItem::Chips);
    f.Method("OnClick", &Item_Deck_Option_BaseItem::OnClick);
  }

  void SetData(UDeck& deck, const UEquip& equip, std::function<void()> cb = {});
  /// The piece (the position's base item when the deck sets none), without a count; its name;
  /// the sockets as the deck page shows them.
  void SetUI();
  void SelectActive(bool active);
  void OnClick();

private:
  UDeck* _deck = nullptr;
  UEquip _data;
  std::function<void()> _CB;
};

/// One equipment type of the upgrade screen: its item, level and a dot while the next level is
/// affordable.
class Item_Deck_Upgrade_BaseItem : public ObjMng {
  BUNKER_COMPONENT(Item_Deck_Upgrade_BaseItem)
public:
  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* LV = nullptr;
  engine::Object* Select = nullptr;  ///< may be absent
  engine::Object* Dot = nullptr;     ///< may be absent

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Deck_Upgrade_BaseItem::Icon);
    f.Field("Name", &Item_Deck_Upgrade_BaseItem::Name);
    f.Field("LV", &Item_Deck_Upgrade_BaseItem::LV);
    f.Field("Select", &Item_Deck_Upgrade_BaseItem::Select);
    f.Field("Dot", &Item_Deck_Upgrade_BaseItem::Dot);
    f.Method("OnClick", &Item_Deck_Upgrade_BaseItem::OnClick);
  }

  /// The item the deck in use sets for the type (the type's base item when none), then SetUI.
  void SetData(EEquipType type, std::function<void()> cb = {});
  /// UI text 3009 with the type's level; the dot below the top level when every price is held.
  void SetUI();
  void SelectActive(bool active);
  void OnClick();
  EEquipType GetEquip() const { return _equip; }

private:
  EEquipType _equip = EEquipType::None;
  std::function<void()> _CB;
};
