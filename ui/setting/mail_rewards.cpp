/*
 * Flattens a post's packages into plain rewards, and claims one post through the web manager,
 * whose answer marks it taken and closes the screen.
 */
#include "ui/setting/mail_rewards.h"

#include "battle/values/reward_values.h"
#include "core/managers/obj_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/ref.h"
#include "ui/popup_base.h"
#include "user/records/u_post.h"

std::vector<RewardInfo> UnpackedMailRewards(const ToolData& td, const std::vector<RewardInfo>& rewards) {
  std::vector<RewardInfo> out;
  for (const RewardInfo& r : rewards) {
    std::vector<RewardInfo> part = RewardRules::GetUnPackRewardInfoList(td, r);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}

void ReceivePost(PopupBase& screen, UPost& post, std::function<void()> redraw, std::function<void()> received) {
  WebMng* web = ManagerLocator::WEB();
  if (web == nullptr) return;
  const engine::Ref<PopupBase> self(&screen);
  // The answer may come later, so this raw pointer is touched only after the check of self: the
  // post is the screen's own copy and goes with it.
  UPost* held = &post;
  web->SEND_REQ_POST_REWARD(0, post.UID, [self, held, redraw = std::move(redraw), received = std::move(received)](int32_t code) {
    if (code != 0 || !self) return;
    held->IsGet = true;
    held->IsRead = true;
    if (redraw) redraw();
    if (received) received();
    self->Close(0);
  });
}
