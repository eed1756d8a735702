// The player's stage progress: stage records and their readers, clear results, other players'
// clears, the horde dungeon's answer, the base power and the clear-package counters.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "tables/game_value_base.h"
#include "engine/core/log.h"
#include "user/records/u_deck_views.h"
#include "user/user_condition_facts.h"
#include "user/user_info.h"
#include "user/util/utile_class_time.h"

namespace {

// A wrong type is logged and reported, not thrown, so each reader decides whether to stop or to go
// on with the rest of the answer. `context` only labels the log line.
bool RequireArray(const MsgPackNode& res, std::string_view context) {
  if (res.GetType() == MsgPackType::Array) return true;
  engine::Log::Warn("[User] {}: expected an array, got {}", context, EnumToName(res.GetType()));
  return false;
}

// A flag sent as a number: above 0 is set. A missing or mistyped one keeps `out`.
bool ReadFlag(const MsgPackNode& e, std::size_t i, bool& out, std::string_view context) {
  int64_t value = 0;
  if (!e.ReadItem(i, value, context)) return false;
  out = value > 0;
  return true;
}

// The integers of a list node; false (list unchanged) when it is not a list of integers.
bool ReadIntList(const MsgPackNode& list, std::vector<int32_t>& out, std::string_view context) {
  if (!RequireArray(list, context)) return false;
  // Items are gathered aside and swapped in at the end. Only a node that is no array leaves `out`
  // as it was: with an array, an item that fails to read is left out, the others still replace the
  // old list, and the result is false. Three items with a bad second one leave the first and
  // third.
  std::vector<int32_t> values;
  bool ok = true;
  for (std::size_t i = 0; i < list.Length(); ++i) {
    int32_t v = 0;
    if (list.ReadItem(i, v, context))
      values.push_back(v);
    else
      ok = false;
  }
  out = std::move(values);
  return ok;
}

// A best rate kept in whole hundredths. The float of a hundredth (0.29f) lies just below it, so
// a plain floor would take a hundredth off a stored rate at each clear.
float FloorHundredths(float rate) { return static_cast<float>(std::floor(static_cast<double>(rate) * 100.0 + 1e-3) / 100.0); }

// A clear counts once toward its mission.
constexpr int32_t kMissionCount = 1;

}  // namespace

// --- Records ---------------------------------------------------------------------------------------

UStage& UserInfo::StoreStage(std::unique_ptr<UStage> stage) {
  // `Content` must be set before the call, as it is the key the record is stored under. A record
  // already held for that content is replaced, so a reference to it must not be used afterwards.
  stage->Bind(this);
  auto& slot = Stages[stage->Content];
  slot = std::move(stage);
  return *slot;
}

// Asking for a content that has no record creates one, so even callers that only read may add to
// `Stages`. In return they need no null check.
UStage& UserInfo::GetStage(EContentType content) {
  auto it = Stages.find(content);
  if (it != Stages.end()) return *it->second;
  std::unique_ptr<UStage> stage = UStage::Create(content);
  stage->Content = content;
  return StoreStage(std::move(stage));
}

// The dungeon's record lives under `Stage_Dungeon_Horde`, while its lock and red dot are asked
// under `EContentType::Dungeon`. The two keys are not interchangeable.
UStage_Dungeon& UserInfo::GetDungeonStage() {
  UStage& stage = GetStage(EContentType::Stage_Dungeon_Horde);
  if (auto* dungeon = dynamic_cast<UStage_Dungeon*>(&stage)) return *dungeon;
  // Only a record made elsewhere than by Create can be of the wrong kind; the dungeon one wins.
  auto fresh = std::make_unique<UStage_Dungeon>();
  // The shared fields are copied before StoreStage runs, because storing `fresh` replaces the
  // record that `stage` refers to. Dungeon-only fields start as the constructor leaves them until
  // READ_RES_DUNGEONINFO fills them.
  fresh->Clear = stage.Clear;
  fresh->Cnt = stage.Cnt;
  fresh->TotalCnt = stage.TotalCnt;
  fresh->LTime = stage.LTime;
  fresh->ETime = stage.ETime;
  fresh->ClearRewards = stage.ClearRewards;
  return static_cast<UStage_Dungeon&>(StoreStage(std::move(fresh)));
}

