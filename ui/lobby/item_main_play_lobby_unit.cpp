/*
 * Lists the heroes as cards, reveals them one by one and opens popups from presses. SetData reads
 * the hero table, binds the scroll list and starts InitRoutine, which hides the laid-out cards and
 * shows them again in turn. The list draws through Scroll_ItemChange, which joins a table entry
 * with the user's record and wires the card's press to Unit_Select. _initRoutine marks a running
 * reveal, and _generation tells a newer reveal from an older one.
 */
#include "ui/lobby/item_main_play_lobby_unit.h"

#include <any>
#include <cmath>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/scroll_rect.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/hero/item_unit_card.h"
#include "ui/items/item_info.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"
#include "user/util/number_format.h"

// TUnits must be filled before the list is bound, because Scroll_ItemChange indexes it by list
// position. A missing card template is logged and leaves the list unbound, yet the reveal and the
// base steps still run.
void Item_MAIN_Play_Lobby_Unit::SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) {
  const ToolData* td = TDATA();
  TUnits = td != nullptr ? td->Get_TUnitInfos(ESkinType::Unit) : std::vector<const TUnitInfoData*>{};
  if (Scroll != nullptr) {
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    std::shared_ptr<const engine::Template> card = templates != nullptr ? templates->Get(Prefab) : nullptr;
    if (card == nullptr) {
      engine::Log::Error("[Lobby] the hero card \"{}\" is missing: the hero list stays empty", Prefab);
    } else {
      Scroll->ResetItemPanel();
      const engine::Ref<Item_MAIN_Play_Lobby_Unit> self(this);
      Scroll->SetData(static_cast<int>(TUnits.size()), card,
                      [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                        return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                      });
      Scroll->InitPosition(0);
      _listBound = true;
    }
  }
  if (_initRoutine != 0) StopRoutine(_initRoutine);
  _initRoutine = 0;
  // InitRoutine waits a frame before its first step, so it cannot clear _initRoutine before this
  // assignment has stored the new id.
  _initRoutine = StartRoutine(InitRoutine(++_generation));
  Item_MAIN_Play_Lobby::SetData(std::move(startdata), std::move(args));
}

void Item_MAIN_Play_Lobby_Unit::OnDisable() {
  // A hidden page's routines end; scrolling must not stay off with them.
  if (_initRoutine != 0 && Scroll != nullptr)
    if (engine::ui::ScrollRect* rect = Scroll->GetScrollRect()) rect->SetEnabled(true);
  // Clearing the id makes IsRevealing false and keeps the next SetData from stopping a routine
  // that has already ended.
  _initRoutine = 0;
  Item_MAIN_Play_Lobby::OnDisable();
}

void Item_MAIN_Play_Lobby_Unit::SetHudList() {
  Item_TopHud_Controller* hud = TopHud();
  if (hud == nullptr) return;
  hud->Init();
  hud->Active_Huds({ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY});
}

std::string Item_MAIN_Play_Lobby_Unit::FormatCriDmg(double sum) { return NumberFormat::Format(sum, "0%"); }

void Item_MAIN_Play_Lobby_Unit::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  double sum = 0.0;
  // Sums over every record in Units with no level check here; bonuses of 0.10 and 0.05 give 0.15,
  // shown as "15%".
  for (const auto& [idx, unit] : user->Units) sum += static_cast<double>(unit.GetStat_LV_CriDMG_Per(*td));
  if (Stat != nullptr) Stat->SetText(FormatCriDmg(sum));
  bool anySkill = false;
  const std::vector<const TSkinInfoData*>* skins = td->Get_TSkinInfos(ESkinType::Unit);
  // A null skin list becomes an empty one, so the loop is skipped and the button stays hidden.
  // Otherwise one skin with a level above 0 and a non-empty skill is enough to show it.
  for (const TSkinInfoData* skin : skins != nullptr ? *skins : std::vector<const TSkinInfoData*>{}) {
    if (skin != nullptr && user->GetSkinLV(skin->Idx) > 0 && !skin->GetItemOption_SkinSkill(*td).empty()) {
      anySkill = true;
      break;
    }
  }
  ItemLook::Show(SkinSkillBtn, anySkill);
}

engine::Object* Item_MAIN_Play_Lobby_Unit::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* card = view->GetComponent<Item_Unit_Card>();
  if (card == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(TUnits.size())) {
    view->SetActive(false);
    return nullptr;
  }
  UserInfo* user = USER();
  if (user == nullptr) return nullptr;
  // The position picks the table entry, and that entry's Unit picks the user's record; the two are
  // not the same number.
  const UUnit& unit = user->GetUnit(TUnits[static_cast<std::size_t>(offset)]->Unit);
  view->SetActive(true);
  view->SetName("Card" + std::to_string(unit.Idx));
  const engine::Ref<Item_MAIN_Play_Lobby_Unit> self(this);
  card->SetData(unit, [self](const UUnit& u) {
    if (self) self->Unit_Select(u);
  });
  return view;
}

// The tutorial lock is asked first, with 0 for a card press and 1 for the skin-skill button. A
// hero at level 0 opens nothing.
void Item_MAIN_Play_Lobby_Unit::Unit_Select(const UUnit& unit) {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_MAIN_Play_Lobby_Unit, {0, &unit})) return;
  UserInfo* user = USER();
  UIMng* ui = POPUP();
  if (user == nullptr || ui == nullptr || user->GetUnitLV(unit.Idx) <= 0) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Unit> self(this);
  ui->Set_Popup(PopupName::Lobby_Unit,
                [self](int, PopupBase*) {
                  if (!self) return;
                  // The hero may have changed while the popup was open, so both the cards and the
                  // bonus total are drawn again.
                  if (self->Scroll != nullptr) self->Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
                  self->SetUI();
                },
                {std::any(user->GetUnit(unit.Idx))});
}

void Item_MAIN_Play_Lobby_Unit::OnClick_SkinSkill() {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_MAIN_Play_Lobby_Unit, {1})) return;
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Skin_SkinSkill_Unit);
}

engine::Routine Item_MAIN_Play_Lobby_Unit::InitRoutine(int generation) {
  // Wait one frame so the list has laid out and bound its views.
  co_await engine::NextFrame{};
  std::vector<Item_Unit_Card*> cards;
  if (Scroll != nullptr && Scroll->ItemPanel() != nullptr) {
    for (engine::Object* view : Scroll->ItemPanel()->Children()) {
      if (!view->ActiveInHierarchy()) continue;
      if (auto* card = view->GetComponent<Item_Unit_Card>()) {
        // All active cards are hidden in this first pass, before any is shown, so the loop below
        // starts from an empty page. Views that are already inactive are left out and stay hidden.
        view->SetActive(false);
        cards.push_back(card);
      }
    }
  }
  engine::ui::ScrollRect* rect = Scroll != nullptr ? Scroll->GetScrollRect() : nullptr;
  // Scrolling could rebind a view, and Scroll_ItemChange would switch it on ahead of its turn.
  // With no cards to reveal, scrolling is left as it is.
  if (!cards.empty() && rect != nullptr) rect->SetEnabled(false);
  for (Item_Unit_Card* card : cards) {
    card->GetObject()->SetActive(true);
    card->EnableAnim();
    co_await engine::WaitSeconds{RevealStep};
  }
  // The generation check keeps an outdated run from turning scrolling on, or clearing the id,
  // while a newer reveal is in progress.
  if (rect != nullptr && generation == _generation) rect->SetEnabled(true);
  if (generation == _generation) _initRoutine = 0;
}
