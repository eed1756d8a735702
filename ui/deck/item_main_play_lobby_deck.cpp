/*
 * Draws the lobby's deck page with the worn deck and its power, lists the owned items of the open
 * tab, and opens the popups that change them. Popup callbacks come back to the page, which redraws
 * its slots through SetDeck and its list through ItemScrollSetData. TabItems holds the filtered
 * and sorted items, and m_ViewIndex maps scroll views to positions in it, so selection and the
 * equip flight find a view by position. Equipping runs through ItemEquipAnim, which holds the
 * scroll still while an icon flies, and ends in OnCompleteEquipAnim. Callbacks keep the page in an
 * engine::Ref and test it first, because the page may be gone when they run.
 */
#include "ui/deck/item_main_play_lobby_deck.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/data/templates.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_lobby_deck_filter.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/tutorial/tuto_check.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_bunker.h"
#include "user/records/u_deck_views.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

constexpr int kMsgPresetBuy = 21;
constexpr int kMsgNoMix = 26;
constexpr int kMsgBought = 51;
// The fade, the move and the scaling of the flying icon share this name, and IsEquipAnimating asks
// for it. The views closing the gap in the list use the other name, so they don't count as a
// flight.
constexpr const char* kFlightTween = "DeckEquipFlight";
constexpr const char* kGapTween = "DeckEquipGap";

/// The look of a worn skin of one kind: its costume's picture, else the plain one.
std::string SkinImg(const ToolData* td, int32_t skin, const char* part) {
  // A costume "07" with the part "Cannon" gives "Object/Bunker/07_Cannon". No skin, no table, an
  // unknown skin or an empty costume all fall through to "Object/Bunker/00_Cannon".
  if (skin > 0 && td != nullptr)
    if (const TSkinInfoData* s = td->Get_TSkinInfo(skin); s != nullptr && !s->Costume.empty())
      return "Object/Bunker/" + s->Costume + "_" + part;
  return std::string("Object/Bunker/00_") + part;
}

// Adds the group on first use, so a freshly loaded icon needs no CanvasGroup in its template. The
// reference belongs to the icon and must not outlive it; the fade tween therefore keeps a Ref
// instead.
engine::ui::CanvasGroup& GroupOf(engine::Object& icon) {
  auto* group = icon.GetComponent<engine::ui::CanvasGroup>();
  return group != nullptr ? *group : *icon.AddComponent<engine::ui::CanvasGroup>();
}

}  // namespace

// --- the page ----------------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Deck::SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) {
  if (MapBG != nullptr) MapBG->SetSprite(GameValue::GetLobbyMap(Item_MAIN_Play_Lobby_Battle::GetMapNo()));
  SelectTab = EContentType::MyItem_Chip;
  // The power is noted before anything is drawn, so that SetDeck finds no difference and opening
  // the page shows no power change notice.
  if (UserInfo* user = USER()) ShowPower = UDeckPower::GetDeckPower(user->GetDeckInfo(-1), *user);
  // -1 in a filter set lets everything through, see IsTabItem, so filters chosen earlier don't
  // carry over into a new opening.
  _equipFillter = {-1};
  _unitFillter = {-1};
  // Hides icons that a flight cut short by closing the page may have left showing.
  EquipAnimInit();
  for (const auto& [content, btn] : ContentBtn) {
    if (btn == nullptr) continue;
    btn->SetLock(IsLock(content, false));
    btn->SetAlram(content);
  }
  Item_MAIN_Play_Lobby::SetData(startdata, std::move(args));
  if (startdata == nullptr) return;
  // A caller can ask for the page to open straight on one of its screens. This goes through the
  // same handlers as a press, so the tutorial and content locks still apply, and it comes last so
  // that the popup opens over a page already set up.
  switch (startdata->Content) {
    case EContentType::Equip_Upgrade: OnClick_Upgrade(); break;
    case EContentType::Training_Upgrade: OnClick_Traning(); break;
    case EContentType::Equip_Dismantle: OnClick_Dismantle(); break;
    default: break;
  }
}

void Item_MAIN_Play_Lobby_Deck::SetHudList() {
  Item_TopHud_Controller* hud = TopHud();
  if (hud == nullptr) return;
  hud->Init();
  hud->Active_Huds({ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY});
}

