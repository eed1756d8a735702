#pragma once
// One of a stage's three star chests: closed, ready to open or opened, with the animator state
// and the chest's condition text. Tells the caller whether the chest counts as earned.
#include <map>

#include "core/managers/obj_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/ui/text.h"

class TStageInfoData;
struct UStage_ClearReward;

class Item_Stage_RewardBox : public ObjMng {
  BUNKER_COMPONENT(Item_Stage_RewardBox)
public:
  /// UI texts of the chests' labels ({0}: the bunker HP share the chest asks for).
  static constexpr int kUiChest0 = 1000;
  static constexpr int kUiChest1 = 1001;
  static constexpr int kUiChest2 = 1002;

  engine::Object* Open = nullptr;
  engine::Object* CanOpen = nullptr;
  engine::Object* Close = nullptr;
  engine::Object* Panel = nullptr;  ///< where a chest bubble is anchored
  engine::ui::Text* Label = nullptr;
  engine::anim::AnimatorComponent* _anim = nullptr;  ///< own object's when unset

  static void DescribeFields(auto& f) {
    f.Field("Open", &Item_Stage_RewardBox::Open);
    f.Field("CanOpen", &Item_Stage_RewardBox::CanOpen);
    f.Field("Close", &Item_Stage_RewardBox::Close);
    f.Field("Panel", &Item_Stage_RewardBox::Panel);
    f.Field("Label", &Item_Stage_RewardBox::Label);
    f.Field("_anim", &Item_Stage_RewardBox::_anim);
  }

  /// Shows chest `chest` (0..2) of `stage` for the player's clear record (none: by `rate`);
  /// true when the chest counts as earned.
  bool SetData(int chest, float rate, const UStage_ClearReward* clear, const TStageInfoData* stage);
  engine::Object* GetTrm() const { return Panel != nullptr ? Panel : GetObject(); }
  /// The look shown: "Open", "CanOpen", "Close" (empty before SetData).
  const char* Look() const { return m_Look; }

protected:
  void Awake() override;

private:
  const char* m_Look = "";
};
