// The map's set-up and frame order, pooled loading, heroes, bunkers, camera shakes, the effect
// quality guard, touch handling and the range indicator.
#include "battle/map/o_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/field/battle_host.h"
#include "battle/map/area_draw.h"
#include "battle/map/battle_collider.h"
#include "battle/values/battle_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/data/pool.h"
#include "engine/data/templates.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_system_component.h"
#include "engine/ui/ui_system.h"
#include "user/util/utile_class_math.h"

namespace {

bool BelowZero(float x) { return Utile_Class_Math::CheckBelowZero(x); }

/// Waits sec seconds of game time, then hides the range indicator.
engine::Routine HideAreaAfter(OMap* map, float sec) {
  engine::WaitSeconds wait{sec};
  co_await wait;
  map->ActiveArea(false);
}

}  // namespace

OMap::OMap() {
  BunkerHits.reserve(32);
  for (float& t : m_StackTime) t = -1.0f;
}

OMap::~OMap() = default;

void OMap::Awake() {
  RefreshFlatPanels();
  for (auto& [pos, bunker] : Bunkers) {
    if (BattleObjBase* b = bunker.Get()) {
      b->SetMap(this);
      b->Type = BattleObjType::Bunker;
      b->PlayerPos = pos;
    }
  }
}

void OMap::OnDestroy() {
  // Pools hold references to copies under our panels; they go with the map.
  ForgetEffPools();
  EnemyPool.clear();
}

int OMap::GetEffQuality() const {
  const BattleInfo* info = BATTLEINFO();
  return static_cast<int>(info != nullptr ? info->EffQuality : EEffQuality::High);
}

// --- set-up and frame ----------------------------------------------------------------------------

void OMap::Init() {
  RefreshFlatPanels();
  CUID = 0;
  UnitMax = 4;
  UnitPosGapAngle = 90.0f;
  ResetBGSize();
  DamageInit();
  InitSpawnRange();
  ActiveArea(false);
  EffAuto = {};
  EffAuto.IsCheck = IsStageBattle && IsStageBattle() && static_cast<EEffQuality>(GetEffQuality()) == EEffQuality::High;
}

void OMap::OnPlay() {
  for (auto& [pos, bunker] : Bunkers) {
    if (BattleObjBase* b = bunker.Get()) b->OnPlay();
  }
}

void OMap::SetBunker(int pos) {
  auto it = Bunkers.find(pos);
  if (it == Bunkers.end() || !it->second.IsValid()) return;
  BattleObjBase* b = it->second.Get();
  b->SetMap(this);
  b->Type = BattleObjType::Bunker;
  b->PlayerPos = pos;
  b->SetData({pos});
  OnObjMoved(b);
}

void OMap::OnUpdate(float delta, float run) {
  m_BattleObjUpdate.Invoke(delta, run);
  OnDamageUpdate(delta, run);
  EffAutoStep();
}

void OMap::OnLateUpdate() {
  ++m_FrameNo;
  m_AimQueuedAtSync = true;  // until SyncShapes
  m_BattleObjScale.Invoke();
  SortEnemy();
  SyncShapes();
#if defined(BUNKER_VALIDATE) && BUNKER_VALIDATE
  // Validation builds check the enemy list's bookkeeping after every frame.
  for (std::size_t i = 0; i < m_Enemies.size(); ++i) {
    const BattleObjBase* e = m_Enemies[i].obj;
    if (e == nullptr || e->Slots().enemyIndex != static_cast<int>(i) || e->Slots().aimRadius < 0.0f) {
      engine::Log::Error("[OMap] enemy list entry {} is out of step with its enemy", i);
      break;
    }
  }
#endif
}

void OMap::Update() { HandleTouch(); }

void OMap::LateUpdate() { OnLateUpdate(); }

void OMap::SetTimeSclae(float scale) { m_BattleTimeScale.Invoke(scale); }

void OMap::ResetScreen() {
  ResetBGSize();
  InitSpawnRange();
}

engine::Object* OMap::GetLoadPanel(LoadPos pos) const {
  auto it = LoadPanel.find(pos);
  return it != LoadPanel.end() ? it->second.Get() : nullptr;
}

