#pragma once
// The shield popup of the headquarters: tabs of shield contents, each a panel made from
// "Item/HQ/Shield/Item_Lobby_<content>" on first use. The upgrade panel raises the shield level
// with plates (the next level's gain shown on its own stat, the price hidden at the top level)
// and lists the shield skills; a skill row opens the skill box, which stays open after a level-up
// and closes at the skill's top level.
#include <map>
#include <vector>

#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_price.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class Lobby_HQ_Shield;
class TShieldSkillData;
class Item_TopHud_Controller;

/// One shield skill: open (name, level, text) or locked (opening level, text at level 1).
class Item_HQ_Shield_Upgrade_List : public ObjMng {
  BUNKER_COMPONENT(Item_HQ_Shield_Upgrade_List)
public:
  engine::Object* Open = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* CurLv = nullptr;
  engine::ui::Text* OpenDesc = nullptr;
  engine::Object* Lock = nullptr;
  engine::ui::Text* LockLv = nullptr;
  engine::ui::Text* LockDesc = nullptr;
  Item_Content* Btn = nullptr;
  engine::Object* Disable = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Open", &Item_HQ_Shield_Upgrade_List::Open);
    f.Field("Title", &Item_HQ_Shield_Upgrade_List::Title);
    f.Field("CurLv", &Item_HQ_Shield_Upgrade_List::CurLv);
    f.Field("OpenDesc", &Item_HQ_Shield_Upgrade_List::OpenDesc);
    f.Field("Lock", &Item_HQ_Shield_Upgrade_List::Lock);
    f.Field("LockLv", &Item_HQ_Shield_Upgrade_List::LockLv);
    f.Field("LockDesc", &Item_HQ_Shield_Upgrade_List::LockDesc);
    f.Field("Btn", &Item_HQ_Shield_Upgrade_List::Btn);
    f.Field("Disable", &Item_HQ_Shield_Upgrade_List::Disable);
    f.Method("OnClick", &Item_HQ_Shield_Upgrade_List::OnClick);
  }

  void SetData(const TShieldSkillData& skill, std::function<void(const TShieldSkillData&)> cb = {});
  /// Nothing while locked; notice 12 at the top level; else the callback.
  void OnClick();
  bool IsOpenSkill() const { return _isOpen; }
  bool IsMax() const { return _isMax; }
  const TShieldSkillData* GetData() const { return _data; }

private:
  const TShieldSkillData* _data = nullptr;
  std::function<void(const TShieldSkillData&)> _action;
  bool _isOpen = false;
  bool _isMax = false;
};

/// The panel base of the shield popup.
class Item_Lobby_HQ_ShieldBase : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_HQ_ShieldBase)
public:
  static void DescribeFields(auto&) {}
  void SetActive(bool active);
  virtual void SetData(Lobby_HQ_Shield* popup);
  virtual void SetHudList();

protected:
  Item_TopHud_Controller* _hudController = nullptr;
  Lobby_HQ_Shield* _hqPopup = nullptr;
};

class Item_Lobby_HQ_Shield_Upgrade : public Item_Lobby_HQ_ShieldBase {
  BUNKER_COMPONENT(Item_Lobby_HQ_Shield_Upgrade)
public:
  engine::ui::Text* LvText = nullptr;
  Item_Before_AfterText* HpText = nullptr;
  Item_Before_AfterText* DefText = nullptr;
  Item_Content* UpgradeBtn = nullptr;
  Item_Price* Price = nullptr;
  engine::ui::Text* SkillPercentText = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/HQ/Shield/Item_HQ_Shield_Upgrade_List";

  static constexpr int kUiAtTop = 2209;
  static constexpr int kUiUpgradeHp = 2000;
  static constexpr int kUiUpgradeDef = 2110;
  static constexpr int kUiSkillBonus = 171004;
  static constexpr int kMsgUpgraded = 30102;
  static constexpr float kNoticeHeight = 0.7F;

