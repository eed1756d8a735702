/*
 * Callers push values into these widgets, and the setters write them to whichever linked pictures,
 * texts and objects are present. Only the bunker gauge effects run over time: PlayHit and
 * SetHPRate set state that Update then plays out frame by frame. The hero slot also talks back to
 * the battle: a click queues a popup with the host, and the skill starts from that popup's
 * callback. Damage rows take their total from the battle info, and rank and run time from the
 * host.
 */
#include "ui/battle/battle_items.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "battle/values/battle_info.h"
#include "engine/core/time.h"
#include "user/util/utile_class_text.h"

namespace {
constexpr const char* kBunkerIcon = "Object/Bunker/00_Bunker";
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// The bunker is answered before the tables are touched, so it needs no record. A missing table set
// and an unknown unit both give an empty string.
std::string BattleUnitIcon(int unit) {
  if (unit == 0) return kBunkerIcon;
  const ToolData* td = ManagerLocator::TDATA();
  const TUnitInfoData* record = td != nullptr ? td->Get_TUnitInfo(unit) : nullptr;
  return record != nullptr ? record->Icon : std::string();
}

// --- Gauge_Sprite -----------------------------------------------------------------------------

void Gauge_Sprite::SetData(float amount, const std::string& label) {
  SetAmount(amount);
  if (Label != nullptr) Label->SetText(label);
}

void Gauge_Sprite::SetAmount(float amount) {
  if (Fill != nullptr) Fill->SetFillAmount(Clamp01(amount));
}

float Gauge_Sprite::GetAmount() const { return Fill != nullptr ? Fill->fillAmount : 0.0f; }

// --- Item_Battle_Bunker_HPFx --------------------------------------------------------------------

void Item_Battle_Bunker_HPFx::InitOwn() {
  // Runs once. The resting colour and scale must be taken before an effect changes them: a capture
  // in the middle of a hit would make the swollen size the new base. PlayHit and SetHPRate
  // therefore call this first.
  if (m_IsInit) return;
  if (Fill != nullptr) m_FillColor = Fill->color;
  if (Gauge != nullptr) m_GaugeScale = Gauge->LocalScale();
  m_IsInit = true;
  SetLow(false);
}

// Also resets the pulse clock, so a new warning starts at the middle of the wave instead of where
// the last one stopped.
void Item_Battle_Bunker_HPFx::SetLow(bool low) {
  m_IsLow = low;
  m_LowT = 0.0f;
  if (LowHP != nullptr) LowHP->GetObject()->SetActive(low);
}

void Item_Battle_Bunker_HPFx::PlayHit() {
  InitOwn();
  m_HitT = HitTime;
}

void Item_Battle_Bunker_HPFx::SetHPRate(float rate) {
  InitOwn();
  // A destroyed bunker (exactly 0) shows no warning.
  const bool low = rate > 0.0f && rate < LowHPRate;
  // Acting on changes only keeps the pulse running; calling SetLow on each report would restart
  // it. With LowHPRate at 0.25, a rate of 0.24 is low and 0.25 is not.
  if (low != m_IsLow) SetLow(low);
}

void Item_Battle_Bunker_HPFx::Update() {
  if (!m_IsInit) return;
  const float dt = GetTime().DeltaTime();
  if (m_HitT > 0.0f) {
    m_HitT -= dt;
    // k falls from 1 to 0 over HitTime. Halfway through 0.15 s it is 0.5, so w is 0.3 and the
    // scale factor 1.02. The last step leaves m_HitT at zero or below, the clamp gives k = 0, and
    // colour and scale land on their resting values.
    const float k = HitTime > 0.0f ? Clamp01(m_HitT / HitTime) : 0.0f;
    const float w = Clamp01(HitWhite * k);
    if (Fill != nullptr) {
      const auto& c = m_FillColor;
      // Blends from the resting colour, not the current one, so the white does not build up from
      // frame to frame.
      Fill->color = {c.r + (1 - c.r) * w, c.g + (1 - c.g) * w, c.b + (1 - c.b) * w, c.a + (1 - c.a) * w};
    }
    if (Gauge != nullptr) Gauge->SetLocalScale(m_GaugeScale * (1.0f + HitScale * k));
  } else if (Gauge != nullptr) {
    const engine::Vec3 s = Gauge->LocalScale();
    const bool off = std::fabs(s.x - m_GaugeScale.x) > 1e-5f || std::fabs(s.y - m_GaugeScale.y) > 1e-5f ||
                     std::fabs(s.z - m_GaugeScale.z) > 1e-5f;
    if (off) {
      Gauge->SetLocalScale(m_GaugeScale);
      if (Fill != nullptr) Fill->color = m_FillColor;
    }
  }
  if (m_IsLow && LowHP != nullptr) {
    m_LowT += dt;
    const float cycle = LowHPCycle > 0.0f ? LowHPCycle : 1.0f;
    // Maps the sine to 0..1. With the default alphas the pulse starts at 0.425 and peaks at 0.6 a
    // quarter cycle later.
    const float wave = Clamp01(0.5f * std::sin(2.0f * 3.14159265f * m_LowT / cycle) + 0.5f);
    LowHP->SetAlpha(LowHPAlpha.x + (LowHPAlpha.y - LowHPAlpha.x) * wave);
  }
}

// --- Item_MAIN_Battle_ItemSlot ------------------------------------------------------------------

void Item_MAIN_Battle_ItemSlot::SetData(BattleSlotUnit* unit) {
  m_Unit = unit;
  if (unit == nullptr) {
    GetObject()->SetActive(false);
    return;
  }
  GetObject()->SetActive(true);
  SetGauge(0.0f);
  SetActiveSkillState(0);
  SetActiveGauge(0.0f);
  SetLV(0);
  SetIcon(unit->TUnit());
}

void Item_MAIN_Battle_ItemSlot::SetData(OUnit* unit) {
  // The host does the lookup, so SetHost must come before this call; without a host the slot is
  // hidden.
  SetData(unit != nullptr && m_Host != nullptr ? m_Host->SlotUnit(unit) : static_cast<BattleSlotUnit*>(nullptr));
}

void Item_MAIN_Battle_ItemSlot::SetGauge(float amount) {
  if (Gauge != nullptr) Gauge->SetFillAmount(Clamp01(amount));
}

void Item_MAIN_Battle_ItemSlot::SetActiveGauge(float amount) {
  if (SkillGauge != nullptr) SkillGauge->SetFillAmount(Clamp01(amount));
}

void Item_MAIN_Battle_ItemSlot::SetIcon(const TUnitInfoData* record) {
  if (record == nullptr) return;
  if (Icon != nullptr) Icon->SetSprite(record->Icon);
  if (SkillIcon != nullptr) SkillIcon->SetSprite(record->GetIllustPath());
}

void Item_MAIN_Battle_ItemSlot::SetLV(int lv) {
  if (LVActive != nullptr) LVActive->SetActive(lv != 0);
  if (LVLabel != nullptr) LVLabel->SetText(std::to_string(lv));
}

void Item_MAIN_Battle_ItemSlot::SetActiveSkillState(int mode) {
  if (SkillActive != nullptr) SkillActive->SetActive(mode == 0);
  if (SkillAnim != nullptr) {
    // The ready trigger keeps the animator's own spelling.
    if (mode == 1) SkillAnim->SetTrigger("AcriveSkill_On");
    else if (mode == 0) SkillAnim->SetTrigger("ActiveSkill_Off");
  }
}

void Item_MAIN_Battle_ItemSlot::OnClick_ActiveSkill() {
  if (m_Unit == nullptr || m_Host == nullptr) return;
  const TUnitInfoData* record = m_Unit->TUnit();
  if (record == nullptr || record->ActiveSkill.Card <= 0 || !m_Unit->IsReadyActiveSkill()) return;
  engine::Ref<Item_MAIN_Battle_ItemSlot> self(this);
  BattleSlotUnit* unit = m_Unit;
  // The skill's screen may report its start mark (1) before it closes (0): the skill starts once.
  auto started = std::make_shared<bool>(false);
  // Copies of a std::function copy its captures, so the flag sits behind a shared pointer that
  // they all see. The unit comparison drops a callback that arrives after the slot was bound to
  // another hero.
  const auto start = [self, unit, started](int, PopupBase*) {
    if (*started || !self.IsValid() || self->m_Unit != unit) return;
    *started = true;
    self->SetActiveSkillState(0);
    unit->StartActiveSkill();
  };
  if (record->ActiveSkill.Popup <= 0) {
    start(0, nullptr);  // no screen for this skill
    return;
  }
  m_Host->AddReservationPopup(static_cast<PopupName>(record->ActiveSkill.Popup), {unit}, start);
}

// --- Item_Battle_Result_Unit_Dmg ----------------------------------------------------------------

int32_t Item_Battle_Result_Unit_Dmg::DamagePerSecond(int64_t damage, float runtime) {
  // The negated test also turns a NaN run time into 0.
  if (!(runtime > 0.0f)) return 0;
  // 5 damage in 2 s is 2.5 and shows 2; 7 damage in 2 s is 3.5 and shows 4.
  const float dps = static_cast<float>(damage) / runtime;
  const float rounded = std::nearbyint(dps);  // the default rounding mode: halves to even
  // A float cannot hold 2147483647 and the literal becomes 2147483648, so >= stops the values that
  // would overflow the cast.
  if (rounded >= 2147483647.0f) return INT32_MAX;
  if (rounded <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}

void Item_Battle_Result_Unit_Dmg::SetData(int unit, std::shared_ptr<BattleScreenHost> mng) {
  Mng = std::move(mng);
  m_Unit = unit;
  if (Icon != nullptr) Icon->SetSprite(BattleUnitIcon(unit));
  int64_t damage = 0;
  if (const BattleInfo* info = BATTLEINFO(); info != nullptr && !info->Player.empty()) {
    damage = info->Player[0].PlayData.GetTotalDMG(unit);
  }
  // mng has been moved from, so the member is read here. With pips at 2, Exp[0] and Exp[1] are
  // lit; without a host none are.
  const auto [rank, pips] = Mng != nullptr ? Mng->GetUnitRank(0, unit) : std::pair<int, int>{0, 0};
  if (Rank != nullptr) Rank->SetText(std::to_string(rank));
  for (std::size_t i = 0; i < Exp.size(); ++i) {
    if (Exp[i] != nullptr) Exp[i]->SetActive(static_cast<int>(i) < pips);
  }
  if (Dmg != nullptr) Dmg->SetText(Utile_Class_Text::Get_NumFormat_Unit(damage));
  const float runtime = Mng != nullptr ? Mng->Runtime() : 0.0f;
  if (Fps != nullptr) {
    Fps->SetText(Utile_Class_Text::Get_NumFormat_Unit(static_cast<int64_t>(DamagePerSecond(damage, runtime))));
  }
}

// --- Item_MixInfo_List ----------------------------------------------------------------------------

void Item_MixInfo_List::SetData(int unitIdx, std::function<void(int)> cb) {
  _unitIdx = unitIdx;
  _cb = std::move(cb);
  if (Icon != nullptr) Icon->SetSprite(BattleUnitIcon(unitIdx));
}

void Item_MixInfo_List::SetSelect(bool active) {
  if (Select != nullptr) Select->SetActive(active);
}

void Item_MixInfo_List::OnClick() {
  if (_cb) _cb(_unitIdx);
}
