#pragma once
// Registers the game's managers and screens with the templates, and builds each top state's scene.
#include <string_view>

namespace engine {
class Engine;
class Templates;
}  // namespace engine

/// Registers every engine and game component type the screens and scenes name.
void RegisterGameComponents(engine::Templates& templates);
/// Builds the scene of a top state ("Logo", "Title", "Play", "Stage"): its scene manager object.
void BuildSceneManager(engine::Engine& engine, std::string_view sceneName);
