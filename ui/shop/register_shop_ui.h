#pragma once
// Registers the shop page, its goods pages, groups and goods with the templates.
namespace engine {
class Templates;
}

/// Every component type the shop templates name.
void RegisterShopUiComponents(engine::Templates& templates);
