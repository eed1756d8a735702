/*
 * Runs a card offer in battle: SetData takes the battle, grade, stats and cards, SetUI builds one
 * of two faces, and a chosen card is applied to the battle at once, before it flies to its unit's
 * slot. Grade 0 offers face-up cards; other grades offer positions whose card is drawn only when
 * turned, so a null in m_Cards there means not yet turned. Arrival callbacks choose the next
 * stage: another turn, an advert offer or closing. m_Picked and m_Leaving bar further choices, and
 * _miniCardsDictionary reserves slots for cards in flight.
 */
#include "ui/battle/battle_levelup.h"

#include <algorithm>

#include "tables/card_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "battle/values/card_values.h"
#include "battle/values/stat_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/tutorial/tuto_check.h"

namespace {
constexpr int kUiRemainResets = 8006;  // "{0}/{1}"
// The guide texts of SetPickUI, for no marks, some marks and the full number of marks.
constexpr int kUiPickNone = 160204;
constexpr int kUiPickSome = 160205;
constexpr int kUiPickDone = 160206;
constexpr const char* kAdIcon = "UI/Icon/icon_ADs";
constexpr const char* kAdIconRemoved = "UI/Icon/icon_ADs_Delete";

void PlayButton() {
  if (SoundMng* snd = ManagerLocator::SND()) snd->PlayEffSound(BattleSnd::ui_button);
}

// Advances the first-battle tutorial when it stands at `step`.
void TutoNextAt(int step) {
  TutoCheck* tuto = ManagerLocator::TUTO();
  if (tuto != nullptr && tuto->IsTuto(TutoKind::Start, step)) tuto->Next();
}

// any_cast matches the exact stored type, so the grade is accepted as an int or as the enum.
// Anything else reads as 0, which selects the normal face.
int ArgInt(const std::any& a) {
  if (const auto* i = std::any_cast<int>(&a)) return *i;
  if (const auto* g = std::any_cast<EEnemyGrade>(&a)) return static_cast<int>(*g);
  return 0;
}
}  // namespace

// --- opening ---------------------------------------------------------------------------------------

void Battle_LevelUp::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // The arguments are positional: battle, grade, player stats, cards. They must be read before
  // aobjValue is moved into the base call below.
  Mng = aobjValue.size() > 0 ? BattleScreenHostFrom(aobjValue[0]) : nullptr;
  m_Grade = aobjValue.size() > 1 ? ArgInt(aobjValue[1]) : 0;
  if (aobjValue.size() > 2) {
    if (const auto* s = std::any_cast<StatMng_Player*>(&aobjValue[2])) Stat = *s;
  }
  if (aobjValue.size() > 3) {
    if (const auto* c = std::any_cast<std::vector<const TCardInfoData*>>(&aobjValue[3])) m_Cards = *c;
  }
  _miniCardsDictionary.clear();
  _secondSelect = false;
  _isAdSelect = false;
  const BattleInfo* info = BATTLEINFO();
  // Pick mode lets the player mark several cards and take them together with the get button. It
  // applies to normal offers of the horde dungeon only.
  _isPickMode = info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde && m_Grade == 0;
  _picks.clear();

  // Slot 0 belongs to the bunker, heroes follow in the battle's order and -1 marks a free slot.
  // Heroes 12 and 15 with four slots give 0, 12, 15, -1.
  std::vector<int> units{0};
  if (Mng != nullptr) {
    const std::vector<int> heroes = Mng->GetAllUnitIdx(0);
    units.insert(units.end(), heroes.begin(), heroes.end());
  }
  for (std::size_t i = 0; i < Units.size(); ++i) {
    const int unit = i < units.size() ? units[i] : -1;
    if (Units[i] != nullptr) Units[i]->SetData(unit, Mng, Item_LevelUpCard_Mini::Anim::OnNormal);
    // Kept parallel to Units, with an entry even where the widget is null, so an index found here
    // is also the index of the slot to fly to.
    _miniCardsDictionary.push_back(unit);
  }
  RecntCnt = Stat != nullptr ? Stat->GetCardResetCnt() : 0;
  if (Titles.size() > 0 && Titles[0] != nullptr) Titles[0]->SetActive(m_Grade == 0);
  if (Titles.size() > 1 && Titles[1] != nullptr) Titles[1]->SetActive(m_Grade != 0);

  // The flag is up only during the base call. A face built inside that call holds its cards with
  // SetAnimWait; a rebuild after a re-deal does not.
  _isOpening = true;
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  _isOpening = false;
  if (Mng == nullptr || m_Cards.empty()) {
    // Nothing to pick: the opener should not have opened it; leave at once rather than stall.
    engine::Log::Warn("[Battle_LevelUp] opened without a battle or without cards; closing");
    DelayClose();
  }
  TutoNextAt(7);
}

