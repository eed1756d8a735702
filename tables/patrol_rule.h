#pragma once
// The patrol's reward rules that the client and the stand-in server share: the patrol cap from
// the boost items held, one hour's amount of an item by the stage progress, the chip chest a
// stage's skip rewards name, the chip hours carried, the collected patrol's reward list, and the
// most a reward can turn into once its draws and kits are opened (the server's check of a claim
// the client worked out).
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"

class ToolData;
class TStageInfoData;

namespace patrol_rule {

/// Patrol cap in hours without boosts.
inline constexpr int kDefaultMaxHours = 8;
/// One patrol hour in milliseconds.
inline constexpr int64_t kHourMs = 3'600'000;

/// Reward rule of one patrol item.
struct Rule {
  EItemIdx Idx = EItemIdx::None;
  int32_t DefaultValue = 0;     ///< base amount
  int32_t StageInterval = 0;    ///< stage-number step of the progress bonus; below 1: none
  int32_t IntervalValue = 0;    ///< amount added per step
  int32_t GetHourInterval = 1;  ///< patrol hours per reward unit (the chip chest)

  /// The amount for one hour at normal and elite progress `normalNo` and `eliteNo` (stage
  /// numbers) with the bonus `percent` (0.5 = half again; 0 or less: none).
  int64_t GetOneHourCnt(int32_t normalNo, int32_t eliteNo, double percent) const;
};

/// The collected patrol's rules, in order.
const std::vector<Rule>& DefaultRules();
/// The fast patrol's rules, in order.
const std::vector<Rule>& FastRules();

/// The patrol cap in milliseconds for a sum of boost values (1.0 = 100 %).
int64_t MaxTimeMs(double boost);
/// The sum of the first values / 100 of the item records of `type` whose item `held` says the
/// player holds with time left.
double HeldValueSum(const ToolData& td, EItemType type, const std::function<bool(int32_t idx)>& held);
/// The stage a content plays next after the cleared stage `clearIdx` (0: none), as the player's
/// stage record finds it; null without such a stage.
const TStageInfoData* PlayStage(const ToolData& td, EContentType content, int32_t clearIdx);
/// A content's progress: the cleared stage's number, else the play stage's (0 without either).
int32_t Progress(const ToolData& td, EContentType content, int32_t clearIdx);
/// The chest item among a stage's skip rewards that opens into `itemType` (`Chip` or `Equip`);
/// 0 when none does.
int32_t GachaChestItem(const ToolData& td, const TStageInfoData* stage, EItemType itemType);
/// The chip hours carried after a collect of `hours` with `stack` carried and the chest's
/// interval: the whole sum for 0, nothing for -1, the rest of the division otherwise.
int32_t ChipStackAfter(int32_t hours, int32_t stack, int32_t interval);

/// What the collected patrol is worked out from.
struct Facts {
  int32_t hours = 0;      ///< whole hours gathered, capped
  int32_t chipStack = 0;  ///< hours carried towards the next chip chest
  int32_t normalNo = 0;   ///< normal progress (stage number)
  int32_t eliteNo = 0;    ///< elite progress
  bool eliteCleared = false;
  double bonus = 0.0;     ///< bonus percent of the held bonus items
  const TStageInfoData* normalPlay = nullptr;
  const TStageInfoData* elitePlay = nullptr;
};

/// The collected patrol's rewards, in the rules' order (items; chests as their items).
std::vector<RewardInfo> DefaultReward(const ToolData& td, const Facts& f);

/// The most of each item index a reward can give once opened, at player level `lv`, added to
/// `out` (a draw of a group counts each of its prizes at their most; a kit holding kits is followed
/// eight deep). False when the reward names a record the tables lack.
bool AddMostOf(const ToolData& td, const RewardInfo& reward, int32_t lv, std::map<int32_t, int64_t>& out);

}  // namespace patrol_rule
