#pragma once
// The player's one-buy-in-flight mark shared by the shop's and the lucky draw's requests.
#include "user/user_info.h"

/// The player's one-buy-in-flight mark, cleared when the buy's request leaves the link. The
/// answer's handler clears it itself; a request the link drops without calling its handler (a
/// lost connection, a time-out, an unreadable answer, a link reset on the way to the title)
/// clears it when the request goes, so the player can buy again. The player state outlives the
/// link (the top manager holds both).
class BuyInFlight {
public:
  explicit BuyInFlight(UserInfo* user) : user_(user) {}
  ~BuyInFlight() {
    if (user_ != nullptr) user_->ShopBuySending = false;
  }
  BuyInFlight(const BuyInFlight&) = delete;
  BuyInFlight& operator=(const BuyInFlight&) = delete;
  /// The handler runs: it clears the mark, and a buy its callback starts keeps its own.
  void Answered() {
    if (user_ != nullptr) user_->ShopBuySending = false;
    user_ = nullptr;
  }

private:
  UserInfo* user_;
};

