#pragma once
// What the battle screens need of the running battle, as one small interface: the screens are
// driven through it (state, pause, speed, target mode, time scale, the heroes on the map, card
// offers and picks, adverts) and never reach into the battle's own classes. The battle manager
// hands an implementation to the screens it opens; tests hand their own.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "core/managers/ui_mng.h"
#include "engine/core/ref.h"

class StatMng_Player;
class BattleBaseMng;
class OUnit;
class OEnemy;
class TCardInfoData;
class TUnitInfoData;
class TEnemyInfoData;
namespace engine {
class Settings;
}

/// A hero as its battle-screen slot sees it.
class BattleSlotUnit {
public:
  virtual ~BattleSlotUnit() = default;
  /// The hero's table record (icon, active-skill card and screen); may be null.
  virtual const TUnitInfoData* TUnit() const = 0;
  /// Whether its active skill may be used now (its waiting time has run out).
  virtual bool IsReadyActiveSkill() const = 0;
  /// Starts its active skill (after the skill's screen has played).
  virtual void StartActiveSkill() = 0;
};

/// An enemy as the boss bar and the boss warning see it.
class BattleEnemyView {
public:
  virtual ~BattleEnemyView() = default;
  /// Its table record; may be null.
  virtual const TEnemyInfoData* TEnemy() const = 0;
  virtual float HP() const = 0;
  virtual float MaxHP() const = 0;
  virtual bool IsDie() const = 0;
  /// Whether it takes part in the battle.
  virtual bool IsPlay() const { return !IsDie(); }
  /// Unit index of its figure.
  virtual int GetUnitIdx() const { return 0; }
  /// Boss entrance: seconds since it began, its landing moment and the band's start.
  virtual float IntroTime() const { return 0.0f; }
  virtual float IntroLand() const { return 0.0f; }
  virtual float IntroBandTime() const { return 1.0f; }
  /// Installs the callback the enemy calls whenever its hit points change (empty: none).
  virtual void SetHPUICB(std::function<void(BattleEnemyView*)> cb) { (void)cb; }
};

/// The running battle, as its screens see it.
class BattleScreenHost {
public:
  /// Battle states.
  enum class EState : int32_t { Loading = 0, Start = 1, Play = 2, Result = 3 };
  /// Target search modes.
  enum class ESearchTargetMode : int32_t { None = 0, Grade = 1 };

  virtual ~BattleScreenHost() = default;

  // --- state and controls -------------------------------------------------------------------
  virtual bool IsState(EState state) const = 0;
  /// With true the battle queues its pause screen (when it plays and nothing blocks it).
  virtual void OnPause(bool pause) = 0;
  /// Current speed grade, 1..4.
  virtual int GetPlaySpeedGrade() const = 0;
  /// Next available speed grade (wrapping to 1), applied and stored.
  virtual void ChangePlaySpeed() = 0;
  virtual ESearchTargetMode SearchMode() const = 0;
  /// Toggles the search mode between None and Grade.
  virtual void SetTargetMode() = 0;
  /// The engine's time scale; setting it also slows the map.
  virtual float GetTimeScale() const = 0;
  virtual void SetTimeScale(float scale) = 0;
  /// Queues a popup behind the battle's other reserved popups.
  virtual void AddReservationPopup(PopupName popup, PopupArgs args, PopupEndCB cb) = 0;

  // --- map and players ------------------------------------------------------------------------
  /// Unit indices of the player's heroes on the map, in map order.
  virtual std::vector<int> GetAllUnitIdx(int player) const = 0;
  /// (rank, pips) of the player's unit (0 = the bunker) in this battle.
  virtual std::pair<int, int> GetUnitRank(int player, int unit) const = 0;
  /// The player's bunker health over its maximum.
  virtual float GetBunkerHPRatio(int player) const = 0;
  /// Seconds the battle has run.
  virtual float Runtime() const = 0;
  /// Current round (a stage's level − 1).
  virtual int GetCurrentRound() const = 0;

  // --- cards ------------------------------------------------------------------------------------
  virtual StatMng_Player* GetPlayerStat(int player) = 0;
  /// Applies a card to the player (and counts it).
  virtual void SelectCard(int player, int cardIdx, bool rankCard) = 0;
  /// Cards that may be offered for an enemy grade, at most `count`.
  virtual std::vector<const TCardInfoData*> GetCanSelectCard(int grade, int count) = 0;
  /// A draw in [0, 1) from the battle's one generator.
  virtual float RandomValue() = 0;

  // --- leaving ------------------------------------------------------------------------------------
  /// Stops the battle and returns to the lobby.
  virtual void GoLobby() = 0;

