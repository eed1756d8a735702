// The patrol's requests: its state (start of the patrol time, hours carried to the next chip
// chest), the collect of the gathered hours and the fast patrol bought from its shop rows. The
// client works out the rewards by the rules it shares with the server and sends them as text;
// the server checks them against what its own clock and state allow and grants them.
#include <algorithm>
#include <optional>

#include "core/managers/main_mng.h"
#include "core/managers/obj_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/item_tables.h"
#include "tables/patrol_rule.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"
#include "user/res_reward_info.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

/// The draw group the random kit opens into (the first value of its item record), 0 without one.
int32_t KitGroup(const ToolData& td) {
  const TItemInfoData* kit = td.Get_TItemInfo(EItemIdx::RandomKit);
  return kit != nullptr ? kit->Value[0] : 0;
}

/// `infos` opened against a copy of the player: every entry of every reward kind, in order,
/// like entries summed. Nothing when the tables lack a row or the game's generator is missing.
std::optional<std::vector<RewardInfo>> Resolve(const UserInfo& user, const std::vector<RewardInfo>& infos) {
  Utile_Class* utile = ManagerLocator::UTILE();
  MainMng* main = ManagerLocator::MAIN();
  if (utile == nullptr || main == nullptr || main->GetSettings() == nullptr) return std::nullopt;
  const std::unique_ptr<RES_REWARD_INFO> res = RES_REWARD_INFO::Create_RewardInfo(
      EContentType::Stage_Normal, user, infos, utile->Random(), *main->GetSettings());
  if (res == nullptr) return std::nullopt;
  std::vector<RewardInfo> out;
  for (const auto& [type, list] : res->GetRewardInfos(RES_REWARD_INFO::RewardMode::Normal, true))
    out.insert(out.end(), list.begin(), list.end());
  return out;
}

/// The claim kind of a fast patrol shop row (1, 2, 3 for rows 39, 40, 41; 0 for any other).
int64_t FastKind(int32_t shopIdx) {
  switch (static_cast<EShopIdx>(shopIdx)) {
    case EShopIdx::FastPatrol: return 1;
    case EShopIdx::FastPatrol_AD: return 2;
    case EShopIdx::FastPatrol_SilverPakcage: return 3;
    default: return 0;
  }
}

}  // namespace

int32_t WebMng::REQ_PATROL_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(
      res, {EResultCode::SUCCESS, EResultCode::ERROR_PATROL_TIME, EResultCode::ERROR_PATROL_LIMIT, EResultCode::ERROR_PATROL_LV},
      EResultCode::ERROR_PATROL_ETC);
}

void WebMng::SEND_REQ_PATROL_INFO(std::function<void(int32_t)> CB, bool /*isInit*/) {
  if (user_ == nullptr) {
    if (CB) CB(-1);  // no player to read into
    return;
  }
  if (user_->IsPatrolLocked()) {
    if (CB) CB(EResultCode::SUCCESS);
    return;
  }
  RequestData record = MakeRequest("patrol.php", "patrol");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), [this, CB = std::move(CB)](RES_BASE& res) {
    // The result code is not looked at: the state is read from whatever data came.
    const bool ok = user_ != nullptr && user_->READ_RES_PATROLINFO(res.data);
    if (CB) CB(ok ? EResultCode::SUCCESS : -1);
  });
}

void WebMng::SEND_REQ_PATROL_REWARD_DEFAULT(std::function<void(int32_t)> CB) {
  if (user_ == nullptr || user_->GetToolData() == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  const ToolData& td = *user_->GetToolData();
  std::vector<RewardInfo> infos = user_->GetPatrolReward();
  for (RewardInfo& r : infos) {
    if (r.Type != ERewardType::Item || r.Idx != static_cast<int32_t>(EItemIdx::RandomKit)) continue;
    // Each kit is one draw of its group.
    r.Type = ERewardType::Gacha;
    r.Idx = KitGroup(td);
  }
  const std::optional<std::vector<RewardInfo>> rewList = Resolve(*user_, infos);
  if (!rewList) {
    engine::Log::Warn("[Net] the patrol's rewards could not be worked out: nothing sent");
    StartResultCodeMsg(EResultCode::ERROR_PATROL_ETC, {});
    return;
  }
  const int32_t hours = user_->GetPatrolStack(user_->GetPatrolTime());
  int32_t interval = 1;
  for (const UPatrolItem& rule : patrol_rule::DefaultRules())
    if (rule.Idx == EItemIdx::Random_Chip_Chest) interval = rule.GetHourInterval;
  const int32_t stack = patrol_rule::ChipStackAfter(hours, user_->PatrolChipStack, interval);

  RequestData record = MakeRequest("patrol.php", "patrolreward");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(int64_t{0}).Add(RewardsText(*rewList)).Add(int64_t{stack}));
  SendPost(
      std::move(record),
      [this, stack, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
          return;
        }
        int64_t recent = 0;
        if (user_ == nullptr || !res.data.ReadItem(1, recent, "PATROLREWARD")) {
          if (CB) CB(EResultCode::ERROR_DATAPARSE);
          return;
        }
        user_->RecentPatrolTime = recent;
        user_->PatrolChipStack = stack;
        // The server granted what it accepted of the claim: credit its list, not our own.
        ViewRewards(res.GetRewards());
        user_->CheckMission(EMissionType::Patrol, 1, 0, 0, 1, 0);
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_PATROL_RESULT_CODE_MAKER);
}

