// The energy shop's requests ("energy.php"): the supply list, and the claim of one supply (by its
// key time) or of every ready one (key 0). The server answers a claim with the energy granted; the
// list is then read again, so the shop always shows the server's state.
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "user/user_info.h"

int32_t WebMng::REQ_ENERGYSHOP_GET_RESULT_CODE_MAKER(const RES_BASE& res) {
  // A status outside the table is a refusal, never a claim that went through.
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_ENERGYSHOP_NOTARGET,
                             EResultCode::ERROR_ENERGYSHOP_REQ},
                            EResultCode::ERROR_ENERGYSHOP_REQ);
}

void WebMng::SEND_REQ_ENERGYSHOP_INFO(std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);  // no player to read into
    return;
  }
  RequestData record = MakeRequest("energy.php", "energysupply");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), [this, CB = std::move(CB)](RES_BASE& res) {
    const int32_t code = res.GetResultCode();
    if (code != EResultCode::SUCCESS) {
      StartResultCodeMsg(code, {});
      if (CB) CB(code);
      return;
    }
    const bool ok = user_ != nullptr && user_->READ_RES_ENERGYSHOP(res.data);
    if (!ok) engine::Log::Warn("[Net] the energy shop answer does not read; the supplies stay as they were");
    if (CB) CB(ok ? EResultCode::SUCCESS : EResultCode::ERROR_DATAPARSE);
  });
}

void WebMng::SEND_REQ_ENERGYSHP_SUPPLY(int idx, std::function<void(int32_t)> CB) {
  if (user_ == nullptr || idx < 0 || idx >= static_cast<int>(user_->SupplyEnergyList.size())) {
    if (CB) CB(EResultCode::ERROR_ENERGYSHOP_NOTARGET);
    return;
  }
  SendSupplyClaim(user_->SupplyEnergyList[static_cast<std::size_t>(idx)].KeyTime, std::move(CB));
}

void WebMng::SEND_REQ_ENERGYSHP_SUPPLY_ALL(std::function<void(int32_t)> CB) { SendSupplyClaim(0, std::move(CB)); }

void WebMng::SendSupplyClaim(int64_t keyTime, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("energy.php", "energysupplyreceive");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(keyTime));
  SendPost(
      std::move(record),
      [this, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code == EResultCode::SUCCESS) {
          // Only what the server granted is credited.
          ViewRewards(res.GetRewards());
        } else if (code != EResultCode::ERROR_ENERGYSHOP_NOTARGET) {
          StartResultCodeMsg(code, {});
          return;
        }
        // Taken or gone: the list is read again, and the caller hears how that went.
        SEND_REQ_ENERGYSHOP_INFO(CB);
      },
      REQ_ENERGYSHOP_GET_RESULT_CODE_MAKER);
}
