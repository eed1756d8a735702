/*
 * Resolves rewards, owned items and heroes to a frame, sprite and count, and draws them in the
 * icon variants the item screens use. ItemLook holds the table look-ups, and SetData runs through
 * them before storing the click callback and setting the marks. Item_Info_Reward sits on top: it
 * picks a look by item type, builds it once per kind, and passes the reward on to it.
 * Item_Info_Equip also registers for badge notices, which must be removed again before it is
 * refilled or destroyed. Missing widgets and tables are tolerated.
 */
#include "ui/items/item_info.h"

#include <memory>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "user/records/u_bunker.h"
#include "user/records/u_unit.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

engine::ui::Color ToUi(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// An empty path leaves the present sprite in place, which lets callers change just one of the two
// images of a frame.
void SetSprite(engine::ui::Image* image, const std::string& path) {
  if (image != nullptr && !path.empty()) image->SetSprite(path);
}

void SetText(engine::ui::Text* text, std::string value) {
  if (text != nullptr) text->SetText(std::move(value));
}

// An item without a record gets the Normal frame.
std::string FrameOf(const TItemInfoData* record) { return GameValue::GetItemBG(record != nullptr ? record->Grade : EGrade::Normal); }

}  // namespace

// --- shared look-ups ------------------------------------------------------------------------------

const TItemInfoData* ItemLook::Record(int idx) {
  const ToolData* td = ObjMng::TDATA();
  return td != nullptr ? td->Get_TItemInfo(idx) : nullptr;
}

// Returns a reference to `reward` itself or to its Change, without a copy, so the result is valid
// only as long as the reward passed in.
const RewardInfo& ItemLook::Shown(const RewardInfo& reward, EViewChangeMode mode) {
  return mode == EViewChangeMode::Change && reward.Change != nullptr ? *reward.Change : reward;
}

std::string ItemLook::RewardIcon(const RewardInfo& reward) {
  // A shop reward's index points into the shop table; the index of any other type is looked up as
  // an item.
  if (reward.Type == ERewardType::Shop) {
    const ToolData* td = ObjMng::TDATA();
    const TShopInfoData* shop = td != nullptr ? td->GetShopInfo(reward.Idx) : nullptr;
    return shop != nullptr ? shop->m_Icon : std::string();
  }
  const TItemInfoData* item = Record(reward.Idx);
  return item != nullptr ? item->Icon : std::string();
}

std::string ItemLook::RewardBG(const RewardInfo& reward) {
  // Only the type Item is looked up. Other types get the Normal frame, so an index from another
  // table cannot pick up the grade of an unrelated item.
  const TItemInfoData* item = reward.Type == ERewardType::Item ? Record(reward.Idx) : nullptr;
  return GameValue::GetItemBG(item != nullptr ? item->Grade : EGrade::Normal);
}

std::string ItemLook::CountText(int itemIdx, int64_t count, const std::string& plain) {
  constexpr int64_t kPermanent = 36500;  // the count a timed item stands at when it never ends
  // Both conditions are needed for the sign: a count of 36500 on a UItem_Time record reads "∞",
  // while an ordinary item with 36500 pieces keeps its plain text "x36500".
  if (count != kPermanent) return plain;
  UserInfo* user = ObjMng::USER();
  if (user == nullptr) return plain;
  return dynamic_cast<const UItem_Time*>(&user->GetItem(itemIdx)) != nullptr ? std::string("∞") : plain;
}

