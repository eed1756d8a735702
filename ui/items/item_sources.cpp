/*
 * Works out which contents an item can come from and builds the action that leads to each.
 * GetItemSources picks the contents, GetSourceData turns each one into a title number and an
 * action, and SourceAction wraps an action with the game state and lock checks. Tab jumps are made
 * by ChangeStateCB, which ties the action to the main screen open at that moment. SourceDefaultCB
 * then decides whether the box that offered the jump closes.
 */
#include "ui/items/item_sources.h"

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_items.h"
#include "tables/tool_data.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/popup_base.h"

namespace {

using C = EContentType;

/// Whether a draw box gives chips: its group's first prize of level 0, followed one level into a
/// nested draw, is a chip.
bool IsChipGacha(const ToolData& td, const TItemInfoData& item) {
  // For a draw box item, the first value is the number of its draw group.
  const TGachaGroupData* group = td.Get_TGachaGroup(item.Value[0]);
  if (group == nullptr) return false;
  // Only the front prize is examined, so the order of the group's list decides the answer for a
  // mixed box.
  std::vector<const TGachaData*> prizes = group->Get_GachaDataList(0);
  if (prizes.empty() || prizes.front() == nullptr) return false;
  // One nested draw is opened and its front prize replaces the outer one; deeper nesting is not
  // followed.
  if (prizes.front()->m_Info.Type == ERewardType::Gacha) {
    const TGachaGroupData* nested = td.Get_TGachaGroup(prizes.front()->m_Info.Idx);
    if (nested == nullptr) return false;
    prizes = nested->Get_GachaDataList(0);
    if (prizes.empty() || prizes.front() == nullptr) return false;
  }
  const TItemInfoData* prize = td.Get_TItemInfo(prizes.front()->m_Info.Idx);
  return prize != nullptr && prize->Type == EItemType::Chip;
}

/// The dungeon pass: only once the dungeon is open and a pass event runs.
void OpenDungeonPass() {
  MainMng* main = ObjMng::MAIN();
  if (main == nullptr || main->Notices().IsLockContent(C::Dungeon, true)) return;
  // The player's running events come with the events screens; until then no pass is found and
  // the shortcut ends here rather than refreshing missions, events and purchases for nothing.
  engine::Log::Info("[Source] no running dungeon pass event (\"Pass_Dungeon\"): nothing opened");
}

}  // namespace

