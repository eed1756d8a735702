// The lucky draw's requests: a draw ("payment.php"), the ceiling pick, the ceiling claim and the
// winners board ("user.php"). The event is looked up by its identity when the answer comes, so
// an event list read in between never leaves an answer writing to a record that went. A draw
// is booked and its prizes credited only from the server's answer, one draw at a time.
#include "core/net/buy_in_flight.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/shop_tables.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

// Sends the draw, pick, claim and board requests of a lucky draw event and writes each answer onto
// the event's record. FindLuckyDraw gives null when the player or the event is gone, or when the
// event is of another type, so handlers carry the number `euid` instead of the caller's reference
// and test the result. IsCeilReady ties the requests together: a draw or pick answered with
// ERROR_EVENT_CEIL_REWARD sets it, and a granted claim clears it and zeroes CeilCnt. All four
// requests share one result code table.
Event_LuckyDraw* FindLuckyDraw(UserInfo* user, int64_t euid) {
  return user != nullptr ? dynamic_cast<Event_LuckyDraw*>(user->GetEvent(euid)) : nullptr;
}

}  // namespace

int32_t WebMng::REQ_LUCKYDRAW_RESULT_CODE_MAKER(const RES_BASE& res) {
  // The leading :: picks the free function; without it the member of the same name would hide it.
  return ::REQ_LUCKYDRAW_RESULT_CODE_MAKER(res.data.Item(0).AsInteger(), res.Get_BaseResultCode());
}