void Item_MAIN_Play_Lobby_Deck::SetUI() {
  SetBunkerImg();
  SetDeck(true);
  UserInfo* user = USER();
  if (PresetScroll == nullptr || user == nullptr) return;
  // One closed preset is listed after the open ones, as the next to buy. With 3 open and a maximum
  // of 5 the list has 4 entries; with all 5 open the minimum keeps it at 5.
  const int count = std::min(UserInfo::GetMaxPresetCnt(), user->GetOpenPresetCnt() + 1);
  // The template and the callback are handed over only while the scroll has no valid data. Later
  // calls change the count alone, and the refresh below redraws the buttons, which also moves the
  // mark of the current preset.
  if (PresetScroll->m_TotalCnt() < 0 || !PresetScroll->IsValid()) {
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    std::shared_ptr<const engine::Template> button = templates != nullptr ? templates->Get(PresetPrefab) : nullptr;
    if (button == nullptr) {
      engine::Log::Error("[Deck] the preset button \"{}\" is missing: no presets show", PresetPrefab);
      return;
    }
    const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
    PresetScroll->SetData(count, button,
                          [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                            return self ? self->Scroll_ItemChange_Preset(view, offset) : nullptr;
                          });
  } else {
    PresetScroll->SetItemCount(count);
  }
  PresetScroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

void Item_MAIN_Play_Lobby_Deck::SetBunkerImg() {
  const UserInfo* user = USER();
  if (user == nullptr) return;
  const ToolData* td = TDATA();
  const auto skin = [&](ESkinType type) {
    // A kind of skin absent from the map counts as 0, which SkinImg turns into the plain picture.
    const auto it = user->Bunker.Skin.find(type);
    return it != user->Bunker.Skin.end() ? it->second : 0;
  };
  if (MapBunker != nullptr) MapBunker->SetSprite(SkinImg(td, skin(ESkinType::Bunker), "Bunker"));
  if (MapCannon != nullptr) MapCannon->SetSprite(SkinImg(td, skin(ESkinType::Cannon), "Cannon"));
}

// Redraws the power and the equipment slots. With updateTab the item list is rebuilt too, which
// resets its scroll position and selection; callers that want to keep the place in the list pass
// false and call ItemScrollSetData themselves.
void Item_MAIN_Play_Lobby_Deck::SetDeck(bool updateTab) {
  UserInfo* user = USER();
  if (user == nullptr) return;
  UDeck& deck = user->GetDeckInfo(-1);
  const int64_t power = UDeckPower::GetDeckPower(deck, *user);
  // ShowPower is the last power shown. The notice gets the old and the new value, so it must be
  // built before ShowPower is overwritten.
  if (power != ShowPower) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice_Value_Change, {}, {std::any(ShowPower), std::any(power)});
    ShowPower = power;
  }
  if (TotalPower != nullptr) TotalPower->SetText(std::to_string(ShowPower));
  for (int p = static_cast<int>(EEquipType::Shield); p <= static_cast<int>(EEquipType::Booster); ++p) {
    const auto pos = static_cast<EEquipType>(p);
    const auto it = Equip.find(pos);
    if (it != Equip.end() && it->second != nullptr) it->second->SetData(deck, user->GetEquip(pos));
  }
  if (updateTab) SetItemList(SelectTab, &deck);
}

void Item_MAIN_Play_Lobby_Deck::SetUpgradeUIClose() {
  // Takes over the new power before SetUI, so that SetDeck sees no change and shows no notice
  // after the upgrade or training popup closes.
  if (UserInfo* user = USER()) ShowPower = UDeckPower::GetDeckPower(user->GetDeckInfo(-1), *user);
  SetUI();
  // Puts the page's own three counters back on the top bar, which the closed popup may have
  // changed.
  SetHudList();
}

// --- buttons -----------------------------------------------------------------------------------

bool Item_MAIN_Play_Lobby_Deck::TutoLock(std::vector<std::any> args) const {
  // Without a tutorial object no touch is swallowed. The arguments name the control first and then
  // its option, so each new control needs a number that the tutorial's check knows.
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_MAIN_Play_Lobby_Deck, args);
}

