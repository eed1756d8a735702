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
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"

class TItemInfoData;
class UItem;
class UUnit;
struct UDeck;
struct UEquip;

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

/// The binding members every information item shares: a grade frame, an icon, a count and the
/// marks laid over them. Each item declares the ones its layout sets (DescribeLook); the others
/// stay empty and their steps are skipped.
class Item_Info_Base : public ObjMng {
  BUNKER_COMPONENT(Item_Info_Base)
public:
  engine::Object* Select = nullptr;
  engine::Object* Alram = nullptr;
  engine::Object* Disable = nullptr;
  engine::Object* Lock = nullptr;
  engine::Object* New = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Cnt = nullptr;

  /// Declares the shared members; a layout sets the ones its item has.
  template <typename F>
  static void DescribeLook(F& f) {
    f.Field("Select", &Item_Info_Base::Select);
    f.Field("Alram", &Item_Info_Base::Alram);
    f.Field("Disable", &Item_Info_Base::Disable);
    f.Field("Lock", &Item_Info_Base::Lock);
    f.Field("New", &Item_Info_Base::New);
    f.Field("BG", &Item_Info_Base::BG);
    f.Field("Icon", &Item_Info_Base::Icon);
    f.Field("Cnt", &Item_Info_Base::Cnt);
  }
  static void DescribeFields(auto& f) { DescribeLook(f); }

  void ActiveAlram(bool active) { ItemLook::Show(Alram, active); }
  void ActiveNew(bool active) { ItemLook::Show(New, active); }
  void SetSelect(bool active) { ItemLook::Show(Select, active); }
  void SetDisable(bool active) { ItemLook::Show(Disable, active); }
  void SetLock(bool active) { ItemLook::Show(Lock, active); }

protected:
  /// The grade frame and the icon image (each when set and the path is not empty).
  void SetFrame(const std::string& bg, const std::string& icon);
  /// The count text, when there is one.
  void SetCntText(std::string text);
};

/// An icon for a reward, an item of the player or a hero, with a badge.
class Item_Info_Icon : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Icon)
public:
  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Method("OnClick", &Item_Info_Icon::OnClick);
  }

  /// A reward: its item's frame and icon, no badge; a touch reports the reward.
  void SetData(const RewardInfo& reward, std::function<void(const RewardInfo&)> cb = {});
  /// An item of the player: its frame and icon, its badge.
  void SetData(const UItem& item, std::function<void(const UItem&)> cb = {});
  /// A hero: its icon in the plain frame every hero has.
  void SetData(const UUnit& hero, std::function<void(const UUnit&)> cb = {});
  void OnClick();

private:
  std::function<void()> ClickCB;
};

/// Any item that is neither a chip nor equipment, with its count ("∞" for a permanent timed one).
class Item_Info_Item : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Item)
public:
  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Method("OnClick", &Item_Info_Item::OnClick);
  }

  /// An item the player holds, with its count.
  void SetData(const UItem& item, bool select, std::function<void(const TItemInfoData*)> cb = {});
  /// A reward (its change instead with mode Change), with the reward's count.
  void SetData(const RewardInfo& reward, bool badge, bool select, std::function<void(const TItemInfoData*)> cb = {},
               EViewChangeMode mode = EViewChangeMode::None);
  void SetUI(bool select, bool badge, int64_t count);
  void OnClick();
  const TItemInfoData* ItemData = nullptr;

private:
  std::function<void(const TItemInfoData*)> ClickCB;
};

/// A chip, with the slot it fits and a mark for the deck preset that uses it.
class Item_Info_Chip : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Chip)
public:
  engine::ui::Image* EquipPosBG = nullptr;
  engine::ui::Image* EquipPosIcon = nullptr;
  engine::ui::Image* Preset = nullptr;
  engine::ui::Text* PresetText = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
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
  void OnClick();
  int PresetIdx() const { return _isPresetIdx; }
  const TItemInfoData* ItemData = nullptr;

private:
  void SetLook(const TItemInfoData& data, int64_t count);
  std::function<void(const TItemInfoData*)> ClickCB;
  int _isPresetIdx = -1;
};

/// An equipment piece in a list, with its tier and count.
class Item_Info_Equip_Inven : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Equip_Inven)
public:
  engine::Object* BottomPanel = nullptr;
  engine::Object* Star = nullptr;
  engine::ui::Text* Grade = nullptr;
  engine::ui::Image* Preset = nullptr;
  engine::ui::Text* PresetText = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("BottomPanel", &Item_Info_Equip_Inven::BottomPanel);
    f.Field("Star", &Item_Info_Equip_Inven::Star);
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
  void ActivePanel(bool active) { ItemLook::Show(BottomPanel, active); }
  void ActiveLock(bool active) { ItemLook::Show(Lock, active); }
  void ActiveCnt(bool active) { ItemLook::Show(Cnt, active); }
  void ActiveStar(bool active) { ItemLook::Show(Star, active); }
  /// What a touch reports (nothing when empty).
  void SetClickCB(std::function<void(const TItemInfoData*)> cb) { ClickCB = std::move(cb); }
  void OnClick();
  const TItemInfoData* ItemData = nullptr;

private:
  std::function<void(const TItemInfoData*)> ClickCB;
};

/// The equipment piece one bunker position wears in a deck, with its power and tier; its badge
/// follows that position's content while it is shown.
class Item_Info_Equip : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Equip)
public:
  engine::ui::Text* Power = nullptr;
  engine::ui::Text* Grade = nullptr;
  engine::Object* Star = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("Power", &Item_Info_Equip::Power);
    f.Field("Grade", &Item_Info_Equip::Grade);
    f.Field("Star", &Item_Info_Equip::Star);
  }

  /// The position `equip` as `deck` dresses it; the badge moves to that position's content.
  void SetData(const UDeck& deck, const UEquip& equip);
  void ActiveStar(bool active) { ItemLook::Show(Star, active); }
  void ActivePower(bool active) { ItemLook::Show(Power, active); }
  /// The content the badge follows (None: no binding).
  EContentType BoundContent() const { return m_Bound; }

protected:
  void OnDestroy() override;

private:
  void Unbind();
  EContentType m_Bound = EContentType::None;
  int m_AlramId = 0;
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
