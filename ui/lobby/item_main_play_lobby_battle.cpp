#include "ui/lobby/item_main_play_lobby_battle.h"

#include "ui/lobby/item_top_hud.h"

void Item_MAIN_Play_Lobby_Battle::SetHudList() {
  Item_TopHud_Controller* hud = TopHud();
  if (hud == nullptr) return;
  hud->Init();
  hud->Active_Huds({ETopHud::USER_INFO, ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY, ETopHud::CONFIG});
}