engine::render::CameraComponent* OMap::MainCamera() const {
  if (engine::render::CameraComponent* cam = m_Camera.Get()) {
    if (cam->isMain && cam->IsActiveAndEnabled()) return cam;
  }
  if (GetObject() == nullptr) return nullptr;
  engine::render::CameraComponent* cam = engine::render::CameraComponent::FindMain(GetObject()->GetEngine());
  m_Camera = cam;
  return cam;
}

// --- pooled loading ------------------------------------------------------------------------------

inline OMap::PoolQueue* OMap::FoundEffPool(EEffName eff) {
  if (m_LastEffPool != nullptr && m_LastEffName == eff) return m_LastEffPool;
  auto it = EffPool.find(eff);
  if (it == EffPool.end()) return nullptr;
  m_LastEffPool = &it->second;
  m_LastEffName = eff;
  return m_LastEffPool;
}

void OMap::ForgetEffPools() {
  m_LastEffPool = nullptr;
  EffPool.clear();
}

OMap::PoolQueue* OMap::EffPoolOf(EEffName eff) {
  if (PoolQueue* found = FoundEffPool(eff)) return found;
  if (m_Templates == nullptr) {
    engine::Log::Warn("[OMap] no templates to load effect {}", EnumToName(eff));
    return nullptr;
  }
  PoolQueue& q = EffPool[eff];
  q.maker = std::make_unique<engine::Pool>(*m_Templates, EffTemplatePath(eff), GetLoadPanel(LoadPos::Pool));
  return &q;
}

OMap::PoolQueue* OMap::EnemyPoolOf(int idx) {
  auto it = EnemyPool.find(idx);
  if (it != EnemyPool.end()) return &it->second;
  if (m_Templates == nullptr) {
    engine::Log::Warn("[OMap] no templates to load enemy {}", idx);
    return nullptr;
  }
  PoolQueue& q = EnemyPool[idx];
  q.maker = std::make_unique<engine::Pool>(*m_Templates, "World/Enemy/" + std::to_string(idx) + "_Enemy",
                                           GetLoadPanel(LoadPos::Pool));
  return &q;
}

BattleObjBase* OMap::TakeFromPool(PoolQueue& pool, LoadPos pos, int kind, int key) {
  engine::Object* parent = GetLoadPanel(pos);  // none: the scene's top level
  // The oldest idle copy first; copies destroyed meanwhile are skipped.
  while (!pool.idle.empty()) {
    BattleObjBase* obj = pool.idle.front();
    pool.idle.pop_front();
    if (obj == nullptr || obj->GetObject()->IsDestroying()) continue;
    obj->Slots().pooled = false;
    if (obj->GetObject()->Parent() != parent) obj->GetObject()->SetParent(parent, false);
    obj->GetObject()->SetActive(true);
    // A parked copy is still bound to this map: binding it again would only take a new hold on
    // the map's life token and let go of the old one.
    if (obj->Map() != this) obj->SetMap(this);
    if (obj->Collider != nullptr) obj->Collider->Attach(this);
    return obj;
  }
  engine::Object* copy = pool.maker->Get(parent);
  if (copy == nullptr) return nullptr;
  BattleObjBase* obj = copy->GetComponent<BattleObjBase>();
  if (obj == nullptr) {
    engine::Log::Error("[OMap] template {} has no battle object",
                       pool.maker->Source() ? pool.maker->Source()->Path() : "?");
    copy->Destroy();
    return nullptr;
  }
  obj->SetMap(this);
  obj->Slots().pooled = false;
  obj->Slots().poolKind = kind;
  obj->Slots().poolKey = key;
  if (obj->Collider != nullptr) obj->Collider->Attach(this);
  return obj;
}

BattleObjBase* OMap::Load_EffObj(EEffName eff, EElement ele, int UnitNo, const BattleObjBase::Args& args) {
  PoolQueue* pool = EffPoolOf(eff);
  if (pool == nullptr) return nullptr;
  BattleObjBase* obj = TakeFromPool(*pool, LoadPos::Eff, 1, static_cast<int>(eff));
  if (obj == nullptr) return nullptr;
  obj->Type = BattleObjType::Eff;
  obj->SetEffIdentity(eff, ele, UnitNo);
  obj->SetData(args);
  obj->SetQuality(GetEffQuality());
  return obj;
}

OEff* OMap::Load_Eff(EEffName eff, EElement ele, int UnitNo, const BattleObjBase::Args& args) {
  BattleObjBase* obj = Load_EffObj(eff, ele, UnitNo, args);
  return obj != nullptr ? obj->AsEff() : nullptr;
}

