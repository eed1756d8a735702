/*
 * Each step is one collider test on its own shape, whatever the times passed in.
 */
#include "battle/effects/o_eff_zhang_fei_land_mine.h"

void OEff_Zhang_Fei_Land_Mine::Proc(float deltatime, float runtime) {
  (void)deltatime, (void)runtime;
  CheckTrigger_Collider(0);
}
