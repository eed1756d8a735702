#pragma once
// Stat managers: every number a hero, the bunker or an enemy uses is read on demand under a
// stat key; options from every source of the battle are summed in, nothing is cached, so an
// option that arrives mid-battle (a level-up card) counts at the next read.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/card_tables.h"
#include "tables/option_info.h"
#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"
#include "battle/values/chip_effects.h"
#include "engine/core/random.h"

class ToolData;
class TStageInfoData;

/// Base of the player and enemy stat managers.
class StatMng {
public:
  static constexpr std::string_view DebugTitle = "STAT !!!";
  static constexpr std::string_view DebugTitle_Calc = "STAT 계산!!!";
  static constexpr std::string_view DebugEnemyTitle = "Enemy STAT !!!";

  virtual ~StatMng() = default;
  /// Called once after construction; the base does nothing.
  virtual void Init() {}
  /// Stores an option (unit, attack, key, value); the base does nothing.
  virtual void SetOption(int idx, int atk, EOptionType op, float val) {
    (void)idx, (void)atk, (void)op, (void)val;
  }
  /// The composed stat; the base reads 0.
  virtual float GetStat(int idx, int atk, EOptionType op) const {
    (void)idx, (void)atk, (void)op;
    return 0.0f;
  }
  /// The unit's element; the base gives None.
  virtual EElement GetElement(int idx) const {
    (void)idx;
    return EElement::None;
  }
  /// Whether a sub attack is switched on; the base says no.
  virtual bool IsUseSubAtk(int idx, int subatk) const {
    (void)idx, (void)subatk;
    return false;
  }

  /// GetStat at attack 0.
  float GetStat(int idx, EOptionType op) const { return GetStat(idx, 0, op); }
  /// SetOption at attack 0.
  void SetOption(int idx, EOptionType op, float val) { SetOption(idx, 0, op, val); }
  /// SetOption at attack 0 with the option's key and value (its own unit and attack unused).
  void SetOption(int idx, const OptionInfo& option) { SetOption(idx, 0, option.Type, option.Value); }

  /// Switches the calculation log.
  void SetShowCalcLog(bool show) { m_ShowCalcLog = show; }
  bool GetShowCalcLog() const { return m_ShowCalcLog; }
  /// "{title} {text}" to the debug log.
  static void DebugLog(std::string_view text);
  static void DebugWarning(std::string_view text);
  static void DebugError(std::string_view text);
  static void DebugEnemyLog(std::string_view text);
  void DebugCalc(std::string_view text) const;

private:
  bool m_ShowCalcLog = true;
};

/// What the player's stat manager asks of the running battle (the battle map fills it).
class PlayerBattleView {
public:
  virtual ~PlayerBattleView() = default;
  /// The battle's stage record, or null.
  virtual const TStageInfoData* GetStage() const = 0;
  /// The player's bunker HP over max HP; nullopt without a bunker or with max HP 0 or less.
  virtual std::optional<float> GetBunkerHpRatio() const = 0;
  /// Unit numbers of every hero of the player on the map.
  virtual std::vector<int> GetAllUnits() const = 0;
};

/// Key → summed value of one layer.
using StatLayer = std::unordered_map<int, float>;

/// The stat manager of one player (a bunker and its heroes) for one battle.
class StatMng_Player : public StatMng {
public:
  /// For player position pos; td and view must outlive the manager (view may be null).
  StatMng_Player(int pos, const ToolData* td, const PlayerBattleView* view = nullptr);

  void SetOption(int unit, int atk, EOptionType op, float val) override;
  using StatMng::SetOption;
  float GetStat(int unit, int atk, EOptionType op) const override;
  using StatMng::GetStat;
  EElement GetElement(int unit) const override;
  bool IsUseSubAtk(int unit, int subatk) const override;

