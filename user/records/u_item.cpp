/*
 * Recharges a counted item from elapsed server time instead of a running timer. Calc derives count
 * and start time for a given moment; the getters use it without changing the item, and CalcCnt
 * stores the result.
 */
#include "user/records/u_item.h"

#include <algorithm>

void UItem_Interval::SetAddMax(const UItem* item) {
  if (item == nullptr) return;
  // Matches by index, so a new object for the same item replaces the old one and the cap is raised
  // once. The old pointers are read here and must still be alive.
  std::erase_if(_MaxItems, [item](const UItem* m) { return m == nullptr || m->Idx == item->Idx; });
  _MaxItems.push_back(item);
}

int64_t UItem_Interval::GetMaxCnt() const {
  int64_t active = 0;
  for (const UItem* m : _MaxItems)
    if (m != nullptr && m->GetCnt() > 0) ++active;
  return int64_t{_MaxCnt} + int64_t{_MaxAddCnt} * active;
}

// With interval 1000, cap 10, count 3 and time 0, now 2500 gives count 5 and time 2000; the 500
// left over count towards the next unit.
void UItem_Interval::Calc(int64_t& cnt, int64_t& time, int64_t now) const {
  cnt = _Cnt;
  time = _Time;
  const int64_t max = GetMaxCnt();
  const int64_t d = now - time;
  if (cnt < max && d >= 0) {
    const int64_t n = _Interval > 0 ? d / _Interval : 0;
    if (cnt + n < max) {
      cnt += n;
      // The time already run towards the next unit carries over.
      time += n * _Interval;
    } else {
      cnt = max;
      time = now;
    }
    return;
  }
  // While the count is full the start moves along with now, so time spent full earns nothing after
  // units are used.
  time = now;
}

int64_t UItem_Interval::GetCnt() const {
  int64_t cnt = 0, time = 0;
  Calc(cnt, time, Now());
  return cnt;
}

int64_t UItem_Interval::GetTime() const {
  int64_t cnt = 0, time = 0;
  Calc(cnt, time, Now());
  return time;
}

void UItem_Interval::CalcCnt() { Calc(_Cnt, _Time, Now()); }

double UItem_Interval::GetRemainTime(int64_t time) const {
  if (time < 0) time = Now();
  int64_t cnt = 0, at = 0;
  Calc(cnt, at, time);
  if (cnt >= GetMaxCnt() || time < at) return 0.0;
  return static_cast<double>(_Interval + at - time) * 0.001;
}

double UItem_Interval::GetMaxRemainTime() const {
  const int64_t now = Now();
  int64_t cnt = 0, at = 0;
  Calc(cnt, at, now);
  const int64_t max = GetMaxCnt();
  if (cnt >= max) return 0.0;
  // The unit under way plus whole intervals for the rest: at count 5 of 10 with 0.5 seconds left
  // and interval 1000, 0.5 + 4 = 4.5 seconds.
  return (GetRemainTime(now) * 1000.0 + static_cast<double>(std::max<int64_t>(0, max - cnt - 1) * _Interval)) * 0.001;
}
