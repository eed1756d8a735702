/*
 * Shows a skin at its present level beside the next one, prices the step and sends the request for
 * it. SetData takes the skin from the arguments, fills the picture, stars, skill, stats and
 * prices, and closes the box if it has no skin. OnClick_Rankup hands the server's answer to EndCB,
 * which on 0 updates the notices, announces the new rank and closes with 1; any other result
 * leaves the box open. The skin record is only borrowed through _data, so it must outlive the box.
 */
#include "ui/boxes/msg_lobby_skin_rankup.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/anim/animation_state.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "ui/items/item_info.h"
#include "ui/items/item_skin_cards.h"
#include "user/user_info.h"

namespace {

/// The detail box of the player's item behind a price icon.
void OpenPriceItem(const RewardInfo& reward) {
  UIMng* ui = ObjMng::POPUP();
  UserInfo* user = ObjMng::USER();
  if (ui == nullptr || user == nullptr) return;
  // The cast fixes the type stored in the any as const UItem*. any_cast matches types exactly, so
  // a pointer to another type would not be found under that one.
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {std::any(&static_cast<const UItem&>(user->GetItem(reward.Idx))), std::any(false)});
}

// Maps a skin type to the notice that EndCB checks again after a rank-up; types without one give
// None.
EContentType AlarmContentOf(ESkinType type) {
  switch (type) {
    case ESkinType::Cannon: return EContentType::Training_WeaponSkin;
    case ESkinType::Unit: return EContentType::Unit_Skin;
    case ESkinType::Bunker: return EContentType::Training_BunkerSkin;
    default: return EContentType::None;
  }
}

}  // namespace

void Msg_Lobby_Skin_RankUp::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Only an exact const TSkinInfoData* is accepted. A missing argument or another type leaves
  // _data as it was, while a null pointer clears it and leads to the close below.
  if (!aobjValue.empty())
    if (const auto* skin = std::any_cast<const TSkinInfoData*>(&aobjValue[0])) _data = *skin;
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (_data != nullptr && td != nullptr && user != nullptr) {
    const TSkinInfoData& skin = *_data;
    const int lv = user->GetSkinLV(skin.Idx);
    // A unit skin is an animated figure with Costume as the skin it wears; for other types Costume
    // is the name of the icon sprite.
    if (skin.Type == ESkinType::Unit) {
      if (Char != nullptr)
        if (std::shared_ptr<const engine::anim::SkeletonData> figure = HeroFigure(skin.Group)) {
          Char->initialSkin = skin.Costume;
          Char->SetSkeletonData(std::move(figure));
          // No mix time, so idle starts at once instead of blending in from an earlier animation.
          if (auto entry = Char->SetAnimation(0, "idle", true)) entry->mixDuration = 0.0F;
        }
    } else {
      if (Icon != nullptr) Icon->SetSprite(skin.Costume);
      if (Bg != nullptr) Bg->SetSprite(GameValue::GetItemBG(skin.Grade));
    }
    if (CurrentStar != nullptr) CurrentStar->SetData(skin.MaxLevel, lv);
    if (NextStar != nullptr) NextStar->SetData(skin.MaxLevel, lv + 1);

    const std::vector<const TItemOptionInfoData*> skills = skin.GetItemOption_SkinSkill(*td);
    ItemLook::Show(SkinSkillObj, !skills.empty());
    if (!skills.empty()) {
      // Only the first skill is shown. Its icon is that of the unit named by its first option,
      // looked up through a temporary UUnit, or unit 0 if it has no options.
      const std::vector<OptionInfo>& ops = td->GetItemOptions(skills.front()->Idx);
      UUnit owner;
      owner.Idx = ops.empty() ? 0 : ops.front().Unit;
      const std::string icon = owner.GetIcon(*td);
      const engine::Ref<Msg_Lobby_Skin_RankUp> self(this);
      for (const auto& [view, level] : {std::pair{SkinSkillIcon_Before, lv}, std::pair{SkinSkillIcon_After, lv + 1}}) {
        if (view == nullptr) continue;
        engine::Object* where = view->GetObject();
        // Plain copies for the lambda, which is kept after the loop's pairs are gone.
        const int shown = level;
        // The icon is drawn for level 1 at least, but a tap passes on the real level. At level 0
        // the left icon is drawn as level 1 and asks for the level 0 text; the right one uses 1
        // for both.
        view->SetData(*skills.front(), icon, std::max(level, 1), [self, shown, where](const TItemOptionInfoData& o) {
          if (self) self->OnClick_SkinSkillIcon(o, shown, where);
        });
      }
    }
    // All rows are hidden first and only those with an option come back, so none stays from an
    // earlier skin. With three options and two rows, the third option is not shown.
    for (Item_Before_AfterText* row : Stats) ItemLook::Show(row != nullptr ? row->GetObject() : nullptr, false);
    const std::vector<const TItemOptionInfoData*> options = skin.GetItemOption_Option(*td);
    for (std::size_t i = 0; i < options.size() && i < Stats.size(); ++i) {
      if (Stats[i] == nullptr) continue;
      ItemLook::Show(Stats[i]->GetObject(), true);
      const std::vector<OptionInfo>& ops = td->GetItemOptions(options[i]->Idx);
      // The text is fetched once and used on both sides; only the number after it differs between
      // the levels.
      const std::string desc = skin.GetOptionDesc(*td, *options[i], 1);
      const double now = ops.empty() ? 0.0 : static_cast<double>(skin.GetOptionValue(*td, ops.front(), lv));
      const double next = ops.empty() ? 0.0 : static_cast<double>(skin.GetOptionValue(*td, ops.front(), lv + 1));
      Stats[i]->SetData(desc + " " + GameValue::GetSkinOptionFormat(now), desc + " " + GameValue::GetSkinOptionFormat(next));
    }
    // The first price is what the level row asks of the upgrade item, the count the request pays.
    const TUpgrade_SkinData* up = td->Get_TUpgrade_Skin(skin.Grade, lv);
    PriceInfo first;
    first.Type = EPriceType::Item;
    first.Value = skin.UpgradeItem;
    first.Cnt = up != nullptr ? up->Price : 0;
    if (Price1 != nullptr) Price1->SetData_Bg(first, OpenPriceItem);
    const std::optional<PriceInfo> second = up != nullptr ? up->GetPrice2(skin.Type) : std::nullopt;
    // The second price and the "or" mark appear together, only when the level row has a second
    // price.
    ItemLook::Show(Price2 != nullptr ? Price2->GetObject() : nullptr, second.has_value());
    ItemLook::Show(OrObj, second.has_value());
    if (second && Price2 != nullptr) Price2->SetData_Bg(*second, OpenPriceItem);
    // Either price is enough, so the button is disabled only when both fall short. Holding 10 of
    // 30 of the first item but 5 of 5 of the second keeps it enabled. A second price that does not
    // exist counts as short, which leaves the decision to the first.
    const bool firstShort = user->GetItemCnt(skin.UpgradeItem) < first.Cnt;
    const bool secondShort = !second || user->GetItemCnt(second->Value) < second->Cnt;
    if (Btn != nullptr) Btn->SetDisable(firstShort && secondShort);
  }
  ActiveSkinSkillDesc(false);
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  // Checked after the base call, so the callback has already been handed over when the box closes
  // with 0.
  if (_data == nullptr) {
    engine::Log::Error("[Skin] the rank-up box opened without its skin: closed");
    Close(0);
  }
}

