/*
 * Puts the unit component types into the engine's template registry, one call per type, with
 * UnitBattleHooks added in the same pass although it is not a hero kind.
 */
#include "battle/heroes/register_heroes.h"

#include "battle/heroes/lu_bu/o_unit_lu_bu.h"
#include "battle/heroes/cao_cao/o_unit_cao_cao.h"
#include "battle/heroes/sun_shangxiang/o_unit_sun_shangxiang.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "battle/heroes/dian_wei/o_unit_dian_wei.h"
#include "battle/heroes/diao_chan/o_unit_diao_chan.h"
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"
#include "battle/heroes/liu_bei/o_unit_liu_bei.h"
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "battle/heroes/xiahou_dun/o_unit_xiahou_dun.h"
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"
#include "battle/units/o_unit.h"
#include "battle/units/o_unit_battle_hooks.h"
#include "engine/data/templates.h"

// Register receives nothing but the type, so each kind needs its header included above as well as
// its own line here. Add both when a new hero kind is made.
void RegisterHeroComponents(engine::Templates& templates) {
  templates.Register<OUnit>();
  templates.Register<OUnit_LuBu>();
  templates.Register<OUnit_SunShangxiang>();
  templates.Register<OUnit_ZhaoYun>();
  templates.Register<OUnit_ZhugeLiang>();
  templates.Register<OUnit_CaoCao>();
  templates.Register<OUnit_DianWei>();
  templates.Register<OUnit_DiaoChan>();
  templates.Register<OUnit_GuanYu>();
  templates.Register<OUnit_XiahouDun>();
  templates.Register<OUnit_LiuBei>();
  templates.Register<OUnit_ZhangFei>();
  templates.Register<UnitBattleHooks>();
}
