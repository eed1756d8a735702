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

#include "user/util/enum_names.h"
#include "user/util/msgpack_reader.h"

class URecordOwner;

/// Kinds of event.
enum class EventType : int32_t {
  None = 0,
  Normal_Start = 100000,
  SeasonPass = 100100,
  SevenDayMission = 100300,
  LuckyDraw = 100400,
  StepPackage = 100500,
  OnePlusOne = 100600,
  GuideMission = 100700,
};

template <>
struct EnumNames<EventType> {
  static constexpr EnumEntry<EventType> entries[] = {
      {EventType::None, "None"},
      {EventType::Normal_Start, "Normal_Start"},
      {EventType::SeasonPass, "SeasonPass"},
      {EventType::SevenDayMission, "SevenDayMission"},
      {EventType::LuckyDraw, "LuckyDraw"},
      {EventType::StepPackage, "StepPackage"},
      {EventType::OnePlusOne, "OnePlusOne"},
      {EventType::GuideMission, "GuideMission"},
  };
};

/// Lobby places of an event's icon (bit flags).
enum class EventHudPos : int32_t { None = 0, Loading = 1, Left = 2, Right = 4, Left_Bottom = 8 };

template <>
struct EnumNames<EventHudPos> {
  static constexpr EnumEntry<EventHudPos> entries[] = {
      {EventHudPos::None, "None"},   {EventHudPos::Loading, "Loading"},         {EventHudPos::Left, "Left"},
      {EventHudPos::Right, "Right"}, {EventHudPos::Left_Bottom, "Left_Bottom"},
  };
};

/// The fields of a "|"-separated text, padded with empty fields to at least `min`. An empty text
/// is no fields (before padding).
std::vector<std::string> SplitEventFields(std::string_view text, std::size_t min = 0);
/// A number field ("" or unreadable: 0).
int64_t EventFieldInt(std::string_view field);
/// A flag field: a non-zero number or the word true (any case).
bool EventFieldBool(std::string_view field);

class SEvent_Base {
public:
  virtual ~SEvent_Base() = default;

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
  virtual bool IsAlram() const { return false; }
  virtual bool IsActive() const { return true; }
  /// The asset key of a place ("" when the event has none there).
  std::string GetHudKey(EventHudPos pos) const;
  std::string GetName() const;
  std::string GetDesc() const;

protected:
  int64_t Now() const;
  const URecordOwner* m_Owner = nullptr;

private:
  std::map<EventHudPos, std::string> DIC_HudKey;
};

/// A guide-mission event: no fields of its own.
class Event_GuideMission : public SEvent_Base {};