// Repaints the slots from the battle's current heroes. It leaves _miniCardsDictionary alone,
// because that list may already hold heroes whose cards are still flying.
void Battle_LevelUp::SetUnitData() {
  std::vector<int> units{0};
  if (Mng != nullptr) {
    const std::vector<int> heroes = Mng->GetAllUnitIdx(0);
    units.insert(units.end(), heroes.begin(), heroes.end());
  }
  for (std::size_t i = 0; i < Units.size(); ++i) {
    if (Units[i] != nullptr) Units[i]->SetData(i < units.size() ? units[i] : -1, Mng, Item_LevelUpCard_Mini::Anim::OnNormal);
  }
}

void Battle_LevelUp::SetAdIcon() {
  // The condition groups as (battle present and adverts removed), so without a battle the plain
  // advert icon is shown.
  if (AdIcon != nullptr) AdIcon->SetSprite(Mng != nullptr && Mng->IsRemoveADs() ? kAdIconRemoved : kAdIcon);
}

void Battle_LevelUp::SetMembershipUI() {
  const bool show = Mng != nullptr && Mng->HasClearedNormalStage() && !Mng->IsRemoveADs();
  for (Item_Content* b : Memberships) {
    if (b != nullptr) b->GetObject()->SetActive(show);
  }
}

// Runs for the opening and again after a re-deal. The short path matters because a full build
// would deal the cards' appearance again and make them unclickable until it ends.
void Battle_LevelUp::SetUI() {
  if (_isMembershipOpen) {
    // Back from the membership popup: only its buttons and the advert icon change.
    _isMembershipOpen = false;
    SetMembershipUI();
    SetAdIcon();
    return;
  }
  PopupBase::SetUI();
  SetUnitData();
  SetMembershipUI();
  if (m_Grade == 0) BuildNormalFace();
  else BuildBossFace();
}

std::vector<Item_LevelUpCard_Big_Var*>& Battle_LevelUp::FaceCards() { return m_Grade == 0 ? NormalCards : BossCards; }

// The element is switched to the type before its card is fetched, and CardAt later relies on that
// stored type. Callers must handle null, for a missing element or a type without a card.
Item_LevelUpCard_Big_Base* Battle_LevelUp::GetCard(Item_LevelUpCard_Big_Var* element, ECardType type) {
  if (element == nullptr) return nullptr;
  element->SetData(type);
  Item_LevelUpCard_Big_Base* card = element->GetCard(type);
  if (card != nullptr) card->SetFxLayer(RankFxLayer);
  return card;
}

// Returns the card now showing at a position of the current face. Null covers an index out of
// range, an empty element and an element that has not been given a type yet.
Item_LevelUpCard_Big_Base* Battle_LevelUp::CardAt(int i) const {
  const auto& cards = m_Grade == 0 ? NormalCards : BossCards;
  if (i < 0 || static_cast<std::size_t>(i) >= cards.size() || cards[static_cast<std::size_t>(i)] == nullptr) return nullptr;
  Item_LevelUpCard_Big_Var* element = cards[static_cast<std::size_t>(i)];
  return element->CurrentType() == ECardType::END ? nullptr : element->GetCard(element->CurrentType());
}

// An unturned boss card has no data, so its position shows the Normal card until OpenBossCard
// switches it to the drawn type.
ECardType Battle_LevelUp::GetCardType(std::size_t i) const {
  return i < m_Cards.size() && m_Cards[i] != nullptr ? m_Cards[i]->Type : ECardType::Normal;
}

void Battle_LevelUp::BuildNormalFace() {
  if (NormalActive != nullptr) NormalActive->SetActive(true);
  if (BossActive != nullptr) BossActive->SetActive(false);
  int shown = 0;
  for (std::size_t i = 0; i < NormalCards.size(); ++i) {
    Item_LevelUpCard_Big_Var* element = NormalCards[i];
    if (element == nullptr) continue;
    const bool active = i < m_Cards.size() && m_Cards[i] != nullptr;
    element->GetObject()->SetActive(active);
    if (!active) continue;
    ++shown;
    Item_LevelUpCard_Big_Base* card = GetCard(element, GetCardType(i));
    if (card == nullptr) continue;
    engine::Ref<Battle_LevelUp> self(this);
    const int pos = static_cast<int>(i);
    // The callback carries the position, not the card data, so a click is resolved against m_Cards
    // as it stands at that moment.
    card->SetData(m_Cards[i], Item_LevelUpCard_Big_Base::Anim::None, [self, pos] {
      if (self.IsValid()) self->OnClick_NormalCard(pos);
    });
    card->SetInfo(false);
    // Clicks and card details stay off until the appear animation ends. The card reference is
    // checked there because the card may be gone by then.
    card->SetInteract(false);
    engine::Ref<Item_LevelUpCard_Big_Base> cardRef(card);
    card->SetAnim(Item_LevelUpCard_Big_Base::Anim::Appear, [cardRef] {
      if (!cardRef.IsValid()) return;
      cardRef->SetInfo(true);
      cardRef->SetInteract(true);
    });
    // All cards start together with the screen.
    if (_isOpening) card->SetAnimWait();
  }
  FitNormalRow(shown);
  const bool resets = RecntCnt > 0;
  if (AdBtn != nullptr) AdBtn->GetObject()->SetActive(resets);
  if (RemainCnt != nullptr) {
    RemainCnt->GetObject()->SetActive(resets);
    const ToolData* td = TDATA();
    const BattleInfo* info = BATTLEINFO();
    const int granted = info != nullptr && info->TStage != nullptr ? info->TStage->ResetCardCnt_Ads : 0;
    // Shows resets left over resets granted by the stage: 1 left of 2 granted fills the text with
    // 1 and 2. Without stage data the second number is 0.
    if (td != nullptr) RemainCnt->SetText(td->GetString(kUiRemainResets, {RecntCnt, granted}));
  }
  SetAdIcon();
  // Must follow the reset button code above, since SetPickUI sets the same button and counter
  // again according to the marks.
  if (_isPickMode) SetPickUI();
  else if (GetBtn != nullptr) GetBtn->GetObject()->SetActive(false);
}

