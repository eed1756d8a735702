// Enemy queries. Ring, arc and nearest queries take as candidates the listed enemies whose aim
// circle (its aim point and half its body size, put at the first query after a move or a frame)
// meets the query's circle, then apply the exact tests and return the candidates in enemy-list
// order.
// Whole-list and whole-area queries walk the list, which they return nearly whole anyway.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "user/util/utile_class_math.h"

namespace {

/// Beyond this reach a broad-phase query would cover the whole map anyway.
constexpr float kBroadPhaseReach = 10000.0f;
/// Slack on the broad-phase radius so that the exact test alone decides the boundary.
constexpr float kSlack = 0.01f;

bool Finite(float v) { return std::isfinite(v); }

/// Not above zero (below the smallest positive float), NaN included.
bool BelowZeroOrNaN(float v) { return !(v >= Utile_Class_Math::Epsilon); }

/// Whether the enemy stands nearer pos than the squared distance limit and may be taken (a search
/// target, else alive); if so, limit becomes its squared distance. The distance first: once a
/// near one is found, few of the others are nearer, and only those need the filter (which reads
/// more of the enemy). In line: once per listed enemy in the whole-list walks.
[[gnu::always_inline]] inline bool NearerAt(const BattleObjBase& e, engine::Vec3 at, engine::Vec3 pos, bool isSearch,
                                             float& limit) {
  const float q = (at - pos).SqrLength();
  if (!(q < limit)) return false;
  if (isSearch ? !e.IsSearchTarget(false) : e.IsDie()) return false;
  limit = q;
  return true;
}

/// NearerAt where the enemy stands.
[[gnu::always_inline]] inline bool Nearer(const BattleObjBase& e, engine::Vec3 pos, bool isSearch, float& limit) {
  return NearerAt(e, e.GetPosition(), pos, isSearch, limit);
}

/// Whether a broad-phase query of the circle (pos, radius) takes the whole list: its reach is
/// endless or beyond the map, or it holds the bounds of every aim circle (any: there are some).
bool TakesWholeList(engine::Vec2 pos, float radius, bool any, engine::Vec2 lo, engine::Vec2 hi) {
  const float dx = std::max(std::fabs(pos.x - lo.x), std::fabs(pos.x - hi.x));
  const float dy = std::max(std::fabs(pos.y - lo.y), std::fabs(pos.y - hi.y));
  const bool holdsAll = any && dx * dx + dy * dy <= radius * radius;
  return !Finite(radius) || radius > kBroadPhaseReach || holdsAll;
}

/// Whether p lies in the play area of a camera at c (edges included).
bool InCamArea(engine::render::Vec4 area, engine::Vec3 c, engine::Vec3 p) {
  return c.x + area.x <= p.x && p.x <= c.x + area.w && c.y + area.z <= p.y && p.y <= c.y + area.y;
}

/// GetPosition of a listed enemy whose scene object is o: a listed enemy is bound to the map
/// (AddEnemy binds it), so its choice between the local and the world place is the map's own test
/// of the parent, without a look at the enemy's map handle.
engine::Vec3 ListedPlace(const engine::Object* o, const FlatNodeSet& flat) {
  if (o == nullptr) return {};
  return flat.Holds(o->Parent()) ? o->LocalPosition() : o->Position();
}

/// The bounds of the aim circles put since the shape sync and the largest reach of a circle from
/// its enemy's place: the map's own, or locals of a walk that puts many circles.
struct AimBounds {
  float& maxReach;
  engine::Vec2& lo;
  engine::Vec2& hi;
  bool& any;
};

/// Puts the aim circle of obj standing at position (its GetPosition) into its slots and bounds.
[[gnu::always_inline]] inline void PutAim(BattleObjBase& obj, engine::Vec3 position, AimBounds b) {
  BattleObjBase::MapSlots& slots = obj.Slots();
  const BattleObjBase::BodyReach body = obj.GetBodyReach();
  const engine::Vec3 off = body.offset;
  const engine::Vec3 aim = position + off;
  // A body of size 0 still has a point to be found at.
  const float r = std::max(body.maxBody / 2.0f, 0.001f);
  b.maxReach = std::max(b.maxReach, off.Length() + r);
  const engine::Vec2 lo{aim.x - r, aim.y - r};
  const engine::Vec2 hi{aim.x + r, aim.y + r};
  if (Finite(aim.x) && Finite(aim.y)) {
    if (!b.any) {
      b.lo = lo;
      b.hi = hi;
      b.any = true;
    } else {
      b.lo = {std::min(b.lo.x, lo.x), std::min(b.lo.y, lo.y)};
      b.hi = {std::max(b.hi.x, hi.x), std::max(b.hi.y, hi.y)};
    }
  }
  slots.aimRadius = r;
  slots.aimCenter = {aim.x, aim.y};
  slots.aimLo = lo;
  slots.aimHi = hi;
  // A number less itself is 0 when it is finite, else NaN: the sum is 0 only when all five are.
  // With a radius above 0, aim - r <= aim + r after rounding too, so finite bounds never run
  // backwards.
  const float spread = (r - r) + (lo.x - lo.x) + (lo.y - lo.y) + (hi.x - hi.x) + (hi.y - hi.y);
  slots.aimFindable = r > 0.0f && spread == 0.0f;
}

}  // namespace

