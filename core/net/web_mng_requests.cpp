// The requests of sign-in, accounts, configuration and stages. Each builds its positional
// "data" list, queues the record and reads its answer by position.
#include <cmath>

#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/util/utile_class_values.h"

// Puts one '|' between the SendData() texts: two rewards give one bar, an empty list gives an
// empty string. Both SEND_REQ_STAGE_END and SEND_REQ_STAGE_STAR_REWARD send their reward lists in
// this form.
std::string WebMng::RewardsText(const std::vector<RewardInfo>& rewards) {
  std::string text;
  for (const RewardInfo& reward : rewards) {
    if (!text.empty()) text += '|';
    text += reward.SendData();
  }
  return text;
}

// Stores a value under the key's ToString name, the same name the getters look up, so both sides
// have to go through ToString. None and End are refused, and a second value for a key replaces the
// first.
void WebMng::SetConfig(WebConfig key, std::string value) {
  if (key == WebConfig::None || key == WebConfig::End) return;
  WEB_CONFIG[std::string(ToString(key))] = std::move(value);
}

// An absent key comes back as an empty string, so a caller cannot tell it from a key whose value
// is empty. The numeric and bool getters below pass that string straight to their parser.
std::string WebMng::GetConfigValue(WebConfig key) const {
  const auto it = WEB_CONFIG.find(std::string(ToString(key)));
  return it != WEB_CONFIG.end() ? it->second : std::string();
}

int32_t WebMng::GetConfigValue_int(WebConfig key) const { return Utile_Class_Values::Get_Int32(GetConfigValue(key)); }

int64_t WebMng::GetConfigValue_long(WebConfig key) const { return Utile_Class_Values::Get_Int64(GetConfigValue(key)); }

float WebMng::GetConfigValue_float(WebConfig key) const { return Utile_Class_Values::Get_Float(GetConfigValue(key)); }

bool WebMng::GetConfigValue_bool(WebConfig key) const { return Utile_Class_Values::Get_Boolean(GetConfigValue(key)); }

// Looks the key up itself instead of calling GetConfigValue, to keep "not configured" apart from
// "configured": an absent key gives nullopt, while a present value goes to RewardInfo::Create even
// when it is empty.
std::optional<std::vector<RewardInfo>> WebMng::GetConfigValue_Rewards(WebConfig key) const {
  const auto it = WEB_CONFIG.find(std::string(ToString(key)));
  if (it == WEB_CONFIG.end()) return std::nullopt;
  return RewardInfo::Create(it->second);
}

// Needs no signed-in player. Whatever the answer holds, CB gets SUCCESS, so a caller has to look
// at the values themselves to learn whether a setting came.
void WebMng::SEND_REQ_CONFIG(std::function<void(int32_t)> CB) {
  RequestData record = MakeRequest("user.php", "conf");
  record.SetData(PostDataMaker());
  SendPost(std::move(record), [this, CB = std::move(CB)](RES_BASE& res) {
    // The answer replaces the configuration as a whole: a key it leaves out loses its earlier
    // value, and an answer that is not a map leaves the configuration empty.
    WEB_CONFIG.clear();
    if (res.data.GetType() == MsgPackType::Map) {
      // Names in any letter case fill the same keys; names outside the list are dropped.
      for (std::size_t i = 0; i < res.data.Length(); ++i) {
        const MsgPackNode value = res.data.Item(i);
        const WebConfig key = ParseWebConfig(value.name());
        if (key == WebConfig::None) continue;
        SetConfig(key, value.AsString());
      }
    }
    // The hour is read back from the configuration just filled, so this has to follow the loop.
    // The hook may be unset, and then the hour is not passed on.
    if (resetClock_.setResetHour) {
      int32_t hour = GetConfigValue_int(WebConfig::DAILY_RESET_HOUR);
      // An hour outside the day resets at midnight, as an unreadable one does.
      if (hour < 0 || hour > 23) hour = 0;
      // 23 arrives here unchanged, while 24 and -1 both arrive as 0.
      resetClock_.setResetHour(hour);
    }
    if (CB) CB(EResultCode::SUCCESS);
  });
}

