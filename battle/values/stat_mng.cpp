/*
 * Stores a player's battle options in layers and answers stat queries by adding the layers up. One
 * layer applies to all units, and each unit has a layer per attack number, with -1 read for every
 * attack of that unit. SetOption is the write side and sends elements, sub-attacks and buffs to
 * maps of their own; GetStat reads across the layers and adds linked keys, and GetPower builds on
 * it. The card half turns pick counts and those same stats into draw weights for CardDraw::Draw.
 * Tables and view may be null, and the parts that need them are then skipped.
 */
#include "battle/values/stat_mng.h"

#include <algorithm>
#include <cmath>

#include "tables/tool_data.h"
#include "battle/values/card_tree.h"
#include "battle/values/card_values.h"
#include "battle/values/game_value.h"
#include "engine/core/log.h"
#include "user/util/utile_class_math.h"

// --- StatMng ---------------------------------------------------------------------------------

void StatMng::DebugLog(std::string_view text) { engine::Log::Info("[Battle] {} {}", DebugTitle, text); }
void StatMng::DebugWarning(std::string_view text) { engine::Log::Warn("[Battle] {} {}", DebugTitle, text); }
void StatMng::DebugError(std::string_view text) { engine::Log::Error("[Battle] {} {}", DebugTitle, text); }
void StatMng::DebugEnemyLog(std::string_view text) { engine::Log::Info("[Battle] {} {}", DebugEnemyTitle, text); }
// The switch only suppresses the output; the caller has already built the text by then.
void StatMng::DebugCalc(std::string_view text) const {
  if (m_ShowCalcLog) engine::Log::Debug("[Battle] {} {}", DebugTitle_Calc, text);
}

// --- StatMng_Player ----------------------------------------------------------------------------

namespace {
constexpr int K(EOptionType t) { return static_cast<int>(t); }

/// The general debuff-time key a debuff time key also reads, or 0 for none.
EOptionType DebuffTimeExtra(EOptionType op) {
  // Flat times map to the flat general key and percentage times to the percentage one. The general
  // keys are not listed themselves, which is what ends the recursion in GetStat after one step.
  switch (op) {
    case EOptionType::AtkDown_Time:
    case EOptionType::Slow_Time:
    case EOptionType::DefDown_Time:
    case EOptionType::Stop_Time:
    case EOptionType::Fire_Time:
    case EOptionType::EleDMG_None_Time:
    case EOptionType::EleDMG_Wood_Time:
    case EOptionType::EleDMG_Earth_Time:
    case EOptionType::EleDMG_Water_Time:
    case EOptionType::EleDMG_Fire_Time:
    case EOptionType::EleDMG_Metal_Time:
      return EOptionType::DBuff_Time;
    case EOptionType::AtkDown_Time_Per:
    case EOptionType::Slow_Time_Per:
    case EOptionType::DefDown_Time_Per:
    case EOptionType::Stop_Time_Per:
    case EOptionType::Fire_Time_Per:
    case EOptionType::EleDMG_None_Time_Per:
    case EOptionType::EleDMG_Wood_Time_Per:
    case EOptionType::EleDMG_Earth_Time_Per:
    case EOptionType::EleDMG_Water_Time_Per:
    case EOptionType::EleDMG_Fire_Time_Per:
    case EOptionType::EleDMG_Metal_Time_Per:
      return EOptionType::DBuff_Time_Per;
    default:
      return EOptionType::Value;
  }
}
}  // namespace

StatMng_Player::StatMng_Player(int pos, const ToolData* td, const PlayerBattleView* view)
    : Pos(pos), m_TD(td), m_View(view) {
  Init();
}

const StatMng_Player::UnitLayers* StatMng_Player::FindUnit(int unit) const {
  // A lookup by find keeps reads from creating an empty unit.
  auto it = Stat.find(unit);
  return it == Stat.end() ? nullptr : &it->second;
}

const StatLayer* StatMng_Player::FindAtk(const UnitLayers& layers, int atk) {
  for (const AtkLayer& l : layers) {
    if (l.atk == atk) return &l.keys;
  }
  return nullptr;
}

