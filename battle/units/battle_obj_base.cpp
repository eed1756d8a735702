#include "battle/units/battle_obj_base.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

#include "tables/tool_data.h"
#include "battle/field/battle_host.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"
#include "user/util/utile_class_math.h"

namespace {

bool BelowZero(float x) { return Utile_Class_Math::CheckBelowZero(x); }

/// What both OnPlay forms start with: the particles from their beginning and, on a map, the object
/// playing. The map, or none (then nothing plays).
OMap* StartPlaying(BattleObjBase& o) {
  for (auto* ps : o.Particles) {
    ps->Clear(false);
    ps->Restart(false);
  }
  OMap* map = o.Map();
  if (map == nullptr) return nullptr;
  o.IsPlay = true;
  o.Slots().pooled = false;
  return map;
}

// The time-scale list mutes the loops of its subscribers. An object set up without a looping sound
// (most pooled shots and timers) only follows it: when it starts a loop after all (a sound given at
// run time), is set up again or leaves, its _isMute takes the last broadcast sent since it began
// following, as if it had been called.

bool HasLoopSound(const BattleObjBase& o) {
  for (const auto& [mode, snd] : o.Sound) {
    if (snd.Loop) return true;
  }
  return false;
}

/// A follower takes the mute of the broadcasts sent since its ticket (and a new ticket).
void CatchUpMute(BattleObjBase& o, BattleBroadcast<float>& list) {
  BroadcastSlot& slot = o.Slots().onTimeScale;
  if (const std::tuple<float>* last = list.SentSince(slot)) {
    o._isMute = BelowZero(std::get<0>(*last));
    list.Follow(&slot);
  }
}

}  // namespace

// --- TimeInfo ------------------------------------------------------------------------------------

float TimeInfo::ReachEnd() {
  const float overshoot = std::fabs(Now);
  Now = 0.0f;
  if (EndCB) EndCB();
  return overshoot;
}

float TimeInfo::GetAmount() const {
  if (!IsUse()) return 0.0f;
  return std::clamp(1.0f - Now / Max, 0.0f, 1.0f);
}

// --- records -------------------------------------------------------------------------------------

bool BattleObjBase::SPlaySND::FromJson(const nlohmann::json& j, SPlaySND& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected {\"Snd\": number, \"Loop\": bool}";
    return false;
  }
  out = {};
  if (auto it = j.find("Snd"); it != j.end()) {
    if (!it->is_number_integer()) {
      error = "Snd must be a sound number";
      return false;
    }
    out.Snd = it->get<int>();
  }
  if (auto it = j.find("Loop"); it != j.end()) {
    if (!it->is_boolean()) {
      error = "Loop must be true or false";
      return false;
    }
    out.Loop = it->get<bool>();
  }
  return true;
}

nlohmann::json BattleObjBase::SPlaySND::ToJson() const { return {{"Snd", Snd}, {"Loop", Loop}}; }

bool BattleObjBase::DelayedCall::Update(float deltatime) {
  Time -= deltatime;
  return BelowZero(Time);
}

void BattleObjBase::DelayedCall::Push(BattleObjBase* obj) const {
  if (EndCB) EndCB(obj);
}

// --- construction and hooks ----------------------------------------------------------------------

BattleObjBase::BattleObjBase() = default;

BattleObjBase::~BattleObjBase() {
  // A parked copy waits in its map's pool by its address alone.
  if (!m_Slots.pooled) return;
  if (OMap* map = m_Map.Get()) map->ForgetParked(this);
}

void BattleObjBase::Awake() {
  Particles = GetObject()->GetComponentsInChildren<engine::render::ParticleSystemComponent>(true);
  CheckBodySize();
}

void BattleObjBase::OnDisable() {
  // A pooled or destroyed object leaves no loop playing.
  StopLoops();
  LeaveMapLists();
}

