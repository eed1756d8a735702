/*
 * Turns the events JSON into an EventTable, checking it strictly enough that later code can rely
 * on each event's shape. ReadEventTable finds and loads the file, then hands its text to
 * ParseEventTable, which builds the events one by one and gives up on the whole table at the first
 * bad one. The info text stays a single string split on bars; it is split again at each use, both
 * for the checks here and in InfoInt.
 */
#include "server/rules/event_table.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace bunker_server {
namespace {

struct KindName {
  std::string_view name;
  std::int64_t kind;
};
// The kind names accepted in the JSON, matched exactly and with case. An event whose kind is not
// listed makes the whole table fail, so a new kind needs a row here.
constexpr KindName kKinds[] = {
    {"SeasonPass", event_kind::kSeasonPass},     {"SevenDayMission", event_kind::kSevenDayMission},
    {"LuckyDraw", event_kind::kLuckyDraw},       {"StepPackage", event_kind::kStepPackage},
    {"OnePlusOne", event_kind::kOnePlusOne},     {"GuideMission", event_kind::kGuideMission},
};

// Splits on bars and keeps empty fields, so positions stay fixed: "a||b" gives three fields and
// "a|" gives two. Empty text gives none rather than one empty field, which the field counts in
// ParseEventTable depend on.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

// A missing key and a value of the wrong type both give the fallback without an error: "days": "7"
// reads as 0 because it is a string. Required values therefore need their own check afterwards.
template <class T>
T Value(const nlohmann::json& e, const char* key, T fallback) {
  const auto it = e.find(key);
  if (it == e.end()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->get<std::string>() : fallback;
  } else {
    return it->is_number_integer() ? it->get<T>() : fallback;
  }
}

}  // namespace

// The whole field must be a number: "12" gives 12, while "12x", an empty field, an overflowing
// number or an index past the end gives 0. Callers can't tell these from a real 0.
std::int64_t EventDef::InfoInt(std::size_t i) const {
  const std::vector<std::string> f = Fields(info);
  if (i >= f.size()) return 0;
  std::int64_t out = 0;
  const auto [end, ec] = std::from_chars(f[i].data(), f[i].data() + f[i].size(), out);
  return ec == std::errc() && end == f[i].data() + f[i].size() ? out : 0;
}

// The pointer refers into steps, so it is valid only until that vector changes.
const EventStep* EventDef::Step(std::int64_t idx) const {
  const auto it = std::find_if(steps.begin(), steps.end(), [&](const EventStep& s) { return s.idx == idx; });
  return it == steps.end() ? nullptr : &*it;
}

std::optional<EventTable> ParseEventTable(const std::string& text, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::optional<EventTable> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  // The false argument turns exceptions off; bad JSON comes back as a discarded value, tested
  // next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // contains must come before the indexing: doc is const, and operator[] on a const object with a
  // missing key is undefined.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
    return fail("the events text is no object with an \"events\" list");
  EventTable out;
  std::set<std::int64_t> seen;
  for (const nlohmann::json& e : doc["events"]) {
    if (!e.is_object()) return fail("an event is no object");
    EventDef d;
    d.euid = Value<std::int64_t>(e, "euid", 0);
    d.kindName = Value<std::string>(e, "kind", "");
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return k.name == d.kindName; });
    // A missing or non-integer euid has read as 0, so this test catches it too.
    if (d.euid <= 0 || kind == std::end(kKinds)) return fail("event " + std::to_string(d.euid) + " has no identity or kind");
    if (!seen.insert(d.euid).second) return fail("event " + std::to_string(d.euid) + " is named twice");
    d.kind = kind->kind;
    d.stime = Value<std::int64_t>(e, "stime", 0);
    d.etime = Value<std::int64_t>(e, "etime", 0);
    d.days = Value<std::int64_t>(e, "days", 0);
    d.title = Value<std::int64_t>(e, "title", 0);
    d.msg = Value<std::int64_t>(e, "msg", 0);
    d.uikey = Value<std::string>(e, "uikey", "");
    d.hud = Value<std::string>(e, "hud", "");
    d.info = Value<std::string>(e, "info", "");
    if (e.contains("steps")) {
      if (!e["steps"].is_array()) return fail("event " + std::to_string(d.euid) + " has steps that are no list");
      for (const nlohmann::json& s : e["steps"]) {
        EventStep step;
        // A step is [idx, cnt, reward, ...] with at least one reward.
        if (!s.is_array() || s.size() < 3 || !s[0].is_number_integer() || !s[1].is_number_integer())
          return fail("event " + std::to_string(d.euid) + " has a step that does not read");
        step.idx = s[0].get<std::int64_t>();
        step.cnt = s[1].get<std::int64_t>();
        for (std::size_t i = 2; i < s.size(); ++i) {
          if (!s[i].is_string()) return fail("event " + std::to_string(d.euid) + " has a reward that is no text");
          step.rewards.push_back(s[i].get<std::string>());
        }
        // Tested before the push, so the step is not compared with itself.
        if (d.Step(step.idx) != nullptr) return fail("event " + std::to_string(d.euid) + " names a step twice");
        d.steps.push_back(std::move(step));
      }
      // Steps may be listed in any order in the file; indexes are unique by now, so the sorted
      // order is fully determined.
      std::sort(d.steps.begin(), d.steps.end(), [](const EventStep& a, const EventStep& b) { return a.idx < b.idx; });
    }
    const std::size_t infoFields = Fields(d.info).size();
    // A season pass step needs exactly three rewards, so its JSON array has five entries.
    if (d.kind == event_kind::kSeasonPass &&
        (infoFields < 3 || d.steps.empty() ||
         std::any_of(d.steps.begin(), d.steps.end(), [](const EventStep& s) { return s.rewards.size() != 3; })))
      return fail("season pass " + std::to_string(d.euid) + " lacks its mission, passes or steps");
    if (d.kind == event_kind::kStepPackage && infoFields < 3)
      return fail("step package " + std::to_string(d.euid) + " lacks its shop row and level");
    if (d.kind == event_kind::kSevenDayMission && (infoFields < 2 || d.days <= 0))
      return fail("seven-day event " + std::to_string(d.euid) + " lacks its group, premium row or days");
    // Offers come in pairs of fields. An empty info has zero fields and passes; "a|b|c" has three
    // and fails.
    if (d.kind == event_kind::kOnePlusOne && infoFields % 2 != 0)
      return fail("one-plus-one event " + std::to_string(d.euid) + " has an odd offer text");
    out.push_back(std::move(d));
  }
  return out;
}

std::optional<EventTable> ReadEventTable(const std::string& resources, std::string* error) {
  const std::filesystem::path path = std::filesystem::path(resources) / "events" / "Events.json";
  std::error_code ec;
  // Having no file is not an error and gives an empty table. The test for empty resources comes
  // first because the path would otherwise be relative to the working directory. The ec overload
  // reports a failed lookup as not found instead of throwing.
  if (resources.empty() || !std::filesystem::exists(path, ec)) return EventTable{};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    if (error != nullptr) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::optional<EventTable> out = ParseEventTable(text.str(), error);
  // Puts the path in front of the parser's reason, so the message names the file as well as the
  // event.
  if (!out && error != nullptr) *error = path.string() + ": " + *error;
  return out;
}

}  // namespace bunker_server
