#pragma once
// The map's broadcast lists (per-frame update, scale refresh, time-scale change): callbacks run
// in subscription order, at most one per key (an object subscribes with itself as key, so
// subscribing again moves it to the end instead of adding a second entry). Subscriptions made
// during a broadcast run from the next broadcast; removals take effect at once.
//
// A subscriber that joins and leaves often (battle objects, every park and reuse) keeps its own
// slot: the list writes the entry's position there, so joining and leaving need no look-up.
// Keys without a slot are found through an index.
//
// A subscriber that needs only what the last broadcast said, not the call itself, can follow the
// list instead (Follow): its slot then holds a ticket (the number of broadcasts sent so far), and
// SentSince gives it the last broadcast's arguments once one was sent after the ticket.
//
// The per-frame step of every battle object runs through a plain function given with its object
// (Add with a Direct): one call per subscriber instead of a std::function's two. A broadcast reads
// only a compact array (function and object, 16 bytes a subscriber): the per-frame list holds a
// thousand subscribers and is walked every frame. A std::function subscriber is held out of line
// and called through the same array, so that closing the gaps moves 32 bytes a subscriber (its
// call and its key and slot) instead of a whole std::function.
#include <cstddef>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

/// A subscriber's position in one broadcast list (kNoBroadcastSlot: not subscribed).
using BroadcastSlot = std::size_t;
inline constexpr BroadcastSlot kNoBroadcastSlot = std::numeric_limits<std::size_t>::max();
/// Marks a follower's ticket in its slot (list positions stay far below it).
inline constexpr BroadcastSlot kBroadcastTicket = BroadcastSlot{1} << (std::numeric_limits<BroadcastSlot>::digits - 1);
/// Whether `slot` holds a follower's ticket (see BattleBroadcast::Follow).
constexpr bool BroadcastFollows(BroadcastSlot slot) {
  return (slot & kBroadcastTicket) != 0 && slot != kNoBroadcastSlot;
}

template <typename... A>
class BattleBroadcast {
public:
  using Callback = std::function<void(A...)>;
  /// A plain function called with the object it was subscribed with.
  using Direct = void (*)(void* self, A...);

  BattleBroadcast() = default;
  BattleBroadcast(const BattleBroadcast&) = delete;
  BattleBroadcast& operator=(const BattleBroadcast&) = delete;
  ~BattleBroadcast() {
    for (auto* list : {&m_Runs, &m_PendingRuns}) {
      for (Run& r : *list) FreeHeld(r);
    }
    for (Callback* cb : m_HeldKilledDuring) delete cb;
  }

