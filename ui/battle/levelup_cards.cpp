/*
 * Drives the cards of the level-up screens. A holder loads one look per card kind and hands out
 * its card component, whose SetData fills the texts and starts an animation through SetAnim.
 * SetAnim polls the animator in a routine, and a serial number keeps an outdated routine from
 * ending a newer animation. The rank glow follows its target each LateUpdate, while the mini card
 * shows one unit and runs its landing flash as a restartable routine.
 */
#include "ui/battle/levelup_cards.h"

#include <algorithm>
#include <cmath>

#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "battle/values/card_values.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "user/util/utile_class_engine.h"

namespace {
constexpr const char* kAdIcon = "UI/Icon/icon_ADs";
constexpr int kUiNormalCaption = 33;
constexpr int kUiTreeCaption = 35;

std::string_view AnimName(Item_LevelUpCard_Big_Base::Anim anim) {
  switch (anim) {
    case Item_LevelUpCard_Big_Base::Anim::Lock: return "Lock";
    case Item_LevelUpCard_Big_Base::Anim::Appear: return "Appear";
    default: return "";
  }
}

std::string_view MiniAnimName(Item_LevelUpCard_Mini::Anim anim) {
  switch (anim) {
    case Item_LevelUpCard_Mini::Anim::Lock: return "Lock";
    case Item_LevelUpCard_Mini::Anim::On: return "On";
    case Item_LevelUpCard_Mini::Anim::OnNormal: return "OnNormal";
    case Item_LevelUpCard_Mini::Anim::OnNormal_NoMix: return "OnNormal_NoMix";
  }
  return "";
}
}  // namespace

// --- Item_LevelUpCard_Big_Base --------------------------------------------------------------------

void Item_LevelUpCard_Big_Base::SetData(const TCardInfoData* card, Anim anim, std::function<void()> cb) {
  // A null card still replaces the callback and turns the card face up, but icon and texts keep
  // their former content.
  _cardData = card;
  _CB = std::move(cb);
  m_Locked = false;
  if (Back != nullptr) Back->SetActive(false);
  const ToolData* td = TDATA();
  if (card != nullptr) {
    if (Icon != nullptr) Icon->SetSprite(card->Icon);
    if (Rank != nullptr) Rank->SetText(std::to_string(card->Rank));
    if (Name != nullptr) Name->SetText(td != nullptr ? card->GetName(*td) : std::string());
    if (Desc != nullptr) Desc->SetText(td != nullptr ? card->GetDesc(*td) : std::string());
  }
  // Playing an animation here passes an empty end callback, which discards one still pending from
  // an earlier SetAnim. None leaves it pending.
  if (anim != Anim::None) SetAnim(anim, {});
}

void Item_LevelUpCard_Big_Base::SetInfo(bool active) {
  if (Info != nullptr) Info->SetActive(active);
}

void Item_LevelUpCard_Big_Base::SetLock(std::function<void()> cb) {
  _cardData = nullptr;
  // The callback stays clickable while the card is face down; GetCardData returns null until the
  // next SetData.
  _CB = std::move(cb);
  m_Locked = true;
  if (Back != nullptr) Back->SetActive(true);
  SetAnim(Anim::Lock, {});
  // The lock pose shows at once.
  if (AnimCtl != nullptr) AnimCtl->AdvanceBy(0.0f);
}

void Item_LevelUpCard_Big_Base::SetAnim(Anim anim, std::function<void()> endCb) {
  if (anim == Anim::None) return;
  _animEndCb = std::move(endCb);
  // Each start gets its own number. If Lock starts as 1 and Appear follows as 2, the routine of 1
  // wakes, sees 2 and leaves Appear's callback alone.
  ++m_AnimSerial;
  if (AnimCtl != nullptr) AnimCtl->SetTrigger(AnimName(anim));
  // Without an end event in the layout the end is seen when the animator stops playing.
  StartRoutine(WaitAnimEnd(m_AnimSerial));
}

