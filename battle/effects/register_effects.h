#pragma once
// Registers the effect kinds with the templates, so that "World/Eff/<name>" files can name them.
namespace engine {
class Templates;
}

/// Registers every effect component type.
void RegisterEffComponents(engine::Templates& templates);