// Sends the sign-in list and opens the session from the answer. The number, the code and the key
// are needed together: if one does not read, the session and the player stay as they were.
void WebMng::SEND_REQ_AUTH(const AuthInfo& info, std::function<void(int32_t, const AuthResult&)> CB) {
  PostDataMaker data;
  data.Add(info.accountId).Add(info.udid).Add(int64_t{info.accState}).Add(info.nation).Add(int64_t{info.market});
  data.Add(info.language).Add(info.pushToken).Add(int64_t{info.agree});
  // The id token proves the account; it goes last so that positions 0-7 keep their meaning.
  data.Add(info.idToken);
  RequestData record = MakeRequest("user.php", "userauth");
  record.SetData(data);
  SendPost(std::move(record), [this, CB = std::move(CB)](RES_BASE& res) {
    AuthResult result;
    std::string skey;
    // The checks stop at the first item that does not read, so the result handed over with
    // ERROR_DATAPARSE may already hold the user number or the code. It must not be used as a
    // sign-in.
    if (res.data.Item(0).Read(result.UserNo) != MsgPackRead::Ok || res.data.Item(1).Read(result.CSID) != MsgPackRead::Ok ||
        res.data.Item(2).Read(skey) != MsgPackRead::Ok) {
      engine::Log::Warn("[Net] sign-in answer lacks the user number, code or key");
      if (CB) CB(EResultCode::ERROR_DATAPARSE, result);
      return;
    }
    // The session time and key are set only after all three reads have passed, and before CB, so a
    // request sent from CB already finds them in place.
    authtime = res.servertime;
    SKEY = std::move(skey);
    // A sign-in replaces the player: the pending level-up goes, number and code come anew.
    if (user_ != nullptr) {
      // Init comes before the two assignments so that nothing it resets can take the new number or
      // code away again.
      user_->Init();
      user_->UserNo = result.UserNo;
      user_->CSID = result.CSID;
    }
    if (CB) CB(EResultCode::SUCCESS, result);
  });
}

// A given read function takes the place of the player's own reader, so the answer for another
// userNo can be read without going through user_. With neither a reader nor a player nothing is
// read, and CB still gets SUCCESS.
void WebMng::SEND_REQ_USER_INFO(int64_t userNo, std::function<bool(const MsgPackNode&)> read,
                                std::function<void(int32_t)> CB, bool ViewConFrame) {
  RequestData record = MakeRequest("user.php", "playinfo");
  record.SetData(PostDataMaker().Add(userNo));
  SendPost(std::move(record), ViewConFrame, [this, read = std::move(read), CB = std::move(CB)](RES_BASE& res) {
    bool ok = true;
    if (read)
      ok = read(res.data);
    else if (user_ != nullptr)
      ok = user_->READ_RES_USER_INFO_ALL(res.data) == 0;
    if (CB) CB(ok ? EResultCode::SUCCESS : EResultCode::ERROR_DATAPARSE);
  });
}

// The list holds the outcomes this request tells apart, and the last argument is the code for the
// rest. The other makers here are built the same way.
int32_t WebMng::REQ_DELETE_ACCOUNT_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_USER_NOTFOUND, EResultCode::ERROR_USER_NOTFOUND_CSID},
                            EResultCode::ERROR_USER_ETC);
}

