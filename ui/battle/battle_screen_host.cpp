/*
 * Connects the battle screens to the running battle. BattleScreenHostFrom() turns a popup argument
 * into a host, and BattleBaseMngHost forwards each call to the battle manager through a checked
 * reference, answering with a neutral value once the manager is gone. Heroes and bosses are
 * wrapped in small view objects that the host owns and keeps until it is destroyed, so screens can
 * hold plain pointers to them for as long as they hold the host.
 */
#include "ui/battle/battle_screen_host.h"

#include "tables/enemy_tables.h"
#include "tables/tool_data.h"
#include "battle/enemies/o_enemy.h"
#include "battle/units/o_unit.h"
#include "tables/unit_tables.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_field.h"
#include "core/managers/ad_mng.h"
#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "ui/battle/battle_field_views.h"
#include "user/user_info.h"

// The type inside the argument must match one of the three exactly; a shared pointer to a derived
// host is not recognised and gives null. A null pointer of any of the three kinds also yields a
// host that compares equal to null, so callers need just one check.
std::shared_ptr<BattleScreenHost> BattleScreenHostFrom(const std::any& arg) {
  if (const auto* shared = std::any_cast<std::shared_ptr<BattleScreenHost>>(&arg)) return *shared;
  if (const auto* raw = std::any_cast<BattleScreenHost*>(&arg)) {
    // Not owned: the battle outlives its screens.
    return std::shared_ptr<BattleScreenHost>(*raw, [](BattleScreenHost*) {});
  }
  if (const auto* mng = std::any_cast<BattleBaseMng*>(&arg)) {
    // Each call builds a new host with its own slots and views. Pointers obtained from one host
    // end with it and are not shared with another.
    return *mng != nullptr ? std::make_shared<BattleBaseMngHost>(*mng) : nullptr;
  }
  return nullptr;
}

engine::Settings* BattleScreenHost::Settings() const {
  MainMng* main = ManagerLocator::MAIN();
  return main != nullptr ? main->GetSettings() : nullptr;
}

// Gives null when there is no main manager or no template store, so the result has to be checked
// before use.
engine::Object* LoadBattleTemplate(std::string_view path, engine::Object* parent) {
  MainMng* main = ManagerLocator::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  return templates != nullptr ? templates->Load(path, parent) : nullptr;
}

// --- BattleBaseMngHost ----------------------------------------------------------------------------------

/// A hero of the field as its slot shows it (a hero that is gone reads as not ready).
class BattleBaseMngHost::HeroSlot : public BattleSlotUnit {
public:
  HeroSlot(OUnit* unit, const TUnitInfoData* record) : Unit(unit), Ref(unit), Record(record) {}
  // Prefers the live hero's record and falls back to the one stored at creation, so a slot can
  // still show its hero after the hero is gone.
  const TUnitInfoData* TUnit() const override {
    const OUnit* u = Ref.Get();
    return u != nullptr && u->TUnit != nullptr ? u->TUnit : Record;
  }
  bool IsReadyActiveSkill() const override {
    const OUnit* u = Ref.Get();
    return u != nullptr && u->IsReadyActiveSkill();
  }
  // Does nothing for a hero that is gone; a skill's screen plays before this call, and the hero
  // may vanish in that time.
  void StartActiveSkill() override {
    if (OUnit* u = Ref.Get()) u->StartActiveSkill();
  }
  // Kept only to compare addresses in SlotUnit(); access to the hero goes through Ref, as this
  // pointer may dangle.
  OUnit* Unit;
  engine::Ref<OUnit> Ref;
  const TUnitInfoData* Record;
};

BattleBaseMngHost::BattleBaseMngHost(BattleBaseMng* mng) : m_Mng(mng) {}
// Defined here because HeroSlot is complete only in this source file, and destroying the vector of
// unique pointers needs the complete type.
BattleBaseMngHost::~BattleBaseMngHost() = default;

// Looked up anew in every method, so a host that outlives its manager gets null instead of a
// dangling pointer.
BattleBaseMng* BattleBaseMngHost::Mng() const { return m_Mng.Get(); }

bool BattleBaseMngHost::IsState(EState state) const {
  const BattleBaseMng* m = Mng();
  // Converts by number, so both EState enums must keep equal values. Without a manager no state
  // matches, not even Loading.
  return m != nullptr && m->IsState(static_cast<BattleBaseMng::EState>(state));
}

void BattleBaseMngHost::OnPause(bool pause) {
  if (BattleBaseMng* m = Mng()) m->OnPause(pause);
}

int BattleBaseMngHost::GetPlaySpeedGrade() const {
  const BattleBaseMng* m = Mng();
  // Grade 1 is the lowest speed grade, so a screen still receives a value within 1..4 when the
  // battle is gone.
  return m != nullptr ? static_cast<int>(m->GetPlaySpeedGrade()) : 1;
}

void BattleBaseMngHost::ChangePlaySpeed() {
  if (BattleBaseMng* m = Mng()) m->ChangePlaySpeed();
}

BattleScreenHost::ESearchTargetMode BattleBaseMngHost::SearchMode() const {
  const BattleBaseMng* m = Mng();
  // Mapped by name, unlike the states: anything other than Grade reads as None.
  return m != nullptr && m->GetSearchMode() == BattleBaseMng::ESearchTargetMode::Grade ? ESearchTargetMode::Grade
                                                                                         : ESearchTargetMode::None;
}

void BattleBaseMngHost::SetTargetMode() {
  if (BattleBaseMng* m = Mng()) m->SetTargetMode();
}

float BattleBaseMngHost::GetTimeScale() const {
  const BattleBaseMng* m = Mng();
  return m != nullptr ? m->GetEngine().GetTime().TimeScale() : 1.0f;
}