void WebMng::SEND_REQ_LUCKYDRAW(const Event_LuckyDraw& evt, int32_t shopIdx,
                                std::function<void(int32_t, const std::vector<RewardInfo>&)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE, {});
    return;
  }
  if (user_->ShopBuySending) {
    // A second press while a draw is on its way draws nothing; the first one's answer comes.
    engine::Log::Info("[Net] lucky draw {}: a draw is already on its way", evt.EUID);
    return;
  }
  // Set before the request goes out, so a second press finds it even if it comes before the
  // answer.
  user_->ShopBuySending = true;
  const int64_t euid = evt.EUID;
  RequestData record = MakeRequest("payment.php", "luckydraw");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(euid).Add(int64_t{shopIdx}).Add(int64_t{setup_.market}));
  // Shared with the answer handler, so it lives at least as long as that callback does.
  auto inFlight = std::make_shared<BuyInFlight>(user_);
  SendPost(
      std::move(record), ViewConframe,
      [this, euid, shopIdx, inFlight, CB = std::move(CB)](RES_BASE& res) {
        // Comes before any branch, so granted and refused draws alike are noted as answered.
        inFlight->Answered();
        const int32_t code = res.GetResultCode();
        Event_LuckyDraw* evt = FindLuckyDraw(user_, euid);
        if (code == EResultCode::SUCCESS) {
          if (evt != nullptr) evt->READ_RES_LUCKYDRAW_CEIL_STATE(res.data);
          const std::vector<RewardInfo>& rewards = res.GetRewards();
          if (user_ != nullptr) {
            ShopBuyInfo& buy = user_->GetBuyInfo(shopIdx);
            const TShopInfoData* entry = buy.TData(*user_);
            // The plan is made from the number of prizes that came, not the number asked for: a
            // draw of ten stopped after seven passes 7.
            const Event_LuckyDraw::DrawBooking plan =
                evt != nullptr && entry != nullptr ? evt->PayGachaPlan(*entry, static_cast<int32_t>(rewards.size()))
                                                   : Event_LuckyDraw::DrawBooking{};
            if (plan.chargeWhole) {
              user_->Buy(buy, true, 1);
            } else {
              // A multi draw cut short by the ceiling: one purchase, the single price per prize.
              user_->Buy(buy, false, 1);
              // The first of the event's shop rows supplies the single price, and singleDraws says
              // how many times it counts.
              const std::vector<const TShopInfoData*> rows = evt->GetGachaShopItems();
              user_->Calc_Price(buy, rows.front()->m_Price, plan.singleDraws);
            }
            // The prizes are credited here but not shown with ViewRewards as in the claim; the
            // list goes to CB, which leaves showing them to the caller.
            user_->SetRewards(rewards);
          }
          if (CB) CB(code, rewards);
          return;
        }
        // A refused draw still teaches the record something: the flag is set although nothing was
        // drawn or paid.
        if (code == EResultCode::ERROR_EVENT_CEIL_REWARD && evt != nullptr) evt->IsCeilReady = true;
        view_.ActiveLoading(UIMng_LoadingAction::Normal, false);
        // These three codes reach the caller at once and without a message, so the caller has to
        // handle them. Any other refusal opens the message, which carries CB.
        if (code == EResultCode::ERROR_EVENT_CEIL_REWARD || code == EResultCode::ERROR_EVENT_INFO ||
            code == EResultCode::ERROR_SHOP_PRICE) {
          if (CB) CB(code, {});
          return;
        }
        StartResultCodeMsg(code, [CB, code] {
          if (CB) CB(code, {});
        });
      },
      REQ_LUCKYDRAW_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_LUCKYDRAW_PICK(const Event_LuckyDraw& evt, int32_t itemIdx, std::function<void(int32_t)> CB,
                                     bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  const int64_t euid = evt.EUID;
  RequestData record = MakeRequest("user.php", "luckydrawpick");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(euid).Add(int64_t{itemIdx}));
  SendPost(
      std::move(record), ViewConframe,
      [this, euid, itemIdx, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        Event_LuckyDraw* evt = FindLuckyDraw(user_, euid);
        if (code == EResultCode::SUCCESS) {
          // The pick is stored only once granted, and from the index that was sent, because the
          // answer is not read for it.
          if (evt != nullptr) evt->CeilPickIdx = itemIdx;
        } else if (code == EResultCode::ERROR_EVENT_CEIL_REWARD) {
          if (evt != nullptr) evt->IsCeilReady = true;
        } else if (code != EResultCode::ERROR_EVENT_INFO) {
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code);
          });
          return;
        }
        if (CB) CB(code);
      },
      REQ_LUCKYDRAW_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_LUCKYDRAW_CEIL(const Event_LuckyDraw& evt, std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  const int64_t euid = evt.EUID;
  RequestData record = MakeRequest("user.php", "luckydrawceil");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(euid));
  SendPost(
      std::move(record), ViewConframe,
      [this, euid, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code == EResultCode::SUCCESS) {
          if (Event_LuckyDraw* evt = FindLuckyDraw(user_, euid)) {
            evt->CeilCnt = 0;
            evt->IsCeilReady = false;
          }
          // Stands outside the record test, so the granted rewards are shown even if the event
          // left the list meanwhile.
          ViewRewards(res.GetRewards());
        } else if (code != EResultCode::ERROR_EVENT_CEIL_PICK && code != EResultCode::ERROR_EVENT_INFO) {
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code);
          });
          return;
        }
        // Reached by a granted claim and by the two refusals excluded above, so the caller must
        // look at the code before taking it as success.
        if (CB) CB(code);
      },
      REQ_LUCKYDRAW_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_LUCKYDRAW_RECORD(const Event_LuckyDraw& evt, std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  const int64_t euid = evt.EUID;
  RequestData record = MakeRequest("user.php", "luckydrawrecord");
  // The board is asked for by the event's Kind, while its answer is written to the record found by
  // identity.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(int64_t{evt.Kind}));
  SendPost(
      std::move(record), ViewConframe,
      [this, euid, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code);
          });
          return;
        }
        Event_LuckyDraw* evt = FindLuckyDraw(user_, euid);
        if (evt == nullptr || !evt->READ_RES_LUCKYDRAW_RECORD(res.data)) {
          engine::Log::Warn("[Net] lucky draw {}: the winners list does not read", euid);
          // The -1 tells an unreadable board apart from a refusal, which passes on its own code.
          if (CB) CB(-1);
          return;
        }
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_LUCKYDRAW_RESULT_CODE_MAKER);
}
