#include "server/rules/tutorial_rules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/rule_params.h"
#include "tables/tutorial_ends.h"

namespace bunker_server {
namespace {

/// "tutorial": [user] -> [[kind, value], ...], the kinds the player has progress in.
RuleAnswer TutorialRead(const RuleContext& ctx) {
  std::vector<std::pair<std::int64_t, std::int64_t>> rows;
  const bool ok = ctx.store.Read([&] {
    return ctx.store.Statement("SELECT kind, value FROM tutorials WHERE user_no = ?1 ORDER BY kind", {ctx.user},
                               [&](const SqlStatement& st) { rows.emplace_back(st.Int(0), st.Int(1)); });
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [rows = std::move(rows)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(rows.size()));
    for (const auto& [kind, value] : rows) {
      pk.pack_array(2);
      pk.pack(kind);
      pk.pack(value);
    }
  };
  return out;
}

/// "settutorial": [user, kind, value] -> []. Refuses a kind without steps and a value outside
/// 0 .. the kind's end; a repeat, or a value below the one stored, is answered alike and keeps the
/// progress already made.
RuleAnswer TutorialStore(const RuleContext& ctx) {
  const std::optional<std::int64_t> kind = Int(ctx.data, 1);
  const std::optional<std::int64_t> value = Int(ctx.data, 2);
  if (!kind || !value) return Retcd(retcd::kErrorParam);
  const std::optional<int32_t> end = TutorialEndValue(*kind);
  if (!end || *value < 0 || *value > *end) {
    engine::Log::Info("[Server] player {}: tutorial {} value {} refused", ctx.user, *kind, *value);
    return Retcd(retcd::kErrorParam);
  }
  const bool ok = ctx.store.Write([&] {
    return ctx.store.Statement(
        "INSERT INTO tutorials(user_no, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(user_no, kind) DO UPDATE SET value = MAX(value, excluded.value)",
        {ctx.user, *kind, *value});
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  return RuleAnswer{};
}

constexpr RuleRow kRows[] = {
    {"user.php", "tutorial", RuleAccess::Player, TutorialRead},
    {"user.php", "settutorial", RuleAccess::Player, TutorialStore},
};

}  // namespace

std::span<const RuleRow> TutorialRules() { return kRows; }

}  // namespace bunker_server