void BattleObjBase::LeaveMapLists() {
  OMap* map = Map();
  if (map == nullptr) return;
  map->f_BattleObjUpdate().Remove(&m_Slots.onUpdate);
  map->f_BattleObjScale().Remove(&m_Slots.onScale);
  CatchUpMute(*this, map->f_BattleTimeScale());
  map->f_BattleTimeScale().Remove(&m_Slots.onTimeScale);
}

// --- map -----------------------------------------------------------------------------------------

OMap* BattleObjBase::FindMap() const {
  if (GetObject() == nullptr) return nullptr;
  // Objects of the map's own template (the bunkers) and everything loaded under its panels.
  OMap* found = GetObject()->GetComponentInParent<OMap>();
  if (found != nullptr) {
    m_Map = found;
    m_MapFlat = &found->FlatNodes();
  }
  return found;
}

void BattleObjBase::SetMap(OMap* map) {
  // A parked copy waits in the pool of the map it is bound to, and only that map hears of its end.
  if (m_Slots.pooled) {
    OMap* old = m_Map.Get();
    if (old != nullptr && old != map) {
      old->ForgetParked(this);
      m_Slots.pooled = false;  // parked nowhere now
    }
  }
  m_Map = map;
  m_MapFlat = map != nullptr ? &map->FlatNodes() : nullptr;
}

BattleObjBase* BattleObjBase::BunkerObj() const {
  OMap* map = Map();
  return map != nullptr ? map->GetBunkerObj(PlayerPos) : nullptr;
}

OBunker* BattleObjBase::Bunker() const {
  BattleObjBase* b = BunkerObj();
  return b != nullptr ? b->AsBunker() : nullptr;
}

OUnit* BattleObjBase::GetTeamUnit(int unitidx) const {
  OMap* map = Map();
  return map != nullptr ? map->GetUnit(PlayerPos, unitidx) : nullptr;
}

engine::Random& BattleObjBase::Rand() const {
  if (OMap* map = Map()) return map->Rand();
  // Outside a map there is no battle; the object's own fixed generator keeps such calls repeatable.
  return m_OrphanRandom;
}

std::pair<int, int> BattleObjBase::GetRank() const {
  const ToolData* td = TDATA();
  return CalcRank(LV, td != nullptr ? td->Get_UnitCardMaxRank(GetUnitIdx()) : 0);
}

std::pair<int, int> BattleObjBase::CalcRank(int lv, int maxRank) {
  // Every unit has at least its first rank: a unit without rank cards counts as rank 1, so LV 0
  // reads (1, 0) whatever the table holds.
  const int m = std::max(maxRank, 1);
  const int q = lv / 4;
  if (q + 1 < m) return {q + 1, lv % 4};
  return {m, lv - 4 * m + 4};
}

// --- body ----------------------------------------------------------------------------------------

void BattleObjBase::CheckBodySize() {
  if (Collider != nullptr) return;
  if (GetObject() == nullptr) return;
  Collider = GetObject()->GetComponent<BattleCollider>();
  if (Collider == nullptr) return;
  NoteShape(Collider, Collider->Shape().IsSet(), Collider->Kind() == engine::physics::ShapeKind::Circle);
  BodyOffset = Collider->offset;
  switch (Collider->Kind()) {
    case engine::physics::ShapeKind::Box:
    case engine::physics::ShapeKind::Capsule:
      BodySize = Collider->size;
      break;
    case engine::physics::ShapeKind::Circle:
      BodySize = {2.0f * Collider->radius, 2.0f * Collider->radius};
      break;
    case engine::physics::ShapeKind::Polygon: {
      if (Collider->points.empty()) break;
      float minx = Collider->points[0].x, maxx = minx, miny = Collider->points[0].y, maxy = miny;
      for (const engine::Vec2& p : Collider->points) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
      }
      BodySize = {maxx - minx, maxy - miny};
      break;
    }
  }
}

