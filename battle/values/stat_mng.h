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
  /// The chip effect records by their families' names: field X of ChipOps.Effects (m_X for four
  /// of them) is a record of type X_DATA.
  using ALL_ATK_PER_UP_BUNKER_HP30_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_BUNKER_HP30);
  using ALL_ATK_PER_UP_CARDCNT_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_CARDCNT);
  using ALL_ATK_PER_UP_NEAR_BUNKER_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_NEAR_BUNKER);
  using ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT);
  using ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY);
  using ALL_ATK_PER_UP_RANDOM_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_RANDOM);
  using ALL_ATK_PER_UP_START_2MIN_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_START_2MIN);
  using ALL_ATK_PER_UP_UNIT_CNT_DATA = decltype(ChipEffects::ALL_ATK_PER_UP_UNIT_CNT);
  using BUNKER_ATK_MAIN_STOP_DATA = decltype(ChipEffects::BUNKER_ATK_MAIN_STOP);
  using BUNKER_SHIELD_WAVE_HP_PER_DATA = decltype(ChipEffects::BUNKER_SHIELD_WAVE_HP_PER);
  using BUNKER_STEAM_CNT_ENEMY_DIE_DATA = decltype(ChipEffects::BUNKER_STEAM_CNT_ENEMY_DIE);
  using COOLTIME_DOWN_BUNKER_SHIELD_WAVE_ENEMY_DIE_DATA =
      decltype(ChipEffects::m_COOLTIME_DOWN_BUNKER_SHIELD_WAVE_ENEMY_DIE);
  using COOLTIME_INIT_UNIT_ATK_PROB_DATA = decltype(ChipEffects::COOLTIME_INIT_UNIT_ATK_PROB);
  using CRIDMG_PER_UP_PROB_DATA = decltype(ChipEffects::CRIDMG_PER_UP_PROB);
  using CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY_DATA = decltype(ChipEffects::CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY);
  using DEF_PER_UP_BUNKER_HP20_DATA = decltype(ChipEffects::DEF_PER_UP_BUNKER_HP20);
  using DMGLAST_PER_UP_DBUFF_ENEMY_DATA = decltype(ChipEffects::DMGLAST_PER_UP_DBUFF_ENEMY);
  using DMGLAST_PER_UP_ENEMY_HP70_DATA = decltype(ChipEffects::DMGLAST_PER_UP_ENEMY_HP70);
  using DMGLAST_PER_UP_SPECIAL_ENEMY_DATA = decltype(ChipEffects::DMGLAST_PER_UP_SPECIAL_ENEMY);
  using ELEMENT_DEF_PROB_IGNORE_DATA = decltype(ChipEffects::ELEMENT_DEF_PROB_IGNORE);
  using IMMUNITY_CNT_REFLECTION_DMG50_DATA = decltype(ChipEffects::IMMUNITY_CNT_REFLECTION_DMG50);
  using IMMUNITY_TIME_HP25_DATA = decltype(ChipEffects::IMMUNITY_TIME_HP25);
  using ONE_MOER_DMG_ATK_ENEMY_DATA = decltype(ChipEffects::ONE_MOER_DMG_ATK_ENEMY);
  using ONE_MOER_DMG_CRI_ATK_ENEMY_DATA = decltype(ChipEffects::ONE_MOER_DMG_CRI_ATK_ENEMY);
  using RECOVERY_HP_ENEMY_DIE_DATA = decltype(ChipEffects::RECOVERY_HP_ENEMY_DIE);
  using RECOVERY_HP_SELECT_CARD_DATA = decltype(ChipEffects::RECOVERY_HP_SELECT_CARD);
  using RECOVERY_HP_SPECIAL_ENEMY_DIE_DATA = decltype(ChipEffects::RECOVERY_HP_SPECIAL_ENEMY_DIE);
  using UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET_DATA = decltype(ChipEffects::UNIT_CAOCAO_ALL_ATK_PER_UP_STOP_TARGET);
  using UNIT_CAOCAO_USE_MAIN_REFLEX_SLOW_TARGET_DATA = decltype(ChipEffects::UNIT_CAOCAO_USE_MAIN_REFLEX_SLOW_TARGET);
  using UNIT_CAOCAO_USE_SUB_PROB_ADD_CNT_DATA = decltype(ChipEffects::UNIT_CAOCAO_USE_SUB_PROB_ADD_CNT);
  using UNIT_DIANWEI_BUFF_CHANGE_FIRE_MAXHP_DATA = decltype(ChipEffects::UNIT_DIANWEI_BUFF_CHANGE_FIRE_MAXHP);
  using UNIT_DIANWEI_USE_BUFF_FIRE_DATA = decltype(ChipEffects::UNIT_DIANWEI_USE_BUFF_FIRE);
  using UNIT_DIANWEI_USE_MAIN_PROB_TARGET_POS_DATA = decltype(ChipEffects::UNIT_DIANWEI_USE_MAIN_PROB_TARGET_POS);
  using UNIT_DIANWEI_USE_SUB_ENEMY_DIE_DATA = decltype(ChipEffects::UNIT_DIANWEI_USE_SUB_ENEMY_DIE);
  using UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC_DATA = decltype(ChipEffects::UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC);
  using UNIT_DIAOCHAN_USE_DEFDOWN_DEFDOWN_TARGET_AREA_DATA =
      decltype(ChipEffects::m_UNIT_DIAOCHAN_USE_DEFDOWN_DEFDOWN_TARGET_AREA);
  using UNIT_DIAOCHAN_USE_ZHAOYUN_SUB_STOP_TARGET_DATA =
      decltype(ChipEffects::m_UNIT_DIAOCHAN_USE_ZHAOYUN_SUB_STOP_TARGET);
  using UNIT_GUANYU_USE_SUB_PROB_ADD_CNT_DATA = decltype(ChipEffects::UNIT_GUANYU_USE_SUB_PROB_ADD_CNT);
  using UNIT_LIUBEI_MAIN_PROB_UPGRADE_1_DATA = decltype(ChipEffects::UNIT_LIUBEI_MAIN_PROB_UPGRADE_1);
  using UNIT_LIUBEI_USE_BUFF_RECOVERYDOWN_DATA = decltype(ChipEffects::UNIT_LIUBEI_USE_BUFF_RECOVERYDOWN);
  using UNIT_LIUBEI_USE_PULSEWAVE_PROB_DATA = decltype(ChipEffects::UNIT_LIUBEI_USE_PULSEWAVE_PROB);
  using UNIT_LUBU_MAIN_ATK_PER_UP_ROT_STATE_DATA = decltype(ChipEffects::UNIT_LUBU_MAIN_ATK_PER_UP_ROT_STATE);
  using UNIT_LUBU_USE_AREA_ATK_MAIN_HIT_CNT_DATA = decltype(ChipEffects::UNIT_LUBU_USE_AREA_ATK_MAIN_HIT_CNT);
  using UNIT_LUBU_USE_ATK_MAIN_CASTING_RATIO_SPLIT_DATA =
      decltype(ChipEffects::m_UNIT_LUBU_USE_ATK_MAIN_CASTING_RATIO_SPLIT);
  using UNIT_SUNSHANGXIANG_USE_BUFF_STOP_DATA = decltype(ChipEffects::UNIT_SUNSHANGXIANG_USE_BUFF_STOP);
  using UNIT_SUNSHANGXIANG_USE_MAIN_ADD_PROB_DATA = decltype(ChipEffects::UNIT_SUNSHANGXIANG_USE_MAIN_ADD_PROB);
  using UNIT_XIAHOUDUN_ONE_MORE_PROB_DATA = decltype(ChipEffects::UNIT_XIAHOUDUN_ONE_MORE_PROB);
  using UNIT_ZHANGFEI_BUFF_FIRE_MAXHP_DATA = decltype(ChipEffects::UNIT_ZHANGFEI_BUFF_FIRE_MAXHP);
  using UNIT_ZHANGFEI_USE_SUB_PIRECING_MAIN_CNT_DATA = decltype(ChipEffects::UNIT_ZHANGFEI_USE_SUB_PIRECING_MAIN_CNT);
  using UNIT_ZHAOYUN_USE_BUFF_SLOW_DATA = decltype(ChipEffects::UNIT_ZHAOYUN_USE_BUFF_SLOW);
  using UNIT_ZHAOYUN_USE_SUB_4SEC_DATA = decltype(ChipEffects::UNIT_ZHAOYUN_USE_SUB_4SEC);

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