// The hook's answer wins when one is installed; without it the reset is worked out from the server
// clock.
int64_t UserInfo::ServerResetTimeMs() const {
  if (m_hooks.ServerResetTimeMs) return m_hooks.ServerResetTimeMs();
  return Utile_Class_Time::ResetAtOrBefore(ServerTimeMs(), 0);
}

// A `seq` of 0 or less looks the item up by kind alone; a positive one must match an exact entry
// of that kind. Lookups use find, so a miss returns null and adds nothing to the maps.
const UItem* UserInfo::FindItem(int32_t idx, int64_t seq) const {
  if (seq <= 0) {
    auto it = DIC_Item.find(idx);
    return it == DIC_Item.end() ? nullptr : it->second;
  }
  auto kind = DIC_Item_SEQ.find(idx);
  if (kind == DIC_Item_SEQ.end()) return nullptr;
  auto it = kind->second.find(seq);
  return it == kind->second.end() ? nullptr : it->second;
}

// --- Results ---------------------------------------------------------------------------------------

void UserInfo::SetClearStage(EContentType content, int32_t idx, int32_t StarCnt, float rate, int32_t round,
                             int32_t time) {
  UStage& stage = GetStage(content);
  // Fetched before `Clear` moves, so the front-stage test and `Next` below refer to progress as it
  // stood on entry.
  const TStageInfoData* play = stage.GetPlayStage();
  UStage_ClearReward* record = stage.GetClearReward_Idx(idx);
  if (record == nullptr) {
    const TStageInfoData* now = m_tdata != nullptr ? m_tdata->Get_TStageInfo(idx) : nullptr;
    // With no record yet, one is made only for a first clear or for a stage further on than the
    // last cleared. If the last cleared has StageNo 12, then 13 gets a record, while 9 does not. A
    // missing table row for either stage also means no record, and the bests below are then
    // skipped.
    const TStageInfoData* cleared = m_tdata != nullptr && stage.Clear > 0 ? m_tdata->Get_TStageInfo(stage.Clear) : nullptr;
    // One record per stage: a stage already recorded is updated, never listed twice.
    if (stage.Clear <= 0 || (now != nullptr && cleared != nullptr && now->StageNo > cleared->StageNo)) {
      UStage_ClearReward fresh;
      fresh.Content = content;
      fresh.Idx = idx;
      stage.ClearRewards.push_back(fresh);
      // The pointer is taken after push_back because growing the vector may move its elements;
      // nothing is added to it later in this method.
      record = &stage.ClearRewards.back();
    }
  }
  // No stars means no clear: progress, stars, rate and mission stay as they are, and only the best
  // round and time further down can change.
  if (StarCnt >= 1) {
    // Only the stage currently in play moves progress on, so replaying an earlier one never pulls
    // `Clear` back. A `Next` of 0 leaves the battle stage where it is.
    if (play != nullptr && idx == play->Idx && idx != stage.Clear) {
      stage.Clear = idx;
      if (play->Next != 0 && m_hooks.SetBattleStageIdx) m_hooks.SetBattleStageIdx(play->Next);
    }
    if (record != nullptr) {
      record->Star = std::max(record->Star, StarCnt);
      // The better rate is cut, not rounded: 0.876 is kept as 0.87, and a stored 0.29 stays 0.29.
      record->Rate = FloorHundredths(std::max(record->Rate, rate));
    }
    // Sent for replays too, and even when no record was found or made.
    if (m_hooks.CheckMission) m_hooks.CheckMission(EMissionType::Clear, static_cast<int64_t>(content), StarCnt, kMissionCount);
  }
  if (record != nullptr) {
    record->Round = std::max(record->Round, round);
    record->Time = std::max(record->Time, time);
  }
}

