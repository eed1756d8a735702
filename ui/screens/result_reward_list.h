#pragma once
// The lists of rewards the player has just received, as a scrolling grid of item icons: the
// plain list (battle and dungeon rewards, centred when short), the draw list and the chip-mix
// list. A converted reward shows what it turned into, except on the mix list, which shows the
// chips as they were mixed; a touch opens the item's detail box (the mix list: equips the chip).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "tables/reward_info.h"
#include "ui/popup_base.h"

#include "ui/scroll_view_item_controller.h"
class UItem;

class Result_RewardList : public PopupBase {
  BUNKER_COMPONENT(Result_RewardList)
public:
  engine::Object* Change = nullptr;               ///< shown when a reward was converted
  ScrollRect_ViewItemController* Scroll = nullptr;  ///< the grid
  std::string ItemTemplate = "Item/Item/Item_Info_Reward";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Change", &Result_RewardList::Change);
    f.Field("Scroll", &Result_RewardList::Scroll);
    f.Field("ItemTemplate", &Result_RewardList::ItemTemplate);
  }

  /// Argument: the reward list (a std::vector<RewardInfo>).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// Closes unless the tutorial holds the touch; the clear-reward tutorial's step 4 moves on.
  void Close(int result) override;
  const std::vector<RewardInfo>& GetRewards() const { return Rewards; }

protected:
  /// Fills the grid and puts it at its first line.
  void SetRewardUI();
  /// Binds one pool view to reward `index` (below 0: hidden).
  virtual engine::Object* BindItem(engine::Object* view, int index);
  /// Whether short lists are centred.
  virtual bool CentresShortLists() const { return true; }
  std::vector<RewardInfo> Rewards;

private:
  std::optional<engine::Vec2> m_ViewHome;  // where the grid's viewport stands in the layout
};

/// The rewards of a shop draw.
class Result_RewardList_Gacha : public Result_RewardList {
  BUNKER_COMPONENT(Result_RewardList_Gacha)
public:
  static void DescribeFields(auto& f) { Result_RewardList::DescribeFields(f); }
  void Close(int result) override { PopupBase::Close(result); }

protected:
  bool CentresShortLists() const override { return false; }
};

/// The chips a mix made; a touch equips one.
class Result_RewardList_Mix : public Result_RewardList {
  BUNKER_COMPONENT(Result_RewardList_Mix)
public:
  static void DescribeFields(auto& f) { Result_RewardList::DescribeFields(f); }
  /// Arguments: the reward list and the equip callback (a std::function<void(UItem&)>, may be absent).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void Close(int result) override { PopupBase::Close(result); }

protected:
  engine::Object* BindItem(engine::Object* view, int index) override;
  bool CentresShortLists() const override { return false; }

private:
  std::function<void(UItem&)> EquipCB;
};
