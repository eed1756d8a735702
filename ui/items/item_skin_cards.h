#pragma once
// Skin cards: a bunker or weapon skin as its picture, and a hero skin as the hero standing in that
// skin; both with the skin's star row (level against its top level) and a lock while not owned.
#include <functional>

#include "engine/anim/skeleton_animation.h"
#include "ui/items/item_info.h"
#include "ui/items/item_widgets.h"

class TSkinInfoData;

/// The figure of hero `unitIdx` as its battle template names it, or nothing.
std::shared_ptr<const engine::anim::SkeletonData> HeroFigure(int unitIdx);
/// The engine's skeleton library, made (on the top manager) when no battle made it yet, so that
/// figures the lobby loads find their skeletons; nothing without the game's assets.
engine::anim::AnimationLibrary* LobbyAnimationLibrary();

/// The marks and the touch both skin cards share.
class Item_Info_Skin_Base : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Skin_Base)
public:
  Item_Star* Star = nullptr;
  engine::Object* Dot = nullptr;
  engine::Object* Use = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("Star", &Item_Info_Skin_Base::Star);
    f.Field("Dot", &Item_Info_Skin_Base::Dot);
    f.Field("Use", &Item_Info_Skin_Base::Use);
    f.Method("OnClick", &Item_Info_Skin_Base::OnClick);
  }

  void ActiveLock(bool active) { SetLock(active); }
  void ActiveStar(bool active) {
    if (Star != nullptr) ItemLook::Show(Star->GetObject(), active);
  }
  void ActiveUse(bool active) { ItemLook::Show(Use, active); }
  void ActiveSelect(bool active) { SetSelect(active); }
  void ActiveDot(bool active) { ItemLook::Show(Dot, active); }
  void OnClick();
  const TSkinInfoData* GetData() const { return _data; }

protected:
  /// Keeps the skin and the callback, frames the card by the skin's grade, fills the stars and
  /// the lock.
  void Keep(const TSkinInfoData& skin, std::function<void(const TSkinInfoData&)> cb);
  void SetStarsAndLock();

  const TSkinInfoData* _data = nullptr;
  std::function<void(const TSkinInfoData&)> _cb;
};

/// A bunker or weapon skin card: the skin's picture.
class Item_Info_Equip_Skin : public Item_Info_Skin_Base {
  BUNKER_COMPONENT(Item_Info_Equip_Skin)
public:
  void SetData(const TSkinInfoData& skin, std::function<void(const TSkinInfoData&)> cb = {});
};

/// A hero skin card: the hero in that skin, still in the first frame of its idle pose. A hero
/// without a figure hides the card.
class Item_Info_Equip_Skin_Unit : public Item_Info_Skin_Base {
  BUNKER_COMPONENT(Item_Info_Equip_Skin_Unit)
public:
  engine::anim::SkeletonGraphic* Char = nullptr;

  static void DescribeFields(auto& f) {
    Item_Info_Skin_Base::DescribeFields(f);
    f.Field("Char", &Item_Info_Equip_Skin_Unit::Char);
  }

  void SetData(const TSkinInfoData& skin, std::function<void(const TSkinInfoData&)> cb = {});
};