void UserInfo::SetStarRewardsClaimed(EContentType content, int32_t idx, int32_t star) {
  // `star` counts flags from the start: 2 marks the first and second as claimed. The size check
  // keeps a larger count inside the array, and 0 or less marks nothing. The alarm is refreshed
  // even without a record.
  if (UStage_ClearReward* record = GetStage(content).GetClearReward_Idx(idx))
    for (int32_t i = 0; i < star && i < static_cast<int32_t>(record->RewardStates.size()); ++i)
      record->RewardStates[static_cast<std::size_t>(i)] = true;
  SetClearRewardAlram(content);
}

// Feeds only the clear-package counters, so the unnamed parameters are ignored. A null `TData`
// counts nothing but still drops a pending chance.
void UserInfo::SetStageResult(const TStageInfoData* TData, EContentType /*content*/, int32_t /*idx*/,
                              int32_t /*StarCnt*/, float rate, int32_t round, int32_t /*time*/, bool isWin) {
  // The records themselves change when the server accepts the battle end (SetClearStage).
  RecordClearPackageStageResult(TData, isWin, rate, round);
}

// Must run before SetClearStage for the same battle. Once that has set `Clear` to `idx`, the play
// stage is either another stage or equal to `Clear`, and no event would be sent. `rewards` is left
// untouched.
void UserInfo::CheckFirstStageClear(EContentType content, int32_t idx, std::vector<RewardInfo>& /*rewards*/) {
  const UStage& stage = GetStage(content);
  const TStageInfoData* play = stage.GetPlayStage();
  if (play == nullptr || play->Idx != idx || play->Idx == stage.Clear) return;
  if (play->AF_Event.empty()) return;
  if (m_hooks.SendAttributionEvent) m_hooks.SendAttributionEvent(play->AF_Event);
}

// Index 0 is a valid claimable reward; only a negative result means there is none.
bool UserInfo::IsClearRewardAlram(EContentType content) { return GetStage(content).GetCanRewardIdx() >= 0; }

void UserInfo::SetClearRewardAlram(EContentType content) {
  // Normal and elite stages have alarm kinds of their own; other contents are checked under their
  // own value.
  EContentType alarm = content;
  if (content == EContentType::Stage_Normal) alarm = EContentType::ClearReward_Normal;
  if (content == EContentType::Stage_Elite) alarm = EContentType::ClearReward_Elite;
  if (m_hooks.CheckAlram) m_hooks.CheckAlram(alarm);
}

// The first request for a stage creates an empty list. The reference is to the stored list itself,
// which READ_RES_STAGE_CLEARLIST fills through it.
std::vector<UStage_ClearListInfo>& UserInfo::GetClearList_Idx(int32_t idx) { return DIC_ClearList[idx]; }

bool UserInfo::IsDungeonAlram() {
  // Without the hook the dungeon counts as unlocked. After that a closed date hides the dot, even
  // if plays or rewards are left.
  if (m_hooks.IsLockContent && m_hooks.IsLockContent(EContentType::Dungeon)) return false;
  const UStage_Dungeon& dungeon = GetDungeonStage();
  if (!dungeon.IsOpenDate()) return false;
  if (dungeon.GetRemainCnt() > 0) return true;
  return dungeon.IsCanReward();
}

// --- Power -----------------------------------------------------------------------------------------

float UserInfo::GetStat(std::map<EOptionType, float>& stats, EOptionType type) { return stats[type]; }

int64_t UserInfo::GetDefaultPower(EElement element) {
  const UDeck& deck = GetDeckInfo(-1);
  // Equipment and chips are summed apart, each with its own three options, so no chip option
  // enters the equipment part or the reverse. The user's base power is added outside both.
  const int64_t equip = UDeckPower::PowerPart(deck.GetEquipStats(*this, -1, true, true, element), EOptionType::PowerBase,
                                         EOptionType::Power_Per, EOptionType::Power);
  const int64_t chips = UDeckPower::PowerPart(deck.GetChipStats(*this, -1, element), EOptionType::ChipPowerBase,
                                         EOptionType::ChipPower_Per, EOptionType::ChipPower);
  return equip + GameValue::USER_BASE_POWER + chips;
}

