/*
 * Runs a stage battle as a chain of phase routines: loading builds the field, start counts down
 * while the first wave already spawns, play advances the map until the battle is won or lost, and
 * result fills m_Result and sends it. Wave creation runs beside the phases as its own battle
 * routine. Kills come back through AddExp, which queues level-up popups, and the play loop empties
 * that queue with the time scale at zero before it goes on. Card offers and conditions look at
 * player 0 only, read from the shared BattleInfo. The screen, the popups and the server link are
 * optional, so each wait on them has a path that answers at once.
 */
#include "core/battle/stage_mng.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "tables/active_condition.h"
#include "tables/card_tables.h"
#include "tables/dungeon_tables.h"
#include "tables/enemy_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "battle/bunker/o_bunker.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "battle/values/battle_info.h"
#include "battle/values/card_values.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "core/battle/battle_field.h"
#include "core/battle/stage_main_ui.h"
#include "core/battle/stage_result.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "ui/popup_base.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"
#include "user/util/utile_class_math.h"

namespace {

// The first-battle tutorial stands at `step` (0: at any step).
bool IsStartTuto(int step) {
  TutoCheck* tuto = ManagerLocator::TUTO();
  return tuto != nullptr && tuto->IsTuto(TutoKind::Start, step);
}

bool IsTutoPlay() {
  const TutoCheck* tuto = ManagerLocator::TUTO();
  return tuto != nullptr && tuto->IsTutoPlay();
}

// Null without a battle info or without players; the callers here check the result before using
// it.
BattleInfo::PlayerInfo* FirstPlayer() {
  BattleInfo* info = ManagerLocator::BATTLEINFO();
  if (info == nullptr || info->Player.empty()) return nullptr;
  return &info->Player[0];
}

/// What card activation conditions ask of the running battle, answered for player 0.
class BattleConditionFacts : public ConditionFacts {
public:
  explicit BattleConditionFacts(StageMng& battle) : m_Battle(battle) {}
  bool InBattle() const override { return true; }
  int UserLV() const override {
    const BattleInfo::PlayerInfo* p = FirstPlayer();
    return p != nullptr ? p->LV : 0;
  }
  int UnitLV(int unit) const override {
    BattleInfo::PlayerInfo* p = FirstPlayer();
    return p != nullptr ? p->GetUnitLV(unit) : 0;
  }
  // Whatever content is asked about, the running battle gives no cleared stage number.
  std::optional<int> ClearStageNo(EContentType) const override { return std::nullopt; }
  bool HasSkin(int skin) const override {
    const BattleInfo::PlayerInfo* p = FirstPlayer();
    return p != nullptr && std::any_of(p->Skins.begin(), p->Skins.end(), [skin](const auto& s) { return s.first == skin; });
  }
  int64_t ItemCnt(int item) const override {
    const UserInfo* user = ManagerLocator::USER();
    return user != nullptr ? user->GetItemCnt(item) : 0;
  }
  std::optional<std::pair<int, bool>> DungeonProgress() const override {
    const UserInfo* user = ManagerLocator::USER();
    if (user == nullptr) return std::nullopt;
    const auto it = user->Stages.find(EContentType::Stage_Dungeon_Horde);
    // A missing entry and an entry of another type both end as a null pointer, and so as nullopt,
    // which differs from a known progress of tier 0.
    const auto* dungeon = it != user->Stages.end() ? dynamic_cast<const UStage_Dungeon*>(it->second.get()) : nullptr;
    if (dungeon == nullptr) return std::nullopt;
    return std::make_pair(dungeon->MaxRewardTier, dungeon->IsCommander);
  }
  int UnitRank(int unit) const override { return m_Battle.GetUnitRank(0, unit).first; }
  int CardCnt(int card) const override { return m_Battle.GetPlayerStat(0)->GetCardCnt(card); }

private:
  StageMng& m_Battle;
};

}  // namespace

StageMng::StageMng() = default;
StageMng::~StageMng() = default;

// ---------------------------------------------------------------------------------------------------
// Creation and phases
// ---------------------------------------------------------------------------------------------------

void StageMng::OnCreate() {
  BattleBaseMng::OnCreate();
  // A screen set beforehand is kept. If the popup manager's screen does not implement
  // IStageMainUI, the cast gives null and the battle runs without gauges and slots.
  if (MainUI == nullptr) {
    if (UIMng* ui = POPUP()) MainUI = dynamic_cast<IStageMainUI*>(ui->Set_MainUI(PopupName::MAIN_Stage));
  }
  if (SoundMng* snd = SND()) snd->PlayBGSound(SoundMng::bgm_battle);
  // The first-battle tutorial talks first and enters the loading itself.
  if (IsStartTuto(1)) {
    TUTO()->Next();
    return;
  }
  StateChange(EState::Loading);
}

