#pragma once
// The lobby page behind the Battle tab: the player's road into a battle.
#include "ui/lobby/item_main_play_lobby.h"

class Item_MAIN_Play_Lobby_Battle : public Item_MAIN_Play_Lobby {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby_Battle)
public:
  static void DescribeFields(auto& f) { Item_MAIN_Play_Lobby::DescribeFields(f); }

  /// Profile, coins, paid currency, energy and the settings button.
  void SetHudList() override;
};