namespace {
// The card rows are laid out once per deal (their groups stay disabled), so a card that flies
// off or is hidden leaves the others where they are.
void RebuildRow(engine::Object* row) {
  if (row == nullptr) return;
  if (auto* rt = row->GetComponent<engine::ui::RectTransform>()) engine::ui::ForceRebuildLayoutImmediate(rt, true);
}
}  // namespace

void Battle_LevelUp::FitNormalRow(int shown) {
  // The first rebuild brings the card and row sizes up to date before they are measured. Rows of
  // up to three cards need nothing more.
  RebuildRow(NormalRow);
  if (NormalRow == nullptr || shown <= 3 || NormalCards.empty() || NormalCards[0] == nullptr) return;
  auto* row = NormalRow->GetComponent<engine::ui::RectTransform>();
  auto* cardRect = NormalCards[0]->GetObject()->GetComponent<engine::ui::RectTransform>();
  if (row == nullptr || cardRect == nullptr) return;
  const auto* group = NormalRow->GetComponent<engine::ui::HorizontalLayoutGroup>();
  const float spacing = group != nullptr ? group->spacing : 0.0f;
  const float w = cardRect->Size().x;
  const auto n = static_cast<float>(shown);
  // n cards have n - 1 gaps. Four cards of 280 with a spacing of 30 need 1120 + 90 = 1210.
  const float needed = w * n + spacing * (n - 1.0f);
  if (needed <= 0.0f) return;
  // The row keeps the width it has in the layout: more cards are drawn smaller.
  const float scale = row->Size().x * NormalRow->LocalScale().x / needed;
  NormalRow->SetLocalScale({scale, scale, scale});
  row->SetSizeWithCurrentAnchors(0, needed);
  // The row has just become wider inside, so its cards must be placed again.
  RebuildRow(NormalRow);
}

void Battle_LevelUp::BuildBossFace() {
  if (NormalActive != nullptr) NormalActive->SetActive(false);
  if (BossActive != nullptr) BossActive->SetActive(true);
  for (std::size_t i = 0; i < BossCards.size(); ++i) {
    Item_LevelUpCard_Big_Var* element = BossCards[i];
    if (element == nullptr) continue;
    // Unlike the normal face, a null entry still shows its element: it is a card waiting to be
    // turned.
    const bool active = i < m_Cards.size();
    element->GetObject()->SetActive(active);
    if (!active) continue;
    Item_LevelUpCard_Big_Base* card = GetCard(element, GetCardType(i));
    if (card == nullptr) continue;
    card->SetInfo(false);
    card->SetAdBtn(false);
    engine::Ref<Battle_LevelUp> self(this);
    const int pos = static_cast<int>(i);
    // A locked card reports its click by position; OpenBossCard clears the lock once the card is
    // turned.
    card->SetLock([self, pos] {
      if (self.IsValid()) self->OnClick_BossCard(pos);
    });
    card->SetInteract(true);
  }
  if (BossBottom != nullptr) BossBottom->SetActive(false);
  // The second line appears only for offers of more than three cards.
  if (BossLine2 != nullptr) BossLine2->SetActive(m_Cards.size() > 3);
  RebuildRow(BossLine1);
  RebuildRow(BossLine2);
  if (AdBtn != nullptr) AdBtn->GetObject()->SetActive(false);
  if (RemainCnt != nullptr) RemainCnt->GetObject()->SetActive(false);
  if (GetBtn != nullptr) GetBtn->GetObject()->SetActive(false);
}

// --- buttons ---------------------------------------------------------------------------------------