// Creates the unit and the attack layer when missing. Adding a layer may move the others, so the
// returned reference should not be held across another call for the same unit.
StatLayer& StatMng_Player::TouchAtk(int unit, int atk) {
  UnitLayers& layers = Stat[unit];
  for (AtkLayer& l : layers) {
    if (l.atk == atk) return l.keys;
  }
  layers.push_back(AtkLayer{atk, {}});
  return layers.back().keys;
}

// A missing layer and a missing key both read as 0, which leaves the sums unchanged.
float StatMng_Player::Read(const StatLayer* layer, int key) {
  if (layer == nullptr) return 0.0f;
  auto it = layer->find(key);
  return it == layer->end() ? 0.0f : it->second;
}

// Example: 0.1 set for all units, 0.2 for this unit under attack -1 and 0.3 for the attack itself
// read as 0.6. A unit without layers still gets the 0.1.
float StatMng_Player::Sum3(int unit, int atk, int key) const {
  float s = Read(&All, key);
  if (const UnitLayers* layers = FindUnit(unit)) {
    s += Read(FindAtk(*layers, -1), key);
    s += Read(FindAtk(*layers, atk), key);
  }
  return s;
}

void StatMng_Player::SetOption(int unit, int atk, EOptionType op, float val) {
  // The attack layer is made before the key is looked at, so even a dropped option leaves
  // its attack number visible to GetAtkKeys.
  StatLayer* target = unit < 0 ? &All : &TouchAtk(unit, atk);
  const int key = K(op);
  // Use_Sub and Element are handled before the cut at key 100, so that cut cannot drop them.
  if (op == EOptionType::Use_Sub) {
    if (unit >= 0) UseSubAtk(unit, Utile_Class_Math::RoundToint(val));
    return;
  }
  if (op == EOptionType::Element) {
    // An element belongs to a single unit, so one set for all units is ignored.
    if (unit < 0) return;
    auto [it, added] = Element.try_emplace(unit, EElement::None);
    (void)added;
    const int e = Utile_Class_Math::RoundToint(val);
    // The bunker keeps Water when Metal arrives later, while Metal followed by Water is
    // overwritten as usual. Between these two, Water therefore wins in either order.
    if (unit == 0 && it->second == EElement::Water && e == static_cast<int>(EElement::Metal)) return;
    it->second = static_cast<EElement>(e);
    return;
  }
  // Keys below 100 are not stored as stats, so reading them back gives 0.
  if (key < 100) return;
  if (op == EOptionType::ReFlection_DMG_Per) {
    // The first non-zero value in a layer stays and later ones are ignored instead of added.
    // Values in different layers still add up when read.
    if (val != 0.0f && target->count(key) == 0) (*target)[key] = val;
    return;
  }
  if (op == EOptionType::Use_Buff) {
    // The value is the number of a buff record, not an amount, so it is rounded and looked up.
    if (unit >= 0) AddBuff(unit, atk, Utile_Class_Math::RoundToint(val));
    return;
  }
  // Values that count as zero are not stored, so they create no key.
  if (Utile_Class_Math::CheckFloatZero(val)) return;
  (*target)[key] += val;
}

float StatMng_Player::GetStat(int unit, int atk, EOptionType op) const {
  if (op == EOptionType::Element) return static_cast<float>(static_cast<int>(GetElement(unit)));
  float s = Sum3(unit, atk, K(op));
  const EOptionType extra = DebuffTimeExtra(op);
  // A specific debuff time also gains the general one: Slow_Time 2 with DBuff_Time 1 reads as 3.
  if (extra != EOptionType::Value) s += GetStat(unit, atk, extra);
  if (op == EOptionType::Power || op == EOptionType::Power_Per) {
    const int e = static_cast<int>(GetElement(unit));
    // Elements own pairs of keys, flat then percentage: element 3 adds key 185 to Power and 186 to
    // Power_Per. The range check matters because SetOption stores whatever number it is given.
    if (e >= 0 && e <= 5) s += Sum3(unit, atk, (op == EOptionType::Power ? 179 : 180) + 2 * e);
  }
  return s;
}

