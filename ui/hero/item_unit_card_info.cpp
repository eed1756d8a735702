/*
 * Shows a level-up card outside battle and sorts taps on its description into two callbacks.
 * MakeCardFace creates the face, then the caller's SetData fills it and wires the description's
 * handler back to the face. WrapBuffLink marks the bracketed word with a link id, and
 * OnPointerClick looks for that same id under the tap. The face keeps a pointer to the card
 * record, which must outlive it.
 */
#include "ui/hero/item_unit_card_info.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

void Item_Unit_CardInfo_List_Text::SetData(std::function<void(engine::Vec2)> buff, std::function<void()> card) {
  OnBuffClicked = std::move(buff);
  OnCardClicked = std::move(card);
}

void Item_Unit_CardInfo_List_Text::OnPointerClick(engine::ui::PointerEventData& data) {
  engine::ui::Text* text = _thisText != nullptr ? _thisText : GetObject()->GetComponent<engine::ui::Text>();
  const std::optional<std::string> link = text != nullptr ? text->LinkAt(data.position) : std::nullopt;
  // The id must match the one WrapBuffLink writes, or taps on the word would open the card
  // instead. A link tap returns here even without a buff handler, so it never counts as a card
  // tap.
  if (link && *link == "Buff") {
    if (OnBuffClicked) OnBuffClicked(data.position);
    return;
  }
  if (OnCardClicked) OnCardClicked();
}

std::string Item_Unit_CardInfo_CardList::WrapBuffLink(const std::string& desc) {
  if (desc.empty() || desc.find("<link=") != std::string::npos) return desc;
  const std::size_t open = desc.find('[');
  if (open == std::string::npos) return desc;
  // The search starts at the opening bracket, so a stray closing one before it is ignored. In
  // "Deals [Burn] damage" open is 6 and close is 11, so six characters, brackets included, go
  // inside the link.
  const std::size_t close = desc.find(']', open);
  if (close == std::string::npos) return desc;
  return desc.substr(0, open) + "<link=\"Buff\">" + desc.substr(open, close - open + 1) + "</link>" + desc.substr(close + 1);
}

void Item_Unit_CardInfo_CardList::SetData(const TCardInfoData& card, CardCB cardCB, BuffCB buffCB) {
  _data = &card;
  _cardClickCB = std::move(cardCB);
  _buffClickCB = std::move(buffCB);
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr) return;
  if (Icon != nullptr && !card.Icon.empty()) Icon->SetSprite(card.Icon);
  if (Rank != nullptr) Rank->SetText(std::to_string(card.Rank));
  if (Name != nullptr) Name->SetText(card.GetName(*td));
  if (Desc != nullptr) Desc->SetText(WrapBuffLink(card.GetDesc(*td)));
  if (DescCompo != nullptr) {
    // The handlers hold a Ref and test it before each call, instead of capturing a bare this.
    const engine::Ref<Item_Unit_CardInfo_CardList> self(this);
    DescCompo->SetData(
        [self](engine::Vec2 pos) {
          if (self) self->OnClick_Buff(pos);
        },
        [self] {
          if (self) self->OnClick_Card();
        });
  }
  int lv = 0;
  // Unit 0 means a bunker card, measured by the bunker's level. Without user data the level stays
  // 0, so a card of level 1 or more shows as locked.
  if (user != nullptr) lv = card.Unit != 0 ? user->GetUnitLV(card.Unit) : user->Bunker.LV;
  ItemLook::Show(Lock, lv < card.LV);
  if (LockText != nullptr) LockText->SetText(td->GetString(kUiLockLevel, {card.LV}));
}

void Item_Unit_CardInfo_CardList::ActiveLock(bool active) { ItemLook::Show(Lock, active); }

void Item_Unit_CardInfo_CardList::ActiveSelect(bool active) { ItemLook::Show(Select, active); }

void Item_Unit_CardInfo_CardList::OnClick_Card() {
  if (_cardClickCB && _data != nullptr) _cardClickCB(*_data);
}

void Item_Unit_CardInfo_CardList::OnClick_Buff(engine::Vec2 position) {
  if (_buffClickCB && _data != nullptr) _buffClickCB(*_data, position);
}

Item_Unit_CardInfo_CardList* MakeCardFace(engine::Templates& templates, const std::map<ECardType, std::string>& faces,
                                          const TCardInfoData& card, engine::Object* parent) {
  if (card.Type == ECardType::ActiveSkill) return nullptr;
  auto it = faces.find(card.Type);
  // A type without its own template falls back to Normal; if that is absent too, the result is
  // null with no log entry.
  if (it == faces.end()) it = faces.find(ECardType::Normal);
  if (it == faces.end()) return nullptr;
  engine::Object* object = templates.Load(it->second, parent);
  auto* face = object != nullptr ? object->GetComponent<Item_Unit_CardInfo_CardList>() : nullptr;
  if (face == nullptr) engine::Log::Error("[Unit] the card face \"{}\" is missing", it->second);
  return face;
}
