#include "battle/effects/o_eff.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/physics/world.h"
#include "engine/render/renderer.h"
#include "user/util/utile_class_math.h"

namespace {

using Math = Utile_Class_Math;

float PlaneDistanceSq(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

engine::physics::Vec2 ToPhys(engine::Vec3 v) { return {v.x, v.y}; }

/// A countdown as Init(0) leaves it (checked in debug builds where a reset is left out).
[[maybe_unused]] bool IsReset(const TimeInfo& t) { return t.Now == 0.0f && t.Max == 0.0f && t.LoopCnt == 0 && !t.EndCB; }

}  // namespace

OEff::OEff() { m_TriggerResult.reserve(16); }

// A pass target's end call holds this effect by its address: it must not outlive the effect.
OEff::~OEff() { ClearPassTargets(); }

void OEff::Awake() {
  BattleObjBase::Awake();
  m_DefaultUseTrigger = IsUseTrigger;
  m_BaseCheckEnd = typeid(*this) == typeid(OEff);
}

void OEff::SetEffIdentity(EEffName name, EElement ele, int unitNo) {
  Type = BattleObjType::Eff;
  EffName = name;
  Ele = ele;
  UnitNo = unitNo;
}

// --- life cycle --------------------------------------------------------------------------------

void OEff::SetData(const Args& args) {
  ++m_UseSerial;
  // Every countdown below is put out of use. A pooled shot is set up again some frames after its
  // last set-up, with most of its lines gone from the caches, and most uses never touch the
  // countdowns, calls, options and groups: those whose marks are clear are as a reset leaves them
  // (see the marks), and their lines stay unread.
  const std::uint8_t steps = m_FrameSteps;
  m_FrameSteps = 0;
  assert(((steps & kStepTimeCall) != 0 || (IsReset(TimeCall) && !TimeCallCB)) &&
         "the one-shot call was set without its mark");
  assert(((steps & kStepIntervalCB) != 0 || (IsReset(Interval_CB_Time) && !Interval_CB)) &&
         "the interval call was set without its mark");
  assert(((steps & kStepInterval) != 0 || IsReset(IntervalTime)) && "the interval was set without its mark");
  assert((m_ValuesHeld || m_Values.empty()) && (m_GroupsHeld || m_GroupData.empty()) &&
         "an option value or group record was kept without its mark");
  if ((steps & kStepTimeCall) != 0) {
    TimeCall.Init(0.0f);
    TimeCallCB = nullptr;
  }
  if ((steps & kStepIntervalCB) != 0) {
    Interval_CB_Time.Init(0.0f);
    Interval_CB = nullptr;
  }
  if (m_ValuesHeld) {
    m_Values.clear();
    m_ValuesHeld = false;
  }
  TriggerCB = nullptr;
  // SetCastingTime(nullptr): the own lifetime cleared and a tied countdown let go. An effect tied
  // to none has let go of its last one already (every link's end call is stale), so its link
  // serial stays as it is.
  EndTime.Init(0.0f);
  if (m_CastingTime != nullptr) ReleaseCasting();
  if ((steps & kStepInterval) != 0) IntervalTime.Init(0.0f);
  Reflection[0] = 0;
  Reflection[1] = 0;
  Pull = 0.0f;
  ClearPassTargets();
  if (m_GroupsHeld) {
    m_GroupData.clear();
    m_GroupsHeld = false;
  }
  // A reused effect must not carry its last use's hits, piercing or trail into this one: a first
  // step of length 0 would otherwise hand the old hit list to the new handler. Creators that set
  // these after loading behave as before.
  ClearResult();
  Piercing = 0;
  TailTime.Init(0.0f);
  TailTimeCB = nullptr;
  IsUseTrigger = m_DefaultUseTrigger;
  SetProcCB(nullptr);  // the last use's step must not run in this one
  BattleObjBase::SetData(args);
}

void OEff::OnUpdate(float deltatime, float runtime) {
  StepFrame(deltatime, [&] { Proc(deltatime, runtime); });
}

bool OEff::RunOptionalSteps(float deltatime, std::uint64_t serial) {
  // A step may put another countdown in use, so each mark is read when its step comes.
  if ((m_FrameSteps & kStepPass) != 0) {
    if (m_PassTargets.empty()) {
      m_FrameSteps &= static_cast<std::uint8_t>(~kStepPass);
    } else {
      CheckDelayPasstarget(deltatime);
    }
  }
  if ((m_FrameSteps & kStepPull) != 0 && Pull != 0.0f) {
    Proc_Pull_Noraml(deltatime);
    if (!StillPlaying(serial)) return false;
  }
  if ((m_FrameSteps & kStepInterval) != 0 && InUse(IntervalTime)) {
    CheckInterval(deltatime);
    if (!StillPlaying(serial)) return false;
  }
  if ((m_FrameSteps & kStepIntervalCB) != 0 && InUse(Interval_CB_Time)) {
    CheckIntervalCB(deltatime);
    if (!StillPlaying(serial)) return false;
  }
  if ((m_FrameSteps & kStepTimeCall) != 0 && InUse(TimeCall)) {
    CheckTimeCallCB(deltatime);
    if (!StillPlaying(serial)) return false;
  }
  return true;
}

bool OEff::FrameStepsCover() const {
  const auto marked = [this](std::uint8_t step) { return (m_FrameSteps & step) != 0; };
  return (m_PassTargets.empty() || marked(kStepPass)) && (Pull == 0.0f || marked(kStepPull)) &&
         (!InUse(IntervalTime) || marked(kStepInterval)) && (!InUse(Interval_CB_Time) || marked(kStepIntervalCB)) &&
         (!InUse(TimeCall) || marked(kStepTimeCall)) &&
         ((m_CastingTime == nullptr && !InUse(EndTime)) || marked(kStepEnd)) &&
         (!InUse(TailTime) || marked(kStepTrail)) && (Reflection[0] <= 0 || marked(kStepReflect)) &&
         m_ResultHeld == !m_TriggerResult.empty();
}

void OEff::OnEnd() {
  ClearPassTargets();
  BattleObjBase::OnEnd();
}

void OEff::SetQuality(int quality) {
  assert((m_RenderersHidden || m_QualityHideRenderers.empty()) && "renderers were hidden without the mark");
  if (quality < static_cast<int>(ShowQuality)) {
    if (m_RenderersHidden && !m_QualityHideRenderers.empty()) return;
    engine::Object* obj = GetObject();
    if (obj == nullptr) return;
    for (engine::render::Renderer* r : obj->GetComponentsInChildren<engine::render::Renderer>(true)) {
      if (!r->Enabled()) continue;
      r->SetEnabled(false);
      m_QualityHideRenderers.emplace_back(r);
      m_RenderersHidden = true;
    }
    return;
  }
  // Shown (every load of an effect at the usual quality): nothing hidden, nothing to look at.
  if (!m_RenderersHidden) return;
  for (auto& ref : m_QualityHideRenderers) {
    if (engine::render::Renderer* r = ref.Get()) r->SetEnabled(true);
  }
  m_QualityHideRenderers.clear();
  m_RenderersHidden = false;
}

// --- periods -----------------------------------------------------------------------------------

void OEff::CheckInterval(float deltatime) {
  if (!IsPlay || !IntervalTime.IsPlay()) return;
  if (m_CastingTime == nullptr && EndTime.IsUse() && Math::CheckBelowZero(EndTime.Now - deltatime) &&
      !HasValue(VALUE_KEY_TICK_ON_END)) {
    return;
  }
  const std::uint64_t serial = m_UseSerial;
  RunPeriods(IntervalTime, deltatime, [&] {
    CheckTrigger_Collider(0);
    return StillPlaying(serial);
  });
}

void OEff::CheckIntervalCB(float delta) {
  if (!IsPlay || !Interval_CB_Time.IsPlay()) return;
  const std::uint64_t serial = m_UseSerial;
  RunPeriods(Interval_CB_Time, delta, [&] {
    EffCallback cb = Interval_CB;
    if (cb) cb(this);
    return StillPlaying(serial);
  });
}

void OEff::CheckTimeCallCB(float delta) {
  if (!InUse(TimeCall)) return;
  TimeCall.Update(-delta);
  if (!TimeCall.IsEnd()) return;
  // Cleared before the call, so the callback may arm a new one.
  EffCallback cb = std::move(TimeCallCB);
  TimeCallCB = nullptr;
  TimeCall.Init(0.0f);
  m_FrameSteps &= static_cast<std::uint8_t>(~kStepTimeCall);
  if (cb) cb(this);
}

// --- lifetime ----------------------------------------------------------------------------------

void OEff::ReleaseCasting() {
  // The countdown belongs to the caster and may be gone: never touch it here. Its end call
  // checks the link serial and ignores links that were released.
  m_CastingTime = nullptr;
  ++m_CastingLink;
}

void OEff::SetCastingTime(TimeInfo* casting) {
  EndTime.Init(0.0f);
  ReleaseCasting();
  m_CastingTime = casting;
  if (casting == nullptr) {
    m_FrameSteps &= static_cast<std::uint8_t>(~kStepEnd);  // no lifetime and nothing tied
    return;
  }
  m_FrameSteps |= kStepEnd;
  const std::uint64_t link = m_CastingLink;
  engine::Ref<OEff> self(this);
  CountdownEndCall previous = std::move(casting->EndCB);
  casting->EndCB = [previous = std::move(previous), self, link]() {
    if (previous) previous();
    OEff* eff = self.Get();
    if (eff != nullptr && eff->m_CastingLink == link && eff->m_CastingTime != nullptr && eff->IsPlay) {
      eff->CastingEnd();
    }
  };
}

void OEff::SetCastingTime(float time) {
  EndTime.Init(time);
  m_FrameSteps |= kStepEnd;
}

void OEff::AddCastingTime(float add) {
  if (!IsPlay) return;
  EndTime.Add(add);
  m_FrameSteps |= kStepEnd;
}

float OEff::GetMaxTime() const { return m_CastingTime != nullptr ? m_CastingTime->Max : EndTime.Max; }

float OEff::GetRunTime() const {
  return m_CastingTime != nullptr ? m_CastingTime->GetRuntime() : EndTime.GetRuntime();
}

bool OEff::CheckEnd(float delta) {
  if (m_CastingTime != nullptr) {
    // Its end call normally ends the effect; a caster that restarted the countdown cleared that
    // call, so an ended countdown ends the effect here too rather than leaving it for good.
    if (m_CastingTime->IsUse() && m_CastingTime->IsEnd()) {
      CastingEnd();
      return true;
    }
    return !m_CastingTime->IsPlay();
  }
  if (!InUse(EndTime)) return false;
  EndTime.Update(-delta);
  if (!EndTime.IsEnd()) return false;
  CastingEnd();
  return true;
}

void OEff::CastingEnd() {
  ReleaseCasting();
  EndTime.Init(0.0f);
  m_FrameSteps &= static_cast<std::uint8_t>(~kStepEnd);
  Remove();
}

// --- intervals, calls, trail -------------------------------------------------------------------

void OEff::CopyIntervalTime(const TimeInfo& time) {
  IntervalTime.Init(time.Max);
  IntervalTime.Now = time.Now;
  m_FrameSteps |= kStepInterval;
}

void OEff::SetIntervalCB(float time, EffCallback cb) {
  Interval_CB_Time.Init(time);
  Interval_CB = std::move(cb);
  m_FrameSteps |= kStepIntervalCB;
}

void OEff::SetTimeCall(float time, EffCallback cb) {
  TimeCall.Init(time);
  TimeCallCB = std::move(cb);
  m_FrameSteps |= kStepTimeCall;
}

void OEff::SetTailTime(float time, TailCallback cb) {
  TailTime.Init(time);
  TailTimeCB = std::move(cb);
  if (InUse(TailTime)) m_FrameSteps |= kStepTrail;
}

void OEff::CopyTailTime(const TimeInfo& time, TailCallback cb) {
  TailTime.Init(time.Max);
  TailTime.Now = time.Now;
  TailTimeCB = std::move(cb);
  if (InUse(TailTime)) m_FrameSteps |= kStepTrail;
}

// --- counters ----------------------------------------------------------------------------------

bool OEff::CheckPiercing() {
  if (Piercing <= 0) return false;
  --Piercing;
  if (Piercing != 0) return false;
  Remove();
  return true;
}

void OEff::SetReflection(int cnt) {
  Reflection[0] = cnt;
  Reflection[1] = cnt;
  if (cnt > 0) m_FrameSteps |= kStepReflect;
}

bool OEff::SetNextReflextion() {
  if (Reflection[1] < 0) return true;
  --Reflection[0];
  return Reflection[0] <= 0;
}

// --- hit filter --------------------------------------------------------------------------------

void OEff::OnTrigger(BattleObjBase* target, const TriggerCallback* cb) {
  if (!IsPlay || !IsUseTrigger || target == nullptr) return;
  const TriggerCallback& handler = (cb != nullptr && *cb) ? *cb : TriggerCB;
  if (!handler) return;
  if (target->Type != BattleObjType::Bunker && target->Type != BattleObjType::Enemy) return;
  OMap* map = Map();
  if (map == nullptr || !map->IsInArea(target->GetPosition())) return;
  if (IsPassTarget(target)) return;
  // A copy: the handler may end this effect, and a reload may hand it a new handler.
  TriggerCallback call = handler;
  call(this, target);
}

void OEff::SortNearestFirst(std::vector<BattleObjBase*>& list, engine::Vec3 ref) {
  // Each distance once; equal distances keep their query order.
  m_SortKeys.clear();
  for (BattleObjBase* o : list) m_SortKeys.push_back({PlaneDistanceSq(o->GetPosition(), ref), o});
  const auto nearer = [](const SortKey& a, const SortKey& b) { return a.dis < b.dis; };
  if (m_SortKeys.size() <= 16) {
    // Short lists (nearly all): an insertion sort, which needs no buffer.
    for (std::size_t i = 1; i < m_SortKeys.size(); ++i) {
      const SortKey key = m_SortKeys[i];
      std::size_t j = i;
      for (; j > 0 && nearer(key, m_SortKeys[j - 1]); --j) m_SortKeys[j] = m_SortKeys[j - 1];
      m_SortKeys[j] = key;
    }
  } else {
    std::stable_sort(m_SortKeys.begin(), m_SortKeys.end(), nearer);
  }
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = m_SortKeys[i].obj;
}

int OEff::OfferFew(BattleObjBase* const* list, std::size_t count, engine::Vec3 ref) {
  assert(count >= 1 && count <= kFewCandidates && "OfferFew takes a short list that holds something");
  const std::uint64_t serial = m_UseSerial;
  if (count == 1) {
    // Nearly every hit: nothing to order, and the one target is in hand.
    OnTrigger(list[0]);
    return 1;
  }
  // SortNearestFirst's insertion sort on a copy kept here: the distances once each, equal
  // distances in query order, all taken before the first handler runs.
  SortKey keys[kFewCandidates];
  for (std::size_t i = 0; i < count; ++i) keys[i] = {PlaneDistanceSq(list[i]->GetPosition(), ref), list[i]};
  for (std::size_t i = 1; i < count; ++i) {
    const SortKey key = keys[i];
    std::size_t j = i;
    for (; j > 0 && key.dis < keys[j - 1].dis; --j) keys[j] = keys[j - 1];
    keys[j] = key;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!StillPlaying(serial)) break;
    OnTrigger(keys[i].obj);
  }
  return static_cast<int>(count);
}

