#pragma once
// The hooks through which the player's state reaches the managers around it.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <string_view>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"

namespace engine {
class Settings;
}

/// What the player state asks of the managers around it: change notices, alarm checks, content
/// locks and the requests it sends. Every hook may stay empty (tests, tools); the server link
/// and the top manager fill them.
struct UserInfoHooks {
  /// A value shown in the top bar changed (key, value, max).
  std::function<void(int32_t key, int64_t value, int64_t max)> ResChange;
  /// Content locks may have changed (after a level gain).
  std::function<void()> CheckContentLock;
  /// Re-evaluate the red dot of one content.
  std::function<void(EContentType)> CheckAlram;
  /// Whether a content is still locked.
  std::function<bool(EContentType)> IsLockContent;
  /// A notice box with a message-box text number.
  std::function<void(int32_t msgText)> MsgNotice;
  /// Single equipment level-up request (position, callback with the result code).
  std::function<void(EEquipType, std::function<void(int)>)> SendEquipLvUp;
  /// Upgrade-all request: new levels, level counts and material per position, coins in total.
  std::function<void(const std::map<EEquipType, int>&, const std::map<EEquipType, int>&,
                     const std::map<EEquipType, int64_t>&, int64_t, std::function<void(int)>)>
      SendEquipLvUpAll;
  /// Preset switch request (before, now, callback).
  std::function<void(int before, int now, std::function<void(int)>)> SendDeckChange;
  /// Buy count of a shop entry (opens deck presets).
  std::function<int64_t(int shopIdx)> GetBuyCnt;
  /// Server clock in milliseconds.
  std::function<int64_t()> ServerTimeMs;
  /// Bunker option step request (option, its new step count, callback with result and level gained).
  std::function<void(int idx, int lv, std::function<void(int, bool)>)> SendBunkerOptionLvUp;
  /// Bunker skin-skill change request (group, slot, option index or 0 to take it off, callback).
  std::function<void(int pos, int posIdx, int equipIdx, std::function<void(int)>)> SendBunkerSkinSkillChange;
  /// Hero level-up request (hero, the prices the client checked, callback).
  std::function<void(int unitIdx, const std::vector<PriceInfo>&, std::function<void(int)>)> SendUnitLvUp;
  /// Hero skin-skill change request (slot, skin or 0, option index or 0, callback).
  std::function<void(int slot, int skinIdx, int skillIdx, std::function<void(int)>)> SendUnitSkinSkillChange;
  /// Skin level-up request for an owned skin, and the unlock request for one not owned.
  std::function<void(int skinIdx, std::function<void(int)>)> SendSkinLvUp;
  std::function<void(int skinIdx, std::function<void(int)>)> SendSkinUnlock;
  /// Shield level-up request (new level, callback) and shield-skill level-up (skill, new level, callback).
  std::function<void(int lv, std::function<void(int)>)> SendShieldLvUp;
  std::function<void(int idx, int lv, std::function<void(int)>)> SendShieldSkillLvUp;
  /// A whole-number value of the server configuration (the clear-package chance among them).
  std::function<int(std::string_view key)> GetConfigValueInt;
  /// Whether a tutorial stands at a step.
  std::function<bool(int kind, int step)> IsTuto;
  /// Ends the current tutorial step.
  std::function<void()> TutoEndCall;
  /// Advances the tutorial.
  std::function<void()> TutoNext;
  /// Server time in milliseconds of the daily reset that governs the current day.
  std::function<int64_t()> ServerResetTimeMs;
  /// An event for the attribution service (no parameters).
  std::function<void(std::string_view name)> SendAttributionEvent;
  /// A mission event: kind, value, second value, count.
  std::function<void(EMissionType, int64_t value, int64_t value2, int64_t count)> CheckMission;
  /// Energy supply claims: supply `idx` of the list, and every ready one (callback with the
  /// result of the list refresh that follows).
  std::function<void(int idx, std::function<void(int)>)> SendEnergySupply;
  std::function<void(std::function<void(int)>)> SendEnergySupplyAll;
  /// Shop buy request of one row (row, show the wait frame, picked prize or 0, callback with the
  /// result code; on a refusal the link shows the message and does not call back).
  std::function<void(int32_t shopIdx, bool viewConframe, int32_t pick, std::function<void(int)>)> SendShopBuy;
  /// Fast patrol claim through shop row 39, 40 or 41, `cnt` rounds (callback with 0 when granted;
  /// a refusal shows its message and does not call back).
  std::function<void(int32_t shopIdx, int32_t cnt, std::function<void(int)>)> SendFastPatrol;
  /// Multi-buy request of draw rows, [row, count] in order (callback with the result and rewards).
  std::function<void(const std::vector<std::pair<int32_t, int32_t>>&,
                     std::function<void(int, const std::vector<RewardInfo>&)>)>
      SendShopMultiBuy;
  /// A rewarded advert; the callback hears the advert manager's answer codes (1 watched, 2 the
  /// player owns the advert removal, 4 closed, 65535/65533/65532 failures).
  std::function<void(std::function<void(int)>)> ShowRewardAd;
  /// Shows or hides the loading mark.
  std::function<void(bool on)> Loading;
  /// Opens the gem shop box.
  std::function<void()> OpenCashShop;
  /// Time-deal request: shop row, window start and end (server milliseconds), the deal's value
  /// list (only its rest flag is sent) and a callback heard on success only.
  std::function<void(int32_t shopIdx, int64_t start, int64_t end, const std::vector<int32_t>& values,
                     std::function<void(int)>)>
      SendTimeDealInfo;
  /// Whether a time-deal request is waiting for its answer.
  std::function<bool()> IsTimeDealSending;
  /// A whole number from `min` to `max` - 1 drawn from the game's seeded generator.
  std::function<int(int min, int max)> RandomRange;
  /// The settings stored on the device (null without them).
  std::function<engine::Settings*()> StoredSettings;
  /// The battle set-up moves on to the next stage of a chain.
  std::function<void(int32_t stageIdx)> SetBattleStageIdx;
};