void BattleObjBase::SetBodySize(float w, float h) {
  CheckBodySize();
  BodySize = {w, h};
  if (Collider == nullptr) return;
  switch (Collider->Kind()) {
    case engine::physics::ShapeKind::Box:
    case engine::physics::ShapeKind::Capsule:
      Collider->SetSize({w, h});
      break;
    case engine::physics::ShapeKind::Circle:
      Collider->SetRadius(std::max(w, h) / 2.0f);
      break;
    default:
      break;
  }
  if (OMap* map = Map()) map->OnObjMoved(this);
}

namespace {
// The object's own scale (1 without an object).
engine::Vec3 OwnScale(const engine::Object* o) { return o != nullptr ? o->LocalScale() : engine::Vec3::One(); }
// (v.x * s.x, v.y * s.y, 0).
engine::Vec3 Scaled(engine::Vec2 v, engine::Vec3 s) { return {v.x * s.x, v.y * s.y, 0.0f}; }
// The x of a scaled body with a circle shape, else its diagonal.
float MaxOfBody(bool circle, engine::Vec3 b) { return circle ? b.x : b.Length(); }
}  // namespace

bool BattleObjBase::CircleBody() const {
  if (m_ShapeKnown) {
    assert(Collider != nullptr && Collider->Shape().IsSet() &&
           m_ShapeCircle == (Collider->Kind() == engine::physics::ShapeKind::Circle) && "the shape's note is stale");
    return m_ShapeCircle;
  }
  return Collider != nullptr && Collider->Kind() == engine::physics::ShapeKind::Circle;
}

engine::Vec3 BattleObjBase::GetBodySize() const { return Scaled(BodySize, OwnScale(GetObject())); }

float BattleObjBase::GetMaxBodySize() const { return MaxOfBody(CircleBody(), GetBodySize()); }

engine::Vec3 BattleObjBase::GetOffset() const { return Scaled(BodyOffset, OwnScale(GetObject())); }

BattleObjBase::BodyReach BattleObjBase::GetBodyReach() const {
  const engine::Vec3 s = OwnScale(GetObject());
  return {Scaled(BodyOffset, s), MaxOfBody(CircleBody(), Scaled(BodySize, s))};
}

engine::Vec3 BattleObjBase::GetOffsetPosition() const { return GetPosition() + GetOffset(); }

engine::Vec3 BattleObjBase::GetRandompos() {
  const engine::Vec3 b = GetBodySize();
  engine::Random& r = Rand();
  const float x = Utile_Class_Math::Get_RandomStatic(r, -b.x / 2.0f, b.x / 2.0f);
  const float y = Utile_Class_Math::Get_RandomStatic(r, -b.y / 2.0f, b.y / 2.0f);
  return {x, y, 0.0f};
}

bool BattleObjBase::IsInAreaDis(engine::Vec3 spos, float mindis, float maxdis) const {
  const BodyReach body = GetBodyReach();
  const float half = body.maxBody / 2.0f;
  const float d = engine::Vec3::Distance(GetPosition() + body.offset, spos);
  return d <= maxdis + half && d >= std::max(mindis - half, 0.0f);
}

void BattleObjBase::FollowMoveBelowFlat(OMap* map, const engine::Object* parent) {
  // Below a flat panel the shape takes the local transform as it stands: handed over here rather
  // than found out again by the map. What else the map does for a move is for listed enemies only
  // (their aim circle).
  if (Collider != nullptr && Collider->GetMap() == map) {
    Collider->SyncBelowFlat(*map, *this, parent);
    map->NoteEnemyMoved(this);
  } else {
    map->OnObjMoved(this);
  }
}

void BattleObjBase::SetPosition(engine::Vec3 pos) {
  engine::Object* o = GetObject();
  if (o == nullptr) return;
  OMap* map = Map();
  const engine::Object* parent = o->Parent();
  if (map != nullptr && map->IsFlatParent(parent)) {
    o->SetLocalPosition(pos);
    FollowMoveBelowFlat(map, parent);
    SetDir();
    return;
  }
  o->SetPosition(pos);
  if (map != nullptr) map->OnObjMoved(this);
  SetDir();
}

