#pragma once
// Heroes, skins and the headquarters: hero levels, skins worn, unlocked and raised, hero
// skin-skill slots, bunker option steps, shield and shield-skill levels, deck presets with their
// equipment and chips, and the item reload. Every rule is decided from the server's own tables
// and the player's stored state in one write; a level request names the level it raises from,
// so a repeated one is refused by state and grants nothing.
#include <span>

#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "character.php" "upunit", "changeskin", "changeskinskill", "upskin",
/// "unlockskin", "upbunker", "upshield", "upshieldskill", "character", "changedeck",
/// "changeequip", "changechip"; "user.php" "items".
std::span<const RuleRow> CharacterRules();

}  // namespace bunker_server
