/*
 * Turns the movement of a followed blade into a polygon collider and pulls enemies that overlap
 * it. SetMainEff hooks the blade's move and end notices; a move step goes through AddPoint, which
 * works out a new edge across the path, and AddQuad, which joins it to the previous edge and
 * writes one collider path. Proc_Pull_Noraml queries that collider and uses the direction AddPoint
 * stored last. SetData has to run before a blade is attached, because it drops the old blade and
 * resets the ring counters.
 */
#include "battle/effects/o_eff_diao_chan_jet_stream.h"

#include <span>

#include "battle/effects/o_eff_move.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "engine/physics/world.h"
#include "user/util/utile_class_math.h"

void OEff_Diao_Chan_JetStream::Awake() {
  OEff::Awake();
  _worldQuad.assign(static_cast<std::size_t>(std::max(MaxCnt, 1)), Quad{});
  const engine::Object* o = GetObject();
  const float r = o != nullptr ? o->Rotation() : 0.0f;
  const engine::Vec3 right = Utile_Class_Math::AngleToDir(r - 90.0f);
  _lastMoveDir = right.XY();
}

void OEff_Diao_Chan_JetStream::SetData(const Args& args) {
  ReleaseMain();
  // Paths left from an earlier use would go on covering the place where that band lay.
  if (OMap* map = Map(); map != nullptr && Collider != nullptr && Collider->IsShapeEnabled())
    map->Shapes().SetPathCount(Collider->Shape(), 0);
  _hasPrevPoint = false;
  _segCount = 0;
  _segHead = 0;
  if (_worldQuad.size() != static_cast<std::size_t>(std::max(MaxCnt, 1)))
    _worldQuad.assign(static_cast<std::size_t>(std::max(MaxCnt, 1)), Quad{});
  m_Use = true;
  OEff::SetData(args);
}

void OEff_Diao_Chan_JetStream::OnEnd() {
  ReleaseMain();
  OEff::OnEnd();
}

void OEff_Diao_Chan_JetStream::ReleaseMain() {
  if (Main != nullptr && m_MainEndId != 0) Main->RemoveEndCB(m_MainEndId);
  Main = nullptr;
  m_MainEndId = 0;
}

void OEff_Diao_Chan_JetStream::UseJetStream(bool use) {
  m_Use = use;
  if (Collider != nullptr) Collider->SetEnabled(use);
}

void OEff_Diao_Chan_JetStream::SetMainEff(OEff_Move* blade) {
  ReleaseMain();
  if (blade == nullptr) return;
  Main = blade;
  AddPoint(blade);
  const engine::Ref<OEff_Diao_Chan_JetStream> self(this);
  // The serial ties both callbacks to this use of the effect, so a late notice after reuse is
  // ignored.
  const std::uint64_t serial = UseSerial();
  blade->SetMoveCB([self, serial](OEff_Move* b) {
    OEff_Diao_Chan_JetStream* j = self.Get();
    if (j != nullptr && j->StillPlaying(serial)) j->AddPoint(b);
  });
  m_MainEndId = blade->SetEndCB([self, serial](BattleObjBase*) {
    OEff_Diao_Chan_JetStream* j = self.Get();
    if (j == nullptr || j->UseSerial() != serial) return;
    // The blade's list of subscribers is running: nothing to take off.
    j->m_MainEndId = 0;
    j->Main = nullptr;
    if (j->IsPlay) j->Remove();
  });
}

