#pragma once
// A battle map on a headless engine of its own, for tests, benchmarks and tools: templates read
// from a content folder with replacement texts laid over it, the render, map and effect kinds
// registered, a main camera, the map template loaded and initialised, and a frame loop with a
// fixed step (the battle manager's map step under the time scale, then the engine's frame).
//
// Set-up in two steps so that callers can hook the map and its bunker between them:
//   MapScene scene(options);   // loaded and initialised; bunkers not set up yet
//   ... scene.map->PlayerStatSource = ...;
//   scene.Start();             // bunker 0 set up, every bunker started
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "battle/map/o_map.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"

namespace engine::render {
class CameraComponent;
}

class MapScene {
public:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// A bunker body of the shipped bunker's size that does nothing by itself (a BattleObjBase
  /// with a 4 x 2.4 box around (0, 0.6)), for scenes about something other than the bunker.
  static const char* const kPassiveBunkerTemplate;

  struct Options {
    std::filesystem::path contentDir;  ///< built-in resources: the source content/ or a build's res/
    std::filesystem::path dataDir;     ///< data folder (nothing is written there by the scene)
    std::string mapPath = "World/Map/1_Map";
    /// Template path -> JSON text, read instead of the file of that path.
    std::map<std::string, std::string> templates;
    /// The map's bunker ("World/Bunker") is kPassiveBunkerTemplate unless `templates` names one.
    bool passiveBunker = false;
    /// Component kinds beyond the render, map and effect kinds (called before the map loads).
    std::function<void(engine::Templates&)> registerKinds;
    float cameraSize = 16.0f;     ///< half the camera's height in map units
    float cameraAspect = 0.5625f;
    std::uint64_t seed = 0;
  };

  explicit MapScene(Options options);
  ~MapScene();
  MapScene(const MapScene&) = delete;
  MapScene& operator=(const MapScene&) = delete;

  /// Whether the map template loaded (see `error` otherwise).
  bool IsLoaded() const { return map != nullptr; }
  /// Sets up bunker 0 and starts every bunker.
  void Start();
  /// Bunker 0, or none.
  BattleObjBase* Bunker() const { return map != nullptr ? map->GetBunkerObj(0) : nullptr; }

  /// One battle frame of dt: the map's step with dt x timeScale, then the engine's frame.
  void Step(float dt = kFrame);
  void StepFrames(int frames, float dt = kFrame);

  engine::Engine engine;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::Templates> templates;
  engine::Random random;
  engine::render::CameraComponent* camera = nullptr;
  OMap* map = nullptr;
  std::string error;       ///< why the map did not load
  float timeScale = 1.0f;  ///< the battle's time scale
  float run = 0.0f;        ///< battle time so far (scaled)
};
