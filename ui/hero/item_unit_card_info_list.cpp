/*
 * Builds and holds card faces for the hero screens. One holder swaps between faces by card type,
 * loading each on first need and hiding it afterwards instead of destroying it. The rank row makes
 * a face per card through MakeCardFace and routes taps back to itself: a card tap opens a message
 * box, a buff tap goes to the row's own callback.
 */
#include "ui/hero/item_unit_card_info_list.h"

#include <any>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/item_unit_card_info.h"
#include "user/records/u_unit.h"

namespace {

engine::Templates* GameTemplates() {
  MainMng* main = ObjMng::MAIN();
  return main != nullptr ? main->GetContext().templates : nullptr;
}

}  // namespace

void Item_Unit_CardInfo_CardList_OnlyUnit::SetData(int unit, int rank) {
  if (const ToolData* td = TDATA()) {
    // A temporary hero with just the index set is enough here to look up the icon.
    UUnit hero;
    hero.Idx = unit;
    const std::string icon = hero.GetIcon(*td);
    if (Icon != nullptr && !icon.empty()) Icon->SetSprite(icon);
  }
  if (Rank != nullptr) Rank->SetText(std::to_string(rank));
}

std::string Item_Unit_CardInfo_CardList_Var::FacePath(ECardType type) {
  switch (type) {
    case ECardType::Mix: return "Item/Unit/Item_Unit_CardInfo_CardList_Mix";
    case ECardType::RankUP: return "Item/Unit/Item_Unit_CardInfo_CardList_RankUp";
    default: return "Item/Unit/Item_Unit_CardInfo_CardList_Normal";
  }
}

void Item_Unit_CardInfo_CardList_Var::SetData(ECardType type) {
  // END means no face has been shown yet. The old face is hidden before the type changes, because
  // _currentType is the key used to find it.
  if (_currentType != ECardType::END) {
    auto shown = _cardDictionary.find(_currentType);
    if (shown != _cardDictionary.end() && shown->second != nullptr) shown->second->SetActive(false);
  }
  _currentType = type;
  auto loaded = _cardDictionary.find(type);
  if (loaded != _cardDictionary.end() && loaded->second != nullptr) {
    loaded->second->SetActive(true);
    return;
  }
  engine::Templates* templates = GameTemplates();
  engine::Object* face = templates != nullptr ? templates->Load(FacePath(type), GetObject()) : nullptr;
  if (face == nullptr) {
    // Nothing is stored on failure, so the next call for this type tries the load again.
    engine::Log::Error("[Unit] the card face \"{}\" is missing", FacePath(type));
    return;
  }
  face->SetLocalPosition({0.0F, 0.0F, 0.0F});
  auto* own = GetObject()->GetComponent<engine::ui::RectTransform>();
  if (auto* rect = face->GetComponent<engine::ui::RectTransform>(); rect != nullptr && own != nullptr) {
    rect->anchoredPosition = {0.0F, 0.0F};
    // The face takes the holder's size once, when it is made; showing a kept face again does not
    // resize it.
    const engine::ui::Rect size = own->GetRect();
    rect->sizeDelta = {size.width, size.height};
  }
  _cardDictionary[type] = face;
}

void Item_Unit_CardInfo_List::SetData(int unit, int rank, BuffCB cb) {
  CB = std::move(cb);
  if (_rankText != nullptr) _rankText->SetText(std::to_string(rank));
  const ToolData* td = TDATA();
  engine::Templates* templates = GameTemplates();
  if (td == nullptr || templates == nullptr) return;
  for (const TCardInfoData* card : td->Get_TCardInfos_Rank(unit, rank, false)) {
    if (card == nullptr) continue;
    // Null is a normal result here, for instance for an active skill card, and the loop simply
    // moves on.
    Item_Unit_CardInfo_CardList* face = MakeCardFace(*templates, Cards, *card, _parent != nullptr ? _parent : GetObject());
    if (face == nullptr) continue;
    const engine::Ref<Item_Unit_CardInfo_List> self(this);
    face->SetData(
        *card,
        [self](const TCardInfoData& c) {
          if (self) self->OnClick_Card(c);
        },
        [self](const TCardInfoData& c, engine::Vec2 pos) {
          if (self) self->OnClick_Buff(c, pos);
        });
    // Only faces that were made and filled are listed, so Faces() holds no null entries.
    m_Faces.push_back(face);
  }
}

void Item_Unit_CardInfo_List::OnClick_Card(const TCardInfoData& card) {
  // The box receives the card's address, not a copy, so the record must live as long as the box
  // uses it. std::any needs the exact type back: a pointer to const TCardInfoData, then a bool.
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {std::any(&card), std::any(false)});
}

void Item_Unit_CardInfo_List::OnClick_Buff(const TCardInfoData& card, engine::Vec2 position) {
  if (CB) CB(card, position);
}
