#pragma once
// The small icon items every reward list and inventory shows: a grade frame, the item's icon, a
// count and a few marks. Item_Info_Icon is the bare icon of buttons, price tags, odds rows and
// detail boxes; Item_Info_Item, Item_Info_Chip and Item_Info_Equip_Inven are the three looks of a
// listed item; Item_Info_Reward holds a reward row and makes, keeps and shows the right look for
// the reward's item kind.
#include <functional>
#include <map>
#include <string>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "tables/table_enums_items.h"

class TItemInfoData;
class UItem;

namespace ItemLook {
/// The item record of `idx`, or nothing.
const TItemInfoData* Record(int idx);
/// The reward to show: its change when `mode` is Change and it has one, else the reward.
const RewardInfo& Shown(const RewardInfo& reward, EViewChangeMode mode);
/// The reward's icon image: the item's icon, or the shop offer's for a shop reward.
std::string RewardIcon(const RewardInfo& reward);
/// The reward's background: the grade frame of an item, the plain frame otherwise.
std::string RewardBG(const RewardInfo& reward);
/// "∞" for a timed item the player holds whose count is exactly 36500 (a permanent one); else
/// `plain`.
std::string CountText(int itemIdx, int64_t count, const std::string& plain);
/// Shows or hides an object when there is one and its state differs.
void Show(engine::Object* object, bool active);
void Show(engine::ui::Graphic* graphic, bool active);
}  // namespace ItemLook

/// An icon for a reward, an item of the player or a hero, with a badge.
class Item_Info_Icon : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Icon)
public:
  engine::Object* Alram = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Alram", &Item_Info_Icon::Alram);
    f.Field("BG", &Item_Info_Icon::BG);
    f.Field("Icon", &Item_Info_Icon::Icon);
    f.Method("OnClick", &Item_Info_Icon::OnClick);
  }

  /// A reward: its item's frame and icon, no badge; a touch reports the reward.
  void SetData(const RewardInfo& reward, std::function<void(const RewardInfo&)> cb = {});
  /// An item of the player: its frame and icon, its badge.
  void SetData(const UItem& item, std::function<void(const UItem&)> cb = {});
  void ActiveAlram(bool active);
  void OnClick();

private:
  std::function<void()> ClickCB;
};

/// Any item that is neither a chip nor equipment, with its count ("∞" for a permanent timed one).
class Item_Info_Item : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Item)
public:
  engine::Object* Select = nullptr;
  engine::Object* Alram = nullptr;
  engine::Object* Disable = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Cnt = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Select", &Item_Info_Item::Select);
    f.Field("Alram", &Item_Info_Item::Alram);
    f.Field("Disable", &Item_Info_Item::Disable);
    f.Field("BG", &Item_Info_Item::BG);
    f.Field("Icon", &Item_Info_Item::Icon);
    f.Field("Cnt", &Item_Info_Item::Cnt);
    f.Method("OnClick", &Item_Info_Item::OnClick);
  }

  /// An item the player holds, with its count.
  void SetData(const UItem& item, bool select, std::function<void(const TItemInfoData*)> cb = {});
  /// A reward (its change instead with mode Change), with the reward's count.
  void SetData(const RewardInfo& reward, bool badge, bool select, std::function<void(const TItemInfoData*)> cb = {},
               EViewChangeMode mode = EViewChangeMode::None);
  void SetUI(bool select, bool badge, int64_t count);
  void ActiveAlram(bool active) { ItemLook::Show(Alram, active); }
  void SetSelect(bool active) { ItemLook::Show(Select, active); }
  void SetDisable(bool active) { ItemLook::Show(Disable, active); }
  void OnClick();
  const TItemInfoData* ItemData = nullptr;

private:
  std::function<void(const TItemInfoData*)> ClickCB;
};

/// A chip, with the slot it fits and a mark for the deck preset that uses it.
class Item_Info_Chip : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Chip)
public:
  engine::Object* Select = nullptr;
  engine::Object* Alram = nullptr;
  engine::Object* Disable = nullptr;
  engine::Object* Lock = nullptr;
  engine::Object* New = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::ui::Image* EquipPosBG = nullptr;
  engine::ui::Image* EquipPosIcon = nullptr;
  engine::ui::Image* Preset = nullptr;
  engine::ui::Text* PresetText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Select", &Item_Info_Chip::Select);
    f.Field("Alram", &Item_Info_Chip::Alram);
    f.Field("Disable", &Item_Info_Chip::Disable);
    f.Field("Lock", &Item_Info_Chip::Lock);
    f.Field("New", &Item_Info_Chip::New);
    f.Field("BG", &Item_Info_Chip::BG);
    f.Field("Icon", &Item_Info_Chip::Icon);
    f.Field("Cnt", &Item_Info_Chip::Cnt);
    f.Field("EquipPosBG", &Item_Info_Chip::EquipPosBG);
    f.Field("EquipPosIcon", &Item_Info_Chip::EquipPosIcon);
    f.Field("Preset", &Item_Info_Chip::Preset);
    f.Field("PresetText", &Item_Info_Chip::PresetText);
    f.Method("OnClick", &Item_Info_Chip::OnClick);
  }

  /// A chip the player holds: its count and, when another deck preset than the active one uses
  /// it, that preset's number (shown by SetPreset).
  void SetData(const UItem& item, bool select, std::function<void(const TItemInfoData*)> cb = {});
  /// A reward (its change instead with mode Change), with the reward's count.
  void SetData(const RewardInfo& reward, bool select, std::function<void(const TItemInfoData*)> cb = {},
               EViewChangeMode mode = EViewChangeMode::None);
  /// Shows the preset mark when another preset than the active one uses the chip.
  void SetPreset(bool active);
  void ActiveNew(bool active) { ItemLook::Show(New, active); }
  void ActiveAlram(bool active) { ItemLook::Show(Alram, active); }
  void SetSelect(bool active) { ItemLook::Show(Select, active); }
  void SetDisable(bool active) { ItemLook::Show(Disable, active); }
  void SetLock(bool active) { ItemLook::Show(Lock, active); }
  void OnClick();
  int PresetIdx() const { return _isPresetIdx; }
  const TItemInfoData* ItemData = nullptr;

