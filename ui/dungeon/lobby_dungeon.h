#pragma once
// The dungeon entry page of the lobby: the horde dungeon's showcase rewards and its entry
// button, which reads the dungeon's state from the server before the horde page opens.
#include <array>
#include <vector>

#include "tables/reward_info.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/popup_base.h"

class Lobby_Dungeon : public PopupBase {
  BUNKER_COMPONENT(Lobby_Dungeon)
public:
  /// Message text: the dungeon is not open yet.
  static constexpr int kMsgNotOpen = 2;
  /// The showcase items, in their order (epic, rare and uncommon plates).
  static constexpr std::array<int, 3> kHordeRewards = {4002, 4001, 4000};

  // Layout (`_sUI`).
  Item_Content* HordeBtn = nullptr;
  std::vector<Item_Item_Icon*> HordeRewards;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("HordeBtn", &Lobby_Dungeon::HordeBtn);
    f.Field("HordeRewards", &Lobby_Dungeon::HordeRewards);
    f.Method("OnClick_Horde", &Lobby_Dungeon::OnClick_Horde);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Base step, then the lobby's top bar for this page.
  void SetUI() override;
  /// Gives the top bar back to the lobby's tab page, then closes.
  void Close(int result) override;
  /// The item information box of a showcase reward.
  void ItemInfoCB(const RewardInfo& reward);
  /// Opens the horde page once the dungeon's state is read; before its opening date a notice.
  void OnClick_Horde();

private:
  std::array<RewardInfo, 3> _rewards;
  bool _sending = false;
};

/// Opens the item information box of `reward` over `page`; a box that ends by sending the
/// player to a place to get the item closes `page` with 0.
void OpenDungeonItemInfo(PopupBase& page, const RewardInfo& reward);
