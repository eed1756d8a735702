#pragma once
// The map's broadcast lists (per-frame update, scale refresh, time-scale change): callbacks run
// in subscription order, at most one per key (an object subscribes with itself as key, so
// subscribing again moves it to the end instead of adding a second entry). Subscriptions made
// during a broadcast run from the next broadcast; removals take effect at once.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename... A>
class BattleBroadcast {
public:
  using Callback = std::function<void(A...)>;

  /// Subscribes `cb` under `key`, replacing an earlier subscription of the key.
  void Add(const void* key, Callback cb) {
    Remove(key);
    if (m_Depth > 0) {
      m_Index[key] = m_Entries.size() + m_Pending.size();
      m_Pending.push_back({key, std::move(cb)});
    } else {
      m_Index[key] = m_Entries.size();
      m_Entries.push_back({key, std::move(cb)});
    }
  }
  /// Unsubscribes `key` (nothing when absent).
  void Remove(const void* key) {
    auto it = m_Index.find(key);
    if (it == m_Index.end()) return;
    const std::size_t i = it->second;
    m_Index.erase(it);
    Entry& e = i < m_Entries.size() ? m_Entries[i] : m_Pending[i - m_Entries.size()];
    e.key = nullptr;
    if (m_Depth > 0) {
      e.dead = true;  // the callback may be running: free it after the broadcast
    } else {
      e.cb = nullptr;
      e.dead = true;
    }
    ++m_Dead;
  }
  /// Whether `key` is subscribed.
  bool Contains(const void* key) const { return m_Index.count(key) != 0; }
  /// Number of live subscriptions.
  std::size_t Count() const { return m_Index.size(); }
  /// Drops every subscription.
  void Clear() {
    if (m_Depth > 0) {
      for (auto& e : m_Entries) e.dead = true, e.key = nullptr;
      for (auto& e : m_Pending) e.dead = true, e.key = nullptr;
      m_Dead = m_Entries.size() + m_Pending.size();
      m_Index.clear();
      return;
    }
    m_Entries.clear();
    m_Pending.clear();
    m_Index.clear();
    m_Dead = 0;
  }
  /// Runs every live subscription in order.
  void Invoke(A... args) {
    ++m_Depth;
    const std::size_t n = m_Entries.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!m_Entries[i].dead) m_Entries[i].cb(args...);
    }
    --m_Depth;
    if (m_Depth == 0) Settle();
  }

private:
  struct Entry {
    const void* key = nullptr;
    Callback cb;
    bool dead = false;
  };
  void Settle() {
    if (!m_Pending.empty()) {
      for (auto& e : m_Pending) m_Entries.push_back(std::move(e));
      m_Pending.clear();
    }
    if (m_Dead == 0) return;
    if (m_Dead * 4 < m_Entries.size() && m_Dead < 256) {
      for (auto& e : m_Entries) {
        if (e.dead) e.cb = nullptr;
      }
      return;
    }
    std::erase_if(m_Entries, [](const Entry& e) { return e.dead; });
    // Every live key is in the index already: only its position changes (no rebuild, no allocation).
    for (std::size_t i = 0; i < m_Entries.size(); ++i) m_Index.find(m_Entries[i].key)->second = i;
    m_Dead = 0;
  }

  std::vector<Entry> m_Entries;
  std::vector<Entry> m_Pending;
  std::unordered_map<const void*, std::size_t> m_Index;
  std::size_t m_Dead = 0;
  int m_Depth = 0;
};
