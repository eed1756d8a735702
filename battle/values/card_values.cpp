#include "battle/values/card_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tables/tool_data.h"
#include "battle/values/game_value.h"
#include "user/util/utile_class_math.h"

float CardOption::GetStackSpeed(const OptionInfo& op) {
  const float v = op.Value;
  return 1.0f + v > 0.0f ? -v / (1.0f + v) : 0.0f;
}

float CardOption::GetStackValue(const OptionInfo& op, int cnt) {
  const float v = op.Value;
  switch (op.Stack) {
    case ECardOpStack::Mul:
      return std::pow(1.0f + v, static_cast<float>(cnt)) - std::pow(1.0f + v, static_cast<float>(cnt - 1));
    case ECardOpStack::Div: {
      const float s = GetStackSpeed(op);
      const float now = s * static_cast<float>(cnt) + 1.0f;
      const float before = s * static_cast<float>(cnt - 1) + 1.0f;
      // A positive value drives the denominators to 0 after enough picks; from there on the
      // option adds nothing instead of an infinite or sign-flipped amount.
      if (now <= 0.0f || before <= 0.0f) return 0.0f;
      return 1.0f / now - 1.0f / before;
    }
    case ECardOpStack::Add:
    default:
      return v;
  }
}

float CardOption::GetStackRatio(const OptionInfo& op, int cnt) {
  if (op.Stack != ECardOpStack::Div) return 1.0f + op.Value;
  const float s = GetStackSpeed(op);
  const float now = s * static_cast<float>(cnt) + 1.0f;
  if (now <= 0.0f) return 0.0f;
  return (s * static_cast<float>(cnt - 1) + 1.0f) / now;
}

int CardRules::GetProb(const TCardInfoData& card, int selectCnt) {
  if (card.UseCnt != 0 && selectCnt >= card.UseCnt) return 0;
  return std::max(0, card.Prob - selectCnt * card.ProbDown);
}

int CardRules::IsActiveCard(const ToolData& td, const TCardInfoData& card) {
  std::vector<int> path;
  const TCardInfoData* at = &card;
  while (at != nullptr) {
    // Stop at a card already on the chain: a card naming itself (or a ring of them) brings
    // no hero and must not recurse forever.
    if (std::find(path.begin(), path.end(), at->Idx) != path.end()) return 0;
    path.push_back(at->Idx);
    const TCardInfoData* next = nullptr;
    bool follow = false;
    for (const OptionInfo& op : at->Options) {
      if (op.Type == EOptionType::Active) return Utile_Class_Math::RoundToint(op.Value);
      if (op.Type == EOptionType::Use_Card) {
        next = td.Get_TCardInfo(Utile_Class_Math::RoundToint(op.Value));
        follow = true;
        break;
      }
    }
    if (!follow) return 0;
    at = next;  // a missing card ends the chain with 0
  }
  return 0;
}

float GetBuffTime(const TBuffInfoData& buff, float per, float add) {
  if (buff.Time <= 0.0f) return 0.0f;
  return static_cast<float>(GameValue::Calc_Stat(buff.Time, per, add));
}
