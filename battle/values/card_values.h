#pragma once
// Rules over the card, buff and option records: how a repeatedly picked option grows, a
// card's offer weight from its pick count, the hero a card brings into play, a buff's time.
#include "tables/card_tables.h"
#include "tables/option_info.h"

class ToolData;

/// Stacking of a card option over repeated picks (cnt is the 1-based pick).
class CardOption {
public:
  CardOption() = delete;
  /// The value added at the cnt-th pick: Add v; Mul (1+v)^cnt - (1+v)^(cnt-1); Div
  /// 1/(s cnt + 1) - 1/(s (cnt-1) + 1) with s = GetStackSpeed. A Div value whose denominators
  /// reach 0 or below (a positive v past (1+v)/v picks) adds 0.
  static float GetStackValue(const OptionInfo& op, int cnt);
  /// -v / (1 + v) when 1 + v > 0, else 0.
  static float GetStackSpeed(const OptionInfo& op);
  /// 1 + v, or for Div (s (cnt-1) + 1) / (s cnt + 1).
  static float GetStackRatio(const OptionInfo& op, int cnt);
};

/// Card-record rules used in offers and when a card is picked.
class CardRules {
public:
  CardRules() = delete;
  /// 0 once picked UseCnt times (UseCnt 0: no limit), else max(0, Prob - selectCnt × ProbDown).
  static int GetProb(const TCardInfoData& card, int selectCnt);
  /// The hero kind the card brings into play (Active option, or through a Use_Card option the
  /// card it names), or 0. A Use_Card chain that comes back to a card already on it, or names
  /// a card the table lacks, ends with 0.
  static int IsActiveCard(const ToolData& td, const TCardInfoData& card);
};

/// A buff's duration: 0 when Time is 0 or less, else Calc_Stat(Time, per, add).
float GetBuffTime(const TBuffInfoData& buff, float per, float add);
