/*
 * Holds stateless helpers for skin pages; those that need the user or the tables read them afresh
 * on each call, so results follow the player's current items and levels. Level feeds LevelPrice,
 * which feeds CanPay and OpenShortBox, and MarkCard builds on CanPay. Missing managers or table
 * rows give neutral results such as 0, false or no action.
 */
#include "ui/hero/skin_page_steps.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "core/managers/obj_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_skin_cards.h"
#include "ui/items/item_sources.h"
#include "user/records/u_unit.h"
#include "user/user_info.h"

namespace SkinPageSteps {

int Level(const TSkinInfoData& skin) {
  UserInfo* user = ManagerLocator::USER();
  return user != nullptr ? user->GetSkinLV(skin.Idx) : 0;
}

void Sort(std::vector<const TSkinInfoData*>& skins) {
  UserInfo* user = ManagerLocator::USER();
  auto open = [user](const TSkinInfoData* s) { return user != nullptr && user->IsOpenSkin(s->Idx); };
  // An owned grade 1 skin comes before an unowned grade 5 one; among owned skins of grade 3, index
  // 12 comes before index 10. Without a user nothing counts as owned, and grade and index decide.
  std::stable_sort(skins.begin(), skins.end(), [&](const TSkinInfoData* a, const TSkinInfoData* b) {
    if (open(a) != open(b)) return open(a);
    if (a->Grade != b->Grade) return a->Grade > b->Grade;
    return a->Idx > b->Idx;
  });
}

// An absent skin and the first skin both give 0, as does an empty list, so a caller must rule out
// an empty list before indexing with the result.
int PositionOf(const std::vector<const TSkinInfoData*>& skins, const TSkinInfoData* skin) {
  const auto it = std::find(skins.begin(), skins.end(), skin);
  return it != skins.end() ? static_cast<int>(it - skins.begin()) : 0;
}

int PositionOfIdx(const std::vector<const TSkinInfoData*>& skins, int idx) {
  const auto it = std::find_if(skins.begin(), skins.end(), [idx](const TSkinInfoData* s) { return s->Idx == idx; });
  return it != skins.end() ? static_cast<int>(it - skins.begin()) : 0;
}

// With count 5, position 4 moved by 1 gives 0, and position 0 moved by -1 gives 4. An overshoot
// lands on the far end, not on a remainder: 3 moved by 3 gives 0, not 1.
int Wrap(int position, int direction, int count) {
  if (count <= 0) return 0;
  position += direction;
  if (position < 0) return count - 1;
  if (position >= count) return 0;
  return position;
}

PriceInfo LevelPrice(const TSkinInfoData& skin) {
  const ToolData* td = ManagerLocator::TDATA();
  const TUpgrade_SkinData* up = td != nullptr ? td->Get_TUpgrade_Skin(skin.Grade, Level(skin)) : nullptr;
  PriceInfo price;
  price.Type = EPriceType::Item;
  price.Value = skin.UpgradeItem;
  price.Cnt = up != nullptr ? up->Price : 0;
  return price;
}

bool CanPay(const TSkinInfoData& skin) {
  UserInfo* user = ManagerLocator::USER();
  const ToolData* td = ManagerLocator::TDATA();
  // The row is tested here because LevelPrice reports 0 without one, and holding nothing would
  // then pass as enough.
  if (user == nullptr || td == nullptr || td->Get_TUpgrade_Skin(skin.Grade, Level(skin)) == nullptr) return false;
  return user->GetItemCnt(skin.UpgradeItem) >= LevelPrice(skin).Cnt;
}

void MarkCard(Item_Info_Skin_Base& card, const TSkinInfoData& skin, bool star, bool worn, bool selected) {
  UserInfo* user = ManagerLocator::USER();
  // With star false the star is left as it was, not hidden.
  if (star) card.ActiveStar(user != nullptr && user->IsOpenSkin(skin.Idx));
  card.ActiveUse(worn);
  card.ActiveSelect(selected);
  card.ActiveDot(CanPay(skin) && Level(skin) < skin.MaxLevel);
}

void SetEquipButton(Item_Content& button, bool worn, const std::string& unEquipImage, const std::string& equipImage) {
  constexpr int kUiEquip = 28;
  constexpr int kUiUnEquip = 29;
  const ToolData* td = ManagerLocator::TDATA();
  engine::render::Sprite bg;
  bg.name = worn ? unEquipImage : equipImage;
  button.SetBG(bg);
  if (td != nullptr) button.SetLabel(td->GetString(worn ? kUiUnEquip : kUiEquip));
}

void SetStatLine(Item_Before_AfterText& line, const TSkinInfoData& skin, const TItemOptionInfoData& set, int lv) {
  const ToolData* td = ManagerLocator::TDATA();
  if (td == nullptr) return;
  ItemLook::Show(line.GetObject(), true);
  const std::vector<OptionInfo>& ops = td->GetItemOptions(set.Idx);
  // Only the set's first option supplies the value; a set without options shows 0.
  const double value = ops.empty() ? 0.0 : static_cast<double>(skin.GetOptionValue(*td, ops.front(), lv));
  line.SetData(skin.GetOptionDesc(*td, set, 1), GameValue::GetSkinOptionFormat(value));
}

void SetSkillIcon(Item_SkinSkill_Icon& icon, const TItemOptionInfoData& set, int lv,
                  std::function<void(const TItemOptionInfoData&)> cb) {
  const ToolData* td = ManagerLocator::TDATA();
  if (td == nullptr) return;
  const std::vector<OptionInfo>& ops = td->GetItemOptions(set.Idx);
  UUnit owner;
  owner.Idx = ops.empty() ? 0 : ops.front().Unit;
  icon.SetData(set, owner.GetIcon(*td), std::max(lv, 1), std::move(cb));
}

void ShowHeldItem(const RewardInfo& reward) {
  UIMng* ui = ManagerLocator::POPUP();
  UserInfo* user = ManagerLocator::USER();
  if (ui == nullptr || user == nullptr) return;
  // The cast fixes the stored type as a const UItem pointer, since any_cast matches types exactly;
  // the box gets a pointer, not a copy of the item.
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {std::any(&static_cast<const UItem&>(user->GetItem(reward.Idx))), std::any(false)});
}

bool OpenShortBox(const TSkinInfoData& skin, PopupBase* source) {
  UserInfo* user = ManagerLocator::USER();
  UIMng* ui = ManagerLocator::POPUP();
  const PriceInfo price = LevelPrice(skin);
  // With a price of 10, holding 7 opens the box and holding 10 returns false. False also covers a
  // missing user or popup manager, so it does not prove that the price can be paid.
  if (user == nullptr || ui == nullptr || user->GetItemCnt(skin.UpgradeItem) >= price.Cnt) return false;
  const engine::Ref<PopupBase> back(source);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info,
                 [back](int r, PopupBase*) {
                   if (back) GameValue::SourceDefaultCB(r, back.Get());
                 },
                 {std::any(price), std::any(true)});
  return true;
}

}  // namespace SkinPageSteps
