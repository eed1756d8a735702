// Red dots the player's items raise (daily packages, chips, equipment, chip mixing) and the
// choice of chips the mix-all action offers.
#include <algorithm>
#include <set>

#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_deck_views.h"
#include "user/user_info.h"

// Answers whether a red dot is due by walking the items held, and picks the chips that may go into
// mixing. The chip and equipment checks pass over items of other types or with none held, and stop
// at the first one GameValue reports for the deck. The mixing check runs the mix-all choice over
// six positions in groups of five and is raised when anything is chosen. That choice first gathers
// the chips plugged into any deck, so that one of each is held back.
bool UserInfo::IsPremiumAlram(EItemIdx dailyItem, int32_t dailyShopIdx) const {
  const auto* timed = dynamic_cast<const UItem_Time*>(FindItem(static_cast<int32_t>(dailyItem)));
  if (timed == nullptr || timed->GetRemainTime(-1) <= 0) return false;
  // A row never bought has no record and is below any limit.
  const auto buy = BuyInfo.find(dailyShopIdx);
  return buy == BuyInfo.end() || !buy->second.IsMaxBuy(*this);
}

bool UserInfo::IsChipAlram() {
  if (m_tdata == nullptr) return false;
  UDeck& deck = GetDeckInfo(-1);
  for (const auto& item : Items) {
    if (item == nullptr || item->GetCnt() <= 0) continue;
    const TItemInfoData* rec = m_tdata->Get_TItemInfo(item->Idx);
    if (rec == nullptr || rec->Type != EItemType::Chip) continue;
    const UEquip& equip = GetEquip(static_cast<EEquipType>(rec->Value[0]));
    // The sockets asked about are those of the equipment at the chip's own position, taken from
    // Value[0].
    const auto isOpenChip = [&](int socket) { return UEquipSockets::IsOpenChip(equip, *this, socket); };
    if (GameValue::GetChipIconState(*m_tdata, *rec, deck, isOpenChip).second) return true;
  }
  return false;
}

bool UserInfo::IsEquipAlram() {
  if (m_tdata == nullptr) return false;
  const UDeck& deck = GetDeckInfo(-1);
  for (const auto& item : Items) {
    if (item == nullptr || item->GetCnt() <= 0) continue;
    const TItemInfoData* rec = m_tdata->Get_TItemInfo(item->Idx);
    if (rec == nullptr || rec->Type != EItemType::Equip) continue;
    if (GameValue::GetEquipIconState(*m_tdata, *rec, deck)) return true;
  }
  return false;
}

bool UserInfo::IsMixAlram() const {
  std::map<int32_t, int64_t> mix;
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    if (IsAllRemakeSlot(pos)) Get_Dic_EquipOption_Item(pos, 5, mix);
  }
  return !mix.empty();
}

// Looks through every deck, not just the current one. None as position takes all slots; zero
// entries are skipped and a chip used in several decks is listed once.
std::vector<int32_t> UserInfo::Get_EquipOptionList(EEquipType pos) const {
  std::vector<int32_t> list;
  for (const auto& [index, deck] : Deck) {
    (void)index;
    for (const auto& [slot, chips] : deck.Chips) {
      if (pos != EEquipType::None && slot != pos) continue;
      for (const int32_t chip : chips)
        if (chip != 0 && std::find(list.begin(), list.end(), chip) == list.end()) list.push_back(chip);
    }
  }
  return list;
}

// Adds to outvalue without clearing it, which lets IsMixAlram gather several positions in one map.
// A divCount of 0 or less returns before it can reach the division.
void UserInfo::Get_Dic_EquipOption_Item(EEquipType pos, int divCount, std::map<int32_t, int64_t>& outvalue) const {
  if (m_tdata == nullptr || divCount <= 0) return;
  const std::vector<int32_t> inUse = Get_EquipOptionList(pos);
  const auto used = [&inUse](int32_t idx) { return std::find(inUse.begin(), inUse.end(), idx) != inUse.end(); };
  struct Candidate {
    int32_t idx;
    int64_t cnt;
    bool used;
  };
  // Candidates by grade, grades in the order their first chip stands in the item list.
  std::vector<std::pair<EGrade, std::vector<Candidate>>> grades;
  for (const auto& item : Items) {
    if (item == nullptr || item->IsLock) continue;
    const int64_t cnt = item->GetCnt();
    if (cnt <= 0) continue;
    const TItemInfoData* rec = m_tdata->Get_TItemInfo(item->Idx);
    if (rec == nullptr || rec->Type != EItemType::Chip || rec->Grade > EGrade::Mystic) continue;
    if (rec->Value[0] != static_cast<int>(pos)) continue;
    const bool inDeck = used(item->Idx);
    if (inDeck && cnt < 2) continue;  // the one plugged in stays
    auto grade = std::find_if(grades.begin(), grades.end(), [rec](const auto& g) { return g.first == rec->Grade; });
    if (grade == grades.end()) grade = grades.insert(grades.end(), {rec->Grade, {}});
    grade->second.push_back({item->Idx, cnt, inDeck});
  }
  for (const auto& [grade, chips] : grades) {
    (void)grade;
    int64_t available = 0;
    for (const Candidate& c : chips) available += c.cnt - (c.used ? 1 : 0);
    // Rounds down to whole groups within one grade. With divCount 5, a plugged-in chip held 4
    // times and another held 9 times give 3 + 9 = 12, so the target is 10.
    int64_t target = available / divCount * divCount;
    for (const Candidate& c : chips) {
      if (target <= 0) break;
      const int64_t offer = c.cnt - (c.used ? 1 : 0);
      // Chips are used up in list order until the target is met. In that example the first gives
      // its 3, leaving 7, and the second gives 7 of its 9.
      if (offer >= target) {
        outvalue[c.idx] += target;
        break;
      }
      outvalue[c.idx] += offer;
      target -= offer;
    }
  }
}
