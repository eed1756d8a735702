// Requests of chips ("character.php"): the mix, which melts chips in fives and draws new ones,
// and the option change, which turns one chip into another. The server decides the draws and
// the price; the player changes only when an answer arrives, by what the answer granted.
#include <algorithm>

#include "battle/values/reward_values.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

/// The envelope's return code the server gives a chip request it refuses for the count (mix) or
/// for lacking change items (option change).
constexpr int64_t kRetcdChipRefused = 1001;

}  // namespace

int32_t WebMng::REQ_CHIP_MIX_RESULT_CODE_MAKER(const RES_BASE& res) {
  // Tested before the status table, so that this return code ends as the count refusal and not as
  // whatever MakeCode would make of it.
  if (res.retcdFull == kRetcdChipRefused) return EResultCode::ERROR_CHIPMIX_CNT;
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_CHIPMIX_CNT}, EResultCode::ERROR_ITEM_ETC);
}

int32_t WebMng::REQ_CHIP_CHANGE_RESULT_CODE_MAKER(const RES_BASE& res) {
  // The same return code as in the mix means lacking change items here, which is what makes the
  // handler reload the items.
  if (res.retcdFull == kRetcdChipRefused) return EResultCode::ERROR_CHANGECHIP_ITEM;
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_CHANGECHIP_NOHAS, EResultCode::ERROR_CHANGECHIP_TYPE,
                             EResultCode::ERROR_CHANGECHIP_GRADE, EResultCode::ERROR_CHANGECHIP_ITEM},
                            EResultCode::ERROR_ITEM_ETC);
}

// Works out the draws a mix asks for: adds up the chips by position and grade, divides by divCount
// and makes one draw for each group that fills at least one set. With divCount 5, stacks of 3 and
// 4 in one group make 7, so one draw, and the other 2 add nothing.
std::vector<RewardInfo> WebMng::GetMixRewardInfo(const std::vector<std::pair<int32_t, int32_t>>& items,
                                                 int32_t divCount) const {
  const ToolData* td = user_ != nullptr ? user_->GetToolData() : nullptr;
  if (td == nullptr) return {};
  // (position, grade) groups in order of the position's first appearance, then the grade's.
  std::vector<std::pair<int, std::vector<std::pair<EGrade, int64_t>>>> groups;
  for (const auto& [idx, cnt] : items) {
    const TItemInfoData* row = td->Get_TItemInfo(idx);
    // A chip missing from the item table has no position or grade to group by, so it counts
    // towards no draw.
    if (row == nullptr) continue;
    auto slot = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == row->Value[0]; });
    // The iterator is taken from insert because growing the vector may move its elements; the old
    // one must not be used afterwards.
    if (slot == groups.end()) slot = groups.insert(groups.end(), {row->Value[0], {}});
    auto grade = std::find_if(slot->second.begin(), slot->second.end(), [&](const auto& g) { return g.first == row->Grade; });
    if (grade == slot->second.end()) grade = slot->second.insert(slot->second.end(), {row->Grade, 0});
    grade->second += cnt;
  }
  const RewardRules::ConfigFn config = [this](int key) { return GetConfigValue_long(static_cast<WebConfig>(key)); };
  std::vector<RewardInfo> out;
  for (const auto& [slot, grades] : groups)
    for (const auto& [grade, total] : grades) {
      // A divCount of 0 yields no draws instead of a division by zero.
      const int64_t n = divCount != 0 ? total / divCount : 0;
      if (n <= 0) continue;
      // Drawn once per group, with n as its count: 12 chips at 5 a set give one reward of count 2,
      // not two separate draws.
      std::optional<RewardInfo> draw = RewardRules::GetMixRewardInfo(config, static_cast<EEquipType>(slot), grade);
      if (!draw) continue;
      draw->Cnt = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
      out.push_back(*draw);
    }
  return out;
}

