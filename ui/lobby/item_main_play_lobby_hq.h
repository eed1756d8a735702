#pragma once
// The lobby's headquarters page: one row per facility, the shield upgrade first and the drone
// crafting second, each drawn by its row look.
#include <string>
#include <vector>

#include "ui/lobby/item_main_play_lobby.h"
#include "ui/scroll_view_item_controller.h"

class Item_MAIN_Play_Lobby_HQ : public Item_MAIN_Play_Lobby {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby_HQ)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Prefab = "Item/HQ/Item_Lobby_HQ_List_Var";  ///< one list position (an Item_Lobby_HQ_List_Var)

  static void DescribeFields(auto& f) {
    Item_MAIN_Play_Lobby::DescribeFields(f);
    f.Field("Scroll", &Item_MAIN_Play_Lobby_HQ::Scroll);
    f.Field("Prefab", &Item_MAIN_Play_Lobby_HQ::Prefab);
  }

  void SetHudList() override;
  void SetUI() override;
  const std::vector<EContentType>& GetContents() const { return _hqContents; }

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  std::vector<EContentType> _hqContents{EContentType::HQ_Shield_Upgrade, EContentType::HQ_Dron_Craft};
  bool _listBound = false;
};
