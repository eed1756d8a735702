#pragma once
// Rewards and prices: merging reward lists for display, unpacking packages, the lucky draws
// the server configures for equipment mixing and option changes, and a price's growth over
// repeated purchases.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_items.h"

class ToolData;

/// Rules over reward lists.
class RewardRules {
public:
  RewardRules() = delete;
  /// Server configuration read by key number (0 when absent).
  using ConfigFn = std::function<int64_t(int key)>;

  /// A deep copy (options and the change chain copied).
  static RewardInfo Clone(const RewardInfo& r);
  /// A package reward as the package's rewards; any other reward, and a package the table
  /// lacks, as a list of just the reward.
  static std::vector<RewardInfo> GetUnPackRewardInfoList(const ToolData& td, const RewardInfo& reward);
  /// Merged per type (types in first-met order); rewards with a change are never merged.
  static std::vector<RewardInfo> Sum(const std::vector<RewardInfo>& list);
  /// Merged for display: a reward counts as its change; unique items (SEQ > 0) never merge.
  static std::vector<RewardInfo> SumAll(const std::vector<RewardInfo>& list);
  /// The lucky draw configured for mixing equipment of a slot and grade (key 20 + 7(slot-1) + grade).
  static std::optional<RewardInfo> GetMixRewardInfo(const ConfigFn& config, EEquipType pos, EGrade grade);
  /// The lucky draw configured for rolling equipment options (key 62 + 7(slot-1) + grade).
  static std::optional<RewardInfo> GetOptionGachaInfo(const ConfigFn& config, EEquipType pos, EGrade grade);
  /// The lucky draw configured for changing a chip's option; Legend to Transcend only.
  static std::optional<RewardInfo> GetChipChangeGachaInfo(const ConfigFn& config, EEquipType pos, EGrade grade);
  /// Option changes allowed per grade (keys 122 to 124); 0 below Legend.
  static int64_t GetChipChangeCntInfo(const ConfigFn& config, EGrade grade);
};

/// Rules over prices.
class PriceRules {
public:
  PriceRules() = delete;
  /// Price of addcnt more purchases after buycnt earlier ones, step UP each, capped at MAX.
  static int32_t GetPrice(const PriceInfo& p, int32_t buycnt, int32_t addcnt);
  /// Sale price of one more purchase: Sale per cent, rounded down to a multiple of 5.
  static int32_t GetSalePrice(const PriceInfo& p, int32_t buycnt);
  /// The item paid with: Value for item prices, else the coin item.
  static int32_t GetItemIdx(const PriceInfo& p);
};
