#pragma once
// The kinds of the timed events and the lobby places of their icons.
#include <cstdint>

#include "user/util/enum_names.h"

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
