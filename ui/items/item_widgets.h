#pragma once
// Small display pieces shared by many screens: a row of stars with lit marks, one row of a draw's
// odds list (a name and its chance, in one colour) and a dungeon buff card.
#include <functional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"

/// A row of star slots and their lit marks.
class Item_Star : public ObjMng {
  BUNKER_COMPONENT(Item_Star)
public:
  std::vector<engine::Object*> Stars;
  std::vector<engine::Object*> On;

  static void DescribeFields(auto& f) {
    f.Field("Stars", &Item_Star::Stars);
    f.Field("On", &Item_Star::On);
  }

  /// Shows `count` slots with the first `lit` lit; asked for more than the row has, it changes
  /// nothing.
  void SetData(int count, int lit);
};

/// One row of a draw's odds: the name and "12.50%", both in the row's colour.
class Item_GachaInfo_List : public ObjMng {
  BUNKER_COMPONENT(Item_GachaInfo_List)
public:
  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* PercentText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("NameText", &Item_GachaInfo_List::NameText);
    f.Field("PercentText", &Item_GachaInfo_List::PercentText);
    f.Method("OnClick_Gacha", &Item_GachaInfo_List::OnClick_Gacha);
  }

  /// `percent` is a fraction (0.05 reads "5.00%").
  void SetData(std::string name, float percent, engine::ui::Color color);
  void SetUI();
  void SetClickCB(std::function<void()> cb) { CB = std::move(cb); }
  void OnClick_Gacha();
  /// The chance text of a fraction: two decimals, en-US.
  static std::string PercentString(float percent);

private:
  std::string Name;
  float Percent = 0.0f;
  engine::ui::Color color = engine::ui::Color::White();
  std::function<void()> CB;
};

class TBuffOptionInfoData;

/// One card of the dungeon buff choice: the buff's icon, name and a text carrying its value.
class Item_Dungeon_BuffCard : public ObjMng {
  BUNKER_COMPONENT(Item_Dungeon_BuffCard)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Desc = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Dungeon_BuffCard::Icon);
    f.Field("Name", &Item_Dungeon_BuffCard::Name);
    f.Field("Desc", &Item_Dungeon_BuffCard::Desc);
  }

  /// The buff at `grade` (0..2); a grade without options shows the text with 0.
  void SetData(const TBuffOptionInfoData& buff, int grade);
  /// The value the text carries: 1 or more as it is, a fraction below 1 as a percentage with two
  /// decimals (halves to even).
  static double ShownValue(float value);
};