bool OMap::PassTarget(const BattleObjBase& e, bool isSearch, bool isstealth) const {
  return isSearch ? e.IsSearchTarget(isstealth) : !e.IsDie();
}

void OMap::QueryAll(std::vector<BattleObjBase*>& out) const {
  out.clear();
  for (const EnemyEntry& e : m_Enemies) {
    if (e.obj != nullptr && !e.obj->IsDie()) out.push_back(e.obj);
  }
}

[[gnu::noinline]] bool OMap::IsInAreaOfMainCamera(engine::Vec3 position) {
  engine::render::CameraComponent* cam = m_Camera.Get();
  if (cam == nullptr || !cam->isMain || !cam->IsActiveAndEnabled()) cam = MainCamera();
  engine::Vec3 c;
  if (cam != nullptr) {
    const engine::Object* o = cam->GetObject();
    c = o->Parent() == nullptr ? o->LocalPosition() : o->Position();
  }
  return InCamArea(CamArea, c, position);
}

void OMap::QueryArea(std::vector<BattleObjBase*>& out, bool isSearch, bool isstealth) {
  out.clear();
  engine::Vec3 c;
  if (engine::render::CameraComponent* cam = MainCamera()) c = cam->GetObject()->Position();
  const float left = c.x + CamArea.x, right = c.x + CamArea.w, bottom = c.y + CamArea.z, top = c.y + CamArea.y;
  for (const EnemyEntry& e : m_Enemies) {
    if (e.obj == nullptr || !PassTarget(*e.obj, isSearch, isstealth)) continue;
    const engine::Vec3 p = e.obj->GetPosition();
    if (left <= p.x && p.x <= right && bottom <= p.y && p.y <= top) out.push_back(e.obj);
  }
}

void OMap::AimCandidates(engine::Vec2 pos, float radius, std::vector<BattleObjBase*>& out) {
  out.clear();
  FlushAimProxies();
  // A circle holding every aim circle meets them all: the list is the answer, already in order.
  // (An enemy standing nowhere finite is in the list but passes no exact test.)
  if (TakesWholeList(pos, radius, m_AimAny, m_AimMin, m_AimMax)) {
    for (const EnemyEntry& e : m_Enemies) {
      if (e.obj != nullptr) out.push_back(e.obj);
    }
    return;
  }
  if (!Finite(pos.x) || !Finite(pos.y)) return;
  // A few hundred circles: one pass over the list, in its order, beats keeping a tree of them up
  // to date for every move. The test is that of two circles: their bounds first, then the
  // squared distance of the centres against the squared sum of the radii (touching counts).
  const float reachQ = std::max(radius, 0.0f);
  const float qlx = pos.x - reachQ, qly = pos.y - reachQ, qhx = pos.x + reachQ, qhy = pos.y + reachQ;
  for (const EnemyEntry& e : m_Enemies) {
    if (e.obj == nullptr) continue;
    const BattleObjBase::MapSlots& s = e.obj->Slots();
    if (!s.aimFindable) continue;
    if (s.aimLo.x - qhx > 0.0f || s.aimLo.y - qhy > 0.0f || qlx - s.aimHi.x > 0.0f || qly - s.aimHi.y > 0.0f)
      continue;
    const float cx = pos.x - s.aimCenter.x, cy = pos.y - s.aimCenter.y;
    const float reach = reachQ + s.aimRadius;
    if (cx * cx + cy * cy <= reach * reach) out.push_back(e.obj);
  }
}

