/*
 * Adapts a field enemy to the view the battle screens read. Each getter checks the handle on every
 * call and falls back to a fixed value once the enemy is gone, so a screen may outlive it.
 */
#include "ui/battle/battle_field_views.h"

#include "battle/enemies/o_enemy.h"
#include "battle/enemies/o_enemy_boss_base.h"

// The cast yields null for an ordinary enemy, which then reports the fallback entrance times.
OEnemyView::OEnemyView(OEnemy* enemy) : m_Enemy(enemy), m_Boss(dynamic_cast<OEnemy_BossBase*>(enemy)) {}
OEnemyView::~OEnemyView() = default;

const TEnemyInfoData* OEnemyView::TEnemy() const {
  const OEnemy* e = m_Enemy.Get();
  return e != nullptr ? e->GetTEnemy() : nullptr;
}

float OEnemyView::HP() const {
  const OEnemy* e = m_Enemy.Get();
  return e != nullptr ? e->HP : 0.0f;
}

float OEnemyView::MaxHP() const {
  const OEnemy* e = m_Enemy.Get();
  return e != nullptr ? e->MaxHP : 0.0f;
}

bool OEnemyView::IsDie() const {
  const OEnemy* e = m_Enemy.Get();
  return e == nullptr || e->IsDie();
}

bool OEnemyView::IsPlay() const {
  const OEnemy* e = m_Enemy.Get();
  return e != nullptr && e->IsPlay && !e->IsDie();
}

int OEnemyView::GetUnitIdx() const {
  const OEnemy* e = m_Enemy.Get();
  return e != nullptr ? e->GetUnitIdx() : 0;
}

// m_Boss is a bare pointer, so m_Enemy's check must come first.
float OEnemyView::IntroTime() const { return m_Enemy.IsValid() && m_Boss != nullptr ? m_Boss->GetIntroTime() : 0.0f; }
float OEnemyView::IntroLand() const { return m_Enemy.IsValid() && m_Boss != nullptr ? m_Boss->IntroLand() : 0.0f; }
float OEnemyView::IntroBandTime() const {
  return m_Enemy.IsValid() && m_Boss != nullptr ? m_Boss->IntroBandTime() : 1.0f;
}
