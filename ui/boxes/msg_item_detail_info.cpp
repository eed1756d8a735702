/*
 * Shows one item in a box, whatever form the caller handed it in. SetData reduces the argument to
 * a single reward record, picks a detail piece by the item's type and loads it, and only then
 * passes control to the base. SetUI reads that stored record to fill the title, count, icon and
 * grade. The piece asks for closing through CloseCB, which turns its content value into the box's
 * result.
 */
#include "ui/boxes/msg_item_detail_info.h"

#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_detail.h"
#include "ui/items/item_info.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

/// The item as a reward record: a reward as it is, a record, an item of the player (its count
/// and serial) or an item price (its count).
RewardInfo AsReward(const std::any& item) {
  RewardInfo reward;
  reward.Type = ERewardType::Item;
  // A reward is returned whole, keeping its own type; the other forms are all marked as Item.
  if (const auto* r = std::any_cast<RewardInfo>(&item)) return *r;
  // any_cast matches the exact type, so callers must pass pointers to const here and below; a
  // plain `TItemInfoData*` would reach the warning.
  if (const auto* record = std::any_cast<const TItemInfoData*>(&item); record != nullptr && *record != nullptr) {
    reward.Idx = (*record)->Idx;
  } else if (const auto* owned = std::any_cast<const UItem*>(&item); owned != nullptr && *owned != nullptr) {
    reward.Idx = (*owned)->Idx;
    reward.Cnt = static_cast<int32_t>((*owned)->GetCnt());
    reward.SEQ = (*owned)->Seq;
  } else if (const auto* price = std::any_cast<PriceInfo>(&item)) {
    reward.Idx = price->Value;
    reward.Cnt = price->Cnt;
  } else {
    engine::Log::Warn("[Item] the detail box was given no item it can show");
  }
  return reward;
}

bool IsChipBox(const ToolData& td, const TItemInfoData& item) {
  // Value[0] of a draw box is the index of its draw table. Only the first prize is examined, so a
  // table of mixed prizes is judged by the one in front.
  const TGachaGroupData* group = td.Get_TGachaGroup(item.Value[0]);
  std::vector<const TGachaData*> prizes = group != nullptr ? group->Get_GachaDataList(0) : std::vector<const TGachaData*>{};
  if (prizes.empty() || prizes.front() == nullptr) return false;
  // A first prize that is itself a draw is followed one level down: box, table, nested table, then
  // the item that must be a chip.
  if (prizes.front()->m_Info.Type == ERewardType::Gacha) {
    const TGachaGroupData* nested = td.Get_TGachaGroup(prizes.front()->m_Info.Idx);
    prizes = nested != nullptr ? nested->Get_GachaDataList(0) : std::vector<const TGachaData*>{};
    if (prizes.empty() || prizes.front() == nullptr) return false;
  }
  const TItemInfoData* prize = td.Get_TItemInfo(prizes.front()->m_Info.Idx);
  return prize != nullptr && prize->Type == EItemType::Chip;
}

}  // namespace

std::string Msg_ItemDetail_Info::DetailSuffix(const TItemInfoData& item) {
  switch (item.Type) {
    case EItemType::Equip: return "Equip";
    case EItemType::Chip: return "Chip";
    case EItemType::Gacha: {
      const ToolData* td = TDATA();
      // The empty suffix is a valid result: SetData then loads no piece and logs no error. The
      // same happens when the tables are not available.
      return td != nullptr && IsChipBox(*td, item) ? "Gacha_Chip" : std::string();
    }
    default: return "Default";
  }
}

std::string Msg_ItemDetail_Info::GetColor(int64_t current, int64_t target) {
  const ToolData* td = TDATA();
  // Having exactly enough counts as enough: 5 of 5 takes text 9, 4 of 5 takes text 8. SetUI places
  // the result straight after "<color=#", so those texts must hold the bare colour code.
  return td != nullptr ? GameValue::GetUIString(*td, current >= target ? 9 : 8) : std::string();
}