BattleObjBase* OMap::Load_EnemyObj(const TEnemyInfoData* tEnemy, const TStageInfoData::EnemyRoundOP* tOP,
                                   std::optional<engine::Vec3> StartPos, std::any group) {
  if (tEnemy == nullptr) return nullptr;
  PoolQueue* pool = EnemyPoolOf(tEnemy->Idx);
  if (pool == nullptr) return nullptr;
  BattleObjBase* obj = TakeFromPool(*pool, LoadPos::Enemy, 2, tEnemy->Idx);
  if (obj == nullptr) return nullptr;
  obj->Type = BattleObjType::Enemy;
  ++CUID;
  obj->SetCuid(CUID);
  obj->SetData({tEnemy, tOP, std::move(group)});
  const engine::Vec3 pos =
      StartPos ? *StartPos : GetSpawnPosition(tEnemy->Spawn, tEnemy->Grade == EEnemyGrade::Boss);
  obj->SetPosition(pos);
  AddEnemy(obj, tEnemy->Grade);
  m_Enemies.back().kind = tEnemy->Idx;
  return obj;
}

OEnemy* OMap::Load_Enemy(const TEnemyInfoData* tEnemy, const TStageInfoData::EnemyRoundOP* tOP,
                         std::optional<engine::Vec3> StartPos, std::any group) {
  BattleObjBase* obj = Load_EnemyObj(tEnemy, tOP, StartPos, std::move(group));
  return obj != nullptr ? obj->AsEnemy() : nullptr;
}

void OMap::RemoveObj(BattleObjBase* obj) {
  if (obj == nullptr) return;
  obj->OnEnd();
  if (obj->Type != BattleObjType::Eff && obj->Type != BattleObjType::Enemy) return;
  if (obj->Type == BattleObjType::Enemy) RemoveEnemy(obj);
  // A second Remove of the same use (a piercing shot at its travel limit on its last hit ...) must
  // not queue the object twice: two later loads would hand out the same object.
  if (obj->Slots().pooled) return;
  obj->Slots().pooled = true;
  // Parked out of play: switched off, so it leaves the broadcast lists and the shape world, and
  // queued once. It stays under its panel: moving it in a list of a thousand siblings costs more
  // than the whole rest of its park and reuse.
  obj->GetObject()->SetActive(false);
  PoolQueue* pool = nullptr;
  if (obj->Slots().poolKind == 1) {
    pool = FoundEffPool(static_cast<EEffName>(obj->Slots().poolKey));
  } else if (obj->Slots().poolKind == 2) {
    auto it = EnemyPool.find(obj->Slots().poolKey);
    if (it != EnemyPool.end()) pool = &it->second;
  }
  if (pool != nullptr) pool->idle.push_back(obj);
}

void OMap::ForgetParked(const BattleObjBase* obj) {
  PoolQueue* pool = nullptr;
  if (obj->Slots().poolKind == 1) {
    auto it = EffPool.find(static_cast<EEffName>(obj->Slots().poolKey));
    if (it != EffPool.end()) pool = &it->second;
  } else if (obj->Slots().poolKind == 2) {
    auto it = EnemyPool.find(obj->Slots().poolKey);
    if (it != EnemyPool.end()) pool = &it->second;
  }
  if (pool == nullptr) return;
  // Its place stays, empty, as a destroyed copy's did: the counts of waiting copies read the same.
  for (BattleObjBase*& queued : pool->idle) {
    if (queued == obj) queued = nullptr;
  }
}

void OMap::DestroyAllEffs() {
  // The queues first: the parked copies unbound below then have no place to give up.
  ForgetEffPools();
  if (engine::Object* panel = GetLoadPanel(LoadPos::Eff)) {
    for (engine::Object* c : panel->Children()) {
      if (BattleObjBase* o = c->GetComponent<BattleObjBase>()) o->SetMap(nullptr);
    }
    panel->DestroyChildren();
  }
}

void OMap::DestroyAllEnemys() {
  for (EnemyEntry& e : m_Enemies) {
    if (e.obj == nullptr) continue;
    DropAimProxy(e.obj);
    e.obj->Slots().aimDirty = false;
  }
  m_AimDirty.clear();
  m_AimAllQueued = false;
  if (engine::Object* panel = GetLoadPanel(LoadPos::Enemy)) panel->DestroyChildren();
  m_Enemies.clear();
  m_EnemyIndexEnd = 0;
  m_EnemyRemovals = 0;
  m_EnemyGaps = 0;
  EnemyPool.clear();
}

