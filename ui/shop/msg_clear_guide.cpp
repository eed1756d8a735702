/*
 * Offers the player a choice of places to grow stronger. SetData asks GuideActive about each row's
 * content, shows or hides the row to match, and gives the shown ones a callback into CloseCB. The
 * content chosen becomes the box's result.
 */
#include "ui/shop/msg_clear_guide.h"

#include <utility>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/object.h"
#include "tables/tool_data.h"
#include "ui/items/item_list_rows.h"
#include "user/records/u_unit.h"
#include "user/user_info.h"

void Msg_ClearGuide::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const engine::Ref<Msg_ClearGuide> self(this);
  for (const auto& [content, row] : DIC_ClearList) {
    // The layout may leave an entry without a row.
    if (row == nullptr) continue;
    const bool on = GuideActive(content);
    row->GetObject()->SetActive(on);
    if (on)
      row->SetData(content, [self](std::function<void()> action, EContentType c) {
        if (self) self->CloseCB(std::move(action), c);
      });
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (const ToolData* td = TDATA()) SetMsg(GameValue::GetUIString(*td, 500060), GameValue::GetUIString(*td, 500061));
}

bool Msg_ClearGuide::GuideActive(EContentType content) {
  MainMng* main = MAIN();
  const UserInfo* user = USER();
  // The lock is tested first, so it also holds back the two contents that otherwise always apply.
  if (main == nullptr || user == nullptr || main->Notices().IsLockContent(content, false)) return false;
  switch (content) {
    case EContentType::Stage_Elite:
    case EContentType::ClearReward: return true;
    case EContentType::Equip_Upgrade: return user->IsEquipLvUpAlram();
    case EContentType::Training_Upgrade: return user->IsBunkerUpgradeAlram();
    case EContentType::Unit_Upgrade:
      // One unit with something to raise is enough; with no units the row stays hidden.
      for (const auto& [idx, unit] : user->Units)
        if (unit.IsUpgradeAlram(*user)) return true;
      return false;
    default: return false;
  }
}

void Msg_ClearGuide::CloseCB(std::function<void()> action, EContentType content) {
  // The box closes before the move, so the action does not run with the guide still open.
  Close(static_cast<int>(content));
  if (action) action();
}
