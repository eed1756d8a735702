#include "server/rules/stages_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "server/log_text.h"
#include "server/rules/dungeon_rules.h"
#include "server/rules/energy_settle.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_keys.h"
#include "server/rules/rule_params.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// The stage of table index `idx`; null for an index outside the table (or the int range).
const TStageInfoData* FindStage(const ToolData* tables, std::optional<std::int64_t> idx) {
  if (tables == nullptr || !idx || *idx < 1 || *idx > std::numeric_limits<int>::max()) return nullptr;
  return tables->Get_TStageInfo(static_cast<int>(*idx));
}

}  // namespace

void PackStages(Packer& pk, const std::vector<StageProgress>& stages) {
  pk.pack_array(static_cast<uint32_t>(stages.size()));
  for (const StageProgress& s : stages) {
    // [content, Clear, LTime, ETime, Cnt, TotalCnt]
    pk.pack_array(6);
    pk.pack(s.content);
    pk.pack(s.clear);
    pk.pack(0);
    pk.pack(0);
    pk.pack(s.cnt);
    pk.pack(s.total_cnt);
  }
}

void PackClears(Packer& pk, const std::vector<StageClear>& clears) {
  pk.pack_array(static_cast<uint32_t>(clears.size()));
  for (const StageClear& c : clears) {
    // [Content, Idx, Star, got1, got2, got3, [round, time, rate]]
    pk.pack_array(7);
    pk.pack(c.content);
    pk.pack(c.idx);
    pk.pack(c.star);
    for (std::int64_t g : c.got) pk.pack(g);
    pk.pack_array(3);
    pk.pack(c.round);
    pk.pack(c.run_time);
    pk.pack(c.rate);
  }
}