EElement StatMng_Player::GetElement(int unit) const {
  auto it = Element.find(unit);
  return it == Element.end() ? EElement::None : it->second;
}

bool StatMng_Player::IsUseSubAtk(int unit, int subatk) const {
  auto it = SubAtk.find(unit);
  return it != SubAtk.end() && std::find(it->second.begin(), it->second.end(), subatk) != it->second.end();
}

float StatMng_Player::GetAllStat(EOptionType op) const { return Read(&All, K(op)); }

// A raw read of one attack layer, without the all-units layer, the -1 layer or the linked keys
// that GetStat adds.
float StatMng_Player::GetUnitStat(int unit, int atk, EOptionType op) const {
  const UnitLayers* layers = FindUnit(unit);
  return layers ? Read(FindAtk(*layers, atk), K(op)) : 0.0f;
}

// Base and chip power are scaled separately, then summed and multiplied. Base 100 with 0.2 per and
// 10 flat gives 130; a chip base of 50 alone adds 50; a buff multiplier of 0.5 turns 180 into 270.
float StatMng_Player::GetPower(int unit, int atk) const {
  const float b = static_cast<float>(GameValue::Calc_Stat(GetStat(unit, atk, EOptionType::PowerBase),
                                                          GetStat(unit, atk, EOptionType::Power_Per),
                                                          GetStat(unit, atk, EOptionType::Power)));
  const float c = static_cast<float>(GameValue::Calc_Stat(GetStat(unit, atk, EOptionType::ChipPowerBase),
                                                          GetStat(unit, atk, EOptionType::ChipPower_Per),
                                                          GetStat(unit, atk, EOptionType::ChipPower)));
  float p = (b + c) * (1.0f + GetStat(unit, atk, EOptionType::Power_Buff_Mul_Per));
  const float hpDown = GetStat(unit, atk, EOptionType::Power_Per_BunkerHPDown);
  if (hpDown != 0.0f && m_View != nullptr) {
    if (const std::optional<float> ratio = m_View->GetBunkerHpRatio()) {
      // Lost health counts in whole quarters. At a ratio of 0.4 the product is 2.4, so n is 2 and
      // an hpDown of 0.1 multiplies the power by 1.2; above 0.75 nothing is added.
      const float n = std::floor((1.0f - *ratio) * static_cast<float>(GameValue::DUNGEON_BUFF_HPDOWN_STEP));
      p = p * (1.0f + hpDown * n);
    }
  }
  return p;
}

void StatMng_Player::UseSubAtk(int unit, int atk) {
  if (unit < 0) return;
  // Repeats are appended as they come; IsUseSubAtk only asks whether the number is present.
  SubAtk[unit].push_back(atk);
}

// Lists attack numbers in the order they were first touched, including -1 when the unit has that
// layer.
std::vector<int> StatMng_Player::GetAtkKeys(int unit) const {
  std::vector<int> out;
  if (const UnitLayers* layers = FindUnit(unit)) {
    for (const AtkLayer& l : *layers) out.push_back(l.atk);
  }
  return out;
}

void StatMng_Player::AddBuff(int unit, int atk, int idx) {
  // The entry is made before the record is looked up, so an unknown idx leaves an empty one, for
  // which GetBuff still returns null. The map stores pointers to table records, so the tables must
  // outlive this object.
  auto& kinds = Buff[unit][atk];
  const TBuffInfoData* info = m_TD ? m_TD->Get_TBuffInfo(idx) : nullptr;
  if (info == nullptr) return;
  kinds.try_emplace(info->Buff, info);  // the first record of a kind stays
}

const TBuffInfoData* StatMng_Player::GetBuff(int unit, int atk, EBuffType kind) const {
  auto u = Buff.find(unit);
  if (u == Buff.end()) return nullptr;
  auto a = u->second.find(atk);
  if (a == u->second.end()) return nullptr;
  auto k = a->second.find(kind);
  return k == a->second.end() ? nullptr : k->second;
}

std::string StatMng_Player::UnitName(int unit) const {
  if (unit < 0) return "전체";
  if (unit == 0) return "벙커";
  return m_TD ? GameValue::GetUnitName(*m_TD, unit) : std::string{};
}

