/*
 * Hands the enemy component classes and the battle hooks to the template registry, one Register
 * call per type. It keeps no state and makes no enemy itself.
 */
#include "battle/enemies/register_enemies.h"

#include "battle/enemies/bosses/o_enemy_90001.h"
#include "battle/enemies/bosses/o_enemy_90002.h"
#include "battle/enemies/bosses/o_enemy_90003.h"
#include "battle/enemies/bosses/o_enemy_90004.h"
#include "battle/enemies/bosses/o_enemy_90005.h"
#include "battle/enemies/bosses/o_enemy_90006.h"
#include "battle/enemies/bosses/o_enemy_90007.h"
#include "battle/enemies/bosses/o_enemy_90008.h"
#include "battle/enemies/bosses/o_enemy_90009.h"
#include "battle/enemies/bosses/o_enemy_90010.h"
#include "battle/enemies/enemy_battle_hooks.h"
#include "battle/enemies/o_enemy.h"
#include "battle/enemies/o_enemy_boss_base.h"
#include "battle/enemies/o_enemy_spine.h"
#include "battle/enemies/o_enemy_sprite.h"
#include "engine/data/templates.h"

void RegisterEnemyComponents(engine::Templates& templates) {
  // Each call names exactly one type, so the base class does not bring its subclasses along. A new
  // enemy class needs its include above and its own line here before the templates know it under
  // its own type.
  templates.Register<OEnemy>();
  templates.Register<OEnemy_Spine>();
  templates.Register<OEnemy_Sprite>();
  templates.Register<OEnemy_BossBase>();
  templates.Register<OEnemy_90001>();
  templates.Register<OEnemy_90002>();
  templates.Register<OEnemy_90003>();
  templates.Register<OEnemy_90004>();
  templates.Register<OEnemy_90005>();
  templates.Register<OEnemy_90006>();
  templates.Register<OEnemy_90007>();
  templates.Register<OEnemy_90008>();
  templates.Register<OEnemy_90009>();
  templates.Register<OEnemy_90010>();
  templates.Register<EnemyBattleHooks>();
}
