#pragma once
// The premium packages page: one tab per membership pack (gold, silver), one pack shown at a
// time, each pack loaded from its template the first time it is chosen and kept while the page
// lives.
#include <map>

#include "engine/core/ref.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"

class Item_Pack_PremiumPackBase;

class Lobby_Battle_Premium : public PopupBase {
  BUNKER_COMPONENT(Lobby_Battle_Premium)
public:
  /// Where a pack's template path starts; the content's name follows.
  static constexpr const char* kPackTemplate = "Item/Lobby_Battle/Item_Pack_";

  // Layout (`sUI`).
  engine::Object* rtfLoadPanel = nullptr;
  std::map<EContentType, Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("rtfLoadPanel", &Lobby_Battle_Premium::rtfLoadPanel);
    f.Field("Tab", &Lobby_Battle_Premium::Tab);
  }

  /// [0] the pack to show (EContentType; the gold pack when absent).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// Shows another pack; nothing when it is locked (the lock notice shows) or already shown.
  void StateChange(EContentType content);
  /// Moves the tab highlight and the state only.
  void SetMenuUI(EContentType content);

  EContentType GetState() const { return State; }
  /// The loaded pack of a content (none before it was first shown, or when its template is missing).
  Item_Pack_PremiumPackBase* GetPack(EContentType content) const;
  /// How many times a pack template was loaded.
  int GetLoadCount() const { return m_LoadCount; }

private:
  void Set_MenuContentLockUI();
  void SetMenuUI_On(EContentType content);
  void SetMenuUI_Off(EContentType content);

  std::map<EContentType, engine::Ref<Item_Pack_PremiumPackBase>> MenuItems;
  EContentType State = EContentType::None;
  int m_LoadCount = 0;
};
