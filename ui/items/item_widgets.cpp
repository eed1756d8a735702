/*
 * Fills three small widgets: a star row, a line of draw odds and a dungeon buff card. The odds
 * line stores its values before drawing, so SetUI can repeat the drawing alone, while the other
 * two write straight to their objects.
 */
#include "ui/items/item_widgets.h"

#include <cmath>

#include "engine/core/object.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/util/number_format.h"

void Item_Star::SetData(int count, int lit) {
  // Both lists are checked before anything changes, so a row is never half updated: with five
  // slots, a count of 6 leaves the old stars standing.
  if (static_cast<int>(Stars.size()) < count || static_cast<int>(On.size()) < lit) return;
  // The loops cover the whole row, so slots left over from a larger earlier count are hidden.
  for (std::size_t i = 0; i < Stars.size(); ++i) ItemLook::Show(Stars[i], static_cast<int>(i) < count);
  for (std::size_t i = 0; i < On.size(); ++i) ItemLook::Show(On[i], static_cast<int>(i) < lit);
}

void Item_GachaInfo_List::SetData(std::string name, float percent, engine::ui::Color c) {
  Name = std::move(name);
  Percent = percent;
  color = c;
  SetUI();
}

std::string Item_GachaInfo_List::PercentString(float percent) {
  // 0.125 gives "12.50%".
  return NumberFormat::Format(percent * 100.0f, "F2") + "%";
}

void Item_GachaInfo_List::SetUI() {
  if (NameText != nullptr) {
    NameText->SetText(Name);
    NameText->color = color;
  }
  if (PercentText != nullptr) {
    PercentText->SetText(PercentString(Percent));
    PercentText->color = color;
  }
}

void Item_GachaInfo_List::OnClick_Gacha() {
  if (CB) CB();
}

double Item_Dungeon_BuffCard::ShownValue(float value) {
  // The sign is dropped: -0.25 and 0.25 both give 25.
  const float v = std::fabs(value);
  if (v >= 1.0F) return static_cast<double>(v);
  const float percent = v * 100.0F;
  // Scaling by 100 around the rounding keeps two decimals: 0.3333 becomes 33.33.
  return std::nearbyint(static_cast<double>(percent) * 100.0) / 100.0;
}

void Item_Dungeon_BuffCard::SetData(const TBuffOptionInfoData& buff, int grade) {
  if (Icon != nullptr && !buff.Icon.empty()) {
    Icon->SetSprite(buff.Icon);
    ItemLook::Show(Icon, true);
  }
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (Name != nullptr) Name->SetText(buff.GetName(*td));
  float value = 0.0F;
  // The bounds are tested before the index is used, and only the grade's first option supplies the
  // value.
  if (grade >= 0 && grade < static_cast<int>(buff.Options.size()) && !buff.Options[static_cast<std::size_t>(grade)].empty()) {
    value = buff.Options[static_cast<std::size_t>(grade)].front().Value;
  }
  if (Desc != nullptr) Desc->SetText(buff.GetDesc(*td, {ShownValue(value)}));
}
