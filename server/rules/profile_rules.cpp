#include "server/rules/profile_rules.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "server/rules/rule_params.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "server/sql.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"
#include "user/util/utile_class_text.h"

namespace bunker_server {
namespace {

/// Answers of "changenick".
constexpr std::int64_t kChanged = 1;
constexpr std::int64_t kNoItem = 2;
constexpr std::int64_t kInvalid = 3;
constexpr std::int64_t kAlready = 4;
/// Longest name text read at all; anything longer is refused before it is looked at.
constexpr std::size_t kMaxNameBytes = 64;

/// "changenick": [user, name] -> [1] | [2 the paid change cannot be paid | 3 not an allowed name |
/// 4 another player holds it].
RuleAnswer ChangeNick(const RuleContext& ctx) {
  const std::string name = Text(ctx.data, 1);
  const ToolData* td = ctx.tables;
  if (td == nullptr) return Outcome(kInvalid);
  if (name.size() > kMaxNameBytes ||
      Utile_Class_Text::CheckNickNameFilter(name, kNickMinLength, kNickMaxLength,
                                            [td](std::string_view n) { return td->CheckNameFilter(std::string(n)); }) != 0) {
    return Outcome(kInvalid);
  }
  const TShopInfoData* row = td->GetShopInfo(EShopIdx::NicknameChange_Cash);
  PlayerStore& store = ctx.store;
  std::int64_t code = kChanged;
  const bool ok = store.Write([&] {
    const auto taken = store.NicknameHolder(name);
    if (taken && *taken != ctx.user) {
      code = kAlready;
      return true;
    }
    const auto changes = store.NickChanges(ctx.user);
    if (!changes) return false;
    if (*changes > 0) {
      // A later change is one purchase of the name-change row at the server's own price.
      if (row == nullptr || row->m_Price.Type != EPriceType::Item || row->m_Price.Cnt <= 0) {
        code = kNoItem;
        return true;
      }
      const std::int64_t item = row->m_Price.Value;
      const std::int64_t price = row->m_Price.Cnt;
      if (store.ItemCount(ctx.user, item) < price) {
        code = kNoItem;
        return true;
      }
      // The player's side books the same price on the answer.
      if (!store.AddItem(ctx.user, item, -price)) return false;
    }
    return store.SetNickname(ctx.user, name, *changes + 1);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != kChanged) {
    engine::Log::Info("[Server] player {}: name change refused ({})", ctx.user, code);
    return Outcome(code);
  }
  return Outcome(kChanged);
}

/// Answers of "changeprofile".
constexpr std::int64_t kProfileChanged = 1;
constexpr std::int64_t kProfileLocked = 2;

/// Whether the player may show profile item `idx` at `pos`: 0 (none) always, else a known item
/// of that position whose unlock condition the stored state meets.
bool MayShow(const ToolData& td, const StoredFacts& facts, EProfilePos pos, std::int64_t idx) {
  if (idx == 0) return true;
  if (idx < 0 || idx > std::numeric_limits<int>::max()) return false;
  const TProfileInfoData* rec = td.Get_TProfileInfo(pos, static_cast<int>(idx));
  return rec != nullptr && rec->IsActive(facts);
}

/// "changeprofile": [user, icon, frame] -> [1] | [2 an item not unlocked or unknown].
RuleAnswer ChangeProfile(const RuleContext& ctx) {
  const std::optional<std::int64_t> icon = Int(ctx.data, 1);
  const std::optional<std::int64_t> frame = Int(ctx.data, 2);
  if (ctx.tables == nullptr || !icon || !frame) return Outcome(kProfileLocked);
  PlayerStore& store = ctx.store;
  std::int64_t code = kProfileChanged;
  const bool ok = store.Write([&] {
    const std::optional<PlayerAccount> account = store.GetPlayer(ctx.user);
    const std::optional<CharacterState> state = LoadCharacters(store, ctx.user);
    if (!account || !state) return false;
    const StoredFacts facts(store, *ctx.tables, ctx.user, account->lv, *state);
    if (!MayShow(*ctx.tables, facts, EProfilePos::Icon, *icon) || !MayShow(*ctx.tables, facts, EProfilePos::Frame, *frame)) {
      code = kProfileLocked;
      return true;
    }
    return store.Statement("UPDATE users SET profile_icon = ?2, profile_frame = ?3 WHERE user_no = ?1",
                           {ctx.user, *icon, *frame});
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != kProfileChanged) engine::Log::Info("[Server] player {}: profile {} / {} not unlocked", ctx.user, *icon, *frame);
  return Outcome(code);
}

constexpr RuleRow kRows[] = {
    {"user.php", "changenick", RuleAccess::Player, ChangeNick},
    {"user.php", "changeprofile", RuleAccess::Player, ChangeProfile},
};

}  // namespace

std::span<const RuleRow> ProfileRules() { return kRows; }

std::pair<std::int64_t, std::int64_t> ProfileOf(PlayerStore& store, std::int64_t user) {
  std::pair<std::int64_t, std::int64_t> out{0, 0};
  store.Statement("SELECT profile_icon, profile_frame FROM users WHERE user_no = ?1", {user},
                  [&](const SqlStatement& st) { out = {st.Int(0), st.Int(1)}; });
  return out;
}

}  // namespace bunker_server