void WebMng::SEND_REQ_CHIP_MIX(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t dive,
                               std::function<void(int32_t, const std::vector<RewardInfo>&)> CB) {
  if (user_ == nullptr) return;
  PostDataMaker list;
  // Each chip is nested as its own pair of index and count inside the list.
  for (const auto& [idx, cnt] : items) list.Add(PostDataMaker().Add(idx).Add(cnt));
  std::string draws;
  // The separator goes in only between entries, so a mix without draws sends an empty string.
  for (const RewardInfo& r : GetMixRewardInfo(items, dive)) draws += (draws.empty() ? "" : "|") + r.SendData();
  RequestData record = MakeRequest("character.php", "mixoption");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(list).Add(draws));
  SendPost(
      std::move(record),
      [this, items, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (RefusedOnClose(code, [CB, code] {
              if (CB) CB(code, {});
            }))
          return;
        if (user_ == nullptr) return;
        // Takes the full counts that were sent, from the copy the handler holds; the parameter is
        // a reference and may be gone by now. The gains come from the answer's rewards, not from
        // the draws sent along.
        for (const auto& [idx, cnt] : items) user_->UseItem(idx, cnt);
        const std::vector<RewardInfo> rewards = res.GetRewards();
        user_->SetRewards(rewards);
        const ToolData* td = user_->GetToolData();
        if (const auto& mission = user_->GetHooks().CheckMission)
          for (const RewardInfo& r : rewards) {
            const TItemInfoData* row = td != nullptr ? td->Get_TItemInfo(r.Idx) : nullptr;
            // Reports one mix per reward entry, whatever that entry's count. A reward without a
            // table row is reported with grade 0.
            mission(EMissionType::Chip_Mix, row != nullptr ? static_cast<int64_t>(row->Grade) : 0, 0, 1);
          }
        if (CB) CB(EResultCode::SUCCESS, rewards);
      },
      REQ_CHIP_MIX_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_CHIP_OPTIONCHANGE(const UItem& item, int32_t useCnt,
                                        std::function<void(int32_t, std::optional<RewardInfo>)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "rerollchip");
  record.SetData(PostDataMaker()
                     .Add(user_->UserNo)
                     .Add(item.Idx)
                     .Add(PostDataMaker().Add(static_cast<int64_t>(EItemIdx::ChipOptionChange)).Add(useCnt)));
  // Only the chip's index is copied into the handler, so the caller's item need not outlive this
  // call.
  SendPost(
      std::move(record),
      [this, idx = item.Idx, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        // Handled ahead of RefusedOnClose because this refusal also needs the item reload, and CB
        // waits for that.
        if (code == EResultCode::ERROR_CHANGECHIP_ITEM) {
          StartResultCodeMsg(code, {});
          SEND_REQ_ITEM_INFO(0, [CB, code](int32_t) {
            if (CB) CB(code, std::nullopt);
          });
          return;
        }
        if (RefusedOnClose(code, [CB, code] {
              if (CB) CB(code, std::nullopt);
            }))
          return;
        if (user_ == nullptr) return;
        PlayUpgradeSound();
        // The price actually paid is the answer's, not the count the screen sent.
        const MsgPackNode price = res.data.Item(1);
        user_->UseItem(static_cast<int32_t>(price.Item(0).AsInteger()), price.Item(1).AsInteger());
        // The chip that was changed is used up as well; its replacement comes with the rewards.
        user_->UseItem(idx, 1);
        const std::vector<RewardInfo> rewards = res.GetRewards();
        user_->SetRewards(rewards);
        // CB gets the first reward only, though all of them are stored. An answer without rewards
        // is still a SUCCESS, with nullopt, so the caller must check for it.
        if (CB) CB(EResultCode::SUCCESS, rewards.empty() ? std::nullopt : std::optional<RewardInfo>(rewards.front()));
      },
      REQ_CHIP_CHANGE_RESULT_CODE_MAKER);
}
