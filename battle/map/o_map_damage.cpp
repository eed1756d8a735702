// Floating damage numbers: one particle emitter draws every glyph; each particle carries its
// glyph's texture rectangle in its first custom stream. Numbers shown at nearly the same place
// within a short time stack in lines.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/map/o_map.h"
#include "battle/values/battle_info.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"
#include "user/util/color.h"
#include "user/util/utile_class_text.h"

namespace {

engine::render::Color ToRender(const Color& c) { return {c.r, c.g, c.b, c.a}; }

engine::render::Color HtmlColor(std::string_view text) { return ToRender(Utile_Class_Color::GetColor(text)); }

// Colours are kept as 8-bit channels.
engine::render::Color To8Bit(engine::render::Color color) {
  auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  return {q(color.r), q(color.g), q(color.b), q(color.a)};
}

constexpr const char* kUninitialised = "[OMap.DMG] 초기화되지 않은 상태에서 Play_DamageEff 호출됨.";

}  // namespace

void OMap::DamageInit() {
  m_DmgTime = 0.0f;
  for (float& t : m_StackTime) t = -1.0f;
  m_StackIdx = 0;
  m_PendingCount = 0;
  if (engine::render::ParticleSystemComponent* ps = DmgPS.Get()) {
    ps->GetObject()->SetActive(true);
    ps->system.Clear();
    ps->system.Pause();
    ps->system.SetTime(0.0f);
  }
  DamageSetUP();
}

OMap::DmgColorSet::DmgColorSet()
    : shield(To8Bit(HtmlColor("#ffffff"))),
      cri(To8Bit(HtmlColor("#FF4D33"))),
      loss(To8Bit(HtmlColor("#FF801A"))),
      gain(To8Bit(HtmlColor("#1BF02E"))) {}

void OMap::DamageSetUP() {
  if (DmgPS_Render != nullptr) return;
  engine::render::ParticleSystemComponent* ps = DmgPS.Get();
  if (ps == nullptr) {
    engine::Log::Error("[OMap.DMG] the damage number renderer (DmgPS) is missing");
    return;
  }
  // The glyph sheet: rectangles and sizes come with the map's template (31 images in NumName order).
  if (DmgUVs.size() < static_cast<std::size_t>(kGlyphCount)) {
    engine::Log::Error("[OMap.DMG] 데미지 폰트 로드 실패: {}", DmgFontPath);
    return;
  }
  if (DmgImgScales.size() < DmgUVs.size()) DmgImgScales.resize(DmgUVs.size(), engine::Vec3{0.3f, 0.4f, 1.0f});
  DmgPS_Render = ps;
  engine::render::ParticleSystem& s = ps->system;
  s.main.simulationSpace = engine::render::SimulationSpace::World;
  s.main.startSize3D = true;
  s.main.loop = false;
  s.main.playOnAwake = false;
  s.main.startDelay = 0.0f;
  s.main.maxParticles = 256;
  s.emission.rateOverTime = 0.0f;
  s.emission.rateOverDistance = 0.0f;
  s.emission.bursts.clear();
  s.shape.enabled = false;
  s.Pause();
}

void OMap::OnDamageUpdate(float deltatime, float) {
  m_DmgTime += deltatime;
  if (DmgPS_Render != nullptr) DmgPS_Render->Simulate(deltatime, false, false);
}

int OMap::BuildDigits(double damage) {
  // The text holds digits, a point and the unit letters: read case-blind in place.
  const std::string s = Utile_Class_Text::Get_NumFormat_Unit(std::fabs(damage));
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  int n = 0;
  auto put = [&](int g) {
    if (n < 16) m_DigitBuf[n++] = g;
  };
  if (damage > 0.0) put(static_cast<int>(NumName::Plus));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = lower(s[i]);
    const bool hasNext = i + 1 < s.size();
    if (c >= '0' && c <= '9') put(c - '0');
    else if (c == '.') put(static_cast<int>(NumName::Dot));
    else if (c == 'k') put(static_cast<int>(NumName::K));
    else if (c == 'm') put(static_cast<int>(NumName::M));
    else if (c == 'b') put(static_cast<int>(NumName::B));
    else if (c == 't') put(static_cast<int>(NumName::T));
    else if (c == 'q') {
      put(static_cast<int>(hasNext && lower(s[i + 1]) == 'a' ? NumName::Qa : NumName::Qi));
      ++i;
    } else if (c == 's') {
      put(static_cast<int>(hasNext && lower(s[i + 1]) == 'x' ? NumName::Sx : NumName::Sp));
      ++i;
    } else if (c == 'o') {
      put(static_cast<int>(NumName::Oc));
      ++i;
    }
  }
  return n;
}