// --- life cycle ----------------------------------------------------------------------------------

void BattleObjBase::SetData(const Args& args) {
  (void)args;
  EndCB.clear();
  mapscalefinished = false;
  IsPlay = false;
  MapPosScale = 1.0f;
  m_Slots.pooled = false;
  SetLoopSoundCB();
}

void BattleObjBase::OnPlay() {
  SND_Play(EObjSndMode::Start);
  // The other form's start without a routine of its own (no empty std::function made and passed).
  OMap* map = StartPlaying(*this);
  if (map == nullptr) return;
  if (Timers) Timers->clear();
  m_DelayedCallsMarked = false;
  // The map's frame calls OnUpdate of a thousand objects: through a plain function, not a
  // std::function around a lambda.
  const auto step = [](void* self, float dt, float run) { static_cast<BattleObjBase*>(self)->OnUpdate(dt, run); };
  map->f_BattleObjUpdate().Add(this, step, this, &m_Slots.onUpdate);
}

void BattleObjBase::OnPlay(std::function<void(float, float)> cb) {
  OMap* map = StartPlaying(*this);
  if (map == nullptr) return;
  if (cb) {
    if (Timers) Timers->clear();
    m_DelayedCallsMarked = false;
    map->f_BattleObjUpdate().Add(this, std::move(cb), &m_Slots.onUpdate);
  }
}

void BattleObjBase::OnPlay(float deltitime, float totaltime) {
  OnPlay();
  for (auto* ps : Particles) ps->system.Simulate(deltitime, true);
  OnUpdate(deltitime, totaltime);
}

void BattleObjBase::OnUpdate(float deltatime, float runtime) {
  if (!IsPlay) return;
  // Tested here, in line: the enemies and heroes step through this frame, and nearly none of them
  // has a delayed call.
  if (m_DelayedCallsMarked) UpdateDelayedCalls(deltatime);
  Proc(deltatime, runtime);
}

void BattleObjBase::Proc(float deltatime, float runtime) {
  if (HasProcCB()) RunProcCB(deltatime, runtime);
}

void BattleObjBase::SetSkipProc(int cnt) { SkipProc = std::max(SkipProc, cnt); }

void BattleObjBase::Remove() {
  OMap* map = Map();
  if (map == nullptr) return;
  StopLoops();
  if (!Sound.empty()) SND_Play(EObjSndMode::End);  // most objects have no sounds at all
  map->RemoveObj(this);
}

void BattleObjBase::OnEnd() {
  if (!IsPlay) return;
  IsPlay = false;
  // An object that ends without Remove (the map clearing the field) leaves no loop playing.
  StopLoops();
  // Subscribers added while the list runs are dropped with it.
  std::vector<EndEntry> list;
  list.swap(EndCB);
  for (auto& e : list) {
    if (e.cb) e.cb(this);
  }
  EndCB.clear();
  // The list's storage goes back to the object: a pooled object's next use subscribes again
  // without an allocation.
  list.clear();
  if (EndCB.capacity() < list.capacity()) EndCB.swap(list);
}

void BattleObjBase::SetStartLV() { LV = std::max(LV, 1); }

engine::ListenerId BattleObjBase::SetEndCB(EndCallback cb) {
  if (!cb) return 0;
  EndCB.emplace_back(++m_LastEndId, std::move(cb));  // made in place: no entry moved in
  return m_LastEndId;
}

void BattleObjBase::RemoveEndCB(engine::ListenerId id) {
  auto it = std::find_if(EndCB.begin(), EndCB.end(), [id](const EndEntry& e) { return e.id == id; });
  if (it != EndCB.end()) EndCB.erase(it);
}

void BattleObjBase::UsePosScale() {
  OMap* map = Map();
  if (map == nullptr) return;
  // Run for every enemy after each frame: a plain function, not a std::function around a lambda.
  const auto refresh = [](void* self) { static_cast<BattleObjBase*>(self)->SetScaleChange(); };
  map->f_BattleObjScale().Add(this, refresh, this, &m_Slots.onScale);
}