void ItemLook::Show(engine::Object* object, bool active) {
  // Compares first, so repeated calls with the same state do not reach SetActive.
  if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

void ItemLook::Show(engine::ui::Graphic* graphic, bool active) {
  if (graphic != nullptr) Show(graphic->GetObject(), active);
}

// --- Item_Info_Base -------------------------------------------------------------------------------

void Item_Info_Base::SetFrame(const std::string& bg, const std::string& icon) {
  SetSprite(BG, bg);
  SetSprite(Icon, icon);
}

void Item_Info_Base::SetCntText(std::string text) { SetText(Cnt, std::move(text)); }

// --- Item_Info_Icon -------------------------------------------------------------------------------

void Item_Info_Icon::SetData(const RewardInfo& reward, std::function<void(const RewardInfo&)> cb) {
  // The reward is captured by value, so the click still works after the caller's reward is gone.
  // An empty `cb` must give an empty ClickCB: if it were wrapped, OnClick would see a callable and
  // invoking the empty function inside would throw.
  ClickCB = cb ? std::function<void()>([cb = std::move(cb), reward] { cb(reward); }) : std::function<void()>();
  SetFrame(ItemLook::RewardBG(reward), ItemLook::RewardIcon(reward));
  ActiveAlram(false);
}

void Item_Info_Icon::SetData(const UItem& item, std::function<void(const UItem&)> cb) {
  // Unlike the reward version this keeps the address, so a click reports the item's state at that
  // moment, and the item must outlive the icon's callback.
  const UItem* kept = &item;
  ClickCB = cb ? std::function<void()>([cb = std::move(cb), kept] { cb(*kept); }) : std::function<void()>();
  const TItemInfoData* record = ItemLook::Record(item.Idx);
  SetFrame(FrameOf(record), record != nullptr ? record->Icon : std::string());
  ActiveAlram(item.Alram);
}

void Item_Info_Icon::SetData(const UUnit& hero, std::function<void(const UUnit&)> cb) {
  // The hero is also kept by address and has to live as long as the click can be used.
  const UUnit* kept = &hero;
  ClickCB = cb ? std::function<void()>([cb = std::move(cb), kept] { cb(*kept); }) : std::function<void()>();
  const ToolData* td = TDATA();
  // The grade comes from the hero alone, but the icon needs the tables. Without them the path is
  // empty and the sprite stays as it was.
  SetFrame(GameValue::GetItemBG(hero.Grade()), td != nullptr ? hero.GetIcon(*td) : std::string());
  ActiveAlram(false);
}

void Item_Info_Icon::OnClick() {
  if (ClickCB) ClickCB();
}

// --- Item_Info_Item -------------------------------------------------------------------------------

void Item_Info_Item::SetData(const UItem& item, bool select, std::function<void(const TItemInfoData*)> cb) {
  // May be null for an unknown index. OnClick passes it on as it is, so callbacks have to accept
  // null.
  ItemData = ItemLook::Record(item.Idx);
  ClickCB = std::move(cb);
  SetUI(select, item.Alram, item.GetCnt());
}

void Item_Info_Item::SetData(const RewardInfo& reward, bool badge, bool select,
                             std::function<void(const TItemInfoData*)> cb, EViewChangeMode mode) {
  const RewardInfo& shown = ItemLook::Shown(reward, mode);
  ItemData = ItemLook::Record(shown.Idx);
  ClickCB = std::move(cb);
  SetUI(select, badge, shown.Cnt);
}

void Item_Info_Item::SetUI(bool select, bool badge, int64_t count) {
  if (ItemData != nullptr) SetFrame(GameValue::GetItemBG(ItemData->Grade), ItemData->Icon);
  // Without a record the index 0 is used for the look-up in CountText, and the frame and icon are
  // left alone.
  const int idx = ItemData != nullptr ? ItemData->Idx : 0;
  SetCntText(ItemLook::CountText(idx, count, "x" + std::to_string(count)));
  ActiveAlram(badge);
  SetSelect(select);
}

void Item_Info_Item::OnClick() {
  if (ClickCB) ClickCB(ItemData);
}

// --- Item_Info_Chip -------------------------------------------------------------------------------

void Item_Info_Chip::SetLook(const TItemInfoData& data, int64_t count) {
  SetFrame(GameValue::GetItemBG(data.Grade), data.Icon);
  SetCntText("x" + std::to_string(count));
  if (const ToolData* td = TDATA(); td != nullptr && EquipPosBG != nullptr) {
    EquipPosBG->color = ToUi(GameValue::GetItemGradeColor(*td, data.Grade));
  }
  // For a chip, Value[0] is the equipment type it belongs to, which selects the small position
  // icon.
  SetSprite(EquipPosIcon, GameValue::GetEquipIcon(static_cast<EEquipType>(data.Value[0])));
}

void Item_Info_Chip::SetData(const UItem& item, bool select, std::function<void(const TItemInfoData*)> cb) {
  ItemData = ItemLook::Record(item.Idx);
  ClickCB = std::move(cb);
  if (ItemData != nullptr) SetLook(*ItemData, item.GetCnt());
  ActiveNew(item.IsNew);
  ActiveAlram(false);
  ActiveAlram(item.Alram);
  SetSelect(select);
  // Reset before the early return below, so an icon that is used again does not keep the deck of
  // the chip it showed before.
  _isPresetIdx = -1;
  ItemLook::Show(Preset, false);
  UserInfo* user = USER();
  if (user == nullptr || ItemData == nullptr) return;
  _isPresetIdx = user->IsUseChip(item.Idx);
  // Only a chip used in a deck other than the current one gets its mark prepared. The mark stays
  // hidden here until SetPreset turns it on.
  if (_isPresetIdx >= 0 && _isPresetIdx != user->DeckIdx) {
    if (const ToolData* td = TDATA(); td != nullptr && Preset != nullptr) {
      Preset->color = ToUi(GameValue::GetItemGradeColor(*td, ItemData->Grade));
    }
    // Decks count from 0 inside and from 1 on screen, so index 2 reads "3".
    SetText(PresetText, std::to_string(_isPresetIdx + 1));
  }
}

void Item_Info_Chip::SetData(const RewardInfo& reward, bool select, std::function<void(const TItemInfoData*)> cb,
                             EViewChangeMode mode) {
  const RewardInfo& shown = ItemLook::Shown(reward, mode);
  ItemData = ItemLook::Record(shown.Idx);
  ClickCB = std::move(cb);
  if (ItemData != nullptr) SetLook(*ItemData, shown.Cnt);
  ActiveNew(false);
  ActiveAlram(false);
  SetSelect(select);
  // A reward is not in any deck, and -1 makes later SetPreset calls do nothing.
  _isPresetIdx = -1;
  ItemLook::Show(Preset, false);
}

void Item_Info_Chip::SetPreset(bool active) {
  const UserInfo* user = USER();
  // DeckIdx is read again on each call, so a deck switch after SetData counts. For a chip of the
  // current deck or of none the call is ignored, whichever way `active` points.
  if (Preset == nullptr || _isPresetIdx < 0 || (user != nullptr && _isPresetIdx == user->DeckIdx)) return;
  ItemLook::Show(Preset, active);
}

void Item_Info_Chip::OnClick() {
  if (ClickCB) ClickCB(ItemData);
}

// --- Item_Info_Equip_Inven ------------------------------------------------------------------------

void Item_Info_Equip_Inven::SetData(const RewardInfo& reward, bool fullGrade, std::function<void(const TItemInfoData*)> cb,
                                    EViewChangeMode mode) {
  const RewardInfo& shown = ItemLook::Shown(reward, mode);
  ItemData = ItemLook::Record(shown.Idx);
  ClickCB = std::move(cb);
  if (ItemData != nullptr) SetUI(*ItemData, shown.Cnt, fullGrade);
}

void Item_Info_Equip_Inven::SetData(const TItemInfoData& record, bool fullGrade) {
  // Keeps the address of the record for OnClick, so it should be a table record and not a
  // temporary.
  ItemData = &record;
  UserInfo* user = USER();
  SetUI(record, user != nullptr ? user->GetItem(record.Idx).GetCnt() : 0, fullGrade);
}

void Item_Info_Equip_Inven::SetUI(const TItemInfoData& record, int64_t count, bool fullGrade) {
  SetFrame(GameValue::GetItemBG(record.Grade), record.Icon);
  if (const ToolData* td = TDATA(); td != nullptr && Grade != nullptr) {
    // Value[2] is the number put into either grade text; `fullGrade` only chooses the text.
    Grade->SetText(GameValue::GetUIString(*td, fullGrade ? 90001 : 90000, {record.Value[2]}));
  }
  SetCntText(std::to_string(count));
  ActiveAlram(false);
  ItemLook::Show(Preset, false);
}

void Item_Info_Equip_Inven::OnClick() {
  if (ClickCB) ClickCB(ItemData);
}

// --- Item_Info_Equip ------------------------------------------------------------------------------

void Item_Info_Equip::Unbind() {
  // An id of 0 stands for no registration. Both fields are cleared afterwards, so calling this
  // again from SetData or OnDestroy is harmless.
  if (m_Bound != EContentType::None && m_AlramId != 0) {
    if (MainMng* main = MAIN()) main->Notices().Remove_AlramAction(m_Bound, m_AlramId);
  }
  m_Bound = EContentType::None;
  m_AlramId = 0;
}

void Item_Info_Equip::SetData(const UDeck& deck, const UEquip& equip) {
  // Has to come before the new registration: `m_AlramId` is overwritten below, and the old notice
  // could then no longer be removed.
  Unbind();
  ItemLook::Show(Alram, false);
  const auto content = static_cast<EContentType>(GameValue::GetContent(static_cast<int>(equip.Pos)));
  MainMng* main = MAIN();
  if (content != EContentType::None && main != nullptr) {
    // The notice list holds the callback beyond this call, so it captures a Ref and tests it
    // before touching the icon.
    const engine::Ref<Item_Info_Equip> self(this);
    m_Bound = content;
    m_AlramId = main->Notices().Add_AlramAction(content, [self](bool on) {
      if (self) self->ActiveAlram(on);
    });
    // Runs after the registration so that this icon's callback is already in place when the
    // content is checked.
    main->Notices().Check_Alram(content);
  } else {
    ActiveAlram(false);
  }
  const ToolData* td = TDATA();
  const TItemInfoData* record = ItemLook::Record(deck.GetEquipment(equip.Pos).first);
  if (td == nullptr || record == nullptr) return;
  SetFrame(GameValue::GetItemBG(record->Grade), record->Icon);
  int64_t power = record->Value[1];
  // The shown power is the item's base plus that of the position's upgrade level: 100 and 40 read
  // as 140. Without an upgrade record the base stands alone.
  if (const TUpgrade_EquipData* up = td->Get_TUpgrade_Equip(equip.Pos, equip.LV)) power += up->Power;
  if (Power != nullptr) Power->SetText(GameValue::GetUIString(*td, 100058, {power}));
  if (Grade != nullptr) Grade->SetText(GameValue::GetUIString(*td, 90000, {record->Value[2]}));
}

void Item_Info_Equip::OnDestroy() {
  // Done while the component is still whole, so no notice stays registered for an icon that is
  // gone.
  Unbind();
  Item_Info_Base::OnDestroy();
}

// --- Item_Info_Reward -----------------------------------------------------------------------------

int Item_Info_Reward::LookKind(EItemType type) {
  // The result is both the key in `_iconDictionary` and the index into `kLooks`, so the numbers
  // and the order of that array must change together. All types other than Chip and Equip share
  // look 2.
  if (type == EItemType::Chip) return 0;
  if (type == EItemType::Equip) return 1;
  return 2;
}

engine::Object* Item_Info_Reward::Look(EItemType type) const {
  const auto found = _iconDictionary.find(LookKind(type));
  return found != _iconDictionary.end() ? found->second.Get() : nullptr;
}

void Item_Info_Reward::SetData(EItemType type) {
  // END means no look has been chosen yet. Otherwise the old look is hidden first, as looks of
  // different kinds stay alive side by side under this object.
  if (_currentType != EItemType::END) {
    if (engine::Object* old = Look(_currentType)) old->SetActive(false);
  }
  _currentType = type;
  // A kind built earlier is switched on again, so going from a chip to equipment and back loads
  // two looks, not three.
  if (engine::Object* look = Look(type)) {
    look->SetActive(true);
    return;
  }
  static constexpr const char* kLooks[] = {"Item/Item/Item_Info_Chip", "Item/Item/Item_Info_Equip_Inven",
                                           "Item/Item/Item_Info_Item"};
  const char* path = kLooks[LookKind(type)];
  engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
  engine::Object* look = templates != nullptr ? templates->Load(path, GetObject()) : nullptr;
  if (look == nullptr) {
    engine::Log::Error("[Item] reward look \"{}\" could not be made", path);
    return;
  }
  if (auto* rect = look->GetComponent<engine::ui::RectTransform>()) {
    const auto* holder = GetObject()->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition({0, 0});
    // The look takes on the holder's size, so one template fits reward slots of different sizes.
    if (holder != nullptr) rect->SetSizeDelta(holder->Size());
  }
  // Stored only after a successful load, so a kind that failed is tried again on the next call.
  _iconDictionary[LookKind(type)] = engine::Ref<engine::Object>(look);
}

void Item_Info_Reward::SetReward(const RewardInfo& reward, EViewChangeMode mode, std::function<void(const RewardInfo&)> cb) {
  const RewardInfo& shown = ItemLook::Shown(reward, mode);
  const TItemInfoData* record = ItemLook::Record(shown.Idx);
  // An unknown item falls back to Etc and so gets the general look.
  const EItemType type = record != nullptr ? record->Type : EItemType::Etc;
  // Must run before the GetIcon calls below, since it makes or switches on the look they fetch.
  SetData(type);
  // Adapts the looks' callback, which carries a table record, to one that reports the reward. The
  // shown reward is copied into shared storage, so it outlives the caller's and copies of the
  // callback share it.
  auto click = [cb = std::move(cb), shown = std::make_shared<const RewardInfo>(shown)](const TItemInfoData*) {
    if (cb) cb(*shown);
  };
  if (type == EItemType::Equip) {
    // Passes `reward` with `mode` rather than `shown`, because the look picks the change itself.
    // Passing `shown` with mode Change could step on to the change's own change.
    if (auto* look = GetIcon<Item_Info_Equip_Inven>(type)) look->SetData(reward, false, click, mode);
  } else if (type == EItemType::Chip) {
    if (auto* look = GetIcon<Item_Info_Chip>(type)) look->SetData(reward, false, click, mode);
  } else if (auto* look = GetIcon<Item_Info_Item>(type)) {
    look->SetData(reward, false, false, click, mode);
  }
}