  /// Subscribes `cb` under `key`, replacing an earlier subscription of the key.
  void Add(const void* key, Callback cb) {
    Remove(key);
    m_Index[key] = Place(key, nullptr, Hold(std::move(cb)));
  }
  /// Subscribes `cb` under `key` with the subscriber's own slot (which must outlive the
  /// subscription), replacing the earlier subscription held in that slot.
  void Add(const void* key, Callback cb, BroadcastSlot* slot) {
    Remove(slot);
    *slot = Place(key, slot, Hold(std::move(cb)));
  }
  /// Subscribes `fn(self, ...)` under `key` with the subscriber's own slot, as above.
  void Add(const void* key, Direct fn, void* self, BroadcastSlot* slot) {
    Remove(slot);
    *slot = Place(key, slot, Run{fn, self});
  }
  /// Unsubscribes `key` (nothing when absent).
  void Remove(const void* key) {
    auto it = m_Index.find(key);
    if (it == m_Index.end()) return;
    const std::size_t i = it->second;
    m_Index.erase(it);
    Kill(i);
  }
  /// Unsubscribes the subscription held in `slot` (nothing when it holds none of this list).
  void Remove(BroadcastSlot* slot) {
    const std::size_t i = *slot;
    *slot = kNoBroadcastSlot;
    if (i >= Held()) return;
    if (KeyAt(i).slot != slot) return;  // a stale position (another list's, or from before a Clear)
    Kill(i);
  }
  /// Whether `key` is subscribed (either way).
  bool Contains(const void* key) const {
    if (m_Index.count(key) != 0) return true;
    for (std::size_t i = 0; i < Held(); ++i) {
      if (KeyAt(i).key == key && RunAt(i).direct != nullptr) return true;
    }
    return false;
  }
  /// Leaves the subscription held in `slot` (if any) and follows the list from now: the slot holds
  /// a ticket until the next Add or Remove through it.
  void Follow(BroadcastSlot* slot) {
    Remove(slot);
    *slot = kBroadcastTicket | m_Sent;
  }
  /// For a slot that follows the list: the last broadcast's arguments when one was sent after its
  /// ticket, else nothing (also for a slot that does not follow).
  const std::tuple<A...>* SentSince(BroadcastSlot slot) const {
    if (!BroadcastFollows(slot) || (slot & ~kBroadcastTicket) == m_Sent) return nullptr;
    return &m_Last;
  }
  /// Number of live subscriptions.
  std::size_t Count() const { return m_Live; }
  /// Entries the list holds: the live ones and the gaps not closed yet.
  std::size_t Held() const { return m_Runs.size() + m_PendingRuns.size(); }
  /// Drops every subscription.
  void Clear() {
    for (std::size_t i = 0; i < Held(); ++i) {
      const Key& k = KeyAt(i);
      if (RunAt(i).direct != nullptr && k.slot != nullptr) *k.slot = kNoBroadcastSlot;
    }
    m_Index.clear();
    m_Live = 0;
    if (m_Depth > 0) {
      // A held callback may be the one running: it is freed after the broadcast.
      for (auto* list : {&m_Runs, &m_PendingRuns}) {
        for (Run& r : *list) {
          if (r.direct == &CallHeld) m_HeldKilledDuring.push_back(static_cast<Callback*>(r.self));
          r = Run{};
        }
      }
      for (auto* list : {&m_Keys, &m_PendingKeys}) {
        for (Key& k : *list) k = Key{};
      }
      m_Dead = Held();
      return;
    }
    for (auto* list : {&m_Runs, &m_PendingRuns}) {
      for (Run& r : *list) FreeHeld(r);
    }
    m_Runs.clear();
    m_Keys.clear();
    m_PendingRuns.clear();
    m_PendingKeys.clear();
    m_Dead = 0;
  }
  /// Runs every live subscription in order.
  void Invoke(A... args) {
    m_Last = std::tuple<A...>(args...);
    ++m_Sent;
    ++m_Depth;
    // Subscriptions made meanwhile go to the pending lists: the runs stay where they are.
    const Run* runs = m_Runs.data();
    const std::size_t n = m_Runs.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Each subscriber's object lies in its own place on the heap and its call reads the
      // object's first line first: the line of the one four places ahead is fetched meanwhile (a
      // hint only; a dead entry's null is no access).
      if (i + 4 < n) __builtin_prefetch(runs[i + 4].self);
      const Run r = runs[i];
      if (r.direct != nullptr) r.direct(r.self, args...);
    }
    --m_Depth;
    if (m_Depth == 0) Settle();
  }