// --- Clear-package counters ------------------------------------------------------------------------

void UserInfo::CheckSessionAccount() {
  // The counters belong to one account: calling this again for the same one keeps them, and a
  // different `UserNo` starts them afresh.
  if (UserNo == m_SessionUserNo) return;
  m_SessionUserNo = UserNo;
  ClearPkg_TotalLoseCount = 0;
  ClearPkg_CurrentLoseCount = 0;
  m_ClearPkgLosePercent = -1;
}

void UserInfo::RecordClearPackageStageResult(const TStageInfoData* stage, bool isWin, float rate, int32_t round) {
  // Every result first drops the chance left by the one before, so a win or an uncounted stage
  // also cancels it.
  m_ClearPkgLosePercent = -1;
  if (stage == nullptr) return;
  if (stage->Content != EContentType::Stage_Normal && stage->Content != EContentType::Stage_Elite) return;
  if (stage->StageNo < 1 || stage->StageNo > 100) return;
  if (isWin) {
    // A win ends the streak but leaves the total, so the 100 given for the first loss does not
    // come back after a win.
    ClearPkg_CurrentLoseCount = 0;
    return;
  }
  // A loss late in a good run is not a reason to offer help.
  if (rate > 0.0f && round <= 8) return;
  // Read before the total goes up. Counted losses in a row give 100 for the first and the
  // configured value from the second on. After a win, the next loss has a streak of 1 and leaves
  // -1.
  const bool first = ClearPkg_TotalLoseCount == 0;
  ++ClearPkg_TotalLoseCount;
  ++ClearPkg_CurrentLoseCount;
  if (first)
    m_ClearPkgLosePercent = 100;
  else if (ClearPkg_CurrentLoseCount >= 2)
    m_ClearPkgLosePercent = m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt("CLEARPKG_LOSE_PROB") : 0;
}

// Reading also clears the value, so one result can be used for one offer only. -1 means nothing is
// pending, which differs from a chance of 0.
int UserInfo::ConsumeClearPackageLoseChance() { return std::exchange(m_ClearPkgLosePercent, -1); }

bool UserInfo::UseFirstLobby() {
  // Only the last account is remembered, so going from one to another and back gives true again.
  if (UserNo == m_FirstLobbyUserNo) return false;
  m_FirstLobbyUserNo = UserNo;
  return true;
}

// --- Readers ---------------------------------------------------------------------------------------

bool UserInfo::READ_RES_STAGEINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "STAGEINFO";
  if (!RequireArray(res, ctx)) return false;
  // This drops the clear rewards held inside the records as well, so STAGE_REWARDINFO has to be
  // read after this answer.
  Stages.clear();
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t content = 0;
    // Without a content there is no key to store under, so the entry is skipped. A failure in a
    // later field still stores the record and only turns the result false.
    if (!e.ReadItem(0, content, ctx)) {
      ok = false;
      continue;
    }
    std::unique_ptr<UStage> stage = UStage::Create(static_cast<EContentType>(content));
    stage->Content = static_cast<EContentType>(content);
    ok &= e.ReadItem(1, stage->Clear, ctx);
    ok &= e.ReadItem(2, stage->LTime, ctx);
    ok &= e.ReadItem(3, stage->ETime, ctx);
    ok &= e.ReadItem(4, stage->Cnt, ctx);
    ok &= e.ReadItem(5, stage->TotalCnt, ctx);
    StoreStage(std::move(stage));
  }
  return ok;
}