engine::Routine Item_LevelUpCard_Big_Base::WaitAnimEnd(int serial) {
  // The animator is first asked one frame after the trigger was set. Without an animator IsAnim is
  // false, so the end callback runs after this frame unless a hold is counting.
  co_await engine::NextFrame{};
  // A hold counts as still running, so the end is not reported while SetAnimWait has the animator
  // stopped.
  co_await engine::WaitWhile{[self = this] { return self->_animWait > 0 || self->IsAnim(); }};
  if (serial == m_AnimSerial) AnimEndCB();
}

void Item_LevelUpCard_Big_Base::AnimEndCB() {
  // The callback is taken out before it runs. It may therefore start another animation with a new
  // callback, and a second end signal for the same animation finds nothing to call.
  auto cb = std::move(_animEndCb);
  _animEndCb = nullptr;
  if (cb) cb();
}

void Item_LevelUpCard_Big_Base::SetAnimWait() {
  _animWait = ANIM_WAIT_FRAME;
  if (AnimCtl != nullptr) AnimCtl->animator.speed = 0.0f;
}

void Item_LevelUpCard_Big_Base::Update() {
  if (_animWait <= 0) return;
  // The count goes 3, 2, 1, 0, so the third Update after SetAnimWait restores the speed. Calling
  // SetAnimWait again meanwhile restarts the count.
  if (--_animWait == 0 && AnimCtl != nullptr) AnimCtl->animator.speed = 1.0f;
}

bool Item_LevelUpCard_Big_Base::IsAnim() const {
  return AnimCtl != nullptr && Utile_Class_Engine::IsAniPlay(&AnimCtl->animator, 1.0f, 0);
}

void Item_LevelUpCard_Big_Base::SetInteract(bool active) {
  if (Btn == nullptr) return;
  Btn->SetInteractable(active);
  if (InfoBtn != nullptr) InfoBtn->SetInteractable(active);
}

void Item_LevelUpCard_Big_Base::SetAdBtn(bool active) {
  if (AdIcon != nullptr) AdIcon->SetSprite(kAdIcon);
  if (AdBtn == nullptr) return;
  // The mark's own button is disabled whether the mark is shown or hidden; it serves as display
  // only.
  if (auto* b = AdBtn->GetComponent<engine::ui::Button>()) b->SetInteractable(false);
  AdBtn->SetActive(active);
}

void Item_LevelUpCard_Big_Base::SetFxLayer(engine::Object* layer) {
  if (RankFx != nullptr) RankFx->SetLayer(layer);
}

void Item_LevelUpCard_Big_Base::PlayPickFx() {
  if (RankFx != nullptr) RankFx->PlayPick();
}

void Item_LevelUpCard_Big_Base::OnClick_Card() {
  if (_CB) {
    // Runs a copy, because the callback may call SetData or SetLock on this card and so replace
    // _CB while it is executing.
    auto cb = _CB;
    cb();
  }
}

void Item_LevelUpCard_Big_Base::OnClick_BottomText() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {_cardData, false});
}

// --- Item_LevelUpCard_Big_Normal ------------------------------------------------------------------

void Item_LevelUpCard_Big_Normal::SetData(const TCardInfoData* card, Anim anim, std::function<void()> cb) {
  Item_LevelUpCard_Big_Base::SetData(card, anim, std::move(cb));
  // The badge starts hidden and appears only through SetInfo(true), which needs the card stored by
  // the base call above.
  SetNew(false);
  const ToolData* td = TDATA();
  if (BottomText != nullptr && td != nullptr && card != nullptr) {
    BottomText->SetText(td->GetString(card->Type == ECardType::Tree ? kUiTreeCaption : kUiNormalCaption));
  }
}

void Item_LevelUpCard_Big_Normal::SetInfo(bool active) {
  if (!active || _cardData == nullptr) {
    Item_LevelUpCard_Big_Base::SetInfo(false);
    SetNew(false);
    return;
  }
  // The information block is for Tree cards alone; the badge below depends on the separate
  // active-card rule, so the two are decided independently.
  Item_LevelUpCard_Big_Base::SetInfo(_cardData->Type == ECardType::Tree);
  const ToolData* td = TDATA();
  SetNew(td != nullptr && CardRules::IsActiveCard(*td, *_cardData) > 0);
}