void OMap::DestroyAllUnits() {
  if (engine::Object* panel = GetLoadPanel(LoadPos::Unit)) panel->DestroyChildren();
  UnitList.clear();
}

void OMap::DestroyAllChilds() {
  DestroyAllUnits();
  DestroyAllEnemys();
  DestroyAllEffs();
}

std::size_t OMap::EffPoolCount(EEffName eff) const {
  auto it = EffPool.find(eff);
  return it != EffPool.end() ? it->second.idle.size() : 0;
}

std::size_t OMap::EnemyPoolCount(int idx) const {
  auto it = EnemyPool.find(idx);
  return it != EnemyPool.end() ? it->second.idle.size() : 0;
}

std::string OMap::ValidatePools() {
  auto check = [this](const PoolQueue& q) -> std::string {
    std::vector<const BattleObjBase*> seen;
    for (const BattleObjBase* o : q.idle) {
      if (o == nullptr) continue;
      if (std::find(seen.begin(), seen.end(), o) != seen.end()) return o->GetObject()->Name() + " is queued twice";
      seen.push_back(o);
      if (o->GetObject()->ActiveSelf()) return o->GetObject()->Name() + " is queued but switched on";
      if (!o->Slots().pooled) return o->GetObject()->Name() + " is queued but not marked parked";
    }
    return {};
  };
  for (auto& [k, q] : EffPool) {
    std::string e = check(q);
    if (!e.empty()) return e;
  }
  for (auto& [k, q] : EnemyPool) {
    std::string e = check(q);
    if (!e.empty()) return e;
  }
  return {};
}

// --- heroes --------------------------------------------------------------------------------------

BattleObjBase* OMap::Load_UnitObj(int playerpos, int idx) {
  std::vector<BattleObjBase*>& list = UnitList[playerpos];
  if (m_Templates == nullptr) return nullptr;
  engine::Object* copy = m_Templates->Load("World/Unit/" + std::to_string(idx) + "_Unit", GetLoadPanel(LoadPos::Unit));
  if (copy == nullptr) return nullptr;
  BattleObjBase* obj = copy->GetComponent<BattleObjBase>();
  if (obj == nullptr) {
    engine::Log::Error("[OMap] hero template {} has no battle object", idx);
    copy->Destroy();
    return nullptr;
  }
  obj->SetMap(this);
  if (obj->Collider != nullptr) obj->Collider->Attach(this);
  obj->Type = BattleObjType::Unit;
  std::any record;
  if (BattleInfo* info = BATTLEINFO()) {
    if (playerpos >= 0 && playerpos < static_cast<int>(info->Player.size())) {
      record = &info->Player[static_cast<std::size_t>(playerpos)].GetUnit(idx);
    }
  }
  obj->SetData({playerpos, record});
  obj->SetPosition(GetUnitSlotPos(playerpos, static_cast<int>(list.size())));
  list.push_back(obj);
  return obj;
}

OUnit* OMap::Load_Unit(int playerpos, int idx) {
  BattleObjBase* obj = Load_UnitObj(playerpos, idx);
  return obj != nullptr ? obj->AsUnit() : nullptr;
}

engine::Vec3 OMap::GetUnitSlotPos(int playerpos, int n) const {
  engine::Vec3 base;
  if (BattleObjBase* b = GetBunkerObj(playerpos)) base = b->GetPosition();
  const engine::Vec3 d = Utile_Class_Math::AngleToDir(UnitStarPosAngle + UnitPosGapAngle * static_cast<float>(n));
  return base + d * UnitCreateDis + engine::Vec3{0.0f, UnitCreateGapY, 0.0f};
}

int OMap::UnitCnt(int playerpos) const {
  auto it = UnitList.find(playerpos);
  return it != UnitList.end() ? static_cast<int>(it->second.size()) : 0;
}

bool OMap::IsActiveUnit(int playerpos, int unit) const { return GetUnitObj(playerpos, unit) != nullptr; }

std::vector<BattleObjBase*> OMap::GetAllUnitObjs(int playerpos) const {
  auto it = UnitList.find(playerpos);
  return it != UnitList.end() ? it->second : std::vector<BattleObjBase*>{};
}