namespace {

/// "stageinfo": [user] -> [stage progress, clears].
RuleAnswer StageInfo(const RuleContext& ctx) {
  std::vector<StageProgress> stages;
  std::vector<StageClear> clears;
  if (!ctx.store.Read([&] {
        stages = ctx.store.Stages(ctx.user);
        clears = ctx.store.Clears(ctx.user);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [stages = std::move(stages), clears = std::move(clears)](Packer& pk) {
    pk.pack_array(2);
    PackStages(pk, stages);
    PackClears(pk, clears);
  };
  return out;
}

/// "stagestart": [user, content, stage, cost, horde buffs] -> [1, stage key] | [2 unknown |
/// 3 locked, or no horde try left | 4 too little energy | 5 horde locked | 6 not today's theme |
/// 7 not the theme's level | 8 a buff refused].
RuleAnswer StageStart(const RuleContext& ctx) {
  const ToolData* tables = ctx.tables;
  const std::optional<std::int64_t> content = Int(ctx.data, 1);
  const TStageInfoData* stage = FindStage(tables, Int(ctx.data, 2));
  if (!content || stage == nullptr || static_cast<std::int64_t>(stage->Content) != *content) return Outcome(2);

  PlayerStore& store = ctx.store;
  std::string key;
  std::int64_t code = 1;
  const std::int64_t now = ctx.Now();
  const bool ok = store.Write([&] {
    // Open when it is the content's first stage or the stage before it has been cleared (a horde
    // stage by the dungeon's rules, below).
    bool open = stage->Content == EContentType::Stage_Dungeon_Horde;
    const auto first = tables->StageInfo.DIC_FirstIdx.find(stage->Content);
    if (first != tables->StageInfo.DIC_FirstIdx.end() && first->second == stage->Idx) open = true;
    for (const StageClear& c : store.Clears(ctx.user)) {
      const TStageInfoData* cleared = tables->Get_TStageInfo(static_cast<int>(c.idx));
      if (cleared != nullptr && cleared->Next == stage->Idx && c.star > 0) open = true;
    }
    if (!open) {
      code = 3;
      return true;
    }
    const nlohmann::json& cost = List(ctx.data, 3);
    if (!(cost.empty() && stage->Energy <= 0) &&
        !(cost.size() == 2 && Int(cost, 1) == stage->Energy && Int(cost, 0) == kItemEnergy))
      engine::Log::Warn("[Server] stage {}: the client's energy cost differs from the table's {}", stage->Idx,
                        stage->Energy);
    // The recharge up to now counts; spending from a full stack starts the next unit now.
    if (!SettleEnergy(store, tables, ctx.user, now)) return false;
    if (store.ItemCount(ctx.user, kItemEnergy) < stage->Energy) {
      code = 4;
      return true;
    }
    // A horde stage opens by the dungeon's own rules, and a start uses one of the day's tries.
    if (stage->Content == EContentType::Stage_Dungeon_Horde) {
      const std::optional<std::int64_t> started = StartDungeonRun(ctx, *stage, List(ctx.data, 4), now);
      if (!started) return false;
      if (*started != dungeon_start::kDone) {
        code = *started;
        return true;
      }
      if (!CountMission(ctx, {EMissionType::Dungeon_Play, 0, 0, 0, 1}, now)) return false;
    }
    key = RandomHex(16);
    return !key.empty() && store.AddItem(ctx.user, kItemEnergy, -stage->Energy) && store.AddPlay(ctx.user, *content) &&
           store.AddRun(key, StageRun{ctx.user, *content, stage->Idx, false, false}) &&
           CountMission(ctx, {EMissionType::Play, *content}, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != 1) return Outcome(code);
  RuleAnswer out;
  out.data = [key](Packer& pk) {
    pk.pack_array(2);
    pk.pack(1);
    PackText(pk, key);
  };
  return out;
}

/// "stageend": [user, content, stage, key, stars, rewards, ads, result, missions, horde run] -> [1, stars] |
/// [2 no such run | 3 already ended | 4 a result the stage cannot give]. The advert bonus (ads 1)
/// pays the run's clear reward once more, once, and only for a run whose own end was answered
/// with a clear: the request carries nothing that shows an advert was watched.
RuleAnswer StageEnd(const RuleContext& ctx) {
  const nlohmann::json& data = ctx.data;
  const std::string key = Text(data, 3);
  const std::optional<std::int64_t> content = Int(data, 1);
  const std::optional<std::int64_t> idx = Int(data, 2);
  const bool isAds = Int(data, 6).value_or(0) == 1;
  const nlohmann::json& result = List(data, 7);
  const std::int64_t round = Int(result, 0).value_or(0);
  const std::int64_t runTime = Int(result, 1).value_or(0);
  const std::int64_t rate = std::clamp<std::int64_t>(Int(result, 2).value_or(0), 0, 100);
  const std::int64_t clientStars = Int(data, 4).value_or(0);

  PlayerStore& store = ctx.store;
  std::int64_t code = 1;
  std::int64_t stars = 0;
  GrantedItems granted;
  // The key is looked up, checked and used up in the one write: it ends once.
  const bool ok = store.Write([&] {
    const std::optional<StageRun> run = store.GetRun(key);
    if (!run || run->user_no != ctx.user || content != run->content || idx != run->idx) {
      code = 2;
      return true;
    }
    const TStageInfoData* stage = ctx.tables ? ctx.tables->Get_TStageInfo(static_cast<int>(run->idx)) : nullptr;
    if (stage == nullptr) {
      code = 2;
      return true;
    }
    if (isAds ? (!run->ended || run->ads_done) : run->ended) {
      code = 3;
      return true;
    }
    // What the server's own wave table rules out: more rounds than the stage has, or a clear
    // before its last wave could begin (the run time is whole game seconds). Such an end uses the
    // key up and grants nothing.
    if (!isAds) {
      const auto waves = ctx.stageWaves.find(stage->Idx);
      const bool tooManyRounds = waves != ctx.stageWaves.end() && round > waves->second.count;
      const bool tooSoon = waves != ctx.stageWaves.end() && clientStars > 0 &&
                           static_cast<double>(runTime) < std::floor(waves->second.last_start_seconds);
      if (tooManyRounds || tooSoon || round < 0 || runTime < 0) {
        engine::Log::Warn("[Server] stage {}: an end of round {} after {} s cannot be (waves {}, the last at {} s)",
                          stage->Idx, round, runTime, waves != ctx.stageWaves.end() ? waves->second.count : 0,
                          waves != ctx.stageWaves.end() ? waves->second.last_start_seconds : 0.0);
        code = 4;
        return store.MarkRun(key, true, true);
      }
    }
    // Stars from the table's health shares for the remaining health the battle reported; a
    // battle the client reports as lost earns none.
    const std::optional<StageClear> before = store.GetClear(ctx.user, run->content, run->idx);
    if (isAds) {
      stars = before ? before->star : 0;
    } else if (clientStars > 0) {
      for (const auto& tier : stage->Rewards)
        if (static_cast<double>(rate) >= static_cast<double>(tier.HP) * 100.0 - 1e-6) ++stars;
    }
    if (!isAds && stars != clientStars)
      engine::Log::Warn("[Server] stage {}: the client counts {} stars, the tables give {}", stage->Idx, clientStars,
                        stars);
    if (stars > 0) granted = ItemsOf(stage->SkipRewards);
    const std::string clientText = Text(data, 5);
    if (clientText != RewardText(granted))
      engine::Log::Warn("[Server] stage {}: the client's rewards \"{}\" differ from the granted \"{}\"", stage->Idx,
                        LogText(clientText), RewardText(granted));

    // A granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(store, ctx.tables, ctx.user, ctx.Now())) return false;
    for (const auto& [itemIdx, cnt] : granted)
      if (!store.AddItem(ctx.user, itemIdx, cnt)) return false;
    if (!CountGains(ctx, granted, ctx.Now())) return false;
    // A horde run keeps its level, score and clear in the dungeon's records, not as a stage clear.
    const bool horde = run->content == static_cast<std::int64_t>(EContentType::Stage_Dungeon_Horde);
    if (!isAds && horde && !EndDungeonRun(ctx, run->idx, round, List(data, 9), ctx.Now())) return false;
    if (!isAds && !horde && stars > 0 &&
        !store.RecordClear(StageClear{run->content, run->idx, stars, {0, 0, 0}, round, runTime, rate}, ctx.user))
      return false;
    // The missions the end counts, from the server's own stars and the checked run time; the
    // advert repeat counts its advert.
    if (!isAds && !CountStageEnd(ctx, run->content, run->idx, stars, runTime, List(data, 8), ctx.Now())) return false;
    if (isAds && !CountMission(ctx, {EMissionType::Ads, 0, 0, 0, 1}, ctx.Now())) return false;
    // A run that cleared nothing has no bonus to double.
    return store.MarkRun(key, true, isAds || stars == 0);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != 1) return Outcome(code);
  RuleAnswer out;
  out.data = [stars](Packer& pk) {
    pk.pack_array(2);
    pk.pack(1);
    pk.pack(stars);
  };
  out.items = std::move(granted);
  return out;
}

/// "stagestepreward": [user, content, stage, steps, rewards] -> [1] | [2 refused | 3 not cleared].
RuleAnswer StageStepReward(const RuleContext& ctx) {
  const std::optional<std::int64_t> content = Int(ctx.data, 1);
  const std::optional<std::int64_t> idx = Int(ctx.data, 2);
  const TStageInfoData* stage = FindStage(ctx.tables, idx);
  if (!content || stage == nullptr || static_cast<std::int64_t>(stage->Content) != *content) return Outcome(3);

  PlayerStore& store = ctx.store;
  std::int64_t code = 1;
  GrantedItems granted;
  // The steps are checked against the clear and marked claimed in the one write: each pays once.
  const bool ok = store.Write([&] {
    const std::optional<StageClear> clear = store.GetClear(ctx.user, *content, *idx);
    if (!clear || clear->star <= 0) {
      code = 3;
      return true;
    }
    const nlohmann::json& steps = List(ctx.data, 3);
    std::vector<int> claim;
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::optional<std::int64_t> step = Int(steps, i);
      const bool fresh = step && *step >= 1 && *step <= clear->star && *step <= 3 &&
                         clear->got[static_cast<size_t>(*step - 1)] == 0 &&
                         std::find(claim.begin(), claim.end(), static_cast<int>(*step - 1)) == claim.end();
      if (!fresh) {
        code = 2;
        return true;
      }
      claim.push_back(static_cast<int>(*step - 1));
    }
    if (claim.empty()) {
      code = 2;
      return true;
    }
    for (int s : claim) {
      const GrantedItems items = ItemsOf(stage->Rewards[static_cast<size_t>(s)].Rewards);
      granted.insert(granted.end(), items.begin(), items.end());
    }
    if (Text(ctx.data, 4) != RewardText(granted))
      engine::Log::Warn("[Server] stage {}: the client's step rewards \"{}\" differ from the granted \"{}\"",
                        stage->Idx, LogText(Text(ctx.data, 4)), RewardText(granted));
    // A granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(store, ctx.tables, ctx.user, ctx.Now())) return false;
    for (int s : claim)
      if (!store.MarkStepClaimed(ctx.user, *content, *idx, s)) return false;
    for (const auto& [itemIdx, cnt] : granted)
      if (!store.AddItem(ctx.user, itemIdx, cnt)) return false;
    return CountGains(ctx, granted, ctx.Now());
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != 1) return Outcome(code);
  return Outcome(1, std::move(granted));
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"stage.php", "stageinfo", RuleAccess::Player, StageInfo},
    {"stage.php", "stagestart", RuleAccess::Player, StageStart},
    {"stage.php", "stageend", RuleAccess::Player, StageEnd},
    {"stage.php", "stagestepreward", RuleAccess::Player, StageStepReward},
};

}  // namespace

std::span<const RuleRow> StagesRules() { return kRows; }

}  // namespace bunker_server