void StageMng::Update() {
  BattleBaseMng::Update();
  // The first battle's aiming step runs while the battle's time stands still: the map still turns
  // the player's drag into the bunker's target, and that target ends the step.
  if (!IsStartTuto(5) || Map == nullptr) return;
  Map->HandleTouch();
  BattleObjBase* bunker = battle_field::GetBunker(Map, 0);
  if (bunker != nullptr && bunker->AsBunker() != nullptr && bunker->AsBunker()->IsDragTarget()) TUTO()->Next();
}

engine::Routine StageMng::IE_Proc_Loading() {
  StatInit();
  if (MainUI != nullptr) MainUI->InitStage();
  BattleInfo* info = BATTLEINFO();
  if (info != nullptr) info->MissionCheck.Init();

  // The map has to be loaded before the gauge is bound, because the bunker is looked up in it.
  LoadMap();
  if (MainUI != nullptr) {
    BattleObjBase* bunker = battle_field::GetBunker(Map, 0);
    MainUI->SetBunkerGauge(bunker != nullptr ? bunker->AsBunker() : nullptr);
  }

  // Resets LV to 0 and then lets SetMaxExp raise it to the first wave with normal enemies, so the
  // level bar below already shows a real level and requirement.
  WaveInit();
  if (MainUI != nullptr) MainUI->SetLV(Exp, ExpMax, LV);

  if (info != nullptr && info->Content == EContentType::Stage_Test) {
    for (int card : info->StartCards) SelectCard(0, card, true);
  }
  // Covers the heroes standing on the field by now; one that joins later gets its start level in
  // ActiveCard.
  for (const auto& [bunker, pos] : battle_field::GetBunkers(Map)) {
    battle_field::BunkerSetStartLV(bunker);
    for (BattleObjBase* unit : battle_field::GetUnitObjs(Map, pos)) battle_field::UnitSetStartLV(unit);
  }

  // The sources add up: one selection from the player's stats and a dungeon StartCardAdd of 2 make
  // three level-up popups before the battle starts.
  int selections = GetPlayerStat(0)->GetStartSelectCard(-1);
  if (info != nullptr && info->Content == EContentType::Stage_Elite) selections += GameValue::ELITE_STAGE_START_CARD;
  if (info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde) {
    if (const ToolData* td = TDATA()) {
      if (const TDungeonInfoData* dungeon = td->Get_TDungeonInfo(info->Content)) selections += dungeon->StartCardAdd;
    }
  }
  for (int i = 0; i < selections; ++i) {
    AddReservationPopup(PopupName::Battle_LevelUp, {}, PopupArgs{EEnemyGrade::Normal});
    // Holds the loop while a popup or message is open, so the selections come one after the other
    // and the start phase waits for the last. With nothing open the loop goes straight on.
    if (const UIMng* ui = POPUP(); ui != nullptr && (ui->IS_PopupUI() || ui->IS_MsgUI())) {
      co_await engine::WaitWhile{[ui] { return ui->IS_PopupUI() || ui->IS_MsgUI(); }};
    }
  }
  StateChange(EState::Start);
}

engine::Routine StageMng::IE_Proc_Start() {
  // Fast-forward: the first wave already comes while the shield is up.
  GetEngine().GetTime().SetTimeScale(START_TIME_SCALE);
  for (const auto& entry : battle_field::GetBunkers(Map)) battle_field::BunkerPlayShieldOn(entry.first);
  StartCreateEnemy();
  // The countdown uses up the same delta that moves the map, so the enemies' head start and the
  // countdown keep step with each other.
  float countdown = START_COUNTDOWN;
  co_await WaitEndOfFrame();
  while (true) {
    const float delta = GetTime().DeltaTime();
    UpdateMap(delta);
    countdown -= delta;
    if (countdown <= 0.0f) {
      StateChange(EState::Play);
      co_return;
    }
    co_await WaitEndOfFrame();
  }
}

engine::Routine StageMng::IE_Proc_Play() {
  m_SkinSkillApplied = false;
  // Set to zero here, so the time of the start phase does not count in the run time that the
  // result reports.
  Runtime = 0.0f;
  // Replaces the fast-forward scale of the start phase with the speed the player has chosen.
  SetPlaySpeed(GetPlaySpeedGrade());
  if (IsStartTuto(3)) TUTO()->Next();
  battle_field::OnPlay(Map);
  bool first = true;
  while (true) {
    if (eState != EState::Play || IsEnd()) {
      StateChange(EState::Result);
      co_return;
    }
    co_await WaitSeconds(0.0f);
    const float delta = GetTime().DeltaTime();
    UpdateMap(delta);
    Runtime += delta;
    // Awaited inside the loop, so popups queued by the map update above are shown in the same
    // pass, and the map does not move again until the queue is empty.
    if (!ReservationPop.empty()) co_await IE_Proc_ReservationPop();
    // The skin skills wait for one full map update and for the popups it queued, and are not
    // applied on entering the phase.
    if (first) {
      first = false;
      SetStart_UnitSkinSkill();
    }
    co_await WaitEndOfFrame();
  }
}