void OEff_Diao_Chan_JetStream::AddPoint(OEff_Move* blade) {
  if (blade == nullptr) return;
  const engine::Vec2 p = blade->GetPosition().XY();
  const float h = Size * 0.5f;
  // One point gives an edge but no area, so the first call stores the edge and the first quad
  // comes with the second call.
  if (!_hasPrevPoint) {
    const engine::Object* o = blade->GetObject();
    const engine::Vec2 r = Utile_Class_Math::AngleToDir((o != nullptr ? o->Rotation() : 0.0f) - 90.0f).XY();
    const engine::Vec2 side{r.y, -r.x};
    addTamp[2] = p + side * h;
    addTamp[3] = p - side * h;
    _prevCenter = _prevRawPos = p;
    _lastMoveDir = r;
    _hasPrevPoint = true;
    return;
  }
  const engine::Vec2 u = p - _prevRawPos;
  engine::Vec2 d = _lastMoveDir;
  // A blade that hardly moved gives no usable direction, so the last one stays.
  if (u.x * u.x + u.y * u.y > 0.0000001f) {
    d = u.Normalized();
    _lastMoveDir = d;
  }
  // Sharing this edge with the previous quad leaves no gap in the band.
  addTamp[0] = addTamp[2];
  addTamp[1] = addTamp[3];
  const engine::Vec3 body = blade->GetBodySize();
  // The edge sits at the blade's rear: with body size (2, 1), d (1, 0) and p (5, 0), c is (4, 0),
  // and Size 1 puts the edge ends at (4, -0.5) and (4, 0.5).
  const engine::Vec2 c = p - engine::Vec2{body.x * 0.5f * d.x, body.y * 0.5f * d.y};
  const engine::Vec2 side{d.y, -d.x};
  addTamp[2] = c + side * h;
  addTamp[3] = c - side * h;
  _prevCenter = c;
  // The unshifted position is kept, since the next direction must come from real movement and not
  // from the rear offset.
  _prevRawPos = p;
  AddQuad();
}

void OEff_Diao_Chan_JetStream::AddQuad() {
  if (_worldQuad.empty()) return;
  const int a = _segHead;
  // Swapping the last two corners walks round the outline; in index order two sides would cross.
  _worldQuad[static_cast<std::size_t>(a)] = {addTamp[0], addTamp[1], addTamp[3], addTamp[2]};
  const engine::Object* o = GetObject();
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Vec2 w = _worldQuad[static_cast<std::size_t>(a)][i];
    _localQuadBuffer[i] = o != nullptr ? o->InverseTransformPoint({w.x, w.y, 0.0f}).XY() : w;
  }
  const int cap = static_cast<int>(_worldQuad.size());
  OMap* map = Map();
  const bool shape = map != nullptr && Collider != nullptr && Collider->IsShapeEnabled();
  // The path count has to include index a before SetPath writes there.
  if (_segCount < cap) {
    ++_segCount;
    if (shape) map->Shapes().SetPathCount(Collider->Shape(), _segCount);
  }
  // One path rewritten in place: the ring never grows past its MaxCnt paths.
  if (shape) {
    std::array<engine::physics::Vec2, 4> path;
    for (std::size_t i = 0; i < 4; ++i) path[i] = {_localQuadBuffer[i].x, _localQuadBuffer[i].y};
    map->Shapes().SetPath(Collider->Shape(), a, std::span<const engine::physics::Vec2>(path));
  }
  _segHead = (a + 1) % cap;
}

void OEff_Diao_Chan_JetStream::Proc_Pull_Noraml(float deltatime) {
  if (!IsPlay || !m_Use || Pull == 0.0f) return;
  if (!CollectColliderOverlaps()) return;
  const float slide = HasValue(VALUE_KEY_PULL_SLIDE) ? Pull : 0.0f;
  const engine::Vec3 dir{_lastMoveDir.x, _lastMoveDir.y, 0.0f};
  // The result list is ours until the next query; a pull starts no query.
  const std::vector<BattleObjBase*> hits = GetTriggerResult();
  for (BattleObjBase* o : hits) {
    if (o == nullptr || o->Type != BattleObjType::Enemy || o->IsDie()) continue;
    // With Pull 3 and a step of 0.02 s the target point lies 0.06 ahead.
    o->Set_Pull(o->GetPosition() + dir * (Pull * deltatime), Pull * deltatime, slide);
  }
}