void BattleObjBase::SetLoopSoundCB() {
  OMap* map = Map();
  if (map == nullptr) return;
  BattleBroadcast<float>& list = map->f_BattleTimeScale();
  CatchUpMute(*this, list);
  if (!HasLoopSound(*this)) {
    list.Follow(&m_Slots.onTimeScale);
    return;
  }
  // Subscribed at every reuse of a pooled object: a plain function, not a std::function around a lambda.
  const auto mute = [](void* self, float s) { static_cast<BattleObjBase*>(self)->SND_AllMute(s); };
  list.Add(this, mute, this, &m_Slots.onTimeScale);
}

void BattleObjBase::SetScaleChange() {
  if (!IsPlay || Type != BattleObjType::Enemy) return;
  const engine::Vec3 p = GetPosition();
  if (!Utile_Class_Math::CheckFloatValue(p.y, lastY) || !Utile_Class_Math::CheckFloatValue(p.x, lastX)) ApplyScale();
}

void BattleObjBase::ApplyScale() { Rescale(false, 0.0f, 0.0f); }

void BattleObjBase::ApplyScaleWithHorizon(float x, float horizonY) { Rescale(true, x, horizonY); }

void BattleObjBase::Rescale(bool known, float x, float horizonY) {
  OMap* map = Map();
  engine::Object* o = GetObject();
  if (map == nullptr || o == nullptr) return;
  // The parent decides both where the object stands (below a flat node of its map world = local,
  // as GetPosition reads it) and how its rescale is told to the map: looked at once.
  const engine::Object* parent = o->Parent();
  const bool flat = map->IsFlatParent(parent);
  const engine::Vec3 p = flat ? o->LocalPosition() : o->Position();
  lastX = p.x;
  lastY = p.y;
  // The horizon the caller found holds at its own x, compared bit for bit (a move through the
  // world position may round x).
  if (known && std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(p.x)) {
    MapPosScale = map->EvaluateHorizonScale(p, horizonY, mapscalefinished);
  } else {
    MapPosScale = map->EvaluateHorizonScale(p, mapscalefinished);
  }
  const float s = BaseScale * MapPosScale;
  o->SetLocalScale({s, s, s});
  if (flat) {
    FollowMoveBelowFlat(map, parent);
  } else {
    map->OnObjMoved(this);
  }
}

// --- delayed calls -------------------------------------------------------------------------------

void BattleObjBase::SetDelayedCall(float time, EndCallback endcb) {
  if (!endcb || BelowZero(time)) return;
  if (!Timers) Timers = std::make_unique<std::vector<DelayedCall>>();
  Timers->emplace_back(time, std::move(endcb));
  m_DelayedCallsMarked = true;
}

void BattleObjBase::UpdateDelayedCalls(float deltatime) {
  assert((m_DelayedCallsMarked || !Timers || Timers->empty()) && "a delayed call is pending without its mark");
  if (!m_DelayedCallsMarked) return;
  if (!Timers || Timers->empty()) {
    m_DelayedCallsMarked = false;
    return;
  }
  // Walk from the last to the first; calls added during the walk sit past the start index and
  // wait for the next frame. A call may clear the list (a restart): re-check the size each step.
  for (std::size_t i = Timers->size(); i-- > 0;) {
    if (!Timers || i >= Timers->size()) continue;
    if ((*Timers)[i].Update(deltatime)) {
      DelayedCall call = std::move((*Timers)[i]);
      Timers->erase(Timers->begin() + static_cast<std::ptrdiff_t>(i));
      call.Push(this);
    }
  }
  if (Timers && Timers->empty()) m_DelayedCallsMarked = false;
}

// --- sounds --------------------------------------------------------------------------------------