void Msg_Lobby_Skin_RankUp::OnClick_Rankup() {
  UserInfo* user = USER();
  if (user == nullptr || _data == nullptr) return;
  const engine::Ref<Msg_Lobby_Skin_RankUp> self(this);
  // The box may be gone by the time the answer comes, so the handle is tested before use.
  user->Skin_LVUP(_data->Idx, [self](int result) {
    if (self) self->EndCB(result);
  });
}

void Msg_Lobby_Skin_RankUp::EndCB(int result) {
  if (result == kNotEnough || _data == nullptr) return;
  if (result != 0) return;
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(AlarmContentOf(_data->Type));
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (ui != nullptr && td != nullptr)
    ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, kMsgRankedUp, {_data->GetName(*td)}));
  // Comes last, after the notice has taken the skin's name from _data.
  Close(1);
}

// Opens the description above the tapped icon: with the default offset of 70, an icon at (120,
// -40) puts it at (120, 30). An anchored position counts from an object's own anchors, so the two
// line up only if they share parent and anchors.
void Msg_Lobby_Skin_RankUp::OnClick_SkinSkillIcon(const TItemOptionInfoData& option, int level, engine::Object* icon) {
  ActiveSkinSkillDesc(true);
  if (SkinSkillDescObj != nullptr && icon != nullptr) {
    auto* from = icon->GetComponent<engine::ui::RectTransform>();
    auto* to = SkinSkillDescObj->GetComponent<engine::ui::RectTransform>();
    if (from != nullptr && to != nullptr) to->anchoredPosition = {from->anchoredPosition.x, from->anchoredPosition.y + _skillStatDescOffsetY};
  }
  const ToolData* td = TDATA();
  if (SkinSkillDesc != nullptr && td != nullptr && _data != nullptr) SkinSkillDesc->SetText(_data->GetOptionDesc(*td, option, level));
}

// The panel and its background switch together, so a press on the background, which calls this
// with false, closes both.
void Msg_Lobby_Skin_RankUp::ActiveSkinSkillDesc(bool on) {
  ItemLook::Show(SkinSkillDescObj, on);
  ItemLook::Show(SkinSkillDescBG, on);
}