  static void DescribeFields(auto& f) {
    f.Field("LvText", &Item_Lobby_HQ_Shield_Upgrade::LvText);
    f.Field("HpText", &Item_Lobby_HQ_Shield_Upgrade::HpText);
    f.Field("DefText", &Item_Lobby_HQ_Shield_Upgrade::DefText);
    f.Field("UpgradeBtn", &Item_Lobby_HQ_Shield_Upgrade::UpgradeBtn);
    f.Field("Price", &Item_Lobby_HQ_Shield_Upgrade::Price);
    f.Field("SkillPercentText", &Item_Lobby_HQ_Shield_Upgrade::SkillPercentText);
    f.Field("Scroll", &Item_Lobby_HQ_Shield_Upgrade::Scroll);
    f.Field("Prefab", &Item_Lobby_HQ_Shield_Upgrade::Prefab);
    f.Method("OnClick_Upgrade", &Item_Lobby_HQ_Shield_Upgrade::OnClick_Upgrade);
    f.Method("OnClick_Item", &Item_Lobby_HQ_Shield_Upgrade::OnClick_Item);
    f.Method("OnClick_Stat", &Item_Lobby_HQ_Shield_Upgrade::OnClick_Stat);
  }

  void SetData(Lobby_HQ_Shield* popup) override;
  void SetHudList() override;
  void SetUI();
  void OnClick_Item();
  /// Where the bunker's hit points and defence come from.
  void OnClick_Stat();
  void OnClick_Upgrade();
  void ActionEndCB(int result);
  void OnClick_SkillUpgrade(const TShieldSkillData& skill);

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  std::vector<const TShieldSkillData*> _list;
  bool _listBound = false;
};

class Lobby_HQ_Shield : public PopupBase {
  BUNKER_COMPONENT(Lobby_HQ_Shield)
public:
  engine::Object* rtfLoadPanel = nullptr;
  std::map<EContentType, Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("rtfLoadPanel", &Lobby_HQ_Shield::rtfLoadPanel);
    f.Field("Tab", &Lobby_HQ_Shield::Tab);
  }

  /// Arguments: [EContentType] (the starting tab; the upgrade when absent).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void Set_MenuContentLockUI();
  void StateChange(EContentType state);
  void SetMenuUI(EContentType state);
  EContentType GetState() const { return State; }
  Item_Lobby_HQ_ShieldBase* GetPage(EContentType content) const;

private:
  std::map<EContentType, Item_Lobby_HQ_ShieldBase*> MenuItems;
  EContentType State = EContentType::None;
};

/// The shield skill's level-up box.
class Msg_Lobby_HQ_ShieldUpgrade : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_HQ_ShieldUpgrade)
public:
  Item_Before_AfterText* LV = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* Bonus = nullptr;
  Item_Content* UpgradeBnt = nullptr;
  Item_Price* Price = nullptr;

  static constexpr int kMsgAtTop = 30101;
  static constexpr int kMsgShort = 30100;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("LV", &Msg_Lobby_HQ_ShieldUpgrade::LV);
    f.Field("Desc", &Msg_Lobby_HQ_ShieldUpgrade::Desc);
    f.Field("Bonus", &Msg_Lobby_HQ_ShieldUpgrade::Bonus);
    f.Field("UpgradeBnt", &Msg_Lobby_HQ_ShieldUpgrade::UpgradeBnt);
    f.Field("Price", &Msg_Lobby_HQ_ShieldUpgrade::Price);
    f.Method("OnClick", &Msg_Lobby_HQ_ShieldUpgrade::OnClick);
  }

  /// Arguments: [const TShieldSkillData*].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void OnClick();
  void ActionEndCB(int result);
  /// The skill bonus after one more level of a skill at `level`: B - L(L+1)/2 + (L+1)(L+2)/2.
  static int NextBonus(int bonus, int level);

private:
  const TShieldSkillData* _skill = nullptr;
  bool _canUpgrade = true;
};
