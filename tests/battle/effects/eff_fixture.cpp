#include "eff_fixture.h"

#include "battle/effects/register_effects.h"
#include "battle/map/battle_collider.h"
#include "battle/map/register_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/register_render.h"

namespace bunker_test {

EffFixture::EffFixture(std::map<std::string, std::string> extraTemplates) {
  // Templates straight from the source tree, so the tests see the effect files as committed.
  assets = std::make_unique<engine::Assets>(
      engine::AssetsConfig{std::string(BUNKER_BINARY_DIR) + "/eff_test_data", std::string(BUNKER_SOURCE_DIR) + "/content"});
  templates = std::make_unique<engine::Templates>(engine, *assets);
  if (!extraTemplates.empty()) {
    engine::Templates* t = templates.get();
    templates->SetSource([extra = std::move(extraTemplates), t](std::string_view path) -> std::optional<std::string> {
      const auto it = extra.find(std::string(path));
      if (it != extra.end()) return it->second;
      return t->ReadFromAssets(path);
    });
  }
  engine::render::RegisterRenderComponents(*templates);
  RegisterMapComponents(*templates);
  RegisterEffComponents(*templates);

  engine::Object* camObj = engine.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<engine::render::CameraComponent>();
  cam->camera.orthographicSize = 10.0f;
  cam->camera.SetAspect(1.0f);

  engine::Object* mapObj = templates->Load("World/Map/1_Map");
  map = mapObj != nullptr ? mapObj->GetComponent<OMap>() : nullptr;
  if (map == nullptr) return;
  map->SetTemplates(templates.get());
  map->SetRandom(&random);
  map->Init();
  map->SetBunker(0);
  bunker = map->GetBunkerObj(0);
  map->OnPlay();
}

EffFixture::~EffFixture() = default;

void EffFixture::Step(float dt) {
  map->OnUpdate(dt, run);
  engine.Step(dt);
  run += dt;
}

void EffFixture::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

StandInEnemy* EffFixture::AddEnemy(engine::Vec3 pos, float r) {
  engine::Object* obj = engine.CreateObject("Enemy");
  obj->SetActive(false);
  obj->SetParent(map->GetLoadPanel(OMap::LoadPos::Enemy), false);
  obj->SetPosition(pos);
  obj->SetLayer(8);
  auto* col = obj->AddComponent<BattleCollider>();
  col->kind = "Circle";
  col->radius = r;
  auto* enemy = obj->AddComponent<StandInEnemy>();
  obj->SetActive(true);
  enemy->Type = BattleObjType::Enemy;
  enemy->HP = enemy->MaxHP = 100.0f;
  enemy->SetMap(map);
  col->Attach(map);
  enemy->SetData({});
  map->AddEnemy(enemy);
  enemy->OnPlay();
  enemy->SetPosition(pos);
  return enemy;
}

OEff* EffFixture::Load(EEffName name, engine::Vec3 pos) {
  OEff* eff = map->Load_Eff(name, EElement::None, 0);
  if (eff != nullptr) eff->SetPosition(pos);
  return eff;
}

}  // namespace bunker_test
