#pragma once
// Registers the battle screens and their items with the templates.
namespace engine {
class Templates;
}

/// Every component type the battle screens' templates name.
void RegisterBattleUiComponents(engine::Templates& templates);