void WebMng::SEND_REQ_DELETE_ACCOUNT(int64_t userNo, std::string_view csid, std::function<void(int32_t)> CB) {
  RequestData record = MakeRequest("user.php", "deleteaccount");
  record.SetData(PostDataMaker().Add(userNo).Add(csid));
  SendPost(
      std::move(record),
      [this, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          // A refused deletion says why, as every other refusal does; the player stays signed in.
          StartResultCodeMsg(code, {});
          if (CB) CB(code);
          return;
        }
        // CB runs before GoTitle, so the caller finishes its own work before the title takes over.
        if (CB) CB(code);
        GoTitle();
      },
      REQ_DELETE_ACCOUNT_RESULT_CODE_MAKER);
}

// The answer is a pair: the stages at 0, the stage rewards at 1. A given read function gets both
// and decides alone whether they are good; otherwise the player reads each in turn.
void WebMng::SEND_REQ_STAGE_INFO(int64_t userNo, std::function<bool(const MsgPackNode&, const MsgPackNode&)> read,
                                 std::function<void(int32_t)> CB, bool ViewConFrame) {
  RequestData record = MakeRequest("stage.php", "stageinfo");
  record.SetData(PostDataMaker().Add(userNo));
  SendPost(std::move(record), ViewConFrame, [this, read = std::move(read), CB = std::move(CB)](RES_BASE& res) {
    bool ok = true;
    if (read) {
      ok = read(res.data.Item(0), res.data.Item(1));
    } else if (user_ != nullptr) {
      ok = user_->READ_RES_STAGEINFO(res.data.Item(0));
      // The call stands left of && on purpose: with the operands swapped, a failed stage list
      // would keep the rewards from being read at all.
      ok = user_->READ_RES_STAGE_REWARDINFO(res.data.Item(1)) && ok;
    }
    if (CB) CB(ok ? EResultCode::SUCCESS : EResultCode::ERROR_DATAPARSE);
  });
}

int32_t WebMng::REQ_STAGE_START_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_PARAMETER, EResultCode::ERROR_STAGE_LIMIT,
                             EResultCode::ERROR_ENERGY, EResultCode::ERROR_DUNGEON_LOCK, EResultCode::ERROR_DUNGEON_THEME,
                             EResultCode::ERROR_DUNGEON_DIFFICULTY, EResultCode::ERROR_DUNGEON_BUFF},
                            EResultCode::ERROR_STAGE_ETC);
}

// Sends [userNo, content, stageIdx, cost], with the buff list as a fifth item for content 3 alone.
// CB gets the stage key on success and an empty string with an error code.
void WebMng::SEND_REQ_STAGE_START(int64_t userNo, int32_t content, int32_t stageIdx, int32_t energy,
                                  const std::vector<int32_t>& dungeonBuffs,
                                  std::function<void(int32_t, const std::string&)> CB) {
  PostDataMaker data;
  data.Add(userNo).Add(int64_t{content}).Add(int64_t{stageIdx});
  PostDataMaker cost;
  // An energy of 6 gives the cost [5, 6]; zero or less gives an empty list. The list is added
  // either way, so the buffs after it stay at position 4.
  if (energy > 0) cost.Add(int64_t{5}).Add(int64_t{energy});
  data.Add(cost);
  if (content == 3) {
    PostDataMaker buffs;
    for (int32_t buff : dungeonBuffs) buffs.Add(int64_t{buff});
    data.Add(buffs);
  }
  RequestData record = MakeRequest("stage.php", "stagestart");
  record.SetData(data);
  SendPost(
      std::move(record),
      [this, content, stageIdx, energy, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          // CB is handed to the message as its follow-up instead of being called here. It is
          // copied, since the message may outlive this answer.
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code, {});
          });
          return;
        }
        std::string key;
        // The key is checked before the player is touched, so an answer without one spends no
        // energy and counts no play.
        if (res.data.Item(1).Read(key) != MsgPackRead::Ok) {
          engine::Log::Warn("[Net] stage start answer has no stage key");
          if (CB) CB(EResultCode::ERROR_DATAPARSE, {});
          return;
        }
        // The energy is spent on the client only once the server has accepted the start.
        if (user_ != nullptr) {
          user_->UseItem(static_cast<int32_t>(EItemIdx::Energy), energy);
          // The play is stamped with the server's time from the answer, not with the device clock.
          user_->GetStage(static_cast<EContentType>(content)).AddPlayCnt(1, res.servertime);
          user_->CheckMission(EMissionType::Play, content, 0, 0, 1);
          if (const ToolData* td = user_->GetToolData()) user_->CheckEquipCycleOnStageStart(td->Get_TStageInfo(stageIdx));
        }
        if (CB) CB(EResultCode::SUCCESS, key);
      },
      REQ_STAGE_START_RESULT_CODE_MAKER);
}

