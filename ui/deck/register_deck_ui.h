#pragma once
// Registers the deck page, its equipment slots and the deck's boxes with the templates.
namespace engine {
class Templates;
}

/// Every component type the deck templates name.
void RegisterDeckUiComponents(engine::Templates& templates);
