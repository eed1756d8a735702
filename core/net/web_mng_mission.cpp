// The missions' requests ("user.php"): the list and a claim. The list is the server's, counted
// by the server itself; a claim is marked on the player only when the server grants it, and a
// refused one reads the list again so that the page shows the server's state.
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/user_info.h"

int32_t WebMng::REQ_MISSIONREWARD_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_MISSION_CLEAR}, EResultCode::ERROR_MISSION_ETC);
}

void WebMng::SEND_REQ_MISSIONLIST(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "missions");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    const bool ok = user_ != nullptr && user_->READ_RES_MISSIONINFO(res.data);
    if (!ok) engine::Log::Warn("[Net] the mission list does not read; the missions stay as they were");
    if (ok && user_->GetHooks().CheckAlram) user_->GetHooks().CheckAlram(EContentType::DailyMission);
    if (CB) CB(ok ? EResultCode::SUCCESS : -1);
  });
}

void WebMng::SEND_REQ_MISSIONREWARD(const std::vector<const UMission*>& missions, int32_t rewardType,
                                    std::function<void(int32_t)> CB) {
  (void)rewardType;  // not sent
  if (user_ == nullptr || missions.empty()) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  // The answer finds the missions again by event and index: the list may be read anew meanwhile.
  std::vector<std::pair<int64_t, int32_t>> keys;
  PostDataMaker idxs;
  for (const UMission* m : missions) {
    keys.emplace_back(m->EID, m->Idx);
    idxs.Add(int64_t{m->Idx});
  }
  RequestData record = MakeRequest("user.php", "rewardmission");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(idxs).Add(missions.front()->EID));
  SendPost(
      std::move(record), true,
      [this, keys = std::move(keys), CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          SEND_REQ_MISSIONLIST([CB, code](int32_t) {
            if (CB) CB(code);
          });
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ != nullptr) {
          for (const auto& [eid, idx] : keys) {
            UMission* m = user_->GetMission(eid, idx);
            const TMissionInfoData* t = m != nullptr ? m->TData() : nullptr;
            if (t == nullptr) continue;
            m->State = 2;
            if (t->m_Mode == EMissionMode::LuckyDraw)
              for (std::size_t i = 0; i < t->Rewards.size(); ++i) m->ReceiveReward(static_cast<int>(i));
            else
              m->ReceiveReward(0);
            if (t->m_Mode == EMissionMode::Day || t->m_Mode == EMissionMode::SevenDay)
              user_->CheckMission(EMissionType::Mission_Clear, static_cast<int64_t>(t->m_Mode), t->m_Group, t->m_Day, 1,
                                  m->EID);
          }
          ViewRewards(res.GetRewards());
          if (user_->GetHooks().CheckAlram) user_->GetHooks().CheckAlram(EContentType::DailyMission);
        }
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_MISSIONREWARD_RESULT_CODE_MAKER);
}