std::vector<RewardInfo> WebMng::FastPatrolRound(UserInfo& user, engine::Random& random) {
  std::vector<RewardInfo> round = user.GetFastPatrolReward();
  const ToolData* td = user.GetToolData();
  const auto kit = std::find_if(round.begin(), round.end(), [](const RewardInfo& r) {
    return r.Idx == static_cast<int32_t>(EItemIdx::RandomKit);
  });
  if (kit != round.end() && td != nullptr) {
    const int32_t n = kit->Cnt;
    round.erase(kit);
    std::vector<const TGachaData*> rows;
    if (const TGachaGroupData* group = td->Get_TGachaGroup(KitGroup(*td))) rows = group->Get_GachaDataList(user.LV);
    // Two different prizes share the kits, the first half and the rest; a single prize takes all.
    std::vector<int32_t> parts = rows.size() == 1 ? std::vector<int32_t>{n} : std::vector<int32_t>{n / 2, n - n / 2};
    for (const int32_t part : parts) {
      int32_t sum = 0;
      for (const TGachaData* row : rows) sum += row->m_Prob;
      if (rows.empty() || sum <= 0) break;
      int32_t r = Utile_Class::Get_RandomStatic(random, 0, sum);
      auto drawn = rows.end();
      for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (r < (*it)->m_Prob) {
          drawn = it;
          break;
        }
        r -= (*it)->m_Prob;
      }
      if (drawn == rows.end()) break;
      RewardInfo prize;
      prize.Type = ERewardType::Item;
      prize.Idx = (*drawn)->m_Info.Idx;
      prize.Cnt = part;
      round.push_back(prize);
      rows.erase(drawn);
    }
  }
  const int32_t b = Utile_Class::Get_RandomStatic(random, 0, 100);
  if (b >= 5 && user.GetStage(EContentType::Stage_Normal).Clear > 0) {
    const int32_t chips = b < 45 ? 1 : b < 75 ? 2 : b < 95 ? 3 : 4;
    // A play stage naming no box of a kind gives none of it.
    for (const RewardInfo& box : {user.GetPatrolGachaReward(EContentType::Stage_Normal, EItemType::Chip, chips),
                                  user.GetPatrolGachaReward(EContentType::Stage_Normal, EItemType::Equip, 1)})
      if (box.Idx != 0) round.push_back(box);
  }
  return round;
}

void WebMng::SEND_REQ_PATROL_REWARD_FAST(int32_t shopIdx, int32_t cnt, bool /*ViewConframe*/,
                                         std::function<void(int32_t)> CB) {
  Utile_Class* utile = ManagerLocator::UTILE();
  if (user_ == nullptr || utile == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  std::vector<RewardInfo> infos;
  for (int32_t i = 0; i < cnt; ++i) {
    const std::vector<RewardInfo> round = FastPatrolRound(*user_, utile->Random());
    infos.insert(infos.end(), round.begin(), round.end());
  }
  const std::optional<std::vector<RewardInfo>> rewList = Resolve(*user_, infos);
  if (!rewList) {
    engine::Log::Warn("[Net] the fast patrol's rewards could not be worked out: nothing sent");
    StartResultCodeMsg(EResultCode::ERROR_PATROL_ETC, {});
    return;
  }
  RequestData record = MakeRequest("patrol.php", "patrolreward");
  record.SetData(PostDataMaker()
                     .Add(user_->UserNo)
                     .Add(FastKind(shopIdx))
                     .Add(RewardsText(*rewList))
                     .Add(int64_t{user_->PatrolChipStack}));
  SendPost(
      std::move(record),
      [this, shopIdx, cnt, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ == nullptr) return;
        if (shopIdx == static_cast<int32_t>(EShopIdx::FastPatrol_AD)) {
          // The advert row pays the paid row's base price as well, as the server charged it.
          const ShopBuyInfo& paid = user_->GetBuyInfo(static_cast<int32_t>(EShopIdx::FastPatrol));
          if (const TShopInfoData* row = paid.TData(*user_); row != nullptr && row->m_Price.Type == EPriceType::Item)
            user_->UseItem(row->m_Price.Value, row->m_Price.Cnt, 0);
        }
        user_->Buy(user_->GetBuyInfo(shopIdx), true, 1);
        ViewRewards(res.GetRewards());
        user_->CheckMission(EMissionType::Patrol, 2, 0, 0, cnt, 0);
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_PATROL_RESULT_CODE_MAKER);
}
