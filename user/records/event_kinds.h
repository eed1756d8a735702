#pragma once
// The event kinds that read data of their own: the season pass (a ladder of steps with a normal
// reward and one per pass), the step package (one step released per server day after its
// purchase), the seven-day mission event (its mileage track and premium product) and the
// one-plus-one offer (shop rows with a bonus for a number of buys).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "user/records/s_event_base.h"

class UMissionView;

class Event_SeasonPass : public SEvent_Base {
public:
  struct SeasonPassData {
    int32_t Idx = 0;
    int32_t Cnt = 0;
    std::vector<RewardInfo> NReward;
    bool IsNormalGet = false;
    std::array<std::vector<RewardInfo>, 2> PRewards;
    std::array<bool, 2> IsPassGet{false, false};
    /// 0 locked (the step before is not reached), 1 in progress, 2 takeable.
    int GetState(int64_t count, const SeasonPassData* before) const;
  };

  int64_t MissionIndex = 0;
  /// Shop rows of pass 1 and pass 2 (0: that pass does not exist).
  std::array<int32_t, 2> ShopIdx{0, 0};
  /// The steps, ascending by Idx.
  std::vector<SeasonPassData> Datas;

  bool READ_RES_EVENT_DATA(const MsgPackNode& entry) override;
  bool READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) override;
  const SeasonPassData* GetPassOrderData(int32_t order) const;
  /// The step before the one at position i of Datas (null for the first).
  const SeasonPassData* Before(std::size_t i) const { return i == 0 ? nullptr : &Datas[i - 1]; }
  /// Pass i (0 or 1) exists and is bought.
  bool IsBuyPass(int i) const;
  /// Some step reached by `count` holds a normal reward, or a bought pass's, not yet taken.
  bool CanReceive(int64_t count) const;
  /// The pass's progress: the count of its mission (0 without one).
  int64_t GetCount() const;
  /// Running with something to take at the pass's own count.
  bool IsAlram() const override { return IsPlay() && CanReceive(GetCount()); }
  /// Every pass but the skin pass, which opens once normal stage 4 is cleared.
  bool IsActive() const override;
  bool HasReadyReward() const override { return CanReceive(GetCount()); }
  /// Positions in Datas of the reached steps that still hold a normal reward or a bought pass's.
  std::vector<std::size_t> GetRewardStatePassOrderDatas() const;
  std::shared_ptr<SEvent_Base> Clone() const override { return std::make_shared<Event_SeasonPass>(*this); }
  /// Groups [step Idx, normal taken, pass 1 taken, pass 2 taken].
  std::string WRITE_USER_EVENT_DATA() const override;
};

class Event_StepPackage : public SEvent_Base {
public:
  struct StepPackageData {
    int32_t Idx = 0;
    std::vector<RewardInfo> Reward;
    bool IsGet = false;
  };

  int32_t ShopIdx = 0;
  int32_t LV = 0;
  std::vector<StepPackageData> Datas;

  bool READ_RES_EVENT_DATA(const MsgPackNode& entry) override;
  bool READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) override;
  const StepPackageData* GetOrderData(int32_t order) const;
  bool IsBuy() const;
  /// The Idx of the last released step: whole daily resets since the purchase, held to the steps;
  /// -1 when not bought or without steps.
  int32_t GetOpenIndex() const;
  bool CanReceive() const;
  bool IsAllReceived() const;
  bool IsActive() const override;
  bool IsAlram() const override { return IsPlay() && CanReceive(); }
  bool HasReadyReward() const override { return CanReceive(); }
  std::shared_ptr<SEvent_Base> Clone() const override { return std::make_shared<Event_StepPackage>(*this); }
  /// Groups [step Idx, taken, 0, 0].
  std::string WRITE_USER_EVENT_DATA() const override;
};

class Event_SevenDayMission : public SEvent_Base {
public:
  /// The taken flags of one mileage mission: [normal, premium].
  using MileageFlags = std::array<bool, 2>;

  int32_t Group = 0;
  int32_t PremiumShopIdx = 0;
  /// What the server says was taken, by mileage mission Idx.
  std::map<int32_t, MileageFlags> MileageTaken;

  bool READ_RES_EVENT_DATA(const MsgPackNode& entry) override;
  bool READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) override;
  bool IsBuyPremium() const;
  std::shared_ptr<SEvent_Base> Clone() const override { return std::make_shared<Event_SevenDayMission>(*this); }
  /// Groups [mission Idx, normal taken, premium taken, 0].
  std::string WRITE_USER_EVENT_DATA() const override;
};

class Event_OnePlusOne : public SEvent_Base {
public:
  struct OnePlusOneData {
    int32_t Idx = 0;
    int32_t BuyCnt = 0;
    int32_t MaxCnt = 0;
  };
  std::vector<OnePlusOneData> Datas;

  bool READ_RES_EVENT_DATA(const MsgPackNode& entry) override;
  bool READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) override;
  OnePlusOneData* GetData(int32_t shopIdx);
  const OnePlusOneData* GetData(int32_t shopIdx) const;
  /// The offer of the shop row exists and has qualifying buys left.
  bool CanReceive(int32_t shopIdx) const;
  std::shared_ptr<SEvent_Base> Clone() const override { return std::make_shared<Event_OnePlusOne>(*this); }
  /// Groups [shop Idx, buys made, 0, 0].
  std::string WRITE_USER_EVENT_DATA() const override;
};
