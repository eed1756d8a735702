#include "battle/effects/o_eff_zhao_yun_atk.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/o_enemy.h"
#include "engine/core/object.h"
#include "engine/render/line_renderer.h"

void OEff_ZhaoYun_Atk::SetData(const Args& args) {
  if (engine::render::TrailRenderer* t = Trail.Get()) t->SetEnabled(false);
  ReleaseMoveTarget();
  Hit = 0;
  OEff_Move::SetData(args);
  MoveLimit.Use = false;
}

void OEff_ZhaoYun_Atk::OnPlay() {
  SetActiveWeapon(true);
  OEff_Move::OnPlay();
  if (engine::render::TrailRenderer* t = Trail.Get()) {
    t->SetEnabled(true);
    t->Clear();
  }
}

void OEff_ZhaoYun_Atk::OnEnd() {
  ReleaseMoveTarget();
  OEff_Move::OnEnd();
}

int OEff_ZhaoYun_Atk::CheckTrigger_Move(engine::Vec3 start) {
  if (!IsUseTrigger) return 0;
  const engine::Vec3 from{start.x, start.y, 0.0f};
  const engine::Vec3 to = GetPosition();
  // A step that went nowhere (arrived, at rest) meets nothing: the line test would keep the last
  // step's shapes and strike an enemy the weapon has long left behind.
  if ((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) <= 0.0f) return 0;
  CheckTrigger_Line(from, to);
  const int met = static_cast<int>(m_TriggerResult.size());
  if (met == 0 || !TriggerCB) return met;
  SortFromStart(from);
  if (!m_FrameHitCB) {
    m_FrameHitCB = [this](OEff* eff, BattleObjBase* target) {
      IsFrameHit = true;
      if (TriggerCB) {
        TriggerCallback call = TriggerCB;
        call(eff, target);
      }
    };
  }
  IsFrameHit = false;
  const std::uint64_t serial = UseSerial();
  for (BattleObjBase* o : m_Hits) {
    if (o == nullptr || o->Type != BattleObjType::Enemy || o->IsDie()) continue;
    OnTrigger(o, &m_FrameHitCB);
    if (IsFrameHit || !StillPlaying(serial)) break;
  }
  return met;
}

void OEff_ZhaoYun_Atk::SortFromStart(engine::Vec3 from) {
  // Each distance once. The path meets a handful of shapes: each is moved in behind the nearer
  // and equal ones before it, which needs no buffer. A distance that is not a number orders
  // nothing, so a list holding one goes the general way, as do long lists.
  m_HitKeys.clear();
  bool plain = m_TriggerResult.size() <= 16;
  for (BattleObjBase* o : m_TriggerResult) {
    const engine::Vec3 p = o->GetPosition();
    const float dx = p.x - from.x, dy = p.y - from.y;
    const float d = dx * dx + dy * dy;
    plain = plain && !std::isnan(d);
    m_HitKeys.push_back({d, o});
  }
  const auto nearer = [](const HitKey& a, const HitKey& b) { return a.dis < b.dis; };
  if (plain) {
    for (auto it = m_HitKeys.begin(); it != m_HitKeys.end(); ++it)
      std::rotate(std::upper_bound(m_HitKeys.begin(), it, *it, nearer), it, it + 1);
  } else {
    std::stable_sort(m_HitKeys.begin(), m_HitKeys.end(), nearer);
  }
  m_Hits.clear();
  for (const HitKey& k : m_HitKeys) m_Hits.push_back(k.obj);
}

void OEff_ZhaoYun_Atk::SetMoveTarget(OEnemy* enemy, MoveTargetDieCallback diecb) {
  ReleaseMoveTarget();
  if (enemy == nullptr) return;
  m_MoveTarget = enemy;
  m_MoveTargetDieCB = std::move(diecb);
  const engine::Ref<OEff_ZhaoYun_Atk> self(this);
  m_MoveTargetEndId = enemy->SetEndCB([self](BattleObjBase*) {
    if (OEff_ZhaoYun_Atk* w = self.Get()) w->OnMoveTargetEnd();
  });
}

void OEff_ZhaoYun_Atk::CheckHitMoveTarget(const BattleObjBase* target) {
  if (target != nullptr && target == m_MoveTarget.Get()) ReleaseMoveTarget();
}

void OEff_ZhaoYun_Atk::ReleaseMoveTarget() {
  if (OEnemy* e = m_MoveTarget.Get(); e != nullptr && m_MoveTargetEndId != 0) e->RemoveEndCB(m_MoveTargetEndId);
  m_MoveTarget.Reset();
  m_MoveTargetEndId = 0;
  m_MoveTargetDieCB = nullptr;
}

void OEff_ZhaoYun_Atk::OnMoveTargetEnd() {
  MoveTargetDieCallback cb = std::move(m_MoveTargetDieCB);
  ReleaseMoveTarget();
  if (IsPlay && cb) cb(this);
}

void OEff_ZhaoYun_Atk::SetActiveWeapon(bool on) {
  if (engine::Object* w = Weapon.Get()) w->SetActive(on);
  if (engine::Object* g = HeadGlow.Get()) g->SetActive(on);
}

const std::vector<engine::render::TrailRenderer*>& OEff_ZhaoYun_Atk::AllTrails() {
  if (!m_TrailsGathered) {
    m_TrailsGathered = true;
    if (engine::Object* o = GetObject()) m_Trails = o->GetComponentsInChildren<engine::render::TrailRenderer>(true);
  }
  return m_Trails;
}

void OEff_ZhaoYun_Atk::ClearTrails() {
  for (engine::render::TrailRenderer* t : AllTrails()) t->Clear();
}