bool UserInfo::READ_RES_STAGE_REWARDINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "STAGE_REWARDINFO";
  if (!RequireArray(res, ctx)) return false;
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t content = 0;
    UStage_ClearReward r;
    if (!e.ReadItem(0, content, ctx) || !e.ReadItem(1, r.Idx, ctx)) {
      ok = false;
      continue;
    }
    r.Content = static_cast<EContentType>(content);
    ok &= e.ReadItem(2, r.Star, ctx);
    for (std::size_t s = 0; s < 3; ++s) ok &= ReadFlag(e, 3 + s, r.RewardStates[s], ctx);
    // The best run is read only for stages below three stars; with three, round, time and rate
    // keep their defaults.
    if (r.Star <= 2) {
      const MsgPackNode best = e.Item(6);
      int64_t rate = 0;
      ok &= best.ReadItem(0, r.Round, ctx);
      ok &= best.ReadItem(1, r.Time, ctx);
      // The rate arrives in whole hundredths: 87 becomes 0.87.
      if (best.ReadItem(2, rate, ctx))
        r.Rate = static_cast<float>(rate) / 100.0f;
      else
        ok = false;
    }
    // Records are appended without a search for an existing one, which relies on STAGEINFO having
    // emptied the lists first.
    GetStage(r.Content).ClearRewards.push_back(r);
  }
  return ok;
}

bool UserInfo::READ_RES_STAGE_CLEARLIST(const MsgPackNode& res) {
  constexpr std::string_view ctx = "STAGE_CLEARLIST";
  if (!RequireArray(res, ctx)) return false;
  bool ok = true;
  // A stage this answer names gets the answer's list, so a list asked for twice is not doubled.
  std::set<int32_t> renewed;
  for (const MsgPackNode& e : res.AsArray()) {
    UStage_ClearListInfo info;
    if (!e.ReadItem(0, info.Idx, ctx)) {
      ok = false;
      continue;
    }
    ok &= e.ReadItem(1, info.NickName, ctx);
    ok &= e.ReadItem(2, info.ProfileIcon, ctx);
    ok &= e.ReadItem(3, info.Power, ctx);
    const MsgPackNode units = e.Item(4);
    if (RequireArray(units, ctx)) {
      for (const MsgPackNode& u : units.AsArray()) {
        UClearUnitInfo unit;
        // A unit is kept only when all three numbers read; a bad one is left out while the
        // player's entry stays.
        if (u.ReadItem(0, unit.Idx, ctx) && u.ReadItem(1, unit.Rank, ctx) && u.ReadItem(2, unit.UpgradeCnt, ctx))
          info.Units.push_back(unit);
        else
          ok = false;
      }
    } else {
      ok = false;
    }
    std::vector<UStage_ClearListInfo>& list = GetClearList_Idx(info.Idx);
    // insert reports true only the first time a stage appears. An answer naming stages 5, 5 and 7
    // clears list 5 once and then keeps both its entries.
    if (renewed.insert(info.Idx).second) list.clear();
    list.push_back(std::move(info));
  }
  return ok;
}

