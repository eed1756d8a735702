// The player's name and profile requests. The server checks and prices a new name itself and
// takes a profile picture or frame only when the player has unlocked it.
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "tables/table_enums_shop.h"
#include "user/user_info.h"

int32_t WebMng::REQ_NICKNAME_RESULT_CODE_MAKER(const RES_BASE& res) {
  const int32_t base = res.Get_BaseResultCode();
  if (base == EResultCode::ERROR_RETCD_ERROR) return EResultCode::ERROR_USER_NICKNAME_INVALID;
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_USER_NICKNAME_NOITEM,
                             EResultCode::ERROR_USER_NICKNAME_INVALID, EResultCode::ERROR_USER_NICKNAME_ALREADY},
                            EResultCode::ERROR_USER_ETC);
}

void WebMng::SEND_REQ_CHANGE_NAME(std::string name, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "changenick");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(name));
  SendPost(
      std::move(record),
      [this, name, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ == nullptr) return;
        // The first change is free; each later one is one purchase of the name-change row.
        if (user_->IsNickChange) user_->Buy(user_->GetBuyInfo(static_cast<int32_t>(EShopIdx::NicknameChange_Cash)), true, 1);
        else user_->IsNickChange = true;
        user_->Name = name;
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_NICKNAME_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_CHANGE_PROFILE(int32_t iconIdx, int32_t frameIdx, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "changeprofile");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(int64_t{iconIdx}).Add(int64_t{frameIdx}));
  SendPost(std::move(record), [this, iconIdx, frameIdx, CB = std::move(CB)](RES_BASE& res) {
    // Only a change the server took is shown: a picture it refused stays as it was.
    int64_t taken = 0;
    if (user_ != nullptr && res.Get_BaseResultCode() == EResultCode::SUCCESS && res.data.ReadItem(0, taken, "CHANGEPROFILE") &&
        taken == 1) {
      user_->SetProfile(EProfilePos::Icon, iconIdx);
      user_->SetProfile(EProfilePos::Frame, frameIdx);
      if (profileChanged_) profileChanged_();
    }
    if (CB) CB(EResultCode::SUCCESS);
  });
}
