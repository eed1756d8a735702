/*
 * Shows sample rewards and lets the player into the horde page. SetData fills the reward icons,
 * while SetUI and Close hand the lobby's top bar over and back. OnClick_Horde checks the opening
 * date, reads the dungeon's state from the server and opens the next popup on success, with
 * _sending set from request to reply.
 */
#include "ui/dungeon/lobby_dungeon.h"

#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "ui/items/item_sources.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

void OpenDungeonItemInfo(PopupBase& page, const RewardInfo& reward) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr) return;
  const engine::Ref<PopupBase> self(&page);
  // The end of the box is passed on only while the page still exists.
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    if (self) GameValue::SourceDefaultCB(result, self.Get());
  }, {reward, false});
}

void Lobby_Dungeon::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const engine::Ref<Lobby_Dungeon> self(this);
  // The shorter of the two lists sets the count: a layout with five icons fills three, one with
  // two icons leaves the third reward unset.
  for (std::size_t i = 0; i < HordeRewards.size() && i < _rewards.size(); ++i) {
    _rewards[i] = RewardInfo{};
    _rewards[i].Type = ERewardType::Item;
    _rewards[i].Idx = kHordeRewards[i];
    if (Item_Item_Icon* icon = HordeRewards[i]) {
      // The icon gets the address of a member entry, which stays valid as long as the page does.
      icon->SetData(&_rewards[i], false, Item_Item_Icon::CntFormat::X, [self](const RewardInfo& reward) {
        if (self) self->ItemInfoCB(reward);
      });
    }
  }
  if (HordeBtn != nullptr) HordeBtn->SetAlram(EContentType::Dungeon);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Dungeon::SetUI() {
  PopupBase::SetUI();
  if (UIMng* ui = POPUP())
    if (auto* lobby = dynamic_cast<MAIN_Play*>(ui->GetMainUI())) lobby->SetPageHud();
}

void Lobby_Dungeon::Close(int result) {
  if (UIMng* ui = POPUP())
    if (auto* lobby = dynamic_cast<MAIN_Play*>(ui->GetMainUI())) lobby->ResetHud();
  PopupBase::Close(result);
}

void Lobby_Dungeon::ItemInfoCB(const RewardInfo& reward) { OpenDungeonItemInfo(*this, reward); }

void Lobby_Dungeon::OnClick_Horde() {
  UserInfo* user = USER();
  WebMng* web = WEB();
  UIMng* ui = POPUP();
  if (user == nullptr || web == nullptr || ui == nullptr || _sending || IsClosing()) return;
  if (!user->GetDungeonStage().IsOpenDate()) {
    ui->Set_MsgBox(PopupName::Msg_Notice, kMsgNotOpen);
    return;
  }
  _sending = true;
  const engine::Ref<Lobby_Dungeon> self(this);
  web->SEND_REQ_DUNGEON_INFO([self](int32_t code) {
    if (!self) return;
    // Cleared before the code is looked at, so a refused read leaves the button usable.
    self->_sending = false;
    if (code != EResultCode::SUCCESS || self->IsClosing()) return;
    if (UIMng* popups = ManagerLocator::POPUP()) popups->Set_Popup(PopupName::Lobby_Dungeon_Horde);
  }, true);
}