// ---------------------------------------------------------------------------------------------------
// Waves
// ---------------------------------------------------------------------------------------------------

void StageMng::StartCreateEnemy() { StartBattleRoutine(IE_EnemyCreateTimer()); }

// Runs the waves in order. The entries of one wave spawn side by side, each in its own routine,
// and the next wave is taken when the longest entry is through: entries of 4 and 10 seconds hold
// it back for 10, after which its own IdleTime follows. A missing or empty wave ends the creation
// and sets m_IsCreateEnd, without which IsWin stays false.
engine::Routine StageMng::IE_EnemyCreateTimer() {
  m_IsCreateEnd = false;
  CreateWave = 0;
  SetNextWave();
  co_await WaitSeconds(0.0f);
  while (true) {
    if (TWave == nullptr || TWave->Create.empty()) {
      m_IsCreateEnd = true;
      co_return;
    }
    co_await WaitSeconds(TWave->IdleTime);
    float longest = 0.0f;
    for (const TStage_Wave_PattenData::CreatInfo& entry : TWave->Create) {
      longest = std::max(longest, entry.GetTotalTIme());
      StartBattleRoutine(CreateEnemy(entry));
    }
    co_await WaitSeconds(longest);
    SetNextWave();
    co_await WaitSeconds(0.0f);
  }
}

// Waves are numbered from 1 and CreateWave is the last one begun: at 4 this asks for wave 5 and
// moves to 5 only if it exists. Past the end TWave becomes null and CreateWave stays where it was.
void StageMng::SetNextWave() {
  const BattleInfo* info = BATTLEINFO();
  TWave = info != nullptr && info->TWaveGroup ? info->TWaveGroup->Get_StageOrder(CreateWave + 1) : nullptr;
  if (TWave != nullptr) {
    SetRoundOP(CreateWave + 1);
    ++CreateWave;
  }
}

// Picks the enemy options of a wave: wave 1 takes RoundOP[0]. Waves beyond the list keep the
// options set last, so with three entries wave 4 and later fight with the third. A stage without a
// list gets default options.
void StageMng::SetRoundOP(int wave) {
  const BattleInfo* info = BATTLEINFO();
  const TStageInfoData* stage = info != nullptr ? info->TStage : nullptr;
  if (stage != nullptr && !stage->RoundOP.empty()) {
    if (wave >= 1 && wave <= static_cast<int>(stage->RoundOP.size())) {
      TEnemyRoundOp = stage->RoundOP[static_cast<std::size_t>(wave - 1)];
      m_RoundOpSet = true;
      return;
    }
    if (m_RoundOpSet) return;
  }
  TEnemyRoundOp = TStageInfoData::EnemyRoundOP{};
  m_RoundOpSet = true;
}

// The entry is taken by value because this routine keeps running across waits, after the loop that
// started it has moved on. Time[0] is the delay before the first enemy and Time[1] the pause after
// each one: with Cnt 3 and times 2 and 0.5, enemies come at 2, 2.5 and 3 seconds, and the elite
// notice at 3.5.
engine::Routine StageMng::CreateEnemy(TStage_Wave_PattenData::CreatInfo entry) {
  co_await WaitSeconds(entry.Time[0]);
  const BattleInfo* info = BATTLEINFO();
  const ToolData* td = TDATA();
  if (info == nullptr || info->TStage == nullptr || td == nullptr) co_return;
  const TEnemyInfoData* kind = entry.GetTEnemy(info->TStage->Enemys, *td);
  if (kind == nullptr) co_return;
  for (int i = 0; i < entry.Cnt; ++i) {
    // TEnemyRoundOp is read anew at each spawn, so an enemy gets the options in force at that
    // moment and not those from when its entry started.
    BattleObjBase* enemy = battle_field::SpawnEnemy(Map, *kind, TEnemyRoundOp);
    if (enemy != nullptr && MainUI != nullptr) MainUI->SetHPGauge(enemy->AsEnemy());
    co_await WaitSeconds(entry.Time[1]);
  }
  if (kind->Grade == EEnemyGrade::Elite && MainUI != nullptr) MainUI->SetShowEliteInfo();
}

void StageMng::WaveInit() {
  CreateWave = 0;
  LV = 0;
  Exp = 0;
  TWave = nullptr;
  // Cleared so that the options of an earlier battle are not taken for the last ones set in this
  // one.
  m_RoundOpSet = false;
  m_IsCreateEnd = false;
  // Must come after LV is back to 0, since the search starts at wave LV + 1.
  SetMaxExp();
}

// ---------------------------------------------------------------------------------------------------
// Experience and level-ups
// ---------------------------------------------------------------------------------------------------

int StageMng::MaxLV() const {
  // Without a wave group the cap is 0, which keeps the loop in SetMaxExp from running and so from
  // reaching for the group.
  const BattleInfo* info = BATTLEINFO();
  return info != nullptr && info->TWaveGroup ? info->TWaveGroup->Max : 0;
}