void Battle_LevelUp::SetInteract_Btns(bool on) {
  if (AdBtn != nullptr) AdBtn->SetBtnInteractable(on);
  for (Item_Content* b : Memberships) {
    if (b != nullptr) b->SetBtnInteractable(on);
  }
  for (Item_LevelUpCard_Mini* slot : Units) {
    if (slot != nullptr) slot->SetMixBtnIneract(on);
  }
}

void Battle_LevelUp::SetCardsClickable(bool on) {
  auto& cards = FaceCards();
  for (std::size_t i = 0; i < cards.size() && i < m_Cards.size(); ++i) {
    if (Item_LevelUpCard_Big_Base* card = CardAt(static_cast<int>(i))) card->SetInteract(on);
  }
}

// Touches only positions that are visible and still unturned. Clickability goes with the advert
// mark, which is needed because MoveToTarget has switched the cards off before an advert offer
// begins.
void Battle_LevelUp::SetActive_BossAdBtns(bool on) {
  for (std::size_t i = 0; i < BossCards.size() && i < m_Cards.size(); ++i) {
    if (m_Cards[i] != nullptr || BossCards[i] == nullptr || !BossCards[i]->GetObject()->ActiveSelf()) continue;
    if (Item_LevelUpCard_Big_Base* card = CardAt(static_cast<int>(i))) {
      card->SetAdBtn(on);
      card->SetInteract(on);
    }
  }
}

void Battle_LevelUp::OnClick_NormalCard(int i) {
  if (m_Leaving || m_Grade != 0 || i < 0 || static_cast<std::size_t>(i) >= m_Cards.size() || m_Cards[i] == nullptr) return;
  if (m_Picked) return;
  if (_isPickMode) {
    // An offer smaller than DUNGEON_CARD_PICK lowers the number to take, so a short deal can still
    // be completed. SetPickUI and OnClick_Get compute the same limit and must agree with this one.
    const int m = std::min<int>(DUNGEON_CARD_PICK, static_cast<int>(m_Cards.size()));
    const auto it = std::find(_picks.begin(), _picks.end(), i);
    // Clicking a marked card unmarks it, which also works when the limit is reached.
    if (it != _picks.end()) {
      _picks.erase(it);
    } else {
      if (static_cast<int>(_picks.size()) >= m) return;  // refused silently
      _picks.push_back(i);
    }
    PlayButton();
    SetPickUI();
    return;
  }
  // Set before the card is applied, so neither a second click nor a late advert answer can change
  // the offer while the card flies.
  m_Picked = true;  // one pick per normal offer
  SetInteract_Btns(false);
  PlayButton();
  if (Mng != nullptr) Mng->SelectCard(0, m_Cards[i]->Idx, true);
  if (Item_LevelUpCard_Big_Base* card = CardAt(i)) card->PlayPickFx();
  engine::Ref<Battle_LevelUp> self(this);
  MoveToTarget(static_cast<std::size_t>(i), false, [self](engine::Object* e) {
    if (self.IsValid()) self->OnNormaldArrivedCB(e);
  }, {});
}

void Battle_LevelUp::SetPickUI() {
  const int m = std::min<int>(DUNGEON_CARD_PICK, static_cast<int>(m_Cards.size()));
  for (std::size_t i = 0; i < NormalCards.size() && i < m_Cards.size(); ++i) {
    Item_LevelUpCard_Big_Base* card = CardAt(static_cast<int>(i));
    if (card == nullptr) continue;
    const bool marked = std::find(_picks.begin(), _picks.end(), static_cast<int>(i)) != _picks.end();
    // Each card gets a position, marked or not, so unmarking drops it back to 0.
    card->GetObject()->SetLocalPosition({0.0f, marked ? kPickLift : 0.0f, 0.0f});
  }
  const auto marked = static_cast<int>(_picks.size());
  if (const ToolData* td = TDATA(); td != nullptr && CardGuide != nullptr) {
    // With a limit of 2, no mark asks for a pick, one mark shows the partial text and two marks
    // the finished one.
    CardGuide->SetText(td->GetString(marked == 0 ? kUiPickNone : (marked < m ? kUiPickSome : kUiPickDone)));
  }
  if (GetBtn != nullptr) GetBtn->GetObject()->SetActive(marked > 0);
  // A re-deal would throw the marks away, so resets are offered only while nothing is marked.
  const bool resets = marked == 0 && RecntCnt > 0;
  if (AdBtn != nullptr) AdBtn->GetObject()->SetActive(resets);
  if (RemainCnt != nullptr) RemainCnt->GetObject()->SetActive(resets);
}

