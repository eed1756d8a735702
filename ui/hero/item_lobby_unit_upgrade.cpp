/*
 * Turns a hero index into stat texts, card rows and a cost block, reading the hero again from the
 * user data rather than keeping a copy. SetData picks the hero and fills the card list, then SetUI
 * rebuilds the rest: CheckStat sums the stats of the present and the next level into two maps,
 * CalcMula and FormatValue make text of them, and SetUpgradeUI fetches the prices that
 * GetUpgradeState tests. A level-up request comes back through ActionEndCB, which redraws on
 * success and refusal alike. The maps must be filled before GetValue reads them, and Prices before
 * GetUpgradeState.
 */
#include "ui/hero/item_lobby_unit_upgrade.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/render/particle_system_component.h"
#include "engine/services/device_stand_in.h"
#include "tables/card_tables.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tables/upgrade_tables.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/lobby_unit.h"
#include "ui/items/item_sources.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"
#include "user/util/number_format.h"

namespace {
/// The hero level-up's not-enough code (a cost the player does not hold).
constexpr int kNotEnough = 16515069;
}  // namespace

// --- Item_Unit_Stat / Item_Unit_SkillOpen ----------------------------------------------------------

void Item_Unit_Stat::SetData(const std::string& name, const std::string& value) {
  if (Name != nullptr) Name->SetText(name);
  if (Stat != nullptr) Stat->SetText(value);
}

// Keeps the address of the card, not a copy, so the card must outlive the row or be replaced by
// another SetData. Card and callback are stored before the table check, so a click works even when
// the texts could not be filled.
void Item_Unit_SkillOpen::SetData(const UUnit& unit, const TCardInfoData& card, std::function<void(const TCardInfoData&)> cb) {
  TData = &card;
  ClickCB = std::move(cb);
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (Name != nullptr) Name->SetText("[" + card.GetName(*td) + "]");
  if (LV != nullptr) LV->SetText(td->GetString(Item_Lobby_Unit_Upgrade::kUiCardLevel, {card.LV}));
  // The cover goes away at the card's own level: with a card of level 5, a hero at 4 is covered
  // and a hero at 5 is not.
  ItemLook::Show(Disable, unit.LV < card.LV);
}

void Item_Unit_SkillOpen::OnClick() {
  if (ClickCB && TData != nullptr) ClickCB(*TData);
}

// --- Item_Lobby_Unit_Upgrade -----------------------------------------------------------------------

const UUnit& Item_Lobby_Unit_Upgrade::Hero() const { return USER()->GetUnit(UnitIdx); }