// Moves LV on to the next wave that has normal enemies and makes their number the new ExpMax. With
// LV at 2, a wave 3 holding only a boss and a wave 4 with 12 and 8 normal enemies, LV becomes 4
// and ExpMax 20. One call can therefore pass several levels, which is why AddExp remembers the old
// one. At a wave with no data LV still moves on, but ExpMax keeps its value.
void StageMng::SetMaxExp() {
  const BattleInfo* info = BATTLEINFO();
  const ToolData* td = TDATA();
  while (LV < MaxLV()) {
    const int wave = LV + 1;
    const TStage_Wave_PattenData* data = info->TWaveGroup->Get_StageOrder(wave);
    if (data == nullptr) {
      LV = wave;
      return;
    }
    int need = 0;
    for (const auto& entry : data->Create) {
      const TEnemyInfoData* kind =
          td != nullptr && info->TStage != nullptr ? entry.GetTEnemy(info->TStage->Enemys, *td) : nullptr;
      if (kind != nullptr && kind->Grade == EEnemyGrade::Normal) need += entry.Cnt;
    }
    if (need > 0) {
      ExpMax = need;
      LV = wave;
      return;
    }
    // A wave without normal enemies has no level of its own.
    LV = wave;
  }
}

void StageMng::AddExp(OEnemy* enemy) {
  if (enemy == nullptr) return;
  AddExp(battle_field::EnemyGrade(enemy), battle_field::EnemyExp(enemy));
}

// Counts the kill first, if it is worth experience, then turns it into progress. Normal kills fill
// the level bar; elite and boss kills leave it alone and queue a level-up of their own grade.
void StageMng::AddExp(EEnemyGrade grade, int exp) {
  if (exp > 0) {
    if (BattleInfo::PlayerInfo* p = FirstPlayer()) {
      const int g = static_cast<int>(grade);
      // KillCnt has three places, so a grade outside 0 to 2 is not counted.
      if (g >= 0 && g < 3) ++p->PlayData.KillCnt[static_cast<std::size_t>(g)];
    }
  }
  // Stands after the counting: a kill that arrives once the battle is decided still enters the
  // kill count used for the dungeon score, but brings no experience and no popup. IsEnd is also
  // true outside the play phase.
  if (IsEnd()) return;
  if (grade == EEnemyGrade::Elite || grade == EEnemyGrade::Boss) {
    if (exp > 0) AddReservationPopup(PopupName::Battle_LevelUp, {}, PopupArgs{grade});
    return;
  }
  Exp += exp;
  // At the cap experience still adds up and is shown, but it no longer raises a level or offers a
  // card.
  if (LV >= MaxLV()) {
    if (MainUI != nullptr) MainUI->SetLV(Exp, ExpMax, LV);
    return;
  }
  if (Exp >= ExpMax) {
    const int old = LV;
    // The surplus carries over: 19 of 20 plus 3 leaves 2 for the next level. The subtraction must
    // come before SetMaxExp, which overwrites ExpMax. A call raises the level once; any surplus
    // that covers the next requirement too is looked at with the next kill.
    Exp -= ExpMax;
    SetMaxExp();
    const BattleInfo* info = BATTLEINFO();
    if (info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde) {
      if (MainMng* main = MAIN(); main != nullptr && main->GetSettings() != nullptr) {
        // The entry is kept per user and holds stage, stage key and level joined by bars, such as
        // 7|ab|12. It is flushed at each level-up and does not wait for the end of the battle.
        const std::string key = std::to_string(info->UserNo) + "_" + BattleInfo::DUNGEON_LV_KEY;
        main->GetSettings()->SetString(key, std::to_string(info->StageIdx) + "|" + info->StageKey + "|" + std::to_string(LV));
        main->GetSettings()->Flush();
      }
      const int skip = Utile_Class_Math::RoundToint(GetPlayerStat(0)->GetStat(0, EOptionType::LVUPCard_SkipLV));
      // Walks each level passed, as SetMaxExp may have jumped over some. Without a skip value only
      // even levels offer a card; with one, only the levels above it do. Going from 3 to 6 gives
      // two popups (4 and 6) with no skip, and one (6) with a skip of 5.
      for (int lv = old + 1; lv <= LV; ++lv) {
        if ((skip > 0 && lv > skip) || (skip <= 0 && lv % 2 == 0)) {
          AddReservationPopup(PopupName::Battle_LevelUp, {}, PopupArgs{grade});
        }
      }
    } else {
      AddReservationPopup(PopupName::Battle_LevelUp, {}, PopupArgs{grade});
    }
  }
  if (MainUI != nullptr) MainUI->SetLV(Exp, ExpMax, LV);
}

// ---------------------------------------------------------------------------------------------------
// Cards
// ---------------------------------------------------------------------------------------------------

int StageMng::HeroesOnField(int playerpos) const { return battle_field::UnitCnt(Map, playerpos); }

int StageMng::UnitMax() const { return battle_field::UnitMax(Map); }

