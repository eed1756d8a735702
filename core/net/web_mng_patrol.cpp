// The patrol's requests: its state (start of the patrol time, hours carried to the next chip chest).
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "user/user_info.h"

void WebMng::SEND_REQ_PATROL_INFO(std::function<void(int32_t)> CB, bool /*isInit*/) {
  if (user_ == nullptr) {
    if (CB) CB(-1);  // no player to read into
    return;
  }
  if (user_->IsPatrolLocked()) {
    if (CB) CB(EResultCode::SUCCESS);
    return;
  }
  RequestData record = MakeRequest("patrol.php", "patrol");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), [this, CB = std::move(CB)](RES_BASE& res) {
    // The result code is not looked at: the state is read from whatever data came.
    const bool ok = user_ != nullptr && user_->READ_RES_PATROLINFO(res.data);
    if (CB) CB(ok ? EResultCode::SUCCESS : -1);
  });
}
