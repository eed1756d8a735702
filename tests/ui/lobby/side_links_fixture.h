/*
 * Answers the side buttons' queries from plain public fields and records the actions they trigger.
 * A test fills events and missions, points the links at them, drives the page and then reads the
 * recorded lists and counters. The links hold bare pointers, so those objects must outlive their
 * use. List loads finish inside the call, while a mission claim stays pending until the test runs
 * its stored callback.
 */
#pragma once
// Events, missions, deals and lists of the tests' own, handed to the battle page in place of the
// game's links, so the side buttons can be driven before those contents exist.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/lobby/lobby_side_links.h"
#include "user/records/u_event_view.h"
#include "user/records/u_mission_view.h"

namespace bunker_test {

struct FakeEvent : UEventView {
  EventType type = EventType::SeasonPass;
  std::string uiKey;
  // A place missing from the map yields an empty key, and an empty key keeps the event out of the
  // lookup by place.
  std::map<EventHudPos, std::string> hud;
  bool active = true;
  bool alram = false;
  bool ready = false;
  EventType GetEventType() const override { return type; }
  const std::string& GetUIKey() const override { return uiKey; }
  std::string GetHudKey(EventHudPos pos) const override {
    const auto it = hud.find(pos);
    return it != hud.end() ? it->second : std::string();
  }
  bool IsActive() const override { return active; }
  bool IsAlram() const override { return alram; }
  bool HasReadyReward() const override { return ready; }
};

// Complete and receivable share one flag, so they cannot differ here. The progress ratio stays 0
// whatever cnt is, and TData gives null until a record is set.
struct FakeMission : UMissionView {
  const TMissionInfoData* record = nullptr;
  int64_t cnt = 0;
  bool receivable = false;
  const TMissionInfoData* TData() const override { return record; }
  std::string GetDesc() const override { return "Clear stages"; }
  int64_t GetCnt() const override { return cnt; }
  float GetPer() const override { return 0.0f; }
  bool IS_Complete() const override { return receivable; }
  bool IsReceivable() const override { return receivable; }
  // Stays false even after a claim; a test that needs the received look cannot get it from this
  // type.
  bool IsReceived(int) const override { return false; }
};

/// Events, deals and lists a test sets, recording what the page asks of them.
struct ScriptedLinks : ILobbySideLinks {
  std::vector<FakeEvent*> events;  ///< the running events (owned by the test)
  const UMissionView* guide = nullptr;
  std::map<EContentType, bool> lit;
  std::vector<EContentType> dealOpened;
  std::vector<std::vector<const UEventView*>> eventOpened;
  // Completion callbacks in the order of the claims. Calling one with a result code plays the
  // reply, so a test can look at the page both before and after it.
  std::vector<std::function<void(int)>> claims;
  int missionLoads = 0;
  int rankLoads = 0;
  int dealChecks = 0;

  // Filters by type alone: an event with active set to false is still returned, in the order of
  // the events list.
  std::vector<const UEventView*> GetPlayEvent(EventType type) const override {
    std::vector<const UEventView*> out;
    for (const FakeEvent* e : events) {
      if (e->type == type) out.push_back(e);
    }
    return out;
  }
  std::vector<const UEventView*> GetPlayEvent(EventHudPos pos) const override {
    std::vector<const UEventView*> out;
    for (const FakeEvent* e : events) {
      if (!e->GetHudKey(pos).empty()) out.push_back(e);
    }
    return out;
  }
  const UMissionView* GetGuideMission(const UEventView&) const override { return guide; }
  bool ReceiveMissionReward(const UMissionView&, std::function<void(int)> done) override {
    claims.push_back(std::move(done));
    return true;
  }
  // Records the events passed and drops the callback, so nothing that waits for the popup's result
  // will run.
  bool OnOpenEventAction(EventHudPos, const std::vector<const UEventView*>& evs, std::function<void(EventType, int)>) override {
    eventOpened.push_back(evs);
    return true;
  }
  void CheckTimeDeals() override { ++dealChecks; }
  // Content without an entry counts as unlit; find is used because operator[] would insert and
  // cannot be called on a const map.
  bool IsTimeDealBtnActive(EContentType content) const override {
    const auto it = lit.find(content);
    return it != lit.end() && it->second;
  }
  // Returns null and never calls the end callback: the request is logged, but no popup exists.
  PopupBase* OpenTimeDealPopup(EContentType content, PopupEndCB) override {
    dealOpened.push_back(content);
    return nullptr;
  }
  // The count goes up before done(0) runs, so the callback already sees the new value. The
  // callback runs before this returns and must not be empty, or the call throws.
  bool Load_MissionList(std::function<void(int)> done) override {
    ++missionLoads;
    done(0);
    return true;
  }
  bool Load_RankList(EContentType, std::function<void(int)> done) override {
    ++rankLoads;
    done(0);
    return true;
  }
};

// An event icon of the test's own, at the left place under key "Pass".
inline constexpr const char* kIconTemplate = R"({"components":[
  {"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},
  {"type":"Image","fields":{"color":"#2E86C1"}},
  {"type":"Button"},
  {"type":"Item_Content","fields":{"btn":"","BG":"","Alram":"Alram","Lock":"Lock","Disable":"Disable"}}],
 "children":[
  {"name":"Alram","active":false,"components":[{"type":"RectTransform"},{"type":"Image","fields":{"raycastTarget":false}}]},
  {"name":"Lock","active":false,"components":[{"type":"RectTransform"}]},
  {"name":"Disable","active":false,"components":[{"type":"RectTransform"}]}]})";

}  // namespace bunker_test