int32_t WebMng::REQ_STAGE_END_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_STAGE_KEY, EResultCode::ERROR_STAGE_OVERLAP},
                            EResultCode::ERROR_STAGE_ETC);
}

// Reports a finished run and applies what the answer grants. The list is positional: the fixed
// items first, then the run figures, the missions and, for content 3 alone, the dungeon figures at
// the very end, where their absence moves nothing else.
void WebMng::SEND_REQ_STAGE_END(int64_t userNo, const StageEnd& end,
                                std::function<void(const std::vector<RewardInfo>&)> CB) {
  PostDataMaker data;
  data.Add(userNo).Add(int64_t{end.content}).Add(int64_t{end.stageIdx}).Add(end.stageKey).Add(int64_t{end.starCnt});
  data.Add(RewardsText(end.rewards)).Add(int64_t{end.IsAds ? 1 : 0});
  // The figures go out as whole numbers, cut and not rounded: a run of 125.9 seconds is sent as
  // 125 and a rate of 0.875 as 87.
  data.Add(PostDataMaker()
               .Add(int64_t{end.round})
               .Add(static_cast<int64_t>(std::trunc(end.runTime)))
               .Add(static_cast<int64_t>(std::trunc(end.rate * 100.0f))));
  PostDataMaker missions;
  // Each mission is one row of a name, three values and a count; values a mission does not use are
  // sent as 0 to keep the count at position 4.
  auto mission = [&missions](std::string_view name, int64_t v1, int64_t v2, int64_t v3, int64_t count) {
    missions.Add(PostDataMaker().Add(name).Add(v1).Add(v2).Add(v3).Add(count));
  };
  // StageClear names the stage and Clear the number of stars. A run that ended without a star
  // reports neither.
  if (end.starCnt > 0) {
    mission("StageClear", end.content, end.stageIdx, 0, 1);
    mission("Clear", end.content, end.starCnt, 0, 1);
  }
  for (const auto& [card, times] : end.selectCards) mission("Select_Card", card, 0, 0, times);
  // Only whole minutes count: 125 seconds give 2, and 59 seconds give a row with the count 0.
  mission("Play_Time", end.content, 0, 0, static_cast<int64_t>(std::trunc(end.runTime / 60.0f)));
  if (!end.IsAds) mission("Kill_Enemy", end.content, 0, 0, end.killTotal);
  data.Add(missions);
  if (end.content == 3) {
    data.Add(PostDataMaker()
                 .Add(int64_t{end.dungeonLv})
                 .Add(int64_t{end.dungeonAllWaves ? 1 : 0})
                 .Add(int64_t{end.kills[0]})
                 .Add(int64_t{end.kills[1]})
                 .Add(int64_t{end.kills[2]})
                 .Add(end.dungeonScore));
  }
  RequestData record = MakeRequest("stage.php", "stageend");
  record.SetData(data);
  SendPost(
      std::move(record), !end.IsAds,
      [this, end, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          // A refused end leads to the title once the message is done. CB is not called, so a
          // caller must not wait for it to leave the stage.
          StartResultCodeMsg(code, [this] { GoTitle(); });
          return;
        }
        // Only what the server granted is applied; the client's own list was a check.
        if (user_ != nullptr) {
          // Decides who counts the Clear mission below. A plain end of content 1 goes through
          // SetClearStage; an ads end, or one of content 3, does not, and is counted directly.
          const bool clearStage = !end.IsAds && end.content != 3;
          // A horde run that ended needs no stored level for the next loading.
          if (!end.IsAds && end.content == 3) ForgetDungeonLevel(user_->UserNo);
          if (clearStage)
            user_->SetClearStage(static_cast<EContentType>(end.content), end.stageIdx, end.starCnt, end.rate, end.round,
                                 static_cast<int32_t>(std::trunc(end.runTime)));
          // The missions the request reported, counted as the server counts them; Clear once, by
          // SetClearStage where it runs.
          if (end.starCnt > 0) {
            user_->CheckMission(EMissionType::StageClear, end.content, end.stageIdx, 0, 1);
            if (!clearStage) user_->CheckMission(EMissionType::Clear, end.content, end.starCnt, 0, 1);
          }
          for (const auto& [card, times] : end.selectCards) user_->CheckMission(EMissionType::Select_Card, card, 0, 0, times);
          user_->CheckMission(EMissionType::Play_Time, end.content, 0, 0, static_cast<int64_t>(std::trunc(end.runTime / 60.0f)));
          user_->SetRewards(res.GetRewards());
          // Time deals and the count of failed games follow the plain end only; an ads end leaves
          // both alone.
          if (!end.IsAds) {
            user_->SetTimeDealStageResult(static_cast<EContentType>(end.content), end.isWin);
            if (end.isFailGame) user_->AddFailGameCount();
          }
        }
        if (CB) CB(res.GetRewards());
      },
      REQ_STAGE_END_RESULT_CODE_MAKER);
}

