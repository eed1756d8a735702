#pragma once
// The season pass page: one tab per running pass that the layout has a tab for, each tab a button
// and a pass panel; the page picks the panel shown and keeps the tabs' red marks.
#include <map>
#include <string>
#include <vector>

#include "ui/events/item_season_pass.h"
#include "ui/popup_base.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_top_hud.h"

class Event_SeasonPass;

class Lobby_Battle_SeasonPass : public PopupBase {
  BUNKER_COMPONENT(Lobby_Battle_SeasonPass)
public:
  /// The tabs of the layout, in order (`Tab`): the pass key each serves, its panel, its button
  /// and its selection mark.
  std::vector<std::string> TabUIKey;
  std::vector<Item_SeasonPass_Group_Base*> TabGroup;
  std::vector<Item_Content*> TabBtn;
  std::vector<engine::Object*> TabSelect;
  std::vector<Item_TopHud_EventItem*> EventItemHud;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TabUIKey", &Lobby_Battle_SeasonPass::TabUIKey);
    f.Field("TabGroup", &Lobby_Battle_SeasonPass::TabGroup);
    f.Field("TabBtn", &Lobby_Battle_SeasonPass::TabBtn);
    f.Field("TabSelect", &Lobby_Battle_SeasonPass::TabSelect);
    f.Field("EventItemHud", &Lobby_Battle_SeasonPass::EventItemHud);
  }

  /// [0] not read; [1] the key to select (std::string); [2] not used here.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void SetSelectUI(const std::string& key);
  void SetTabAlram();
  bool IsAlram(const std::string& key) const;

  const std::string& GetCurUIKey() const { return CurUIKey; }
  /// The keys with a tab in use, in layout order.
  std::vector<std::string> GetTabKeys() const;
  Item_SeasonPass_Group_Base* GetGroup(const std::string& key) const;

private:
  void ActiveTabUI(const std::string& key, bool on);
  std::vector<Event_SeasonPass*> EventList;
  std::map<std::string, Event_SeasonPass*> DIC_EventList_Key;
  /// Tab positions in use, by key.
  std::map<std::string, std::size_t> DIC_TabUI;
  std::string CurUIKey;
};
