#pragma once
// Registers the hero and headquarters screens, pages and rows with the templates.
namespace engine {
class Templates;
}

/// Every component type the hero and headquarters templates name.
void RegisterHeroUiComponents(engine::Templates& templates);