int32_t WebMng::REQ_STAGE_STAR_REWARD_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(
      res, {EResultCode::SUCCESS, EResultCode::ERROR_STAGE_REWARD_GET, EResultCode::ERROR_STAGE_NEED_CLEAR},
      EResultCode::ERROR_STAGE_ETC);
}

// Claims every open step below star, not just pos, which only has to be open itself. With star 3,
// step 0 claimed and pos 1, it asks for steps 1 and 2. Returns false, with nothing sent and CB not
// called, when pos is out of range or already claimed.
bool WebMng::SEND_REQ_STAGE_STAR_REWARD(int64_t userNo, int32_t content, int32_t stageIdx, int32_t pos, int32_t star,
                                        const std::vector<bool>& claimed,
                                        const std::vector<std::vector<RewardInfo>>& stepRewards,
                                        std::function<void(int32_t, const std::vector<RewardInfo>&)> CB) {
  // A step beyond the end of the list counts as not claimed, so an empty list means that every
  // step is open.
  auto isClaimed = [&claimed](int32_t step) {
    return step >= 0 && static_cast<std::size_t>(step) < claimed.size() && claimed[static_cast<std::size_t>(step)];
  };
  if (pos < 0 || pos >= star || isClaimed(pos)) return false;
  PostDataMaker steps;
  std::vector<RewardInfo> rewards;
  for (int32_t i = 0; i < star; ++i) {
    if (isClaimed(i)) continue;
    // The request counts steps from 1, the vectors here from 0: index 1 is sent as 2.
    steps.Add(int64_t{i + 1});
    // A step without an entry in stepRewards is still claimed; it only adds nothing to the reward
    // text.
    if (static_cast<std::size_t>(i) < stepRewards.size())
      rewards.insert(rewards.end(), stepRewards[static_cast<std::size_t>(i)].begin(),
                     stepRewards[static_cast<std::size_t>(i)].end());
  }
  PostDataMaker data;
  data.Add(userNo).Add(int64_t{content}).Add(int64_t{stageIdx}).Add(steps).Add(RewardsText(rewards));
  RequestData record = MakeRequest("stage.php", "stagestepreward");
  record.SetData(data);
  SendPost(
      std::move(record),
      [this, userNo, content, stageIdx, star, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          // The claim state is stale: read the stage list again, then report the code.
          SEND_REQ_STAGE_INFO(userNo, {}, [CB, code](int32_t) {
            if (CB) CB(code, {});
          });
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ != nullptr) {
          // Passing star matches the request, which asked for all open steps below it. Claiming
          // pos alone would leave the others open on the client.
          user_->SetStarRewardsClaimed(static_cast<EContentType>(content), stageIdx, star);
          ViewRewards(res.GetRewards());
        }
        if (CB) CB(code, res.GetRewards());
      },
      REQ_STAGE_STAR_REWARD_RESULT_CODE_MAKER);
  return true;
}

