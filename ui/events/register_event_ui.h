#pragma once
// Registers the event screens and their rows with the templates.
namespace engine {
class Templates;
}

/// Every component type the event templates name.
void RegisterEventUiComponents(engine::Templates& templates);
