// The time-deal request ("user.php" "timedealtrigger"): the client tells the server the window it
// chose for a deal. The record changes only from a done answer; the send counter falls once the
// request has left the link, answered or dropped, so the lobby never waits on a lost request.
#include <fmt/format.h>

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "user/user_info.h"

namespace {

/// One time-deal request counted as out until it leaves the link.
class TimeDealInFlight {
public:
  explicit TimeDealInFlight(std::shared_ptr<int> counter) : counter_(std::move(counter)) { ++*counter_; }
  ~TimeDealInFlight() { --*counter_; }
  TimeDealInFlight(const TimeDealInFlight&) = delete;
  TimeDealInFlight& operator=(const TimeDealInFlight&) = delete;

private:
  std::shared_ptr<int> counter_;
};

}  // namespace

int32_t WebMng::REQ_TIMEDEALTRIGGER_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(
      res, {EResultCode::SUCCESS, EResultCode::ERROR_TIMEDEAL_NODATA, EResultCode::ERROR_TIMEDEAL_FAIL},
      EResultCode::ERROR_TIMEDEAL_ETC);
}

void WebMng::SEND_REQ_TIMEDEAL_INFO(int32_t shopIdx, int64_t startTime, int64_t endTime,
                                    const std::vector<int32_t>& values, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  UTimeDealInfo probe;
  probe.ShopIdx = shopIdx;
  const int rest = probe.GetServerRest(user_->GetToolData(), values) ? 1 : 0;
  RequestData record = MakeRequest("user.php", "timedealtrigger");
  record.SetData(PostDataMaker()
                     .Add(user_->UserNo)
                     .Add(int64_t{shopIdx})
                     .Add(startTime)
                     .Add(endTime)
                     .Add(int64_t{rest}));
  auto inFlight = std::make_shared<TimeDealInFlight>(timeDealCounter_);
  SendPost(
      std::move(record), false,
      [this, shopIdx, startTime, endTime, rest, values, inFlight, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (user_ != nullptr)
          user_->TimeDealLog(fmt::format("{} 서버 저장 결과 0x{:X} (Stime {}, Etime {}, 휴식 {})", shopIdx,
                                         static_cast<uint32_t>(code), startTime, endTime, rest));
        if (code != EResultCode::SUCCESS) {
          engine::Log::Info("[Net] time deal {}: the server kept nothing (code {})", shopIdx, code);
          return;
        }
        if (user_ != nullptr) user_->UpdateTimeDealInfo(shopIdx, startTime, endTime, &values);
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_TIMEDEALTRIGGER_RESULT_CODE_MAKER);
}
