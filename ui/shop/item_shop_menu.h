#pragma once
// A page of the shop screen: its shop groups, one sub-tab each (a red dot while a free good can
// still be taken), and a count-down; the limit page counts down to the next day, week or month
// reset of the group shown. The skip toggle of the draw screens lives here too.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/managers/content_notices.h"
#include "core/managers/obj_mng.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tables/shop_tables.h"

class Item_Content;
class Item_Shop_Group;
class Item_Shop_Item_Base;

class Item_Shop_Menu_Base : public ObjMng {
  BUNKER_COMPONENT(Item_Shop_Menu_Base)
public:
  EShopGroupType FirstTab = EShopGroupType::None;  ///< the sub-tab shown when none is asked for
  engine::Object* TimerActive = nullptr;            ///< shown while the count-down runs
  engine::ui::Text* TimerLabel = nullptr;
  std::map<EShopGroupType, Item_Content*> Tab;      ///< sub-tab buttons (Disable: selected, Alram: the red dot)
  std::map<EShopGroupType, Item_Shop_Group*> Group;
  engine::ui::ScrollRect* Scroll = nullptr;
  std::vector<Item_Shop_Item_Base*> FixedItems;     ///< goods placed in the page itself

  static void DescribeFields(auto& f) {
    f.Field("FirstTab", &Item_Shop_Menu_Base::FirstTab);
    f.Field("TimerActive", &Item_Shop_Menu_Base::TimerActive);
    f.Field("TimerLabel", &Item_Shop_Menu_Base::TimerLabel);
    f.Field("Tab", &Item_Shop_Menu_Base::Tab);
    f.Field("Group", &Item_Shop_Menu_Base::Group);
    f.Field("Scroll", &Item_Shop_Menu_Base::Scroll);
    f.Field("FixedItems", &Item_Shop_Menu_Base::FixedItems);
  }

  /// Groups the rows by shop group and fills the groups that have rows.
  virtual void SetData(const std::vector<const TShopInfoData*>& rows);
  /// Shows a sub-tab (None: the page's first tab; a first tab of None shows every group).
  virtual void SetUI(EShopGroupType tab);
  void SetTabUI(EShopGroupType group, bool active);
  void SetGroupUI(EShopGroupType group, bool active);
  /// The count-down of `remain` ms: UI text 500042 and hours:minutes:seconds, or days, hours
  /// and minutes from a whole day.
  void SetTimerUI(int64_t remain);
  static std::string TimerText(const ToolData& td, int64_t remain);
  virtual void SetAlram(bool active);
  /// A free good of the group not yet sold out.
  virtual bool IsAlram(EShopGroupType group) const;
  void OnClick_Tab(int group);

  EShopGroupType GetSelectTab() const { return SelectTab; }
  const std::map<EShopGroupType, std::vector<const TShopInfoData*>>& GetTDatas() const { return DIC_TDatas; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  EShopGroupType SelectTab = EShopGroupType::None;
  std::map<EShopGroupType, std::vector<const TShopInfoData*>> DIC_TDatas;
  std::function<int64_t()> TimerCB;

private:
  ContentNotices::ListenerId m_AlramId = 0;
};

/// The limits page: the count-down runs to the next reset of the group shown.
class Item_Shop_Menu_Limit : public Item_Shop_Menu_Base {
  BUNKER_COMPONENT(Item_Shop_Menu_Limit)
public:
  static void DescribeFields(auto& f) { Item_Shop_Menu_Base::DescribeFields(f); }
  void SetData(const std::vector<const TShopInfoData*>& rows) override;
  void SetUI(EShopGroupType tab) override;
  /// Server time of the next reset of a limit group at server time `now` (ms) with the daily
  /// reset offset `resetOffset` (ms): the next daily reset, the reset that begins the next
  /// Monday (a week on from a Monday), the reset that begins the next month; 0 for other groups.
  static int64_t CalculTime(EShopGroupType group, int64_t now, int64_t resetOffset);
  int64_t Func_LimitTimer() const;

private:
  int64_t initTime = 0;
};

/// The toggle that skips the draw animation, stored per device under its key.
class Item_Shop_Skip : public ObjMng {
  BUNKER_COMPONENT(Item_Shop_Skip)
public:
  std::vector<engine::Object*> Active;  ///< shown when skipping is on, when it is off
  std::string Key;

  static void DescribeFields(auto& f) {
    f.Field("Active", &Item_Shop_Skip::Active);
    f.Field("Key", &Item_Shop_Skip::Key);
    f.Method("OnClick", &Item_Shop_Skip::OnClick);
  }
  void SetKey(std::string key);
  void SetUI();
  void OnClick();
  /// Skipping is on: no key, or the stored setting is 1.
  bool IsSkip() const;

protected:
  void Start() override { SetUI(); }
};