void Item_LevelUpCard_Big_Normal::SetNew(bool active) {
  if (New != nullptr) New->SetActive(active);
}

// --- Item_LevelUpCard_Big_Mix ----------------------------------------------------------------------

void Item_LevelUpCard_Big_Mix::SetData(const TCardInfoData* card, Anim anim, std::function<void()> cb) {
  Item_LevelUpCard_Big_Base::SetData(card, anim, std::move(cb));
  // The heroes a mix combines: the card's own option units, once each, in option order.
  std::vector<int> units;
  if (card != nullptr) {
    for (const OptionInfo& op : card->Options) {
      // Units of 0 or below are skipped. Option units 4, 0, 7, 4 give 4, 7, so two slots are shown
      // and the remaining ones hidden.
      if (op.Unit > 0 && std::find(units.begin(), units.end(), op.Unit) == units.end()) units.push_back(op.Unit);
    }
  }
  const ToolData* td = TDATA();
  for (std::size_t i = 0; i < MixUnits.size(); ++i) {
    Item_MAIN_Battle_ItemSlot* slot = MixUnits[i];
    if (slot == nullptr) continue;
    const bool shown = i < units.size();
    slot->GetObject()->SetActive(shown);
    if (!shown) continue;
    slot->SetIcon(td != nullptr ? td->Get_TUnitInfo(units[i]) : nullptr);
    slot->SetLV(0);
  }
}

void Item_LevelUpCard_Big_Mix::SetInfo(bool active) {
  Item_LevelUpCard_Big_Base::SetInfo(active);
  if (Mix != nullptr) Mix->SetActive(active);
}

// --- Item_LevelUpCard_Big_Var ----------------------------------------------------------------------

std::string Item_LevelUpCard_Big_Var::LookPath(ECardType type) {
  switch (type) {
    case ECardType::Mix: return "Item/Battle/Item_LevelUpCard_Big03";
    case ECardType::RankUP: return "Item/Battle/Item_LevelUpCard_Big02";
    default: return "Item/Battle/Item_LevelUpCard_Big01";
  }
}

engine::Object* Item_LevelUpCard_Big_Var::GetLook(ECardType type) const {
  const auto it = _cardDictionary.find(type);
  return it != _cardDictionary.end() ? it->second.Get() : nullptr;
}

void Item_LevelUpCard_Big_Var::SetData(ECardType type) {
  // END means no kind has been shown yet. The old look is only deactivated, so returning to its
  // kind needs no new load.
  if (_currentType != ECardType::END && _currentType != type) {
    if (engine::Object* old = GetLook(_currentType)) old->SetActive(false);
  }
  // Set before loading: if the template fails to load, the kind is current without a look, and the
  // next call with it tries to load again.
  _currentType = type;
  if (engine::Object* look = GetLook(type)) {
    look->SetActive(true);
    return;
  }
  engine::Object* look = LoadBattleTemplate(LookPath(type), GetObject());
  if (look == nullptr) return;
  look->SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* rt = look->GetComponent<engine::ui::RectTransform>()) rt->Stretch();
  _cardDictionary[type] = engine::Ref<engine::Object>(look);
}

Item_LevelUpCard_Big_Base* Item_LevelUpCard_Big_Var::GetCard(ECardType type) {
  // The cached reference is checked for validity, since the look may have been destroyed. A look
  // without a card component is not cached and is searched again on each call.
  if (const auto it = _componentCache.find(type); it != _componentCache.end() && it->second.IsValid()) {
    return it->second.Get();
  }
  engine::Object* look = GetLook(type);
  if (look == nullptr) return nullptr;
  auto* card = look->GetComponent<Item_LevelUpCard_Big_Base>();
  if (card != nullptr) _componentCache[type] = engine::Ref<Item_LevelUpCard_Big_Base>(card);
  return card;
}

// --- Item_LevelUpCard_RankFx -----------------------------------------------------------------------

