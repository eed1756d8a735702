#pragma once
// The skin-skill popups: every skill of the player's opened skins of one kind, each with an
// equip or take-off button, above the slots the skills are put in. The hero popup fills the three
// hero skin-skill slots (a tap on a filled slot empties it); the bunker popup shows the bunker's
// slot groups with a mark per filled position.
#include <string>
#include <utility>
#include <vector>

#include "tables/table_enums_items.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class Item_SkinSkill_Icon;
class Item_SkinSkill_List;
class TItemOptionInfoData;
class TSkinInfoData;

/// What both popups share: the list of (skin, skill) pairs of the player's opened skins.
class Lobby_Skin_SkinSkill_Base : public PopupBase {
  BUNKER_COMPONENT(Lobby_Skin_SkinSkill_Base)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string ItemTemplate = "Item/Unit/Item_SkinSkill_List";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Scroll", &Lobby_Skin_SkinSkill_Base::Scroll);
    f.Field("ItemTemplate", &Lobby_Skin_SkinSkill_Base::ItemTemplate);
  }

  using SkinSkill = std::pair<const TSkinInfoData*, const TItemOptionInfoData*>;

  /// No arguments.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  /// Redraws the slots, then the list.
  void Redraw();
  const std::vector<SkinSkill>& SkinSkills() const { return _skinSkills; }

protected:
  virtual ESkinType Kind() const { return ESkinType::Unit; }
  virtual bool IsEquipped(const SkinSkill& entry) const = 0;
  virtual void SkinSkillEqiupCB(const SkinSkill& entry) = 0;
  /// The icon of the hero the skill's first option names.
  static std::string OwnerIcon(const TItemOptionInfoData& option);

private:
  std::vector<SkinSkill> _skinSkills;
  bool _listBound = false;
};

class Lobby_Skin_SkinSkill_Unit : public Lobby_Skin_SkinSkill_Base {
  BUNKER_COMPONENT(Lobby_Skin_SkinSkill_Unit)
public:
  std::vector<Item_SkinSkill_Icon*> UnitIcon;  ///< one per hero skin-skill slot

  static void DescribeFields(auto& f) {
    Lobby_Skin_SkinSkill_Base::DescribeFields(f);
    f.Field("UnitIcon", &Lobby_Skin_SkinSkill_Unit::UnitIcon);
  }

  /// The slots: each filled one shows its skin's first skill.
  void SetUI() override;
  /// Empties slot `slot` on the server, then redraws.
  void OnClick_Slot(int slot);

protected:
  bool IsEquipped(const SkinSkill& entry) const override;
  void SkinSkillEqiupCB(const SkinSkill& entry) override;
};

class Lobby_Skin_SkinSkill_Bunker : public Lobby_Skin_SkinSkill_Base {
  BUNKER_COMPONENT(Lobby_Skin_SkinSkill_Bunker)
public:
  std::vector<Item_SkinSkill_Icon*> SlotIcon;  ///< one per slot group
  std::vector<engine::Object*> Check;          ///< CheckPerSlot marks per slot group, in order
  int CheckPerSlot = 2;

  static void DescribeFields(auto& f) {
    Lobby_Skin_SkinSkill_Base::DescribeFields(f);
    f.Field("SlotIcon", &Lobby_Skin_SkinSkill_Bunker::SlotIcon);
    f.Field("Check", &Lobby_Skin_SkinSkill_Bunker::Check);
    f.Field("CheckPerSlot", &Lobby_Skin_SkinSkill_Bunker::CheckPerSlot);
  }

  /// The slot groups: a filled one shows its first skill and a mark per filled position.
  void SetUI() override;
  /// Asks to empty group `slot` (the request is not built yet and calls back a failure), then
  /// redraws the list.
  void OnClick_Slot(int slot);

protected:
  ESkinType Kind() const override { return ESkinType::Bunker; }
  bool IsEquipped(const SkinSkill& entry) const override;
  void SkinSkillEqiupCB(const SkinSkill& entry) override;

private:
  std::vector<int32_t> GroupSkills(int slot) const;
};