private:
  /// What a broadcast reads of entry i: the function and what it is called with (for a held
  /// std::function, CallHeld and the callback), or nothing for a dead entry.
  struct Run {
    Direct direct = nullptr;
    void* self = nullptr;
  };
  /// What a removal and the closing of gaps read of entry i, beside its run (whose function
  /// tells whether the entry is live).
  struct Key {
    const void* key = nullptr;
    BroadcastSlot* slot = nullptr;  ///< the subscriber's slot, or none (found through the index)
  };

  static void CallHeld(void* cb, A... args) { (*static_cast<Callback*>(cb))(args...); }
  static Run Hold(Callback cb) { return {&CallHeld, new Callback(std::move(cb))}; }
  static void FreeHeld(Run& r) {
    if (r.direct == &CallHeld) delete static_cast<Callback*>(r.self);
    r = Run{};
  }

  // Positions past m_Runs are the pending entries'.
  Key& KeyAt(std::size_t i) { return i < m_Keys.size() ? m_Keys[i] : m_PendingKeys[i - m_Keys.size()]; }
  const Key& KeyAt(std::size_t i) const {
    return i < m_Keys.size() ? m_Keys[i] : m_PendingKeys[i - m_Keys.size()];
  }
  Run& RunAt(std::size_t i) { return i < m_Runs.size() ? m_Runs[i] : m_PendingRuns[i - m_Runs.size()]; }
  const Run& RunAt(std::size_t i) const {
    return i < m_Runs.size() ? m_Runs[i] : m_PendingRuns[i - m_Runs.size()];
  }

  std::size_t Place(const void* key, BroadcastSlot* slot, Run run) {
    ++m_Live;
    if (m_Depth > 0) {
      m_PendingRuns.push_back(run);
      m_PendingKeys.push_back({key, slot});
      return Held() - 1;
    }
    m_Runs.push_back(run);
    m_Keys.push_back({key, slot});
    return m_Runs.size() - 1;
  }
  void Kill(std::size_t i) {
    KeyAt(i) = Key{};
    Run& r = RunAt(i);
    // At once, also during a broadcast; a held callback may be the one running: freed after it.
    if (m_Depth == 0) {
      FreeHeld(r);
    } else {
      if (r.direct == &CallHeld) m_HeldKilledDuring.push_back(static_cast<Callback*>(r.self));
      r = Run{};
    }
    ++m_Dead;
    --m_Live;
    // A list that is seldom broadcast (the time scale) still has subscribers come and go with every
    // pooled object's reuse: outside a broadcast its gaps are closed here, or it would only grow.
    // CloseGaps's own test first, in line: most removals close nothing.
    if (m_Depth == 0 && m_Dead * 2 >= m_Runs.size()) CloseGaps();
  }
  void Settle() {
    if (!m_PendingRuns.empty()) {
      m_Runs.insert(m_Runs.end(), m_PendingRuns.begin(), m_PendingRuns.end());
      m_Keys.insert(m_Keys.end(), m_PendingKeys.begin(), m_PendingKeys.end());
      m_PendingRuns.clear();
      m_PendingKeys.clear();
    }
    for (Callback* cb : m_HeldKilledDuring) delete cb;
    m_HeldKilledDuring.clear();
    CloseGaps();
  }
  [[gnu::noinline]] void CloseGaps() {
    // Gaps are closed once they are half the list: a broadcast steps over a dead entry for
    // almost nothing, while closing them rewrites the slot of every subscriber that moves.
    const std::size_t n = m_Runs.size();
    if (m_Dead == 0 || m_Dead * 2 < n) return;
    std::size_t w = 0;
    while (w < n && m_Runs[w].direct != nullptr) ++w;  // up to the first gap nothing moves
    for (std::size_t i = w; i < n; ++i) {
      if (m_Runs[i].direct == nullptr) continue;
      m_Runs[w] = m_Runs[i];
      const Key k = m_Keys[i];
      m_Keys[w] = k;
      // Every live key is in the index or holds its slot already: only its position changes.
      if (k.slot != nullptr) {
        *k.slot = w;
      } else {
        m_Index.find(k.key)->second = w;
      }
      ++w;
    }
    m_Runs.resize(w);
    m_Keys.resize(w);
    m_Dead = 0;
  }

  std::vector<Run> m_Runs;
  std::vector<Key> m_Keys;  ///< beside m_Runs, same index
  std::vector<Run> m_PendingRuns;  ///< subscribed during a broadcast (positions after m_Runs)
  std::vector<Key> m_PendingKeys;
  std::vector<Callback*> m_HeldKilledDuring;  ///< held callbacks removed while a broadcast ran
  std::unordered_map<const void*, std::size_t> m_Index;
  std::size_t m_Dead = 0;
  std::size_t m_Live = 0;
  int m_Depth = 0;
  std::tuple<A...> m_Last{};  ///< the last broadcast's arguments (for followers)
  BroadcastSlot m_Sent = 0;  ///< broadcasts sent (far below the ticket mark)
};
