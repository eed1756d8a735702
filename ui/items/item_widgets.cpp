#include "ui/items/item_widgets.h"

#include "engine/core/object.h"
#include "ui/items/item_info.h"
#include "user/util/number_format.h"

void Item_Star::SetData(int count, int lit) {
  if (static_cast<int>(Stars.size()) < count || static_cast<int>(On.size()) < lit) return;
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