bool Item_MAIN_Play_Lobby_Deck::IsLock(EContentType content, bool viewMsg) const {
  // viewMsg is true for a press, which asks for the lock to be explained, and false when a button
  // is merely drawn. Without a MainMng nothing counts as locked.
  MainMng* main = MAIN();
  return main != nullptr && main->Notices().IsLockContent(content, viewMsg);
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Equip(EContentType content) {
  // The tutorial is asked first, and || stops there, so a touch it swallows shows no lock message
  // either. The other press handlers keep this order.
  if (TutoLock({0, static_cast<int>(content)}) || IsLock(content, true)) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // Declared as std::function because std::any stores the exact type it is given: a bare lambda
  // would be stored as its own closure type, and the popup could not take it out as a
  // std::function<void()>.
  std::function<void()> changed = [self] {
    if (!self) return;
    self->SetDeck(false);
    self->ItemScrollSetData();
    if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::MyItem_Mix);
  };
  // The slot contents are numbered in step with the equipment types, 2999 apart: content 3000
  // gives type 1 and 3001 gives type 2. Renumbering either enum breaks this.
  const auto type = static_cast<EEquipType>(static_cast<int>(content) - 2999);
  ui->Set_Popup(
      PopupName::Lobby_Deck_EquipDetail,
      [self](int result, PopupBase*) {
        if (!self) return;
        self->SetDeck(false);
        // A result other than 0 is itself the content to go on to, and is handed to the upgrade
        // screen as its tab.
        if (result != 0) self->OpenUpgrade(static_cast<EContentType>(result));
      },
      {std::any(type), std::any(changed)});
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Preset(int index) {
  if (TutoLock({1, index})) return;
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // An open preset is switched to, and a closed one leads to the purchase question below. Pressing
  // the preset already in use does nothing, so no needless request is made.
  if (user->IsOpenPreset(index)) {
    if (index == user->DeckIdx) return;
    user->SelectDeck(index, [self](int) {
      if (self) self->SetUI();
    });
    return;
  }
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  // The bounds are checked before the array is read; an index outside them becomes shop index 0.
  const int32_t shopIdx = index >= 0 && index < UserInfo::GetMaxPresetCnt() ? user->PresetOpenShopIdx[static_cast<std::size_t>(index)] : 0;
  const TShopInfoData* row = td != nullptr ? td->GetShopInfo(shopIdx) : nullptr;
  if (ui == nullptr || row == nullptr) return;
  // Presets count from 0 in code and from 1 on screen, so index 2 is offered as preset 3, the
  // number on its button.
  const std::string msg =
      td->GetString(ToolData::StringTable::MsgBox, kMsgPresetBuy, {std::to_string(index + 1), std::to_string(row->m_Price.Cnt)});
  // The callbacks capture the shop index by value and fetch the user again, as the answer comes
  // long after this method has returned. Only result 1 buys.
  ui->Set_MsgBox(PopupName::Msg_YN, msg, [self, shopIdx](int result, PopupBase*) {
    UserInfo* u = USER();
    if (result != 1 || u == nullptr) return;
    u->BuyItem(shopIdx, [self](int code) {
      if (code == 0)
        if (UIMng* box = POPUP()) box->Set_MsgBox(PopupName::Msg_Notice, kMsgBought);
      // The page is redrawn whatever the purchase returned, while the notice needs code 0.
      if (self) self->SetUI();
    });
  });
}

void Item_MAIN_Play_Lobby_Deck::OpenUpgrade(EContentType tab) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  PopupArgs args;
  // None is not passed on as a tab: the argument list stays empty, and the upgrade screen opens
  // without one being named.
  if (tab != EContentType::None) args.emplace_back(tab);
  ui->Set_Popup(
      PopupName::Lobby_Deck_Upgrade,
      [self](int, PopupBase*) {
        if (self) self->SetUpgradeUIClose();
      },
      std::move(args));
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Upgrade() {
  if (TutoLock({3}) || IsLock(EContentType::Equip_Upgrade, true)) return;
  OpenUpgrade(EContentType::None);
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Dismantle() {
  // The dismantle screen is a tab of the upgrade screen, and shares its lock.
  if (TutoLock({8}) || IsLock(EContentType::Equip_Upgrade, true)) return;
  OpenUpgrade(EContentType::Equip_Dismantle);
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Traning() {
  if (TutoLock({4}) || IsLock(EContentType::Training_Upgrade, true)) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  ui->Set_Popup(PopupName::Lobby_Deck_Training, [self](int, PopupBase*) {
    if (self) self->SetUpgradeUIClose();
  });
}

void Item_MAIN_Play_Lobby_Deck::OnClick_EquipChipInfos() {
  if (TutoLock({5})) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Deck_ChipStat);
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Sort() {
  if (TutoLock({6}) || IsLock(EContentType::MyItem_Sort, true)) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // The box works on copies; its choice is taken only when it closes with yes.
  ui->Set_MsgBox(
      PopupName::Msg_Lobby_Deck_Filter,
      [self](int result, PopupBase* popup) {
        // A null popup or one of another type gives a null box here, and the filters stay as they
        // were.
        const auto* box = dynamic_cast<const Msg_Lobby_Deck_Filter*>(popup);
        if (self && result == 1 && box != nullptr) self->SetFilters(box->equipFillter, box->unitFillter);
      },
      {std::any(_equipFillter), std::any(_unitFillter)});
}

void Item_MAIN_Play_Lobby_Deck::SetFilters(std::set<int> equipFilter, std::set<int> unitFilter) {
  // An empty choice is stored as {-1}, that is, no filter. Stored as an empty set it would match
  // nothing, and IsTabItem would drop all equipment and chips from the list.
  _equipFillter = equipFilter.empty() ? std::set<int>{-1} : std::move(equipFilter);
  _unitFillter = unitFilter.empty() ? std::set<int>{-1} : std::move(unitFilter);
  ItemScrollSetData();
}

void Item_MAIN_Play_Lobby_Deck::OnClick_Mix() {
  if (TutoLock({7}) || IsLock(EContentType::MyItem_Mix, true)) return;
  UserInfo* user = USER();
  UIMng* ui = POPUP();
  if (user == nullptr || ui == nullptr) return;
  std::map<int32_t, int64_t> mix;
  // Each slot that passes the remake check adds its items to the same map, so the popup receives
  // one collection for all six slots. If nothing was added, the notice below replaces the popup.
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    if (UserInfo::IsAllRemakeSlot(pos)) user->Get_Dic_EquipOption_Item(pos, 5, mix);
  }
  if (mix.empty()) {
    ui->Set_MsgBox(PopupName::Msg_Notice, kMsgNoMix);
    return;
  }
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // Run by the mix popup with a chip to show. The new mark is cleared on the user's own record,
  // looked up by index and sequence, and not on the reference passed in. As with the equip popup,
  // the std::function type matters for std::any.
  std::function<void(const UItem&)> chipCB = [self](const UItem& chip) {
    if (UserInfo* u = USER())
      if (const UItem* held = u->FindItem(chip.Idx, chip.Seq)) const_cast<UItem*>(held)->IsNew = false;
    if (self) self->ShowChipEquip(chip, false);
  };
  ui->Set_Popup(
      PopupName::Lobby_Deck_Mix,
      [self](int result, PopupBase*) {
        // Only a positive result needs the list rebuilt; closing with 0 or less leaves the page as
        // it is.
        if (!self || result <= 0) return;
        self->ItemScrollSetData();
        if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::MyItem_Mix);
      },
      {std::any(mix), std::any(chipCB)});
}

// --- the inventory -----------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Deck::OnClick_ItemListChange(EContentType content) {
  if (TutoLock({0, static_cast<int>(content)}) || IsLock(content, true)) return;
  SetItemList(content, nullptr);
}

