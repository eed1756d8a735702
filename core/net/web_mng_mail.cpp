// The mailbox's requests ("user.php"): the post list, a post opened, posts taken. The answers are
// read as they come: the list is the server's, and a post counts as taken only when the server
// names it in its answer.
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "user/user_info.h"

void WebMng::SEND_REQ_POST_INFO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "postbox");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    const bool ok = user_ != nullptr && user_->READ_RES_POSTINFOS(res.data);
    if (!ok) engine::Log::Warn("[Net] the post list does not read; the mailbox stays as it was");
    if (CB) CB(ok ? EResultCode::SUCCESS : -1);
  });
}

void WebMng::SEND_REQ_POST_READ(int64_t UID, std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "readpost");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(UID));
  SendPost(std::move(record), ViewConframe, [this, UID, CB = std::move(CB)](RES_BASE&) {
    if (UPost* post = user_ != nullptr ? user_->GetPost(UID) : nullptr) post->IsRead = true;
    if (CB) CB(EResultCode::SUCCESS);
  });
}

void WebMng::SEND_REQ_POST_REWARD(int32_t mode, int64_t UID, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "rewardpost");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(int64_t{mode}).Add(UID));
  SendPost(std::move(record), true, [this, CB = std::move(CB)](RES_BASE& res) {
    if (user_ != nullptr) {
      for (const MsgPackNode& n : res.data.AsArray()) {
        // A UID the player no longer holds is passed over.
        if (UPost* post = user_->GetPost(n.AsInteger())) {
          post->IsRead = true;
          post->IsGet = true;
        }
      }
      ViewRewards(res.GetRewards());
      if (user_->GetHooks().CheckAlram) user_->GetHooks().CheckAlram(EContentType::Mail);
    }
    if (CB) CB(EResultCode::SUCCESS);
  });
}