void OMap::QueryRing(std::vector<BattleObjBase*>& out, engine::Vec3 pos, float mindis, float maxdis, bool isSearch,
                     bool isstealth) {
  out.clear();
  AimCandidates({pos.x, pos.y}, maxdis + kSlack, m_Candidates);
  engine::Vec3 c;
  if (engine::render::CameraComponent* cam = MainCamera()) c = cam->GetObject()->Position();
  const float left = c.x + CamArea.x, right = c.x + CamArea.w, bottom = c.y + CamArea.z, top = c.y + CamArea.y;
  for (BattleObjBase* e : m_Candidates) {
    if (!PassTarget(*e, isSearch, isstealth)) continue;
    const engine::Vec3 p = e->GetPosition();
    if (!(left <= p.x && p.x <= right && bottom <= p.y && p.y <= top)) continue;
    if (!e->IsInAreaDis(pos, mindis, maxdis)) continue;
    out.push_back(e);
  }
}

void OMap::QueryArc(std::vector<BattleObjBase*>& out, engine::Vec3 pos, float mindis, float maxdis, float sangle,
                    float rangle, bool isSearch, bool isstealth) {
  out.clear();
  if (m_Enemies.empty() || BelowZeroOrNaN(maxdis) || !Finite(maxdis) || !Finite(mindis) || !Finite(sangle) ||
      !Finite(rangle))
    return;
  QueryRing(m_Scratch2, pos, mindis, maxdis, isSearch, isstealth);
  const float h = std::fabs(rangle) / 2.0f;
  for (BattleObjBase* e : m_Scratch2) {
    if (h >= 180.0f) {
      out.push_back(e);
      continue;
    }
    const BattleObjBase::BodyReach body = e->GetBodyReach();
    const engine::Vec3 aim = e->GetPosition() + body.offset;
    const float d = engine::Vec3::Distance(pos, aim);
    if (d < 0.0001f) {
      out.push_back(e);
      continue;
    }
    const float s = Utile_Class_Math::GetSizeHalfAngle(body.maxBody, d);
    if (h + s >= 180.0f) {
      out.push_back(e);
      continue;
    }
    float a = Utile_Class_Math::GetAngle_Z(pos, aim) - (rangle / 2.0f + sangle);
    a = a - 360.0f * std::floor(a / 360.0f);
    a = std::clamp(a, 0.0f, 360.0f);
    const float delta = a > 180.0f ? a - 360.0f : a;
    if (std::fabs(delta) <= h + s) out.push_back(e);
  }
}

BattleObjBase* OMap::QueryNear(engine::Vec3 pos, float dis, bool isSearch) {
  BattleObjBase* best = nullptr;
  float limit = dis * dis;
  // The reach below must hold the enemies where they stand now: the queued circles are put first.
  // The first query after the frame finds every listed enemy queued in list order, and mostly
  // takes the whole list: it puts the circles in the walk that measures the distances, which
  // reads the same lines of each enemy, instead of a pass of its own before it.
  const bool walked = !m_AimQueuedAtSync && !m_AimDirty.empty();
  if (walked) {
    // The circles are put in the order of the queue, as the flush puts them: the walk puts the
    // next queued enemy when it reaches it; should the queue run out of list order (moves after a
    // query queue the movers as they come), the flush puts what the walk left, in the queue's
    // order. The distances do not read the circles.
    BattleObjBase* const* const queue = m_AimDirty.data();
    const std::size_t queued = m_AimDirty.size();
    std::size_t next = 0;
    auto skipTaken = [&] {
      while (next < queued && queue[next] == nullptr) ++next;
    };
    skipTaken();
    float maxReach = m_MaxAimReach;
    engine::Vec2 lo = m_AimMin, hi = m_AimMax;
    bool any = m_AimAny;
    for (const EnemyEntry& entry : m_Enemies) {
      BattleObjBase* e = entry.obj;
      if (e == nullptr) continue;
      const engine::Vec3 at = ListedPlace(entry.object, m_Flat);
      if (next < queued && queue[next] == e) {
        e->Slots().aimDirty = false;
        PutAim(*e, at, {maxReach, lo, hi, any});
        ++next;
        skipTaken();
      }
      if (NearerAt(*e, at, pos, isSearch, limit)) best = e;
    }
    m_MaxAimReach = maxReach;
    m_AimMin = lo;
    m_AimMax = hi;
    m_AimAny = any;
    m_AimDirty.erase(m_AimDirty.begin(), m_AimDirty.begin() + static_cast<std::ptrdiff_t>(next));
  }
  FlushAimProxies();
  const float reach = dis + m_MaxAimReach + kSlack;
  if (TakesWholeList({pos.x, pos.y}, reach, m_AimAny, m_AimMin, m_AimMax)) {
    if (walked) return best;
    // Every listed enemy is a candidate: the list is walked as it stands, not copied first.
    for (const EnemyEntry& entry : m_Enemies) {
      BattleObjBase* e = entry.obj;
      if (e == nullptr) continue;
      if (Nearer(*e, pos, isSearch, limit)) best = e;
    }
    return best;
  }
  best = nullptr;
  limit = dis * dis;
  AimCandidates({pos.x, pos.y}, reach, m_Candidates);
  for (BattleObjBase* e : m_Candidates) {
    if (Nearer(*e, pos, isSearch, limit)) best = e;
  }
  return best;
}

