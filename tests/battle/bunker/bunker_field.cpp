/*
 * Builds a running battle around the real bunker and gives tests targets to shoot at. The
 * constructor loads the tables, creates the stat manager on them, connects the map and the bunker
 * to the field's own members through callbacks, and starts the scene last. Spawn then puts targets
 * on the map, Step advances the frames, and each target records the hits it takes for the test to
 * read. Callbacks and targets keep pointers into the field, so it has to outlive them and stay at
 * one address.
 */
#include "bunker_field.h"

#include "tests/tables/table_fixture.h"
#include "battle/bunker/register_bunker.h"
#include "battle/effects/o_eff.h"
#include "battle/map/battle_collider.h"
#include "engine/core/object.h"

namespace bunker_scene {

using table_test::Lines;

bool TargetEnemy::OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri,
                           bool UseHitEff) {
  (void)UseHitEff;
  // A refused hit returns false and leaves both the health and the record untouched.
  if (IsDie() || !IsPlay || atk == nullptr) return false;
  const float d = static_cast<float>(atk->CalcLastDmg(damage, atkno, nullptr));
  HP -= d;
  // Recorded before the removal below, so the killing blow is in the list too. A target without a
  // clock records time 0.
  hits.push_back({clock != nullptr ? *clock : 0.0f, atkno, d, isCri, hitatk});
  if (IsDie()) Remove();
  return true;
}

std::vector<TargetHit> TargetEnemy::HitsOf(int atkno) const {
  std::vector<TargetHit> out;
  for (const TargetHit& h : hits) {
    if (h.atkno == atkno) out.push_back(h);
  }
  return out;
}

std::map<std::string, std::string> DefaultTables() {
  return {
      {"Datas/UnitStat", Lines({"0,1,0,0,HPBase,1000", "0,1,0,0,Def,5", "0,1,0,0,Mulavalue,1", "0,1,0,0,CoolTimeBase,0.5",
                                "0,1,0,0,Atk_Dis_Base,30", "0,1,0,0,SpeedBase,30", "0,1,0,0,Target_Speed,360"})},
      {"Datas/UnitInfo", Lines({"0,Bunker,1000,1100,b,i,0,0,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,3001,3101,Wood,Normal,Top,Near,Land,Normal,0,-1,60,8,1.0,1.5,1.2,",
                                 "1002,3002,3102,Metal,Elite,Top,Near,Land,Normal,0,-1,80,10,1.0,2.0,1.4,",
                                 "90001,2901,2951,Earth,Boss,Top,Near,Land,Normal,0,-1,4000,40,2.6,3.0,2.5,"})},
  };
}

namespace {
// A free function because its result goes to the base class constructor, which runs before any
// member of BunkerField exists.
MapScene::Options SceneOptions(std::uint64_t seed) {
  MapScene::Options o;
  // The real bunker and its effect templates, straight from the source tree.
  o.contentDir = std::string(BUNKER_SOURCE_DIR) + "/content";
  o.dataDir = std::string(BUNKER_BINARY_DIR) + "/bunker_test_data";
  o.registerKinds = [](engine::Templates& t) {
    RegisterBunkerComponents(t);
    t.Register<TargetEnemy>();
  };
  o.cameraSize = 32.0f;
  o.cameraAspect = 0.5625f;
  o.seed = seed;
  return o;
}
}  // namespace

BunkerField::BunkerField(std::map<std::string, std::string> tables, BattleInfo::PlayerInfo player, std::uint64_t seed,
                         const std::function<void(StatMng_Player&)>& beforeSetup)
    : MapScene(SceneOptions(seed)) {
  std::map<std::string, std::string> all = DefaultTables();
  // A caller's table replaces the default text of the same path as a whole; rows are not merged.
  // Passing only "Datas/UnitInfo" keeps the default UnitStat and EnemyInfo.
  for (auto& [k, v] : tables) all[k] = v;
  td = table_test::Load(all);
  info.Player.push_back(std::move(player));
  stat = std::make_unique<StatMng_Player>(0, td.get());
  // Runs before the bunker gets its hooks and the scene starts, so options set here are in place
  // from the first frame.
  if (beforeSetup) beforeSetup(*stat);
  // Without a map or a bunker the constructor returns early: bunker stays null and Start is not
  // called, so a test should check bunker before using the field.
  if (map == nullptr) return;
  map->PlayerStatSource = [this](int) { return stat.get(); };
  map->IsBattlePlay = [this] { return playing; };
  BattleObjBase* b = Bunker();
  bunker = b != nullptr ? b->AsBunker() : nullptr;
  if (bunker == nullptr) return;
  bunker->Hooks.TD = td.get();
  bunker->Hooks.Info = &info;
  bunker->Hooks.IsEnd = [] { return false; };
  bunker->Hooks.IsPlay = [this] { return playing; };
  // Death clears the flag that both IsBattlePlay and IsPlay read at call time, so the map and the
  // bunker see the battle stop together. A test can pause the battle by changing the same flag.
  bunker->Hooks.OnDead = [this](OBunker*) {
    ++deaths;
    playing = false;
  };
  bunker->Hooks.IsGradeSearch = [] { return false; };
  bunker->Hooks.Runtime = [this] { return run; };
  bunker->Hooks.StageLV = [] { return 0; };
  bunker->Hooks.IsShieldOpen = [] { return true; };
  bunker->SetDevice(&device);
  Start();
}

BunkerField::~BunkerField() = default;

TargetEnemy* BunkerField::Spawn(engine::Vec3 at, float hp, int kind, float size) {
  engine::Object* obj = engine.CreateObject("Target");
  // Kept inactive while it is put together, so the parent, place, layer and body are all set by
  // the time it becomes active.
  obj->SetActive(false);
  obj->SetParent(map->GetLoadPanel(OMap::LoadPos::Enemy), false);
  obj->SetPosition(at);
  obj->SetLayer(8);
  auto* col = obj->AddComponent<BattleCollider>();
  col->kind = "Circle";
  col->radius = size / 2.0f;
  auto* enemy = obj->AddComponent<TargetEnemy>();
  obj->SetActive(true);
  enemy->Type = BattleObjType::Enemy;
  enemy->kind = kind;
  enemy->clock = &run;
  enemy->SetData({});
  // Set after SetData so that the caller's hp is what stands.
  enemy->HP = enemy->MaxHP = hp;
  const TEnemyInfoData* e = td->Get_TEnemyInfo(kind);
  // A kind that is missing from EnemyInfo still spawns, with the grade Normal.
  map->AddEnemy(enemy, e != nullptr ? e->Grade : EEnemyGrade::Normal);
  enemy->OnPlay();
  return enemy;
}

void BunkerField::Step(int frames) { StepFrames(frames); }

int BunkerField::LiveEffs(EEffName name) {
  int n = 0;
  engine::Object* panel = map->GetLoadPanel(OMap::LoadPos::Eff);
  if (panel == nullptr) return 0;
  // Looks at the panel's direct children only, and skips effects that are still there but no
  // longer playing.
  for (engine::Object* o : panel->Children()) {
    OEff* e = o->GetComponent<OEff>();
    if (e != nullptr && e->IsPlay && e->EffName == name) ++n;
  }
  return n;
}

}  // namespace bunker_scene
