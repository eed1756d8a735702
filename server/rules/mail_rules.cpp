#include "server/rules/mail_rules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/rules/shop_membership.h"

namespace bunker_server {
namespace {

/// Claim modes of "rewardpost".
constexpr std::int64_t kClaimOne = 0;
constexpr std::int64_t kClaimAll = 1;

/// One stored post.
struct StoredPost {
  std::int64_t uid = 0;
  std::int64_t type = 0;
  std::string url;
  std::string rewards;  ///< JSON [[idx, cnt], ...]
  std::string texts;    ///< JSON by language
  std::int64_t stime = 0;
  std::int64_t etime = 0;
  bool read = false;
  bool got = false;
};

constexpr const char* kPostColumns = "uid, type, url, rewards, texts, stime, etime, is_read, is_get";

StoredPost PostOf(const SqlStatement& st) {
  return {st.Int(0), st.Int(1), st.Text(2), st.Text(3), st.Text(4), st.Int(5), st.Int(6), st.Int(7) != 0, st.Int(8) != 0};
}

/// The player's posts that have not expired, newest first.
std::vector<StoredPost> LivePosts(PlayerStore& store, std::int64_t user, std::int64_t now) {
  std::vector<StoredPost> out;
  store.Statement(std::string("SELECT ") + kPostColumns +
                      " FROM posts WHERE user_no = ?1 AND (etime <= 0 OR etime > ?2) ORDER BY uid DESC",
                  {user, now}, [&](const SqlStatement& st) { out.push_back(PostOf(st)); });
  return out;
}

/// The items a stored post gives; a text that does not read gives none (and is logged).
GrantedItems RewardsOf(const StoredPost& p) {
  GrantedItems out;
  const nlohmann::json list = nlohmann::json::parse(p.rewards, nullptr, false);
  if (!list.is_array()) {
    engine::Log::Warn("[Server] post {} holds rewards that do not read", p.uid);
    return out;
  }
  for (const nlohmann::json& e : list)
    if (e.is_array() && e.size() == 2 && e[0].is_number_integer() && e[1].is_number_integer() && e[1].get<std::int64_t>() > 0)
      out.emplace_back(e[0].get<std::int64_t>(), e[1].get<std::int64_t>());
  return out;
}

/// A JSON value written as MessagePack.
void PackJson(Packer& pk, const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::object:
      pk.pack_map(static_cast<uint32_t>(v.size()));
      for (const auto& [key, value] : v.items()) {
        PackText(pk, key);
        PackJson(pk, value);
      }
      return;
    case nlohmann::json::value_t::array:
      pk.pack_array(static_cast<uint32_t>(v.size()));
      for (const nlohmann::json& e : v) PackJson(pk, e);
      return;
    case nlohmann::json::value_t::string:
      PackText(pk, v.get_ref<const std::string&>());
      return;
    case nlohmann::json::value_t::number_integer:
      pk.pack(v.get<std::int64_t>());
      return;
    case nlohmann::json::value_t::number_unsigned:
      pk.pack(v.get<std::uint64_t>());
      return;
    case nlohmann::json::value_t::number_float:
      pk.pack(v.get<double>());
      return;
    case nlohmann::json::value_t::boolean:
      pk.pack(v.get<bool>());
      return;
    default:
      pk.pack_nil();
      return;
  }
}

/// One post of the list: [uid, rewards, texts, etime, read, got, stime], with the kind and link
/// after the uid for every kind but the ordinary one.
void PackPost(Packer& pk, const StoredPost& p) {
  const bool longForm = p.type != post_type::kNormal;
  pk.pack_array(longForm ? 9 : 7);
  pk.pack(p.uid);
  if (longForm) {
    pk.pack(p.type);
    PackText(pk, p.url);
  }
  const GrantedItems rewards = RewardsOf(p);
  pk.pack_array(static_cast<uint32_t>(rewards.size()));
  for (const auto& [idx, cnt] : rewards) {
    pk.pack_array(3);
    PackText(pk, "Item");
    pk.pack(idx);
    pk.pack(cnt);
  }
  const nlohmann::json texts = nlohmann::json::parse(p.texts, nullptr, false);
  PackJson(pk, texts.is_object() ? texts : nlohmann::json::object());
  pk.pack(p.etime);
  pk.pack(p.read ? 1 : 0);
  pk.pack(p.got ? 1 : 0);
  pk.pack(p.stime);
}

/// "postbox": [user] -> [post, ...]: every post that has not expired, newest first.
RuleAnswer PostBox(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  std::vector<StoredPost> posts;
  if (!ctx.store.Read([&] {
        posts = LivePosts(ctx.store, ctx.user, now);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [posts = std::move(posts)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(posts.size()));
    for (const StoredPost& p : posts) PackPost(pk, p);
  };
  return out;
}

/// "readpost": [user, uid] -> []: the player's post, when it holds it, is marked read.
RuleAnswer ReadPost(const RuleContext& ctx) {
  const std::optional<std::int64_t> uid = Int(ctx.data, 1);
  if (!uid) return Retcd(retcd::kErrorParam);
  if (!ctx.store.Write([&] {
        return ctx.store.Statement("UPDATE posts SET is_read = 1 WHERE uid = ?1 AND user_no = ?2", {*uid, ctx.user});
      }))
    return Retcd(retcd::kErrorDb);
  return RuleAnswer{};
}

/// Whether a post can be taken by this claim: the player's, not expired, not taken; advert and
/// partner posts only one by one (after the advert, after a look at the partner's product) and
/// link posts never (they open their link).
bool Claimable(const StoredPost& p, std::int64_t mode) {
  if (p.got) return false;
  if (p.type == post_type::kNormal) return true;
  return mode == kClaimOne && (p.type == post_type::kAdReward || p.type == post_type::kPartner);
}

/// "rewardpost": [user, mode, uid] -> [uid, ...] the posts taken, with their items granted. Mode 0
/// takes the one post; mode 1 every ordinary post up to the uid. A post that cannot be taken is
/// left out, so a replayed claim answers an empty list and grants nothing.
RuleAnswer RewardPost(const RuleContext& ctx) {
  const std::optional<std::int64_t> mode = Int(ctx.data, 1);
  const std::optional<std::int64_t> uid = Int(ctx.data, 2);
  if (!mode || !uid || (*mode != kClaimOne && *mode != kClaimAll)) return Retcd(retcd::kErrorParam);
  const std::int64_t now = ctx.Now();
  PlayerStore& store = ctx.store;
  std::vector<std::int64_t> taken;
  GrantedItems granted;
  const bool ok = store.Write([&] {
    for (const StoredPost& p : LivePosts(store, ctx.user, now)) {
      if (*mode == kClaimOne ? p.uid != *uid : p.uid > *uid) continue;
      if (!Claimable(p, *mode)) continue;
      if (!store.Statement("UPDATE posts SET is_read = 1, is_get = 1 WHERE uid = ?1 AND is_get = 0", {p.uid}))
        return false;
      taken.push_back(p.uid);
      const GrantedItems items = RewardsOf(p);
      granted.insert(granted.end(), items.begin(), items.end());
    }
    if (granted.empty()) return true;
    // Granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(store, ctx.tables, ctx.user, now)) return false;
    for (const auto& [idx, cnt] : granted)
      if (!StoreGrantedItem(store, ctx.tables, ctx.user, idx, cnt, now)) return false;
    return CountGains(ctx, granted, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (taken.empty()) engine::Log::Info("[Server] player {}: no post to take for {} (mode {})", ctx.user, *uid, *mode);
  RuleAnswer out;
  out.items = std::move(granted);
  out.data = [taken = std::move(taken)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(taken.size()));
    for (const std::int64_t u : taken) pk.pack(u);
  };
  return out;
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"user.php", "postbox", RuleAccess::Player, PostBox},
    {"user.php", "readpost", RuleAccess::Player, ReadPost},
    {"user.php", "rewardpost", RuleAccess::Player, RewardPost},
};

}  // namespace

std::optional<std::int64_t> SendMail(PlayerStore& store, std::int64_t user, const MailPost& post, std::int64_t now) {
  nlohmann::json rewards = nlohmann::json::array();
  for (const auto& [idx, cnt] : post.rewards) rewards.push_back({idx, cnt});
  const std::string rewardText = rewards.dump();
  const std::string texts = post.texts.is_object() ? post.texts.dump() : "{}";
  std::optional<std::int64_t> uid;
  const bool ok = store.Write([&] {
    if (!store.GetPlayer(user)) return false;
    if (!store.StatementWithTexts(
            "INSERT INTO posts(user_no, type, stime, etime, url, rewards, texts) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            {user, post.type, post.stime > 0 ? post.stime : now, post.etime}, {post.url, rewardText, texts}))
      return false;
    return store.Statement("SELECT MAX(uid) FROM posts WHERE user_no = ?1", {user},
                           [&](const SqlStatement& st) { uid = st.Int(0); });
  });
  if (!ok) return std::nullopt;
  return uid;
}

std::span<const RuleRow> MailRules() { return kRows; }

}  // namespace bunker_server
