// The events' requests ("user.php"): the event list, the player's progress in it, and a claim.
// The list always comes in two answers, the events first and the progress second, and the
// caller hears once both are in; a claim is marked on the player only when the server grants it.
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "user/user_info.h"

// Keeps the player's event records in step with the server through two chained reads and a claim.
// SEND_REQ_EVENTINFO reads the events and passes its callback on to SEND_REQ_USER_EVENTINFO, which
// can also be called alone to refresh just the progress. Both reads judge an answer by whether its
// data reads and report -1 if not; only the claim uses the code table here. A player missing at
// sending gives ERROR_DATAPARSE in all three.
int32_t WebMng::REQ_EVENTREWARD_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_EVENT_INFO, EResultCode::ERROR_EVENT_PASS_REWARD,
                             EResultCode::ERROR_EVENT_PASS_MISSIONINFO, EResultCode::ERROR_EVENT_NONE_REWARD},
                            EResultCode::ERROR_EVENT_ETC);
}

void WebMng::SEND_REQ_EVENTINFO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "eventinfo");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  // The lambda is mutable so that CB can be moved on to the second request; in a const one the
  // move would quietly copy.
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB), ViewConframe](RES_BASE& res) mutable {
    // A list that does not read ends the chain, so no progress is requested after it.
    if (user_ == nullptr || !user_->READ_RES_EVENT_DATA(res.data.Item(0))) {
      engine::Log::Warn("[Net] the event list does not read; the events stay as they were");
      if (CB) CB(-1);
      return;
    }
    SEND_REQ_USER_EVENTINFO(std::move(CB), ViewConframe);
  });
}

void WebMng::SEND_REQ_USER_EVENTINFO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "eventuserinfo");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    // The player is tested again because it may have gone while the request was on its way.
    const bool ok = user_ != nullptr && user_->READ_RES_USER_EVENT_DATA(res.data);
    if (!ok) engine::Log::Warn("[Net] the event progress does not read whole");
    if (CB) CB(ok ? EResultCode::SUCCESS : -1);
  });
}

void WebMng::SEND_REQ_EVENTREWARD(int64_t EUID, int32_t value1, int32_t value2, std::function<void(int32_t)> CB,
                                  bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "eventreward");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(EUID).Add(int64_t{value1}).Add(int64_t{value2}));
  SendPost(
      std::move(record), ViewConframe,
      [this, EUID, value1, value2, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          // Nothing is marked on a refusal, and CB goes with the message instead of being called
          // here.
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code);
          });
          return;
        }
        if (user_ != nullptr) {
          user_->MarkEventReward(EUID, value1, value2);
          ViewRewards(res.GetRewards());
        }
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_EVENTREWARD_RESULT_CODE_MAKER);
}
