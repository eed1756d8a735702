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
// The per-frame step of every battle object runs through a plain function given with its object
// (Add with a Direct): one call per subscriber instead of a std::function's two. A broadcast reads
// only a compact array beside the entries (function and object, 16 bytes a subscriber): the
// per-frame list holds a thousand subscribers and is walked every frame.
#include <cstddef>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

/// A subscriber's position in one broadcast list (kNoBroadcastSlot: not subscribed).
using BroadcastSlot = std::size_t;
inline constexpr BroadcastSlot kNoBroadcastSlot = std::numeric_limits<std::size_t>::max();

template <typename... A>
class BattleBroadcast {
public:
  using Callback = std::function<void(A...)>;
  /// A plain function called with the object it was subscribed with.
  using Direct = void (*)(void* self, A...);

  BattleBroadcast() = default;
  BattleBroadcast(const BattleBroadcast&) = delete;
  BattleBroadcast& operator=(const BattleBroadcast&) = delete;

  /// Subscribes `cb` under `key`, replacing an earlier subscription of the key.
  void Add(const void* key, Callback cb) {
    Remove(key);
    m_Index[key] = Place(key, std::move(cb), nullptr);
  }
  /// Subscribes `cb` under `key` with the subscriber's own slot (which must outlive the
  /// subscription), replacing the earlier subscription held in that slot.
  void Add(const void* key, Callback cb, BroadcastSlot* slot) {
    Remove(slot);
    *slot = Place(key, std::move(cb), slot);
  }
  /// Subscribes `fn(self, ...)` under `key` with the subscriber's own slot, as above.
  void Add(const void* key, Direct fn, void* self, BroadcastSlot* slot) {
    Remove(slot);
    *slot = PlaceDirect(key, slot, fn, self);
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
    if (i >= m_Entries.size() + m_Pending.size()) return;
    if (At(i).slot != slot) return;  // a stale position (another list's, or from before a Clear)
    Kill(i);
  }
  /// Whether `key` is subscribed (either way).
  bool Contains(const void* key) const {
    if (m_Index.count(key) != 0) return true;
    for (const auto* list : {&m_Entries, &m_Pending}) {
      for (const Entry& e : *list) {
        if (!e.dead && e.key == key) return true;
      }
    }
    return false;
  }
  /// Number of live subscriptions.
  std::size_t Count() const { return m_Live; }
  /// Entries the list holds: the live ones and the gaps not closed yet.
  std::size_t Held() const { return m_Entries.size() + m_Pending.size(); }
  /// Drops every subscription.
  void Clear() {
    for (auto* list : {&m_Entries, &m_Pending}) {
      for (Entry& e : *list) {
        if (!e.dead && e.slot != nullptr) *e.slot = kNoBroadcastSlot;
      }
    }
    m_Index.clear();
    m_Live = 0;
    if (m_Depth > 0) {
      for (auto& e : m_Entries) e.dead = true, e.key = nullptr, e.slot = nullptr;
      for (auto& e : m_Pending) e.dead = true, e.key = nullptr, e.slot = nullptr;
      for (Run& r : m_Runs) r = Run{};
      m_Dead = m_Entries.size() + m_Pending.size();
      return;
    }
    m_Entries.clear();
    m_Runs.clear();
    m_Pending.clear();
    m_KilledDuring.clear();
    m_Dead = 0;
  }
  /// Runs every live subscription in order.
  void Invoke(A... args) {
    ++m_Depth;
    const std::size_t n = m_Runs.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Subscriptions made meanwhile go to m_Pending: the entries and runs stay where they are.
      const Run r = m_Runs[i];
      if (r.direct != nullptr) {
        r.direct(r.self, args...);
      } else if (r.self != nullptr) {
        m_Entries[i].cb(args...);
      }
    }
    --m_Depth;
    if (m_Depth == 0) Settle();
  }

