#pragma once
// Events with listeners: calls bound by a template (persistent) and listeners added at run time.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Identifies a run-time listener; 0 is "none".
using ListenerId = std::uint64_t;

/// An event that calls its template-bound calls, then its run-time listeners, in the order
/// they were added. Listeners added or removed during Invoke count from the next Invoke.
template <typename... Args>
class Event {
public:
  /// A listener.
  using Listener = std::function<void(Args...)>;

  /// Adds a run-time listener.
  ListenerId AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  /// Removes a run-time listener (nothing when absent).
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  /// Removes every run-time listener; the calls bound by the template stay.
  void RemoveAllListeners() { listeners_.clear(); }
  /// Adds a call bound by a template; `description` says what it calls ("Lobby.OnClick_Battle").
  void AddPersistent(Listener call, std::string description) {
    persistent_.push_back({0, std::move(call)});
    descriptions_.push_back(std::move(description));
  }
  /// Removes the template-bound calls.
  void ClearPersistent() {
    persistent_.clear();
    descriptions_.clear();
  }
  /// Number of run-time listeners.
  std::size_t ListenerCount() const { return listeners_.size(); }
  /// Number of template-bound calls.
  std::size_t PersistentCount() const { return persistent_.size(); }
  /// What each template-bound call calls.
  const std::vector<std::string>& PersistentDescriptions() const { return descriptions_; }

  /// Calls everything with `args`.
  void Invoke(Args... args) const {
    const auto persistent = persistent_;
    const auto listeners = listeners_;
    for (const auto& e : persistent) e.call(args...);
    for (const auto& e : listeners) e.call(args...);
  }

private:
  struct Entry {
    ListenerId id;
    Listener call;
  };
  std::vector<Entry> persistent_;
  std::vector<std::string> descriptions_;
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
