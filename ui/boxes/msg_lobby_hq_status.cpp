/*
 * Splits the bunker's hit points and defence by source and writes each source and the sum as a
 * pair of texts. SetData does it in one pass over the stat table and the user's shield and deck,
 * and Show skips a row the layout lacks. Without a user or tables the rows stay untouched, but the
 * base SetData still runs.
 */
#include "ui/boxes/msg_lobby_hq_status.h"

#include <cmath>
#include <string>

#include "battle/values/game_value.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "user/user_info.h"

namespace {

// A missing kind or option counts as 0, so a deck whose chips lack a stat simply adds nothing.
float StatOf(const OptionStats& stats, int atk, EOptionType option) {
  const auto kind = stats.find(atk);
  if (kind == stats.end()) return 0.0F;
  const auto value = kind->second.find(option);
  return value != kind->second.end() ? value->second : 0.0F;
}

void Show(Item_Before_AfterText* row, int64_t hp, int64_t def) {
  if (row != nullptr) row->SetData(std::to_string(hp), std::to_string(def));
}

}  // namespace

void Msg_Lobby_HQ_Status::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    const TUnitStatData* bunker = td->Get_TUnitStat(0);
    const auto baseHp = static_cast<int64_t>(bunker != nullptr ? bunker->GetStat(0, EOptionType::HPBase, 1) : 0.0F);
    const auto baseDef = static_cast<int64_t>(bunker != nullptr ? bunker->GetStat(0, EOptionType::Def, 1) : 0.0F);
    Show(Default, baseHp, baseDef);
    const UShield& shield = user->Shield;
    const int64_t d1 = shield.GetStat(*user, EOptionType::Def);
    Show(Upgrade, shield.GetStat(*user, EOptionType::HP) + UShield::DefaultAddHP, d1);
    // What the levels do not explain is credited to the skills. A total of 40.7 with 30 from
    // levels gives 10, so the two rows add up to the truncated total.
    const int64_t d2 = static_cast<int64_t>(std::trunc(shield.GetDef(*user))) - d1;
    Show(Skill, shield.GetSkillBonusHp(*user), d2);
    const OptionStats chips = user->GetDeckInfo(-1).GetChipStats(*user, -1, EElement::End);
    const auto chipHp = static_cast<int64_t>(
        GameValue::Calc_Stat(0.0, StatOf(chips, -1, EOptionType::HP_Per), StatOf(chips, -1, EOptionType::HP)));
    // A chip's defence is stored as a loss: -12.5 is 12 points of defence.
    const auto d3 = static_cast<int64_t>(std::trunc(-StatOf(chips, -1, EOptionType::Def)));
    Show(Chip, chipHp, d3);
    Show(Sum, baseHp + shield.GetHp(*user) + chipHp, d1 + d2 + d3);
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}
