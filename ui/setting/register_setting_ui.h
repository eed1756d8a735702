#pragma once
// Registers the settings popup, its pages and the post screens with the templates.
namespace engine {
class Templates;
}

/// Every component type the settings and mail templates name.
void RegisterSettingUiComponents(engine::Templates& templates);