std::vector<OUnit*> OMap::GetAllUnits(int playerpos) const {
  std::vector<OUnit*> out;
  for (BattleObjBase* o : GetAllUnitObjs(playerpos)) {
    if (OUnit* u = o->AsUnit()) out.push_back(u);
  }
  return out;
}

BattleObjBase* OMap::GetUnitObj(int playerpos, int unit) const {
  auto it = UnitList.find(playerpos);
  if (it == UnitList.end()) return nullptr;
  for (BattleObjBase* o : it->second) {
    if (o->GetUnitIdx() == unit) return o;
  }
  return nullptr;
}

OUnit* OMap::GetUnit(int playerpos, int unit) const {
  BattleObjBase* o = GetUnitObj(playerpos, unit);
  return o != nullptr ? o->AsUnit() : nullptr;
}

void OMap::SetUnitMaxCnt(int cnt) {
  if (cnt <= 0) {
    engine::Log::Warn("[OMap] hero slot count {} ignored", cnt);
    return;
  }
  UnitMax = cnt;
  UnitPosGapAngle = 360.0f / static_cast<float>(cnt);
}

// --- bunkers -------------------------------------------------------------------------------------

BattleObjBase* OMap::GetBunkerObj(int PlayerPos) const {
  auto it = Bunkers.find(PlayerPos);
  if (it != Bunkers.end() && it->second.IsValid()) return it->second.Get();
  it = Bunkers.find(0);
  return it != Bunkers.end() ? it->second.Get() : nullptr;
}

OBunker* OMap::GetBunker(int PlayerPos) const {
  BattleObjBase* b = GetBunkerObj(PlayerPos);
  return b != nullptr ? b->AsBunker() : nullptr;
}

void OMap::SetBunkerTarget(BattleObjBase* target) {
  if (BunkerTargetCB) BunkerTargetCB(target);
}

float OMap::GetHP() const {
  float hp = 0.0f;
  for (const auto& [pos, b] : Bunkers) {
    if (b.IsValid()) hp += b->HP;
  }
  return hp;
}

float OMap::GetMaxHP() const {
  float hp = 0.0f;
  for (const auto& [pos, b] : Bunkers) {
    if (b.IsValid()) hp += b->MaxHP;
  }
  return hp;
}

float OMap::GetHPRatio() const {
  const float max = GetMaxHP();
  return max != 0.0f ? GetHP() / max : 0.0f;
}

// --- range indicator -----------------------------------------------------------------------------

namespace {
// The range marker drawn on the map's Area object, when it has one.
AreaDraw* AreaDrawer(const engine::Ref<engine::Object>& area) {
  return area.Get() != nullptr ? area->GetComponent<AreaDraw>() : nullptr;
}
}  // namespace

void OMap::SetArea(float radios) {
  ActiveArea(true);
  m_AreaView.circle = true;
  m_AreaView.radius = std::max(radios, 0.01f);
  if (AreaDraw* draw = AreaDrawer(Area)) draw->SetCircle(radios);
}

void OMap::SetArea(engine::Vec2 size) {
  ActiveArea(true);
  m_AreaView.circle = false;
  m_AreaView.size = {std::max(size.x, 0.01f), std::max(size.y, 0.01f)};
  if (AreaDraw* draw = AreaDrawer(Area)) draw->SetRect(size.x, size.y);
}

void OMap::SetAreaColor(engine::render::Color fill, engine::render::Color line) {
  m_AreaView.fill = fill;
  m_AreaView.line = line;
  if (AreaDraw* draw = AreaDrawer(Area)) draw->SetColors(fill, line);
}

void OMap::ActiveArea(bool active) {
  if (active && _areaDisableRoutine != 0) {
    StopRoutine(_areaDisableRoutine);
    _areaDisableRoutine = 0;
  }
  m_AreaView.active = active;
  if (engine::Object* area = Area.Get()) area->SetActive(active);
}

void OMap::DisableArea_Timer(float sec) { _areaDisableRoutine = StartRoutine(HideAreaAfter(this, sec)); }

// --- camera shake --------------------------------------------------------------------------------

void OMap::Shake(float amp, float time) {
  if (BelowZero(time)) return;
  if (!m_ShakeReg) {
    m_ShakeReg = true;
    m_BattleObjUpdate.Add(&m_Shakes, [this](float dt, float run) { ShakeStep(dt, run); });
  }
  m_Shakes.push_back({amp, time, 0.0f});
}

