/*
 * Fills a hero card from the player's state and the tables, and passes presses on. SetData copies
 * the hero, so the caller's object may go away afterwards, and works out the gauge, arrow, dot and
 * lock cover once; it must be called again when levels or items change. OnClick relies on the lock
 * cover that SetData has set.
 */
#include "ui/hero/item_unit_card.h"

#include <algorithm>

#include "engine/core/object.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tables/upgrade_tables.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

void Item_Unit_Card::SetData(const UUnit& unit, std::function<void(const UUnit&)> cb) {
  Unit = unit;
  ClickCB = std::move(cb);
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const TUnitInfoData* info = Unit.TInfo(*td);
  const int lv = user->GetUnitLV(Unit.Idx);
  if (Icon != nullptr) Icon->SetSprite(Unit.GetIcon(*td));
  if (Name != nullptr) Name->SetText(info != nullptr ? info->GetName(*td) : std::string());
  if (LV != nullptr) LV->SetText(td->GetString(kUiLevel, {lv}));
  const int openLv = info != nullptr ? info->OpenLV : 0;
  if (LockLabel != nullptr) LockLabel->SetText(td->GetString(kUiOpenLevel, {openLv}));
  // The opening level itself is enough: with openLv 5, player level 4 is covered and 5 is not. A
  // hero without a table record gets 0.
  ItemLook::Show(LockActive, user->LV < openLv);

  if (lv < td->Get_MaxLV_Unit()) {
    const TUpgrade_UnitData* up = Unit.TUpgrade(*td);
    const TItemInfoData* upItem = Unit.TUpItem(*td);
    // The gauge counts the upgrade item alone: 30 held of 40 gives 0.75 and "30/40". Holding 50
    // passes 1.25, as nothing is capped here.
    const int64_t have = upItem != nullptr ? user->GetItemCnt(upItem->Idx) : 0;
    const int64_t need = up != nullptr ? up->GetChipCnt() : 0;
    // Nothing to gather counts as a full gauge.
    const float fill = need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0F;
    if (ExpGauge != nullptr) ExpGauge->SetData(fill, std::to_string(have) + "/" + std::to_string(need));
    // The arrow needs all prices, not just the gauge's item, so a full gauge can appear without
    // it.
    bool covered = up != nullptr;
    if (up != nullptr)
      for (const PriceInfo& price : up->GetPrices(*td, Unit.Idx)) covered = covered && user->CheckPrice(price);
    ItemLook::Show(ExpArrow, covered);
  } else {
    if (ExpGauge != nullptr) ExpGauge->SetData(1.0F, "MAX");
    ItemLook::Show(ExpArrow, false);
  }
  ItemLook::Show(Dot, Unit.IsSkinAlram(*user));
}

void Item_Unit_Card::EnableAnim() {
  engine::anim::AnimatorComponent* anim = _anim != nullptr ? _anim : GetObject()->GetComponent<engine::anim::AnimatorComponent>();
  if (anim != nullptr) anim->SetTrigger("Enable");
}

void Item_Unit_Card::OnClick() {
  // The cover's active state is the only record of the lock; a card without a cover accepts
  // presses.
  if (LockActive != nullptr && LockActive->ActiveSelf()) return;
  if (ClickCB) ClickCB(Unit);
}
