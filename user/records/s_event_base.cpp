/*
 * Turns a server event entry into a record of the matching class and answers for its period, icons
 * and texts. CreateEventData picks the class from field 1, binds the owner and then runs the
 * virtual read, so the owner is already set while a record reads its fields. The HUD text is cut
 * by SplitEventFields into pairs of place and key, which fill both the map behind GetHudKey and
 * the bits of HudPos. Period checks use the owner's server clock and the texts use its table data.
 */
#include "user/records/s_event_base.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/records/event_kinds.h"
#include "user/records/event_luckydraw.h"
#include "user/records/u_record_owner.h"

// A bar at the end still opens a last, empty field: "a|" gives "a" and "". With min 4, "a|b" gives
// "a", "b" and two empty fields; fields beyond min are kept.
std::vector<std::string> SplitEventFields(std::string_view text, std::size_t min) {
  std::vector<std::string> out;
  if (!text.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t bar = text.find('|', start);
      out.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  }
  if (out.size() < min) out.resize(min);
  return out;
}

int64_t EventFieldInt(std::string_view field) {
  int64_t out = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
  // The end check refuses trailing text, so "12" gives 12 while "12x" gives 0, as does a number
  // too large for 64 bits.
  return ec == std::errc() && end == field.data() + field.size() ? out : 0;
}

bool EventFieldBool(std::string_view field) {
  std::string lower(field);
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true" || EventFieldInt(field) != 0;
}

std::unique_ptr<SEvent_Base> SEvent_Base::CreateEventData(const MsgPackNode& entry, const URecordOwner* owner) {
  std::unique_ptr<SEvent_Base> out;
  // The kind may arrive as text or as a number. A number is turned into its digits so that both
  // forms go through the same enum parse.
  const MsgPackNode kind = entry.Item(1);
  const EventType type = kind.GetType() == MsgPackType::String ? EnumParse<EventType>(kind.AsStringView())
                                                               : EnumParse<EventType>(std::to_string(kind.AsInteger()));
  switch (type) {
    case EventType::SeasonPass: out = std::make_unique<Event_SeasonPass>(); break;
    case EventType::SevenDayMission: out = std::make_unique<Event_SevenDayMission>(); break;
    case EventType::StepPackage: out = std::make_unique<Event_StepPackage>(); break;
    case EventType::OnePlusOne: out = std::make_unique<Event_OnePlusOne>(); break;
    case EventType::GuideMission: out = std::make_unique<Event_GuideMission>(); break;
    case EventType::LuckyDraw: out = std::make_unique<Event_LuckyDraw>(); break;
    default: out = std::make_unique<SEvent_Base>(); break;
  }
  out->Bind(owner);
  if (!out->READ_RES_EVENT_DATA(entry)) return nullptr;
  return out;
}

bool SEvent_Base::READ_RES_EVENT_DATA(const MsgPackNode& e) {
  constexpr std::string_view ctx = "EVENTINFO";
  if (e.GetType() != MsgPackType::Array) return false;
  const MsgPackNode kind = e.Item(1);
  Type = kind.GetType() == MsgPackType::String ? EnumParse<EventType>(kind.AsStringView())
                                               : EnumParse<EventType>(std::to_string(kind.AsInteger()));
  std::string hud;
  if (!e.ReadItem(0, EUID, ctx) || !e.ReadItem(2, STime, ctx) || !e.ReadItem(3, ETime, ctx) ||
      !e.ReadItem(4, Title, ctx) || !e.ReadItem(5, Msg, ctx) || !e.ReadItem(6, UIKey, ctx) || !e.ReadItem(7, hud, ctx) ||
      !e.ReadItem(8, Info, ctx))
    return false;
  // Without this reset, a second read into the same record would fail below, because its places
  // would already be in the map.
  DIC_HudKey.clear();
  HudPos = 0;
  const std::vector<std::string> parts = SplitEventFields(hud);
  // An empty HUD text splits into no parts, passes as even and leaves the event without icons.
  if (parts.size() % 2 != 0) {
    engine::Log::Warn("[User] {}: event {} has a HUD text of an odd number of parts", ctx, EUID);
    return false;
  }
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const EventHudPos pos = EnumParse<EventHudPos>(parts[i]);
    if (!DIC_HudKey.emplace(pos, parts[i + 1]).second) {
      engine::Log::Warn("[User] {}: event {} names the place {} twice", ctx, EUID, parts[i]);
      return false;
    }
    HudPos |= static_cast<int32_t>(pos);
  }
  return true;
}

// Without an owner the time is 0, so an event with a start time is not running and no event counts
// as ended.
int64_t SEvent_Base::Now() const { return m_Owner != nullptr ? m_Owner->ServerTimeMs() : 0; }

bool SEvent_Base::IsPlay() const {
  // The end time is not looked at in this case; IsEnd has to be asked separately.
  if (STime <= 0) return true;
  if (Now() < STime) return false;
  return !IsEnd();
}

// The end itself is already outside the period: with ETime 5000 the event runs at 4999 and has
// ended at 5000.
bool SEvent_Base::IsEnd() const { return ETime > 0 && Now() >= ETime; }

std::string SEvent_Base::GetHudKey(EventHudPos pos) const {
  const auto it = DIC_HudKey.find(pos);
  return it == DIC_HudKey.end() ? std::string() : it->second;
}

std::string SEvent_Base::GetName() const {
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  return td != nullptr ? td->GetString(Title) : std::string();
}

std::string SEvent_Base::GetDesc() const {
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  return td != nullptr ? td->GetString(Msg) : std::string();
}