// Draws the offer and has a card chosen by the pick policy, if one is set, or else by the popup.
// The callback must run on each path, also when the offer is empty or no popup opens, because the
// reservation queue stands still until it does.
void StageMng::SetLevelUpPopup(EEnemyGrade grade, std::function<void()> cb) {
  const BattleInfo* info = BATTLEINFO();
  int size = 1;
  if (grade == EEnemyGrade::Normal) {
    size = info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde ? DUNGEON_CARD_CNT : NORMAL_CARD_CNT;
  }
  std::vector<const TCardInfoData*> offer = GetCanSelectCard(grade, size);
  if (offer.empty()) {
    if (cb) cb();
    return;
  }
  if (m_PickPolicy) {
    // The policy may decline: an index outside the offer, such as -1, takes no card, and the
    // battle goes on.
    const int pick = m_PickPolicy(grade, offer);
    if (pick >= 0 && pick < static_cast<int>(offer.size()) && offer[static_cast<std::size_t>(pick)] != nullptr) {
      SelectCard(0, offer[static_cast<std::size_t>(pick)]->Idx, true);
    }
    if (cb) cb();
    return;
  }
  // The boss offer is filled by the popup itself; the card drawn only proved that one exists.
  if (grade != EEnemyGrade::Normal) offer.assign(5, nullptr);
  UIMng* ui = POPUP();
  PopupBase* popup = nullptr;
  if (ui != nullptr) {
    // Popup arguments are stored as std::any, which gives a value back only under its exact type,
    // so the manager is passed as BattleBaseMng* and must be read as that.
    popup = ui->Set_Popup(
        PopupName::Battle_LevelUp,
        [cb](int, PopupBase*) {
          if (cb) cb();
        },
        PopupArgs{static_cast<BattleBaseMng*>(this), grade, GetPlayerStat(0), offer});
  }
  if (popup == nullptr && cb) cb();
}

// A normal offer may hold hero cards, so each candidate is also checked against the cards already
// picked. Elite and boss offers leave hero cards out altogether and need no slot check.
std::vector<const TCardInfoData*> StageMng::GetCanSelectCard(EEnemyGrade Grade, int cnt) {
  StatMng_Player* stat = GetPlayerStat(0);
  const ToolData* td = TDATA();
  if (td == nullptr) return {};
  if (Grade == EEnemyGrade::Normal) {
    return stat->Get_TCardInfos(
        cnt, [this](const TCardInfoData& card) { return Check_UsedCard(card); },
        [this](const TCardInfoData& card, const std::vector<const TCardInfoData*>& picked) {
          return Check_SlotCard(card, picked);
        },
        m_Random);
  }
  return stat->Get_TCardInfos(
      cnt,
      [this, td](const TCardInfoData& card) { return CardRules::IsActiveCard(*td, card) <= 0 && Check_UsedCard(card); },
      [](const TCardInfoData&, const std::vector<const TCardInfoData*>&) { return true; }, m_Random);
}

// Decides whether a card may be offered now. The limits that hold for all cards come first: use
// count, hero level and activation conditions. After that hero cards and upgrade cards part ways.
bool StageMng::Check_UsedCard(const TCardInfoData& card) {
  const ToolData* td = TDATA();
  BattleInfo::PlayerInfo* player = FirstPlayer();
  if (td == nullptr || player == nullptr) return false;
  StatMng_Player* stat = GetPlayerStat(0);
  // A use count of 0 sets no limit, as in the offer weights.
  if (card.UseCnt > 0 && stat->GetCardCnt(card) >= card.UseCnt) return false;
  if (player->GetUnitLV(card.Unit) < card.LV) return false;
  // This card drops out as soon as the player's hero level is enough for the plus card.
  if (card.Idx == GameValue::CARD_BUNKER_ADD) {
    if (const TCardInfoData* plus = td->Get_TCardInfo(GameValue::CARD_BUNKER_ADD_PLUS)) {
      if (player->GetUnitLV(plus->Unit) >= plus->LV) return false;
    }
  }
  if (const TActiveConditionGroupData* cond = td->GetActiveCondition(EContentType::Card, card.Idx)) {
    if (!cond->IsActive(BattleConditionFacts(*this))) return false;
  }
  const int hero = CardRules::IsActiveCard(*td, card);
  // An upgrade needs its hero to have a rank, and one not below the card's. Step 3 is reserved for
  // rank-ups: a hero at rank 2, step 3 is offered only RankUP cards of rank 2 or lower, while at
  // step 1 it gets only the other types.
  if (hero <= 0) {
    const auto [rank, step] = GetUnitRank(0, card.Unit);
    if (rank <= 0 || rank < card.Rank) return false;
    return card.Type == ECardType::RankUP ? step == 3 : step < 3;
  }
  // A hero card needs a hero who is not yet on the field, a free place, and a player level that
  // has opened the hero.
  if (battle_field::FindUnit(Map, 0, hero) != nullptr) return false;
  if (HeroesOnField(0) >= UnitMax()) return false;
  const TUnitInfoData* unit = td->Get_TUnitInfo(hero);
  if (unit == nullptr || player->LV < unit->OpenLV) return false;
  return !battle_field::IsActiveUnit(Map, hero);
}

