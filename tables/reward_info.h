#pragma once
// Reward and price records as the tables write them: a reward is (type, index, count), a
// price is (kind, item, count) with its step, cap and sale figures.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/table_enums_items.h"
#include "tables/table_enums_shop.h"

/// One reward: what a stage, mission, shop offer or draw gives.
struct RewardInfo {
  /// Kind of reward.
  ERewardType Type = ERewardType::None;
  /// Item (or shop offer, draw group, package) index.
  int32_t Idx = 0;
  /// Count.
  int32_t Cnt = 0;
  /// Serial number of an individual item; 0 for a stack.
  int64_t SEQ = 0;
  /// What the reward turned into, when an item changes into another on receipt.
  std::shared_ptr<RewardInfo> Change;
  /// Equipment options: pairs of (option index, value).
  std::vector<std::pair<int32_t, int32_t>> Options;

  /// A reward from its three texts (type name or number, index, count); nullopt when the
  /// type is not a reward kind other than None, or the index or the count reads as 0.
  static std::optional<RewardInfo> Create(std::string_view type, std::string_view idx, std::string_view cnt);
  /// The rewards of a "|"-separated text of triples; triples that make no reward and a
  /// trailing incomplete triple are skipped; an empty text gives an empty list.
  static std::vector<RewardInfo> Create(std::string_view text);
  /// "Type|Idx|Cnt" with the type's name, as the server expects reward texts.
  std::string SendData() const;
};

/// One price: what an offer or an upgrade costs.
struct PriceInfo {
  /// Kind of price.
  EPriceType Type = EPriceType::None;
  /// Item index paid for item prices.
  int32_t Value = 0;
  /// Count of one purchase.
  int32_t Cnt = 0;
  /// Step added per earlier purchase.
  int32_t UP = 0;
  /// Cap of the price; 0 or less for none.
  int32_t MAX = 0;
  /// Sale figure; above 0 while on sale.
  int32_t Sale = 0;

  /// The price of `addcnt` more buys after `buycnt` earlier ones: each buy costs `UP` more than
  /// the one before, the whole total capped at `MAX` when it is above 0; held to 32 bits.
  int32_t GetPrice(int32_t buycnt, int32_t addcnt) const;

  /// An item price of `cnt` pieces of item `idx`.
  static PriceInfo Item(int32_t idx, int32_t cnt) {
    PriceInfo p;
    p.Type = EPriceType::Item;
    p.Value = idx;
    p.Cnt = cnt;
    return p;
  }
};
