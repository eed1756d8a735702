#include "server/game_rules.h"
#include "server/energy_recharge.h"

#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <limits>

#include "tables/reward_info.h"
#include "tables/tool_data.h"
#include "engine/core/log.h"
#include "engine/services/sign_in_token.h"

namespace bunker_server {
namespace {

using nlohmann::json;

/// Element i of a data list as text ("" when absent or not a text).
std::string Text(const json& data, size_t i) {
  if (!data.is_array() || i >= data.size() || !data[i].is_string()) return {};
  return data[i].get<std::string>();
}

/// Element i of a data list as a decimal number.
std::optional<std::int64_t> Int(const json& data, size_t i) {
  const std::string text = Text(data, i);
  std::int64_t out = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

/// The stage of table index `idx`; null for an index outside the table (or the int range).
const TStageInfoData* FindStage(const ToolData* tables, std::optional<std::int64_t> idx) {
  if (tables == nullptr || !idx || *idx < 1 || *idx > std::numeric_limits<int>::max()) return nullptr;
  return tables->Get_TStageInfo(static_cast<int>(*idx));
}

const json& List(const json& data, size_t i) {
  static const json kEmpty = json::array();
  if (!data.is_array() || i >= data.size() || !data[i].is_array()) return kEmpty;
  return data[i];
}

std::int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

void PackText(Packer& pk, std::string_view text) {
  pk.pack_str(static_cast<uint32_t>(text.size()));
  pk.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
}

/// A data writer for [code] or [code, text].
std::function<void(Packer&)> CodeData(std::int64_t code) {
  return [code](Packer& pk) {
    pk.pack_array(1);
    pk.pack(code);
  };
}

RuleAnswer Retcd(std::int64_t code) { return RuleAnswer{code, {}, {}}; }

/// The item entries of a reward list; other reward kinds are not kept by this server.
std::vector<std::pair<std::int64_t, std::int64_t>> ItemsOf(const std::vector<RewardInfo>& rewards) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const RewardInfo& r : rewards) {
    if (r.Type == ERewardType::Item && r.Cnt > 0)
      out.emplace_back(r.Idx, r.Cnt);
    else
      engine::Log::Warn("[Server] reward of kind {} not granted by the stand-in", static_cast<int>(r.Type));
  }
  return out;
}

std::string RewardText(const std::vector<std::pair<std::int64_t, std::int64_t>>& items) {
  std::string out;
  for (const auto& [idx, cnt] : items) {
    if (!out.empty()) out += '|';
    out += "Item|" + std::to_string(idx) + "|" + std::to_string(cnt);
  }
  return out;
}

const std::map<std::string, std::string>& DefaultConfig() {
  static const std::map<std::string, std::string> kConfig = {
      {"SERVER_CHECK_STIME", "2026-01-01 00:00:00"},
      {"SERVER_CHECK_ETIME", "2026-01-01 02:00:00"},
      {"IOS_CODE", "0"},
      {"GOOGLE_CODE", "0"},
      {"GOOGLE_CDN_URL", ""},
      {"ENERGY_MAX_CNT", "30"},
      {"ENERGY_RECHARGE_INTERVAL", "300"},
      {"DAILY_RESET_HOUR", "0"},
      {"GACHA_MULTIBUY_PACK_SIZE", "10"},
      {"RANK_ONOFF", "0"},
  };
  return kConfig;
}

}  // namespace

GameRules::GameRules(std::unique_ptr<PlayerStore> store, std::unique_ptr<ToolData> tables, std::string tokenSecret,
                     std::map<std::string, std::string> config)
    : m_store(std::move(store)), m_tables(std::move(tables)), m_tokenSecret(std::move(tokenSecret)) {
  m_config = DefaultConfig();
  for (auto& [k, v] : config) m_config[k] = v;
  m_clock = NowMillis;
}

void GameRules::SetClock(std::function<std::int64_t()> clock) { m_clock = clock ? std::move(clock) : NowMillis; }