// --- Level-up cards ------------------------------------------------------------------------------

int StatMng_Player::GetCardCnt(int idx) const {
  auto it = Cards.find(idx);
  return it == Cards.end() ? 0 : it->second;
}

bool StatMng_Player::IsRemainBossCardAd() const { return BossCardAdCnt < GameValue::BOSS_CARD_AD_CNT; }

int StatMng_Player::GetStartSelectCard(int unit) const {
  auto it = StartCardSelect.find(unit);
  return it == StartCardSelect.end() ? 0 : it->second;
}

int StatMng_Player::GetCardProb(int idx) const {
  const TCardInfoData* card = m_TD ? m_TD->Get_TCardInfo(idx) : nullptr;
  // With no list of cards drawn so far, only the picks already held in Cards count.
  return card ? GetCardProb(*card, nullptr) : 0;
}

int StatMng_Player::GetCardProb(const TCardInfoData& card, const std::vector<const TCardInfoData*>* addcards) const {
  int c = GetCardCnt(card.Idx);
  // Cards already in the current draw count as taken. They are matched by address, so card must be
  // the table's own object and not a copy.
  if (addcards != nullptr) c += static_cast<int>(std::count(addcards->begin(), addcards->end(), &card));
  const int a = CardRules::GetProb(card, c);
  // Returned before any bonus is added, so bonuses cannot bring back a card whose base weight is
  // zero or less.
  if (a <= 0) return a;
  float b = GameValue::Get_StageCardProb(m_View ? m_View->GetStage() : nullptr, card.Unit);
  switch (card.Type) {
    case ECardType::Tree: b += GetStat(0, EOptionType::TreeCard_Prob); break;
    case ECardType::Mix: b += GetStat(0, EOptionType::MixCard_Prob); break;
    // This bonus comes from a member, unlike the two above, which are read as options of unit 0.
    case ECardType::RankUP: b += RankUPCardProb; break;
    default: break;
  }
  const float L = GetStat(0, EOptionType::LeastUnitCard_Prob);
  if (L != 0.0f && m_View != nullptr && m_TD != nullptr) {
    const std::vector<int> units = m_View->GetAllUnits();
    // With a single unit there is nothing to compare. The membership test also guarantees that
    // picks[card.Unit] below finds an entry instead of adding one.
    if (units.size() > 1 && std::find(units.begin(), units.end(), card.Unit) != units.end()) {
      std::map<int, int> picks;
      // Starting every unit at 0 lets one that has never been picked be the least. Picks for units
      // outside this list are ignored below.
      for (int u : units) picks[u] = 0;
      for (const auto& [idx, n] : Cards) {
        const TCardInfoData* picked = m_TD->Get_TCardInfo(idx);
        if (picked == nullptr) continue;
        auto it = picks.find(picked->Unit);
        if (it != picks.end()) it->second += n;
      }
      int least = picks.begin()->second;
      for (const auto& [u, n] : picks) least = std::min(least, n);
      (void)least;
      // With picks of 3, 0 and 2, only the unit at 0 gains the bonus; units tied for the least all
      // gain it.
      if (picks[card.Unit] == least) b += L;
    }
  }
  // Bonuses add up before multiplying: a stage factor of 1.5 plus 0.2 with base weight 3 gives
  // 5.1, rounded up to 6. Rounding up keeps any positive product at 1 or more.
  return static_cast<int>(std::ceil(b * static_cast<float>(a)));
}

std::vector<const TCardInfoData*> StatMng_Player::Get_TCardInfos(
    int cnt, const std::function<bool(const TCardInfoData&)>& usedcheck,
    const std::function<bool(const TCardInfoData&, const std::vector<const TCardInfoData*>&)>& listcheck,
    engine::Random& random) const {
  if (m_TD == nullptr) return {};
  // The weight function receives the list that Draw passes in, so GetCardProb can count those
  // cards on top of the stored picks.
  return CardDraw::Draw(
      *m_TD, [this](const TCardInfoData& card, const std::vector<const TCardInfoData*>& so) {
        return GetCardProb(card, &so);
      },
      cnt, usedcheck, listcheck, random);
}