engine::Vec3 OMap::GetStackPos(engine::Vec3 pos, float lineh) {
  float y = pos.y;
  for (int k = 0; k < 16; ++k) {
    if (m_StackTime[k] < 0.0f) continue;
    if (m_DmgTime - m_StackTime[k] > DmgStackTime) continue;
    if (std::fabs(m_StackPos[k].x - pos.x) > DmgStackRange) continue;
    const float sy = m_StackPos[k].y;
    if (sy >= pos.y - lineh && y <= sy + lineh) y = sy + lineh;
  }
  if (y > pos.y + static_cast<float>(DmgStackMax - 1) * lineh + 0.001f) y = pos.y;
  m_StackPos[m_StackIdx] = {pos.x, y, pos.z};
  m_StackTime[m_StackIdx] = m_DmgTime;
  m_StackIdx = (m_StackIdx + 1) % 16;
  return {pos.x, y, pos.z};
}

void OMap::SetDMGEmmision(int idx, engine::Vec3 pos, engine::render::Color color8, engine::Vec3 move, float scale) {
  if (idx < 0 || DmgUVs.empty() || idx >= static_cast<int>(DmgUVs.size()) || DmgPS_Render == nullptr) return;
  const float k = scale > 0.0f ? scale : 1.0f;
  const engine::Vec3 size = DmgImgScales[static_cast<std::size_t>(idx)] * k;
  engine::render::EmitParams params;
  params.position = pos;
  params.startSize3D = size;
  params.startColor = color8;
  params.velocity = move;
  const int added = DmgPS_Render->system.Emit(params, 1);
  // Only a particle actually added gets a rectangle: with the emitter full the pending list would
  // otherwise hand new rectangles to digits already on screen.
  if (added > 0 && m_PendingCount < 16) m_PendingUVs[m_PendingCount++] = DmgUVs[static_cast<std::size_t>(idx)];
}

void OMap::FlushDMGCustomData() {
  if (m_PendingCount == 0) return;
  // The newest digits are the ones just added: they take the pending rectangles, the digits on
  // screen before them keep theirs.
  DmgPS_Render->system.SetNewestCustomParticleData(m_PendingUVs, m_PendingCount, 1);
  m_PendingCount = 0;
}

OEff* OMap::Play_DamageEff(engine::Vec3 Posision, double damage, bool isShieldAtk, bool IsCri, float scale,
                           float spacing) {
  const BattleInfo* info = BATTLEINFO();
  if (info != nullptr && !info->IsViewDamage) return nullptr;
  // Every glyph of a number has the number's colour, read from its text once per map.
  const engine::render::Color color =
      damage < 0.0 ? (isShieldAtk ? m_DmgColors.shield : IsCri ? m_DmgColors.cri : m_DmgColors.loss) : m_DmgColors.gain;
  if (scale <= 0.0f) scale = IsCri ? DmgCriScale : DmgScale;
  if (spacing <= 0.0f) spacing = DmgSpace;
  if (DmgPS_Render == nullptr || DmgUVs.empty() || DmgMove.empty()) {
    engine::Log::Error("{}", kUninitialised);
    return nullptr;
  }
  const engine::Vec3 m = DmgMove[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(DmgMove.size())))];
  const engine::render::ParticleSystem& s = DmgPS_Render->system;
  if (s.ParticleCount() >= s.main.maxParticles) {
    // A full emitter takes none of the glyphs (nothing ends within the call), but the number still
    // takes its line in the stack; its glyphs are not needed. Every number has one at least: its
    // text holds a digit whatever the value (non-finite ones read "0").
    GetStackPos(Posision, scale * DmgImgScales[0].y);
    return nullptr;
  }
  const int n = BuildDigits(damage);
  if (n < 1) return nullptr;
  float W = static_cast<float>(n - 1) * scale * spacing;
  for (int i = 0; i < n; ++i) W += scale * DmgImgScales[static_cast<std::size_t>(m_DigitBuf[i])].x;
  const engine::Vec3 b = GetStackPos(Posision, scale * DmgImgScales[0].y);
  float x = b.x - W / 2.0f;
  for (int i = 0; i < n; ++i) {
    const int g = m_DigitBuf[i];
    const float half = scale * DmgImgScales[static_cast<std::size_t>(g)].x / 2.0f;
    const float cx = x + (i > 0 ? scale * spacing : 0.0f) + half;
    SetDMGEmmision(g, {cx, b.y, b.z}, color, m * scale, scale);
    x = cx + half;
  }
  FlushDMGCustomData();
  return nullptr;
}

OEff* OMap::Play_DamageEff(engine::Vec3 Posision, NumName name, float scale, float) {
  const BattleInfo* info = BATTLEINFO();
  if (info != nullptr && !info->IsViewDamage) return nullptr;
  if (scale <= 0.0f) scale = DmgScale;
  if (DmgPS_Render == nullptr || DmgUVs.empty() || DmgMove.empty()) {
    engine::Log::Error("{}", kUninitialised);
    return nullptr;
  }
  const engine::Vec3 m = DmgMove[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(DmgMove.size())))];
  engine::render::Color color = engine::render::Color::White();
  if (name == NumName::Slow) color = HtmlColor("FF4D33");
  else if (name == NumName::Defense) color = HtmlColor("A4B2FF");
  else if (name == NumName::Immune) color = HtmlColor("D1D1D5");
  SetDMGEmmision(static_cast<int>(name), Posision, To8Bit(color), m * scale, scale);
  FlushDMGCustomData();
  return nullptr;
}