void OMap::ShakeStep(float dt, float) {
  if (m_Shakes.empty() && !m_ShakeOn) return;
  engine::render::CameraComponent* cam = MainCamera();
  if (cam == nullptr) {
    m_Shakes.clear();
    m_ShakeOn = false;
    return;
  }
  engine::Vec2 o;
  for (std::size_t i = m_Shakes.size(); i-- > 0;) {
    SShake& s = m_Shakes[i];
    const float r = s.Run + dt;
    if (s.Time <= r) {
      m_Shakes.erase(m_Shakes.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    s.Run = r;
    const float k = s.Amp * (1.0f - r / s.Time);
    o += engine::Vec2{std::sin(45.0f * r), std::cos(37.0f * r)} * k;
  }
  cam->camera.ResetProjectionMatrix();
  m_ShakeOn = !m_Shakes.empty();
  if (!m_ShakeOn) return;
  const float ppu = 720.0f / std::max(2.0f * CamArea.w, 0.01f);
  cam->camera.DisplaceProjection(o, ppu);
}

// --- effect quality guard ------------------------------------------------------------------------

void OMap::EffAutoStep() {
  if (!EffAuto.IsCheck) return;
  if (IsBattlePlay && !IsBattlePlay()) return;
  if (GetObject() == nullptr) return;
  const float u = GetTime().UnscaledDeltaTime();
  if (BelowZero(u)) return;
  EffAuto.Time += u;
  EffAuto.FrameCnt += 1;
  if (1.0f / u < EFF_AUTO_LOW_FPS) EffAuto.LowCnt += 1;
  if (EffAuto.Time < EFF_AUTO_CHECK_TIME) return;
  const bool low = static_cast<float>(EffAuto.LowCnt) / static_cast<float>(EffAuto.FrameCnt) >= EFF_AUTO_LOW_RATIO;
  EffAuto.Time = 0.0f;
  EffAuto.FrameCnt = 0;
  EffAuto.LowCnt = 0;
  if (!low) return;
  EffAuto.IsCheck = false;
  if (BattleInfo* info = BATTLEINFO()) info->SetEffQuality(EEffQuality::Medium, EffQualitySettings);
  if (BattleHost* battle = BATTLEHOST()) battle->Notice(85);
}

// --- touch ---------------------------------------------------------------------------------------

bool OMap::TouchRelease(engine::Vec2 pointer, bool inside) {
  if (TouchState == ETouchState::None) return false;
  const ETouchState was = TouchState;
  TouchState = ETouchState::None;
  if (inside) {
    TouchPoint = {pointer.x, pointer.y, 0.0f};
    if (BattleObjBase* marker = TouchPosObj.Get()) {
      if (engine::render::CameraComponent* cam = MainCamera()) {
        engine::Vec3 w = cam->Get().ScreenToWorldPoint(TouchPoint);
        marker->SetPosition({w.x, w.y, 0.0f});
      }
    }
  }
  SetBunkerTarget(nullptr);
  return inside && was == ETouchState::Press;
}

bool OMap::HandleTouch() {
  if (Ui == nullptr) return false;
  const auto& touches = Ui->Touches();
  const engine::Vec2 screen{static_cast<float>(Ui->Screen().size.x), static_cast<float>(Ui->Screen().size.y)};
  auto inside = [&](engine::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; };
  const bool play = (IsBattlePlay == nullptr || IsBattlePlay()) && (BATTLEHOST() == nullptr || BATTLEHOST()->IsScreenPlayState());
  if (!play || touches.size() != 1) {
    const engine::Vec2 p = touches.empty() ? engine::Vec2{-1, -1} : touches[0].position;
    TouchRelease(p, false);
    return false;
  }
  const engine::ui::Touch& t = touches[0];
  bool tap = false;
  switch (t.phase) {
    case engine::ui::TouchPhase::Began:
      if (Ui->IsPointerOverUI(t.position)) {
        TouchState = ETouchState::None;
      } else {
        TouchState = ETouchState::Press;
        TouchPoint = {t.position.x, t.position.y, 0.0f};
      }
      break;
    case engine::ui::TouchPhase::Moved:
    case engine::ui::TouchPhase::Stationary: {
      engine::render::CameraComponent* cam = MainCamera();
      auto toWorld = [&](engine::Vec3 s) {
        if (cam == nullptr) return engine::Vec3{};
        engine::Vec3 w = cam->Get().ScreenToWorldPoint(s);
        return engine::Vec3{w.x, w.y, 0.0f};
      };
      if (TouchState == ETouchState::Move) {
        TouchPoint = {t.position.x, t.position.y, 0.0f};
        if (BattleObjBase* marker = TouchPosObj.Get()) marker->SetPosition(toWorld(TouchPoint));
      } else if (TouchState == ETouchState::Press && std::fabs(t.position.x - TouchPoint.x) >= 10.0f) {
        TouchState = ETouchState::Move;
        BattleObjBase* marker = TouchPosObj.Get();
        if (marker != nullptr) marker->SetPosition(toWorld(TouchPoint));
        SetBunkerTarget(marker);
      }
      break;
    }
    case engine::ui::TouchPhase::Ended:
      tap = TouchRelease(t.position, inside(t.position));
      break;
    case engine::ui::TouchPhase::Canceled:
      break;
  }
  if (tap) {
    if (engine::render::CameraComponent* cam = MainCamera()) {
      const engine::Vec3 w = cam->Get().ScreenToWorldPoint(TouchPoint);
      if (BattleObjBase* unit = FindUnitAt({w.x, w.y})) unit->OnClick();
    }
  }
  return tap;
}

BattleObjBase* OMap::FindUnitAt(engine::Vec2 world) {
  CloseEnemyGaps();  // the shape sync reads every listed enemy
  SyncShapes();
  engine::physics::ContactFilter filter;
  filter.layerMask = engine::physics::LayerTable::MaskOf(8);
  m_World.OverlapPoint({world.x, world.y}, filter, m_ShapeScratch);
  for (engine::physics::ShapeId id : m_ShapeScratch) {
    auto* col = static_cast<BattleCollider*>(m_World.GetUserData(id));
    if (col == nullptr || col->GetObject() == nullptr) continue;
    BattleObjBase* obj = col->GetObject()->GetComponent<BattleObjBase>();
    if (obj != nullptr && obj->Type == BattleObjType::Unit) return obj;
  }
  return nullptr;
}

// --- shapes --------------------------------------------------------------------------------------

void OMap::RegisterCollider(BattleCollider* collider) {
  // A shape made now is copied at the next pass: its slot takes a mark its object never has again.
  const engine::Object* o = collider->GetObject();
  const std::uint32_t stale = o->TransformVersion() - 1;
  if (collider->registryIndex >= 0) {
    const auto i = static_cast<std::size_t>(collider->registryIndex);
    if (i < m_Colliders.size() && m_Colliders[i].collider == collider) m_ShapeSeen[i] = stale;
    return;
  }
  collider->registryIndex = static_cast<int>(m_Colliders.size());
  m_Colliders.push_back({collider, o});
  m_ShapeSeen.push_back(stale);
}

void OMap::UnregisterCollider(BattleCollider* collider) {
  const int i = collider->registryIndex;
  if (i < 0 || i >= static_cast<int>(m_Colliders.size()) || m_Colliders[static_cast<std::size_t>(i)].collider != collider) {
    return;
  }
  const ListedCollider last = m_Colliders.back();
  m_Colliders[static_cast<std::size_t>(i)] = last;
  m_ShapeSeen[static_cast<std::size_t>(i)] = m_ShapeSeen.back();
  last.collider->registryIndex = i;
  m_Colliders.pop_back();
  m_ShapeSeen.pop_back();
  collider->registryIndex = -1;
}

BattleObjBase* OMap::ColliderOwner(const BattleCollider* collider) {
  return collider != nullptr ? collider->Owner() : nullptr;
}

void OMap::RefreshFlatPanels() {
  const engine::Object* root = GetObject();
  m_Flat.nodes[0] = root;
  for (int i = 0; i < 4; ++i) m_Flat.nodes[i + 1] = GetLoadPanel(static_cast<LoadPos>(i));
  auto flat = [](const engine::Object* o) {
    if (o == nullptr) return true;
    return o->Position() == engine::Vec3{} && o->Rotation() == 0.0f && o->LossyScale() == engine::Vec3::One();
  };
  m_Flat.flat = root != nullptr && std::all_of(std::begin(m_Flat.nodes), std::end(m_Flat.nodes), flat);
}

// Apart from the common part of a move so that a thousand moves a frame save no registers for it.
[[gnu::noinline]] void OMap::MarkAimDirty(BattleObjBase* obj) {
  obj->Slots().aimDirty = true;
  m_AimDirty.push_back(obj);
}

void OMap::OnObjMoved(BattleObjBase* obj) {
  if (obj == nullptr) return;
  // A rescale to the same size (grown enemies, every frame) leaves the shape's slot untouched.
  if (obj->Collider != nullptr && obj->Collider->GetMap() == this) obj->Collider->SyncIfMoved();
  // The aim circle is only read by the enemy queries: it follows at the next one (an enemy moves
  // and rescales several times between two of them).
  NoteEnemyMoved(obj);
}

namespace {

// Asks for the cache lines of the first `bytes` of *p (a hint: it changes nothing).
template <typename T>
void Prefetch(const T* p, std::size_t bytes = sizeof(T)) {
  const auto* at = reinterpret_cast<const char*>(p);
#if defined(__GNUC__) || defined(__clang__)
  for (std::size_t off = 0; off < bytes; off += 64) __builtin_prefetch(at + off);
#else
  (void)at;
  (void)bytes;
#endif
}

// Its object's parent and moved mark, on the object's first line.
void PrefetchObject(const engine::Object* o) { Prefetch(o, 64); }

}  // namespace

void OMap::SyncShapes() {
  RefreshFlatPanels();
  // Every listed enemy's aim circle is put again, in list order, at the first enemy query from
  // now on: most enemies move before it anyway, and a circle put now would be put again then.
  // The bounds of the circles start afresh with that put. (Every queued enemy is listed: a removal
  // takes its enemy off the queue.)
  m_AimDirty.clear();
  m_AimQueuedAtSync = false;
  m_MaxAimReach = 0.0f;
  m_AimAny = false;
  // The same walk numbers the list by place (ReindexEnemies), which the frame's sort leaves to
  // it: both write the same line of each enemy, its map bookkeeping, read here once a frame
  // instead of twice. (A tap's sync numbers the list it has just closed up.)
  const std::size_t enemies = m_Enemies.size();
  for (std::size_t k = 0; k < enemies; ++k) {
    BattleObjBase* obj = m_Enemies[k].obj;
    BattleObjBase::MapSlots& slots = obj->Slots();
    slots.enemyIndex = static_cast<int>(k);
    slots.aimDirty = true;
    m_AimDirty.push_back(obj);
  }
  m_EnemyIndexEnd = static_cast<int>(enemies);
  m_EnemyRemovals = 0;
  m_AimAllQueued = true;
  // Each check reads its object (found in the list), scattered over the heap: those a few places
  // ahead are fetched while the current ones are checked. The mark of the shape's last copy is in
  // m_ShapeSeen: the shape itself is read only when its object moved since.
  constexpr std::size_t kAhead = 6;
  const std::size_t count = m_Colliders.size();
  // A copy changes neither list (it notes its mark in its own place of m_ShapeSeen): their storage
  // is found once, not again after every copy.
  const ListedCollider* const listed = m_Colliders.data();
  const std::uint32_t* const seen = m_ShapeSeen.data();
  // The last two parents found flat (the flat nodes stay through the pass): shapes stand below
  // one or two panels, whose test is then one comparison or two instead of the node set's five.
  const engine::Object* flatA = nullptr;
  const engine::Object* flatB = nullptr;
  auto sync = [&](std::size_t i) {
    // SyncIfMoved of a collider of this map, its unmoved case decided here: a mark equal to the
    // last copy's below a flat node is one the object had then, so it has kept that parent too
    // (a change of parent moves the mark), which is the condition UnmovedBelow tests.
    const ListedCollider& at = listed[i];
    if (at.object->TransformVersion() == seen[i]) {
      const engine::Object* parent = at.object->Parent();
      if (parent != nullptr && (parent == flatA || parent == flatB)) return;
      if (IsFlatParent(parent)) {
        flatB = flatA;
        flatA = parent;
        return;
      }
    }
    at.collider->SyncTransform();
  };
  // Every check but the last few has an object to fetch ahead: two loops, no test of the place.
  const std::size_t fetching = count > kAhead ? count - kAhead : 0;
  for (std::size_t i = 0; i < fetching; ++i) {
    PrefetchObject(listed[i + kAhead].object);
    sync(i);
  }
  for (std::size_t i = fetching; i < count; ++i) sync(i);
}
