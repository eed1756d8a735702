#pragma once
// Content locks, alarm badges and change notices of the top manager: which contents are still
// locked for the player, which menus show an alarm (a menu sums up the alarms of the contents
// below it), and the listener lists told when a resource, a lock or the language changes.
// Listeners are removed by the id their Add returned, so a screen can unsubscribe exactly its own.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tables/active_condition.h"
#include "tables/table_enums_content.h"

class ToolData;

/// Where a leaf content's alarm comes from (the player's state answers; absent: no alarm).
using AlarmSource = std::function<bool(EContentType content)>;

class ContentNotices {
public:
  /// Listener id; 0 is "none".
  using ListenerId = int;
  /// Resource listener: (now, max, always false).
  using ResChangeCB = std::function<void(int64_t now, int64_t max, bool)>;
  /// Alarm listener: (alarm on).
  using AlramCB = std::function<void(bool on)>;

  // --- locks ---------------------------------------------------------------------------------------
  /// Rebuilds the locks from the activation conditions (key 0) of every content against the
  /// player's facts, then tells the lock listeners.
  void Check_ContentLock(const ToolData& td, const ConditionFacts& facts);
  /// Tells the lock listeners without rebuilding.
  void Call_ContentCheck();
  /// Subscribes a lock listener.
  ListenerId Add_ContentCheck(std::function<void()> cb);
  /// Unsubscribes a lock listener.
  void Remove_ContentCheck(ListenerId id);
  /// Whether the content is locked; with `ViewMsg` the reason goes to the notice shower.
  bool IsLockContent(EContentType content, bool ViewMsg);
  /// Shows a lock's reason to the player (the top manager opens the notice box).
  void SetNoticeShower(std::function<void(const ActiveCondition&)> shower) { m_ShowNotice = std::move(shower); }
  /// The locked contents and the condition each still misses.
  const std::map<EContentType, ActiveCondition>& GetLockCheck() const { return LockCheck; }

  // --- alarms --------------------------------------------------------------------------------------
  /// The menu whose alarm sums up this content's alarm, or None.
  static EContentType GetAlramMainMenu(EContentType content);
  /// Whether the content shows an alarm now.
  bool IsAlramContent(EContentType content);
  /// Sets where leaf alarms come from.
  void SetAlarmSource(AlarmSource source) { m_AlarmSource = std::move(source); }
  /// Subscribes an alarm listener of a content (None is ignored: returns 0).
  ListenerId Add_AlramAction(EContentType content, AlramCB cb);
  /// Unsubscribes an alarm listener.
  void Remove_AlramAction(EContentType content, ListenerId id);
  /// Re-evaluates the alarm of a content and of the menus above it (top menu first) and tells
  /// their listeners.
  void Check_Alram(EContentType content);

  // --- resources -----------------------------------------------------------------------------------
  /// Subscribes a resource listener on a channel (item index or top-bar key).
  ListenerId Add_ResChangeAction(int idx, ResChangeCB cb);
  /// Unsubscribes a resource listener.
  void Remove_ResChangeAction(int idx, ListenerId id);
  /// Tells a channel's listeners the new value and maximum.
  void Call_ResChange(int idx, int64_t now, int64_t max);

  // --- language ------------------------------------------------------------------------------------
  /// Subscribes a language-reset listener.
  ListenerId Add_LocalizeCB(std::function<void()> cb);
  /// Unsubscribes a language-reset listener.
  void Remove_LocalizeCB(ListenerId id);
  /// Runs every language-reset listener (a listener may add or remove listeners meanwhile).
  void Call_Localize();
  /// Number of language-reset listeners.
  std::size_t LocalizeCount() const { return f_RFResetLocalize.size(); }
  /// Numbers of lock, resource and alarm listeners (what a closed screen must leave behind: none).
  std::size_t ContentCheckCount() const { return ContectCheckCB.size(); }
  std::size_t ResChangeCount() const {
    std::size_t n = 0;
    for (const auto& [key, list] : Dic_ResChangeCB) n += list.size();
    return n;
  }
  std::size_t AlramCount() const {
    std::size_t n = 0;
    for (const auto& [key, list] : Dic_AlramChangeCB) n += list.size();
    return n;
  }

private:
  template <typename F>
  struct Entry {
    ListenerId id;
    F cb;
  };
  template <typename F>
  static void CallAll(const std::vector<Entry<F>>& list, auto&&... args) {
    const std::vector<Entry<F>> copy = list;  // a listener may change the list
    for (const auto& e : copy) e.cb(args...);
  }

  ListenerId m_NextId = 0;
  std::map<EContentType, ActiveCondition> LockCheck;
  std::vector<Entry<std::function<void()>>> f_RFResetLocalize;
  std::vector<Entry<std::function<void()>>> ContectCheckCB;
  std::map<int, std::vector<Entry<ResChangeCB>>> Dic_ResChangeCB;
  std::map<EContentType, std::vector<Entry<AlramCB>>> Dic_AlramChangeCB;
  std::function<void(const ActiveCondition&)> m_ShowNotice;
  AlarmSource m_AlarmSource;
};
