#pragma once
// The stand-in server's answers to each request: sign-in checked against the id token, the
// player state, and the stage rules (energy, stage keys, stars and rewards) worked out from the
// server's own tables, never from what the client claims.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include "server/player_store.h"

class ToolData;

namespace bunker_server {

/// The packer every answer is written with.
using Packer = msgpack::packer<msgpack::sbuffer>;

/// What one handler answers: "retcd", the "data" writer and the granted items [index, count].
struct RuleAnswer {
  std::int64_t retcd = 0;
  std::function<void(Packer&)> data;  ///< none: an empty array
  std::vector<std::pair<std::int64_t, std::int64_t>> items;
};

/// Return codes of the envelope's "retcd".
namespace retcd {
inline constexpr std::int64_t kSuccess = 0;
inline constexpr std::int64_t kErrorDb = 1;
inline constexpr std::int64_t kErrorParam = 2;
inline constexpr std::int64_t kErrorApi = 3;
inline constexpr std::int64_t kErrorNoUser = 5;
}  // namespace retcd

/// Sign-in kinds as the client numbers them.
namespace account_kind {
inline constexpr std::int64_t kGuest = 0;
inline constexpr std::int64_t kGoogle = 4;
inline constexpr std::int64_t kApple = 5;
}  // namespace account_kind

/// Item indices the rules use.
inline constexpr std::int64_t kItemExp = 1;
inline constexpr std::int64_t kItemEnergy = 5;
/// Energy a new player starts with.
inline constexpr std::int64_t kStartingEnergy = 30;

/// The rules.
class GameRules {
public:
  /// `tables` may be null (no stage content then); `tokenSecret` checks the sign-in tokens.
  GameRules(std::unique_ptr<PlayerStore> store, std::unique_ptr<ToolData> tables, std::string tokenSecret,
            std::map<std::string, std::string> config);
  ~GameRules();

  /// Sets one configuration value answered to "conf" (before the server takes requests).
  void SetConfigValue(const std::string& key, std::string value) { m_config[key] = std::move(value); }
  /// Replaces the clock (server milliseconds since 1970 UTC; tests move it).
  void SetClock(std::function<std::int64_t()> clock);
  /// Server now, milliseconds.
  std::int64_t Now() const { return m_clock(); }

  /// Answers one decoded request record of script `api`.
  RuleAnswer Dispatch(const std::string& api, const nlohmann::json& record);

  /// The store.
  PlayerStore& Store() { return *m_store; }

private:
  RuleAnswer Config();
  RuleAnswer Auth(const nlohmann::json& data);
  RuleAnswer PlayInfo(std::int64_t user);
  RuleAnswer LevelUp(std::int64_t user);
  RuleAnswer DeleteAccount(std::int64_t user, const nlohmann::json& data);
  RuleAnswer LinkAccount(std::int64_t user, const nlohmann::json& data);
  RuleAnswer StageInfo(std::int64_t user);
  RuleAnswer StageStart(std::int64_t user, const nlohmann::json& data);
  RuleAnswer StageEnd(std::int64_t user, const nlohmann::json& data);
  RuleAnswer StageStepReward(std::int64_t user, const nlohmann::json& data);

  /// The provider account an id token proves for sign-in kind `kind`; nothing when forged,
  /// missing or of another provider.
  std::optional<std::string> VerifiedAccount(std::int64_t kind, const nlohmann::json& data, size_t tokenPos);
  /// Brings the player's energy up to `now` by the item table's recharge (base cap, minutes per
  /// unit) and stores count and time; call inside a write before energy is read or changed.
  bool SettleEnergy(std::int64_t user, std::int64_t now);
  /// Writes the stage lists of the user read and the stage-info answer.
  void PackStages(Packer& pk, std::int64_t user);
  void PackClears(Packer& pk, std::int64_t user);

  std::unique_ptr<PlayerStore> m_store;
  std::unique_ptr<ToolData> m_tables;
  std::string m_tokenSecret;
  std::map<std::string, std::string> m_config;
  std::function<std::int64_t()> m_clock;
};

}  // namespace bunker_server