void Battle_LevelUp::OnClick_Get() {
  if (m_Leaving || !_isPickMode) return;
  const int m = std::min<int>(DUNGEON_CARD_PICK, static_cast<int>(m_Cards.size()));
  // The button is visible from the first mark, but the click counts only with the full number of
  // marks. The zero test keeps an empty offer from being taken.
  if (static_cast<int>(_picks.size()) != m || m == 0 || m_Picked) return;
  m_Picked = true;
  SetInteract_Btns(false);
  if (GetBtn != nullptr) GetBtn->SetBtnInteractable(false);
  PlayButton();
  const std::vector<int> picks = _picks;
  engine::Ref<Battle_LevelUp> self(this);
  for (std::size_t k = 0; k < picks.size(); ++k) {
    const auto i = static_cast<std::size_t>(picks[k]);
    if (Mng != nullptr) Mng->SelectCard(0, m_Cards[i]->Idx, true);
    if (Item_LevelUpCard_Big_Base* card = CardAt(picks[k])) card->PlayPickFx();
    // Several cards fly together, and only the last one in the list refreshes the slots and closes
    // the screen. The others just hide themselves on landing.
    const bool last = k + 1 == picks.size();
    MoveToTarget(i, false, [self, last](engine::Object* e) {
      if (!self.IsValid()) return;
      if (last) self->OnNormaldArrivedCB(e);
      else if (e != nullptr) e->SetActive(false);
    }, {});
  }
}

void Battle_LevelUp::OnClick_Ads() {
  if (m_Leaving || m_Picked || Mng == nullptr || RecntCnt <= 0 || m_Grade != 0) return;
  engine::Ref<Battle_LevelUp> self(this);
  Mng->BuyShopItem(static_cast<int>(EShopIdx::Stage_CardReset_ADs), [self](int result) {
    // The answer may come much later, so the screen is checked again: it may be gone, closing, or
    // have a pick under way. Only a result of 0 counts as bought.
    if (!self.IsValid() || result != 0 || self->m_Leaving || self->m_Picked) return;
    Battle_LevelUp& me = *self;
    if (me.Stat != nullptr) me.Stat->SetCardResetCnt(-1);
    // RecntCnt is the screen's own copy, read once in SetData, so it must be lowered along with
    // the player's count.
    --me.RecntCnt;
    std::vector<const TCardInfoData*> deal = me.Mng->GetCanSelectCard(me.m_Grade, static_cast<int>(me.m_Cards.size()));
    // A re-deal that finds nothing keeps the cards on the table: the screen must stay usable.
    if (!deal.empty()) me.m_Cards = std::move(deal);
    // Marks are positions in the old deal and would point at different cards in the new one.
    me._picks.clear();
    me.SetUI();
  });
}

void Battle_LevelUp::OnClick_Membership() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  // Raised before the popup opens, so that the next SetUI takes the short path. It is taken back
  // when no popup came up; otherwise the rebuild after a re-deal would be skipped and the old
  // cards would stay on view.
  _isMembershipOpen = true;
  if (ui->Set_Popup(PopupName::Lobby_Battle_Premium) == nullptr) _isMembershipOpen = false;
}

// --- boss face -------------------------------------------------------------------------------------

bool Battle_LevelUp::OpenBossCard(std::size_t i) {
  if (Mng == nullptr || i >= m_Cards.size() || i >= BossCards.size()) return false;
  const std::vector<const TCardInfoData*> offer = Mng->GetCanSelectCard(m_Grade, 1);
  if (offer.empty() || offer[0] == nullptr) return false;
  m_Cards[i] = offer[0];
  Mng->SelectCard(0, offer[0]->Idx, true);
  Item_LevelUpCard_Big_Base* card = GetCard(BossCards[i], offer[0]->Type);
  if (card != nullptr) {
    card->SetInfo(false);
    card->SetLock({});
    card->SetData(offer[0], Item_LevelUpCard_Big_Base::Anim::None, {});
  }
  return true;
}