// Opens a tab. A null deck means the current one. SelectTab is set before SetMyItemList runs,
// since the buttons, the filter, the sorting and the choice of template all read it.
void Item_MAIN_Play_Lobby_Deck::SetItemList(EContentType content, UDeck* deck) {
  UserInfo* user = USER();
  if (user == nullptr) return;
  UDeck& shown = deck != nullptr ? *deck : user->GetDeckInfo(-1);
  SelectTab = content;
  for (const auto& [tab, btn] : Tab) {
    if (btn == nullptr) continue;
    btn->SetBtnInteractable(true);
    // The open tab is the one drawn as not disabled; the buttons still take presses either way, as
    // set just above.
    btn->SetDisable(tab != content);
    btn->SetLock(IsLock(tab, false));
    btn->SetAlram(tab);
  }
  SetMyItemList(shown);
}

void Item_MAIN_Play_Lobby_Deck::SetMyItemList(UDeck& deck) {
  (void)deck;
  // The Etc tab has none of these extra buttons. The other tabs show them, apart from dismantle on
  // the chip tab and mix on the equipment tab, which are hidden after this loop because the loop
  // switches them on.
  for (const auto& [content, btn] : Etc) {
    if (btn == nullptr) continue;
    const bool shown = SelectTab != EContentType::MyItem_Etc;
    btn->GetObject()->SetActive(shown);
    if (!shown) continue;
    btn->SetBtnInteractable(true);
    btn->SetDisable(false);
    btn->SetLock(IsLock(content, false));
    btn->SetAlram(content);
  }
  if (SelectTab == EContentType::MyItem_Chip)
    if (const auto it = Etc.find(EContentType::Equip_Dismantle); it != Etc.end() && it->second != nullptr)
      it->second->GetObject()->SetActive(false);
  if (SelectTab == EContentType::MyItem_Equip)
    if (const auto it = Etc.find(EContentType::MyItem_Mix); it != Etc.end() && it->second != nullptr)
      it->second->GetObject()->SetActive(false);
  // The mark is taken off while its view still shows the chip, before the panel is reset and the
  // views are given out anew.
  ClearSelect();
  if (Scroll != nullptr) {
    Scroll->ResetItemPanel();
    // The old positions must go together with the old views: they point into the previous tab's
    // list, and ViewOf would otherwise find a view that no longer shows the item.
    m_ViewIndex.clear();
    // A flight may have switched the scroll off. OnCompleteEquipAnim switches it back on only if
    // the tab is still the one it started on, so a tab change has to do it here.
    if (engine::ui::ScrollRect* rect = Scroll->GetScrollRect()) rect->SetEnabled(true);
  }
  ItemScrollSetData();
  // Comes after the list has its new data, so that it opens at its first item.
  if (Scroll != nullptr) Scroll->InitPosition(0);
  TutoCheck* tuto = TUTO();
  // Opening the equipment tab is what this tutorial step waits for, so it moves on once the list
  // is ready.
  if (SelectTab == EContentType::MyItem_Equip && tuto != nullptr && tuto->IsTuto(TutoKind::EquipItem, 2)) tuto->Next();
}

EContentType Item_MAIN_Play_Lobby_Deck::InventoryTab(const TItemInfoData& record) {
  // A record that names an inventory tab directly is believed. One that names another place, say
  // an equipment piece leading to its slot, is sorted by type below and lands in MyItem_Equip.
  // Types not listed give None, which keeps them out of the three inventory tabs.
  switch (record.ShowContent) {
    case EContentType::MyItem_Chip:
    case EContentType::MyItem_Equip:
    case EContentType::MyItem_Etc: return record.ShowContent;
    default: break;
  }
  // Our item table names the place an item leads to (an equipment piece its slot, a material
  // its upgrade screen); the inventory keeps such items by kind.
  switch (record.Type) {
    case EItemType::Chip: return EContentType::MyItem_Chip;
    case EItemType::Equip: return EContentType::MyItem_Equip;
    case EItemType::Etc:
    case EItemType::UnitUP:
    case EItemType::SkinUP:
    case EItemType::EquipUP:
    case EItemType::ShieldUP: return EContentType::MyItem_Etc;
    default: return EContentType::None;
  }
}

bool Item_MAIN_Play_Lobby_Deck::IsTabItem(const UItem& item, const UDeck& deck) const {
  const ToolData* td = TDATA();
  return td != nullptr && IsTabItem(*td, item, deck, SelectTab, _equipFillter, _unitFillter);
}

