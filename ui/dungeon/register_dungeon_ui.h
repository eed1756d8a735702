#pragma once
// Registers the horde dungeon's screen components with the template loader.
namespace engine {
class Templates;
}

void RegisterDungeonUiComponents(engine::Templates& templates);
