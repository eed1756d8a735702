/*
 * Builds a battle map on its own engine and advances it by hand. The constructor wires up assets,
 * templates and component kinds before it loads the map; if that fails, `map` stays null and
 * `error` says why. Start then does nothing, while Step still runs the engine and the clock.
 */
#include "battle/map/map_scene.h"

#include <utility>

#include "battle/effects/register_effects.h"
#include "battle/map/register_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/register_render.h"

const char* const MapScene::kPassiveBunkerTemplate = R"({"layer": 8, "components": [
  {"type": "BattleObjBase", "fields": {"BodySize": [4, 2.4], "BodyOffset": [0, 0.6]}},
  {"type": "BattleCollider", "fields": {"kind": "Box", "size": [4, 2.4], "offset": [0, 0.6]}}],
 "children": [{"name": "Img", "components": [
  {"type": "SpriteRenderer", "fields": {"sprite": "Object/Bunker/00_Bunker", "spriteSize": [4, 3.2]}}]}]})";

MapScene::MapScene(Options options) : random(options.seed) {
  assets = std::make_unique<engine::Assets>(engine::AssetsConfig{options.dataDir, options.contentDir});
  templates = std::make_unique<engine::Templates>(engine, *assets);
  engine::Templates* t = templates.get();
  // Lookup order: a replacement text wins, then the passive bunker, then the asset files.
  // `options.templates` is moved from here on.
  templates->SetSource([texts = std::move(options.templates), passive = options.passiveBunker,
                        t](std::string_view path) -> std::optional<std::string> {
    const auto it = texts.find(std::string(path));
    if (it != texts.end()) return it->second;
    if (passive && path == "World/Bunker") return std::string(kPassiveBunkerTemplate);
    return t->ReadFromAssets(path);
  });
  engine::render::RegisterRenderComponents(*templates);
  RegisterMapComponents(*templates);
  RegisterEffComponents(*templates);
  if (options.registerKinds) options.registerKinds(*templates);

  engine::Object* camObj = engine.CreateObject("Main Camera");
  camera = camObj->AddComponent<engine::render::CameraComponent>();
  // Half the height: the defaults 16 and 0.5625 show 32 x 18 map units.
  camera->camera.orthographicSize = options.cameraSize;
  camera->camera.SetAspect(options.cameraAspect);

  engine::Object* mapObj = templates->Load(options.mapPath);
  map = mapObj != nullptr ? mapObj->GetComponent<OMap>() : nullptr;
  if (map == nullptr) {
    error = mapObj == nullptr ? options.mapPath + ": " + templates->LastError() : options.mapPath + " has no OMap";
    return;
  }
  map->SetTemplates(templates.get());
  map->SetRandom(&random);
  // Init reads the IsStageBattle hook, so one set after construction leaves the effect quality
  // guard as it is until Init runs again.
  map->Init();
}

MapScene::~MapScene() = default;

void MapScene::Start() {
  if (map == nullptr) return;
  map->SetBunker(0);
  map->OnPlay();
}

void MapScene::Step(float dt) {
  // The map gets `run` as it stood before this frame. At timeScale 2 and dt 1/60, map and `run`
  // advance 1/30, the engine 1/60.
  if (map != nullptr) map->OnUpdate(dt * timeScale, run);
  engine.Step(dt);
  run += dt * timeScale;
}

void MapScene::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}