// Takes all it depends on as arguments, so the answer doesn't rest on the page's state; the member
// version above fills in the open tab and the page's filters.
bool Item_MAIN_Play_Lobby_Deck::IsTabItem(const ToolData& td, const UItem& item, const UDeck& deck, EContentType tab,
                                          const std::set<int>& equipFilter, const std::set<int>& unitFilter) {
  // An item with no count left for this deck is not listed.
  if (GameValue::GetCnt(deck, item) <= 0) return false;
  const TItemInfoData* record = td.Get_TItemInfo(item.Idx);
  if (record == nullptr || InventoryTab(*record) != tab) return false;
  // Value[0] is the equipment slot, for a piece as well as for the chips that fit it.
  const bool anyEquip = equipFilter.contains(-1) || equipFilter.contains(record->Value[0]);
  if (record->Type == EItemType::Equip) return anyEquip;
  // Other kinds of items ignore both filters, so the Etc tab is the same under any filter.
  if (record->Type != EItemType::Chip) return true;
  if (!anyEquip) return false;
  if (unitFilter.contains(-1)) return true;
  const std::vector<OptionInfo>& options = td.GetItemOptions(record->Value[1]);
  // One matching option is enough. With units {2, 5} chosen, a chip with options for units 1 and 5
  // is listed and one for 1 and 3 is not. A chip without options passes only when the filter holds
  // -1.
  return std::any_of(options.begin(), options.end(), [&](const OptionInfo& o) { return unitFilter.contains(o.Unit); });
}

void Item_MAIN_Play_Lobby_Deck::ItemScrollSetData() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const UDeck& deck = user->GetDeckInfo(-1);
  // The list holds plain pointers to items owned by the user's inventory. It has to be rebuilt
  // after items are added or removed, before anything reads it again.
  TabItems.clear();
  for (const std::unique_ptr<UItem>& item : user->GetMyItems())
    if (item != nullptr && IsTabItem(*item, deck)) TabItems.push_back(item.get());
  // Sorting comes before the scroll gets its data, because an offset in the callback is a position
  // in the sorted list.
  GameValue::ItemSort(*td, TabItems, static_cast<int>(SelectTab));
  if (Scroll == nullptr) return;
  const auto prefab = Prefab.find(SelectTab);
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> view =
      prefab != Prefab.end() && templates != nullptr ? templates->Get(prefab->second) : nullptr;
  if (view == nullptr) {
    engine::Log::Error("[Deck] the list item of tab {} is missing: the list stays empty", static_cast<int>(SelectTab));
    return;
  }
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // The scroll only learns the count; it asks for the content of a view through the callback,
  // which looks the item up in TabItems at that moment.
  Scroll->SetData(static_cast<int>(TabItems.size()), view,
                  [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* v, int offset) -> engine::Object* {
                    return self ? self->Scroll_ItemChange(v, offset) : nullptr;
                  });
}

// Redraws the views from TabItems as it stands. When items have come or gone, or the filters
// changed, ItemScrollSetData is needed instead.
void Item_MAIN_Play_Lobby_Deck::ScrollRefresh() {
  if (Scroll != nullptr) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

engine::Object* Item_MAIN_Play_Lobby_Deck::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  // A view outside the list is hidden and forgotten, so no later search by position can return it.
  if (offset < 0 || offset >= static_cast<int>(TabItems.size())) {
    m_ViewIndex.erase(view);
    view->SetActive(false);
    return nullptr;
  }
  UserInfo* user = USER();
  if (user == nullptr) return nullptr;
  const UItem& item = *TabItems[static_cast<std::size_t>(offset)];
  const UDeck& deck = user->GetDeckInfo(-1);
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // The press handler keeps the index and sequence, not the item: the list can be rebuilt before
  // the press, and the item may be gone by then. It is looked up afresh, and if it isn't found the
  // press does nothing.
  const int32_t idx = item.Idx;
  const int64_t seq = item.Seq;
  const auto select = [self, idx, seq](const TItemInfoData*) {
    UserInfo* u = USER();
    const UItem* held = u != nullptr ? u->FindItem(idx, seq) : nullptr;
    if (self && held != nullptr) self->Item_Select(*held);
  };
  // Views are reused while scrolling, so the position is overwritten each time a view is filled.
  m_ViewIndex[view] = offset;
  view->SetActive(true);
  view->SetName("Item" + std::to_string(offset));
  if (auto* chip = view->GetComponent<Item_Info_Chip>()) {
    // The chip is drawn as selected only if its index is the chosen one and this very view carries
    // the mark. A view reused for another chip therefore loses the look.
    chip->SetData(item, item.Idx == _currentSelectChipIdx && _currentSelectItem.Get() == chip, select);
    if (chip->Cnt != nullptr) chip->Cnt->SetText("x" + std::to_string(GameValue::GetCnt(deck, item)));
  } else if (auto* equip = view->GetComponent<Item_Info_Equip_Inven>()) {
    if (const TItemInfoData* record = ItemLook::Record(item.Idx)) {
      equip->SetUI(*record, GameValue::GetCnt(deck, item), false);
      equip->ActiveLock(item.IsLock);
      equip->SetClickCB(select);
    }
  } else if (auto* other = view->GetComponent<Item_Info_Item>()) {
    other->SetData(item, false, select);
  }
  return view;
}

engine::Object* Item_MAIN_Play_Lobby_Deck::ViewOf(int index) const {
  // Hidden views can still have an entry, such as the one that flew off to a slot, so the view
  // must also be active. Null means that the item is not on screen at present.
  for (const auto& [view, shown] : m_ViewIndex)
    if (shown == index && view->ActiveSelf()) return const_cast<engine::Object*>(view);
  return nullptr;
}