void Msg_ItemDetail_Info::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _rewardInfo = !aobjValue.empty() ? AsReward(aobjValue[0]) : RewardInfo{};
  _isNeedCnt = false;
  if (aobjValue.size() > 1) {
    // Anything but a real bool leaves the flag false, as if the argument were absent.
    if (const auto* need = std::any_cast<bool>(&aobjValue[1])) _isNeedCnt = *need;
  }
  const TItemInfoData* item = ItemLook::Record(_rewardInfo.Idx);
  const std::string suffix = item != nullptr ? DetailSuffix(*item) : std::string();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  // Cleared first, so Detail() gives nothing when this item has no piece.
  m_Detail = nullptr;
  if (!suffix.empty() && templates != nullptr && LoadPos != nullptr) {
    // The suffix completes the template path, so a new suffix needs a template of that name:
    // "Chip" loads Item/ItemDetail/Item_ItemDetail_Chip.
    const std::string path = "Item/ItemDetail/Item_ItemDetail_" + suffix;
    engine::Object* piece = templates->Load(path, LoadPos);
    m_Detail = piece != nullptr ? piece->GetComponent<Item_ItemDetail_Base>() : nullptr;
    // Covers both a template that did not load and a loaded object lacking the component. The box
    // still opens without its piece.
    if (m_Detail == nullptr) {
      engine::Log::Error("[Item] detail piece \"{}\" could not be made", path);
    } else {
      const engine::Ref<Msg_ItemDetail_Info> self(this);
      m_Detail->SetData(_rewardInfo, [self](std::function<void()> action, EContentType content) {
        if (self) self->CloseCB(std::move(action), static_cast<int>(content));
      });
    }
  }
  // Comes last because it moves the arguments away, and because the record and flag that SetUI
  // reads must be set by then.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_ItemDetail_Info::SetUI() {
  MsgBoxBase::SetUI();
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const TItemInfoData* item = ItemLook::Record(_rewardInfo.Idx);
  if (td == nullptr || item == nullptr) return;
  if (Title != nullptr) Title->SetText(item->GetName(*td));
  std::string count;
  if (item->Type == EItemType::Equip) {
    // Equipment shows Value[2] in its own text in place of a count, even when the needed count was
    // asked for.
    count = GameValue::GetUIString(*td, 90001, {item->Value[2]});
  } else if (_isNeedCnt) {
    const int64_t held = user != nullptr ? user->GetItem(_rewardInfo.Idx).GetCnt() : 0;
    // Only the held number is coloured: holding 3 of 5 gives a coloured 3 and a plain 5. Without a
    // user the held count is 0.
    const std::string have = "<color=#" + GetColor(held, _rewardInfo.Cnt) + ">" + std::to_string(held) + "</color>";
    count = GameValue::GetUIString(*td, 90003, {have, _rewardInfo.Cnt});
  } else {
    count = GameValue::GetUIString(*td, 90002, {_rewardInfo.Cnt});
  }
  // Replaces whichever text was chosen above, but only if CountText also renders this count as "∞"
  // for the item; for other items 36500 stays a number.
  if (_rewardInfo.Cnt == 36500 && ItemLook::CountText(_rewardInfo.Idx, 36500, "") == "∞") {
    count = GameValue::GetUIString(*td, 90002, {std::string("∞")});
  }
  if (CntText != nullptr) CntText->SetText(count);
  if (Icon != nullptr) Icon->SetData(_rewardInfo);
  if (Grade != nullptr) {
    const Color c = GameValue::GetItemGradeColor(*td, item->Grade);
    Grade->color = {c.r, c.g, c.b, c.a};
  }
  if (GradeText != nullptr) GradeText->SetText(GameValue::GetItemGradeString(*td, item->Grade));
}

void Msg_ItemDetail_Info::CloseCB(std::function<void()> action, int content) {
  // The close is requested before the action runs, so an action that opens something else does so
  // after this box has its result. `action` is held by value and stays valid through the close.
  Close(content);
  if (action) action();
}