private:
  struct Entry {
    const void* key = nullptr;
    Direct direct = nullptr;  ///< called with self when set, else cb
    void* self = nullptr;
    BroadcastSlot* slot = nullptr;  ///< the subscriber's slot, or none (found through the index)
    bool dead = false;
    Callback cb;
  };
  /// What a broadcast reads of entry i, at m_Runs[i]: the plain function and its object, or no
  /// function and a non-null self for a std::function entry, or neither for a dead entry.
  struct Run {
    Direct direct = nullptr;
    void* self = nullptr;
  };
  Run RunOf(const Entry& e) {
    if (e.dead) return {};
    if (e.direct != nullptr) return {e.direct, e.self};
    return {nullptr, this};
  }
  Entry& At(std::size_t i) { return i < m_Entries.size() ? m_Entries[i] : m_Pending[i - m_Entries.size()]; }
  std::size_t Place(const void* key, Callback cb, BroadcastSlot* slot) {
    ++m_Live;
    if (m_Depth > 0) {
      m_Pending.push_back({key, nullptr, nullptr, slot, false, std::move(cb)});
      return m_Entries.size() + m_Pending.size() - 1;
    }
    m_Entries.push_back({key, nullptr, nullptr, slot, false, std::move(cb)});
    m_Runs.push_back(RunOf(m_Entries.back()));
    return m_Entries.size() - 1;
  }
  /// Place for a plain function: the entry's std::function stays empty, without a temporary of it
  /// (every park and reuse of a pooled object comes here).
  std::size_t PlaceDirect(const void* key, BroadcastSlot* slot, Direct direct, void* self) {
    ++m_Live;
    std::vector<Entry>& list = m_Depth > 0 ? m_Pending : m_Entries;
    Entry& e = list.emplace_back();
    e.key = key;
    e.direct = direct;
    e.self = self;
    e.slot = slot;
    if (m_Depth > 0) return m_Entries.size() + m_Pending.size() - 1;
    m_Runs.push_back(RunOf(e));
    return m_Entries.size() - 1;
  }
  void Kill(std::size_t i) {
    Entry& e = At(i);
    e.key = nullptr;
    e.slot = nullptr;
    e.dead = true;
    if (i < m_Runs.size()) m_Runs[i] = Run{};  // at once, also during a broadcast
    if (m_Depth == 0) {
      e.cb = nullptr;
      e.direct = nullptr;
    } else {
      m_KilledDuring.push_back(i);  // the callback may be running: freed after the broadcast
    }
    ++m_Dead;
    --m_Live;
    // A list that is seldom broadcast (the time scale) still has subscribers come and go with every
    // pooled object's reuse: outside a broadcast its gaps are closed here, or it would only grow.
    // CloseGaps's own test first, in line: most removals close nothing.
    if (m_Depth == 0 && m_Dead * 2 >= m_Entries.size()) CloseGaps();
  }
  void Settle() {
    if (!m_Pending.empty()) {
      for (auto& e : m_Pending) {
        m_Entries.push_back(std::move(e));
        m_Runs.push_back(RunOf(m_Entries.back()));
      }
      m_Pending.clear();
    }
    for (std::size_t i : m_KilledDuring) {
      if (i < m_Entries.size() && m_Entries[i].dead) m_Entries[i].cb = nullptr, m_Entries[i].direct = nullptr;
    }
    m_KilledDuring.clear();
    CloseGaps();
  }
  [[gnu::noinline]] void CloseGaps() {
    // Gaps are closed once they are half the list: a broadcast steps over a dead entry for
    // almost nothing, while closing them rewrites every subscriber's slot.
    if (m_Dead == 0 || m_Dead * 2 < m_Entries.size()) return;
    std::erase_if(m_Entries, [](const Entry& e) { return e.dead; });
    m_Runs.clear();
    // Every live key is in the index or holds its slot already: only its position changes.
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
      Entry& e = m_Entries[i];
      m_Runs.push_back(RunOf(e));
      if (e.slot != nullptr) {
        *e.slot = i;
      } else {
        m_Index.find(e.key)->second = i;
      }
    }
    m_Dead = 0;
  }

  std::vector<Entry> m_Entries;
  std::vector<Run> m_Runs;  ///< beside m_Entries, same index
  std::vector<Entry> m_Pending;
  std::vector<std::size_t> m_KilledDuring;  ///< entries removed while a broadcast ran
  std::unordered_map<const void*, std::size_t> m_Index;
  std::size_t m_Dead = 0;
  std::size_t m_Live = 0;
  int m_Depth = 0;
};
