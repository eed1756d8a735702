/*
 * Keeps one item index as the whole state of the popup: SetData takes it from the arguments, SetUI
 * draws from it, and a successful reply moves it to the new chip before SetUI runs again. NeedCnt
 * feeds both the drawn count and the check before sending, so the two agree. _canChange lets one
 * request run at a time.
 */
#include "ui/deck/lobby_deck_chipoptionchange.h"

#include <any>

#include "battle/values/game_value.h"
#include "battle/values/reward_values.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {
// Both entries are read as the colour digits of the held count.
constexpr int kTextShort = 8;
constexpr int kTextEnough = 9;
}  // namespace

// std::any_cast matches the exact type: an index passed as another integer type leaves _itemIdx at
// 0, and OnClick_Change then does nothing. The arguments are read before they are moved into the
// base call.
void Lobby_Deck_ChipOptionChange::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _itemIdx = 0;
  _CB = {};
  _canChange = true;
  if (!aobjValue.empty())
    if (const auto* idx = std::any_cast<int32_t>(&aobjValue[0])) _itemIdx = *idx;
  if (aobjValue.size() > 1)
    if (const auto* next = std::any_cast<std::function<void(const UItem&)>>(&aobjValue[1])) _CB = *next;
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

int64_t Lobby_Deck_ChipOptionChange::NeedCnt() const {
  const TItemInfoData* record = ItemLook::Record(_itemIdx);
  WebMng* web = WEB();
  if (record == nullptr || web == nullptr) return 0;
  const RewardRules::ConfigFn config = [web](int key) { return web->GetConfigValue_long(static_cast<WebConfig>(key)); };
  return RewardRules::GetChipChangeCntInfo(config, record->Grade);
}

void Lobby_Deck_ChipOptionChange::SetUI() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const TItemInfoData* record = td != nullptr ? td->Get_TItemInfo(_itemIdx) : nullptr;
  if (user != nullptr && record != nullptr) {
    if (Icon != nullptr) {
      Icon->SetData(user->GetItem(_itemIdx));
      Icon->ActiveAlram(false);
    }
    if (Desc != nullptr) Desc->SetText(record->GetDesc(*td));
    const int64_t held = user->GetItemCnt(static_cast<int32_t>(EItemIdx::ChipOptionChange));
    const int64_t need = NeedCnt();
    // Holding 3 of 5 gives "3/5" with the 3 in the kTextShort colour; holding 5 of 5 is no longer
    // short and takes kTextEnough.
    if (Cnt != nullptr)
      Cnt->SetText("<color=#" + GameValue::GetUIString(*td, held < need ? kTextShort : kTextEnough) + ">" +
                   std::to_string(held) + "</color>/" + std::to_string(need));
  }
  PopupBase::SetUI();
}

void Lobby_Deck_ChipOptionChange::OnClick_Change() {
  if (!_canChange) return;
  UserInfo* user = USER();
  WebMng* web = WEB();
  UIMng* ui = POPUP();
  if (user == nullptr || web == nullptr || ui == nullptr || _itemIdx <= 0) return;
  const UItem& chip = user->GetItem(_itemIdx);
  const int64_t need = NeedCnt();
  int refusal = 0;
  if (user->GetItemCnt(static_cast<int32_t>(EItemIdx::ChipOptionChange)) < need)
    refusal = kMsgNoItem;
  else if (chip.IsLock)
    refusal = kMsgLocked;
  else if (GameValue::GetCnt_CheckAllPreset(*user, chip) <= 0)
    refusal = kMsgInUse;
  if (refusal != 0) {
    ui->Set_MsgBox(PopupName::Msg_Notice, refusal);
    return;
  }
  // Set before sending, so a second tap is dropped until the reply, whatever its code, sets it
  // back.
  _canChange = false;
  const engine::Ref<Lobby_Deck_ChipOptionChange> self(this);
  web->SEND_REQ_CHIP_OPTIONCHANGE(chip, static_cast<int32_t>(need), [self](int32_t code, std::optional<RewardInfo> reward) {
    if (!self) return;
    self->_canChange = true;
    UserInfo* u = USER();
    if (code == EResultCode::SUCCESS && reward && u != nullptr) {
      if (self->Effect != nullptr) {
        // Counted even when the effect object has no particle system. Restart plays the burst from
        // its beginning on repeated changes.
        ++self->m_EffectPlays;
        self->Effect->SetActive(true);
        if (auto* ps = self->Effect->GetComponent<engine::render::ParticleSystemComponent>()) ps->Restart();
      }
      self->_itemIdx = reward->Idx;
      const UItem& next = u->GetItem(reward->Idx);
      if (self->_CB) self->_CB(next);
    }
    // Runs after a failure too, which redraws the held count beside the unchanged chip.
    self->SetUI();
  });
}

void Lobby_Deck_ChipOptionChange::OnClick_Prob() {
  const TItemInfoData* record = ItemLook::Record(_itemIdx);
  if (UIMng* ui = POPUP(); ui != nullptr && record != nullptr)
    ui->Set_MsgBox(PopupName::Msg_Lobby_Deck_ChipOpChange_Prob, {}, {std::any(record)});
}
