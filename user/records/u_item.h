#pragma once
// Items the player owns: stacks (serial 0) and individual pieces such as equipment.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>

/// One item the player owns: a stack of an item index, or one individual piece.
class UItem {
public:
  virtual ~UItem() = default;
  /// Serial number of an individual item; 0 for a stack.
  int64_t Seq = 0;
  /// Item index of the item table.
  int32_t Idx = 0;
  /// The count, kept 64-bit end to end so large currency counts never wrap.
  int64_t _Cnt = 0;
  /// Red dot.
  bool Alram = false;
  /// Locked by the player.
  bool IsLock = false;
  /// New mark.
  bool IsNew = false;

  /// The count (a deck is not looked at by plain items).
  virtual int64_t GetCnt() const { return _Cnt; }
  /// The largest count the item can reach.
  virtual int64_t GetMaxCnt() const { return std::numeric_limits<int64_t>::max(); }
  /// An independent copy of the item with its kind kept.
  virtual std::unique_ptr<UItem> Clone() const { return std::make_unique<UItem>(*this); }
  /// True for equipment pieces.
  virtual bool IsEquip() const { return false; }
};

/// One equipment piece with its options.
class UItem_Equip : public UItem {
public:
  /// Shards spent on this piece's option changes.
  int64_t UseShardCnt_Refine = 0;
  /// Stone count of the piece's break.
  int64_t UseStoneCnt_Break = 0;
  /// Shard count of the piece's break.
  int64_t UseShardCnt_Break = 0;
  /// Options by slot: (option index, value).
  std::map<int, std::pair<int32_t, int32_t>> CurrentOptions;
  /// Options before the last option change.
  std::map<int, std::pair<int32_t, int32_t>> BeforeOptions;
  /// The piece's effect.
  int32_t EffectIdx = 0;

  /// An independent copy.
  std::unique_ptr<UItem> Clone() const override { return std::make_unique<UItem_Equip>(*this); }
  /// Always true.
  bool IsEquip() const override { return true; }
};
