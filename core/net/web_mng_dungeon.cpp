// The horde dungeon's requests: its state, the level a cut-off run had reached, the reward
// track's slots and the season reward. The server works out every reward from its own tables;
// the client applies what it grants.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "battle/values/battle_info.h"
#include "core/managers/main_mng.h"

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "user/user_condition_facts.h"
#include "user/user_info.h"

int32_t WebMng::REQ_DUNGEON_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_DUNGEON_ETC, EResultCode::ERROR_DUNGEON_LOCK,
                             EResultCode::ERROR_DUNGEON_THEME, EResultCode::ERROR_DUNGEON_DIFFICULTY,
                             EResultCode::ERROR_DUNGEON_BUFF, EResultCode::ERROR_DUNGEON_NO_SLOT,
                             EResultCode::ERROR_DUNGEON_RUNKEY, EResultCode::ERROR_DUNGEON_NO_SEASONREWARD},
                            EResultCode::ERROR_DUNGEON_ETC);
}

void WebMng::SEND_REQ_DUNGEON_INFO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(-1);  // no player to read into
    return;
  }
  // A locked or not yet open dungeon has no state to ask for.
  if (user_->IsLockContent(EContentType::Dungeon) || !user_->GetDungeonStage().IsOpenDate()) {
    if (CB) CB(EResultCode::SUCCESS);
    return;
  }
  RequestData record = MakeRequest("dungeon.php", "dungeoninfo");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    // The result code is not looked at: the state is read from whatever data came.
    const bool ok = user_ != nullptr && user_->READ_RES_DUNGEONINFO(res.data);
    // The dungeon's mark follows the tries and rewards just read.
    if (MainMng* main = ManagerLocator::MAIN(); ok && main != nullptr) main->Notices().Check_Alram(EContentType::Dungeon);
    if (CB) CB(ok ? EResultCode::SUCCESS : -1);
  });
}

void WebMng::SEND_REQ_DUNGEON_LEVEL(int32_t stageidx, std::string stagekey, int32_t lv, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("dungeon.php", "dungeonlevel");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(int64_t{stageidx}).Add(stagekey).Add(int64_t{lv}));
  SendPost(
      std::move(record), [CB = std::move(CB)](RES_BASE& res) {
        if (CB) CB(res.GetResultCode());
      },
      REQ_DUNGEON_RESULT_CODE_MAKER);
}

namespace {

/// A dungeon claim of the signed-in player `user` ("dungeon.php" `mode`, data [user number]):
/// `answer` gets the envelope with its result code made by the dungeon's maker. Without a player
/// nothing is sent and `CB` hears ERROR_DATAPARSE.
void SendDungeonClaim(WebMng& web, const UserInfo* user, std::string_view mode, const std::function<void(int32_t)>& CB,
                      std::function<void(RES_BASE&, int32_t code)> answer) {
  if (user == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = web.MakeRequest("dungeon.php", mode);
  record.SetData(PostDataMaker().Add(user->UserNo));
  web.SendPost(
      std::move(record), [answer = std::move(answer)](RES_BASE& res) { answer(res, res.GetResultCode()); },
      WebMng::REQ_DUNGEON_RESULT_CODE_MAKER);
}

}  // namespace

void WebMng::SEND_REQ_DUNGEON_SLOTREWARD(std::function<void(int32_t)> CB) {
  SendDungeonClaim(*this, user_, "dungeonslotreward", CB, [this, CB](RES_BASE& res, int32_t code) {
    // Either way the track is read again, and that answer answers the caller.
    if (code != EResultCode::SUCCESS) {
      StartResultCodeMsg(code, [this, CB] { SEND_REQ_DUNGEON_INFO(CB, true); });
      return;
    }
    ViewRewards(res.GetRewards());
    SEND_REQ_DUNGEON_INFO(CB, true);
  });
}

void WebMng::SEND_REQ_DUNGEON_SEASONREWARD(std::function<void(int32_t)> CB) {
  SendDungeonClaim(*this, user_, "dungeonseasonreward", CB, [this, CB](RES_BASE& res, int32_t code) {
    if (code != EResultCode::SUCCESS) {
      StartResultCodeMsg(code, [CB, code] {
        if (CB) CB(code);
      });
      return;
    }
    if (user_ == nullptr) return;
    int32_t maxTier = -1;
    int32_t commander = 0;
    if (!res.data.ReadItem(1, maxTier, "DUNGEONSEASONREWARD") || !res.data.ReadItem(2, commander, "DUNGEONSEASONREWARD")) {
      if (CB) CB(EResultCode::ERROR_DATAPARSE);
      return;
    }
    // The profile pictures the reward may open: those shut before it and open after it are new.
    std::vector<const TProfileInfoData*> shut;
    if (const ToolData* td = user_->GetToolData()) {
      if (const auto* icons = td->Get_TProfileInfos(EProfilePos::Icon)) {
        const UserConditionFacts before(*user_);
        for (const TProfileInfoData* p : *icons)
          if (p != nullptr && !p->IsActive(before)) shut.push_back(p);
      }
    }
    UStage_Dungeon& d = user_->GetDungeonStage();
    d.IsSeasonReward = false;
    d.MaxRewardTier = maxTier;
    d.IsCommander = commander > 0;
    user_->SetNewProfile(shut);
    ViewRewards(res.GetRewards());
    if (CB) CB(EResultCode::SUCCESS);
  });
}

namespace {

/// The stored-setting key of a player's running horde run.
std::string DungeonLevelKey(int64_t userNo) { return std::to_string(userNo) + "_" + BattleInfo::DUNGEON_LV_KEY; }

/// A whole number that is the whole of `text`.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T out{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<WebMng::StoredDungeonLevel> WebMng::StoredDungeonLevelOf(int64_t userNo) {
  MainMng* main = ManagerLocator::MAIN();
  if (main == nullptr || main->GetSettings() == nullptr) return std::nullopt;
  const std::string value = main->GetSettings()->GetString(DungeonLevelKey(userNo));
  const std::size_t first = value.find('|');
  const std::size_t second = first == std::string::npos ? std::string::npos : value.find('|', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto stage = WholeNumber<int32_t>(std::string_view(value).substr(0, first));
  const auto lv = WholeNumber<int32_t>(std::string_view(value).substr(second + 1));
  if (!stage || !lv) return std::nullopt;
  return StoredDungeonLevel{*stage, value.substr(first + 1, second - first - 1), *lv};
}

void WebMng::ForgetDungeonLevel(int64_t userNo) {
  MainMng* main = ManagerLocator::MAIN();
  if (main == nullptr || main->GetSettings() == nullptr) return;
  const std::string key = DungeonLevelKey(userNo);
  if (!main->GetSettings()->HasKey(key)) return;
  main->GetSettings()->DeleteKey(key);
  main->GetSettings()->Flush();
}
