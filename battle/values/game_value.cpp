/*
 * Holds the shared battle formulas for attack, stats, chance rolls, push distance, distance bonus
 * and stage card chance; what is random draws from the caller's generator, so the order of calls
 * matters.
 */
#include "battle/values/game_value.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "tables/tool_data.h"
#include "engine/core/log.h"

const float GameValue::BUNKER_SUB_BULLET_SCALE = std::bit_cast<float>(std::uint32_t{0x3F2AAAAAu});

// Only the scaled base grows by per: 100 × 1.5 with per 0.2 and add 10 gives 150 + 30 + 10 = 190.
double GameValue::Calc_Atk(double bvalue, double mulavalue, double per, double add) {
  return bvalue * mulavalue + (bvalue * mulavalue) * per + add;
}

double GameValue::Calc_Stat(double bvalue, double per, double add) { return (bvalue * per + bvalue) + add; }

bool GameValue::CheckProb(engine::Random& random, float value, int unit) {
  return CheckProb_Log(random, value, unit, false, 0, {});
}

bool GameValue::CheckProb_Log(engine::Random& random, float value, int unit, bool IsLog, int idx,
                              const std::string& name) {
  // Zero and negative chances never succeed and leave the generator untouched.
  if (value < 1.4e-45f) return false;
  const float scale = static_cast<float>(unit);
  const float r = random.Range(0.0f, scale);
  const float need = scale * value;
  // The draw can equal scale itself, so a chance of 1 needs the second test to succeed every time.
  const bool ok = r < need || need >= scale;
  if (IsLog) engine::Log::Debug("[Battle] prob {} {}: {} < {} -> {}", idx, name, r, need, ok);
  return ok;
}

float GameValue::Get_PushDis(engine::Random& random) {
  return random.Range(PUSH_DIS_MIN, PUSH_DIS_MAX) * REF_DIS_SCALE;
}

// Falls linearly from +0.1 at distance 0 through 0 at half of DIS_ATK_MAX_DIS to -0.1 there and
// beyond.
float GameValue::Get_Dis_AtkPer(float disy) {
  const float d = std::min(disy, DIS_ATK_MAX_DIS);
  return d * -0.2f / DIS_ATK_MAX_DIS + 0.1f;
}

float GameValue::Get_StageCardProb(const TStageInfoData* stage, int unit) {
  if (stage == nullptr || stage->Content != EContentType::Stage_Normal || (unit != 0 && unit != 1)) return 1.0f;
  return stage->StageNo <= STAGE_CARD_PROB_STAGE ? STAGE_CARD_PROB : 1.0f;
}

