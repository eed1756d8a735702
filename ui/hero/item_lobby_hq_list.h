#pragma once
// The rows of the lobby's headquarters page: a holder per list position that makes one row look
// per facility on first use and keeps it (its row component cached), the row base with its lock
// (a facility marked coming soon stays locked and is never redrawn), the shield row (level, hit
// points, defence, the way into the shield popup) and the drone row.
#include <map>

#include "core/managers/obj_mng.h"
#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"

class Item_Lobby_HQ_List_Base : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_HQ_List_Base)
public:
  engine::Object* Lock = nullptr;
  engine::ui::Text* LockText = nullptr;

  static constexpr int kMsgComingSoon = 2;

  static void DescribeFields(auto& f) {
    f.Field("Lock", &Item_Lobby_HQ_List_Base::Lock);
    f.Field("LockText", &Item_Lobby_HQ_List_Base::LockText);
    f.Method("OnClick_Lock", &Item_Lobby_HQ_List_Base::OnClick_Lock);
  }

  /// Locks a coming-soon facility (no redraw); any other is unlocked and redrawn.
  virtual void SetData(EContentType content);
  virtual void SetUI() {}
  void SetLock(bool active);
  /// Shows why the facility is locked.
  void OnClick_Lock();
  EContentType GetContent() const { return _content; }
  /// Whether the facility's first activation condition marks it as coming soon.
  bool IsComingSoon() const;

protected:
  EContentType _content = EContentType::None;
};

class Item_Lobby_HQ_List_Dron : public Item_Lobby_HQ_List_Base {
  BUNKER_COMPONENT(Item_Lobby_HQ_List_Dron)
public:
  static void DescribeFields(auto& f) { Item_Lobby_HQ_List_Base::DescribeFields(f); }
};

class Item_Lobby_HQ_List_Shield : public Item_Lobby_HQ_List_Base {
  BUNKER_COMPONENT(Item_Lobby_HQ_List_Shield)
public:
  engine::ui::Text* LevelText = nullptr;
  engine::ui::Text* HpText = nullptr;
  engine::ui::Text* DefenseText = nullptr;
  Item_Content* EnterBtn = nullptr;

  static void DescribeFields(auto& f) {
    Item_Lobby_HQ_List_Base::DescribeFields(f);
    f.Field("LevelText", &Item_Lobby_HQ_List_Shield::LevelText);
    f.Field("HpText", &Item_Lobby_HQ_List_Shield::HpText);
    f.Field("DefenseText", &Item_Lobby_HQ_List_Shield::DefenseText);
    f.Field("EnterBtn", &Item_Lobby_HQ_List_Shield::EnterBtn);
    f.Method("OnClick_Enter", &Item_Lobby_HQ_List_Shield::OnClick_Enter);
  }

  void SetUI() override;
  /// The shield popup, unless the content is locked (its reason shows); on close, a redraw.
  void OnClick_Enter();
};

/// One list position: a look per facility, each made once.
class Item_Lobby_HQ_List_Var : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_HQ_List_Var)
public:
  static void DescribeFields(auto&) {}

  void SetData(EContentType type);
  /// The row of `type`'s look (cached), or none when that look was never made.
  Item_Lobby_HQ_List_Base* GetCard(EContentType type);
  /// How many looks were made so far.
  int LooksMade() const { return m_Made; }

private:
  std::map<EContentType, engine::Object*> _listDictionary;
  std::map<EContentType, Item_Lobby_HQ_List_Base*> _componentCache;
  EContentType _currentType = EContentType::None;
  int m_Made = 0;
};