// Keeps one offer from holding more hero cards than there are free places. With 3 heroes on the
// field and room for 5, two hero cards fit and a third is refused, since 3 + 2 is not below 5.
// Upgrade cards pass freely.
bool StageMng::Check_SlotCard(const TCardInfoData& card, const std::vector<const TCardInfoData*>& picked) {
  const ToolData* td = TDATA();
  if (td == nullptr || CardRules::IsActiveCard(*td, card) <= 0) return true;
  const auto heroCards = std::count_if(picked.begin(), picked.end(), [td](const TCardInfoData* c) {
    return c != nullptr && CardRules::IsActiveCard(*td, *c) > 0;
  });
  return HeroesOnField(0) + static_cast<int>(heroCards) < UnitMax();
}

void StageMng::ActiveCard(int playerpos, int idx) {
  // Read before the new hero is loaded, so the count of those present is also the 0-based index of
  // the next slot: with two heroes on the field the new one gets slot 2.
  const int slot = HeroesOnField(playerpos);
  const bool hasSlot = MainUI != nullptr ? MainUI->HasUnitSlot(slot) : slot < UnitMax();
  if (!hasSlot) return;
  BattleObjBase* unit = battle_field::LoadUnit(Map, playerpos, idx);
  if (unit == nullptr) return;
  if (MainUI != nullptr) MainUI->SetUnitSlot(slot, unit->AsUnit());
  battle_field::UnitOnPlay(unit);
  PlayUnitCardEff(unit, true);
  battle_field::UnitSetStartLV(unit);
}

// Gives the chosen and owned hero skins their opening effect, once per play phase. The first pass
// brings in the heroes whose skin has no skill card; the second grants the skill cards of the
// other skins. A skin's Group is the index of its hero.
void StageMng::SetStart_UnitSkinSkill() {
  if (m_SkinSkillApplied) return;
  m_SkinSkillApplied = true;
  const ToolData* td = TDATA();
  BattleInfo::PlayerInfo* player = FirstPlayer();
  if (td == nullptr || player == nullptr) return;
  StatMng_Player* stat = GetPlayerStat(0);
  std::vector<const TSkinInfoData*> skins;
  for (int idx : player->UnitSkinSkill) {
    const TSkinInfoData* skin = td->Get_TSkinInfo(idx);
    if (skin == nullptr || skin->Type != ESkinType::Unit) continue;
    const bool owned =
        std::any_of(player->Skins.begin(), player->Skins.end(), [idx](const auto& s) { return s.first == idx; });
    if (owned) skins.push_back(skin);
  }
  for (const TSkinInfoData* skin : skins) {
    if (skin->GetSkinSkillCard(*td) > 0) continue;
    if (HeroesOnField(0) >= UnitMax()) break;
    for (const TCardInfoData* card : td->Get_TCardInfos(skin->Group, false)) {
      // The first card that brings in this very hero decides: if Check_UsedCard refuses it, no
      // other card is tried for the skin.
      if (card == nullptr || CardRules::IsActiveCard(*td, *card) != skin->Group) continue;
      if (Check_UsedCard(*card)) SelectCard(stat, *card, false);
      break;
    }
  }
  for (const TSkinInfoData* skin : skins) {
    const TCardInfoData* card = td->Get_TCardInfo(skin->GetSkinSkillCard(*td));
    const TUnitInfoData* unit = td->Get_TUnitInfo(skin->Group);
    if (card == nullptr || unit == nullptr) continue;
    // Granted without Check_UsedCard; only the hero's opening level and the card not being held
    // yet count here.
    if (player->LV >= unit->OpenLV && stat->GetCardCnt(*card) == 0) SelectCard(stat, *card, false);
  }
}

// ---------------------------------------------------------------------------------------------------
// End tests
// ---------------------------------------------------------------------------------------------------

bool StageMng::IsWin() const { return m_IsCreateEnd && battle_field::PlayEnemyCount(Map) == 0; }

bool StageMng::IsEnd() const {
  // The win is tested first, so if the last enemy and the bunker fall together, the battle counts
  // as won. A field that is empty between two waves is not a win, because creation has not ended.
  if (IsWin()) return true;
  // Without a bunker (or one not yet given its life) there is nothing to lose; the first-battle
  // tutorial cannot be lost.
  if (battle_field::IsBunkerDown(Map) && !IsStartTuto(0)) return true;
  return eState != EState::Play;
}

float StageMng::GetPlaySpeed() const {
  switch (PlaySpeedGrade) {
    case EBattleSpeed::X1_5: return 1.5f;
    case EBattleSpeed::X2: return 2.0f;
    case EBattleSpeed::X3: return 3.0f;
    default: return 1.0f;
  }
}

