// The shop's requests ("payment.php"): the buy records, a buy of one row, a multi-buy of draw
// rows, and the product ids of the store rows. The player state changes only from an answer:
// a buy is booked (and its price paid) when the server answers it done, with what it granted.
#include "core/net/buy_in_flight.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "user/user_info.h"


// Shared by SEND_REQ_SHOP_BUY and SEND_REQ_SHOP_MULTIBUY, so a code added here reaches the answers
// of both.
int32_t WebMng::REQ_SHOP_BUY_RESULT_CODE_MAKER(const RES_BASE& res) {
  // 2 is the server's "your buy records are out of date": the client reloads them.
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_SHOP_BUYINFO}, EResultCode::ERROR_SHOP_ETC);
}

void WebMng::SEND_REQ_SHOP_BUYINFO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("payment.php", "shop");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    const int32_t code = res.GetResultCode();
    if (code != EResultCode::SUCCESS) {
      StartResultCodeMsg(code, {});
      if (CB) CB(code);
      return;
    }
    // A player gone by the time the answer arrives counts as a failed read, so CB gets
    // ERROR_DATAPARSE in that case too.
    const bool ok = user_ != nullptr && user_->READ_RES_BUYINFO_DATA(res.data);
    if (!ok) engine::Log::Warn("[Net] the buy records do not read; they stay as they were");
    if (CB) CB(ok ? EResultCode::SUCCESS : EResultCode::ERROR_DATAPARSE);
  });
}

// Sends [UserNo, shopIdx, market] and adds pick as a fourth item only when it is above 0. CB hears
// of a done buy, of out-of-date records and of a missing player; other refusals end in the message
// alone.
void WebMng::SEND_REQ_SHOP_BUY(int32_t shopIdx, bool ViewConframe, std::function<void(int32_t)> CB, int32_t pick) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  PostDataMaker data;
  data.Add(user_->UserNo).Add(int64_t{shopIdx}).Add(int64_t{setup_.market});
  if (pick > 0) data.Add(int64_t{pick});
  RequestData record = MakeRequest("payment.php", "shopbuy");
  record.SetData(data);
  // The callback holds a share of this object, so it lives as long as the queued request does. It
  // is shared because std::function needs a callback that can be copied.
  auto inFlight = std::make_shared<BuyInFlight>(user_);
  SendPost(
      std::move(record), ViewConframe,
      [this, shopIdx, inFlight, CB = std::move(CB)](RES_BASE& res) {
        // Comes before every branch, so a refused buy is marked as answered as well.
        inFlight->Answered();
        const int32_t code = res.GetResultCode();
        // Has to stand before the general refusal below, which would otherwise take this code too
        // and return without the reload.
        if (code == EResultCode::ERROR_SHOP_BUYINFO) {
          // The records were out of date: read again, then the caller and the message.
          SEND_REQ_SHOP_BUYINFO({}, false);
          if (CB) CB(code);
          StartResultCodeMsg(code, {});
          return;
        }
        if (code != EResultCode::SUCCESS) {
          view_.ActiveLoading(UIMng_LoadingAction::Normal, false);
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ != nullptr) {
          // The row is looked up again by its index when the answer arrives, since the records may
          // have been read anew while the request was out.
          user_->Buy(user_->GetBuyInfo(shopIdx), true, 1);
          ViewRewards(res.GetRewards());
        }
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SHOP_BUY_RESULT_CODE_MAKER);
}

// Sends all rows in one request and gets one answer for them, so either every row is booked or
// none is. The pairs (101, 10) and (102, 1) go out as [[101, 10], [102, 1]].
void WebMng::SEND_REQ_SHOP_MULTIBUY(const std::vector<std::pair<int32_t, int32_t>>& buyinfos,
                                    std::function<void(int32_t, const std::vector<RewardInfo>&)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE, {});
    return;
  }
  PostDataMaker list;
  for (const auto& [idx, cnt] : buyinfos) list.Add(PostDataMaker().Add(int64_t{idx}).Add(int64_t{cnt}));
  RequestData record = MakeRequest("payment.php", "shopgbuy");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(list).Add(int64_t{setup_.market}));
  auto inFlight = std::make_shared<BuyInFlight>(user_);
  SendPost(
      std::move(record), true,
      [this, buyinfos, inFlight, CB = std::move(CB)](RES_BASE& res) {
        inFlight->Answered();
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          view_.ActiveLoading(UIMng_LoadingAction::Normal, false);
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ != nullptr) {
          for (const auto& [idx, cnt] : buyinfos) user_->Buy(user_->GetBuyInfo(idx), true, cnt);
          // The granted rewards are applied here and handed to CB as a list; the single buy calls
          // ViewRewards instead and gives CB the code alone.
          user_->SetRewards(res.GetRewards());
        }
        if (CB) CB(EResultCode::SUCCESS, res.GetRewards());
      },
      REQ_SHOP_BUY_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_SHOP_PIDINFO(std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("payment.php", "pidlist");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), false, [this, CB = std::move(CB)](RES_BASE& res) {
    const int32_t code = res.GetResultCode();
    // A refusal goes to CB without a message, and the request is sent with the view flag off, so
    // showing a failure is left to the caller.
    if (code != EResultCode::SUCCESS) {
      if (CB) CB(code);
      return;
    }
    const bool ok = user_ != nullptr && user_->READ_RES_PIDINFO_DATA(res.data);
    if (!ok) engine::Log::Warn("[Net] the product ids do not read whole");
    if (CB) CB(ok ? EResultCode::SUCCESS : EResultCode::ERROR_DATAPARSE);
  });
}
