#pragma once
// Registers the lobby's screens, pages and items with the templates.
namespace engine {
class Templates;
}

/// Every component type the lobby's templates name.
void RegisterLobbyUiComponents(engine::Templates& templates);