  // --- outside services (adverts, shop, stored settings); defaults: none available --------------
  /// Buys a shop entry (an advert entry plays the advert first); `done` gets the result, 0 = bought.
  /// An entry that cannot be bought any more gives no answer.
  virtual void BuyShopItem(int shopIdx, std::function<void(int result)> done) {
    (void)shopIdx;
    done(-1);  // no store: refused, so the screens stay usable
  }
  /// (limit, bought so far) of a shop entry; limit 0 = none.
  virtual std::pair<int, int> GetShopBuyInfo(int shopIdx) const { (void)shopIdx; return {0, 0}; }
  /// Counts one purchase of a shop entry.
  virtual void CountShopBuy(int shopIdx) { (void)shopIdx; }
  /// Counts an event of the player's missions (`count` times, with its first value).
  virtual void CountMission(EMissionType type, int64_t value1, int64_t count) {
    (void)type;
    (void)value1;
    (void)count;
  }
  /// Plays a rewarded advert: 1 paid out, 2 not needed (advert removal), 3 one already showing,
  /// 4 closed early, 0xFFFF / 0xFFFD / 0xFFFC none available.
  virtual void ShowRewardAD(std::function<void(int result)> done) { done(0xFFFF); }
  /// Sends the stage end again as the advert repeat; `done` gets the granted rewards (never
  /// called on a server error, which the server link handles).
  virtual void SendStageEndAgain(const std::vector<RewardInfo>& sendRewards, std::function<void(std::vector<RewardInfo>)> done) {
    (void)sendRewards;
    (void)done;
  }
  /// Whether the player holds the advert-removal right.
  virtual bool IsRemoveADs() const { return false; }
  /// Whether the player's normal stages have a cleared stage (membership offers show).
  virtual bool HasClearedNormalStage() const { return false; }
  /// The stored settings (damage view, effect quality): the game's own by default; may be null.
  virtual engine::Settings* Settings() const;

  // --- the battle's own objects, as the screens see them (none when unknown) --------------------
  /// A hero of the field for its slot.
  virtual BattleSlotUnit* SlotUnit(OUnit* unit) { (void)unit; return nullptr; }
  /// An enemy of the field for the boss bar.
  virtual BattleEnemyView* EnemyView(OEnemy* enemy) { (void)enemy; return nullptr; }
};

/// The battle manager seen through the screens' interface.
class BattleBaseMngHost : public BattleScreenHost {
public:
  explicit BattleBaseMngHost(BattleBaseMng* mng);
  ~BattleBaseMngHost() override;

  bool IsState(EState state) const override;
  void OnPause(bool pause) override;
  int GetPlaySpeedGrade() const override;
  void ChangePlaySpeed() override;
  ESearchTargetMode SearchMode() const override;
  void SetTargetMode() override;
  float GetTimeScale() const override;
  void SetTimeScale(float scale) override;
  void AddReservationPopup(PopupName popup, PopupArgs args, PopupEndCB cb) override;
  std::vector<int> GetAllUnitIdx(int player) const override;
  std::pair<int, int> GetUnitRank(int player, int unit) const override;
  float GetBunkerHPRatio(int player) const override;
  float Runtime() const override;
  int GetCurrentRound() const override;
  StatMng_Player* GetPlayerStat(int player) override;
  void SelectCard(int player, int cardIdx, bool rankCard) override;
  std::vector<const TCardInfoData*> GetCanSelectCard(int grade, int count) override;
  float RandomValue() override;
  void GoLobby() override;
  BattleSlotUnit* SlotUnit(OUnit* unit) override;
  /// Through the game's advert manager.
  void ShowRewardAD(std::function<void(int result)> done) override;
  /// From the player's state.
  bool IsRemoveADs() const override;
  /// On the player's missions.
  void CountMission(EMissionType type, int64_t value1, int64_t count) override;
  /// Bosses only: the bar follows nothing else.
  BattleEnemyView* EnemyView(OEnemy* enemy) override;

private:
  class HeroSlot;
  BattleBaseMng* Mng() const;
  engine::Ref<BattleBaseMng> m_Mng;
  std::vector<std::unique_ptr<HeroSlot>> m_Slots;
  std::vector<std::unique_ptr<BattleEnemyView>> m_Enemies;
};

/// The host handed to a screen as an argument: a shared host or a plain pointer (not owned).
std::shared_ptr<BattleScreenHost> BattleScreenHostFrom(const std::any& arg);

/// Sound numbers the battle screens play.
namespace BattleSnd {
inline constexpr int ui_boss_warning = 1001;
inline constexpr int ui_victory = 1005;
inline constexpr int ui_defeat = 1006;
inline constexpr int ui_button = 1012;
inline constexpr int ui_extra_onemore = 1020;
inline constexpr int ui_extra_allget = 1021;
}  // namespace BattleSnd

namespace engine {
class Object;
}
/// Copies a template of the game under `parent`; nothing (logged) when it is missing.
engine::Object* LoadBattleTemplate(std::string_view path, engine::Object* parent);
