/*
 * Fills the battle record in two steps and answers lookups on the player snapshot inside it.
 * SetData copies the player and notes the stage and user numbers; Load then uses those numbers to
 * read the display settings and the stage, wave and reward records, so SetData has to come first.
 * Start only runs the two callbacks it is given, and effect quality is written under the same
 * per-user key that Load reads.
 */
#include "battle/values/battle_info.h"

#include "tables/tool_data.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"

int64_t BattleInfo::BattlePlayData::GetTotalDMG(int unit) const {
  auto it = DMG.find(unit);
  return it == DMG.end() ? 0 : it->second;
}

BattleSetupInput::Unit& BattleInfo::PlayerInfo::GetUnit(int idx) {
  auto [it, added] = Unit.try_emplace(idx);
  if (added) it->second.Idx = idx;
  return it->second;
}

// Asking for a hero that is not in the snapshot adds it with level 0, because GetUnit creates
// missing entries.
int BattleInfo::PlayerInfo::GetUnitLV(int idx) { return idx == 0 ? BunkerLV : GetUnit(idx).LV; }

int BattleInfo::PlayerInfo::GetEquipItemIdx(EEquipType pos) const {
  auto it = Equip.find(pos);
  // A stored index of 0 or less counts as an empty slot and falls through to the base item.
  if (it != Equip.end() && it->second > 0) return it->second;
  const int p = static_cast<int>(pos);
  if (pos >= EEquipType::Radar && pos <= EEquipType::Booster) return 9000 + 1000 * p;
  return 10000;
}

const TItemInfoData* BattleInfo::PlayerInfo::GetEquipItems(const ToolData& td, EEquipType pos) const {
  return td.Get_TItemInfo(GetEquipItemIdx(pos));
}

std::vector<std::pair<int, int>> BattleInfo::PlayerInfo::GetEquipOptions(EEquipType pos) const {
  auto it = EquipOption.find(pos);
  return it == EquipOption.end() ? std::vector<std::pair<int, int>>{} : it->second;
}

void BattleInfo::SetData(const ToolData& td, const BattleSetupInput& user, int64_t euid, int stage) {
  EUID = euid;
  StageIdx = stage;
  UserNo = user.UserNo;
  Player.clear();
  PlayerInfo& p = Player.emplace_back();
  p.LV = user.LV;
  // The chips of all slots are joined into one list, so the slot a chip came from is no longer
  // known.
  for (const auto& slot : user.ChipSlots) p.Chips.insert(p.Chips.end(), slot.begin(), slot.end());
  for (const auto& e : user.Equip) {
    p.Equip[e.Slot] = e.ItemIdx;
    p.EquipOption[e.Slot] = e.Options;
  }
  // Walking the table puts the skins in table order and drops owned skins that the table does not
  // list.
  for (const TSkinInfoData* skin : td.Get_TSkinInfos_All()) {
    auto it = user.OwnedSkins.find(skin->Idx);
    if (it != user.OwnedSkins.end()) p.Skins.emplace_back(skin->Idx, it->second);
  }
  p.UnitSkinSkill = user.UnitSkinSkill;
  const TStageInfoData* info = td.Get_TStageInfo(stage);
  // The stage is looked up here because Content is not set until Load runs.
  if (info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde) p.Buffs = user.HordeBuffs;
  p.BunkerLV = user.BunkerLV;
  p.BunkerSkin = user.BunkerSkin;
  p.ShieldLV = user.ShieldLV;
  p.ShieldSkillLv = user.ShieldSkillLv;
  p.ShieldOpen = user.ShieldOpen;
  p.Unit = user.Units;  // value copies: later changes to the player do not reach the battle
  p.PlayData.Init();
}

bool BattleInfo::Load(ToolData& td, const engine::Settings* settings) {
  const std::string user = std::to_string(UserNo);
  IsViewDamage = (settings ? settings->GetInt(user + "_IsViewDamage", 1) : 1) > 0;
  const int q = settings ? settings->GetInt(user + "_" + EFF_QUALITY_KEY, 2) : 2;
  // A stored number outside 0 to 2 falls back to High before the cast, so the enum holds a named
  // value.
  EffQuality = (q >= 0 && q <= 2) ? static_cast<EEffQuality>(q) : EEffQuality::High;
  TStage = td.Get_TStageInfo(StageIdx);
  // Dropped before the checks, so a failed load does not keep the previous stage's patterns.
  TWaveGroup.reset();
  TRewardGroup.reset();
  if (TStage == nullptr) {
    engine::Log::Warn("[Battle] stage {} not in the stage table", StageIdx);
    return false;
  }
  Content = TStage->Content;
  // A positive WavePatten overrides the stage's own pattern; the default of -1 leaves the choice
  // to the table.
  const int wave = WavePatten > 0 ? WavePatten : TStage->Pattens[0];
  TWaveGroup = td.Get_TWavePatten(wave);
  if (TWaveGroup == nullptr || TWaveGroup->Max <= 0) {
    engine::Log::Warn("[Battle] stage {}: wave pattern {} missing or empty", StageIdx, wave);
    return false;
  }
  // A missing reward pattern does not fail the load, so TRewardGroup can be null even when this
  // returns true.
  TRewardGroup = td.Get_TRewardPatten(RewardPatten > 0 ? RewardPatten : TStage->Pattens[1]);
  return true;
}

void BattleInfo::Start(const std::function<void(EContentType)>& countPlay, const std::function<void()>& toStage) const {
  if (countPlay) countPlay(Content);
  if (toStage) toStage();
}

void BattleInfo::SetEffQuality(EEffQuality quality, engine::Settings* settings) {
  EffQuality = quality;
  // Without settings the choice lasts only as long as this record.
  if (settings == nullptr) return;
  settings->SetInt(std::to_string(UserNo) + "_" + EFF_QUALITY_KEY, static_cast<int32_t>(quality));
  if (!settings->Flush()) engine::Log::Warn("[Battle] effect quality could not be saved");
}
