#pragma once
// The event list and the player's progress in it, given to a player as the server's answers
// would be, from JSON-like descriptions.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/managers/ui_mng.h"
#include "ui/boxes/msg_box_base.h"
#include "user/user_info.h"
#include "user/util/msgpack_reader.h"

namespace bunker_test {

/// Reads `description` as the event list (or, with `progress`, the user-event list) into `user`.
inline ::testing::AssertionResult ReadEventAnswer(UserInfo& user, const std::string& description, bool progress = false) {
  const auto bytes = MsgPackWriter::FromDescription(description);
  if (!bytes) return ::testing::AssertionFailure() << "not a description: " << description;
  MsgPackDocument doc;
  if (!doc.DecodeFromBytes(std::span<const std::uint8_t>(*bytes))) return ::testing::AssertionFailure() << "does not decode";
  const bool read = progress ? user.READ_RES_USER_EVENT_DATA(doc.Root()) : user.READ_RES_EVENT_DATA(doc.Root());
  return read ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the player does not read it";
}

/// The player's clock fixed at `now` (milliseconds), the daily reset at UTC midnight.
inline void FixServerClock(UserInfo& user, const int64_t* now) {
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [now] { return *now; };
  hooks.ServerResetTimeMs = [now] { return *now - *now % 86'400'000; };
  user.SetHooks(hooks);
}

/// The message box `name` while it is open, or nothing.
inline MsgBoxBase* OpenBox(UIMng& ui, PopupName name) {
  MsgBoxBase* box = ui.GetMsgBox();
  return box != nullptr && box->GetPopupName() == name && !box->IsClosing() ? box : nullptr;
}

}  // namespace bunker_test
