#pragma once
// Registers the map's component types (the map, collision shapes, the plain battle object used by
// markers) so that templates can make them.
namespace engine {
class Templates;
}

/// Registers OMap, BattleCollider and BattleObjBase.
void RegisterMapComponents(engine::Templates& templates);