// UnitIdx has to be set first, since Hero() looks the hero up by it, and the user check must
// precede Hero(), which dereferences USER() unchecked.
void Item_Lobby_Unit_Upgrade::SetData(Lobby_Unit* main, const UUnit& unit) {
  Main = main;
  UnitIdx = unit.Idx;
  const ToolData* td = TDATA();
  if (td == nullptr || USER() == nullptr) return;
  OpenCards.clear();
  // Cards below level 2 and active skills are left out of the list; the rest are gathered anew, so
  // a change of hero leaves no old rows behind.
  for (const TCardInfoData* card : td->Get_TCardInfos(UnitIdx, false))
    if (card != nullptr && card->LV >= 2 && card->Type != ECardType::ActiveSkill) OpenCards.push_back(card);
  // Rows run by opening level, and cards of the same level by index, which keeps the order fixed
  // between visits.
  std::stable_sort(OpenCards.begin(), OpenCards.end(), [](const TCardInfoData* a, const TCardInfoData* b) {
    return a->LV != b->LV ? a->LV < b->LV : a->Idx < b->Idx;
  });
  const UUnit& hero = Hero();
  const TUnitInfoData* info = hero.TInfo(*td);
  if (Desc != nullptr) Desc->SetText(info != nullptr ? info->GetDesc(*td) : std::string());
  if (Element != nullptr) Element->SetText(GameValue::ElementName(*td, hero.GetElement(*td)));
  if (Icon != nullptr) Icon->SetData(hero);
  if (Scroll != nullptr) {
    // The list keeps the callback beyond this call, so it holds a Ref that is tested before use
    // instead of a bare this.
    const engine::Ref<Item_Lobby_Unit_Upgrade> self(this);
    BindHeroList(*Scroll, SkillTemplate, static_cast<int>(OpenCards.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    Scroll->InitPosition(0);
  }
  SetUI();
}

// Fills one row view for the list. An offset outside OpenCards hides the view and returns null, so
// a reused view does not go on showing an old card.
engine::Object* Item_Lobby_Unit_Upgrade::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* entry = view->GetComponent<Item_Unit_SkillOpen>();
  if (entry == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(OpenCards.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  view->SetName("Skill" + std::to_string(offset));
  const engine::Ref<Item_Lobby_Unit_Upgrade> self(this);
  // The hero is looked up on each fill, so refreshing the list after a level-up is enough to
  // uncover newly reached cards.
  entry->SetData(Hero(), *OpenCards[static_cast<std::size_t>(offset)], [self](const TCardInfoData& card) {
    if (self) self->OnClick_SkillOpen(card);
  });
  return view;
}

void Item_Lobby_Unit_Upgrade::SetUI() {
  const ToolData* td = TDATA();
  if (td == nullptr || USER() == nullptr) return;
  const UUnit& hero = Hero();
  if (LV != nullptr) LV->SetText(hero.Unit_LVTitle(*td));
  // Must run before the loop below, because GetValue reads only StatNow and NextStat.
  CheckStat();
  const TUnitStatData* stat = hero.TStat(*td);
  const std::size_t shown = stat != nullptr ? stat->GetShowStatListInfo().size() : 0;
  // Lines beyond the hero's shown stats are hidden; with 6 lines and 4 stats, the last two
  // disappear. Stats beyond the number of lines are not displayed.
  for (std::size_t i = 0; i < Stat.size(); ++i) {
    if (Stat[i] == nullptr) continue;
    ItemLook::Show(Stat[i]->GetObject(), i < shown);
    if (i >= shown) continue;
    const TUnitShowStatData& s = stat->GetShowStatListInfo()[i];
    // An attack of -1 is raised to 0, so the line reads attack 0 together with the sums kept for
    // every attack.
    Stat[i]->SetData(s.GetName(*td), GetValue(s.OP, std::max(0, s.Atk)));
  }
  SetUpgradeUI();
}

void Item_Lobby_Unit_Upgrade::CheckStat() {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  const int lv = Hero().LV;
  CheckStat(lv, StatNow);
  // At the highest level both maps are built for the same level, so values come out equal and no
  // gain is written: with a top of 50, a hero at 50 compares 50 with 50.
  CheckStat(std::min(lv + 1, td->Get_MaxLV_Unit()), NextStat);
}

// Builds the sums from nothing for one level. Only the table stats depend on the level; skin and
// chip options add the same amounts to both maps, yet they still matter to the gain where CalcMula
// feeds several sums into one formula.
void Item_Lobby_Unit_Upgrade::CheckStat(int level, StatMap& map) const {
  map.clear();
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr) return;
  const TUnitStatData* stat = td->Get_TUnitStat(UnitIdx);
  if (stat != nullptr)
    for (EOptionType op : stat->GetOPTypes())
      for (int atk : stat->GetAtks()) SetStat(map, atk, op, stat->GetStat(atk, op, level));
  // The bunker skin's options that name this hero, as the battle applies them.
  const auto worn = user->Bunker.Skin.find(ESkinType::Bunker);
  if (worn != user->Bunker.Skin.end() && worn->second > 0) {
    // Skin options go under attack 0, whatever attack they name, while the chip options below keep
    // their own attack key.
    if (const TSkinInfoData* skin = td->Get_TSkinInfo(worn->second))
      for (int opIdx : skin->Options)
        for (const OptionInfo& op : td->GetItemOptions(opIdx))
          if (op.Unit == UnitIdx) SetStat(map, 0, op.Type, op.Value);
  }
  // The chips of the deck in use.
  UDeck& deck = user->GetDeckInfo(-1);
  // Each filled slot counts, so the same chip in two slots adds its options twice. Slots with 0 or
  // less are empty.
  for (const auto& [pos, chips] : deck.Chips) {
    for (int32_t chip : chips) {
      if (chip <= 0) continue;
      const TItemInfoData* item = td->Get_TItemInfo(chip);
      if (item == nullptr) continue;
      for (const OptionInfo& op : td->GetItemOptions(item->Value[1]))
        if (op.Unit == UnitIdx) SetStat(map, op.Atk, op.Type, op.Value);
    }
  }
}

// Adds rather than overwrites: 10 followed by 5 for the same key gives 15. A missing entry starts
// at 0, and the attack key is created along the way, which CalcMula later looks for.
void Item_Lobby_Unit_Upgrade::SetStat(StatMap& map, int atk, EOptionType option, float amount) { map[atk][option] += amount; }

// Sums the shared key -1 and the attack's own key. With 10 under -1 and 5 under 2, attack 2 gives
// 15 and attack -1 gives 10, as the break keeps the shared sum from counting twice.
float Item_Lobby_Unit_Upgrade::GetStat(EOptionType option, int atk, const StatMap& map) {
  float sum = 0.0F;
  for (const int key : {-1, atk}) {
    const auto a = map.find(key);
    if (a == map.end()) continue;
    const auto o = a->second.find(option);
    if (o != a->second.end()) sum += o->second;
    if (atk == -1) break;  // the same key once
  }
  return sum;
}

double Item_Lobby_Unit_Upgrade::CalcMula(const StatMap& map, int atk, EOptionType option) const {
  // An attack with no key of its own gives 0, even if key -1 holds sums.
  if (map.find(atk) == map.end()) return 0.0;
  auto stat = [&](EOptionType o) { return static_cast<double>(GetStat(o, atk, map)); };
  switch (option) {
    case EOptionType::Atk_Dis_Base:
    case EOptionType::Atk_Dis:
    case EOptionType::Move_Dis_Base: return stat(option) / static_cast<double>(GameValue::REF_DIS_SCALE);
    // A sum of 7 becomes 7 * 0.5 / 3.5 = 1.0.
    case EOptionType::AreaBase: return stat(option) * 0.5 / 3.5;
    // Shown as a percentage: 0.25 becomes 25.
    case EOptionType::Area: return stat(option) * 100.0;
    case EOptionType::Calc_Atk:
    case EOptionType::Calc_Area_Atk: {
      // Both power options share one formula; the area variant only swaps in its own multiplier,
      // percentage and flat sums. The base is the user's power for the hero's element, or 0
      // without user or tables.
      const bool area = option == EOptionType::Calc_Area_Atk;
      UserInfo* user = USER();
      const ToolData* td = TDATA();
      const double b = user != nullptr && td != nullptr
                           ? static_cast<double>(user->GetDefaultPower(Hero().GetElement(*td)))
                           : 0.0;
      return GameValue::Calc_Atk(b, stat(area ? EOptionType::Mulavalue_Area : EOptionType::Mulavalue),
                                 stat(area ? EOptionType::Area_Atk_Per : EOptionType::Atk_Per),
                                 stat(area ? EOptionType::Area_Atk : EOptionType::Atk));
    }
    default: return stat(option);
  }
}

// Writes the present value followed by the signed gain: 12 now and 13.5 next gives "12.0+1.5". An
// element cannot be subtracted, so a change there shows both names joined by an arrow.
std::string Item_Lobby_Unit_Upgrade::FormatValue(const ToolData& td, EOptionType option, double a, double b) {
  if (option == EOptionType::Element) {
    if (a == b) return GameValue::ElementName(td, static_cast<EElement>(static_cast<int>(std::trunc(a))));
    return GameValue::ElementName(td, static_cast<EElement>(static_cast<int>(std::nearbyint(a)))) + "→" +
           GameValue::ElementName(td, static_cast<EElement>(static_cast<int>(std::nearbyint(b))));
  }
  const char* value = "0.0";
  // Three sections for positive, negative and zero; the bare "0" of the last one is what the test
  // at the end compares with.
  const char* change = "+0.0;-0.0;0";
  switch (option) {
    // These values drop trailing zeros, so 2 reads "2", but their change keeps one decimal, and a
    // change of 0.04 is therefore not shown.
    case EOptionType::CoolTimeBase:
    case EOptionType::CoolTime:
    case EOptionType::CoolTime_Per:
    case EOptionType::Atk_Dis_Base:
    case EOptionType::Atk_Dis:
    case EOptionType::Atk_Dis_Per: value = "0.##"; break;
    case EOptionType::AreaBase:
    case EOptionType::Move_Dis_Base:
      value = "0.00";
      change = "+0.00;-0.00;0";
      break;
    default: break;
  }
  std::string text = NumberFormat::Format(a, value);
  if (a == b) return text;
  // A change too small for its precision reads as no change, never as a trailing "0".
  const std::string delta = NumberFormat::Format(b - a, change);
  return delta == "0" ? text : text + delta;
}

std::string Item_Lobby_Unit_Upgrade::GetValue(EOptionType option, int atk) const {
  const ToolData* td = TDATA();
  if (td == nullptr) return {};
  return FormatValue(*td, option, CalcMula(StatNow, atk, option), CalcMula(NextStat, atk, option));
}

// Answers from the Prices that SetUpgradeUI fetched last. The level is tested before the costs, so
// a hero at the top gives 1 whatever the player holds; missing user or tables also give 1, which
// hides the cost block. An empty price list counts as payable.
int Item_Lobby_Unit_Upgrade::GetUpgradeState() const {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr) return 1;
  if (Hero().LV >= td->Get_MaxLV_Unit()) return 1;
  for (const PriceInfo& price : Prices)
    if (!user->CheckPrice(price)) return 2;
  return 0;
}

void Item_Lobby_Unit_Upgrade::SetUpgradeUI() {
  const ToolData* td = TDATA();
  if (td == nullptr || USER() == nullptr) return;
  const UUnit& hero = Hero();
  const TUpgrade_UnitData* up = hero.TUpgrade(*td);
  // Fetched before GetUpgradeState is asked, or the answer would rest on the costs of the previous
  // level or hero.
  Prices = up != nullptr ? up->GetPrices(*td, hero.Idx) : std::vector<PriceInfo>{};
  if (GetUpgradeState() == 1) {
    for (engine::Object* o : UpgradeActives) ItemLook::Show(o, false);
    if (UpgradeStat != nullptr) UpgradeStat->SetText(td->GetString(kUiAtTop));
    return;
  }
  for (engine::Object* o : UpgradeActives) ItemLook::Show(o, true);
  if (UpgradeStat != nullptr)
    UpgradeStat->SetText(td->GetString(kUiNextCriDmg, {hero.GetNextStat_LV_CriDMG_Per_AddValue(*td)}));
  if (UpgradeBtn != nullptr) {
    // The button stays usable even when a cost is not held; pressing it then leads to the refusal
    // branch of ActionEndCB, which shows the missing item.
    UpgradeBtn->SetBtnInteractable(true);
    UpgradeBtn->SetDisable(false);
    UpgradeBtn->SetLock(false);
  }
  for (std::size_t i = 0; i < UpgradePrices.size(); ++i) {
    if (UpgradePrices[i] == nullptr) continue;
    ItemLook::Show(UpgradePrices[i]->GetObject(), i < Prices.size());
    if (i < Prices.size()) UpgradePrices[i]->SetData(Prices[i]);
  }
}

void Item_Lobby_Unit_Upgrade::OnClick_SkillOpen(const TCardInfoData& card) {
  TutoCheck* tuto = TUTO();
  // A true answer from the tutorial swallows the click. The first number tells it which control
  // was touched: 0 level-up, 1 a card row, 2 the card list.
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_Lobby_Unit_Upgrade, {1, &card})) return;
  // The any holds a const TCardInfoData*, and any_cast needs that exact type, const included.
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {std::any(&card), std::any(true)});
}