void Item_MAIN_Play_Lobby_Deck::Item_Select(const UItem& item) {
  if (TutoLock({2, static_cast<int>(SelectTab), &item})) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  switch (SelectTab) {
    case EContentType::MyItem_Chip: {
      ClearSelect();
      // Compares addresses, so it finds the item only if the caller passes the object that the
      // list points to, as the lookup in Scroll_ItemChange does. If it isn't found or not on
      // screen, the popup opens without a marked view.
      const auto it = std::find(TabItems.begin(), TabItems.end(), &item);
      if (it != TabItems.end())
        if (engine::Object* view = ViewOf(static_cast<int>(it - TabItems.begin())))
          if (auto* chip = view->GetComponent<Item_Info_Chip>()) {
            chip->SetSelect(true);
            _currentSelectItem = engine::Ref<Item_Info_Chip>(chip);
          }
      ShowChipEquip(item, true);
      break;
    }
    case EContentType::MyItem_Equip: {
      const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
      // Index and sequence are copied because the reference may no longer be valid when the popup
      // closes; the piece is looked up again before the flight.
      const int32_t idx = item.Idx;
      const int64_t seq = item.Seq;
      ui->Set_Popup(
          PopupName::Lobby_Deck_GearEquip,
          [self, idx, seq](int result, PopupBase*) {
            if (!self) return;
            UserInfo* u = USER();
            const UItem* worn = u != nullptr ? u->FindItem(idx, seq) : nullptr;
            // Result 1 means the piece was put on, and the flight redraws the page when it ends.
            // Otherwise the slots and the list are redrawn at once.
            if (result == 1 && worn != nullptr) {
              self->GearEquip(*worn);
            } else {
              self->SetDeck(false);
              self->ItemScrollSetData();
            }
          },
          {std::any(idx), std::any(seq), std::any(self)});
      break;
    }
    default: ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {std::any(item.Idx)}); break;
  }
}

void Item_MAIN_Play_Lobby_Deck::ClearSelect() {
  // The view may have been destroyed in the meantime; Get then gives null, and only the reference
  // is reset.
  if (Item_Info_Chip* chip = _currentSelectItem.Get()) chip->SetSelect(false);
  _currentSelectItem = {};
}

void Item_MAIN_Play_Lobby_Deck::ShowChipEquip(const UItem& chip, bool fromList) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  // The choice is kept on the page and not in the callback, because SelectChipChange can move it
  // while the popup is open. On closing, the chip chosen last is the one that flies.
  _currentSelectChipIdx = chip.Idx;
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  ui->Set_Popup(
      PopupName::Lobby_Deck_ChipEquip,
      [self, fromList](int result, PopupBase*) {
        if (!self) return;
        self->SetDeck(false);
        UserInfo* u = USER();
        const UItem* shown = u != nullptr ? u->FindItem(self->_currentSelectChipIdx) : nullptr;
        // A result of 0 or more is the socket the chip went into, and ChipEquip uses it to find
        // the target; a negative one means no flight. fromList decides whether the icon starts at
        // the chip's place in the list.
        if (result >= 0 && shown != nullptr) self->ChipEquip(*shown, result, fromList);
        self->ClearSelect();
      },
      {std::any(chip.Idx), std::any(engine::Ref<Item_MAIN_Play_Lobby_Deck>(this))});
}

void Item_MAIN_Play_Lobby_Deck::SelectChipChange(const UItem& chip) {
  // On another tab there is no chip to mark, and the choice stays as it was.
  if (SelectTab != EContentType::MyItem_Chip) return;
  _currentSelectChipIdx = chip.Idx;
  ClearSelect();
  for (const auto& [view, index] : m_ViewIndex) {
    // TabItems may have become shorter since the view was filled, so the position is checked
    // before it is used. The first visible view with the chip's index is marked, whatever its
    // sequence.
    if (index < 0 || index >= static_cast<int>(TabItems.size()) || !view->ActiveSelf()) continue;
    if (TabItems[static_cast<std::size_t>(index)]->Idx != chip.Idx) continue;
    if (auto* look = view->GetComponent<Item_Info_Chip>()) {
      look->SetSelect(true);
      _currentSelectItem = engine::Ref<Item_Info_Chip>(look);
    }
    return;
  }
}

// --- the equip flight --------------------------------------------------------------------------

engine::Object* Item_MAIN_Play_Lobby_Deck::MakeAnimIcon(EContentType tab) {
  // One icon is kept for equipment and one for chips, and both are reused from flight to flight.
  // They are loaded on first need and start hidden; if the template can't be loaded the result is
  // null, and ItemEquipAnim goes on without a flight.
  engine::Ref<engine::Object>& kept = tab == EContentType::MyItem_Equip ? _equipAnimIcon : _chipAnimIcon;
  if (kept) return kept.Get();
  const auto prefab = Prefab.find(tab);
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  if (prefab == Prefab.end() || templates == nullptr) return nullptr;
  engine::Object* icon = templates->Load(prefab->second, AnimLayer != nullptr ? AnimLayer : GetObject());
  if (icon == nullptr) return nullptr;
  icon->SetName(tab == EContentType::MyItem_Equip ? "EquipAnimIcon" : "ChipAnimIcon");
  icon->SetActive(false);
  kept = engine::Ref<engine::Object>(icon);
  return icon;
}

