#pragma once
// The horde dungeon's automatic rewards: what the server sent with the dungeon state and the
// lobby has not shown yet.
#include <vector>

#include "tables/reward_info.h"

class UStage_Dungeon;

/// Takes the record's pending automatic rewards: the list they make ("type|index|count" triples
/// joined by "|", unreadable triples left out), the record's text emptied. An empty text gives
/// an empty list and changes nothing, so a second call takes nothing.
std::vector<RewardInfo> TakeDungeonAutoReward(UStage_Dungeon& dungeon);
