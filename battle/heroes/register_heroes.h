#pragma once
// Registers the hero component types (the hero base and every hero kind) so that the hero
// templates ("World/Unit/<n>_Unit") can make them.
namespace engine {
class Templates;
}

/// Registers OUnit and the hero kinds.
void RegisterHeroComponents(engine::Templates& templates);