void Item_MAIN_Play_Lobby_Deck::ChipEquip(const UItem& chip, int socket, bool fromList) {
  if (SoundMng* snd = SND()) snd->PlayEffSound(SoundMng::ui_equip);
  const TItemInfoData* record = ItemLook::Record(chip.Idx);
  engine::Object* icon = MakeAnimIcon(EContentType::MyItem_Chip);
  if (icon != nullptr)
    if (auto* look = icon->GetComponent<Item_Info_Chip>()) {
      look->SetData(chip, false);
      // The icon is reused and the last flight left it faded, so it is made fully visible again
      // before it starts.
      GroupOf(*icon).alpha = 1.0F;
    }
  Item_Bunker_EquipSlot_Chip* target = nullptr;
  if (record != nullptr)
    if (const auto it = Equip.find(static_cast<EEquipType>(record->Value[0])); it != Equip.end() && it->second != nullptr)
      target = it->second->GetChip(socket);
  // The socket may be gone when the icon lands, so the effect goes through a Ref. With no target
  // found the Ref is empty and no effect plays.
  const engine::Ref<Item_Bunker_EquipSlot_Chip> socketRef(target);
  ItemEquipAnim(chip, target != nullptr ? target->GetObject() : nullptr, icon, fromList, [socketRef] {
    if (socketRef) socketRef->PlayEquipEff();
  });
  if (MainMng* main = MAIN()) {
    main->Notices().Check_Alram(EContentType::MyItem_Chip);
    main->Notices().Check_Alram(EContentType::MyItem_Mix);
  }
}

void Item_MAIN_Play_Lobby_Deck::GearEquip(const UItem& equip) {
  if (SoundMng* snd = SND()) snd->PlayEffSound(SoundMng::ui_equip);
  const TItemInfoData* record = ItemLook::Record(equip.Idx);
  engine::Object* icon = MakeAnimIcon(EContentType::MyItem_Equip);
  if (icon != nullptr && record != nullptr)
    if (auto* look = icon->GetComponent<Item_Info_Equip_Inven>()) {
      look->SetData(*record, false);
      GroupOf(*icon).alpha = 1.0F;
    }
  Item_Bunker_EquipSlot* target = nullptr;
  if (record != nullptr)
    if (const auto it = Equip.find(static_cast<EEquipType>(record->Value[0])); it != Equip.end()) target = it->second;
  // Equipment has no landing effect: the empty callback is tested in OnCompleteEquipAnim before it
  // is called. The start is taken from the list, since a piece is chosen there.
  ItemEquipAnim(equip, target != nullptr ? target->GetObject() : nullptr, icon, true, {});
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::MyItem_Equip);
}