// --- the enemy list ------------------------------------------------------------------------------

void OMap::AddEnemy(BattleObjBase* obj, EEnemyGrade grade) {
  if (obj == nullptr || obj->Slots().enemyIndex >= 0) return;
  int cuid = obj->GetCuid();
  if (cuid == 0) {
    cuid = ++CUID;
    obj->SetCuid(cuid);
  }
  obj->SetMap(this);
  obj->SetEnemyIndex(m_EnemyIndexEnd++);
  m_Enemies.push_back({obj, obj->GetObject(), cuid, grade, 0, 0.0f});
  m_AimAllQueued = false;  // this one is not queued: its moves from now on queue it
  UpdateAimProxy(obj);
}

void OMap::RemoveEnemy(BattleObjBase* obj) {
  if (obj == nullptr) return;
  const int stored = obj->Slots().enemyIndex;
  if (stored < 0 || m_Enemies.empty()) return;
  // A removed enemy's place stays (empty) until the gaps are closed, so a number is the enemy's
  // place until then; after a close (a tap's shape sync) and before the frame's sort it is at most
  // the removals since ahead of the place, and still rises along the list.
  const int last = static_cast<int>(m_Enemies.size()) - 1;
  int i = std::min(stored, last);
  const int lowest = std::max(stored - m_EnemyRemovals, 0);
  while (i >= lowest && m_Enemies[static_cast<std::size_t>(i)].obj != obj) --i;
  if (i < lowest) return;
  // The place is left empty until the frame's sort closes the gaps: a dozen removals a frame from
  // a list of hundreds would each move the rest of the list down by one.
  m_Enemies[static_cast<std::size_t>(i)].obj = nullptr;
  ++m_EnemyGaps;
  ++m_EnemyRemovals;
  ForgetAimDirty(obj);  // before the number goes: the queue is looked up by it
  obj->SetEnemyIndex(-1);
  DropAimProxy(obj);
}

void OMap::CloseEnemyGaps() {
  if (m_EnemyGaps == 0) return;
  std::erase_if(m_Enemies, [](const EnemyEntry& e) { return e.obj == nullptr; });
  m_EnemyGaps = 0;
}

void OMap::ReindexEnemies() {
  for (std::size_t k = 0; k < m_Enemies.size(); ++k) m_Enemies[k].obj->Slots().enemyIndex = static_cast<int>(k);
  m_EnemyIndexEnd = static_cast<int>(m_Enemies.size());
  m_EnemyRemovals = 0;
}

void OMap::FlushAimProxies() {
  m_AimAllQueued = false;
  if (m_AimQueuedAtSync) {
    // A query in the middle of the late step's rescales (none asks there): the moves since its
    // start were not queued, so every listed enemy not queued yet is.
    m_AimQueuedAtSync = false;
    for (const EnemyEntry& e : m_Enemies) {
      if (e.obj != nullptr && !e.obj->Slots().aimDirty) MarkAimDirty(e.obj);
    }
  }
  if (m_AimDirty.empty()) return;
  for (BattleObjBase* obj : m_AimDirty) {
    if (obj == nullptr) continue;  // taken off the list since it was queued
    obj->Slots().aimDirty = false;
    UpdateAimProxy(obj);
  }
  m_AimDirty.clear();
}