  /// All[op], 0 when absent.
  float GetAllStat(EOptionType op) const;
  /// Stat[unit][atk][op], 0 when any level is absent.
  float GetUnitStat(int unit, int atk, EOptionType op) const;
  /// Attack power: (Calc_Stat of the base pair + Calc_Stat of the chip pair) × buff factor,
  /// stepped up by the lost-bunker-HP bonus.
  float GetPower(int unit, int atk) const;
  /// Switches a sub attack on (repeats allowed); nothing for unit < 0.
  void UseSubAtk(int unit, int atk);
  /// Attack numbers the unit has in insertion order.
  std::vector<int> GetAtkKeys(int unit) const;
  /// The buff record of a kind for exactly (unit, atk), or null.
  const TBuffInfoData* GetBuff(int unit, int atk, EBuffType kind) const;
  /// "전체", "벙커" or the hero's name (diagnostics).
  std::string UnitName(int unit) const;
  int GetPos() const { return Pos; }
  void SetView(const PlayerBattleView* view) { m_View = view; }

  // --- Level-up cards -------------------------------------------------------------------------
  void SetCardCnt(const TCardInfoData& card) { SetCardCnt(card.Idx); }
  void SetCardCnt(int idx) { ++Cards[idx]; }
  int GetCardCnt(const TCardInfoData& card) const { return GetCardCnt(card.Idx); }
  int GetCardCnt(int idx) const;
  const std::map<int, int>& GetCardList() const { return Cards; }
  void AddSelectCardCnt() { ++SelectCardCnt; }
  int GetSelectCardCnt() const { return SelectCardCnt; }
  /// Adds cnt re-rolls (the level-up screen passes -1 per re-roll).
  void SetCardResetCnt(int cnt) { CardResetCnt += cnt; }
  int GetCardResetCnt() const { return CardResetCnt; }
  void AddBossCardAdCnt() { ++BossCardAdCnt; }
  bool IsRemainBossCardAd() const;
  void SetStartSelectCard(int unit, int cnt) { StartCardSelect[unit] += cnt; }
  int GetStartSelectCard(int unit) const;
  void SetRankUPCardProbTimes(float times) { RankUPCardProb += times; }
  float GetRankUPCardProb() const { return RankUPCardProb; }
  /// The card's weight with no cards in the offer yet; 0 for an unknown card.
  int GetCardProb(int idx) const;
  /// The card's weight in an offer that already holds addcards (may be null).
  int GetCardProb(const TCardInfoData& card, const std::vector<const TCardInfoData*>* addcards) const;
  /// The level-up offer: CardDraw over this player's card weights.
  std::vector<const TCardInfoData*> Get_TCardInfos(int cnt, const std::function<bool(const TCardInfoData&)>& usedcheck,
                                                   const std::function<bool(const TCardInfoData&,
                                                                            const std::vector<const TCardInfoData*>&)>&
                                                       listcheck,
                                                   engine::Random& random) const;

  // --- Chips ----------------------------------------------------------------------------------
  /// Counts a chip option and switches its special effect on (stats go through SetOption).
  void SetItemOP(const TItemOptionInfoData& op) {
    if (m_TD != nullptr) ChipOps.SetItemOP(*m_TD, op);
  }
  void SetItemOP(int idx) {
    if (m_TD != nullptr) ChipOps.SetItemOP(*m_TD, idx);
  }
  int GetUseItemOPCnt(int idx) const { return ChipOps.GetUseItemOPCnt(idx); }
  /// Chip counts and effect records of this player.
  ChipOptions ChipOps;

private:
  struct AtkLayer {
    int atk = 0;
    StatLayer keys;
  };
  using UnitLayers = std::vector<AtkLayer>;

  const UnitLayers* FindUnit(int unit) const;
  static const StatLayer* FindAtk(const UnitLayers& layers, int atk);
  StatLayer& TouchAtk(int unit, int atk);
  static float Read(const StatLayer* layer, int key);
  float Sum3(int unit, int atk, int key) const;
  void AddBuff(int unit, int atk, int idx);

  std::map<int, int> Cards;
  int SelectCardCnt = 0;
  int CardResetCnt = 0;
  std::map<int, int> StartCardSelect;
  float RankUPCardProb = 0.0f;
  int BossCardAdCnt = 0;
  StatLayer All;
  std::unordered_map<int, UnitLayers> Stat;
  std::unordered_map<int, EElement> Element;
  std::unordered_map<int, std::vector<int>> SubAtk;
  std::unordered_map<int, std::unordered_map<int, std::map<EBuffType, const TBuffInfoData*>>> Buff;
  int Pos = 0;
  const ToolData* m_TD = nullptr;
  const PlayerBattleView* m_View = nullptr;
};