bool GameRules::SettleEnergy(std::int64_t user, std::int64_t now) {
  const TItemInfoData* rec = m_tables ? m_tables->Get_TItemInfo(static_cast<int>(kItemEnergy)) : nullptr;
  const std::int64_t held = m_store->ItemCount(user, kItemEnergy);
  const std::optional<std::int64_t> since = m_store->ItemTime(user, kItemEnergy);
  // The client's own rule, with the same table values: one unit per interval up to the cap, the
  // time already run towards the next unit kept; at or above the cap the count waits from now.
  std::int64_t interval = 0, max = 0;
  if (rec != nullptr && rec->Type == EItemType::Energy) {
    interval = std::int64_t{rec->Value[1]} * 60'000;
    max = rec->Value[0];
  }
  const RechargeState settled = Recharge({held, since.value_or(now)}, interval, max, now);
  const std::int64_t cnt = settled.cnt;
  const std::int64_t time = settled.time;
  if (cnt != held && !m_store->AddItem(user, kItemEnergy, cnt - held)) return false;
  return since == time || m_store->SetItemTime(user, kItemEnergy, time);
}

GameRules::~GameRules() = default;

RuleAnswer GameRules::Dispatch(const std::string& api, const json& record) {
  if (!record.is_object() || !record.contains("mode") || !record["mode"].is_string()) return Retcd(retcd::kErrorParam);
  const std::string mode = record["mode"].get<std::string>();
  const json& data = record.contains("data") ? record["data"] : json::array();
  if (!data.is_array()) return Retcd(retcd::kErrorParam);

  if (api == "user.php" && mode == "conf") return Config();
  if (api == "user.php" && mode == "userauth") return Auth(data);

  // Everything else belongs to a signed-in player: the session key names the player, and the
  // user number in the data must be that player's.
  const std::string skey = record.contains("skey") && record["skey"].is_string() ? record["skey"].get<std::string>() : "";
  const std::optional<std::int64_t> user = m_store->PlayerBySessionKey(skey);
  if (!user || Int(data, 0) != *user) return Retcd(retcd::kErrorNoUser);

  if (api == "user.php") {
    if (mode == "playinfo") return PlayInfo(*user);
    if (mode == "levelup") return LevelUp(*user);
    if (mode == "deleteaccount") return DeleteAccount(*user, data);
    if (mode == "checklink") return LinkAccount(*user, data);
  } else if (api == "stage.php") {
    if (mode == "stageinfo") return StageInfo(*user);
    if (mode == "stagestart") return StageStart(*user, data);
    if (mode == "stageend") return StageEnd(*user, data);
    if (mode == "stagestepreward") return StageStepReward(*user, data);
  }
  engine::Log::Warn("[Server] no operation {} in {}", mode, api);
  return Retcd(retcd::kErrorApi);
}

RuleAnswer GameRules::Config() {
  RuleAnswer out;
  std::map<std::string, std::string> config = m_config;
  out.data = [config](Packer& pk) {
    pk.pack_map(static_cast<uint32_t>(config.size()));
    for (const auto& [k, v] : config) {
      PackText(pk, k);
      PackText(pk, v);
    }
  };
  return out;
}

std::optional<std::string> GameRules::VerifiedAccount(std::int64_t kind, const json& data, size_t tokenPos) {
  engine::services::PlatformAccount provider;
  if (kind == account_kind::kGoogle)
    provider = engine::services::PlatformAccount::Google;
  else if (kind == account_kind::kApple)
    provider = engine::services::PlatformAccount::Apple;
  else
    return std::nullopt;
  const std::optional<engine::services::SignInClaims> claims =
      engine::services::VerifySignInToken(Text(data, tokenPos), m_tokenSecret);
  if (!claims || claims->account != provider || claims->user_id.empty()) return std::nullopt;
  return claims->user_id;
}

