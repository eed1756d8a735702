#pragma once
// A lucky draw: a timed event with its own draw shop, paid with the event's currency items. Every
// draw counts toward a ceiling, a guaranteed reward after a set number of draws, which may be one
// the player picks beforehand. The record reads the event's information text and the player's
// ceiling state, and answers what the draw screens ask of it; every refusal is a result code
// shared with the server's answers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "user/records/s_event_base.h"

class TGachaGroupData;
class TShopInfoData;
class ToolData;
class UMission;
class URecordOwner;

/// The result codes of the lucky-draw actions.
namespace luckydraw_code {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kInvalid = 15794175;      ///< not a valid choice (row, item)
inline constexpr int32_t kNotRunning = 15794174;   ///< the event is not running
inline constexpr int32_t kCeilNotMet = 15794171;   ///< the ceiling count has not been met
inline constexpr int32_t kNotActive = 15794169;    ///< the player may not take part
inline constexpr int32_t kCeilWaiting = 15794168;  ///< the ceiling reward waits to be received first
inline constexpr int32_t kNeedPick = 15794167;     ///< the ceiling reward must be picked first
inline constexpr int32_t kPriceShort = 16383997;   ///< the price cannot be paid
}  // namespace luckydraw_code

/// A server status of a lucky-draw answer (1 .. 8) as a result code; the request layer's own
/// error, when not 0, goes first.
int32_t REQ_LUCKYDRAW_RESULT_CODE_MAKER(int64_t status, int32_t requestError = 0);

class Event_LuckyDraw : public SEvent_Base {
public:
  /// The draw's game rule.
  enum class ERule : int32_t { Draw = 0, Remove = 1, Climb = 2, Flip = 3, Duel = 4, Grow = 5 };

  /// One winner of the winners list.
  struct RecordData {
    std::string NickName;
    int32_t LV = 0;
    int32_t DrawCnt = 0;
    int64_t Time = 0;
    RewardInfo Reward;
  };

  EMissionMode DayMission = EMissionMode::None;
  EMissionMode GachaMission = EMissionMode::None;
  int32_t LuckShop = 0;
  int32_t ChangeShop = 0;
  int32_t GachaShop = 0;
  std::vector<int32_t> Items{0, 0};
  int32_t CeilPick = 0;
  int64_t PassEUID = 0;
  int32_t Target = 0;
  int32_t OpenLV = 0;
  int32_t OpenStage = 0;
  ERule Rule = ERule::Draw;
  int32_t Kind = 0;
  int32_t CeilCnt = 0;
  int32_t CeilPickIdx = 0;
  bool IsCeilReady = false;
  std::vector<RecordData> Records;

