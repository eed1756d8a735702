#pragma once
// The cash package screen: the gem pack of the chain now on offer, its price, sale mark and
// rewards, and a count-down to the end of its window on the server clock. A pack bought moves on
// to the next of the chain; a window that ends closes the screen with a notice.
#include <cstdint>

#include "ui/shop/lobby_timedeal_base.h"

class Lobby_Timedeal_DiaPack : public Lobby_Timedeal_Base {
  BUNKER_COMPONENT(Lobby_Timedeal_DiaPack)
public:
  static void DescribeFields(auto& f) { Lobby_Timedeal_Base::DescribeFields(f); }

  /// Fills the screen from the cash package on offer; closes at once when there is none.
  void SetUI() override;
  void Update() override;
  void OnClick_Buy() override;
  /// Opens the screen as the lobby's cash package button does (nothing while no window runs).
  static void ShowCashPackage();

private:
  void SetTimeUI();
  void OnTimeEnd();

  int64_t _etime = 0;
};
