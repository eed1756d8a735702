#pragma once
// The mailbox: the player's posts as a list (the short form for ordinary posts, the long form with
// kind and link for partner and advert posts), a post marked read, and a post's rewards taken, one
// by one or every ordinary post up to a number at once. What a post holds and whether it was taken
// is the server's own record; a claim marks the post taken in the same write that grants.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/rule_answer.h"
#include "server/rules/rule_row.h"

namespace bunker_server {

class PlayerStore;

/// Kinds of post.
namespace post_type {
inline constexpr std::int64_t kNormal = 0;
inline constexpr std::int64_t kUrl = 1;
inline constexpr std::int64_t kPartner = 2;   ///< a partner's product recommendation
inline constexpr std::int64_t kAdReward = 3;  ///< taken after a watched advert
}  // namespace post_type

/// A post as it is sent.
struct MailPost {
  std::int64_t type = post_type::kNormal;
  std::string url;
  GrantedItems rewards;  ///< items [index, count]
  /// Texts by language key ("en", "ko", ...): {"title": ..., "body": ...}, or the pair form
  /// [{"title": ...}, {"body": ...}]; sent as they stand.
  nlohmann::json texts = nlohmann::json::object();
  std::int64_t stime = 0;  ///< 0: now
  std::int64_t etime = 0;  ///< expiry, server milliseconds; 0: never
};

/// Puts a post into the player's mailbox in a write of its own (how the operators, and the tests,
/// send mail); its UID, or nothing when the write failed or the player is unknown.
std::optional<std::int64_t> SendMail(PlayerStore& store, std::int64_t user, const MailPost& post, std::int64_t now);

/// The area's rows: "user.php" "postbox", "readpost", "rewardpost".
std::span<const RuleRow> MailRules();

}  // namespace bunker_server