bool UserInfo::READ_RES_DUNGEONINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "DUNGEONINFO";
  if (!RequireArray(res, ctx)) return false;
  // An empty answer is a success that changes nothing and does not touch the red dot.
  if (res.Length() == 0) return true;
  UStage_Dungeon& d = GetDungeonStage();
  bool ok = true;
  ok &= res.ReadItem(0, d.Theme, ctx);
  // The answer counts the plays left; the record counts the plays made.
  int32_t left = 0;
  if (res.ReadItem(1, left, ctx)) {
    // With a maximum of 3 and 1 play left, the record holds 2 made. If the read fails, both the
    // count and its time stay as they were.
    d.Cnt = d.GetMaxCnt() - left;
    d.LTime = ServerTimeMs();
  } else {
    ok = false;
  }
  ok &= ReadIntList(res.Item(2), d.Levels, ctx);
  const MsgPackNode records = res.Item(3);
  if (RequireArray(records, ctx)) {
    d.Records.clear();
    for (const MsgPackNode& r : records.AsArray()) {
      UStage_DungeonRecord rec;
      ok &= r.ReadItem(0, rec.Idx, ctx);
      ok &= r.ReadItem(1, rec.MaxLV, ctx);
      ok &= ReadFlag(r, 2, rec.ClearOpen, ctx);
      const MsgPackNode states = r.Item(3);
      if (RequireArray(states, ctx)) {
        for (std::size_t i = 0; i < states.Length(); ++i) {
          bool claimed = false;
          ok &= ReadFlag(states, i, claimed, ctx);
          // Pushed even when the flag fails to read, as false, so that later flags keep their
          // positions.
          rec.RewardStates.push_back(claimed);
        }
      } else {
        ok = false;
      }
      ok &= r.ReadItem(4, rec.BestScore, ctx);
      d.Records.push_back(std::move(rec));
    }
  } else {
    ok = false;
  }
  ok &= ReadIntList(res.Item(4), d.Buffs, ctx);
  ok &= res.ReadItem(5, d.Tier, ctx);
  ok &= ReadFlag(res, 6, d.IsWeekScore, ctx);
  ok &= ReadFlag(res, 7, d.IsSettle, ctx);
  const MsgPackNode season = res.Item(8);
  if (RequireArray(season, ctx)) {
    // An empty list means there is no season reward. The top three are then emptied, but tier,
    // grade, rank and score keep older values, so check `IsSeasonReward` before using them.
    d.IsSeasonReward = season.Length() > 0;
    d.SeasonTop3.clear();
    if (d.IsSeasonReward) {
      ok &= season.ReadItem(0, d.SeasonTier, ctx);
      ok &= season.ReadItem(1, d.SeasonGrade, ctx);
      ok &= season.ReadItem(2, d.SeasonRank, ctx);
      ok &= season.ReadItem(3, d.SeasonScore, ctx);
      const MsgPackNode top = season.Item(4);
      if (RequireArray(top, ctx)) {
        for (const MsgPackNode& t : top.AsArray()) {
          RankInfo rank;
          ok &= t.ReadItem(0, rank.Rank, ctx);
          ok &= t.ReadItem(1, rank.UserNo, ctx);
          ok &= t.ReadItem(2, rank.NickName, ctx);
          ok &= t.ReadItem(3, rank.BunkerSkinIdx, ctx);
          ok &= t.ReadItem(4, rank.CannonSkinIdx, ctx);
          ok &= t.ReadItem(5, rank.LikeCount, ctx);
          ok &= t.ReadItem(6, rank.Score, ctx);
          d.SeasonTop3.push_back(std::move(rank));
        }
      } else {
        ok = false;
      }
      ok &= ReadFlag(season, 5, d.IsSeasonCommander, ctx);
    }
  } else {
    ok = false;
  }
  const MsgPackNode commander = res.Item(9);
  ok &= commander.ReadItem(0, d.MaxRewardTier, ctx);
  ok &= ReadFlag(commander, 1, d.IsCommander, ctx);
  std::string autoReward;
  if (res.ReadItem(10, autoReward, ctx)) {
    // Rewards pile up over several answers instead of replacing each other: "a" followed by "b"
    // gives "a|b". An empty string adds no separator.
    if (!autoReward.empty()) d.AutoReward = d.AutoReward.empty() ? autoReward : d.AutoReward + "|" + autoReward;
  } else {
    ok = false;
  }
  // A dungeon answer read whole may open or close the dungeon's red dot.
  if (ok && m_hooks.CheckAlram) m_hooks.CheckAlram(EContentType::Dungeon);
  return ok;
}

void UserInfo::SetNewProfile(const std::vector<const TProfileInfoData*>& shutBefore) {
  // The facts are built once and every profile is tested against them. Null entries are skipped,
  // and the IsNewProfile test keeps a profile from being listed twice.
  const UserConditionFacts now(*this);
  for (const TProfileInfoData* p : shutBefore)
    if (p != nullptr && p->IsActive(now) && !IsNewProfile(p->Idx)) NewProfile.push_back(p->Idx);
}
