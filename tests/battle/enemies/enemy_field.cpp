/*
 * Builds a battle map for enemy tests and drives it frame by frame. The constructor prepares scene
 * options, loads tables, puts a hit-recording bunker on the map and starts play; tests then spawn
 * enemies, step time and read the recorded hits and kills. Setup problems are reported as test
 * failures and end the constructor early, so stepping needs a field whose bunker was found.
 */
#include "enemy_field.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "battle/enemies/register_enemies.h"
#include "engine/anim/register_anim.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"

namespace enemy_test {

bool TestBunker::OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int /*atkno*/, float damage, bool /*isCri*/,
                          bool /*UseHitEff*/) {
  // HP is left alone, so recorded hits never wear the bunker down, whatever their damage.
  Hits.push_back({Now, damage, atk, hitatk});
  return true;
}

std::string ElementChartLines() {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/ElementChart.csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
// The shipped bunker's body, with the recording stand-in in place of the bunker kind.
constexpr const char* kBunkerTemplate = R"({"layer": 8, "components": [
  {"type": "TestBunker", "fields": {"BodySize": [4, 2.4], "BodyOffset": [0, 0.6]}},
  {"type": "BattleCollider", "fields": {"kind": "Box", "size": [4, 2.4], "offset": [0, 0.6]}}]})";

MapScene::Options SceneOptions(std::uint64_t seed, std::map<std::string, std::string> templates) {
  MapScene::Options o;
  o.templates = std::move(templates);
  // Templates and skeletons straight from the source tree: the enemies are tested as committed.
  o.contentDir = std::filesystem::path(BUNKER_SOURCE_DIR) / "content";
  // A data folder of this field alone: test processes run side by side.
  static int fields = 0;
  // The pid separates processes and the counter separates fields within one: the second field of
  // process 4242 gets enemy_field_4242_2.
  o.dataDir = std::filesystem::temp_directory_path() /
              ("enemy_field_" + std::to_string(::getpid()) + "_" + std::to_string(++fields));
  std::filesystem::create_directories(o.dataDir);
  // Set after the caller's templates are moved in, so it replaces any World/Bunker entry among
  // them.
  o.templates["World/Bunker"] = kBunkerTemplate;
  o.registerKinds = [](engine::Templates& t) {
    engine::anim::RegisterAnimComponents(t);
    RegisterEnemyComponents(t);
    t.Register<TestBunker>();
    t.Register<TestAttacker>();
  };
  o.cameraSize = 16.0f;
  o.cameraAspect = 0.5625f;
  o.seed = seed;
  return o;
}
}  // namespace

EnemyField::EnemyField(std::map<std::string, std::string> tables, std::uint64_t seed,
                       std::map<std::string, std::string> templates)
    : MapScene(SceneOptions(seed, std::move(templates))) {
  // A chart passed in by the test wins; otherwise the one from the source tree is used.
  if (tables.count("Datas/ElementChart") == 0) tables["Datas/ElementChart"] = ElementChartLines();
  td = table_test::Load(std::move(tables));

  auto* library = engine.CreateObject("Library")->AddComponent<engine::anim::AnimationLibrary>();
  library->SetSource([this](std::string_view path) { return assets->LoadText(path); });

  if (map == nullptr) {
    ADD_FAILURE() << "no map: " << error;
    return;
  }
  hooks = map->GetObject()->AddComponent<EnemyBattleHooks>();
  hooks->Tables = td.get();
  // Each reported enemy is appended to kills, so the list keeps the order of the calls.
  hooks->AddExp = [this](OEnemy* e) { kills.push_back(e); };
  map->SetBunker(0);
  BattleObjBase* b = Bunker();
  bunker = b != nullptr ? b->GetObject()->GetComponent<TestBunker>() : nullptr;
  if (bunker == nullptr) {
    ADD_FAILURE() << "no stand-in bunker";
    return;
  }
  bunker->HP = bunker->MaxHP = 1000.0f;

  engine::Object* heroObj = engine.CreateObject("Hero");
  hero = heroObj->AddComponent<TestAttacker>();
  hero->Type = BattleObjType::Unit;
  hero->SetMap(map);
  map->OnPlay();
}

EnemyField::~EnemyField() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(assets->DataDir(), ec);
}

OEnemy* EnemyField::Spawn(int kind, engine::Vec3 at) {
  OEnemy* e = map->Load_Enemy(td->Get_TEnemyInfo(kind), &round, at);
  if (e != nullptr) e->OnPlay();
  return e;
}

void EnemyField::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Stamped before the frame runs, so all hits within one frame share the same time.
    bunker->Now = run;
    MapScene::Step(kDt);
  }
}

bool EnemyField::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each frame and once after the last: with maxFrames 3, at most
  // three frames and four tests, and no frame if it already holds.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace enemy_test
