#pragma once
// Where the player's records meet the battle: the lobby's player state read into the plain
// values a battle is set up from.
#include "battle/values/battle_info.h"

class UserInfo;

/// The snapshot of the player's current state: the selected deck's equipment and chips, every
/// unlocked hero, owned skins, the bunker. Copies, so the battle never shares the player's records.
BattleSetupInput BattleSetupFromUser(UserInfo& user);