// ---------------------------------------------------------------------------------------------------
// Pause, back key and reservations
// ---------------------------------------------------------------------------------------------------

void StageMng::OnPause(bool Pause) {
  // Resuming does nothing here. The pause is only queued, and time stops when the play loop takes
  // it from the queue.
  if (!Pause || eState != EState::Play || IsTutoPlay()) return;
  if (const UIMng* ui = POPUP(); ui != nullptr && !ui->IsBattlePlayState()) return;
  AddReservationPopup(PopupName::Battle_Pause, [this](int result, PopupBase*) {
    // Giving up from the pause popup ends the battle as a loss.
    if (result > 0 && eState == EState::Play) StateChange(EState::Result);
  });
}

bool StageMng::OnBack() {
  // A playing tutorial uses the key up: it must not pause the battle or leave it.
  if (IsTutoPlay()) return true;
  return BattleBaseMng::OnBack();
}

// Shows the queued popups one at a time with the battle's time stopped. The queue is looked at
// again after each one, so a popup queued while another was open still comes before the battle
// resumes at the chosen speed.
engine::Routine StageMng::IE_Proc_ReservationPop() {
  while (true) {
    SetTimeScale(0.0f);
    if (ReservationPop.empty()) {
      SetPlaySpeed(GetPlaySpeedGrade());
      co_return;
    }
    SReservationPopup reservation = std::move(ReservationPop.front());
    ReservationPop.pop_front();
    // The flag outlives this routine: a popup may close after the result phase stopped it.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
    ShowReservation(reservation, closed);
    bool* flag = closed.get();
    // A reservation answered on the spot, as when there is no screen, has already set the flag and
    // needs no wait.
    if (!*flag) co_await engine::WaitUntil{[flag] { return *flag; }};
  }
}

