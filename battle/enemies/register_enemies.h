#pragma once
// Registers the enemy component types with the templates ("World/Enemy/{0}_Enemy").
namespace engine {
class Templates;
}

/// OEnemy, its animated kinds, the boss base and the battle hooks.
void RegisterEnemyComponents(engine::Templates& templates);
