/*
 * Hands the effect component types to the template registry in one straight pass, with no state of
 * its own. Base kinds and the kinds derived from them have separate lines, since each call names
 * exactly one C++ type. A new effect class needs both its header above and a line in the function
 * below before a template can name it.
 */
#include "battle/effects/register_effects.h"

#include "battle/effects/flexible_laser.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_beam.h"
#include "battle/effects/o_eff_boss_90001.h"
#include "battle/effects/o_eff_boss_90002.h"
#include "battle/effects/o_eff_boss_90003.h"
#include "battle/effects/o_eff_boss_90004.h"
#include "battle/effects/o_eff_boss_90005.h"
#include "battle/effects/o_eff_boss_90006.h"
#include "battle/effects/o_eff_boss_90007.h"
#include "battle/effects/o_eff_boss_90008.h"
#include "battle/effects/o_eff_boss_90010.h"
#include "battle/effects/o_eff_chase_move.h"
#include "battle/effects/o_eff_diao_chan_atk.h"
#include "battle/effects/o_eff_diao_chan_jet_stream.h"
#include "battle/effects/o_eff_dis_rot.h"
#include "battle/effects/o_eff_drone.h"
#include "battle/effects/o_eff_gauges.h"
#include "battle/effects/o_eff_liu_bei_pulse_wave.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_throw.h"
#include "battle/effects/o_eff_sun_shangxiang_aming.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/effects/o_eff_tree.h"
#include "battle/effects/o_eff_zhang_fei_land_mine.h"
#include "battle/effects/o_eff_zhang_fei_shot.h"
#include "battle/effects/o_eff_zhao_yun_atk.h"
#include "engine/data/templates.h"

void RegisterEffComponents(engine::Templates& templates) {
  templates.Register<OEff>();
  templates.Register<FlexibleLaser>();
  // Registered as a kind of its own besides its subclasses. OEnemy_90001 casts both its falling
  // picture and its projectile to this type, so templates for those two must hold an OEff_Move or
  // something derived from it.
  templates.Register<OEff_Move>();
  templates.Register<OEff_Atk_Trail>();
  templates.Register<OEff_Timer>();
  templates.Register<OEff_Sun_Shangxiang_Aming>();
  templates.Register<OEff_ZhaoYun_Atk>();
  templates.Register<OEff_Throw>();
  templates.Register<OEff_Zhang_Fei_Shot>();
  templates.Register<OEff_Zhang_Fei_Land_Mine>();
  templates.Register<OEff_HP>();
  templates.Register<OEff_Monster_Shield>();
  templates.Register<OEff_Boss_Beam>();
  // OEnemy_90001 reaches its charge, warning and landing cloud through dynamic_cast to these exact
  // types. If a template holds another component, the cast gives null and the boss carries on
  // without that effect's special calls.
  templates.Register<OEff_Boss_90001_Charge>();
  templates.Register<OEff_Boss_90001_Warn>();
  templates.Register<OEff_Boss_90001_Flash>();
  templates.Register<OEff_Boss_90001_FallLand>();
  templates.Register<OEff_Boss_90002_Charge>();
  templates.Register<OEff_Boss_90002_TalismanRing>();
  templates.Register<OEff_Boss_90003_Charge>();
  templates.Register<OEff_Boss_90003_Atk>();
  templates.Register<OEff_Boss_90003_Hit>();
  templates.Register<OEff_Boss_90004_Troop>();
  templates.Register<OEff_Boss_90005_Charge>();
  templates.Register<OEff_Boss_90006_Charge>();
  templates.Register<OEff_Boss_90006_Atk>();
  templates.Register<OEff_Boss_90007_Print>();
  templates.Register<OEff_Boss_90007_Seal>();
  templates.Register<OEff_Boss_90008_Charge>();
  templates.Register<OEff_Boss_90008_Wave>();
  templates.Register<OEff_Boss_90010_Charge>();
  templates.Register<OEff_Beam>();
  templates.Register<OEff_ChaseMove>();
  templates.Register<OEff_DisRot>();
  templates.Register<OEff_Bunker_Shield_Wave>();
  templates.Register<OEff_Bunker_Steam_Gauge>();
  // Child links of a tree are of this same type, so this one line serves both the main link and
  // its branches.
  templates.Register<OEff_Tree>();
  templates.Register<OEff_Diao_Chan_Atk>();
  templates.Register<OEff_Diao_Chan_JetStream>();
  templates.Register<OEff_Drone>();
  templates.Register<OEff_Liu_Bei_PulseWave>();
}