// Opens the popup for one reservation. Each branch must lead to closed being set, on closing or at
// once if no popup opens, or the routine waiting on it would never go on.
void StageMng::ShowReservation(const SReservationPopup& reservation, const std::shared_ptr<bool>& closed) {
  UIMng* ui = POPUP();
  // Copied, because the reservation is a local of the waiting routine and may be gone by the time
  // the popup closes.
  const PopupEndCB cb = reservation.CB;
  auto done = [closed, cb](int result, PopupBase* popup) {
    *closed = true;
    if (cb) cb(result, popup);
  };
  switch (reservation.Popup) {
    case PopupName::Battle_LevelUp: {
      EEnemyGrade grade = EEnemyGrade::Normal;
      if (!reservation.Param.empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // unexpected parameter leaves the grade at Normal.
        if (const auto* g = std::any_cast<EEnemyGrade>(&reservation.Param[0])) grade = *g;
      }
      SetLevelUpPopup(grade, [closed] { *closed = true; });
      return;
    }
    case PopupName::Battle_Pause: {
      PopupBase* popup =
          ui != nullptr ? ui->Set_Popup(PopupName::Battle_Pause, done, PopupArgs{static_cast<BattleBaseMng*>(this)}) : nullptr;
      if (popup == nullptr) done(0, nullptr);
      return;
    }
    case PopupName::TalkBox: {
      PopupArgs args;
      // Only the second parameter is handed to the talk box; with fewer than two it opens without
      // arguments.
      if (reservation.Param.size() >= 2) args.push_back(reservation.Param[1]);
      PopupBase* popup = ui != nullptr ? ui->Set_Popup(PopupName::TalkBox, done, args) : nullptr;
      if (popup == nullptr) done(0, nullptr);
      return;
    }
    default: {
      // A kind the stage has no presentation of (a hero's own skill popup): opened as it is
      // when its screen exists, answered at once otherwise, so the queue never stalls.
      PopupBase* popup = ui != nullptr ? ui->Set_Popup(reservation.Popup, done, reservation.Param) : nullptr;
      if (popup == nullptr) done(0, nullptr);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Result
// ---------------------------------------------------------------------------------------------------

int StageMng::GetStarCnt() const {
  // One star for each reward whose HP mark the bunker's remaining life reaches: with marks of 0.1,
  // 0.5 and 1, a ratio of 0.6 gives two.
  const BattleInfo* info = BATTLEINFO();
  const ToolData* td = TDATA();
  const TStageInfoData* stage = info != nullptr && td != nullptr ? td->Get_TStageInfo(info->StageIdx) : nullptr;
  if (stage == nullptr) return 0;
  const float ratio = battle_field::GetBunkerHPRatio(Map, 0);
  int stars = 0;
  for (const auto& reward : stage->GetRewards()) {
    if (reward.HP <= ratio) ++stars;
  }
  return stars;
}

// Gathers the outcome step by step. SendResult comes last because it hands out m_Result, which has
// to be complete by then.
engine::Routine StageMng::IE_Proc_Result() {
  BattleInfo* info = BATTLEINFO();
  m_Result = StageResult{};
  m_ResultDone = false;
  m_Result.isWin = IsWin();
  // LV is the level still being fought, so the rounds done are one fewer. With a cap of 20, losing
  // at level 20 reports 19 and winning there reports 20.
  m_Result.round = LV - 1;
  if (m_Result.isWin && LV >= MaxLV()) m_Result.round = MaxLV();
  if (info != nullptr && info->TRewardGroup) {
    if (const TStage_Wave_RewardData* row = info->TRewardGroup->Get_StageWave(m_Result.round)) {
      m_Result.rewards = row->GetRewards();
    }
  }
  m_Result.rate = battle_field::GetBunkerHPRatio(Map, 0);
  m_Result.runTime = Runtime;
  const EContentType content = info != nullptr ? info->Content : EContentType::None;
  if (content == EContentType::Stage_Dungeon_Horde) {
    if (BattleInfo::PlayerInfo* p = FirstPlayer()) {
      p->PlayData.LV = LV;
      p->PlayData.Score = DungeonScore(info->StageIdx, LV, p->PlayData.KillCnt);
      // Only a score beating a stored best is new: a first record never is.
      const UStage_DungeonRecord* best = nullptr;
      if (UserInfo* user = ManagerLocator::USER()) best = user->GetDungeonStage().GetRecord(info->StageIdx);
      p->PlayData.IsNewRecord = best != nullptr && best->BestScore > 0 && best->BestScore < p->PlayData.Score;
    }
  } else if (m_Result.isWin) {
    // Runs after the reward row is read, as it is given those rewards, and before SetStageResult
    // below stores this battle, so it meets the player's record as it was.
    if (UserInfo* user = ManagerLocator::USER(); user != nullptr && info != nullptr)
      user->CheckFirstStageClear(content, info->StageIdx, m_Result.rewards);
    m_Result.StarCnt = GetStarCnt();
    if (content == EContentType::Stage_Normal && info != nullptr) info->GuideStackCnt = 0;
  } else if (content == EContentType::Stage_Normal && info != nullptr) {
    // Counts defeats on one and the same normal stage; another stage or a win starts again at 0. A
    // defeat counts only if the bunker is down or more than 9 rounds were done, so giving up in
    // round 4 with the bunker standing adds nothing.
    if (info->GuideStageIdx != 0 && info->GuideStageIdx != info->StageIdx) info->GuideStackCnt = 0;
    if (m_Result.rate <= 0.0f || m_Result.round > 9) info->GuideStackCnt += 1;
    info->GuideStageIdx = info->StageIdx;
  }
  m_Result.isTuto = false;
  if (IsStartTuto(10)) {
    m_Result.isTuto = true;
    TUTO()->Next();
  }
  m_Result.isFailGame = IsFailGame(info != nullptr ? info->TStage : nullptr, m_Result.isWin, m_Result.rate, m_Result.round);
  if (UserInfo* user = ManagerLocator::USER(); user != nullptr && info != nullptr) {
    user->SetStageResult(info->TStage, content, info->StageIdx, m_Result.StarCnt, m_Result.rate, m_Result.round,
                         static_cast<int32_t>(Runtime), m_Result.isWin);
  }
  SendResult();
  co_return;
}

// Hands the result to the first taker there is: a set sender, then the server link, then the
// offline path. All three end in the same answer, which may come later, so the manager must still
// exist when it does.
void StageMng::SendResult() {
  auto answer = [this](const std::vector<RewardInfo>& granted) {
    m_Result.granted = granted;
    // The result is marked done and the listener told before the popup opens, so both also work
    // without a screen.
    m_ResultDone = true;
    if (m_ResultListener) m_ResultListener(m_Result);
    UIMng* ui = POPUP();
    PopupBase* popup = nullptr;
    if (ui != nullptr) {
      popup = ui->Set_Popup(
          PopupName::Battle_Result,
          [this](int, PopupBase*) {
            if (m_LeaveOnResult) GoLobby();
          },
          PopupArgs{static_cast<BattleBaseMng*>(this), m_Result.isWin, m_Result.granted, m_Result.rewards, m_Result.round,
                    m_Result.StarCnt, m_Result.isTuto});
    }
    // With no popup to close, the way to the lobby is taken here; otherwise the popup's callback
    // takes it. Both do so only if m_LeaveOnResult is set.
    if (popup == nullptr && m_LeaveOnResult) GoLobby();
  };
  if (m_Sender) {
    m_Sender(m_Result, answer);
    return;
  }
  MainMng* main = MAIN();
  const BattleInfo* info = BATTLEINFO();
  if (main != nullptr && main->GetWebMng() != nullptr && info != nullptr) {
    // The server link applies the granted rewards to the player; no answer, no result popup.
    main->GetWebMng()->SEND_REQ_STAGE_END(info->UserNo, MakeStageEnd(m_Result, *info), answer);
    return;
  }
  // Without a server link the battle ends offline: nothing is granted.
  engine::Log::Info("[Battle] no server link: the result stays on this device");
  answer({});
}