RuleAnswer GameRules::Auth(const json& data) {
  const std::optional<std::int64_t> kind = Int(data, 2);
  if (!kind) return Retcd(retcd::kErrorParam);
  std::string accountId;
  if (*kind == account_kind::kGuest) {
    // A guest is its install's random id; nothing else can prove it.
    accountId = Text(data, 0);
    if (accountId.size() < 16 || accountId.size() > 128) return Retcd(retcd::kErrorParam);
  } else {
    // The provider id alone is no secret: only a valid id token signs in, and the account is
    // the token's, whatever id the request names.
    const std::optional<std::string> verified = VerifiedAccount(*kind, data, 8);
    if (!verified) {
      engine::Log::Warn("[Server] sign-in refused: missing or invalid id token (kind {})", *kind);
      return Retcd(retcd::kErrorParam);
    }
    if (*verified != Text(data, 0)) engine::Log::Warn("[Server] sign-in id differs from its token; token taken");
    accountId = *verified;
  }
  std::int64_t userNo = 0;
  std::string csid, skey;
  const bool ok = m_store->Write([&] {
    std::optional<std::int64_t> user = m_store->FindAccount(*kind, accountId);
    if (!user) {
      user = m_store->CreatePlayer(*kind, accountId, {{kItemEnergy, kStartingEnergy}});
      if (user && !m_store->SetItemTime(*user, kItemEnergy, Now())) return false;
    }
    if (!user) return false;
    skey = RandomHex(16);
    const std::optional<PlayerAccount> row = m_store->GetPlayer(*user);
    if (skey.empty() || !row || !m_store->SetSessionKey(*user, skey)) return false;
    userNo = *user;
    csid = row->csid;
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [userNo, csid, skey](Packer& pk) {
    pk.pack_array(3);
    pk.pack(userNo);
    PackText(pk, csid);
    PackText(pk, skey);
  };
  return out;
}

void GameRules::PackStages(Packer& pk, std::int64_t user) {
  const std::vector<StageProgress> stages = m_store->Stages(user);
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

void GameRules::PackClears(Packer& pk, std::int64_t user) {
  const std::vector<StageClear> clears = m_store->Clears(user);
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

RuleAnswer GameRules::PlayInfo(std::int64_t user) {
  const std::optional<PlayerAccount> row = m_store->GetPlayer(user);
  if (!row) return Retcd(retcd::kErrorNoUser);
  const std::int64_t now = Now();
  if (!m_store->Write([&] { return SettleEnergy(user, now); })) return Retcd(retcd::kErrorDb);
  const std::int64_t energyTime = m_store->ItemTime(user, kItemEnergy).value_or(now);
  RuleAnswer out;
  const PlayerAccount account = *row;
  out.data = [this, user, account, energyTime](Packer& pk) {
    pk.pack_array(13);
    pk.pack_map(6);  // 0: the user record, read by name
    PackText(pk, "lvl");
    pk.pack(account.lv);
    PackText(pk, "nickname");
    PackText(pk, account.nickname);
    PackText(pk, "change_nick");
    pk.pack(0);
    PackText(pk, "profile_icon");
    pk.pack(0);
    PackText(pk, "profile_frame");
    pk.pack(0);
    PackText(pk, "iap_count");
    pk.pack(0);
    // 1: bunker [level, upgrade steps x3, cannon skin, bunker skin]
    pk.pack_array(6);
    pk.pack(1);
    for (int i = 0; i < 5; ++i) pk.pack(0);
    for (int i = 2; i <= 5; ++i) pk.pack_array(0);  // shields, heroes, skins, skin skills
    pk.pack_map(6);  // 6: equipment position levels by name
    for (int p = 1; p <= 6; ++p) {
      PackText(pk, "equip_" + std::to_string(p));
      pk.pack(1);
    }
    pk.pack_array(1);  // 7: decks; the first preset, chosen, with nothing equipped
    pk.pack_map(4);
    PackText(pk, "deck_idx");
    pk.pack(0);
    PackText(pk, "choose");
    pk.pack(1);
    PackText(pk, "equip_item");
    pk.pack_map(0);
    PackText(pk, "equip_chip");
    pk.pack_map(0);
    PackStages(pk, user);                            // 8
    PackClears(pk, user);                            // 9
    const std::map<std::int64_t, std::int64_t> items = m_store->Items(user);
    pk.pack_array(static_cast<uint32_t>(items.size()));  // 10: [index, serial, count, lock, time]
    for (const auto& [idx, cnt] : items) {
      pk.pack_array(5);
      pk.pack(idx);
      pk.pack(0);
      pk.pack(cnt);
      pk.pack(0);
      // Energy: the moment its next unit is counted from, so the client recharges in step.
      pk.pack(idx == kItemEnergy ? energyTime : 0);
    }
    pk.pack_array(0);  // 11: purchases
    pk.pack_array(0);  // 12: time deals
  };
  return out;
}

RuleAnswer GameRules::LevelUp(std::int64_t user) {
  const std::optional<PlayerAccount> row = m_store->GetPlayer(user);
  if (!row) return Retcd(retcd::kErrorNoUser);
  std::int64_t lv = row->lv;
  std::int64_t exp = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> granted;
  // The experience pays levels from the same table as the client: a level is gained when the
  // experience reaches its requirement.
  const bool ok = m_store->Write([&] {
    // A granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(user, Now())) return false;
    const std::int64_t held = m_store->ItemCount(user, kItemExp);
    exp = held;
    const int maxLv = m_tables ? m_tables->Get_UserMaxLV() : 0;
    while (m_tables && lv < maxLv) {
      const TUserLVInfoData* rec = m_tables->Get_TUserLVInfo(static_cast<int>(lv));
      if (rec == nullptr || rec->Exp <= 0 || exp < rec->Exp) break;
      exp -= rec->Exp;
      ++lv;
    }
    if (lv == row->lv) return true;
    // Each level reached grants its row's rewards.
    for (std::int64_t reached = row->lv + 1; reached <= lv; ++reached)
      if (const TUserLVInfoData* rec = m_tables->Get_TUserLVInfo(static_cast<int>(reached))) {
        const auto items = ItemsOf(rec->Reward);
        granted.insert(granted.end(), items.begin(), items.end());
      }
    for (const auto& [itemIdx, cnt] : granted)
      if (!m_store->AddItem(user, itemIdx, cnt)) return false;
    return m_store->SetLevel(user, lv) && m_store->AddItem(user, kItemExp, exp - held);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [lv, exp](Packer& pk) {
    pk.pack_array(2);
    pk.pack(lv);
    pk.pack(exp);
  };
  out.items = std::move(granted);
  return out;
}

RuleAnswer GameRules::DeleteAccount(std::int64_t user, const json& data) {
  const std::optional<PlayerAccount> row = m_store->GetPlayer(user);
  if (!row) return RuleAnswer{0, CodeData(2), {}};
  if (Text(data, 1) != row->csid) return RuleAnswer{0, CodeData(3), {}};
  if (!m_store->Write([&] { return m_store->DeletePlayer(user); })) return Retcd(retcd::kErrorDb);
  return RuleAnswer{0, CodeData(1), {}};
}

RuleAnswer GameRules::LinkAccount(std::int64_t user, const json& data) {
  const std::optional<std::int64_t> kind = Int(data, 3);
  if (!kind) return Retcd(retcd::kErrorParam);
  const std::optional<std::string> verified = VerifiedAccount(*kind, data, 4);
  if (!verified) {
    engine::Log::Warn("[Server] account link refused: missing or invalid id token (kind {})", *kind);
    return Retcd(retcd::kErrorParam);
  }
  bool linked = false;
  if (!m_store->Write([&] {
        linked = m_store->LinkAccount(user, *kind, *verified);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  return RuleAnswer{0, CodeData(linked ? 1 : 2), {}};
}

RuleAnswer GameRules::StageInfo(std::int64_t user) {
  RuleAnswer out;
  out.data = [this, user](Packer& pk) {
    pk.pack_array(2);
    PackStages(pk, user);
    PackClears(pk, user);
  };
  return out;
}

RuleAnswer GameRules::StageStart(std::int64_t user, const json& data) {
  const std::optional<std::int64_t> content = Int(data, 1);
  const std::optional<std::int64_t> idx = Int(data, 2);
  const TStageInfoData* stage = FindStage(m_tables.get(), idx);
  if (!content || stage == nullptr || static_cast<std::int64_t>(stage->Content) != *content)
    return RuleAnswer{0, CodeData(2), {}};

  // Open when it is the content's first stage or the stage before it has been cleared.
  bool open = false;
  const auto first = m_tables->StageInfo.DIC_FirstIdx.find(stage->Content);
  if (first != m_tables->StageInfo.DIC_FirstIdx.end() && first->second == stage->Idx) open = true;
  for (const StageClear& c : m_store->Clears(user)) {
    const TStageInfoData* cleared = m_tables->Get_TStageInfo(static_cast<int>(c.idx));
    if (cleared != nullptr && cleared->Next == stage->Idx && c.star > 0) open = true;
  }
  if (!open) return RuleAnswer{0, CodeData(3), {}};

  const json& cost = List(data, 3);
  if (!(cost.empty() && stage->Energy <= 0) &&
      !(cost.size() == 2 && Int(cost, 1) == stage->Energy && Int(cost, 0) == kItemEnergy))
    engine::Log::Warn("[Server] stage {}: the client's energy cost differs from the table's {}", stage->Idx,
                      stage->Energy);

  std::string key;
  std::int64_t code = 1;
  const std::int64_t now = Now();
  const bool ok = m_store->Write([&] {
    // The recharge up to now counts; spending from a full stack starts the next unit now.
    if (!SettleEnergy(user, now)) return false;
    if (m_store->ItemCount(user, kItemEnergy) < stage->Energy) {
      code = 4;
      return true;
    }
    key = RandomHex(16);
    return !key.empty() && m_store->AddItem(user, kItemEnergy, -stage->Energy) && m_store->AddPlay(user, *content) &&
           m_store->AddRun(key, StageRun{user, *content, stage->Idx, false, false});
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != 1) return RuleAnswer{0, CodeData(code), {}};
  RuleAnswer out;
  out.data = [key](Packer& pk) {
    pk.pack_array(2);
    pk.pack(1);
    PackText(pk, key);
  };
  return out;
}

RuleAnswer GameRules::StageEnd(std::int64_t user, const json& data) {
  const std::string key = Text(data, 3);
  const std::optional<StageRun> run = m_store->GetRun(key);
  const std::optional<std::int64_t> content = Int(data, 1);
  const std::optional<std::int64_t> idx = Int(data, 2);
  if (!run || run->user_no != user || content != run->content || idx != run->idx) return RuleAnswer{0, CodeData(2), {}};
  const TStageInfoData* stage = m_tables ? m_tables->Get_TStageInfo(static_cast<int>(run->idx)) : nullptr;
  if (stage == nullptr) return RuleAnswer{0, CodeData(2), {}};

  const bool isAds = Int(data, 6).value_or(0) == 1;
  if (isAds ? (!run->ended || run->ads_done) : run->ended) return RuleAnswer{0, CodeData(3), {}};

  const json& result = List(data, 7);
  const std::int64_t round = Int(result, 0).value_or(0);
  const std::int64_t runTime = Int(result, 1).value_or(0);
  const std::int64_t rate = std::clamp<std::int64_t>(Int(result, 2).value_or(0), 0, 100);
  const std::int64_t clientStars = Int(data, 4).value_or(0);

  // Stars from the table's health shares for the remaining health the battle reported; a
  // battle the client reports as lost earns none.
  std::int64_t stars = 0;
  const std::optional<StageClear> before = m_store->GetClear(user, run->content, run->idx);
  if (isAds) {
    stars = before ? before->star : 0;
  } else if (clientStars > 0) {
    for (const auto& tier : stage->Rewards)
      if (static_cast<double>(rate) >= static_cast<double>(tier.HP) * 100.0 - 1e-6) ++stars;
  }
  if (!isAds && stars != clientStars)
    engine::Log::Warn("[Server] stage {}: the client counts {} stars, the tables give {}", stage->Idx, clientStars, stars);

  std::vector<std::pair<std::int64_t, std::int64_t>> granted;
  if (stars > 0) granted = ItemsOf(stage->SkipRewards);
  const std::string clientText = Text(data, 5);
  if (clientText != RewardText(granted))
    engine::Log::Warn("[Server] stage {}: the client's rewards \"{}\" differ from the granted \"{}\"", stage->Idx,
                      clientText, RewardText(granted));

  const bool ok = m_store->Write([&] {
    // A granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(user, Now())) return false;
    for (const auto& [itemIdx, cnt] : granted)
      if (!m_store->AddItem(user, itemIdx, cnt)) return false;
    if (!isAds && stars > 0 &&
        !m_store->RecordClear(StageClear{run->content, run->idx, stars, {0, 0, 0}, round, runTime, rate}, user))
      return false;
    return m_store->MarkRun(key, true, isAds);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [stars](Packer& pk) {
    pk.pack_array(2);
    pk.pack(1);
    pk.pack(stars);
  };
  out.items = std::move(granted);
  return out;
}

RuleAnswer GameRules::StageStepReward(std::int64_t user, const json& data) {
  const std::optional<std::int64_t> content = Int(data, 1);
  const std::optional<std::int64_t> idx = Int(data, 2);
  const TStageInfoData* stage = FindStage(m_tables.get(), idx);
  if (!content || stage == nullptr || static_cast<std::int64_t>(stage->Content) != *content)
    return RuleAnswer{0, CodeData(3), {}};
  const std::optional<StageClear> clear = m_store->GetClear(user, *content, *idx);
  if (!clear || clear->star <= 0) return RuleAnswer{0, CodeData(3), {}};

  const json& steps = List(data, 3);
  std::vector<int> claim;
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::optional<std::int64_t> step = Int(steps, i);
    if (!step || *step < 1 || *step > clear->star || *step > 3 || clear->got[static_cast<size_t>(*step - 1)] != 0)
      return RuleAnswer{0, CodeData(2), {}};
    const int s = static_cast<int>(*step - 1);
    if (std::find(claim.begin(), claim.end(), s) != claim.end()) return RuleAnswer{0, CodeData(2), {}};
    claim.push_back(s);
  }
  if (claim.empty()) return RuleAnswer{0, CodeData(2), {}};

  std::vector<std::pair<std::int64_t, std::int64_t>> granted;
  for (int s : claim) {
    const auto items = ItemsOf(stage->Rewards[static_cast<size_t>(s)].Rewards);
    granted.insert(granted.end(), items.begin(), items.end());
  }
  if (Text(data, 4) != RewardText(granted))
    engine::Log::Warn("[Server] stage {}: the client's step rewards \"{}\" differ from the granted \"{}\"", stage->Idx,
                      Text(data, 4), RewardText(granted));
  const bool ok = m_store->Write([&] {
    // A granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(user, Now())) return false;
    for (int s : claim)
      if (!m_store->MarkStepClaimed(user, *content, *idx, s)) return false;
    for (const auto& [itemIdx, cnt] : granted)
      if (!m_store->AddItem(user, itemIdx, cnt)) return false;
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  return RuleAnswer{0, CodeData(1), std::move(granted)};
}

}  // namespace bunker_server