void Item_LevelUpCard_RankFx::SetLayer(engine::Object* layer) {
  if (layer == nullptr) return;
  // Reparenting is skipped when the layer is already the parent, so repeated calls do no harm to
  // the order under it.
  if (GetObject()->Parent() != layer) GetObject()->SetParent(layer, false);
  GetObject()->SetActive(true);
}

void Item_LevelUpCard_RankFx::PlayPick() { m_PickStart = GetTime().UnscaledTime(); }

float Item_LevelUpCard_RankFx::PickValue(float t) {
  float raw = 0.0f;
  if (t < PICK_IN) raw = t / PICK_IN;
  else if (t < PICK_HOLD) raw = 1.0f;
  else raw = 1.0f - (t - PICK_HOLD) / (PICK_END - PICK_HOLD);
  return std::clamp(raw, 0.0f, 1.0f);
}

void Item_LevelUpCard_RankFx::LateUpdate() {
  const bool visible = Target != nullptr && Target->ActiveInHierarchy() && (Back == nullptr || !Back->ActiveSelf());
  // Body is switched instead of this object, whose LateUpdate has to keep running to notice when
  // the card becomes visible again.
  if (Body != nullptr && Body->ActiveSelf() != visible) Body->SetActive(visible);
  if (!visible) return;
  GetObject()->SetPosition(Target->Position());
  const double now = GetTime().UnscaledTime();
  if (Glow != nullptr) {
    // The cosine is mapped to 0..1 and then to an alpha between PULSE_MIN and 1: a wave of 0.5
    // gives 0.61 + 0.39 * 0.5 = 0.805.
    const float wave = std::clamp(0.5f * static_cast<float>(std::cos(2.0 * 3.14159265358979 * now / PULSE_TIME)) + 0.5f,
                                  0.0f, 1.0f);
    Glow->SetAlpha(PULSE_MIN + (1.0f - PULSE_MIN) * wave);
  }
  float p = 0.0f;
  // A negative start means no flash is running. One that ran out while the glow was hidden yields
  // 0 here and is then cleared.
  if (m_PickStart >= 0.0) {
    const auto t = static_cast<float>(now - m_PickStart);
    p = PickValue(t);
    if (t >= PICK_END) m_PickStart = -1.0;
  }
  if (Flash != nullptr) Flash->SetAlpha(p);
}

// --- Item_LevelUpCard_Mini --------------------------------------------------------------------------

void Item_LevelUpCard_Mini::SetAnim(Anim anim) {
  if (AnimCtl != nullptr) AnimCtl->SetTrigger(MiniAnimName(anim));
}

void Item_LevelUpCard_Mini::SetData(int unit, std::shared_ptr<BattleScreenHost> mng, Anim startAnim) {
  _mng = std::move(mng);
  _unitIdx = unit;
  if (Back != nullptr) Back->SetActive(unit < 0);
  // The mix button needs both a unit and a start animation other than OnNormal_NoMix.
  if (MixBtn != nullptr) MixBtn->GetObject()->SetActive(unit >= 0 && startAnim != Anim::OnNormal_NoMix);
  if (unit < 0) {
    // An empty slot keeps what it showed before.
    SetAnim(Anim::Lock);
    return;
  }
  SetAnim(startAnim);
  if (Icon != nullptr) Icon->SetSprite(BattleUnitIcon(unit));
  // Without a host, rank and pips are both 0, so every pip is switched off.
  const auto [rank, pips] = _mng != nullptr ? _mng->GetUnitRank(0, unit) : std::pair<int, int>{0, 0};
  if (Rank != nullptr) Rank->SetText(std::to_string(rank));
  for (std::size_t i = 0; i < Actives.size(); ++i) {
    // With 2 pips, entries 0 and 1 are on and the rest off.
    if (Actives[i] != nullptr) Actives[i]->SetActive(static_cast<int>(i) < pips);
  }
}

void Item_LevelUpCard_Mini::SetMixBtnIneract(bool active) {
  if (MixBtn != nullptr) MixBtn->SetInteractable(active);
}

