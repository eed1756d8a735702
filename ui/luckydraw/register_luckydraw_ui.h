#pragma once
// The lucky draw's and the draw odds' components, registered with the templates.
namespace engine {
class Templates;
}

void RegisterLuckyDrawUiComponents(engine::Templates& templates);