void BattleObjBase::SND_Play(EObjSndMode mode) {
  if (Sound.empty()) return;  // most objects have no sounds at all
  auto it = Sound.find(mode);
  if (it == Sound.end()) return;
  BattleHost* host = BATTLEHOST();
  if (mode == EObjSndMode::End || !it->second.Loop) {
    if (host != nullptr) host->PlayEffSound(it->second.Snd);
    return;
  }
  if (Dic_LoopSnd.count(mode) != 0) return;
  if (BroadcastFollows(m_Slots.onTimeScale)) SetLoopSoundCB();  // a loop sound given after the set-up
  // A loop that could not be started is remembered for its mode (not retried) but not listed.
  const int channel = host != nullptr ? host->PlayEffLoopSound(it->second.Snd, _isMute) : -1;
  m_LoopsMarked = true;
  Dic_LoopSnd[mode] = channel;
  if (channel > 0) LoopSnd.push_back(channel);
}

void BattleObjBase::StopLoops() {
  assert((m_LoopsMarked || (LoopSnd.empty() && Dic_LoopSnd.empty())) && "a loop was remembered without its mark");
  if (!m_LoopsMarked) return;
  SND_AllStop();
}

void BattleObjBase::SND_Stop(EObjSndMode mode) {
  auto it = Dic_LoopSnd.find(mode);
  if (it == Dic_LoopSnd.end()) return;
  const int channel = it->second;
  Dic_LoopSnd.erase(it);
  if (channel <= 0) return;
  std::erase(LoopSnd, channel);
  if (BattleHost* host = BATTLEHOST()) host->StopEffSound(channel);
}

void BattleObjBase::SND_AllStop() {
  std::vector<int> channels;
  channels.swap(LoopSnd);
  Dic_LoopSnd.clear();
  m_LoopsMarked = false;
  if (channels.empty()) return;
  BattleHost* host = BATTLEHOST();
  if (host == nullptr) return;
  for (int channel : channels) host->StopEffSound(channel);
}

void BattleObjBase::SND_AllMute(float timeScale) {
  _isMute = BelowZero(timeScale);
  if (LoopSnd.empty()) return;
  BattleHost* host = BATTLEHOST();
  if (host == nullptr) return;
  for (int channel : LoopSnd) host->SetEffSoundMute(channel, _isMute);
}

// --- hit points and defaults ---------------------------------------------------------------------

bool BattleObjBase::IsImmuneBuff(EBuffType, bool) { return false; }

bool BattleObjBase::OnDamage(BattleObjBase*, BattleObjBase*, int, float, bool, bool) { return false; }

bool BattleObjBase::OnDamage(BattleObjBase*, EElement, int, float, bool, bool) { return false; }

bool BattleObjBase::OnDamage(BattleObjBase*, int, float, bool, bool) { return false; }

float BattleObjBase::GetAtk_DIS(int, float, float, bool) const { return 0.0f; }

void BattleObjBase::Recovery_AddHP(float add) {
  float per = 0.0f;
  if (const BuffInfo* b = GetBuff(EBuffType::RecoveryDown)) per = -b->Value;
  const float amount = static_cast<float>(GameValue::Calc_Stat(add, per, 0.0));
  if (amount < 1.0f) return;
  HP = std::min(HP + amount, MaxHP);
}

void BattleObjBase::DamageHP(float damage, engine::Vec3, bool) { HP -= damage; }

bool BattleObjBase::IsSearchTarget(bool) const { return !IsDie(); }

bool BattleObjBase::CheckBuffDef(EBuffType, float&) { return false; }

int BattleObjBase::CalcLastDmg(float damage, int, OEnemy*) {
  // Round half to even in double, then hold to the int range instead of overflowing.
  if (std::isnan(damage)) return 0;
  const double r = std::nearbyint(static_cast<double>(damage));
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

int BattleObjBase::GetMaxCriDmg(int, OEnemy*) { return 1; }

void BattleObjBase::OnClick() {
  if (ClickCB) ClickCB();
}
