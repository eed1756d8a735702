#include "server/rules/accounts_rules.h"

#include <string_view>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/rule_keys.h"
#include "server/rules/rule_params.h"

namespace bunker_server {
namespace {

/// The account id under which the store reviewer's account is kept.
constexpr std::string_view kReviewerAccount = "reviewer";

/// "userauth": [account id, udid, kind, ..., id token (the reviewer: its code) at 8] -> [user no, csid, skey].
RuleAnswer AccountSignIn(const RuleContext& ctx) {
  const std::optional<std::int64_t> kind = Int(ctx.data, 2);
  if (!kind) return Retcd(retcd::kErrorParam);
  std::string accountId;
  if (*kind == account_kind::kReviewer) {
    // The store reviewer's one account, behind the server's own reviewer code; the identity the
    // request names proves nothing.
    if (!IsReviewerCode(Text(ctx.data, 8), ctx.signIn)) {
      engine::Log::Warn("[Server] reviewer sign-in refused: {}",
                        ctx.signIn.reviewerCode.empty() ? "this server has no reviewer code" : "wrong code");
      return Retcd(retcd::kErrorParam);
    }
    accountId = std::string(kReviewerAccount);
  } else if (*kind == account_kind::kGuest) {
    // A guest is its install's random id; nothing else can prove it.
    accountId = Text(ctx.data, 0);
    if (accountId.size() < 16 || accountId.size() > 128) return Retcd(retcd::kErrorParam);
  } else {
    // The provider id alone is no secret: only a valid id token signs in, and the account is
    // the token's, whatever id the request names.
    const std::optional<std::string> verified = VerifiedAccount(*kind, Text(ctx.data, 8), ctx.signIn, ctx.Now());
    if (!verified) {
      engine::Log::Warn("[Server] sign-in refused: missing or invalid id token (kind {})", *kind);
      return Retcd(retcd::kErrorParam);
    }
    if (*verified != Text(ctx.data, 0)) engine::Log::Warn("[Server] sign-in id differs from its token; token taken");
    accountId = *verified;
  }
  PlayerStore& store = ctx.store;
  std::int64_t userNo = 0;
  std::string csid, skey;
  const bool ok = store.Write([&] {
    std::optional<std::int64_t> user = store.FindAccount(*kind, accountId);
    if (!user) {
      // The account and everything it starts with are made in this one write.
      user = store.CreatePlayer(*kind, accountId, ctx.newAccount.items);
      if (user && !store.SetItemTime(*user, kItemEnergy, ctx.Now())) return false;
    }
    if (!user) return false;
    skey = RandomHex(16);
    const std::optional<PlayerAccount> row = store.GetPlayer(*user);
    if (skey.empty() || !row || !store.SetSessionKey(*user, skey)) return false;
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

/// "checklink": [user, ..., kind at 3, id token at 4] -> [1 linked | 2 another's].
RuleAnswer AccountLink(const RuleContext& ctx) {
  const std::optional<std::int64_t> kind = Int(ctx.data, 3);
  if (!kind) return Retcd(retcd::kErrorParam);
  const std::optional<std::string> verified = VerifiedAccount(*kind, Text(ctx.data, 4), ctx.signIn, ctx.Now());
  if (!verified) {
    engine::Log::Warn("[Server] account link refused: missing or invalid id token (kind {})", *kind);
    return Retcd(retcd::kErrorParam);
  }
  bool linked = false;
  if (!ctx.store.Write([&] {
        linked = ctx.store.LinkAccount(ctx.user, *kind, *verified);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  return Outcome(linked ? 1 : 2);
}

/// "deleteaccount": [user, csid] -> [1 deleted | 2 no player | 3 wrong code].
RuleAnswer AccountDelete(const RuleContext& ctx) {
  std::int64_t code = 1;
  const bool ok = ctx.store.Write([&] {
    const std::optional<PlayerAccount> row = ctx.store.GetPlayer(ctx.user);
    if (!row)
      code = 2;
    else if (Text(ctx.data, 1) != row->csid)
      code = 3;
    else
      return ctx.store.DeletePlayer(ctx.user);
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  return Outcome(code);
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"user.php", "userauth", RuleAccess::Anyone, AccountSignIn},
    {"user.php", "checklink", RuleAccess::Player, AccountLink},
    {"user.php", "deleteaccount", RuleAccess::Player, AccountDelete},
};

}  // namespace

std::span<const RuleRow> AccountsRules() { return kRows; }

}  // namespace bunker_server
