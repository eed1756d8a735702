#pragma once
// What list rows and reward slots read of a mission the player has: its table record, its text,
// its count and share, and which reward slots are taken. The mission record implements it, so
// rows depend on these few members only.
#include <cstdint>
#include <string>

class TMissionInfoData;

class UMissionView {
public:
  virtual ~UMissionView() = default;
  /// The mission's table record, or nothing.
  virtual const TMissionInfoData* TData() const = 0;
  /// The mission's text with its target filled in.
  virtual std::string GetDesc() const = 0;
  /// The count reached so far.
  virtual int64_t GetCnt() const = 0;
  /// The count over the target (the target taken as at least 1).
  virtual float GetPer() const = 0;
  /// Started (when it has a start time) and the count reached the target.
  virtual bool IS_Complete() const = 0;
  /// Complete and not ended: a reward can be taken now.
  virtual bool IsReceivable() const = 0;
  /// Reward slot `slot` (from 0) was taken already.
  virtual bool IsReceived(int slot) const = 0;
};