void Item_MAIN_Play_Lobby_Deck::ItemEquipAnim(const UItem& item, engine::Object* target, engine::Object* icon,
                                              bool fromList, std::function<void()> callback) {
  engine::TweenManager& tweens = GetEngine().Tweens();
  _animIcon = engine::Ref<engine::Object>(icon);
  // Remembered so that the end of the flight can tell whether the player has changed tabs
  // meanwhile.
  _startAnimTab = SelectTab;
  engine::ui::ScrollRect* rect = Scroll != nullptr ? Scroll->GetScrollRect() : nullptr;
  // Scrolling during the flight would hand the views to other items while they are sliding, so the
  // scroll is held until the end.
  if (rect != nullptr) rect->SetEnabled(false);
  // With nothing to fly, or nowhere to fly to, the same ending runs at once, so the page is
  // redrawn and the scroll released all the same.
  if (icon == nullptr || target == nullptr) {
    OnCompleteEquipAnim(icon, callback);
    return;
  }
  const auto same = [&item](const UItem* u) { return u->Idx == item.Idx && u->Seq == item.Seq; };
  const auto found = std::find_if(TabItems.begin(), TabItems.end(), same);
  const int index = found != TabItems.end() ? static_cast<int>(found - TabItems.begin()) : -1;
  engine::Object* view = index >= 0 ? ViewOf(index) : nullptr;
  engine::Object* first = nullptr;
  int firstIndex = -1;
  // Finds the topmost visible view. Its scale serves as the measure for an icon that starts from
  // the middle of the page and has no view of its own.
  for (const auto& [v, shown] : m_ViewIndex)
    if (v->ActiveSelf() && (firstIndex < 0 || shown < firstIndex)) {
      first = const_cast<engine::Object*>(v);
      firstIndex = shown;
    }
  // A chip chosen from the list but scrolled out of sight has no view, so it starts from the
  // page's position like one that never came from the list.
  const bool leavesList = fromList && view != nullptr;
  if (leavesList) {
    icon->SetPosition(view->Position());
    icon->SetLocalScale(view->LocalScale() * kEquipAnimListScale);
  } else {
    icon->SetPosition(GetObject()->Position());
    const engine::Vec3 scale = first != nullptr ? first->LocalScale() : engine::Vec3{1, 1, 1};
    icon->SetLocalScale(scale * kEquipAnimPageScale);
  }
  icon->SetActive(true);
  icon->SetAsLastSibling();
  // The icon is reused, so tweens of an earlier flight are stopped before new ones start on it;
  // otherwise two would move it at once.
  tweens.Stop(icon);
  engine::ui::CanvasGroup& group = GroupOf(*icon);
  const engine::Ref<engine::ui::CanvasGroup> groupRef(&group);
  tweens.Value(icon, group.alpha, kEquipAnimEnd, kEquipAnimSeconds)
      .SetEase(engine::Ease::InOutCubic)
      .SetName(kFlightTween)
      .OnUpdate([groupRef](float a) {
        if (groupRef) groupRef->alpha = a;
      });
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  const engine::Ref<engine::Object> iconRef(icon);
  // Of the three tweens on the icon only the move reports the end, so the ending runs once per
  // flight.
  tweens.MoveTo(icon, target->Position(), kEquipAnimSeconds)
      .SetEase(engine::Ease::InOutCubic)
      .SetName(kFlightTween)
      .OnComplete([self, iconRef, callback] {
        if (self) self->OnCompleteEquipAnim(iconRef.Get(), callback);
      });
  tweens.ScaleTo(icon, {kEquipAnimEnd, kEquipAnimEnd, kEquipAnimEnd}, kEquipAnimSeconds)
      .SetEase(engine::Ease::InOutCubic)
      .SetName(kFlightTween);
  if (!leavesList) return;
  // The later views slide one place up, in list order, until the first hidden one; the flown
  // view takes the last place and hides.
  engine::Object* before = view;
  engine::Object* last = view;
  // Each view moves to the place its predecessor held before sliding, so the position is read
  // before the move begins. If item 2 flies and 3 and 4 are visible, 3 goes to the place of 2 and
  // 4 to that of 3, leaving the old place of 4 for the flown view.
  engine::Vec3 place = view->Position();
  for (int next = index + 1; next < static_cast<int>(TabItems.size()); ++next) {
    engine::Object* later = ViewOf(next);
    // The first item without a visible view ends the row; those after it are off screen and need
    // no slide.
    if (later == nullptr) break;
    const engine::Vec3 here = later->Position();
    tweens.Stop(later);
    tweens.MoveTo(later, place, kEquipAnimSeconds).SetEase(engine::Ease::InOutCubic).SetName(kGapTween);
    place = here;
    before = later;
    last = later;
  }
  (void)before;
  // With no later view visible nothing slid, and the flown view only has to hide.
  if (last != view) {
    view->SetPosition(place);
    view->SetSiblingIndex(last->SiblingIndex());
  }
  view->SetActive(false);
}

void Item_MAIN_Play_Lobby_Deck::OnCompleteEquipAnim(engine::Object* icon, const std::function<void()>& callback) {
  // The landing effect plays before the slots are redrawn, and before the icon is hidden.
  if (callback) callback();
  SetDeck(false);
  if (icon != nullptr) {
    // The fade and the scaling last as long as the move and may still have a step to go; stopping
    // them keeps them from touching the hidden icon.
    GetEngine().Tweens().Stop(icon);
    icon->SetActive(false);
  }
  _animIcon = {};
  // After a change of tab the new list has already been built and its scroll switched on by
  // SetMyItemList, so both are left alone.
  if (SelectTab == _startAnimTab) {
    ItemScrollSetData();
    if (Scroll != nullptr)
      if (engine::ui::ScrollRect* rect = Scroll->GetScrollRect()) rect->SetEnabled(true);
  }
}

void Item_MAIN_Play_Lobby_Deck::EquipAnimInit() {
  for (engine::Ref<engine::Object>* icon : {&_chipAnimIcon, &_equipAnimIcon}) {
    if (!*icon) continue;
    GetEngine().Tweens().Stop(icon->Get());
    icon->Get()->SetActive(false);
  }
  _animIcon = {};
}

bool Item_MAIN_Play_Lobby_Deck::IsEquipAnimating() const {
  // True only while a flight tween runs on the current icon; the views still sliding in the list
  // don't count.
  return _animIcon && GetEngine().Tweens().IsRunning(kFlightTween, _animIcon.Get());
}

// --- presets -----------------------------------------------------------------------------------

engine::Object* Item_MAIN_Play_Lobby_Deck::Scroll_ItemChange_Preset(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* btn = view->GetComponent<Item_Content>();
  if (btn == nullptr) return nullptr;
  UserInfo* user = USER();
  if (offset < 0 || user == nullptr) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetName("Preset" + std::to_string(offset));
  // The preset in use is the one drawn as not disabled. A locked button can still be pressed:
  // OnClick_Preset then offers to buy the preset.
  btn->SetDisable(offset != user->DeckIdx);
  btn->SetLock(!user->IsOpenPreset(offset));
  btn->SetLabel(std::to_string(offset + 1));
  const engine::Ref<Item_MAIN_Play_Lobby_Deck> self(this);
  // The offset is handed over with the callback and comes back as the preset's index, so a reused
  // button must be given it anew each time it is filled.
  btn->SetClickCB(
      [self](int index) {
        if (self) self->OnClick_Preset(index);
      },
      offset);
  view->SetActive(true);
  return view;
}