// Asks the server only while a level-up is pending in LvupCheck. Without one CB runs at once, so
// callers can call this freely and go on from CB.
void WebMng::SEND_REQ_USER_LVUP(std::function<void()> CB) {
  if (user_ == nullptr || !user_->LvupCheck) {
    if (CB) CB();
    return;
  }
  RequestData record = MakeRequest("user.php", "levelup");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), [this, CB = std::move(CB)](RES_BASE& res) {
    if (user_ == nullptr) return;
    // The answer is read into locals first. If either item does not read, the player's level and
    // experience stay as they were and LvupCheck stays set, so a later call asks again.
    int32_t lv = user_->LV;
    int64_t exp = user_->Exp();
    if (res.data.Item(0).Read(lv) != MsgPackRead::Ok || res.data.Item(1).Read(exp) != MsgPackRead::Ok) {
      engine::Log::Warn("[Net] level-up answer lacks the level or the experience");
      if (CB) CB();
      return;
    }
    user_->LV = lv;
    user_->SetExp(exp);
    // Rewards are due only when the level rose: a start at 4 with an answer of 5 grants them, 5
    // and 5 does not. If LvupCheck has gone while the request was out, the start equals the new
    // level and nothing is granted.
    const int32_t startLv = user_->LvupCheck ? user_->LvupCheck->StartLV : lv;
    if (startLv < lv) user_->SetRewards(res.GetRewards());
    // Cleared only after StartLV has been used above, and before CB, so a call from CB does not
    // send the same level-up again.
    user_->LvupCheck.reset();
    if (CB) CB();
  });
}

int32_t WebMng::REQ_LINK_ACCOUNT_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_USER_CREATED}, EResultCode::ERROR_USER_ETC);
}

// Reports the result code to CB and does nothing else: no message is shown and the player is not
// changed, so the caller handles ERROR_USER_CREATED and the other refusals.
void WebMng::SEND_REQ_LINK_ACCOUNT(int64_t userNo, int32_t type, std::string_view id, std::string_view uuid,
                                   std::string_view idToken, std::function<void(int32_t)> CB) {
  PostDataMaker data;
  data.Add(userNo).Add(id).Add(uuid).Add(int64_t{type});
  // The id token proves the account; it goes last so that positions 0-3 keep their meaning.
  data.Add(idToken);
  RequestData record = MakeRequest("user.php", "checklink");
  record.SetData(data);
  SendPost(
      std::move(record),
      [CB = std::move(CB)](RES_BASE& res) {
        if (CB) CB(res.GetResultCode());
      },
      REQ_LINK_ACCOUNT_RESULT_CODE_MAKER);
}

// The given function does the actual logout and reports through the callback it receives; no
// request is posted here. Code 1 leads to the title, while any other code opens a message and
// leaves the player where they are. An empty function does nothing.
void WebMng::SEND_REQ_LOGOUT(std::function<void(std::function<void(int)>)> logout) {
  if (!logout) return;
  logout([this](int code) {
    if (code == 1) {
      GoTitle();
      return;
    }
    view_.OpenMessage(WebMngMessage{WebMngPopup::Msg_OK, 79, {}, {}}, {});
  });
}