  bool READ_RES_EVENT_DATA(const MsgPackNode& entry) override;
  bool READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) override;
  std::shared_ptr<SEvent_Base> Clone() const override { return std::make_shared<Event_LuckyDraw>(*this); }
  /// [ceiling count, picked reward, ceiling ready].
  std::string WRITE_USER_EVENT_DATA() const override {
    return std::to_string(CeilCnt) + "|" + std::to_string(CeilPickIdx) + "|" + (IsCeilReady ? "1" : "0");
  }
  /// Fills the fields from the information text (padded to all its fields).
  void InfoCheck();
  bool IsActive() const override;
  /// The draw's mark: it runs, and a day or draw mission waits, the ceiling waits, or the lucky
  /// shop has a good left (the exchange does not count).
  bool IsAlram() const override;
  /// A running day mission of the event is ready to be taken.
  bool IsDayMissionAlram() const { return IsMissionReady(DayMission); }
  /// A running draw-count mission of the event is ready to be taken.
  bool IsGachaMissionAlram() const { return IsMissionReady(GachaMission); }
  /// The lucky shop has a free or advert good not sold out.
  bool IsLuckyShopAlram() const { return HasOpenGood(GetLuckShopItems(), true); }
  /// The exchange has a free good not sold out.
  bool IsChangeShopAlram() const { return HasOpenGood(GetChangeShopItems(), false); }
  /// Server milliseconds until the end, never below 0.
  int64_t GetRemainingTime() const;

  /// The rows of a shop group with a group value, by sorting order then index.
  std::vector<const TShopInfoData*> GetShopItems(EShopGroupType group, int32_t groupValue) const;
  std::vector<const TShopInfoData*> GetLuckShopItems() const;
  std::vector<const TShopInfoData*> GetChangeShopItems() const;
  std::vector<const TShopInfoData*> GetGachaShopItems() const;

  /// The draw group of the first draw-shop row (null without one).
  const TGachaGroupData* GetGachaGroup() const;
  std::vector<RewardInfo> GetItemList() const;
  /// The slot of the first choice-box prize; -1 without one.
  int GetPickupPos() const;
  bool IsPickup(const RewardInfo& rew) const;
  int GetRewardPos(const RewardInfo& rew) const;

  int32_t GetCeilMax() const;
  int32_t GetCeilRemain() const;
  int32_t GetCeilGroup() const;
  std::vector<RewardInfo> GetCeilPickList() const;
  bool IsNeedCeilPick() const { return CeilPick > 0 && CeilPickIdx <= 0; }
  std::optional<RewardInfo> GetCeilReward() const;

  /// Whether a draw of `entry` may go out now; the refusal's code otherwise.
  int32_t CheckGacha(const TShopInfoData* entry) const;
  int32_t CheckPick(int32_t itemIdx) const;
  int32_t CheckCeil() const;

  /// How a finished draw of `entry` that gave `drawCnt` rewards is booked: one purchase, paid whole
  /// when it gave its full count (or the event has no draw shop), otherwise counted without its own
  /// price and the single-draw price paid per reward received.
  struct DrawBooking {
    bool chargeWhole = true;
    int32_t singleDraws = 0;  ///< draws charged at the first draw row's price
  };
  DrawBooking PayGachaPlan(const TShopInfoData& entry, int32_t drawCnt) const;

  /// The day missions to show out of the event's day missions: a chain (through the table's
  /// predecessors and successors) shows its first unfinished step, or its last once all are
  /// finished; ordered as the mission lists are (to take, under way, finished; then by index).
  static std::vector<UMission*> GetDayMissionList(std::vector<UMission*> dayMissions, const ToolData& td);
  /// The lucky draws among `events` that run and are open to the player, by start, kind, identity.
  static std::vector<const Event_LuckyDraw*> GetTabList(const std::vector<const SEvent_Base*>& events);
  /// The price item of the first item-priced row of `rows` with group value `value`; 0 when none.
  static int32_t GetExchangePriceItem(const std::vector<const TShopInfoData*>& rows, int32_t value);
  /// The exchange tabs over the open exchange rows `rows`: the values of running draws first, then
  /// those of ended draws (or of none) whose currency the player holds, the skin pass's 100 at the
  /// head of those while it is open; a value whose latest draw is not open to the player is left out.
  static std::vector<int32_t> GetExchangeTabs(const std::vector<const SEvent_Base*>& events,
                                              const std::vector<const TShopInfoData*>& rows, const URecordOwner& owner);

  /// The winners answer [status, [[nickname, level, draw count, time, item, count], ...]]; false
  /// when it does not read (the list is then left as it was).
  bool READ_RES_LUCKYDRAW_RECORD(const MsgPackNode& data);
  /// The draw answer's ceiling part [status, ceilCnt, "true"/"false"]: read when it has more than
  /// two elements.
  void READ_RES_LUCKYDRAW_CEIL_STATE(const MsgPackNode& data);

private:
  bool IsMissionReady(EMissionMode mode) const;
  /// A free good of `rows` (or an advert good, with `adverts`) not sold out.
  bool HasOpenGood(const std::vector<const TShopInfoData*>& rows, bool adverts) const;
};

template <>
struct EnumNames<Event_LuckyDraw::ERule> {
  static constexpr EnumEntry<Event_LuckyDraw::ERule> entries[] = {
      {Event_LuckyDraw::ERule::Draw, "Draw"},   {Event_LuckyDraw::ERule::Remove, "Remove"},
      {Event_LuckyDraw::ERule::Climb, "Climb"}, {Event_LuckyDraw::ERule::Flip, "Flip"},
      {Event_LuckyDraw::ERule::Duel, "Duel"},   {Event_LuckyDraw::ERule::Grow, "Grow"},
  };
};