void OMap::ForgetAimDirty(BattleObjBase* obj) {
  if (!obj->Slots().aimDirty) return;
  obj->Slots().aimDirty = false;
  // The frame's shape sync queues the list in order just after the sort has numbered it, and the
  // numbers stay until the next sort: an enemy queued there is found at its number. Any other
  // (queued by a move since a query) is looked for.
  const auto at = static_cast<std::size_t>(obj->Slots().enemyIndex);
  if (at < m_AimDirty.size() && m_AimDirty[at] == obj) {
    m_AimDirty[at] = nullptr;
    return;
  }
  const auto it = std::find(m_AimDirty.begin(), m_AimDirty.end(), obj);
  if (it != m_AimDirty.end()) *it = nullptr;
}

void OMap::UpdateAimProxy(BattleObjBase* obj) {
  PutAim(*obj, obj->GetPosition(), {m_MaxAimReach, m_AimMin, m_AimMax, m_AimAny});
}

void OMap::DropAimProxy(BattleObjBase* obj) {
  if (obj == nullptr) return;
  obj->Slots().aimFindable = false;
  obj->Slots().aimRadius = -1.0f;
}

// --- sorts ---------------------------------------------------------------------------------------

void OMap::SortEnemy() {
  if (m_Enemies.size() - static_cast<std::size_t>(m_EnemyGaps) < 2) {
    CloseEnemyGaps();
    if (m_EnemyRemovals != 0) ReindexEnemies();
    return;
  }
  engine::Vec3 ref;
  if (BattleObjBase* b = GetBunkerObj(0)) ref = b->GetPosition();
  auto before = [](const EnemyEntry& a, const EnemyEntry& b) { return a.key != b.key ? a.key < b.key : a.cuid < b.cuid; };
  // Enemies move little between frames and new ones join at the end, so the list is nearly in
  // order: the entries that keep the order stay, the few that break it (new, or overtaken) are
  // sorted on their own and merged back. Linear then; a list in no order costs one sort. The
  // order is total, so this gives the same list as a full sort. The places of removed enemies
  // are left out on the way: the list closes up in the same pass.
  m_SortKeep.clear();
  m_SortOut.clear();
  for (EnemyEntry& e : m_Enemies) {
    if (e.obj == nullptr) continue;
    // The scene object is in the entry: the sort reads no line of the enemy itself.
    const float k = (ListedPlace(e.object, m_Flat) - ref).SqrLength();
    e.key = std::isnan(k) ? std::numeric_limits<float>::infinity() : k;
    if (m_SortKeep.empty() || !before(e, m_SortKeep.back())) {
      m_SortKeep.push_back(e);
    } else {
      m_SortOut.push_back(e);
    }
  }
  if (!m_SortOut.empty()) {
    std::sort(m_SortOut.begin(), m_SortOut.end(), before);
    m_Enemies.resize(m_SortKeep.size() + m_SortOut.size());
    std::merge(m_SortKeep.begin(), m_SortKeep.end(), m_SortOut.begin(), m_SortOut.end(), m_Enemies.begin(), before);
  } else if (m_EnemyGaps != 0) {
    m_Enemies.swap(m_SortKeep);
  }
  m_EnemyGaps = 0;
  // In the late step the shape sync just after numbers the list in its own walk of the enemies.
  if (!m_AimQueuedAtSync) ReindexEnemies();
}

void OMap::SortNearObjs(engine::Vec3 pos, std::vector<BattleObjBase*>& list) const {
  struct Keyed {
    float key;
    int cuid;
    BattleObjBase* obj;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  for (BattleObjBase* o : list) {
    if (o == nullptr) continue;
    const float k = (o->GetPosition() - pos).SqrLength();
    keyed.push_back({std::isnan(k) ? std::numeric_limits<float>::infinity() : k, o->GetCuid(), o});
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.cuid < b.cuid; });
  list.clear();
  for (const Keyed& k : keyed) list.push_back(k.obj);
}

bool OMap::IsPlaySpecialEnemys() const {
  return std::any_of(m_Enemies.begin(), m_Enemies.end(),
                     [](const EnemyEntry& e) { return e.obj != nullptr && e.grade != EEnemyGrade::Normal; });
}
