// The ranking requests: a content's ranking, a like of a ranked player and the likes given
// today. The server ranks every player from its own records and acts only for the signed-in
// player: it refuses a like of oneself, a second like of the same player and one past the day's
// limit.
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "user/user_info.h"

int32_t WebMng::REQ_RANKLIKE_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_RANK_SYSTEM, EResultCode::ERROR_RANK_LIMIT,
                             EResultCode::ERROR_RANK_OVERLAP, EResultCode::ERROR_RANK_USER_NOTFOUND,
                             EResultCode::ERROR_RANK_USER_SELFLIKE},
                            EResultCode::ERROR_RANK_ETC);
}

void WebMng::SEND_REQ_RANK_INFO(EContentType contentTypeIdx, std::function<void(int32_t)> CB, bool viewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("rank.php", "rankinfo");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(static_cast<int64_t>(contentTypeIdx)));
  SendPost(std::move(record), viewConframe, [this, contentTypeIdx, CB = std::move(CB)](RES_BASE& res) {
    // The result code is not looked at: an empty list is no ranking at all.
    int32_t result = EResultCode::SUCCESS;
    if (URank::Exists(contentTypeIdx)) {
      result = EResultCode::ERROR_RANK_NODATA;
      if (user_ != nullptr && res.data.GetType() == MsgPackType::Array && res.data.Length() > 0) {
        if (user_->READ_RES_RANK_INFO(res.data, contentTypeIdx)) result = EResultCode::SUCCESS;
        else engine::Log::Warn("[Net] the ranking of content {} does not read", static_cast<int>(contentTypeIdx));
      }
    }
    if (CB) CB(result);
  });
}

void WebMng::SEND_REQ_RANK_LIKE(EContentType contentTypeIdx, int64_t targetUserNo, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("rank.php", "ranklike");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(targetUserNo).Add(static_cast<int64_t>(contentTypeIdx)));
  SendPost(
      std::move(record), true,
      [this, contentTypeIdx, targetUserNo, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code);
          });
          return;
        }
        if (user_ == nullptr) return;
        // The entry liked is found again by its player: the list may have been read anew since.
        if (RankInfo* shown = user_->GetRank(contentTypeIdx).FindOther(targetUserNo)) ++shown->LikeCount;
        user_->AddLikeTarget(contentTypeIdx, targetUserNo);
        ViewRewards(res.GetRewards());
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_RANKLIKE_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_RANK_LIKE_COUNT(std::function<void(int32_t)> CB, bool viewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("rank.php", "ranklikecount");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), viewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    int32_t count = 0;
    // One number, not a list.
    if (user_ == nullptr || res.data.Read(count) != MsgPackRead::Ok) {
      engine::Log::Warn("[Net] the count of likes given does not read");
      if (CB) CB(-1);
      return;
    }
    user_->CurrentLikedCount = count;
    if (CB) CB(EResultCode::SUCCESS);
  });
}
