#pragma once
// Registers the mission pages with the templates.
namespace engine {
class Templates;
}

/// Every component type the mission templates name.
void RegisterMissionsUiComponents(engine::Templates& templates);
