/*
 * Fills a scroll list with one row per entry of _hqContents and chooses the counters shown in the
 * top HUD. SetUI binds the list and gives it a callback into Scroll_ItemChange, which fills the
 * view for a list position. The entry at that position decides which row look gets the data.
 */
#include "ui/lobby/item_main_play_lobby_hq.h"

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_lobby_hq_list.h"
#include "ui/lobby/item_top_hud.h"

void Item_MAIN_Play_Lobby_HQ::SetHudList() {
  Item_TopHud_Controller* hud = TopHud();
  if (hud == nullptr) return;
  hud->Init();
  hud->Active_Bg(false);
  hud->Active_Huds({ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY});
}

void Item_MAIN_Play_Lobby_HQ::SetUI() {
  if (Scroll == nullptr) return;
  const engine::Ref<Item_MAIN_Play_Lobby_HQ> self(this);
  if (!BindHeroList(*Scroll, Prefab, static_cast<int>(_hqContents.size()),
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                      return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                    },
                    _listBound))
    return;
  // Reached only when BindHeroList returned true; otherwise this method leaves the scroll position
  // alone.
  Scroll->InitPosition(0);
}

engine::Object* Item_MAIN_Play_Lobby_HQ::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* holder = view->GetComponent<Item_Lobby_HQ_List_Var>();
  if (holder == nullptr) return nullptr;
  // With two entries, offsets 0 and 1 are drawn, while -1 or 2 hides the view and returns null,
  // which keeps the index below in range.
  if (offset < 0 || offset >= static_cast<int>(_hqContents.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  const EContentType content = _hqContents[static_cast<std::size_t>(offset)];
  view->SetName("Row" + std::to_string(offset));
  holder->SetData(content);
  if (Item_Lobby_HQ_List_Base* row = holder->GetCard(content)) row->SetData(content);
  return view;
}
