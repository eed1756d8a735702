#pragma once
// Registers the bunker with the templates, so that "World/Bunker" files can name it.
namespace engine {
class Templates;
}

/// Registers the bunker's component types.
void RegisterBunkerComponents(engine::Templates& templates);