// Turns one card, then settles what the turn leads to. A second turn ends the offer. On the first
// turn the "all cards" chance is tried, then the "one more" chance, and otherwise the card counts
// as a single pick.
void Battle_LevelUp::OnClick_BossCard(int i) {
  if (m_Leaving || m_Grade == 0 || i < 0 || static_cast<std::size_t>(i) >= m_Cards.size()) return;
  if (m_Cards[static_cast<std::size_t>(i)] != nullptr) return;  // already turned
  if (_isAdSelect) {
    OnClick_BossAd(i);
    return;
  }
  SetInteract_Btns(false);
  PlayButton();
  const auto pos = static_cast<std::size_t>(i);
  if (!OpenBossCard(pos)) {
    DelayClose();
    return;
  }
  engine::Ref<Battle_LevelUp> self(this);
  if (_secondSelect) {
    MoveToTarget(pos, true, [self](engine::Object* e) {
      if (!self.IsValid()) return;
      self->BannerAnim(self->Banner(0), false);
      self->OnNormaldArrivedCB(e);
    }, {});
    return;
  }
  const auto single = [self](engine::Object* e) {
    if (self.IsValid()) self->OnBossSingleArrivedCB(e);
  };
  // With nothing left to draw, an extra turn would be empty, so both chances are skipped.
  // OpenBossCard succeeded, which means Mng is not null here.
  if (Mng->GetCanSelectCard(m_Grade, 1).empty()) {
    MoveToTarget(pos, true, single, {});
    return;
  }
  const BattleInfo* info = BATTLEINFO();
  const std::array<float, 3> prob =
      info != nullptr && info->TStage != nullptr ? info->TStage->CardSelectProb : std::array<float, 3>{0, 0, 0};
  const float r1 = Mng->RandomValue();
  // The two chances use separate draws, so the second applies only when the first missed. With
  // even draws over 0..1, prob[1] = 0.1 and prob[0] = 0.3, all cards come in 10%, one more in 0.9
  // * 0.3 = 27% and a single card in 63% of turns.
  if (r1 < prob[1]) {
    if (SoundMng* snd = SND()) snd->PlayEffSound(BattleSnd::ui_extra_allget);
    MoveToTarget(pos, true, [self](engine::Object* e) {
      if (self.IsValid()) self->OnAllSelectArrivedCB(e);
    }, [self] {
      if (self.IsValid()) self->BannerAnim(self->Banner(1), true);
    });
    return;
  }
  const float r2 = Mng->RandomValue();
  if (r2 < prob[0]) {
    // The side buttons come back at once, but the cards stay off from MoveToTarget until
    // OnSecondSelectArrivedCB, so the second turn waits for the first card to land.
    SetInteract_Btns(true);
    _secondSelect = true;
    if (SoundMng* snd = SND()) snd->PlayEffSound(BattleSnd::ui_extra_onemore);
    MoveToTarget(pos, true, [self](engine::Object* e) {
      if (self.IsValid()) self->OnSecondSelectArrivedCB(e);
    }, [self] {
      if (self.IsValid()) self->BannerAnim(self->Banner(0), true);
    });
    return;
  }
  MoveToTarget(pos, true, single, {});
}

// Element visibility counts too: a hidden element is no position the player could turn.
bool Battle_LevelUp::HasEmptyBossPosition() const {
  for (std::size_t i = 0; i < m_Cards.size() && i < BossCards.size(); ++i) {
    if (m_Cards[i] == nullptr && BossCards[i] != nullptr && BossCards[i]->GetObject()->ActiveSelf()) return true;
  }
  return false;
}

// Shared first step of an arrival that ends a stage. The slots are refreshed before the effect
// plays, so it runs over their new contents. The element is null when MoveToTarget could not move
// a card.
void Battle_LevelUp::ArrivedCommon(engine::Object* element) {
  if (element != nullptr) element->SetActive(false);
  SetUnitData();
  PlayArriveFx();
}

void Battle_LevelUp::OnBossSingleArrivedCB(engine::Object* element) {
  ArrivedCommon(element);
  // The advert offer needs an unturned position, an advert left for this player and a card that
  // can still be drawn. If one of these is missing, the screen closes.
  if (HasEmptyBossPosition() && Stat != nullptr && Stat->IsRemainBossCardAd() && Mng != nullptr &&
      !Mng->GetCanSelectCard(m_Grade, 1).empty()) {
    _isAdSelect = true;
    SetActive_BossAdBtns(true);
    SetInteract_Btns(true);
    if (BossBottom != nullptr) BossBottom->SetActive(true);
    if (BossGetBtn != nullptr) BossGetBtn->SetBtnInteractable(true);
    return;
  }
  DelayClose();
}

void Battle_LevelUp::OnSecondSelectArrivedCB(engine::Object* element) {
  ArrivedCommon(element);
  // Turned cards become clickable as well, but OnClick_BossCard ignores a position that already
  // holds data.
  SetCardsClickable(true);
}

void Battle_LevelUp::OnAllSelectArrivedCB(engine::Object* element) {
  ArrivedCommon(element);
  // All positions are opened before the first one moves, because the last flight has to be known
  // in advance. With five positions and number 2 already turned, the list is 0, 1, 3, 4 and the
  // flight from 4 closes the screen. Positions that draw nothing stay out of the list, so they
  // cannot hold up the end.
  std::vector<std::size_t> opened;
  for (std::size_t i = 0; i < m_Cards.size() && i < BossCards.size(); ++i) {
    if (m_Cards[i] != nullptr || BossCards[i] == nullptr || !BossCards[i]->GetObject()->ActiveSelf()) continue;
    if (OpenBossCard(i)) opened.push_back(i);
  }
  if (opened.empty()) {
    DelayClose();
    return;
  }
  engine::Ref<Battle_LevelUp> self(this);
  for (std::size_t k = 0; k < opened.size(); ++k) {
    const bool last = k + 1 == opened.size();
    MoveToTarget(opened[k], true, [self, last](engine::Object* e) {
      if (!self.IsValid()) return;
      if (last) self->OnNormaldArrivedCB(e);
      else if (e != nullptr) e->SetActive(false);
    }, {});
  }
}