namespace GameValue {

std::vector<EContentType> GetSourceContent(const RewardInfo& reward) {
  const ToolData* td = ObjMng::TDATA();
  // The reward's index is looked up as an item number; without a table or a matching item there
  // are no sources.
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  if (item == nullptr) return {};
  switch (item->Type) {
    case EItemType::Coin: return {C::Menu_Shop, C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol};
    case EItemType::UnitUP:
    case EItemType::EquipUP: return {C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol};
    case EItemType::Exp: return {C::Stage_Normal, C::Stage_Elite};
    case EItemType::Gacha:
      // A draw box has sources only when it gives chips; other boxes return an empty list.
      if (IsChipGacha(*td, *item)) return {C::Stage_Normal, C::Stage_Elite};
      return {};
    // None is a real entry here: GetSourceData gives it a title but no action.
    case EItemType::SkinUP: return {C::None, C::Event};
    default: return {};
  }
}

std::vector<EContentType> GetSourceContent(int idx) {
  // A number that matches no listed item falls to the default, and the empty list tells
  // GetItemSources to use the item's kind instead.
  switch (static_cast<EItemIdx>(idx)) {
    case EItemIdx::RandomKit:
    case EItemIdx::RandomData: return {C::Menu_Shop, C::Stage_Normal, C::Stage_Elite, C::ClearReward, C::Patrol};
    case EItemIdx::Equip_Shard: return {C::Stage_Normal, C::Stage_Elite};
    case EItemIdx::Equip_PromoteStone: return {C::Equip_Dismantle};
    case EItemIdx::Plate_Uncommon: return {C::Stage_Dungeon_Horde, C::Menu_Shop, C::SeasonPass};
    case EItemIdx::Plate_Rare: return {C::Stage_Dungeon_Horde, C::Menu_Shop, C::SeasonPass, C::Event};
    case EItemIdx::Plate_Epic: return {C::Menu_Shop, C::SeasonPass, C::Event};
    default: return {};
  }
}

std::vector<EContentType> GetItemSources(const RewardInfo& reward) {
  std::vector<EContentType> own = GetSourceContent(reward.Idx);
  // The item's own list replaces that of its kind; the two are never merged. Equip_Shard, for
  // example, gives just the two stage contents, whatever its kind would list.
  return own.empty() ? GetSourceContent(reward) : own;
}

std::function<void()> ChangeStateCB(MAIN_Play::MenuItem menu, std::shared_ptr<MAIN_Play::StartData> data) {
  UIMng* ui = ObjMng::POPUP();
  // The lobby's main screen as it is when the shortcut is made; a later screen is not switched.
  engine::Ref<MAIN_Play> lobby(ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr);
  // The action holds a reference that yields null once the screen is gone, so a late press does
  // nothing. The start data is shared: each press hands over the same object.
  return [lobby, menu, data] {
    MAIN_Play* screen = lobby.Get();
    if (screen == nullptr) return;
    // A different tab is switched to with the data. If the tab is already shown it only receives
    // the data, and with null data the press changes nothing.
    if (!screen->IsMenuMode(menu)) {
      screen->StateChange(menu, data);
    } else if (data != nullptr) {
      if (Item_MAIN_Play_Lobby* tab = screen->GetTabItem(menu)) tab->SetData(data, {});
    }
  };
}

SourceData GetSourceData(EContentType type) {
  using Menu = MAIN_Play::MenuItem;
  // Makes start data naming the content, so that the tab receives the place to go to and not just
  // a switch. The screen is captured on each call, so results kept from an earlier main screen no
  // longer lead anywhere.
  const auto tab = [](Menu menu, EContentType content) {
    auto data = std::make_shared<MAIN_Play::StartData>();
    data->Content = content;
    return ChangeStateCB(menu, data);
  };
  switch (type) {
    case C::None: return {90012, {}};
    case C::Stage_Normal: return {90010, tab(Menu::Battle, C::Stage_Normal)};
    case C::Stage_Elite: return {90011, tab(Menu::Battle, C::Stage_Elite)};
    case C::Stage_Dungeon_Horde: return {160200, tab(Menu::Battle, C::Stage_Dungeon_Horde)};
    // The shop gets no start data, so pressing this while the shop tab is shown has no effect.
    case C::Menu_Shop: return {90008, ChangeStateCB(Menu::Shop, nullptr)};
    case C::Patrol:
      return {1006, [] {
                // The popup manager is looked up at the press, so unlike the tab jumps this action
                // is not tied to one main screen.
                if (UIMng* ui = ObjMng::POPUP()) ui->Set_Popup(PopupName::Lobby_Battle_Patrol);
              }};
    case C::ClearReward: return {90009, tab(Menu::Battle, C::ClearReward)};
    case C::SeasonPass: return {500144, OpenDungeonPass};
    case C::Event: return {90013, {}};
    case C::Equip_Upgrade: return {800027, tab(Menu::Deck, C::Equip_Upgrade)};
    case C::Equip_Dismantle: return {2102, tab(Menu::Deck, C::Equip_Dismantle)};
    case C::Training_Upgrade: return {172051, tab(Menu::Deck, C::Training_Upgrade)};
    case C::Unit_Upgrade: return {172052, tab(Menu::Unit, C::Unit_Upgrade)};
    // Title 0 with an empty action stands for a content that has no source entry.
    default: return {0, {}};
  }
}

std::function<void()> SourceAction(EContentType content, std::function<void()> action) {
  MainMng* main = ObjMng::MAIN();
  // The state and the lock are read when the shortcut is made, not when it is pressed; a shortcut
  // kept across an unlock still shows the notice until it is made again. Outside the PLAY state
  // the result is an empty function, which callers must test before calling.
  if (main == nullptr || !main->IS_State(MainMng::State::PLAY)) return {};
  // The lock comes before the action, so a locked content gives the notice even when `action` is
  // empty.
  if (main->Notices().IsLockContent(content, false)) {
    return [] {
      if (UIMng* ui = ObjMng::POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, 19);  // titled with UI text 53
    };
  }
  return action;
}

void SourceDefaultCB(int result, PopupBase* ui) {
  // `result` is the content number the box closed with.
  if (result == 0 || result == static_cast<int>(C::Patrol) || ui == nullptr) return;
  ui->Close(result);
}

}  // namespace GameValue
