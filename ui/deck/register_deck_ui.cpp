#include "ui/deck/register_deck_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_lobby_deck_filter.h"
#include "ui/boxes/msg_notice_value_change.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/deck/item_main_play_lobby_deck.h"

void RegisterDeckUiComponents(engine::Templates& templates) {
  templates.Register<Item_MAIN_Play_Lobby_Deck>();
  templates.Register<Item_Bunker_EquipSlot>();
  templates.Register<Item_Bunker_EquipSlot_Chip>();
  templates.Register<Msg_Notice_Value_Change>();
  templates.Register<Item_Deck_Fillter_List>();
  templates.Register<Msg_Lobby_Deck_Filter>();
}