private:
  void SetLook(const TItemInfoData& data, int64_t count);
  std::function<void(const TItemInfoData*)> ClickCB;
  int _isPresetIdx = -1;
};

/// An equipment piece in a list, with its tier and count.
class Item_Info_Equip_Inven : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Equip_Inven)
public:
  engine::Object* Alram = nullptr;
  engine::Object* Lock = nullptr;
  engine::Object* New = nullptr;
  engine::Object* BottomPanel = nullptr;
  engine::Object* Star = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::ui::Text* Grade = nullptr;
  engine::ui::Image* Preset = nullptr;
  engine::ui::Text* PresetText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Alram", &Item_Info_Equip_Inven::Alram);
    f.Field("Lock", &Item_Info_Equip_Inven::Lock);
    f.Field("New", &Item_Info_Equip_Inven::New);
    f.Field("BottomPanel", &Item_Info_Equip_Inven::BottomPanel);
    f.Field("Star", &Item_Info_Equip_Inven::Star);
    f.Field("BG", &Item_Info_Equip_Inven::BG);
    f.Field("Icon", &Item_Info_Equip_Inven::Icon);
    f.Field("Cnt", &Item_Info_Equip_Inven::Cnt);
    f.Field("Grade", &Item_Info_Equip_Inven::Grade);
    f.Field("Preset", &Item_Info_Equip_Inven::Preset);
    f.Field("PresetText", &Item_Info_Equip_Inven::PresetText);
    f.Method("OnClick", &Item_Info_Equip_Inven::OnClick);
  }

  /// A reward (its change instead with mode Change), with the reward's count.
  void SetData(const RewardInfo& reward, bool fullGrade, std::function<void(const TItemInfoData*)> cb = {},
               EViewChangeMode mode = EViewChangeMode::None);
  /// An item record, with the count the player holds.
  void SetData(const TItemInfoData& record, bool fullGrade);
  void SetUI(const TItemInfoData& record, int64_t count, bool fullGrade);
  void ActiveNew(bool active) { ItemLook::Show(New, active); }
  void ActiveAlram(bool active) { ItemLook::Show(Alram, active); }
  void ActivePanel(bool active) { ItemLook::Show(BottomPanel, active); }
  void ActiveLock(bool active) { ItemLook::Show(Lock, active); }
  void ActiveCnt(bool active) { ItemLook::Show(Cnt, active); }
  void ActiveStar(bool active) { ItemLook::Show(Star, active); }
  void OnClick();
  const TItemInfoData* ItemData = nullptr;

private:
  std::function<void(const TItemInfoData*)> ClickCB;
};

/// The holder of one reward row: makes the look of a kind once ("Item/Item/Item_Info_Chip",
/// "..._Equip_Inven", "..._Item") and keeps it, so pooled rows switch looks without loading.
class Item_Info_Reward : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Reward)
public:
  enum class AnimEnum : int32_t { Enable = 0 };

  /// Shows the look of `type`, making it the first time.
  void SetData(EItemType type);
  /// The component of the look shown for `type`, or nothing.
  template <typename T>
  T* GetIcon(EItemType type) {
    engine::Object* look = Look(type);
    return look != nullptr ? look->GetComponent<T>() : nullptr;
  }
  /// Fills the right look with a reward, not selected: a touch reports the shown reward.
  void SetReward(const RewardInfo& reward, EViewChangeMode mode, std::function<void(const RewardInfo&)> cb);
  EItemType CurrentType() const { return _currentType; }
  /// How many looks were made.
  std::size_t LookCount() const { return _iconDictionary.size(); }

private:
  engine::Object* Look(EItemType type) const;
  static int LookKind(EItemType type);
  std::map<int, engine::Ref<engine::Object>> _iconDictionary;  // by look: chip, equipment, item
  EItemType _currentType = EItemType::END;
};
