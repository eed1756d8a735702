#pragma once
// The player's own membership marks, which colour the player's name as they colour any ranked
// player's: the lifetime mark once a lifetime gold membership was bought and its reward no longer
// waits in the mailbox; otherwise the month mark while a gold month runs.
class UserInfo;

struct NameMarks {
  bool goldForever = false;  ///< gold name
  bool gold = false;         ///< silver name
};

/// The marks of `user` now.
NameMarks OwnNameMarks(UserInfo& user);
