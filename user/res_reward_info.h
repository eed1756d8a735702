#pragma once
// What a list of reward entries will give the player, worked out on the client before the server
// is asked to grant it: shop entries, packages, gacha and random draws, single equipment pieces
// and items that turn into other items are resolved against a private copy of the player's
// level, wallet and items, so the live UserInfo never changes. Draws take the generator they are
// handed, so a seed replays the same outcome.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "user/records/u_item.h"

class ToolData;
class TItemInfoData;
class UserInfo;

namespace engine {
class Random;
class Settings;
}  // namespace engine

/// Kinds of reward records.
enum class ERES_REWARD_TYPE : int32_t { None = 0, Gold = 1, FreeCash = 2, Cash = 3, Energy = 4, Exp = 5, Item = 6 };

/// A table row that a reward needs is missing (or the rows loop into each other): the tables
/// are broken, and the whole resolution is abandoned.
class RewardDataError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// One outcome of a grant.
class RES_REWARD {
public:
  explicit RES_REWARD(ERES_REWARD_TYPE type) : Type(type) {}
  virtual ~RES_REWARD() = default;
  /// Kind of the record.
  ERES_REWARD_TYPE Type = ERES_REWARD_TYPE::None;
  /// The record as a new reward entry; the base gives none.
  virtual std::unique_ptr<RewardInfo> GetRewardInfo() const { return nullptr; }
};

/// Gold granted.
class RES_REWARD_GOLD : public RES_REWARD {
public:
  explicit RES_REWARD_GOLD(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Gold), Cnt(cnt) {}
  int64_t Cnt = 0;
  std::unique_ptr<RewardInfo> GetRewardInfo() const override;
};

/// Blue stones granted.
class RES_REWARD_FreeCash : public RES_REWARD {
public:
  explicit RES_REWARD_FreeCash(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::FreeCash), Cnt(cnt) {}
  int64_t Cnt = 0;
  std::unique_ptr<RewardInfo> GetRewardInfo() const override;
};

/// Red stones granted.
class RES_REWARD_CASH : public RES_REWARD {
public:
  explicit RES_REWARD_CASH(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Cash), Cnt(cnt) {}
  int64_t Cnt = 0;
  std::unique_ptr<RewardInfo> GetRewardInfo() const override;
};

/// Experience granted.
class RES_REWARD_EXP : public RES_REWARD {
public:
  explicit RES_REWARD_EXP(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Exp), Cnt(cnt) {}
  int64_t Cnt = 0;
  std::unique_ptr<RewardInfo> GetRewardInfo() const override;
};

/// Energy granted (no grant of this kind is made here; kept for the record set).
class RES_REWARD_ENERGY : public RES_REWARD {
public:
  explicit RES_REWARD_ENERGY(int32_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Energy), Cnt(cnt) {}
  int32_t Cnt = 0;
  std::unique_ptr<RewardInfo> GetRewardInfo() const override;
};

/// An item granted: a stack (serial 0 or less) or one single piece.
class RES_REWARD_ITEM : public RES_REWARD {
public:
  RES_REWARD_ITEM(int64_t seq, int32_t idx, int32_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Item), SEQ(seq), Idx(idx), Cnt(cnt) {}
  int64_t SEQ = 0;
  int32_t Idx = 0;
  int32_t Cnt = 0;
  /// What this grant turned into, when the item converts on receipt.
  std::unique_ptr<RES_REWARD_ITEM> Change;
  /// Index, count and serial, with the change one level deep.
  std::unique_ptr<RewardInfo> GetRewardInfo() const override;
};

/// Gold held after the grant.
class RES_REWARD_RESULT_GOLD : public RES_REWARD {
public:
  explicit RES_REWARD_RESULT_GOLD(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Gold), Cnt(cnt) {}
  int64_t Cnt = 0;
};

/// Blue stones held after the grant.
class RES_REWARD_RESULT_FreeCash : public RES_REWARD {
public:
  explicit RES_REWARD_RESULT_FreeCash(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::FreeCash), Cnt(cnt) {}
  int64_t Cnt = 0;
};

/// Red stones held after the grant.
class RES_REWARD_RESULT_CASH : public RES_REWARD {
public:
  explicit RES_REWARD_RESULT_CASH(int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Cash), Cnt(cnt) {}
  int64_t Cnt = 0;
};

/// Level and experience within the level after the grant.
class RES_REWARD_RESULT_EXP : public RES_REWARD {
public:
  RES_REWARD_RESULT_EXP(int32_t lv, int32_t exp) : RES_REWARD(ERES_REWARD_TYPE::Exp), LV(lv), Exp(exp) {}
  int32_t LV = 0;
  int32_t Exp = 0;
};

/// Energy after the grant (no operation here makes one).
class RES_REWARD_RESULT_ENERGY : public RES_REWARD {
public:
  RES_REWARD_RESULT_ENERGY(int32_t cnt, int64_t stime) : RES_REWARD(ERES_REWARD_TYPE::Energy), Cnt(cnt), STime(stime) {}
  int32_t Cnt = 0;
  int64_t STime = 0;
};

