#pragma once
// Items the player owns: stacks (serial 0) and individual pieces such as equipment.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/// The server clock (milliseconds since 1970 UTC) the timed kinds read; shared by the player
/// state and its items so that a clock set later is seen by every item at once.
using UItemClock = std::shared_ptr<const std::function<int64_t()>>;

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
  /// Points the timed kinds at the player's server clock (plain items ignore it).
  virtual void BindClock(const UItemClock& /*clock*/) {}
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

/// A timed item: the count holds the end of its validity (server-clock milliseconds).
class UItem_Time : public UItem {
public:
  explicit UItem_Time(UItemClock clock = {}) : m_Clock(std::move(clock)) {}
  /// The end time while still valid, else 0.
  int64_t GetCnt() const override { return GetTime(); }
  /// The end time while the server clock is not past it, else 0.
  int64_t GetTime() const { return _Cnt >= Now() ? _Cnt : 0; }
  /// Milliseconds left after `checktime` (negative: now); 0 when expired.
  double GetRemainTime(int64_t checktime) const {
    if (checktime < 0) checktime = Now();
    return checktime < _Cnt ? static_cast<double>(_Cnt - checktime) : 0.0;
  }
  std::unique_ptr<UItem> Clone() const override { return std::make_unique<UItem_Time>(*this); }
  void BindClock(const UItemClock& clock) override { m_Clock = clock; }

protected:
  int64_t Now() const { return m_Clock && *m_Clock ? (*m_Clock)() : 0; }
  UItemClock m_Clock;
};

/// A recharging item (energy): one unit comes back every `_Interval` milliseconds up to the cap,
/// which active cap-raising timed items lift.
class UItem_Interval : public UItem {
public:
  explicit UItem_Interval(UItemClock clock = {}) : m_Clock(std::move(clock)) {}

  /// Server-clock milliseconds from which the next unit is counted.
  int64_t _Time = 0;
  /// Milliseconds per recharged unit.
  int64_t _Interval = 0;
  /// Base cap.
  int32_t _MaxCnt = 0;
  /// Cap added by each active cap-raising item.
  int32_t _MaxAddCnt = 0;
  /// The cap-raising timed items (owned by the player state).
  std::vector<const UItem*> _MaxItems;

  /// Sets the recharge: interval, base cap and the cap per raising item.
  void SetTimeData(int64_t interval, int32_t max, int32_t addmax) {
    _Interval = interval;
    _MaxCnt = max;
    _MaxAddCnt = addmax;
  }
  /// Replaces any raising item of the same index by `item`.
  void SetAddMax(const UItem* item);
  /// The count and the time as they stand at `now`, without storing them.
  void Calc(int64_t& cnt, int64_t& time, int64_t now) const;
  /// The count now.
  int64_t GetCnt() const override;
  /// The time the next unit is counted from, now.
  int64_t GetTime() const;
  /// Brings count and time up to date and stores them.
  void CalcCnt();
  /// Base cap plus the raise of every raising item still valid.
  int64_t GetMaxCnt() const override;
  /// Seconds until the next unit at `time` (negative: now); 0 when full.
  double GetRemainTime(int64_t time) const;
  /// Seconds until full.
  double GetMaxRemainTime() const;
  std::unique_ptr<UItem> Clone() const override { return std::make_unique<UItem_Interval>(*this); }
  void BindClock(const UItemClock& clock) override { m_Clock = clock; }

private:
  int64_t Now() const { return m_Clock && *m_Clock ? (*m_Clock)() : 0; }
  UItemClock m_Clock;
};