void Battle_LevelUp::OnClick_BossAd(int i) {
  if (m_Leaving || !_isAdSelect || Mng == nullptr) return;
  PlayButton();
  // Advert cards and side buttons go off while the purchase is pending, so a second one cannot be
  // started from here.
  SetActive_BossAdBtns(false);
  SetInteract_Btns(false);
  // The take-and-close button stays: an advert entry that cannot be bought any more never
  // answers, and the player must still be able to leave with what was received.
  engine::Ref<Battle_LevelUp> self(this);
  Mng->BuyShopItem(static_cast<int>(EShopIdx::Stage_BossCard_ADs), [self, i](int result) {
    if (!self.IsValid() || self->m_Leaving || !self->_isAdSelect) return;
    Battle_LevelUp& me = *self;
    // A failed purchase restores the offer as it was, and the player may try again or leave.
    if (result != 0) {
      me.SetActive_BossAdBtns(true);
      me.SetInteract_Btns(true);
      if (me.BossGetBtn != nullptr) me.BossGetBtn->SetBtnInteractable(true);
      return;
    }
    if (me.Stat != nullptr) me.Stat->AddBossCardAdCnt();
    // Cleared before the card is opened, since one purchase ends the advert stage. The turned card
    // then takes the ordinary path to closing.
    me._isAdSelect = false;
    if (me.BossBottom != nullptr) me.BossBottom->SetActive(false);
    if (!me.OpenBossCard(static_cast<std::size_t>(i))) {
      me.DelayClose();
      return;
    }
    me.MoveToTarget(static_cast<std::size_t>(i), true, [self](engine::Object* e) {
      if (self.IsValid()) self->OnNormaldArrivedCB(e);
    }, {});
  });
}

void Battle_LevelUp::OnClick_BossGet() {
  if (m_Leaving) return;
  if (BossGetBtn != nullptr) BossGetBtn->SetBtnInteractable(false);
  SetActive_BossAdBtns(false);
  // Set by hand because this exit skips DelayClose and its wait. It also makes later clicks and a
  // DelayClose from elsewhere do nothing.
  m_Leaving = true;
  TutoNextAt(9);
  Close(0);
}

// --- moving cards ----------------------------------------------------------------------------------

void Battle_LevelUp::MoveToTarget(std::size_t i, bool reveal, ArriveCB endCb, std::function<void()> revealEnd) {
  SetCardsClickable(false);
  auto& cards = FaceCards();
  if (i >= cards.size() || cards[i] == nullptr || i >= m_Cards.size() || m_Cards[i] == nullptr) {
    if (endCb) endCb(nullptr);
    return;
  }
  const TCardInfoData* data = m_Cards[i];
  const ToolData* td = TDATA();
  const int brings = td != nullptr ? CardRules::IsActiveCard(*td, *data) : 0;
  int slot = -1;
  for (std::size_t k = 0; k < _miniCardsDictionary.size(); ++k) {
    const int unit = _miniCardsDictionary[k];
    // A hero-bringing card takes the first free slot, other cards go to the slot of their unit.
    // With 0, 12, -1, -1 a card that brings 15 goes to slot 2 and leaves 0, 12, 15, -1.
    if ((brings > 0 && unit == -1) || (brings <= 0 && unit == data->Unit)) {
      slot = static_cast<int>(k);
      // A second hero-bringing card looks for the next empty slot.
      _miniCardsDictionary[k] = brings > 0 ? brings : data->Unit;
      // Two cards for one unit share a slot, which is listed once so that its effect plays once.
      if (std::find(_arriveSlots.begin(), _arriveSlots.end(), slot) == _arriveSlots.end()) _arriveSlots.push_back(slot);
      break;
    }
  }
  Item_LevelUpCard_Big_Base* card = CardAt(static_cast<int>(i));
  if (reveal && card != nullptr) card->SetAnim(Item_LevelUpCard_Big_Base::Anim::Appear, std::move(revealEnd));
  StartRoutine(DelayMove(engine::Ref<engine::Object>(cards[i]->GetObject()), slot, reveal, std::move(endCb)));
}

namespace {
// An element without a card counts as not animating, so the wait in DelayMove ends instead of
// running on.
bool CardAnimating(engine::Object* element) {
  auto* var = element->GetComponent<Item_LevelUpCard_Big_Var>();
  Item_LevelUpCard_Big_Base* card = var != nullptr ? var->GetCard(var->CurrentType()) : nullptr;
  return card != nullptr && card->IsAnim();
}
}  // namespace