/// An item's count held after the grant.
class RES_REWARD_RESULT_ITEM : public RES_REWARD {
public:
  RES_REWARD_RESULT_ITEM(int64_t uid, int32_t idx, int64_t cnt) : RES_REWARD(ERES_REWARD_TYPE::Item), UID(uid), Idx(idx), Cnt(cnt) {}
  int64_t UID = 0;
  int32_t Idx = 0;
  /// 64-bit like the item counts it copies: a timed item holds its end time in milliseconds.
  int64_t Cnt = 0;
};

using RES_REWARD_LIST = std::vector<std::unique_ptr<RES_REWARD>>;

/// What one input entry gave.
class RES_REWARD_GROUP {
public:
  RES_REWARD_LIST Rewards;
};

/// The outcome of a list of reward entries: one group per entry that gave something, and the
/// player's totals after the grant.
class RES_REWARD_INFO {
public:
  /// How GetRewardInfos shapes its entries (both shapes give the same entries today).
  enum class RewardMode : int32_t { Normal = 0, OnnyItem = 1 };

  /// A private copy of the player's level, wallet and items; every grant changes only the copy.
  /// The live player, the generator and the settings must outlive it.
  class User_CloneInfo {
  public:
    /// Copies `user`; draws use `random`, new single pieces take serials from `settings`.
    User_CloneInfo(const UserInfo& user, engine::Random& random, engine::Settings& settings);

    /// Level when the copy was made: it chooses the gacha rows and never changes.
    int32_t CheckLV = 0;
    int32_t LV = 0;
    int64_t Exp = 0;
    int64_t Gold = 0;
    int64_t FreeCash = 0;
    int64_t Cash = 0;
    std::vector<std::unique_ptr<UItem>> Items;

    /// Adds experience and gains every level it pays for. A level is gained when the
    /// experience reaches the level's requirement, as on the live player; the top level (a
    /// requirement of 0) is never left.
    void AddExp(int add);

    /// The first stack (serial 0 or less) of an index, or null.
    UItem* FindStack(int32_t idx) const;
    /// The single piece with that serial, or null.
    UItem* FindSingle(int64_t seq) const;

    const UserInfo& Source() const { return *m_User; }
    const ToolData& Tables() const { return *m_Tables; }
    engine::Random& Rand() const { return *m_Random; }
    engine::Settings& Store() const { return *m_Settings; }

    /// Guards against rows that refer to themselves: past a fixed depth the tables are broken.
    class Nest {
    public:
      explicit Nest(const User_CloneInfo& user);
      ~Nest();
      Nest(const Nest&) = delete;
      Nest& operator=(const Nest&) = delete;

    private:
      const User_CloneInfo& m_UserRef;
    };

  private:
    const UserInfo* m_User = nullptr;
    const ToolData* m_Tables = nullptr;
    engine::Random* m_Random = nullptr;
    engine::Settings* m_Settings = nullptr;
    mutable int m_Depth = 0;
  };

  /// Groups in input order.
  std::vector<RES_REWARD_GROUP> Group;
  /// The player's totals after the grant.
  RES_REWARD_LIST Result;

  /// Resolves `infos` against a copy of `user`. Null (and a log line) when the tables lack a
  /// row the rewards need; `user` is never changed.
  static std::unique_ptr<RES_REWARD_INFO> Create_RewardInfo(EContentType content, const UserInfo& user,
                                                           const std::vector<RewardInfo>& infos,
                                                           engine::Random& random, engine::Settings& settings);

  // The operations below throw RewardDataError when a row they need is missing.

  /// The records of one entry.
  static RES_REWARD_GROUP Create_Reward_Group(EContentType content, User_CloneInfo& user, const RewardInfo& info);
  /// The records of one reward by type.
  static RES_REWARD_LIST Create_Reward(EContentType content, User_CloneInfo& user, ERewardType type, int idx, int cnt);
  /// One draw from gacha group `idx`, the prize with its own count.
  static RES_REWARD_LIST Create_Reward_Gacha(EContentType content, User_CloneInfo& user, int idx);
  /// One draw from gacha group `idx`, the prize with count `cnt`.
  static RES_REWARD_LIST Create_Reward_Random(EContentType content, User_CloneInfo& user, int idx, int cnt);
  /// An item by the type of its row.
  static RES_REWARD_LIST Create_Reward_Item(EContentType content, User_CloneInfo& user, int idx, int cnt);
  /// An item added to its stack, or converted into its change item.
  static RES_REWARD_LIST Create_Reward_Item_Stack(EContentType content, User_CloneInfo& user, const TItemInfoData& titem,
                                                  int idx, int cnt);
  static std::unique_ptr<RES_REWARD> Create_Reward_Gold(EContentType content, User_CloneInfo& user, int cnt);
  static std::unique_ptr<RES_REWARD> Create_Reward_BlueStone(EContentType content, User_CloneInfo& user, int cnt);
  static std::unique_ptr<RES_REWARD> Create_Reward_RedStone(EContentType content, User_CloneInfo& user, int cnt);
  static std::unique_ptr<RES_REWARD> Create_Reward_Exp(EContentType content, User_CloneInfo& user, int cnt);

  /// Adds the totals the record touches to Result, once per wallet kind and once per item.
  void CheckReward(const User_CloneInfo& user, const RES_REWARD& rew);
  /// Every record as reward entries, by reward type; with `IsDataSum` like entries (same index
  /// and serial, no change) are summed.
  std::map<ERewardType, std::vector<RewardInfo>> GetRewardInfos(RewardMode datamode, bool IsDataSum) const;
};