void BattleBaseMngHost::SetTimeScale(float scale) {
  if (BattleBaseMng* m = Mng()) m->SetTimeScale(scale);
}

void BattleBaseMngHost::AddReservationPopup(PopupName popup, PopupArgs args, PopupEndCB cb) {
  // The manager takes the callback before the arguments, the reverse of this interface.
  if (BattleBaseMng* m = Mng()) m->AddReservationPopup(popup, std::move(cb), std::move(args));
}

std::vector<int> BattleBaseMngHost::GetAllUnitIdx(int player) const {
  std::vector<int> out;
  const BattleBaseMng* m = Mng();
  // The manager can exist without a map; the list is then empty, as for a player without heroes.
  if (m == nullptr || m->GetMap() == nullptr) return out;
  for (const OUnit* unit : battle_field::GetUnits(m->GetMap(), player)) out.push_back(battle_field::UnitIdx(unit));
  return out;
}

std::pair<int, int> BattleBaseMngHost::GetUnitRank(int player, int unit) const {
  const BattleBaseMng* m = Mng();
  return m != nullptr ? m->GetUnitRank(player, unit) : std::pair<int, int>{0, 0};
}

float BattleBaseMngHost::GetBunkerHPRatio(int player) const {
  const BattleBaseMng* m = Mng();
  // A missing battle or map reads as an empty bunker, not a full one.
  return m != nullptr && m->GetMap() != nullptr ? battle_field::GetBunkerHPRatio(m->GetMap(), player) : 0.0f;
}

float BattleBaseMngHost::Runtime() const {
  const BattleBaseMng* m = Mng();
  return m != nullptr ? m->GetRuntime() : 0.0f;
}

int BattleBaseMngHost::GetCurrentRound() const {
  const BattleBaseMng* m = Mng();
  return m != nullptr ? m->GetCurrentRound() : 0;
}

StatMng_Player* BattleBaseMngHost::GetPlayerStat(int player) {
  BattleBaseMng* m = Mng();
  return m != nullptr ? m->GetPlayerStat(player) : nullptr;
}

void BattleBaseMngHost::SelectCard(int player, int cardIdx, bool rankCard) {
  if (BattleBaseMng* m = Mng()) m->SelectCard(player, cardIdx, rankCard);
}

std::vector<const TCardInfoData*> BattleBaseMngHost::GetCanSelectCard(int grade, int count) {
  BattleBaseMng* m = Mng();
  return m != nullptr ? m->GetCanSelectCard(static_cast<EEnemyGrade>(grade), count) : std::vector<const TCardInfoData*>{};
}

float BattleBaseMngHost::RandomValue() {
  BattleBaseMng* m = Mng();
  // The fallback 0 still lies within the promised range [0, 1).
  return m != nullptr ? m->GetRandom().Value() : 0.0f;
}

void BattleBaseMngHost::GoLobby() {
  if (BattleBaseMng* m = Mng()) m->GoLobby();
}

// Returns the same slot for the same living hero, so repeated calls do not add entries. The slots
// are held by unique pointers, so the addresses given out stay valid when the vector grows.
BattleSlotUnit* BattleBaseMngHost::SlotUnit(OUnit* unit) {
  if (unit == nullptr) return nullptr;
  // Entries stay while slots may point at them; one of a hero that is gone is never reused.
  for (const auto& s : m_Slots) {
    // Both tests are needed: a new hero can be allocated at the address of one that is gone, and
    // the address alone would then return the old hero's slot.
    if (s->Ref.IsValid() && s->Unit == unit) return s.get();
  }
  const ToolData* td = ManagerLocator::TDATA();
  // Without the game tables the slot is still created, but its fallback record is null.
  m_Slots.push_back(std::make_unique<HeroSlot>(unit, td != nullptr ? td->Get_TUnitInfo(battle_field::UnitIdx(unit)) : nullptr));
  return m_Slots.back().get();
}

BattleEnemyView* BattleBaseMngHost::EnemyView(OEnemy* enemy) {
  const TEnemyInfoData* record = enemy != nullptr ? enemy->GetTEnemy() : nullptr;
  // An enemy without a table record is refused along with the lower grades, since its grade is
  // unknown.
  if (record == nullptr || record->Grade != EEnemyGrade::Boss) return nullptr;
  // Views stay while the bar may point at them (bosses are few); a boss keeps its one view.
  for (const auto& v : m_Enemies) {
    // The cast holds because this method is the only place that fills m_Enemies, and it adds
    // nothing but OEnemyView objects.
    if (static_cast<const OEnemyView*>(v.get())->Get() == enemy) return v.get();
  }
  m_Enemies.push_back(std::make_unique<OEnemyView>(enemy));
  return m_Enemies.back().get();
}

// Without an advert manager the answer comes at once, before this call returns, so callers must
// have their own state ready beforehand. An empty callback is tolerated on that path.
void BattleBaseMngHost::ShowRewardAD(std::function<void(int result)> done) {
  ADMng* ad = ManagerLocator::AD();
  if (ad == nullptr) {
    if (done) done(IFAD::FAIL_INIT);
    return;
  }
  ad->ShowRewardAD(AD_SDK_TYPE::APPLOVIN, AdName::REWARD_TEMP, std::move(done));
}

void BattleBaseMngHost::CountMission(EMissionType type, int64_t value1, int64_t count) {
  // The two values between value1 and count are not part of this interface and are passed as 0.
  if (UserInfo* user = ManagerLocator::USER()) user->CheckMission(type, value1, 0, 0, count);
}

bool BattleBaseMngHost::IsRemoveADs() const {
  const UserInfo* user = ManagerLocator::USER();
  // Without a user the right counts as not held, so the result screen shows its ordinary advert
  // icon.
  return user != nullptr && user->IsRemoveADs();
}
