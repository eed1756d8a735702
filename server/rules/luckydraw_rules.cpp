/*
 * Serves the lucky-draw requests: drawing, choosing the ceiling reward, receiving it and listing
 * winners. The event's information text is parsed into a DrawInfo, which names the draw rows, the
 * opening conditions, the ceiling list and the missions. The player's DrawState ties the requests
 * together: draws raise its count until the ceiling is ready, further draws are then refused, and
 * receiving the reward resets it. Each change of state happens in one store write together with
 * the payment, items, winners and missions that belong to it. The two functions at the end make
 * the event's missions and its progress text for the event rules.
 */
#include "server/rules/luckydraw_rules.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/equipment_rules_state.h"
#include "server/rules/event_table.h"
#include "server/rules/gacha_draw.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/rules/shop_rules.h"
#include "server/sql.h"
#include "tables/active_condition.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "user/util/enum_names.h"

namespace bunker_server {
namespace {

// A day in milliseconds, 24 * 60 * 60 * 1000; it sets the length of a day mission.
constexpr std::int64_t kDayMs = 86'400'000;
/// Winners answered at most, newest first.
constexpr std::int64_t kWinnersShown = 30;

/// Statuses of a lucky-draw answer, data[0], as the client maps them.
namespace status {
inline constexpr std::int64_t kDone = 1;
inline constexpr std::int64_t kNoEvent = 2;     ///< unknown, not begun or ended
inline constexpr std::int64_t kLocked = 3;      ///< below the opening level or stage
inline constexpr std::int64_t kInvalid = 4;     ///< a row of another event, a pick outside the list, a repeat
inline constexpr std::int64_t kCeilWaits = 5;   ///< the ceiling reward waits to be received
inline constexpr std::int64_t kPriceShort = 6;  ///< the price is not covered
inline constexpr std::int64_t kNeedPick = 7;    ///< the ceiling reward must be picked first
inline constexpr std::int64_t kCeilNotMet = 8;  ///< the ceiling is not reached
}  // namespace status

/// The fields of a lucky draw's information text the server reads.
struct DrawInfo {
  // Mode of the missions that are renewed at each daily reset.
  EMissionMode dayMission = EMissionMode::None;
  // Mode of the missions that last for the period given by the caller.
  EMissionMode gachaMission = EMissionMode::None;
  // Matched against m_GroupValue to find the event's own draw rows.
  std::int64_t gachaShop = 0;
  // Draw group whose items the player may choose as ceiling reward; 0 means the reward is fixed by
  // the first draw row.
  std::int64_t ceilPick = 0;
  // Event under which the draws are counted a second time; 0 for none.
  std::int64_t passEuid = 0;
  std::int64_t openLv = 0;
  std::int64_t openStage = 0;
  // Selects both the mission group and the winners board, so events of the same kind share a
  // board.
  std::int64_t kind = 0;
};

// Splits at each bar and keeps empty fields, so that positions stay fixed: "a||b" gives "a", ""
// and "b". The result has at least one field.
std::vector<std::string> InfoFields(const std::string& info) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t bar = info.find('|', at);
    out.push_back(info.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return out;
}

DrawInfo InfoOf(const EventDef& def) {
  std::vector<std::string> f = InfoFields(def.info);
  // Short texts are padded so that indexing the fields below stays in range. The numeric fields go
  // through InfoInt, which gives 0 for an absent one and so switches its condition or feature off.
  f.resize(std::max<std::size_t>(f.size(), 14));
  DrawInfo d;
  d.dayMission = EnumParse<EMissionMode>(f[0]);
  d.gachaMission = EnumParse<EMissionMode>(f[1]);
  d.gachaShop = def.InfoInt(4);
  d.ceilPick = def.InfoInt(7);
  d.passEuid = def.InfoInt(8);
  d.openLv = def.InfoInt(10);
  d.openStage = def.InfoInt(11);
  d.kind = def.InfoInt(13);
  return d;
}

/// One player's state of one lucky draw.
struct DrawState {
  // Draws counted towards the ceiling since it was last received; it stays unchanged in an event
  // without a ceiling.
  std::int64_t ceilCnt = 0;
  // Item index of the chosen ceiling reward, 0 before the first choice. It outlives the receiving
  // of the reward.
  std::int64_t pickIdx = 0;
  bool ceilReady = false;
  // Draws made in this event in total; receiving the ceiling reward does not reset it, and it
  // numbers the entries on the winners board.
  std::int64_t draws = 0;
};

// A player without a row gets the default state, all zero and not ready; nothing is returned only
// when the statement failed.
std::optional<DrawState> StateOf(const RuleContext& ctx, std::int64_t euid) {
  DrawState s;
  if (!ctx.store.Statement("SELECT ceil_cnt, pick_idx, ceil_ready, draws FROM luckydraw_states WHERE user_no = ?1 AND euid = ?2",
                           {ctx.user, euid}, [&](const SqlStatement& st) {
                             s = {st.Int(0), st.Int(1), st.Int(2) != 0, st.Int(3)};
                           }))
    return std::nullopt;
  return s;
}

// Writes all four fields over the existing row. Callers change a state read by StateOf in the same
// write, otherwise they would put back old values of the fields they did not mean to touch.
bool SetState(const RuleContext& ctx, std::int64_t euid, const DrawState& s) {
  return ctx.store.Statement(
      "INSERT INTO luckydraw_states(user_no, euid, ceil_cnt, pick_idx, ceil_ready, draws) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
      "ON CONFLICT(user_no, euid) DO UPDATE SET ceil_cnt = excluded.ceil_cnt, pick_idx = excluded.pick_idx, "
      "ceil_ready = excluded.ceil_ready, draws = excluded.draws",
      {ctx.user, euid, s.ceilCnt, s.pickIdx, s.ceilReady ? 1 : 0, s.draws});
}

// The entry is filed under the kind as well as the event, since LuckyDrawRecord selects by kind
// alone.
bool AddWinner(const RuleContext& ctx, const DrawInfo& info, std::int64_t euid, std::int64_t drawCnt, std::int64_t now,
               std::int64_t item, std::int64_t cnt) {
  return ctx.store.Statement(
      "INSERT INTO luckydraw_winners(kind, euid, user_no, draw_cnt, time, item, cnt) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      {info.kind, euid, ctx.user, drawCnt, now, item, cnt});
}

/// The running lucky draw `euid`; null when the server runs none such.
const EventDef* FindDraw(const RuleContext& ctx, std::optional<std::int64_t> euid) {
  // Without tables no event is found, which is why the request handlers use ctx.tables unchecked
  // after this call. The period is not tested here; they ask Running for that.
  if (!euid || ctx.tables == nullptr) return nullptr;
  const auto it = std::find_if(ctx.events.begin(), ctx.events.end(),
                               [&](const EventDef& d) { return d.euid == *euid && d.kind == event_kind::kLuckyDraw; });
  return it == ctx.events.end() ? nullptr : &*it;
}

// The start is inclusive, the end exclusive, and 0 leaves that side open: with 1000 to 2000 the
// event runs at 1000 and 1999 but no longer at 2000.
bool Running(const EventDef& def, std::int64_t now) {
  return (def.stime <= 0 || now >= def.stime) && (def.etime <= 0 || now < def.etime);
}

/// The event's draw rows, by sorting order then index, as the client lists them.
std::vector<const TShopInfoData*> DrawRows(const ToolData& tables, const DrawInfo& info) {
  // The order matters beyond display: the front row supplies the ceiling count, the fixed ceiling
  // group and the single-draw price.
  std::vector<const TShopInfoData*> out;
  for (const TShopInfoData* row : tables.GetShopGroupInfos(EShopGroupType::LuckyDraw_Gacha))
    if (row != nullptr && row->m_GroupValue == info.gachaShop) out.push_back(row);
  std::stable_sort(out.begin(), out.end(), [](const TShopInfoData* a, const TShopInfoData* b) {
    return a->m_SortingOrder != b->m_SortingOrder ? a->m_SortingOrder < b->m_SortingOrder : a->m_Idx < b->m_Idx;
  });
  return out;
}

/// Whether the player reached the event's opening level and stage.
bool IsOpenTo(const RuleContext& ctx, const DrawInfo& info) {
  const std::optional<PlayerAccount> account = ctx.store.GetPlayer(ctx.user);
  if (!account || account->lv < info.openLv) return false;
  // No stage condition, or one too large for a table index, leaves only the level to decide.
  if (info.openStage <= 0 || info.openStage > std::numeric_limits<int>::max()) return true;
  const TStageInfoData* stage = ctx.tables->Get_TStageInfo(static_cast<int>(info.openStage));
  // The number is tried as a stage index first, then as a stage number within the normal content.
  // If neither finds a row, the stage sets no condition.
  if (stage == nullptr) stage = ctx.tables->Get_TStageInfo(EContentType::Stage_Normal, static_cast<int>(info.openStage));
  if (stage == nullptr) return true;
  const std::optional<StageClear> clear = ctx.store.GetClear(ctx.user, static_cast<std::int64_t>(stage->Content), stage->Idx);
  return clear && clear->star > 0;
}

/// A prize worth the winners board: the group's pick-up, or an item of grade Epic or above.
bool IsNotable(const ToolData& tables, std::int64_t item) {
  // The range is tested before the cast, which would otherwise cut a 64-bit index down to some
  // other item's.
  if (item <= 0 || item > std::numeric_limits<int>::max()) return false;
  const TItemInfoData* row = tables.Get_TItemInfo(static_cast<int>(item));
  return row != nullptr && (row->Type == EItemType::Select || row->Grade >= EGrade::Epic);
}

/// The ceiling reward owed at `state`: the pick of the choosable list, else the first prize of
/// the fixed ceiling group.
std::optional<RewardInfo> CeilReward(const ToolData& tables, const DrawInfo& info, const TShopInfoData* first,
                                     const DrawState& state) {
  // A choosable list has no fallback: if the pick is not among its items, nothing is owed and the
  // caller refuses.
  if (info.ceilPick > 0) {
    const TGachaGroupData* g =
        info.ceilPick <= std::numeric_limits<int>::max() ? tables.Get_TGachaGroup(static_cast<int>(info.ceilPick)) : nullptr;
    if (g != nullptr)
      for (const TGachaData* d : g->m_Datas)
        if (d->m_Info.Type == ERewardType::Item && d->m_Info.Idx == state.pickIdx) return d->m_Info;
    return std::nullopt;
  }
  // The fixed reward is the first entry of the group named by the front draw row's second value;
  // weights play no part.
  const TGachaGroupData* g = first != nullptr ? tables.Get_TGachaGroup(first->m_Values[1]) : nullptr;
  if (g == nullptr || g->m_Datas.empty()) return std::nullopt;
  return g->m_Datas.front()->m_Info;
}

// Must run inside the caller's write. Energy is settled up to now before any item is added,
// entries with a count of zero or less are skipped, and the gains are counted for missions last.
bool Grant(const RuleContext& ctx, const GrantedItems& items, std::int64_t now) {
  if (!SettleEnergy(ctx.store, ctx.tables, ctx.user, now)) return false;
  for (const auto& [idx, n] : items)
    if (n > 0 && !ctx.store.AddItem(ctx.user, idx, n)) return false;
  return CountGains(ctx, items, now);
}

/// The player's generator for this request, from the seeded per-player source.
std::optional<std::mt19937_64> DrawRng(const RuleContext& ctx) {
  std::optional<std::mt19937> src = TakeDrawSource(ctx.store, ctx.user);
  if (!src) return std::nullopt;
  // Four outputs of the 32-bit source seed the 64-bit generator. The braces evaluate the calls
  // from left to right, so the same source leads to the same draws.
  std::seed_seq seq{(*src)(), (*src)(), (*src)(), (*src)()};
  return std::mt19937_64(seq);
}

// The prizes travel in the answer's items, apart from the data, which holds only the code, the
// ceiling count and the ready flag as text.
RuleAnswer DrawAnswer(std::int64_t code, const DrawState& s, GrantedItems items) {
  RuleAnswer out;
  out.data = [code, cnt = s.ceilCnt, ready = s.ceilReady](Packer& pk) {
    pk.pack_array(3);
    pk.pack(code);
    pk.pack(cnt);
    PackText(pk, ready ? "true" : "false");
  };
  out.items = std::move(items);
  return out;
}

/// "luckydraw": [user, euid, shop row, market] -> [1, ceiling count, "true"/"false"] with the
/// prizes | [2..7]. A multi draw stops at the ceiling: then it is booked as one purchase and paid
/// at the first draw row's price for each draw made, as the client books it.
RuleAnswer LuckyDraw(const RuleContext& ctx) {
  const EventDef* def = FindDraw(ctx, Int(ctx.data, 1));
  const std::int64_t now = ctx.Now();
  if (def == nullptr || !Running(*def, now)) return Outcome(status::kNoEvent);
  const DrawInfo info = InfoOf(*def);
  const std::vector<const TShopInfoData*> rows = DrawRows(*ctx.tables, info);
  const std::optional<std::int64_t> idx = Int(ctx.data, 2);
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const TShopInfoData* r) { return idx && r->m_Idx == *idx; });
  // Only a row of this event that draws at least once passes. This also proves that rows is not
  // empty, so front() below is valid, and that the clamp further down has an upper bound of at
  // least 1.
  if (row == rows.end() || (*row)->Reward.Type != ERewardType::Gacha || (*row)->Reward.Cnt < 1)
    return Outcome(status::kInvalid);
  const TShopInfoData& entry = **row;
  const TShopInfoData& first = *rows.front();
  // Carries a refusal out of the write. Inside it, a refusal sets code and returns true before
  // anything is changed, while false stands for a failure.
  std::int64_t code = status::kDone;
  DrawState state;
  GrantedItems granted;
  const bool ok = ctx.store.Write([&] {
    if (!IsOpenTo(ctx, info)) {
      code = status::kLocked;
      return true;
    }
    const std::optional<DrawState> s = StateOf(ctx, def->euid);
    if (!s) return false;
    state = *s;
    // The missing pick is asked for before the waiting ceiling is reported, because the ceiling
    // reward cannot be received without one.
    if (info.ceilPick > 0 && state.pickIdx <= 0) code = status::kNeedPick;
    else if (state.ceilReady) code = status::kCeilWaits;
    if (code != status::kDone) return true;
    const std::int64_t ceilMax = first.m_Values[0];
    std::int64_t n = entry.Reward.Cnt;
    // Stops the draw exactly at the ceiling: with a ceiling of 50 and 45 counted, a ten-draw makes
    // 5 draws and is priced as 5 single ones. With 40 or fewer counted, it keeps all 10 and its
    // own price.
    if (ceilMax > 0) n = std::clamp<std::int64_t>(ceilMax - state.ceilCnt, 1, n);
    // A short multi draw is counted without its own price and paid per draw at the single price.
    PriceInfo price = entry.m_Price;
    std::int32_t priced = 1;
    std::int32_t after = 0;
    if (n < entry.Reward.Cnt) {
      price = first.m_Price;
      priced = static_cast<std::int32_t>(n);
      after = 1;
    }
    // Booked before anything is drawn, so an uncovered price or another refusal ends the request
    // without taking a random source or granting a prize.
    const std::optional<std::int64_t> booked = BookBuyAt(ctx, entry, price, priced, after, now);
    if (!booked) return false;
    if (*booked != kBookDone) {
      code = *booked == kBookPriceShort ? status::kPriceShort : status::kInvalid;
      return true;
    }
    std::optional<std::mt19937_64> rng = DrawRng(ctx);
    if (!rng) return false;
    const std::optional<PlayerAccount> account = ctx.store.GetPlayer(ctx.user);
    // The qualified name is needed because the function Grant above hides the struct of the same
    // name.
    bunker_server::Grant grant;
    RewardInfo one = entry.Reward;
    // Draws are made one at a time rather than through the reward's count, so that each winner
    // entry can carry the number of its own draw.
    one.Cnt = 1;
    for (std::int64_t d = 0; d < n; ++d) {
      // Marks where this draw's items begin, since one draw may append several and earlier ones
      // are already on the board.
      const std::size_t before = grant.items.size();
      AddReward(*ctx.tables, one, 1, account ? account->lv : 1, 0, *rng, grant);
      if (!grant.ok) {
        // Both are needed: false fails the write, and the code makes the answer a refusal instead
        // of a database error.
        code = status::kInvalid;
        return false;
      }
      // Raised before the winners are added, so the player's first draw is recorded as number 1.
      ++state.draws;
      for (std::size_t i = before; i < grant.items.size(); ++i)
        if (IsNotable(*ctx.tables, grant.items[i].first) &&
            !AddWinner(ctx, info, def->euid, state.draws, now, grant.items[i].first, grant.items[i].second))
          return false;
    }
    if (ceilMax > 0) {
      state.ceilCnt += n;
      // From here on LuckyDraw refuses until LuckyDrawCeil clears the flag.
      state.ceilReady = state.ceilCnt >= ceilMax;
    }
    if (!Grant(ctx, grant.items, now) || !SetState(ctx, def->euid, state)) return false;
    // The missions are made before the draws are counted, so that the first draw after a daily
    // reset finds the new day's mission in place.
    if (!MakeLuckyDrawMissions(ctx, *def, def->stime, def->etime, now)) return false;
    // Counts the draws actually made, n, not the size of the row: the shortened ten-draw above
    // adds 5.
    const MissionEvent drew{EMissionType::Gacha_Box, static_cast<std::int64_t>(EShopGroupType::LuckyDraw_Gacha), 0, 0, n,
                            def->euid};
    if (!CountMission(ctx, drew, now)) return false;
    if (info.passEuid > 0) {
      MissionEvent pass = drew;
      pass.eid = info.passEuid;
      if (!CountMission(ctx, pass, now)) return false;
    }
    granted = std::move(grant.items);
    return true;
  });
  // Tested before ok, because a prize that could not be granted sets both and should be answered
  // with its own code.
  if (code != status::kDone) {
    engine::Log::Info("[Server] player {}: lucky draw {} refused ({})", ctx.user, def->euid, code);
    return Outcome(code);
  }
  if (!ok) return Retcd(retcd::kErrorDb);
  return DrawAnswer(status::kDone, state, std::move(granted));
}

/// "luckydrawpick": [user, euid, item] -> [1] | [2, 4, 5]. The item must be one of the
/// choosable ceiling rewards and differ from the current pick; the pick may not change while the
/// ceiling waits.
RuleAnswer LuckyDrawPick(const RuleContext& ctx) {
  const EventDef* def = FindDraw(ctx, Int(ctx.data, 1));
  const std::int64_t now = ctx.Now();
  if (def == nullptr || !Running(*def, now)) return Outcome(status::kNoEvent);
  const DrawInfo info = InfoOf(*def);
  const std::optional<std::int64_t> item = Int(ctx.data, 2);
  const TGachaGroupData* g = info.ceilPick > 0 && info.ceilPick <= std::numeric_limits<int>::max()
                                 ? ctx.tables->Get_TGachaGroup(static_cast<int>(info.ceilPick))
                                 : nullptr;
  // The list is checked against the tables before the write, so no state is read for an item that
  // cannot be chosen.
  if (g == nullptr || !item || std::none_of(g->m_Datas.begin(), g->m_Datas.end(), [&](const TGachaData* d) {
        return d->m_Info.Type == ERewardType::Item && d->m_Info.Idx == *item;
      }))
    return Outcome(status::kInvalid);
  std::int64_t code = status::kDone;
  const bool ok = ctx.store.Write([&] {
    std::optional<DrawState> s = StateOf(ctx, def->euid);
    if (!s) return false;
    // A ready ceiling with no pick still accepts a first one; refusing it would leave the reward
    // out of reach, as LuckyDrawCeil asks for a pick.
    if (s->pickIdx == *item) code = status::kInvalid;
    else if (s->ceilReady && s->pickIdx > 0) code = status::kCeilWaits;
    if (code != status::kDone) return true;
    s->pickIdx = *item;
    return SetState(ctx, def->euid, *s);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  return Outcome(code);
}

/// "luckydrawceil": [user, euid] -> [1] with the ceiling reward | [2, 7, 8]. Granted once from
/// the server's waiting flag, which the same write clears.
RuleAnswer LuckyDrawCeil(const RuleContext& ctx) {
  const EventDef* def = FindDraw(ctx, Int(ctx.data, 1));
  const std::int64_t now = ctx.Now();
  if (def == nullptr || !Running(*def, now)) return Outcome(status::kNoEvent);
  const DrawInfo info = InfoOf(*def);
  const std::vector<const TShopInfoData*> rows = DrawRows(*ctx.tables, info);
  std::int64_t code = status::kDone;
  GrantedItems granted;
  const bool ok = ctx.store.Write([&] {
    std::optional<DrawState> s = StateOf(ctx, def->euid);
    if (!s) return false;
    if (!s->ceilReady) code = status::kCeilNotMet;
    else if (info.ceilPick > 0 && s->pickIdx <= 0) code = status::kNeedPick;
    if (code != status::kDone) return true;
    const std::optional<RewardInfo> reward =
        CeilReward(*ctx.tables, info, rows.empty() ? nullptr : rows.front(), *s);
    // When no item can be determined, the answer is 4 and the flag stays set, so the reward is
    // still owed.
    if (!reward || reward->Type != ERewardType::Item) {
      code = status::kInvalid;
      return true;
    }
    granted = ItemsOf({*reward});
    // Only the count and the flag start over; the pick stays for the next round and the total of
    // draws goes on.
    s->ceilCnt = 0;
    s->ceilReady = false;
    // The ceiling reward goes on the winners board whatever its grade, under the number of the
    // player's latest draw.
    return Grant(ctx, granted, now) && SetState(ctx, def->euid, *s) &&
           AddWinner(ctx, info, def->euid, s->draws, now, reward->Idx, reward->Cnt);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != status::kDone) return Outcome(code);
  return Outcome(status::kDone, std::move(granted));
}

/// One line of the winners board.
struct Winner {
  std::string nickname;
  std::int64_t lv = 0, drawCnt = 0, time = 0, item = 0, cnt = 0;
};

/// "luckydrawrecord": [user, kind] -> [1, [[nickname, level, draw count, time, item, count], ...]],
/// the newest winners of the draws of that kind.
RuleAnswer LuckyDrawRecord(const RuleContext& ctx) {
  const std::optional<std::int64_t> kind = Int(ctx.data, 1);
  if (!kind) return Outcome(status::kInvalid);
  std::vector<Winner> list;
  const bool ok = ctx.store.Read([&] {
    // Newest is decided by the sequence number, not by the time. The inner join leaves out winners
    // without a user row, and name and level are those at the time of asking, not of winning.
    return ctx.store.Statement(
        "SELECT u.nickname, u.lv, w.draw_cnt, w.time, w.item, w.cnt FROM luckydraw_winners w "
        "JOIN users u ON u.user_no = w.user_no WHERE w.kind = ?1 ORDER BY w.seq DESC LIMIT ?2",
        {*kind, kWinnersShown}, [&](const SqlStatement& st) {
          list.push_back({st.Text(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4), st.Int(5)});
        });
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  // The closure takes over the list, so the answer can be packed after this function has returned.
  out.data = [list = std::move(list)](Packer& pk) {
    pk.pack_array(2);
    pk.pack(status::kDone);
    pk.pack_array(static_cast<uint32_t>(list.size()));
    for (const Winner& w : list) {
      pk.pack_array(6);
      PackText(pk, w.nickname);
      pk.pack(w.lv);
      pk.pack(w.drawCnt);
      pk.pack(w.time);
      pk.pack(w.item);
      pk.pack(w.cnt);
    }
  };
  return out;
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"payment.php", "luckydraw", RuleAccess::Player, LuckyDraw},
    {"user.php", "luckydrawpick", RuleAccess::Player, LuckyDrawPick},
    {"user.php", "luckydrawceil", RuleAccess::Player, LuckyDrawCeil},
    {"user.php", "luckydrawrecord", RuleAccess::Player, LuckyDrawRecord},
};

}  // namespace

std::span<const RuleRow> LuckyDrawRules() { return kRows; }

bool MakeLuckyDrawMissions(const RuleContext& ctx, const EventDef& def, std::int64_t stime, std::int64_t etime,
                           std::int64_t now) {
  // Other event kinds have nothing to make and count as success; false means a statement or the
  // making of a mission failed.
  if (ctx.tables == nullptr || def.kind != event_kind::kLuckyDraw) return true;
  const DrawInfo info = InfoOf(def);
  // Brought into the range of int before the cast, so a negative kind becomes group 0.
  const int group = static_cast<int>(std::clamp<std::int64_t>(info.kind, 0, std::numeric_limits<int>::max()));
  if (info.gachaMission != EMissionMode::None)
    for (const TMissionInfoData* row : ctx.tables->Get_TMissionInfos(info.gachaMission, group))
      if (!MakeEventMission(ctx, def.euid, row->m_Idx, stime, etime)) return false;
  // If both fields name the same mode, its missions were just made for the caller's period and
  // must not be handled as day missions too.
  if (info.dayMission == EMissionMode::None || info.dayMission == info.gachaMission) return true;
  // A day mission lasts from this server day's reset to the next. Yesterday's row ends at today's
  // reset, so it is deleted and made anew with no progress, while today's row ends later than now
  // and keeps its count. Rows without an end time are left alone.
  const std::int64_t reset = TimeInitInfo::DayReset(now, DailyResetMs(ctx));
  for (const TMissionInfoData* row : ctx.tables->Get_TMissionInfos(info.dayMission, group)) {
    // Yesterday's day mission makes way for today's.
    if (!ctx.store.Statement("DELETE FROM missions WHERE user_no = ?1 AND eid = ?2 AND idx = ?3 AND etime > 0 AND etime <= ?4",
                             {ctx.user, def.euid, row->m_Idx, now}) ||
        !MakeEventMission(ctx, def.euid, row->m_Idx, reset, reset + kDayMs))
      return false;
  }
  return true;
}

// Gives ceiling count, pick and ready flag, such as "45|1203|0", or "0|0|0" for a player who has
// not drawn or picked yet. The flag is a digit here, whereas DrawAnswer sends it as a word.
std::optional<std::string> LuckyDrawUserText(const RuleContext& ctx, const EventDef& def) {
  const std::optional<DrawState> s = StateOf(ctx, def.euid);
  if (!s) return std::nullopt;
  return std::to_string(s->ceilCnt) + "|" + std::to_string(s->pickIdx) + "|" + (s->ceilReady ? "1" : "0");
}

}  // namespace bunker_server
