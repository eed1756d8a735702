#pragma once
// The server maintenance box: the maintenance window in the player's local time over the
// maintenance text and, while the window has not ended, the time left to its end in whole hours,
// minutes and seconds (redrawn once a second, never below 00:00:00).
#include <cstdint>
#include <string>

#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"

class Msg_ServerCheck : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_ServerCheck)
public:
  /// The maintenance text.
  static constexpr int kMsgMaintenance = 99;

  engine::ui::Text* Timer = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Timer", &Msg_ServerCheck::Timer);
  }

  /// args[0], args[1]: the window's start and end as the server configures them
  /// ("yyyy-MM-dd HH:mm:ss", UTC); an end that does not read counts as passed.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void Update() override;

  bool IsTimeCheck() const { return _isTimeCheck; }
  /// "hh:mm:ss" of a span in milliseconds, whole hours (a negative span reads 00:00:00).
  static std::string LeftText(int64_t ms);

private:
  /// Server time now, in ms since the epoch.
  static int64_t NowMs();
  std::string STime, ETime;
  int64_t _endMs = 0;
  bool _isTimeCheck = false;
  int64_t _shownSec = -1;
};
