#pragma once
// The timed events the server announces: the record of one event (identity, kind, period, texts,
// the lobby places of its icon and a kind-specific information text) and the kinds that read
// their own data from it. Running and ended are asked of the server clock on every call.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "user/records/event_enums.h"
#include "user/records/u_event_view.h"
#include "user/util/msgpack_reader.h"

class URecordOwner;

/// The fields of a "|"-separated text, padded with empty fields to at least `min`. An empty text
/// is no fields (before padding).
std::vector<std::string> SplitEventFields(std::string_view text, std::size_t min = 0);
/// A number field ("" or unreadable: 0).
int64_t EventFieldInt(std::string_view field);
/// A flag field: a non-zero number or the word true (any case).
bool EventFieldBool(std::string_view field);

class SEvent_Base : public UEventView {
public:
  ~SEvent_Base() override = default;

  int64_t EUID = 0;
  EventType Type = EventType::None;
  int32_t Title = 0;
  int32_t Msg = 0;
  /// The union of the places the HUD text names (EventHudPos bits).
  int32_t HudPos = 0;
  std::string UIKey;
  /// Server milliseconds; 0 or less: no start / no end.
  int64_t STime = 0;
  int64_t ETime = 0;
  std::string Info;

  /// The record of the kind an event entry names (a plain record for an undefined kind), bound to
  /// `owner`, that has read the entry; null when the entry does not read.
  static std::unique_ptr<SEvent_Base> CreateEventData(const MsgPackNode& entry, const URecordOwner* owner);
  void Bind(const URecordOwner* owner) { m_Owner = owner; }

  /// Reads an event entry [euid, kind, stime, etime, title, msg, uikey, hud, info, (kind list)];
  /// false on a format error (an odd HUD text, a place named twice, a field of the wrong type).
  virtual bool READ_RES_EVENT_DATA(const MsgPackNode& entry);
  /// Reads the player's progress [euid, "fields|..."]; the base reads nothing.
  virtual bool READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) {
    (void)entry;
    return true;
  }
  /// Running now: true without a start time; else from the start until the end.
  virtual bool IsPlay() const;
  /// Ended: at or after a set end.
  bool IsEnd() const;
  bool IsAlram() const override { return false; }
  bool IsActive() const override { return true; }
  /// The kinds with a reward of their own answer it; the others follow their badge.
  bool HasReadyReward() const override { return IsAlram(); }
  EventType GetEventType() const override { return Type; }
  const std::string& GetUIKey() const override { return UIKey; }
  /// The asset key of a place ("" when the event has none there).
  std::string GetHudKey(EventHudPos pos) const override;

  /// A copy of the record of the same kind (bound to the same owner until bound again).
  virtual std::shared_ptr<SEvent_Base> Clone() const { return std::make_shared<SEvent_Base>(*this); }
  /// The player's progress in the user-event form ("" for a kind without progress), so that a
  /// saved event reads back through READ_RES_USER_EVENT_DATA.
  virtual std::string WRITE_USER_EVENT_DATA() const { return {}; }
  /// The event entry as it was read (JSON text), kept for the save file.
  std::string SavedEntry;
  std::string GetName() const;
  std::string GetDesc() const;

protected:
  int64_t Now() const;
  const URecordOwner* m_Owner = nullptr;

private:
  std::map<EventHudPos, std::string> DIC_HudKey;
};

/// A guide-mission event: no fields of its own.
class Event_GuideMission : public SEvent_Base {
public:
  std::shared_ptr<SEvent_Base> Clone() const override { return std::make_shared<Event_GuideMission>(*this); }
};
