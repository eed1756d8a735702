/*
 * Compares an equipment piece's options before and after a change and fills one row per differing
 * line, hiding the rows left over. SetData also records the rows whose value rose in _anims, and a
 * single tween drives them all through OnUpdate. _changeColor has to be read before the first
 * FormatAfter, because both the initial text and each tween step use it.
 */
#include "ui/boxes/msg_notice_option_change.h"

#include <algorithm>
#include <any>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "tables/tool_data.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_info.h"
#include "user/records/u_item.h"
#include "user/records/u_item_equip_options.h"

namespace {
constexpr float kCountDelay = 0.2F;
constexpr float kCountSeconds = 0.5F;
}  // namespace

std::string Msg_Notice_Option_Change::FormatAfter(const std::string& name, float value) const {
  // The cast cuts toward zero, so 12.9 on the way up shows as 12.
  return name + " +<color=#" + _changeColor + ">" + std::to_string(static_cast<int64_t>(value)) + "</color>";
}

void Msg_Notice_Option_Change::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const ToolData* td = TDATA();
  _changeColor = td != nullptr ? td->GetString(kUiChangeColor) : std::string{};
  // Entries of an earlier opening would otherwise be counted again on rows that now show something
  // else.
  _anims.clear();
  const UItem_Equip* item = nullptr;
  if (!aobjValue.empty()) {
    // any_cast matches the stored type exactly, so a const and a non-const pointer need a try
    // each.
    if (const auto* p = std::any_cast<UItem_Equip*>(&aobjValue[0])) item = *p;
    else if (const auto* c = std::any_cast<const UItem_Equip*>(&aobjValue[0])) item = *c;
  }
  std::size_t row = 0;
  if (item != nullptr && td != nullptr)
    for (const auto& [line, now] : item->CurrentOptions) {
      if (row >= List.size()) break;
      const auto before = item->BeforeOptions.find(line);
      // A line without an earlier entry starts from 0 and gets a row even if its current pair is
      // zero too.
      const std::pair<int32_t, int32_t> old = before != item->BeforeOptions.end() ? before->second : std::pair<int32_t, int32_t>{0, 0};
      if (before != item->BeforeOptions.end() && old == now) continue;
      // The row is used up even when its slot is null, so later lines keep their places.
      Item_Before_AfterText* ui = List[row++];
      if (ui == nullptr) continue;
      ItemLook::Show(ui->GetObject(), true);
      const std::string oldName = EquipOptions::GetBeforeOptionName(*td, *item, line);
      const std::string newName = EquipOptions::GetOptionName(*td, *item, line);
      // Only the second number of the pair decides: 5 to 8 counts up, while 8 to 8 with another
      // option shows the two names.
      if (old.second < now.second) {
        const std::string first = oldName + " +" + std::to_string(old.second);
        ui->SetData(first, FormatAfter(newName, static_cast<float>(now.second)));
        _anims.push_back({ui, first, newName, static_cast<float>(old.second), static_cast<float>(now.second)});
      } else {
        ui->SetData(oldName, newName);
      }
    }
  // Rows filled by an earlier opening may still be visible.
  for (std::size_t i = row; i < List.size(); ++i)
    if (List[i] != nullptr) ItemLook::Show(List[i]->GetObject(), false);
  engine::TweenManager& tweens = GetEngine().Tweens();
  // Stops a count still running from an earlier opening, also when nothing counts this time.
  tweens.Stop(GetObject());
  if (!_anims.empty()) {
    const engine::Ref<Msg_Notice_Option_Change> self(this);
    tweens.Value(GetObject(), 0.0F, 1.0F, kCountSeconds)
        .SetDelay(kCountDelay)
        .SetEase(engine::Ease::OutQuint)
        .SetUnscaledTime()
        .OnUpdate([self](float t) {
          if (self) self->OnUpdate(t);
        })
        .OnComplete([self] {
          if (self) self->OnUpdate(1.0F);
        });
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_Notice_Option_Change::OnUpdate(float t) {
  const float share = std::clamp(t, 0.0F, 1.0F);
  // From 10 to 20, a share of 0.5 gives 15.
  for (const AnimInfo& a : _anims)
    if (a.Ui != nullptr) a.Ui->SetData(a.Before, FormatAfter(a.AfterName, a.From + share * (a.To - a.From)));
}
