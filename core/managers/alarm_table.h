#pragma once
// The lobby's leaf alarms (red dots), each answered by the player-state check of its content, and
// the content locks rebuilt from the player's state. The menus that sum leaves up live in
// ContentNotices; this table only answers the leaves.
#include "core/managers/content_notices.h"

class UserInfo;

class AlarmTable {
public:
  /// Whether a leaf content alarms for this player now; false for summing menus and for contents
  /// that never alarm on their own.
  static bool IsLeafAlarm(UserInfo& user, EContentType content);
  /// The top manager's alarm source: asks the player state the locator holds when asked, so a
  /// player state replaced later is the one that answers.
  static AlarmSource Source();
  /// Rebuilds the top manager's content locks from the player's state and tells the lock
  /// listeners; nothing before the tables and the player state exist.
  static void CheckContentLock();
};