void Item_LevelUpCard_Mini::OnClick_MixBtn() {
  if (_unitIdx == -1) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Battle_MixInfo, {}, {_unitIdx, _mng});
}

void Item_LevelUpCard_Mini::PlayGetFx() {
  if (GetFlash == nullptr) return;
  // Two routines would fight over the same flash and stars, so the running one is stopped first.
  // It may stop halfway; the new run sets alpha, scale and position afresh.
  if (m_FxRoutine != 0) StopRoutine(m_FxRoutine);
  ++m_GetFxCount;
  m_FxRoutine = StartRoutine(IE_GetFx());
}

engine::Routine Item_LevelUpCard_Mini::IE_GetFx() {
  m_GetFxPlaying = true;
  GetFlash->GetObject()->SetActive(true);
  float t = 0.0f;
  while (t < GET_FLASH_IN) {
    GetFlash->color = {1.0f, 1.0f, 1.0f, t / GET_FLASH_IN};
    co_await engine::NextFrame{};
    t += GetTime().UnscaledDeltaTime();
  }
  // Rest positions are captured once, before the stars first move. Capturing them again after an
  // interrupted run would take displaced positions as rest and push the stars further out each
  // time. Null stars get a placeholder so that both vectors share indices.
  if (GetStarPos.empty()) {
    for (engine::Object* s : GetStars) GetStarPos.push_back(s != nullptr ? s->LocalPosition() : engine::Vec3{});
  }
  t = 0.0f;
  GetFlash->color = engine::ui::Color::White();
  bool first = true;
  bool flashHidden = false;
  while (t < GET_STAR_TIME) {
    const float a = t / GET_STAR_TIME;
    // Scale grows to 1 over the first 30% and shrinks to 0 over the rest: a = 0.15 gives 0.5, and
    // so does a = 0.65.
    const float s = a < 0.3f ? a / 0.3f : 1.0f - (a - 0.3f) / 0.7f;
    for (std::size_t i = 0; i < GetStars.size(); ++i) {
      engine::Object* star = GetStars[i];
      if (star == nullptr) continue;
      const engine::Vec3 rest = GetStarPos[i];
      const float len = std::sqrt(rest.x * rest.x + rest.y * rest.y);
      // Stars move outward along their own offset from the centre. A star resting at (3, 4) has
      // direction (0.6, 0.8), and at a = 0.5 it is 9 units further out, at (8.4, 11.2). One
      // resting at the centre has no direction and stays there, which also avoids dividing by
      // zero.
      const engine::Vec3 dir = len > 0.0f ? engine::Vec3{rest.x / len, rest.y / len, 0.0f} : engine::Vec3{};
      star->SetLocalScale({s, s, s});
      star->SetLocalPosition(rest + dir * (GET_STAR_MOVE * a));
    }
    // The first pass leaves the flash fully white for one frame. It then fades within
    // GET_FLASH_OUT, before the stars finish at GET_STAR_TIME.
    if (!first && !flashHidden) {
      if (t < GET_FLASH_OUT) {
        GetFlash->SetAlpha(1.0f - t / GET_FLASH_OUT);
      } else {
        GetFlash->GetObject()->SetActive(false);
        flashHidden = true;
      }
    }
    first = false;
    co_await engine::NextFrame{};
    t += GetTime().UnscaledDeltaTime();
  }
  // Hidden here again because one long frame can end the loop before the fade reaches its hiding
  // branch.
  GetFlash->GetObject()->SetActive(false);
  for (std::size_t i = 0; i < GetStars.size(); ++i) {
    if (GetStars[i] == nullptr) continue;
    // Zero scale keeps the stars invisible until the next run.
    GetStars[i]->SetLocalScale({0.0f, 0.0f, 0.0f});
    GetStars[i]->SetLocalPosition(GetStarPos[i]);
  }
  m_GetFxPlaying = false;
  // Zero marks that no routine is running, so the next PlayGetFx does not try to stop a finished
  // one.
  m_FxRoutine = 0;
}