void Item_Lobby_Unit_Upgrade::OnClick_CardInfo() {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_Lobby_Unit_Upgrade, {2})) return;
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Unit_AllCardInfo, {}, {std::any(UnitIdx)});
}

// Does not test the costs itself; the request decides and reports through the callback, by which
// time the page may be gone, hence the Ref.
void Item_Lobby_Unit_Upgrade::OnClick_Upgrade() {
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_Lobby_Unit_Upgrade, {0})) return;
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Item_Lobby_Unit_Upgrade> self(this);
  user->Unit_LVUP(UnitIdx, [self](int result) {
    if (self) self->ActionEndCB(result);
  });
}

void Item_Lobby_Unit_Upgrade::ActionEndCB(int result) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (user == nullptr || td == nullptr) return;
  // The hero tutorial waits at its step 4 for the card-unlock box to close; a level-up that opens
  // no box (no card at the new level, or a refusal) passes that step at once.
  const auto passTutoBox = [] {
    TutoCheck* tuto = TUTO();
    if (tuto != nullptr && tuto->IsTuto(TutoKind::Unit_Upgrade, 4)) tuto->Next();
  };
  if (result != 0) {
    passTutoBox();
    // A refusal gains no level: redraw, and show the first cost the player cannot pay, if any.
    if (Main != nullptr) Main->SetUI();
    SetUI();
    if (result != kNotEnough || ui == nullptr) return;
    // Only the first unpaid cost gets a box: if the first of three is held and the other two are
    // not, the second is shown.
    for (const PriceInfo& price : Prices) {
      if (user->CheckPrice(price)) continue;
      // The box's callback needs only the hero screen, so it holds that and works even if this
      // page has gone.
      const engine::Ref<Lobby_Unit> main(Main);
      ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info,
                     [main](int r, PopupBase*) {
                       if (main) GameValue::SourceDefaultCB(r, main.Get());
                     },
                     {std::any(price), std::any(true)});
      break;
    }
    return;
  }
  ++m_Successes;
  // Read back after the request has ended, so the cards looked up are those of the level just
  // gained.
  const int lv = user->GetUnitLV(UnitIdx);
  bool cardsOpen = false;
  for (const TCardInfoData* card : td->Get_TCardInfos_LV(UnitIdx, lv, false)) cardsOpen = cardsOpen || card != nullptr;
  if (cardsOpen && ui != nullptr) {
    const engine::Ref<Item_Lobby_Unit_Upgrade> self(this);
    ui->Set_MsgBox(PopupName::Msg_Unlock_Card,
                   [self](int, PopupBase*) {
                     TutoCheck* tuto = TUTO();
                     // Stands before the page test, so the tutorial moves on when the box closes
                     // even if the page no longer exists.
                     if (tuto != nullptr && tuto->IsTuto(TutoKind::Unit_Upgrade, 4)) tuto->Next();
                     // SetUI does not touch the card list, so the rows are refreshed here to lift
                     // the covers of the new cards.
                     if (self && self->Scroll != nullptr) self->Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
                   },
                   {std::any(UnitIdx)});
  } else {
    passTutoBox();
  }
  if (MainMng* main = MAIN()) {
    main->Notices().Check_Alram(EContentType::Unit_Upgrade);
    if (engine::services::DeviceStandIn* device = main->GetDevice()) device->Vibrate(kVibrateMs);
  }
  if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgLevelUp);
  if (UpgradeParticle != nullptr)
    if (auto* particle = UpgradeParticle->GetComponent<engine::render::ParticleSystemComponent>()) particle->Play();
  if (Main != nullptr) Main->SetUI();
  // Rebuilds both stat maps and Prices from the new level, so the page shows the next cost rather
  // than the one just paid.
  SetUI();
}