engine::Routine Battle_LevelUp::DelayMove(engine::Ref<engine::Object> element, int slot, bool reveal, ArriveCB endCb) {
  // A revealed card is read in place before it leaves. One frame passes before the first check,
  // and the reference is tested on each turn because the element may be destroyed during the wait.
  if (reveal) {
    co_await engine::NextFrame{};
    while (element.IsValid() && CardAnimating(element.Get())) co_await engine::NextFrame{};
  }
  if (!element.IsValid()) co_return;
  PlayCardToSlot(element.Get(), slot, std::move(endCb));
}

void Battle_LevelUp::PlayCardToSlot(engine::Object* element, int slot, ArriveCB endCb) {
  // No slot for the card (it was applied all the same): it simply leaves the table.
  if (slot < 0 || static_cast<std::size_t>(slot) >= Units.size() || Units[static_cast<std::size_t>(slot)] == nullptr) {
    if (endCb) endCb(element);
    return;
  }
  // Drawn last among its siblings, the card passes over the others of its row.
  element->SetAsLastSibling();
  engine::TweenManager& tweens = GetEngine().Tweens();
  // A tween still running on the card would compete with the flight for its position and scale.
  tweens.Stop(element);
  const engine::Vec3 target = Units[static_cast<std::size_t>(slot)]->GetObject()->Position();
  // Unscaled time lets the card fly while game time is stopped.
  tweens.MoveTo(element, target, kFlySeconds).SetEase(engine::Ease::InOutQuad).SetUnscaledTime();
  engine::Ref<engine::Object> ref(element);
  // Shrinks to 0.3 of the present scale, so a card in a fitted row keeps its proportion. Both
  // tweens last kFlySeconds, and this one alone reports the arrival, which keeps endCb to a single
  // call.
  tweens.ScaleTo(element, element->LocalScale() * 0.3f, kFlySeconds)
      .SetEase(engine::Ease::InOutQuad)
      .SetUnscaledTime()
      .OnComplete([ref, endCb] {
        if (endCb) endCb(ref.Get());
      });
}

void Battle_LevelUp::PlayArriveFx() {
  for (const int slot : _arriveSlots) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < Units.size() && Units[static_cast<std::size_t>(slot)] != nullptr) {
      Units[static_cast<std::size_t>(slot)]->PlayGetFx();
    }
  }
  // Emptied so that the next arrival does not replay the effect on earlier slots.
  _arriveSlots.clear();
}

void Battle_LevelUp::OnNormaldArrivedCB(engine::Object* element) {
  ArrivedCommon(element);
  DelayClose();
}

// Several paths may ask to close, but only the first starts the routine. m_Leaving goes up before
// the wait, so clicks during the delay are refused.
void Battle_LevelUp::DelayClose() {
  if (m_Leaving) return;
  m_Leaving = true;
  StartRoutine(DelayCloseRoutine());
}

engine::Routine Battle_LevelUp::DelayCloseRoutine() {
  // Waits in real seconds, so the screen closes even while game time is stopped.
  co_await engine::WaitRealSeconds{kCloseDelay};
  TutoNextAt(9);
  Close(0);
}

// --- banners -----------------------------------------------------------------------------------------

void Battle_LevelUp::BannerAnim(engine::ui::CanvasGroup* group, bool open) {
  if (group == nullptr) return;
  // The fade writes its alpha through this member, so it acts on the banner named in the latest
  // call and stops safely if that banner is destroyed.
  _banner = engine::Ref<engine::ui::CanvasGroup>(group);
  engine::Object* object = group->GetObject();
  engine::TweenManager& tweens = GetEngine().Tweens();
  // Ends an unfinished opening before a closing starts, or the reverse, so that two tweens do not
  // pull on one banner.
  tweens.Stop(object);
  engine::Ref<Battle_LevelUp> self(this);
  const auto setAlpha = [self](float a) {
    if (self.IsValid() && self->_banner.IsValid()) self->_banner->alpha = a;
  };
  if (open) {
    object->SetActive(true);
    // The start values must be set before the tweens begin. The banner unfolds from height 0 in
    // 0.4 s, with OutBack overshooting slightly, and is fully opaque after half that time.
    group->alpha = 0.0f;
    object->SetLocalScale({1.0f, 0.0f, 1.0f});
    tweens.ScaleTo(object, {1.0f, 1.0f, 1.0f}, 0.4f).SetEase(engine::Ease::OutBack).SetUnscaledTime();
    tweens.Value(object, 0.0f, 1.0f, 0.2f).SetEase(engine::Ease::Linear).SetUnscaledTime().OnUpdate(setAlpha);
    return;
  }
  tweens.ScaleTo(object, {1.0f, 0.0f, 1.0f}, 0.4f).SetEase(engine::Ease::InQuad).SetUnscaledTime();
  // Starts from the present alpha, so closing a banner that is still fading in does not make it
  // jump to full opacity.
  tweens.Value(object, group->alpha, 0.0f, 0.4f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaledTime()
      .OnUpdate(setAlpha)
      .OnComplete([setAlpha] { setAlpha(0.0f); });
}