int OEff::OfferSorted(std::vector<BattleObjBase*>& list, engine::Vec3 ref) {
  // Taken out of the shared list: a handler may run another query of this effect meanwhile.
  if (list.empty()) return 0;
  std::vector<BattleObjBase*> local;
  local.swap(list);
  if (local.size() > 1) SortNearestFirst(local, ref);
  const int count = static_cast<int>(local.size());
  const std::uint64_t serial = m_UseSerial;
  for (BattleObjBase* target : local) {
    if (!StillPlaying(serial)) break;
    OnTrigger(target);
  }
  local.clear();
  if (list.capacity() < local.capacity()) list.swap(local);  // keep the larger storage
  return count;
}

// --- pass targets ------------------------------------------------------------------------------

void OEff::SetPassTarget(BattleObjBase* target, float time) {
  if (target == nullptr || IsPassTarget(target)) return;
  PassEntry entry;
  entry.target = engine::Ref<BattleObjBase>(target);
  entry.key = target;
  entry.time = time;
  const std::uint64_t serial = m_UseSerial;
  // The address and the serial: small enough for the call to be kept without an allocation. Every
  // way out of the list (an end, a reload, the delay, the effect's destruction) takes the call off
  // the target again, so the address is that of a live effect whenever it runs.
  entry.endId = target->SetEndCB([eff = this, serial](BattleObjBase* ended) {
    if (eff->m_UseSerial != serial) return;
    auto& list = eff->m_PassTargets;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].key == ended) {
        // The ending object clears its own subscriber list after this call.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  });
  m_PassTargets.push_back(std::move(entry));
  m_FrameSteps |= kStepPass;
}

bool OEff::IsPassTarget(const BattleObjBase* target) const {
  // Every hit asks: without the mark the list is empty, and its line is left alone.
  if ((m_FrameSteps & kStepPass) == 0) return false;
  for (const PassEntry& e : m_PassTargets) {
    if (e.key == target) return true;
  }
  return false;
}

std::vector<BattleObjBase*> OEff::GetPassTargets() const {
  std::vector<BattleObjBase*> out;
  out.reserve(m_PassTargets.size());
  for (const PassEntry& e : m_PassTargets) out.push_back(e.key);
  return out;
}

void OEff::DropPassTarget(std::size_t index) {
  PassEntry entry = std::move(m_PassTargets[index]);
  m_PassTargets.erase(m_PassTargets.begin() + static_cast<std::ptrdiff_t>(index));
  if (BattleObjBase* t = entry.target.Get()) t->RemoveEndCB(entry.endId);
}

void OEff::ClearPassTargets() {
  while (!m_PassTargets.empty()) DropPassTarget(m_PassTargets.size() - 1);
}

void OEff::CheckDelayPasstarget(float delta) {
  for (std::size_t i = m_PassTargets.size(); i-- > 0;) {
    PassEntry& e = m_PassTargets[i];
    if (Math::CheckBelowZero(e.time)) continue;
    e.time -= delta;
    if (Math::CheckBelowZero(e.time)) DropPassTarget(i);
  }
}

// --- hit queries -------------------------------------------------------------------------------

namespace {

/// The battle object a shape of the map belongs to, or none.
BattleObjBase* OwnerOf(OMap& map, engine::physics::ShapeId id) {
  return map.ColliderOwner(static_cast<const BattleCollider*>(map.Shapes().GetUserData(id)));
}

}  // namespace

bool OEff::CollectColliderOverlaps() {
  ClearResult();
  OMap* map = Map();
  if (map == nullptr || Collider == nullptr || !Collider->IsShapeEnabled()) return false;
  engine::physics::World& world = map->Shapes();
  Collider->SyncTransform();
  std::vector<engine::physics::ShapeId>& shapes = map->ShapeScratch();
  world.OverlapShape(Collider->Shape(), ObjectFilter(world), shapes);
  for (engine::physics::ShapeId id : shapes) {
    if (BattleObjBase* o = OwnerOf(*map, id)) m_TriggerResult.push_back(o);
  }
  m_ResultHeld = !m_TriggerResult.empty();
  return true;
}

const engine::physics::ContactFilter& OEff::ObjectFilter(engine::physics::World& world) {
  if (!m_ObjectFilterReady) {
    m_ObjectFilter.layerMask = world.Layers().Mask({"Object"});
    m_ObjectFilter.includeTriggers = true;
    m_ObjectFilterReady = true;
  }
  return m_ObjectFilter;
}

int OEff::CheckTrigger_Collider(int MaxCnt) {
  (void)MaxCnt;  // the base offers every overlap; kinds may limit
  if (!IsUseTrigger) return 0;
  if (!CollectColliderOverlaps()) return 0;
  m_Scratch = m_TriggerResult;
  return OfferSorted(m_Scratch, GetPosition());
}

int OEff::CheckTrigger_Circle() {
  if (!IsUseTrigger) return 0;
  OMap* map = Map();
  if (map == nullptr) return 0;
  engine::physics::World& world = map->Shapes();
  const engine::Vec3 pos = GetPosition();
  std::vector<engine::physics::ShapeId>& shapes = map->ShapeScratch();
  world.OverlapCircle(ToPhys(pos), GetMaxBodySize() * 0.5f, ObjectFilter(world), shapes);
  ClearResult();
  for (engine::physics::ShapeId id : shapes) {
    if (BattleObjBase* o = OwnerOf(*map, id)) m_TriggerResult.push_back(o);
  }
  m_ResultHeld = !m_TriggerResult.empty();
  m_Scratch = m_TriggerResult;
  return OfferSorted(m_Scratch, pos);
}

void OEff::CheckTrigger_Line(engine::Vec3 start, engine::Vec3 end) {
  if (PlaneDistanceSq(start, end) <= 0.0f) return;  // keeps the previous result
  LineHits(Map(), start, end);
}

inline bool OEff::PathShapes(OMap& map, engine::Vec3 start, engine::Vec3 end) {
  // GetBodySize and GetOffset with the object's scale read once (every moving shot's step).
  const engine::Object* obj = GetObject();
  const engine::Vec3 scale = obj != nullptr ? obj->LocalScale() : engine::Vec3::One();
  const engine::Vec3 body{BodySize.x * scale.x, BodySize.y * scale.y, 0.0f};
  const engine::Vec3 offset{BodyOffset.x * scale.x, BodyOffset.y * scale.y, 0.0f};
  engine::physics::World& world = map.Shapes();
  // The box swept along the step (as OrientedBox::AlongPath gives it); no box when the step is too
  // short to have a direction. The shapes go to the map's list (read out by TakePathOwners before
  // anything else can query): a line of the map every step reads anyway, not one of the effect.
  std::vector<engine::physics::ShapeId>& shapes = map.ShapeScratch();
  // Its count says whether it met anything, without a look at the list after the call.
  return world.OverlapPath(ToPhys(start), ToPhys(end), {body.x, body.y}, {offset.x, offset.y}, ObjectFilter(world),
                           shapes) != 0;
}

int OEff::FirstPathHits(OMap& map, engine::Vec3 start, engine::Vec3 end) {
  ObjectFilter(map.Shapes());
  if (!PathShapes(map, start, end)) return 0;
  return OfferPathHits(map, start);
}

void OEff::LineHits(OMap* map, engine::Vec3 start, engine::Vec3 end) {
  ClearResult();
  if (map == nullptr) return;
  if (PathShapes(*map, start, end)) TakePathOwners(*map);
}

void OEff::TakePathOwners(OMap& map) {
  for (engine::physics::ShapeId id : map.ShapeScratch()) {
    if (BattleObjBase* o = OwnerOf(map, id)) m_TriggerResult.push_back(o);
  }
  m_ResultHeld = !m_TriggerResult.empty();
}

int OEff::OfferPathHits(OMap& map, engine::Vec3 start) {
  TakePathOwners(map);
  return OfferLineHits(start);
}

int OEff::CheckTrigger_Move(engine::Vec3 start) {
  if (!IsUseTrigger) return 0;
  return CheckTrigger_MoveTo(start, GetPosition());
}

int OEff::CheckTrigger_MoveTo(engine::Vec3 start, engine::Vec3 end) {
  if (!IsUseTrigger) return 0;
  CheckTrigger_Line(start, end);
  return OfferLineHits(start);
}

int OEff::CheckTrigger_MoveTo(OMap* map, engine::Vec3 start, engine::Vec3 end) {
  if (!IsUseTrigger) return 0;
  if (PlaneDistanceSq(start, end) <= 0.0f) return OfferLineHits(start);  // the previous result
  // LineHits and the offer in one frame: most steps meet nothing, and leave here without a call
  // beyond the query.
  ClearResult();
  if (map == nullptr) return 0;
  // The effect's first path query makes its filter out of line: the query below is then the one
  // call of this path, and nothing else needs keeping across it.
  if (!m_ObjectFilterReady) return FirstPathHits(*map, start, end);
  if (!PathShapes(*map, start, end)) return 0;
  return OfferPathHits(*map, start);
}

int OEff::OfferLineHits(engine::Vec3 start) {
  if (!m_ResultHeld) return 0;  // most steps meet nothing
  // A step meets a target or two: they are offered from a copy on the stack, without the scratch
  // list and the sort keys (two more lines of the effect and their storage).
  const std::size_t count = m_TriggerResult.size();
  if (count <= kFewCandidates) return OfferFew(m_TriggerResult.data(), count, start);
  m_Scratch = m_TriggerResult;
  return OfferSorted(m_Scratch, start);
}

int OEff::CheckTrigger_Arc(engine::Vec3 spos, float dis, float startangle, float rotangle, bool isstealth) {
  if (!IsUseTrigger) return 0;
  OMap* map = Map();
  if (map == nullptr) return 0;
  const float s = GetMaxBodySize();
  float h = Math::GetSizeHalfAngle(s, dis);
  if (rotangle < 0.0f) h = -h;
  map->GetPlayEnemys_Arc<BattleObjBase>(&m_Scratch, spos, dis - s * 0.5f, dis + s * 0.5f, startangle - h,
                                        rotangle + 2.0f * h, true, isstealth);
  return OfferSorted(m_Scratch, GetPosition());
}

int OEff::CheckTrigger_Sector(float radius, float startangle, float rotangle, bool isstealth) {
  if (!IsUseTrigger) return 0;
  OMap* map = Map();
  if (map == nullptr) return 0;
  const engine::Vec3 pos = GetPosition();
  map->GetPlayEnemys_Arc<BattleObjBase>(&m_Scratch, pos, 0.0f, radius, startangle, rotangle, true, isstealth);
  return OfferSorted(m_Scratch, pos);
}

bool OEff::IsAngleInRange(float angle, float start, float rotangle) {
  float d = start + rotangle * 0.5f - angle;
  d = d - 360.0f * std::floor(d / 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return std::fabs(d) <= std::fabs(rotangle) * 0.5f;
}

int OEff::GetTriggerCnt(BattleObjType type) const {
  int n = 0;
  for (const BattleObjBase* o : m_TriggerResult) {
    if (o != nullptr && o->Type == type) ++n;
  }
  return n;
}

void OEff::CheckTrigger_Random(std::vector<BattleObjBase*> list, int MaxCnt) {
  const int n = std::min<int>(MaxCnt, static_cast<int>(list.size()));
  const std::uint64_t serial = m_UseSerial;
  for (int i = 0; i < n && !list.empty(); ++i) {
    const int idx = Math::Get_RandomStatic(Rand(), 0, static_cast<int>(list.size()));
    BattleObjBase* target = list[static_cast<std::size_t>(idx)];
    list.erase(list.begin() + idx);
    if (!StillPlaying(serial)) return;
    OnTrigger(target);
  }
}

// --- pull --------------------------------------------------------------------------------------

void OEff::Proc_Pull_Noraml(float deltatime) {
  if (!IsPlay || Pull == 0.0f) return;
  if (!CollectColliderOverlaps()) return;
  const float dis = Pull * deltatime;
  const float slide = HasValue(VALUE_KEY_PULL_SLIDE) ? Pull : 0.0f;
  const engine::Vec3 pos = GetPosition();
  m_Scratch = m_TriggerResult;
  for (BattleObjBase* o : m_Scratch) {
    if (o->Type == BattleObjType::Enemy) o->Set_Pull(pos, dis, slide);
  }
}

// --- option values and groups ------------------------------------------------------------------

void OEff::SetValue(int key, std::any value) {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) {
    if (value.has_value()) {
      m_Values.emplace(key, std::move(value));
      m_ValuesHeld = true;
    }
    return;
  }
  if (!value.has_value()) {
    m_Values.erase(it);
    return;
  }
  if (it->second.type() == value.type()) it->second = std::move(value);
}

const std::any* OEff::GetValue(int key) const {
  if (!m_ValuesHeld) return nullptr;  // most effects have no option values
  auto it = m_Values.find(key);
  return it != m_Values.end() ? &it->second : nullptr;
}

void OEff::SetGroupInfo(const GroupInfo& info) {
  m_GroupData.emplace(info.type, info);
  m_GroupsHeld = true;
}

OEff::GroupInfo* OEff::GetGroupInfo(int type) {
  if (!m_GroupsHeld) return nullptr;
  auto it = m_GroupData.find(type);
  return it != m_GroupData.end() ? &it->second : nullptr;
}
